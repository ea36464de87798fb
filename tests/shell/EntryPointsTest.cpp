// The three exports against a fake host: startup, the menu entry and the
// dialog loop.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <deque>
#include <fstream>
#include <functional>
#include <new>
#include <stdexcept>
#include <vector>

#include "FailingAllocation.h"
#include "ShellFixture.h"

namespace {

// ---- A fake host -----------------------------------------------------------

struct DialogCall {
    std::intptr_t pluginNumber;
    int x1, y1, x2, y2;
    const char *helpTopic;
    FarDialogItem *items;
    int count;
};

// What the fake Dialog does at each showing: look at the items, change
// them as a user and the host would, and return the closing index.
std::deque<std::function<int(FarDialogItem *)>> Showings;
std::vector<DialogCall> DialogCalls;
std::vector<std::string> Clipboard;
std::vector<std::pair<std::intptr_t, int>> MessageRequests;
const char MenuText[] = "Zentrovel solar date converter";

int ZV_STDCALL FakeDialog(std::intptr_t pluginNumber, int x1, int y1, int x2, int y2, const char *helpTopic,
                          FarDialogItem *items, int count) {
    DialogCalls.push_back({pluginNumber, x1, y1, x2, y2, helpTopic, items, count});
    if (Showings.empty()) return -1;
    auto showing = Showings.front();
    Showings.pop_front();
    return showing(items);
}

const char *ZV_STDCALL FakeGetMsg(std::intptr_t pluginNumber, int messageId) {
    MessageRequests.emplace_back(pluginNumber, messageId);
    return MenuText;
}

int ZV_STDCALL FakeCopyToClipboard(const char *text) {
    Clipboard.emplace_back(text);
    return 1;
}

std::string DataText(const FarDialogItem *items, int index) { return std::string(ItemText(items[index])); }

class EntryPointsTest : public ShellTest {
protected:
    PluginStartupInfo info{};
    FarStandardFunctions functions{};
    std::string folder;

    void SetUp() override {
        ShellTest::SetUp();
        Showings.clear();
        DialogCalls.clear();
        Clipboard.clear();
        MessageRequests.clear();
        char pattern[] = "/tmp/zv_shell_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        std::memset(&info, 0x5A, sizeof info);  // every byte should arrive
        std::snprintf(info.ModuleName, sizeof info.ModuleName, "%s/Zentrovel.so", folder.c_str());
        info.StructSize = 372;
        info.ModuleNumber = 0x1234;
        info.Dialog = FakeDialog;
        info.GetMsg = FakeGetMsg;
        info.FSF = &functions;
        std::memset(&functions, 0x6B, sizeof functions);
        functions.StructSize = 228;
        functions.CopyToClipboard = FakeCopyToClipboard;
        // Local clock three hours ahead of UTC, a few milliseconds later.
        FixedUtcReading = Record(2000, 1, 5, 4, 5, 0, 0);
        FixedLocalReading = Record(2000, 1, 5, 7, 5, 0, 4);
    }

    void TearDown() override {
        std::remove((folder + "/yearly.plt").c_str());
        rmdir(folder.c_str());
        ShellTest::TearDown();
    }
};

// ---- SetStartupInfo --------------------------------------------------------

// Seen from the clocks: the startup record is already copied and the host's
// functions are not yet.
std::string StateAtClockReading;

void ObservingUtcClock(SYSTEMTIME *reading) {
    StateAtClockReading += HostInfo.ModuleNumber == 0x1234 ? "record," : "no record,";
    StateAtClockReading += HostFunctions.CopyToClipboard == nullptr ? "no functions;" : "functions;";
    FixedUtcClock(reading);
}

TEST_F(EntryPointsTest, SetStartupInfoSetsTheStateInOrder) {
    {
        std::ofstream file(folder + "/yearly.plt", std::ios::binary);
        file << "1999 136.3\r\n2000 119.6\r\n";
    }
    TestUtcClock = ObservingUtcClock;
    StateAtClockReading.clear();
    SetStartupInfo(&info);

    EXPECT_EQ(StateAtClockReading, "record,no functions;");
    EXPECT_EQ(std::memcmp(&HostInfo, &info, sizeof info), 0);
    EXPECT_EQ(std::memcmp(&HostFunctions, &functions, sizeof functions), 0);
    // The offset from the UTC and the local clock, then a fresh local reading.
    EXPECT_EQ(ClockCalls, "ULL");
    EXPECT_EQ(UtcOffsetDays, 0.125);
    EXPECT_STREQ(SavedLocalDate, "05.01. 2000");
    EXPECT_STREQ(SavedLocalTime, "07:05");
    // The table from the module's folder.
    EXPECT_EQ(SunspotTable.count, 2);
    EXPECT_EQ(LookupSunspot(2000), 120);
    // Startup calls nothing of the host's.
    EXPECT_TRUE(DialogCalls.empty());
    EXPECT_TRUE(MessageRequests.empty());
}

TEST_F(EntryPointsTest, StartupWithoutADataFileShowsNoData) {
    SetStartupInfo(&info);
    EXPECT_EQ(SunspotTable.count, 0);
    Showings.push_back([](FarDialogItem *items) {
        EXPECT_EQ(DataText(items, ItemWolf), " NO DATA");
        return -1;
    });
    OpenPlugin(0, 0);
    EXPECT_EQ(DialogCalls.size(), 1u);
}

// Returns the descriptor the next open gets: the lowest free one.
int NextDescriptor() {
    const int descriptor = open("/dev/null", O_RDONLY);
    if (descriptor >= 0) close(descriptor);
    return descriptor;
}

// Memory running out at any one of startup's allocations, and every one
// after it: nothing reaches the host, the table stays empty, the host's
// functions are still copied, and the data file is not left open.
TEST_F(EntryPointsTest, StartupSurvivesRunningOutOfMemory) {
    {
        std::ofstream file(folder + "/yearly.plt", std::ios::binary);
        file << "1999 136.3\r\n2000 119.6\r\n";
    }
    // The allocations of a startup that goes through.
    ArmAllocationFailure(LONG_MAX);
    SetStartupInfo(&info);
    const long allocations = DisarmAllocationFailure();
    ASSERT_EQ(SunspotTable.count, 2);
    ASSERT_GE(allocations, 2) << "at least the path's text and the open file's record";

    for (long failFrom = 0; failFrom < allocations; ++failFrom) {
        std::memset(&HostFunctions, 0, sizeof HostFunctions);
        SunspotTable.count = 99;  // whatever was there before
        const int nextDescriptor = NextDescriptor();
        ArmAllocationFailure(failFrom);
        SetStartupInfo(&info);
        DisarmAllocationFailure();
        EXPECT_EQ(SunspotTable.count, 0) << "allocation " << failFrom << " failed";
        EXPECT_EQ(LookupSunspot(2000), -1) << failFrom;
        EXPECT_EQ(std::memcmp(&HostFunctions, &functions, sizeof functions), 0) << failFrom;
        EXPECT_STREQ(SavedLocalDate, "05.01. 2000") << failFrom;
        EXPECT_EQ(NextDescriptor(), nextDescriptor) << "file left open when allocation " << failFrom << " failed";
    }

    // With memory again, the next startup loads the table.
    SetStartupInfo(&info);
    EXPECT_EQ(SunspotTable.count, 2);
    EXPECT_EQ(LookupSunspot(2000), 120);
}

// No real host's call throws; should one, the export it reached still
// returns normally.
const char *ZV_STDCALL ThrowingGetMsg(std::intptr_t, int) { throw std::runtime_error("GetMsg"); }

int ZV_STDCALL ThrowingDialog(std::intptr_t, int, int, int, int, const char *, FarDialogItem *, int) {
    throw std::bad_alloc();
}

TEST_F(EntryPointsTest, NothingEscapesTheExports) {
    info.GetMsg = ThrowingGetMsg;
    info.Dialog = ThrowingDialog;
    SetStartupInfo(&info);

    PluginInfo plugin{};
    GetPluginInfo(&plugin);
    EXPECT_EQ(plugin.StructSize, 44);
    EXPECT_EQ(plugin.Flags, 12u);
    ASSERT_EQ(plugin.PluginMenuStringsNumber, 1);
    EXPECT_EQ(plugin.PluginMenuStrings[0], nullptr);

    EXPECT_EQ(OpenPlugin(0, 0), ZvInvalidHandleValue);
    // The loop ended as if cancelled: the local texts are saved.
    EXPECT_STREQ(SavedLocalDate, "05.01. 2000");
    EXPECT_STREQ(SavedLocalTime, "07:05");
}

// ---- GetPluginInfo ---------------------------------------------------------

TEST_F(EntryPointsTest, GetPluginInfoNamesTheMenuEntry) {
    SetStartupInfo(&info);
    PluginInfo plugin;
    std::memset(&plugin, 0xA5, sizeof plugin);
    PluginInfo untouched = plugin;
    GetPluginInfo(&plugin);

    EXPECT_EQ(plugin.StructSize, 44);
    EXPECT_EQ(plugin.Flags, 12u);
    ASSERT_EQ(plugin.PluginMenuStringsNumber, 1);
    EXPECT_EQ(plugin.PluginMenuStrings[0], MenuText);  // the host's pointer, uncopied
    ASSERT_EQ(MessageRequests.size(), 1u);
    EXPECT_EQ(MessageRequests[0], std::make_pair(std::intptr_t{0x1234}, 0));
    // Every other field as the host passed it.
    EXPECT_EQ(plugin.DiskMenuStrings, untouched.DiskMenuStrings);
    EXPECT_EQ(plugin.DiskMenuNumbers, untouched.DiskMenuNumbers);
    EXPECT_EQ(plugin.DiskMenuStringsNumber, untouched.DiskMenuStringsNumber);
    EXPECT_EQ(plugin.PluginConfigStrings, untouched.PluginConfigStrings);
    EXPECT_EQ(plugin.PluginConfigStringsNumber, untouched.PluginConfigStringsNumber);
    EXPECT_EQ(plugin.CommandPrefix, untouched.CommandPrefix);
    EXPECT_EQ(plugin.Reserved, untouched.Reserved);

    // Asked at every call.
    GetPluginInfo(&plugin);
    EXPECT_EQ(MessageRequests.size(), 2u);
}

// ---- OpenPlugin ------------------------------------------------------------

TEST_F(EntryPointsTest, OpenPluginShowsTheCentredDialogAndReturnsNoPanel) {
    SetStartupInfo(&info);
    for (int openFrom : {0, 1, 2, 5}) {
        DialogCalls.clear();
        EXPECT_EQ(OpenPlugin(openFrom, 77), ZvInvalidHandleValue);
        ASSERT_EQ(DialogCalls.size(), 1u);
        const DialogCall &call = DialogCalls[0];
        EXPECT_EQ(call.pluginNumber, 0x1234);
        EXPECT_EQ(call.x1, -1);
        EXPECT_EQ(call.y1, -1);
        EXPECT_EQ(call.x2, 42);
        EXPECT_EQ(call.y2, 13);
        EXPECT_EQ(call.helpTopic, nullptr);
        EXPECT_EQ(call.items, ConverterItems);
        EXPECT_EQ(call.count, ConverterItemCount);
    }
}

// The first showing derives everything from the local moment captured at
// startup; Esc right away saves the local texts as that left them.
TEST_F(EntryPointsTest, EscRightAfterOpeningSavesTheLocalTexts) {
    SetStartupInfo(&info);
    FixedLocalReading = Record(2011, 11, 11, 11, 11);  // later: not looked at
    Showings.push_back([](FarDialogItem *items) {
        EXPECT_EQ(DataText(items, ItemDateLoc), "05.01. 2000");
        EXPECT_EQ(DataText(items, ItemTimeLoc), "07:05");
        EXPECT_EQ(DataText(items, ItemDateUTC), "05.01. 2000");
        EXPECT_EQ(DataText(items, ItemTimeUTC), "04:05");
        EXPECT_EQ(DataText(items, ItemDowLoc), "(Wed)");
        EXPECT_EQ(DataText(items, ItemMessage), "");
        return -1;
    });
    EXPECT_EQ(OpenPlugin(0, 0), ZvInvalidHandleValue);
    EXPECT_STREQ(SavedLocalDate, "05.01. 2000");
    EXPECT_STREQ(SavedLocalTime, "07:05");
}

// Texts typed and left unconfirmed are saved as they stand, valid or not;
// the next opening starts from them and reports the error.
TEST_F(EntryPointsTest, SavedLocalTextsCarryOverEvenWhenInvalid) {
    SetStartupInfo(&info);
    Showings.push_back([](FarDialogItem *items) {
        SetItemText(items[ItemDateLoc], "31.04. 2000");
        SetItemText(items[ItemTimeLoc], "13:45");
        return -1;
    });
    OpenPlugin(0, 0);
    EXPECT_STREQ(SavedLocalDate, "31.04. 2000");
    EXPECT_STREQ(SavedLocalTime, "13:45");

    Showings.push_back([](FarDialogItem *items) {
        EXPECT_EQ(DataText(items, ItemDateLoc), "31.04. 2000");
        EXPECT_EQ(DataText(items, ItemTimeLoc), "13:45");
        EXPECT_EQ(DataText(items, ItemMessage), "Wrong date/time !");
        EXPECT_EQ(DataText(items, ItemJD), "");
        EXPECT_EQ(DataText(items, ItemDowLoc), "(   )");
        EXPECT_EQ(DataText(items, ItemCMLong), "");
        // Corrected and confirmed.
        SetItemText(items[ItemDateLoc], "30.04. 2000");
        return static_cast<int>(ItemDateLoc);
    });
    Showings.push_back([](FarDialogItem *items) {
        EXPECT_EQ(DataText(items, ItemMessage), "");
        EXPECT_EQ(DataText(items, ItemDateUTC), "30.04. 2000");
        EXPECT_EQ(DataText(items, ItemTimeUTC), "10:45");
        return -1;
    });
    OpenPlugin(0, 0);
    EXPECT_EQ(DialogCalls.size(), 3u);
    EXPECT_STREQ(SavedLocalDate, "30.04. 2000");
}

// A host may hand back any text, without a terminator: the saved texts are
// still terminated, and the next opening shows the same bytes.
TEST_F(EntryPointsTest, OverlongLocalTextsAreSavedCut) {
    SetStartupInfo(&info);
    Showings.push_back([](FarDialogItem *items) {
        std::memset(items[ItemDateLoc].Data, 'd', DialogDataSize);
        std::memset(items[ItemTimeLoc].Data, 't', DialogDataSize);
        return -1;
    });
    OpenPlugin(0, 0);
    EXPECT_STREQ(SavedLocalDate, "ddddddddddd");
    EXPECT_STREQ(SavedLocalTime, "ttttt");
    Showings.push_back([](FarDialogItem *items) {
        EXPECT_EQ(DataText(items, ItemMessage), "Wrong date/time format !");
        return -1;
    });
    OpenPlugin(0, 0);
}

TEST_F(EntryPointsTest, EveryOpeningStartsInTheUtcDateField) {
    SetStartupInfo(&info);
    Showings.push_back([](FarDialogItem *items) {
        EXPECT_EQ(items[ItemDateUTC].Focus, 1);
        // The host moves the focus to the Julian Day field.
        items[ItemDateUTC].Focus = 0;
        items[ItemJD].Focus = 1;
        return static_cast<int>(ItemJD);
    });
    Showings.push_back([](FarDialogItem *items) {
        EXPECT_EQ(items[ItemJD].Focus, 1);  // within one opening, the host's matter
        return -1;
    });
    OpenPlugin(0, 0);
    Showings.push_back([](FarDialogItem *items) {
        for (int i = 0; i < ConverterItemCount; ++i) EXPECT_EQ(items[i].Focus, i == ItemDateUTC ? 1 : 0) << i;
        return -1;
    });
    OpenPlugin(0, 0);
}

TEST_F(EntryPointsTest, NowTakesThePresentMoment) {
    SetStartupInfo(&info);
    FixedLocalReading = Record(2024, 2, 29, 6, 30, 15, 250);
    Showings.push_back([](FarDialogItem *) { return static_cast<int>(ItemNow); });
    Showings.push_back([](FarDialogItem *items) {
        EXPECT_EQ(DataText(items, ItemDateLoc), "29.02. 2024");
        EXPECT_EQ(DataText(items, ItemTimeLoc), "06:30");
        EXPECT_EQ(DataText(items, ItemDateUTC), "29.02. 2024");
        EXPECT_EQ(DataText(items, ItemTimeUTC), "03:30");
        EXPECT_EQ(DataText(items, ItemDowUTC), "(Thu)");
        EXPECT_EQ(DataText(items, ItemMessage), "");
        return -1;
    });
    OpenPlugin(0, 0);
    EXPECT_STREQ(SavedLocalDate, "29.02. 2024");
    EXPECT_STREQ(SavedLocalTime, "06:30");
}

TEST_F(EntryPointsTest, CopyPutsTheDialogOnTheClipboard) {
    SetStartupInfo(&info);
    Showings.push_back([](FarDialogItem *items) {
        SetItemText(items[ItemDateUTC], "01.01. 2000");
        SetItemText(items[ItemTimeUTC], "12:00");
        return static_cast<int>(ItemDateUTC);
    });
    Showings.push_back([](FarDialogItem *) { return static_cast<int>(ItemCopy); });
    Showings.push_back([](FarDialogItem *items) {
        EXPECT_EQ(DataText(items, ItemJD), " 2451545.0000");
        return -1;
    });
    OpenPlugin(0, 0);
    ASSERT_EQ(Clipboard.size(), 1u);
    EXPECT_EQ(Clipboard[0],
              "DateUTC   : 01.01. 2000 12:00 (Sat)\r\n"
              "DateLoc   : 01.01. 2000 15:00 (Sat)\r\n"
              "DateJul   : 19.12. 1999\r\n"
              "JD        :  2451545.0000\r\n"
              "CarRot    :  1957.9959 CMLong:   1\r\n"
              "Year      :  2000.00137\r\n"
              "WolfNumber:  NO DATA");
}

// Indices no item has, from a faulty host: the loop goes on, the message
// line is emptied, nothing is read out of bounds.
TEST_F(EntryPointsTest, UnknownIndicesFromTheHostKeepTheLoopGoing) {
    SetStartupInfo(&info);
    Showings.push_back([](FarDialogItem *items) {
        SetItemText(items[ItemJD], "junk");
        return static_cast<int>(ItemJD);
    });
    for (int index : {-2, static_cast<int>(ConverterItemCount), 1000, -100000}) {
        Showings.push_back([index](FarDialogItem *items) {
            EXPECT_NE(DataText(items, ItemMessage), "") << "before " << index;
            SetItemText(items[ItemMessage], "again");
            return index;
        });
        Showings.push_back([index](FarDialogItem *items) {
            EXPECT_EQ(DataText(items, ItemMessage), "") << index;
            EXPECT_EQ(DataText(items, ItemJD), "junk");
            SetItemText(items[ItemJD], "junk");
            return static_cast<int>(ItemJD);
        });
    }
    OpenPlugin(0, 0);
    EXPECT_EQ(DialogCalls.size(), 10u);
}

// Before SetStartupInfo, with every host pointer still zero.
TEST_F(ShellTest, EntryPointsBeforeStartupDoNoHarm) {
    PluginInfo plugin{};
    GetPluginInfo(&plugin);
    EXPECT_EQ(plugin.PluginMenuStringsNumber, 1);
    EXPECT_EQ(plugin.PluginMenuStrings[0], nullptr);
    EXPECT_EQ(OpenPlugin(0, 0), ZvInvalidHandleValue);
    SetStartupInfo(nullptr);
    GetPluginInfo(nullptr);
}

}  // namespace
