// The module's floating-point state in the exports, the host's in its calls.
#include <gtest/gtest.h>

#include <cfenv>
#include <stdexcept>

#include "shell/FloatingPointGuard.h"

namespace {

struct State {
    int rounding;
    int enabled;
    bool operator==(const State &) const = default;
};

State Now() { return {std::fegetround(), fegetexcept()}; }

constexpr State ModuleState{FE_TONEAREST, 0};

class FloatingPointGuardTest : public ::testing::Test {
protected:
    void SetUp() override { SetHost({FE_UPWARD, FE_DIVBYZERO | FE_OVERFLOW | FE_INVALID}); }
    void TearDown() override { SetHost({FE_TONEAREST, 0}); }

    static void SetHost(State state) {
        fedisableexcept(FE_ALL_EXCEPT);
        std::feclearexcept(FE_ALL_EXCEPT);
        std::fesetround(state.rounding);
        feenableexcept(state.enabled);
    }
};

const State HostState{FE_UPWARD, FE_DIVBYZERO | FE_OVERFLOW | FE_INVALID};

TEST_F(FloatingPointGuardTest, HostCallsRunInTheHostsStateAndItsChangesStay) {
    {
        ModuleFloatingPoint moduleState;
        EXPECT_EQ(Now(), ModuleState);
        // The host changes its rounding inside its callback.
        // clang-format off
        const State inCall = CallHost([] {
            const State seen = Now();
            std::fesetround(FE_DOWNWARD);
            return seen;
        });
        // clang-format on
        EXPECT_EQ(inCall, HostState);
        EXPECT_EQ(Now(), ModuleState);
        // From inside a callback the host calls an export again.
        // clang-format off
        CallHost([] {
            ModuleFloatingPoint inner;
            EXPECT_EQ(Now(), ModuleState);
            CallHost([] { EXPECT_EQ(Now(), (State{FE_DOWNWARD, HostState.enabled})); });
            EXPECT_EQ(Now(), ModuleState);
        });
        // clang-format on
        EXPECT_EQ(Now(), ModuleState);
    }
    // The host has its state back as it last left it.
    EXPECT_EQ(Now(), (State{FE_DOWNWARD, HostState.enabled}));
}

TEST_F(FloatingPointGuardTest, ExceptionsLeaveEachSideItsState) {
    try {
        ModuleFloatingPoint moduleState;
        try {
            CallHost([] { throw std::runtime_error("host"); });
        } catch (const std::runtime_error &) {
            EXPECT_EQ(Now(), ModuleState);
        }
        throw std::runtime_error("module");
    } catch (const std::runtime_error &) {
        EXPECT_EQ(Now(), HostState);
    }
}

TEST_F(FloatingPointGuardTest, OutsideTheExportsHostCallsChangeNothing) {
    EXPECT_EQ(CallHost([] { return Now(); }), HostState);
    EXPECT_EQ(Now(), HostState);
}

}  // namespace
