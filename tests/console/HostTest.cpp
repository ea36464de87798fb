// The host's callbacks as a module sees them: a call that breaks the plugin
// interface's contract is answered with nothing and reported as the host's
// failure, so that the host ends and says why.
#include <gtest/gtest.h>

#include <string>

#include "Host.h"

namespace {

const PluginStartupInfo *Startup = nullptr;

void ZV_STDCALL KeepStartupInfo(const PluginStartupInfo *info) { Startup = info; }

// Starts a stand-in module; each start clears an earlier failure.
void StartStandIn() {
    LoadedModule module;
    module.path = "/nonexistent/Probe.so";  // no language files: message 0 is the name
    module.setStartupInfo = KeepStartupInfo;
    StartModule(module);
    ASSERT_NE(Startup, nullptr);
}

TEST(HostCallbacks, RightCallsRecordNoFailure) {
    StartStandIn();
    EXPECT_STREQ(Startup->GetMsg(Startup->ModuleNumber, 0), "Probe");
    EXPECT_STREQ(Startup->GetMsg(Startup->ModuleNumber, 99), "");  // an unknown message is no contract error
    std::string error;
    EXPECT_FALSE(HostFailed(error)) << error;
}

TEST(HostCallbacks, ContractErrorsAreReported) {
    FarDialogItem item{};
    struct Case {
        const char *name;
        int (*call)(const PluginStartupInfo &info, FarDialogItem *item);  // the callback's answer
        int answer;
        const char *failure;
    };
    // clang-format off
    const Case cases[] = {
        {"GetMsg, wrong number",
         [](const PluginStartupInfo &info, FarDialogItem *) {
             return static_cast<int>(std::string(info.GetMsg(info.ModuleNumber + 1, 0)).size());
         },
         0, "the module called GetMsg with a wrong ModuleNumber"},
        {"Dialog, wrong number",
         [](const PluginStartupInfo &info, FarDialogItem *lone) {
             return info.Dialog(info.ModuleNumber - 1, -1, -1, 20, 5, nullptr, lone, 1);
         },
         -1, "the module called Dialog with a wrong ModuleNumber"},
        {"Dialog, no items",
         [](const PluginStartupInfo &info, FarDialogItem *) {
             return info.Dialog(info.ModuleNumber, -1, -1, 20, 5, nullptr, nullptr, 1);
         },
         -1, "the module called Dialog without items, or with too many"},
        {"Dialog, no item count",
         [](const PluginStartupInfo &info, FarDialogItem *lone) {
             return info.Dialog(info.ModuleNumber, -1, -1, 20, 5, nullptr, lone, 0);
         },
         -1, "the module called Dialog without items, or with too many"},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StartStandIn();
        std::string error;
        ASSERT_FALSE(HostFailed(error)) << error;
        EXPECT_EQ(c.call(*Startup, &item), c.answer);
        EXPECT_TRUE(HostFailed(error));
        EXPECT_EQ(error, c.failure);
        // The first report stays, and no dialog opens after it, even for a
        // right call.
        EXPECT_EQ(Startup->Dialog(Startup->ModuleNumber, -1, -1, 20, 5, nullptr, &item, 1), -1);
        EXPECT_TRUE(HostFailed(error));
        EXPECT_EQ(error, c.failure);
    }
}

}  // namespace
