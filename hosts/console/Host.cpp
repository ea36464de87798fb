#include "Host.h"

#include <cstdio>
#include <cstring>
#include <exception>

#include "Canvas.h"
#include "Clipboard.h"
#include "CodePage.h"
#include "DialogView.h"
#include "Messages.h"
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

// Draws the first frame for --self-test-frame instead of running the dialog.
void DrawSelfTestFrame(const DialogModel &dialog) {
    if (Mode == FrameMode::SelfTestTerminal) {
        int width = 0;
        int height = 0;
        TerminalSize(width, height);
        Canvas canvas(width, height);
        FrameCursor cursor = DrawDialogScreen(canvas, dialog, Status, false);
        TerminalShow(canvas, cursor.x, cursor.y, cursor.shape);
        return;
    }
    const char *columns = std::getenv("COLUMNS");
    const char *lines = std::getenv("LINES");
    int width = columns != nullptr ? std::atoi(columns) : 0;
    int height = lines != nullptr ? std::atoi(lines) : 0;
    Canvas canvas(width > 0 && width <= 1000 ? width : 80, height > 0 && height <= 1000 ? height : 24);
    DrawDialogScreen(canvas, dialog, Status, false);
    Rect area;
    if (!PlaceDialog(dialog, canvas.Width(), canvas.Height(), area)) area = {0, 0, canvas.Width(), canvas.Height()};
    std::fputs(canvas.Text(area).c_str(), stdout);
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
        if (Mode == FrameMode::Interactive)
            result = RunDialog(dialog, items, Status);
        else
            DrawSelfTestFrame(dialog);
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
        Status = DecodeTerminalText(outcome.description);
        return outcome.copied ? 1 : 0;
    } catch (...) {
        Status = L"Could not copy to the clipboard.";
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

void OpenModule(const LoadedModule &module, int entry) { module.openPlugin(OpenFromPluginsMenu, entry); }

std::wstring &HostStatus() { return Status; }

bool HostFailed(std::string &error) {
    error = Failure;
    return !Failure.empty();
}
