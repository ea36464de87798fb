// The scripted host: loads the module as the file manager does, hands it a
// startup record whose callbacks play a scenario file, and reports every
// check that fails as "line N: what: want X, got Y".
//
// Exit status: 0 when every check passed, 1 when one failed or the module
// broke the host's contract, 2 on usage, scenario or load errors.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "HostFloatingPoint.h"
#include "ModuleLoader.h"
#include "Scenario.h"
#include "StartupRecords.h"
#include "plugin/ConverterItemMap.h"
#include "plugin/PluginApi.h"

namespace {

constexpr std::intptr_t HostModuleNumber = 0x5A56;  // handed over, and wanted back in every callback
constexpr int DialogWidth = 42;
constexpr int DialogHeight = 13;
constexpr int EscResult = -1;
constexpr const char *FallbackMenuText = "Zentrovel (no language file)";

// What a scenario sees of one dialog item, kept for snapshot comparisons.
struct ItemState {
    int type, x1, y1, x2, y2, focus;
    std::intptr_t selected;
    ZvDword flags;
    int defaultButton;
    std::string text;

    bool operator==(const ItemState &) const = default;
};

struct HostState {
    std::vector<Step> steps;
    std::size_t next = 0;  // the next step to play
    int line = 0;          // the line of the step being played; 0 during startup
    int failures = 0;
    int checks = 0;

    // Module and records.
    GETPLUGININFO getPluginInfo = nullptr;
    OPENPLUGIN openPlugin = nullptr;
    StartupRecords records{};
    std::vector<std::string> messages;  // the language file's messages, message 0 first
    int getMessageCalls = 0;

    // The opening in progress.
    bool inOpening = false;
    int showing = 0;                                    // showings of this opening so far
    bool closed = false;                                // the last showing has been closed
    int lastClose = 0;                                  // the index it was closed with
    FarDialogItem *items = nullptr;                     // the array of the current showing
    std::array<std::string, ConverterItemCount> edits;  // edit fields as the user sees them

    std::vector<std::string> clipboard;  // texts copied since the last clipboard check
    std::vector<ItemState> snapshot;
};

HostState Host;

std::string Where() { return Host.line > 0 ? "line " + std::to_string(Host.line) : "startup"; }

// A broken contract: the run cannot go on meaningfully.
[[noreturn]] void Abort(const std::string &problem) {
    std::fprintf(stderr, "%s: %s\n", Where().c_str(), problem.c_str());
    std::fflush(stderr);
    std::exit(1);
}

// A failed check is reported and counted; the scenario goes on.
bool Check(bool passed, const std::string &what, const std::string &want, const std::string &got) {
    ++Host.checks;
    if (!passed) {
        ++Host.failures;
        std::fprintf(stderr, "%s: %s: want %s, got %s\n", Where().c_str(), what.c_str(), want.c_str(), got.c_str());
    }
    return passed;
}

bool CheckNumber(long long got, long long want, const std::string &what) {
    return Check(got == want, what, std::to_string(want), std::to_string(got));
}

bool CheckText(const std::string &got, const std::string &want, const std::string &what) {
    return Check(got == want, what, QuoteText(want), QuoteText(got));
}

std::string Hex(long long value) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%llX", value);
    return text;
}

// ---- Traps for the records' unused functions ----------------------------
// A slot counts the record's pointer fields after ModuleNumber (startup
// record) or after StructSize (standard functions), from 0.

template <int Slot>
void UnusedStartupFunction() {
    Abort("the module called unused function " + std::to_string(Slot) + " of PluginStartupInfo");
}

template <int Slot>
void UnusedStandardFunction() {
    Abort("the module called unused function " + std::to_string(Slot) + " of FarStandardFunctions");
}

template <std::size_t Count, int First, int... Slots>
void FillTraps(ZvUnusedFunction (&slots)[Count], bool standard, std::integer_sequence<int, Slots...>) {
    std::size_t i = 0;
    ((slots[i++] = standard ? &UnusedStandardFunction<First + Slots> : &UnusedStartupFunction<First + Slots>), ...);
}

template <int First, std::size_t Count>
void FillTraps(ZvUnusedFunction (&slots)[Count], bool standard) {
    FillTraps<Count, First>(slots, standard, std::make_integer_sequence<int, static_cast<int>(Count)>{});
}

// ---- Items as the scenario sees them ------------------------------------

const char *DataText(const FarDialogItem &item) { return item.Data; }

bool IsEdit(int index) { return Host.items[index].Type == DI_FIXEDIT; }

// The text on the screen: what the user typed into an edit field, else the item's text.
std::string CurrentText(int index) {
    return IsEdit(index) ? Host.edits[index] : std::string(DataText(Host.items[index]));
}

ItemState StateOf(int index) {
    const FarDialogItem &item = Host.items[index];
    return {item.Type,          item.X1,           item.Y1, item.X2, item.Y2, item.Focus, item.Selected, item.Flags,
            item.DefaultButton, CurrentText(index)};
}

std::string DescribeState(const ItemState &state) {
    char text[200];
    std::snprintf(text, sizeof text, "Type %d at (%d,%d)-(%d,%d) Focus %d Selected/Mask %s Flags %s Default %d ",
                  state.type, state.x1, state.y1, state.x2, state.y2, state.focus,
                  Hex(static_cast<long long>(state.selected)).c_str(), Hex(state.flags).c_str(), state.defaultButton);
    return text + QuoteText(state.text);
}

// Returns true when text has the shape of pattern: '9' stands for a digit,
// '*' for any character, anything else for itself.
bool MatchesShape(const std::string &text, const std::string &pattern) {
    if (text.size() != pattern.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char want = pattern[i];
        char got = text[i];
        if (want == '9' ? (got < '0' || got > '9') : (want != '*' && want != got)) return false;
    }
    return true;
}

// ---- The converter's layout, as every opening must build it ---------------

enum MaskKind { NoMask, DateMask, TimeMask };

struct ExpectedItem {
    int type, x1, y1, x2, focus;
    MaskKind mask;
    ZvDword flags;
    const char *text;  // null: a value the recalculation writes
};

// One row per item, in index order; Y2 and DefaultButton are 0 throughout.
const ExpectedItem ConverterLayout[ConverterItemCount] = {
    {DI_DOUBLEBOX, 0, 0, 41, 0, NoMask, 0, "Zentrovel, v." ZV_VERSION},
    {DI_TEXT, 3, 2, 13, 0, NoMask, 0, "&DateUTC   :"},
    {DI_FIXEDIT, 14, 2, 24, 1, DateMask, DIF_MASKEDIT, nullptr},
    {DI_FIXEDIT, 26, 2, 30, 0, TimeMask, DIF_MASKEDIT, nullptr},
    {DI_TEXT, 32, 2, 36, 0, NoMask, DIF_SETCOLOR | 0x73, nullptr},
    {DI_TEXT, 3, 3, 13, 0, NoMask, 0, "Date&Loc   :"},
    {DI_FIXEDIT, 14, 3, 24, 0, DateMask, DIF_MASKEDIT, nullptr},
    {DI_FIXEDIT, 26, 3, 30, 0, TimeMask, DIF_MASKEDIT, nullptr},
    {DI_TEXT, 32, 3, 36, 0, NoMask, DIF_SETCOLOR | 0x73, nullptr},
    {DI_TEXT, 3, 4, 13, 0, NoMask, 0, "DateJ&ul   :"},
    {DI_FIXEDIT, 14, 4, 24, 0, DateMask, DIF_MASKEDIT, nullptr},
    {DI_TEXT, 3, 5, 13, 0, NoMask, 0, "&JD        :"},
    {DI_FIXEDIT, 14, 5, 26, 0, NoMask, 0, nullptr},
    {DI_TEXT, 3, 6, 13, 0, NoMask, 0, "Car&Rot    :"},
    {DI_FIXEDIT, 14, 6, 25, 0, NoMask, 0, nullptr},
    {DI_TEXT, 27, 6, 33, 0, NoMask, 0, "CMLong:"},
    {DI_TEXT, 34, 6, 36, 0, NoMask, DIF_SETCOLOR | 0x73, nullptr},
    {DI_TEXT, 3, 7, 13, 0, NoMask, 0, "&Year      :"},
    {DI_FIXEDIT, 14, 7, 25, 0, NoMask, 0, nullptr},
    {DI_TEXT, 3, 8, 13, 0, NoMask, 0, "WolfNumber:"},
    {DI_TEXT, 14, 8, 25, 0, NoMask, DIF_SETCOLOR | 0x73, nullptr},
    {DI_BUTTON, 10, 10, 12, 0, NoMask, 0, "&Now"},
    {DI_BUTTON, 24, 10, 26, 0, NoMask, 0, "&Copy"},
    {DI_TEXT, 3, 11, 3, 0, NoMask, DIF_SETCOLOR | 0x7C, nullptr},
};

// Checks every item against ConverterLayout; the item at index flagged (-1:
// none) is wanted with the flags given instead of the table's.
void CheckLayout(int flagged, ZvDword flaggedFlags) {
    const char *dateMask = nullptr;
    const char *timeMask = nullptr;
    for (int i = 0; i < ConverterItemCount; ++i) {
        const FarDialogItem &item = Host.items[i];
        const ExpectedItem &want = ConverterLayout[i];
        std::string name = ItemName(i);
        CheckNumber(item.Type, want.type, name + " Type");
        CheckNumber(item.X1, want.x1, name + " X1");
        CheckNumber(item.Y1, want.y1, name + " Y1");
        CheckNumber(item.X2, want.x2, name + " X2");
        CheckNumber(item.Y2, i == 0 ? DialogHeight - 1 : 0, name + " Y2");
        CheckNumber(item.Focus, want.focus, name + " Focus");
        CheckNumber(item.Flags, i == flagged ? flaggedFlags : want.flags, name + " Flags");
        CheckNumber(item.DefaultButton, 0, name + " DefaultButton");
        if (want.text != nullptr) CheckText(DataText(item), want.text, name + " text");
        if (want.mask == NoMask) {
            CheckNumber(static_cast<long long>(item.Selected), 0, name + " Selected");
            continue;
        }
        const char *mask = item.Mask;
        const char *wantText = want.mask == DateMask ? "99.99.X####" : "99:99";
        if (!Check(mask != nullptr, name + " Mask", QuoteText(wantText), "null")) continue;
        CheckText(mask, wantText, name + " Mask");
        const char *&shared = want.mask == DateMask ? dateMask : timeMask;
        if (shared == nullptr) shared = mask;
        Check(mask == shared, name + " Mask", "the one mask text its kind shares", "a mask text of its own");
    }
}

// ---- The menu entry -----------------------------------------------------

// Calls GetPluginInfo with a record whose unwritten fields hold marks, and
// checks what the module writes and what it leaves.
void CheckPluginInfo(const std::string *wantText) {
    PluginInfo info{};
    info.StructSize = 0;
    info.Flags = 0x80000000u;
    info.DiskMenuStrings = reinterpret_cast<const char *const *>(std::intptr_t{0x5A10});
    info.DiskMenuNumbers = reinterpret_cast<int *>(std::intptr_t{0x5A20});
    info.DiskMenuStringsNumber = 0x5A30;
    info.PluginMenuStrings = nullptr;
    info.PluginMenuStringsNumber = 0;
    info.PluginConfigStrings = reinterpret_cast<const char *const *>(std::intptr_t{0x5A40});
    info.PluginConfigStringsNumber = 0x5A50;
    info.CommandPrefix = reinterpret_cast<const char *>(std::intptr_t{0x5A60});
    info.Reserved = 0x5A70;

    int callsBefore = Host.getMessageCalls;
    Host.getPluginInfo(&info);
    CheckHostFloatingPoint("GetPluginInfo");

    CheckNumber(info.StructSize, 44, "PluginInfo StructSize");
    CheckNumber(info.Flags, PF_EDITOR | PF_VIEWER, "PluginInfo Flags");
    CheckNumber(info.PluginMenuStringsNumber, 1, "PluginInfo PluginMenuStringsNumber");
    CheckNumber(Host.getMessageCalls - callsBefore, 1, "GetMsg calls by GetPluginInfo");
    bool untouched = reinterpret_cast<std::intptr_t>(info.DiskMenuStrings) == 0x5A10 &&
                     reinterpret_cast<std::intptr_t>(info.DiskMenuNumbers) == 0x5A20 &&
                     info.DiskMenuStringsNumber == 0x5A30 &&
                     reinterpret_cast<std::intptr_t>(info.PluginConfigStrings) == 0x5A40 &&
                     info.PluginConfigStringsNumber == 0x5A50 &&
                     reinterpret_cast<std::intptr_t>(info.CommandPrefix) == 0x5A60 && info.Reserved == 0x5A70;
    Check(untouched, "PluginInfo fields the module does not own", "left as passed", "changed");
    if (!Check(info.PluginMenuStrings != nullptr && info.PluginMenuStrings[0] != nullptr,
               "PluginInfo PluginMenuStrings", "a list of one text", "null"))
        return;
    const char *text = info.PluginMenuStrings[0];
    const char *message0 = Host.messages.empty() ? FallbackMenuText : Host.messages[0].c_str();
    Check(text == message0, "menu text pointer", "the pointer GetMsg returned", "another pointer");
    if (wantText != nullptr) CheckText(text, *wantText, "menu text");
}

// ---- The host's callbacks -----------------------------------------------

void CheckModuleNumber(std::intptr_t number, const char *callback) {
    if (number != HostModuleNumber)
        Abort(std::string(callback) + ": want ModuleNumber " + Hex(HostModuleNumber) + ", got " +
              Hex(static_cast<long long>(number)));
}

const char *ZV_STDCALL HostGetMsg(std::intptr_t pluginNumber, int messageId) {
    CheckHostFloatingPoint("GetMsg");
    CheckModuleNumber(pluginNumber, "GetMsg");
    ++Host.getMessageCalls;
    if (Host.messages.empty() && messageId == 0) return FallbackMenuText;
    if (messageId < 0 || static_cast<std::size_t>(messageId) >= Host.messages.size()) {
        Check(false, "GetMsg message number", "0 to " + std::to_string(Host.messages.size() - 1),
              std::to_string(messageId));
        return "";
    }
    return Host.messages[static_cast<std::size_t>(messageId)].c_str();
}

int ZV_STDCALL HostCopyToClipboard(const char *data) {
    CheckHostFloatingPoint("CopyToClipboard");
    if (!Check(data != nullptr, "CopyToClipboard text", "a text", "null")) return 0;
    Host.clipboard.emplace_back(data);
    return 1;
}

// expect-clipboard: exactly one copy since the last clipboard check, with
// the text wanted (or beginning with it).
void CheckClipboard(const Step &step) {
    std::size_t calls = Host.clipboard.size();
    if (CheckNumber(static_cast<long long>(calls), 1, "CopyToClipboard calls since the last check")) {
        const std::string &copied = Host.clipboard[0];
        if (step.prefixOnly)
            Check(copied.compare(0, step.text.size(), step.text) == 0, "clipboard", QuoteText(step.text) + " and more",
                  QuoteText(copied));
        else CheckText(copied, step.text, "clipboard");
    }
    Host.clipboard.clear();
}

void TakeSnapshot() {
    Host.snapshot.clear();
    for (int i = 0; i < ConverterItemCount; ++i) Host.snapshot.push_back(StateOf(i));
}

// expect-unchanged: every item as the snapshot has it, but those excepted.
void CheckUnchanged(const std::vector<int> &excepted) {
    if (!Check(!Host.snapshot.empty(), "expect-unchanged", "a snapshot taken before", "none")) return;
    for (int i = 0; i < ConverterItemCount; ++i) {
        bool skipped = false;
        for (int index : excepted) skipped = skipped || index == i;
        if (skipped) continue;
        const ItemState &before = Host.snapshot[static_cast<std::size_t>(i)];
        ItemState now = StateOf(i);
        Check(now == before, ItemName(i), DescribeState(before), DescribeState(now));
    }
}

void DumpItems() {
    for (int i = 0; i < ConverterItemCount; ++i)
        std::fprintf(stderr, "%s: %2d %-8s %s\n", Where().c_str(), i, ItemName(i).c_str(),
                     DescribeState(StateOf(i)).c_str());
}

// Plays one step that neither opens nor closes the dialog.
void PlayStep(const Step &step) {
    int first = step.items.empty() ? 0 : step.items[0];
    switch (step.command) {
    case Command::Type:
        if (Check(IsEdit(first), "type " + ItemName(first), "an edit field",
                  "Type " + std::to_string(Host.items[first].Type)))
            Host.edits[first] = step.text;
        break;
    case Command::Expect: CheckText(CurrentText(first), step.text, ItemName(first)); break;
    case Command::ExpectEmpty:
        for (int index : step.items) CheckText(CurrentText(index), "", ItemName(index));
        break;
    case Command::ExpectShape:
        Check(MatchesShape(CurrentText(first), step.text), ItemName(first), "the shape " + QuoteText(step.text),
              QuoteText(CurrentText(first)));
        break;
    case Command::ExpectSame:
        Check(CurrentText(first) == CurrentText(step.items[1]), ItemName(first),
              "the text of " + ItemName(step.items[1]) + " " + QuoteText(CurrentText(step.items[1])),
              QuoteText(CurrentText(first)));
        break;
    case Command::ExpectFocus:
        for (int i = 0; i < ConverterItemCount; ++i)
            CheckNumber(Host.items[i].Focus, i == first ? 1 : 0, ItemName(i) + " Focus");
        break;
    case Command::ExpectLayout: CheckLayout(step.items.empty() ? -1 : first, static_cast<ZvDword>(step.number)); break;
    case Command::ExpectClipboard: CheckClipboard(step); break;
    case Command::ExpectNoClipboard:
        CheckNumber(static_cast<long long>(Host.clipboard.size()), 0, "CopyToClipboard calls since the last check");
        Host.clipboard.clear();
        break;
    case Command::ExpectMenu: CheckPluginInfo(&step.text); break;
    case Command::Snapshot: TakeSnapshot(); break;
    case Command::ExpectUnchanged: CheckUnchanged(step.items); break;
    case Command::Dump: DumpItems(); break;
    case Command::Open:
    case Command::Esc:
    case Command::Close: break;
    }
}

int ZV_STDCALL HostDialog(std::intptr_t pluginNumber, int x1, int y1, int x2, int y2, const char *helpTopic,
                          FarDialogItem *items, int itemsNumber) {
    CheckHostFloatingPoint("Dialog");
    CheckModuleNumber(pluginNumber, "Dialog");
    if (!Host.inOpening) Abort("Dialog called outside OpenPlugin");
    if (Host.closed && Host.lastClose == EscResult) Abort("Dialog shown again after it was closed with Esc");
    if (x1 != -1 || y1 != -1 || x2 != DialogWidth || y2 != DialogHeight)
        Abort("Dialog: want (-1, -1, 42, 13), got (" + std::to_string(x1) + ", " + std::to_string(y1) + ", " +
              std::to_string(x2) + ", " + std::to_string(y2) + ")");
    if (helpTopic != nullptr) Abort("Dialog: want no help topic, got " + QuoteText(helpTopic));
    if (items == nullptr || itemsNumber != ConverterItemCount)
        Abort("Dialog: want " + std::to_string(ConverterItemCount) + " items, got " + std::to_string(itemsNumber) +
              (items == nullptr ? " (null)" : ""));
    for (int i = 0; i < ConverterItemCount; ++i) {
        if (std::memchr(items[i].Data, 0, DialogDataSize) == nullptr)
            Abort("Dialog: the text of " + ItemName(i) + " has no terminator within 512 bytes");
    }

    // Show: the edit fields start with the items' texts.
    ++Host.showing;
    Host.closed = false;
    Host.items = items;
    for (int i = 0; i < ConverterItemCount; ++i)
        Host.edits[i] = IsEdit(i) ? std::string(DataText(items[i])) : std::string();

    // Play the scenario up to the step that closes this showing.
    while (Host.next < Host.steps.size()) {
        const Step &step = Host.steps[Host.next++];
        Host.line = step.line;
        if (step.command != Command::Close && step.command != Command::Esc) {
            PlayStep(step);
            continue;
        }
        // Closing writes every edit field's text back, zero-terminated when
        // it leaves room: a text of 512 bytes fills the field without one.
        for (int i = 0; i < ConverterItemCount; ++i) {
            if (IsEdit(i))
                std::memcpy(items[i].Data, Host.edits[i].c_str(), std::min(Host.edits[i].size() + 1, DialogDataSize));
        }
        Host.closed = true;
        Host.lastClose = step.command == Command::Esc ? EscResult : step.number;
        return Host.lastClose;
    }
    Abort("the scenario ended while the dialog was shown");
}

// ---- Openings and the scenario's top level ------------------------------

void PlayOpening(const Step &step) {
    Host.inOpening = true;
    Host.showing = 0;
    Host.closed = false;
    Host.lastClose = 0;
    ZvHandle result = Host.openPlugin(step.number, 0);
    CheckHostFloatingPoint("OpenPlugin");
    Host.inOpening = false;
    if (Host.showing == 0) Abort("OpenPlugin returned without showing the dialog");
    if (Host.lastClose != EscResult)
        Abort("OpenPlugin returned after the dialog was closed with " + std::to_string(Host.lastClose) +
              "; want the dialog shown again until Esc");
    Check(result == ZvInvalidHandleValue, "OpenPlugin result", "INVALID_HANDLE_VALUE (-1)",
          Hex(reinterpret_cast<std::intptr_t>(result)));
}

void PlayScenario() {
    while (Host.next < Host.steps.size()) {
        const Step &step = Host.steps[Host.next++];
        Host.line = step.line;
        if (step.command == Command::Open) PlayOpening(step);
        else PlayStep(step);
    }
}

// ---- Startup ------------------------------------------------------------

bool ReadWholeFile(const std::string &path, std::string &content) {
    std::FILE *file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    char buffer[4096];
    std::size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) content.append(buffer, count);
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    return !failed;
}

// The English language file beside the module: "<folder><module name>Eng.lng".
std::string LanguageFilePath(const std::string &modulePath) {
    std::size_t folderEnd = modulePath.find_last_of("/\\:");
    std::size_t nameStart = folderEnd == std::string::npos ? 0 : folderEnd + 1;
    std::size_t dot = modulePath.rfind('.');
    std::size_t nameEnd = dot == std::string::npos || dot < nameStart ? modulePath.size() : dot;
    return modulePath.substr(0, nameEnd) + "Eng.lng";
}

// Reads the messages of a language file: a first line ".Language=...", then
// one quoted message a line; blank lines are ignored. A missing file gives
// no messages; a malformed one is a load error.
bool LoadLanguageFile(const std::string &path, std::vector<std::string> &messages, std::string &error) {
    std::string content;
    if (!ReadWholeFile(path, content)) return true;
    bool headerSeen = false;
    std::size_t start = 0;
    int lineNumber = 0;
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        if (end == std::string::npos) end = content.size();
        std::string line = content.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
        std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos) continue;
        line.erase(0, first);
        if (!headerSeen) {
            if (line.rfind(".Language=", 0) != 0) {
                error = path + " line " + std::to_string(lineNumber) + ": want .Language=..., got " + QuoteText(line);
                return false;
            }
            headerSeen = true;
            continue;
        }
        if (line.size() < 2 || line.front() != '"' || line.back() != '"') {
            error = path + " line " + std::to_string(lineNumber) + ": want a quoted message, got " + QuoteText(line);
            return false;
        }
        messages.push_back(line.substr(1, line.size() - 2));
    }
    return true;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: zv-scripted-host <module-path> <scenario-file>\n");
        return 2;
    }
    std::string source;
    if (!ReadWholeFile(argv[2], source)) {
        std::fprintf(stderr, "%s: cannot read the scenario file\n", argv[2]);
        return 2;
    }
    std::string error;
    if (!ParseScenario(source, Host.steps, error)) {
        std::fprintf(stderr, "%s: %s\n", argv[2], error.c_str());
        return 2;
    }

    // Load the module and find its three exports.
    std::string modulePath = FullModulePath(argv[1]);
    if (modulePath.empty() || modulePath.size() >= ModuleNameSize) {
        std::fprintf(stderr, "%s: %s\n", argv[1],
                     modulePath.empty() ? "no such module file" : "the module's full path is too long");
        return 2;
    }
    if (!LoadLanguageFile(LanguageFilePath(modulePath), Host.messages, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    LoadedModule module;
    if (!LoadModule(modulePath, module, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    Host.getPluginInfo = module.getPluginInfo;
    Host.openPlugin = module.openPlugin;

    // The startup record: our callbacks, traps in every other function slot.
    HostCallbacks callbacks;
    callbacks.dialog = &HostDialog;
    callbacks.getMsg = &HostGetMsg;
    callbacks.copyToClipboard = &HostCopyToClipboard;
    FillStartupRecords(Host.records, modulePath, HostModuleNumber, callbacks);
    FarStandardFunctions &functions = Host.records.functions;
    FillTraps<0>(functions.Unused1, true);
    FillTraps<42>(functions.Unused2, true);
    PluginStartupInfo &startup = Host.records.startup;
    startup.Menu = &UnusedStartupFunction<1>;
    startup.Message = &UnusedStartupFunction<3>;
    FillTraps<5>(startup.Unused1, false);

    module.setStartupInfo(&startup);
    CheckHostFloatingPoint("SetStartupInfo");
    CheckPluginInfo(nullptr);
    PlayScenario();

    UnloadModule(module);
    if (Host.failures > 0) {
        std::fprintf(stderr, "%s: %d of %d checks failed\n", argv[2], Host.failures, Host.checks);
        return 1;
    }
    std::printf("%s: all %d checks passed\n", argv[2], Host.checks);
    return 0;
}
