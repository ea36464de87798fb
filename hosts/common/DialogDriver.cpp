#include "DialogDriver.h"

#include <cstring>
#include <exception>

#include "StartupRecords.h"

namespace {

constexpr int OpenFromPluginsMenu = 1;
constexpr const char *MenuText = "Zentrovel";

StartupRecords Records;
const ShowingHandler *Handler = nullptr;
int Showings = 0;
bool InDialog = false;
bool Cancelled = false;
std::string Copied;
bool WasCopied = false;
std::string Failure;

// The number the module passes back with each call: the address of the
// host's record for it.
std::intptr_t ModuleNumber() { return reinterpret_cast<std::intptr_t>(&Records.startup); }

// Keeps the first failure; called from the callbacks, so nothing escapes.
void RecordFailure(const char *what) noexcept {
    if (!Failure.empty()) return;
    try {
        Failure = what;
    } catch (...) {
        Failure = "out of memory";
    }
}

// The converter's item array. Its texts need no check: every read of them
// stops at the end of Data (DialogShowing::Text).
bool ItemsAreSound(const FarDialogItem *items, int itemsNumber) {
    return items != nullptr && itemsNumber == ConverterItemCount;
}

// Writes the edit's texts as the host writes typed texts back: zero-terminated.
bool ApplyEdit(FarDialogItem *items, const DialogEdit &edit) {
    if (edit.tooManyTexts) return false;
    if (edit.closeWith != DialogCancelled && (edit.closeWith < 0 || edit.closeWith >= ConverterItemCount)) return false;
    for (int i = 0; i < edit.textCount; ++i) {
        const DialogEdit::Text &text = edit.texts[i];
        if (text.item < 0 || text.item >= ConverterItemCount || items[text.item].Type != DI_FIXEDIT) return false;
        if (!FitsItem(text.text)) return false;
    }
    for (int i = 0; i < edit.textCount; ++i) {
        const DialogEdit::Text &text = edit.texts[i];
        char *data = items[text.item].Data;
        std::memcpy(data, text.text.data(), text.text.size());
        data[text.text.size()] = '\0';
    }
    return true;
}

int ZV_STDCALL DriverDialog(std::intptr_t pluginNumber, int /*x1*/, int /*y1*/, int /*x2*/, int /*y2*/,
                            const char * /*helpTopic*/, FarDialogItem *items, int itemsNumber) {
    if (pluginNumber != ModuleNumber()) RecordFailure("the module called Dialog with a wrong ModuleNumber");
    else if (Handler == nullptr) RecordFailure("the module called Dialog outside OpenPlugin");
    else if (InDialog) RecordFailure("the module called Dialog while its dialog was open");
    else if (Cancelled) RecordFailure("the module showed the dialog again after Esc");
    else if (!ItemsAreSound(items, itemsNumber))
        RecordFailure("the module called Dialog without the converter's items");
    if (!Failure.empty()) return DialogCancelled;

    InDialog = true;
    int result = DialogCancelled;
    try {
        DialogShowing showing{items, ++Showings, Copied, WasCopied};
        DialogEdit edit;
        (*Handler)(showing, edit);
        Copied.clear();
        WasCopied = false;
        if (ApplyEdit(items, edit)) result = edit.closeWith;
        else RecordFailure("the host's edit does not fit the dialog's items");
    } catch (const std::exception &error) {
        RecordFailure(error.what());
    } catch (...) {
        RecordFailure("unknown failure in the host");
    }
    if (!Failure.empty()) result = DialogCancelled;
    Cancelled = result == DialogCancelled;
    InDialog = false;
    return result;
}

const char *ZV_STDCALL DriverGetMsg(std::intptr_t pluginNumber, int msgId) {
    if (pluginNumber != ModuleNumber()) {
        RecordFailure("the module called GetMsg with a wrong ModuleNumber");
        return "";
    }
    return msgId == 0 ? MenuText : "";
}

int ZV_STDCALL DriverCopyToClipboard(const char *data) {
    if (data == nullptr) return 0;
    try {
        Copied.assign(data);
        WasCopied = true;
        return 1;
    } catch (...) {
        RecordFailure("out of memory");
        return 0;
    }
}

}  // namespace

void DialogEdit::Write(int item, std::string_view text) {
    if (textCount < MaxTexts) texts[textCount++] = {item, text};
    else tooManyTexts = true;
}

bool FitsItem(std::string_view text) {
    return text.size() < DialogDataSize && text.find('\0') == std::string_view::npos;
}

bool StartDriver(const LoadedModule &module, std::string &error) {
    HostCallbacks callbacks;
    callbacks.dialog = DriverDialog;
    callbacks.getMsg = DriverGetMsg;
    callbacks.copyToClipboard = DriverCopyToClipboard;
    if (!FillStartupRecords(Records, module.path, ModuleNumber(), callbacks)) {
        error = "the module's path does not fit the startup record: " + module.path;
        return false;
    }
    Failure.clear();
    module.setStartupInfo(&Records.startup);
    return true;
}

bool DriveOpening(const LoadedModule &module, const ShowingHandler &handler, std::string &error) {
    Handler = &handler;
    Failure.clear();
    Showings = 0;
    Cancelled = false;
    Copied.clear();
    WasCopied = false;
    module.openPlugin(OpenFromPluginsMenu, 0);
    Handler = nullptr;
    if (Failure.empty() && Showings == 0) RecordFailure("OpenPlugin returned without showing the dialog");
    if (Failure.empty()) return true;
    error = Failure;
    return false;
}
