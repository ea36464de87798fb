// A whole session through the three exports, played by a stand-in host in
// this process: SetStartupInfo, GetPluginInfo, then one to three openings
// of the converter. The host's Dialog takes its moves from the input: texts
// typed into the edit fields, then the index that closes the dialog (-1,
// 0 to 23, and others such as 24, -2 or any 32-bit value); once the input
// runs out, or after 64 showings, it cancels with -1.
//
// Checked: no fault (the host's records are exactly sized blocks, so any
// reading beyond them is reported); every showing passes the 24 items with
// their types, places, masks and flags as first shown, every text
// terminated and a message line that is empty or one of the messages; the
// clipboard text fits 511 characters; GetPluginInfo fills its entry and
// leaves the other fields alone; OpenPlugin returns INVALID_HANDLE_VALUE
// with the remembered local date and time terminated. The host side runs
// with every floating-point exception unmasked, as a host may: any of the
// module's own arithmetic that ran in the host's state would trap.
//
// Input: a flags byte (bit 0: "," as separator; bit 1: the module lies
// beside the shipped yearly.plt; bit 2: both clock readings, 16 bytes each,
// follow; bit 3: the host hands no standard functions; bit 4: a module name
// of 260 bytes follows), the OpenFrom value (4 bytes), the number of
// openings, then for each showing: the closing byte (0xF0 and above: a raw
// 32-bit index follows), the number of texts typed, and for each text the
// field (one of the eight edit fields), its length (255: 511 copies of the
// next byte) and its bytes.
#include <cfenv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "FuzzMessages.h"
#include "fields/FieldText.h"
#include "fields/Sunspot.h"
#include "platform/Platform.h"
#include "shell/ModuleState.h"

namespace {

constexpr int EditFields[] = {ItemDateUTC, ItemTimeUTC, ItemDateLoc, ItemTimeLoc,
                              ItemDateJul, ItemJD,      ItemCarRot,  ItemYear};
constexpr int MaxShowings = 64;
constexpr std::size_t HeaderSize = offsetof(FarDialogItem, Data);

constexpr std::intptr_t ModuleNumber = 0x1234;

InputReader *Moves;
bool ExpectFirstMessageEmpty;
int Showings;
FarDialogItem FirstShown[ConverterItemCount];
const char MenuText[] = "Zentrovel";

SYSTEMTIME UtcReading;
SYSTEMTIME LocalReading;

// Every floating-point exception unmasked while one input is played; the
// fuzzer's own code runs in the default state.
struct UnmaskedHostState {
    UnmaskedHostState() {
        std::feclearexcept(FE_ALL_EXCEPT);
        feenableexcept(FE_ALL_EXCEPT);
    }
    ~UnmaskedHostState() {
        FUZZ_CHECK(fegetexcept() == FE_ALL_EXCEPT && std::fegetround() == FE_TONEAREST,
                   "the module changed the host's floating-point state");
        fedisableexcept(FE_ALL_EXCEPT);
    }
};

}  // namespace

// The clocks, linked in place of the platform's: the readings of this input.
void ReadUtcClock(SYSTEMTIME *reading) { *reading = UtcReading; }
void ReadLocalClock(SYSTEMTIME *reading) { *reading = LocalReading; }

namespace {

const char *ZV_STDCALL GetMsgForTest(std::intptr_t, int id) { return id == 0 ? MenuText : "?"; }

int ZV_STDCALL CopyForTest(const char *text) {
    FUZZ_CHECK(text != nullptr && std::strlen(text) <= 511, "clipboard text longer than 511 characters");
    return 1;
}

std::string ItemsText(const FarDialogItem *items) {
    std::string text;
    for (int i = 0; i < ConverterItemCount; ++i)
        text += "\n  item " + std::to_string(i) + ": " +
                Escaped(std::string_view(items[i].Data, strnlen(items[i].Data, DialogDataSize)).substr(0, 80));
    return text;
}

int ZV_STDCALL DialogForTest(std::intptr_t number, int x1, int y1, int x2, int y2, const char *help,
                             FarDialogItem *items, int count) {
    FUZZ_CHECK(items != nullptr && count == ConverterItemCount,
               "Dialog called with " + std::to_string(count) + " items");
    FUZZ_CHECK(number == ModuleNumber && x1 == -1 && y1 == -1 && x2 == 42 && y2 == 13 && help == nullptr,
               "Dialog called for a " + std::to_string(x2) + " x " + std::to_string(y2) + " dialog at " +
                   std::to_string(x1) + ", " + std::to_string(y1));
    for (int i = 0; i < count; ++i)
        FUZZ_CHECK(std::memchr(items[i].Data, '\0', DialogDataSize) != nullptr,
                   "item " + std::to_string(i) + " unterminated" + ItemsText(items));
    const std::string_view message(items[ItemMessage].Data);
    FUZZ_CHECK(IsRecalculateMessage(message), "message line " + Escaped(message) + ItemsText(items));
    if (Showings == 0) {
        // Valid clocks give a valid remembered moment: the first opening
        // shows no message.
        if (ExpectFirstMessageEmpty)
            FUZZ_CHECK(message.empty(), "first showing: " + Escaped(message) + ItemsText(items));
        std::memcpy(FirstShown, items, sizeof FirstShown);
    } else {
        for (int i = 0; i < count; ++i)
            FUZZ_CHECK(std::memcmp(&FirstShown[i], &items[i], HeaderSize) == 0,
                       "type, place, mask or flags of item " + std::to_string(i) + " changed" + ItemsText(items));
    }
    if (++Showings > MaxShowings || Moves->empty()) return -1;

    const std::uint8_t closing = Moves->Byte();
    const int index = closing >= 0xF0 ? Moves->Raw<std::int32_t>() : closing % 28 - 2;  // -2 .. 25
    const int typed = Moves->Byte() % 4;
    for (int n = 0; n < typed; ++n) {
        FarDialogItem &field = items[EditFields[Moves->Byte() % 8]];
        const std::uint8_t length = Moves->Byte();
        std::string text;
        if (length == 255) text.assign(511, static_cast<char>(Moves->Byte()));
        else text = Moves->Bytes(length);
        // A host writes what was typed with its terminator.
        std::memcpy(field.Data, text.data(), text.size());
        field.Data[text.size()] = '\0';
    }
    return index;
}

// A fresh load: the module's storage zero, as the loader leaves it.
void ResetModule() {
    std::memset(&HostInfo, 0, sizeof HostInfo);
    std::memset(&HostFunctions, 0, sizeof HostFunctions);
    std::memset(ConverterItems, 0, sizeof ConverterItems);
    std::memset(SavedLocalDate, 0, sizeof SavedLocalDate);
    std::memset(SavedLocalTime, 0, sizeof SavedLocalTime);
    UtcOffsetDays = 0;
    SunspotTable.count = 0;
    IndexSunspotRecords(SunspotTable);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    UnmaskedHostState hostState;
    InputReader input(data, size);
    const std::uint8_t flags = input.Byte();
    const char savedSeparator = DecimalSeparator;
    DecimalSeparator = (flags & 1) != 0 ? ',' : '.';
    if ((flags & 4) != 0) {
        UtcReading = input.Raw<SYSTEMTIME>();
        LocalReading = input.Raw<SYSTEMTIME>();
    } else {
        UtcReading = SYSTEMTIME{2024, 3, 5, 15, 10, 20, 30, 400};
        LocalReading = SYSTEMTIME{2024, 3, 5, 15, 13, 20, 30, 400};
    }
    ResetModule();

    // The host's records, each in a block of exactly its size.
    auto *functions = static_cast<FarStandardFunctions *>(std::calloc(1, sizeof(FarStandardFunctions)));
    functions->StructSize = sizeof(FarStandardFunctions);
    functions->CopyToClipboard = CopyForTest;
    auto *info = static_cast<PluginStartupInfo *>(std::calloc(1, sizeof(PluginStartupInfo)));
    info->StructSize = sizeof(PluginStartupInfo);
    const std::string module = (flags & 2) != 0 ? ZV_SOURCE_DIR "/data/Zentrovel.so" : "/nonexistent-zv/Zentrovel.so";
    std::strncpy(info->ModuleName, module.c_str(), ModuleNameSize - 1);
    if ((flags & 16) != 0) {
        std::string_view name = input.Bytes(ModuleNameSize);
        std::memset(info->ModuleName, 0, ModuleNameSize);
        if (!name.empty()) std::memcpy(info->ModuleName, name.data(), name.size());
    }
    info->ModuleNumber = ModuleNumber;
    info->Dialog = DialogForTest;
    info->GetMsg = GetMsgForTest;
    info->FSF = (flags & 8) != 0 ? nullptr : functions;

    SetStartupInfo(info);
    // The module keeps copies; the host's records may go now.
    std::memset(info, 0xDD, sizeof *info);
    std::free(info);
    std::memset(functions, 0xDD, sizeof *functions);
    std::free(functions);

    auto *pluginInfo = static_cast<PluginInfo *>(std::malloc(sizeof(PluginInfo)));
    std::memset(pluginInfo, 0xCC, sizeof *pluginInfo);
    PluginInfo untouched;
    std::memcpy(&untouched, pluginInfo, sizeof untouched);
    GetPluginInfo(pluginInfo);
    FUZZ_CHECK(pluginInfo->PluginMenuStringsNumber == 1 && pluginInfo->PluginMenuStrings != nullptr &&
                   pluginInfo->PluginMenuStrings[0] != nullptr &&
                   std::strcmp(pluginInfo->PluginMenuStrings[0], MenuText) == 0,
               "the menu entry");
    FUZZ_CHECK(pluginInfo->StructSize == 44 && pluginInfo->Flags == (PF_EDITOR | PF_VIEWER),
               "the record's size and flags");
    FUZZ_CHECK(pluginInfo->DiskMenuStrings == untouched.DiskMenuStrings &&
                   pluginInfo->DiskMenuNumbers == untouched.DiskMenuNumbers &&
                   pluginInfo->DiskMenuStringsNumber == untouched.DiskMenuStringsNumber &&
                   pluginInfo->PluginConfigStrings == untouched.PluginConfigStrings &&
                   pluginInfo->PluginConfigStringsNumber == untouched.PluginConfigStringsNumber &&
                   pluginInfo->CommandPrefix == untouched.CommandPrefix && pluginInfo->Reserved == untouched.Reserved,
               "GetPluginInfo wrote a field it does not fill");
    std::free(pluginInfo);

    const int openFrom = input.Raw<std::int32_t>();
    const int openings = input.Byte() % 3 + 1;
    Moves = &input;
    for (int n = 0; n < openings; ++n) {
        Showings = 0;
        ExpectFirstMessageEmpty = n == 0 && (flags & 4) == 0;
        const ZvHandle handle = OpenPlugin(openFrom, static_cast<std::intptr_t>(n));
        FUZZ_CHECK(handle == ZvInvalidHandleValue, "OpenPlugin opened a panel");
        FUZZ_CHECK(Showings >= 1, "the dialog was never shown");
        FUZZ_CHECK(SavedLocalDate[11] == '\0' && SavedLocalTime[5] == '\0', "remembered texts unterminated");
    }
    Moves = nullptr;
    DecimalSeparator = savedSeparator;
    return 0;
}
