// The floating-point state the converter runs in, and the host's given back.
#include <gtest/gtest.h>

#include <cfenv>

#include "platform/Platform.h"

namespace {

#if defined(__x86_64__) || defined(__i386__)
// Puts the thread into each host setting of a table, enters the converter's state, does arithmetic
// that raises exceptions there, then restores and compares with what was recorded before entry.
// The fenv calls check rounding, unmasked exceptions and flags; on x86 the raw x87 and MXCSR
// registers are compared too, as they hold bits fenv does not report. The state outlives a pass,
// so each one ends by resetting it.
unsigned short X87Control() {
    unsigned short control = 0;
    __asm__ __volatile__("fnstcw %0" : "=m"(control));
    return control;
}
unsigned short X87Status() {
    unsigned short status = 0;
    __asm__ __volatile__("fnstsw %0" : "=m"(status));
    return status;
}
unsigned Mxcsr() {
    unsigned mxcsr = 0;
    __asm__ __volatile__("stmxcsr %0" : "=m"(mxcsr));
    return mxcsr;
}
void SetMxcsr(unsigned mxcsr) { __asm__ __volatile__("ldmxcsr %0" : : "m"(mxcsr)); }
#endif

struct HostSetting {
    const char *what;
    int rounding;
    int enabled;  // exceptions unmasked
    int raised;   // flags the host left raised (only with masked exceptions)
    // Applied on x86 only; elsewhere the row tests just its rounding and flags.
    bool flushToZero;
};

const HostSetting HostSettings[] = {
    {"default", FE_TONEAREST, 0, 0, false},
    {"every exception unmasked", FE_TONEAREST, FE_ALL_EXCEPT, 0, false},
    {"downward, flags raised", FE_DOWNWARD, 0, FE_INEXACT | FE_UNDERFLOW, false},
    {"upward", FE_UPWARD, FE_OVERFLOW | FE_DIVBYZERO, 0, false},
    {"toward zero, subnormals flushed", FE_TOWARDZERO, 0, FE_INVALID, true},
};

// Raises overflow, inexact and invalid in both units, as the converter's
// own arithmetic may do with its exceptions masked.
void ConverterArithmetic() {
    volatile double large = 1e308;
    volatile double product = large * 10.0;
    // Infinity minus infinity is invalid; long double takes it to the x87 on x86, and volatile
    // keeps it from being folded away.
    volatile long double extended = static_cast<long double>(product) - static_cast<long double>(product);
    (void)extended;
}

TEST(FloatingPointTest, ConverterStateWhateverTheHostSetAndTheHostsStateBack) {
    for (const HostSetting &host : HostSettings) {
        SCOPED_TRACE(host.what);
        std::feclearexcept(FE_ALL_EXCEPT);
        std::fesetround(host.rounding);
        std::feraiseexcept(host.raised);
        // Unmasked last: raising a flag whose exception is already enabled would trap here.
        feenableexcept(host.enabled);
#if defined(__x86_64__) || defined(__i386__)
        if (host.flushToZero) SetMxcsr(Mxcsr() | 0x8040);  // FTZ and DAZ
        const unsigned short hostControl = X87Control();
        const unsigned short hostFlags = X87Status() & 0x3F;
        const unsigned hostMxcsr = Mxcsr();
#endif

        FloatingPointState saved;
        EnterConverterFloatingPoint(saved);
        EXPECT_EQ(std::fegetround(), FE_TONEAREST);
        EXPECT_EQ(fegetexcept(), 0);
        EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
#if defined(__x86_64__) || defined(__i386__)
        // 0x3F masks all six exceptions, 0x300 is 64-bit precision, and rounding bits 10-11 are
        // zero, to nearest.
        EXPECT_EQ(X87Control(), 0x037F);
        // Only mask bits 7-12 are set: flags, FTZ, DAZ and rounding are all zero.
        EXPECT_EQ(Mxcsr(), 0x1F80u);
#endif
        ConverterArithmetic();  // would trap under the host's own setting
        RestoreFloatingPoint(saved);

        EXPECT_EQ(std::fegetround(), host.rounding);
        EXPECT_EQ(fegetexcept(), host.enabled);
#if defined(__x86_64__) || defined(__i386__)
        EXPECT_EQ(X87Control(), hostControl);
        EXPECT_EQ(X87Status() & 0x3F, hostFlags);
        EXPECT_EQ(Mxcsr(), hostMxcsr) << "flags and subnormal handling as the host left them";
#endif
        // Masked before the rest of the reset, so that nothing in it can trap.
        fedisableexcept(FE_ALL_EXCEPT);
        std::feclearexcept(FE_ALL_EXCEPT);
        std::fesetround(FE_TONEAREST);
#if defined(__x86_64__) || defined(__i386__)
        // Also drops FTZ and DAZ, which the fenv calls above leave set.
        SetMxcsr(0x1F80);
#endif
    }
}

}  // namespace
