#include "Host.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <exception>

#include "Canvas.h"
#include "Clipboard.h"
#include "CodePage.h"
#include "DialogView.h"
#include "HostText.h"
#include "Messages.h"
#include "ScreenParts.h"
#include "StartupRecords.h"
#include "Terminal.h"

namespace {

constexpr int MenuEntryLimit = 64;
constexpr int DialogItemLimit = 4096;
constexpr std::size_t ClipboardTextLimit = 1 << 20;
constexpr int OpenFromPluginsMenu = 1;

FrameMode Mode = FrameMode::Interactive;
StartupRecords Records;
std::wstring Status;
std::string Failure;
DialogSession Session;
bool InDialog = false;

// The number the module passes back with each call: the address of the
// host's record for it.
std::intptr_t ModuleNumber() { return reinterpret_cast<std::intptr_t>(&Records.startup); }

// Keeps the first failure. Called from the callbacks, so nothing escapes:
// without memory for the text, a short one that needs none stands in.
void RecordFailure(const char *what) noexcept {
    if (!Failure.empty()) return;
    try {
        Failure = what;
    } catch (...) {
        Failure = "out of memory";
    }
}

// A call that breaks the plugin interface's contract is the module's fault:
// it is recorded like a failure inside the host, so that the host stops and
// says so rather than answering quietly.
constexpr const char *WrongDialogNumber = "the module called Dialog with a wrong ModuleNumber";
constexpr const char *WrongDialogItems = "the module called Dialog without items, or with too many";
constexpr const char *NestedDialog = "the module called Dialog while its dialog was open";
constexpr const char *WrongGetMsgNumber = "the module called GetMsg with a wrong ModuleNumber";

// The text in the locale's charset, for messages on stderr.
std::string Narrow(const std::wstring &text) {
    std::string bytes;
    for (wchar_t character : text) {
        char buffer[MB_LEN_MAX];
        std::mbstate_t state{};
        std::size_t length = std::wcrtomb(buffer, character, &state);
        if (length == static_cast<std::size_t>(-1)) bytes += '?';
        else bytes.append(buffer, length);
    }
    return bytes;
}

// Draws the first frame for --self-test-frame instead of running the
// dialog; a screen too small for it is a failure that names both sizes.
void DrawSelfTestFrame(const DialogModel &dialog) {
    int width = 0;
    int height = 0;
    if (Mode == FrameMode::SelfTestTerminal) {
        TerminalSize(width, height);
    } else {
        const char *columns = std::getenv("COLUMNS");
        const char *lines = std::getenv("LINES");
        width = columns != nullptr ? std::atoi(columns) : 0;
        height = lines != nullptr ? std::atoi(lines) : 0;
        if (width <= 0 || width > 1000) width = 80;
        if (height <= 0 || height > 1000) height = 24;
    }
    Canvas canvas(width, height);
    FrameCursor cursor = DrawDialogScreen(canvas, dialog, Status, false);
    Rect area;
    if (!PlaceDialog(dialog, width, height, area)) {
        int needWidth = 0;
        int needHeight = 0;
        DialogNeeds(dialog, needWidth, needHeight);
        RecordFailure(Narrow(TooSmallText(needWidth, needHeight, width, height)).c_str());
        if (Mode == FrameMode::SelfTestText) return;
    }
    if (Mode == FrameMode::SelfTestTerminal) TerminalShow(canvas, cursor.x, cursor.y, cursor.shape);
    else std::fputs(canvas.Text(area).c_str(), stdout);
}

int ZV_STDCALL HostDialog(std::intptr_t pluginNumber, int x1, int y1, int x2, int y2, const char * /*helpTopic*/,
                          FarDialogItem *items, int itemsNumber) {
    if (pluginNumber != ModuleNumber()) RecordFailure(WrongDialogNumber);
    else if (items == nullptr || itemsNumber <= 0 || itemsNumber > DialogItemLimit) RecordFailure(WrongDialogItems);
    else if (InDialog) RecordFailure(NestedDialog);
    // After any failure, or once a signal asks the host to end, no dialog opens.
    if (!Failure.empty() || PendingSignal() != 0) return -1;
    InDialog = true;
    int result = -1;
    try {
        DialogModel dialog = BuildDialog(items, itemsNumber, x1, y1, x2, y2);
        if (Mode == FrameMode::Interactive) result = RunDialog(dialog, items, Status, Session);
        else DrawSelfTestFrame(dialog);
    } catch (const std::exception &error) {
        RecordFailure(error.what());
        result = -1;
    } catch (...) {
        RecordFailure("unknown failure in the dialog");
        result = -1;
    }
    InDialog = false;
    return result;
}

const char *ZV_STDCALL HostGetMsg(std::intptr_t pluginNumber, int msgId) {
    if (pluginNumber != ModuleNumber()) {
        RecordFailure(WrongGetMsgNumber);
        return "";
    }
    try {
        return HostMessage(msgId);
    } catch (...) {
        return "";
    }
}

int ZV_STDCALL HostCopyToClipboard(const char *data) {
    if (data == nullptr) return 0;
    try {
        std::string text(data, strnlen(data, ClipboardTextLimit));
        ClipboardOutcome outcome = CopyText(ConvertToTerminal(text, CodePageName()));
        Status = outcome.description;
        return outcome.copied ? 1 : 0;
    } catch (...) {
        Status = TextWith(HostText::CopyFailed, {L"out of memory"});
        return 0;
    }
}

}  // namespace

void SetFrameMode(FrameMode mode) { Mode = mode; }

void StartModule(const LoadedModule &module) {
    HostCallbacks callbacks;
    callbacks.dialog = HostDialog;
    callbacks.getMsg = HostGetMsg;
    callbacks.copyToClipboard = HostCopyToClipboard;
    // FindModule gives only paths that fit ModuleName.
    FillStartupRecords(Records, module.path, ModuleNumber(), callbacks);
    Failure.clear();
    SetMessageModule(module.path);
    module.setStartupInfo(&Records.startup);
}

std::vector<std::string> ModuleMenuEntries(const LoadedModule &module) {
    PluginInfo info;
    std::memset(&info, 0, sizeof info);
    info.StructSize = sizeof info;
    module.getPluginInfo(&info);
    std::vector<std::string> entries;
    if (info.PluginMenuStrings == nullptr) return entries;
    int count = std::min(info.PluginMenuStringsNumber, MenuEntryLimit);
    for (int i = 0; i < count; ++i) {
        const char *entry = info.PluginMenuStrings[i];
        entries.emplace_back(entry != nullptr ? std::string(entry, strnlen(entry, DialogDataSize)) : std::string());
    }
    return entries;
}

void OpenModule(const LoadedModule &module, int entry) {
    ForgetShowing(Session);
    module.openPlugin(OpenFromPluginsMenu, entry);
}

std::wstring &HostStatus() { return Status; }

bool HostFailed(std::string &error) {
    error = Failure;
    return !Failure.empty();
}
