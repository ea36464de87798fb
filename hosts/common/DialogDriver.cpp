#include "DialogDriver.h"

#include <cstdint>
#include <cstring>
#include <exception>

#include "StartupRecords.h"

namespace {

constexpr int OpenFromPluginsMenu = 1;
constexpr const char *MenuText = "Zentrovel";

StartupRecords Records;
ShowingCallback Handler{nullptr, nullptr};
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

// True when a byte of the word is zero: exact about whether there is one.
bool AnyZeroByte(std::uint64_t word) {
    constexpr std::uint64_t EveryByte = ~std::uint64_t{0} / 255;
    return ((word - EveryByte) & ~word & EveryByte * 0x80) != 0;
}

// A typed text of 8 to 16 bytes, the most common (a number, a date), is
// looked at as its first and its last 8 bytes, which between them are all
// of it: read once, checked for a zero byte, and written as they are.
struct TextEnds {
    std::uint64_t first, last;

    static bool Fits(std::size_t size) { return size >= 8 && size <= 16; }
    explicit TextEnds(std::string_view text) {
        std::memcpy(&first, text.data(), sizeof first);
        std::memcpy(&last, text.data() + text.size() - 8, sizeof last);
    }
    bool HoldsZero() const { return AnyZeroByte(first) || AnyZeroByte(last); }
};

// FitsItem, laid out where the edits are checked.
[[gnu::always_inline]] inline bool TextFitsItem(std::string_view text) {
    if (TextEnds::Fits(text.size())) return !TextEnds(text).HoldsZero();
    return text.size() < DialogDataSize && text.find('\0') == std::string_view::npos;
}

// Writes the edit's texts as the host writes typed texts back: zero-terminated.
bool ApplyEdit(FarDialogItem *items, const DialogEdit &edit) {
    if (edit.tooManyTexts) return false;
    if (edit.closeWith != DialogCancelled && (edit.closeWith < 0 || edit.closeWith >= ConverterItemCount)) return false;
    for (int i = 0; i < edit.textCount; ++i) {
        const DialogEdit::Text &text = edit.texts[i];
        if (text.item < 0 || text.item >= ConverterItemCount || items[text.item].Type != DI_FIXEDIT) return false;
        if (!TextFitsItem(text.text)) return false;
    }
    for (int i = 0; i < edit.textCount; ++i) {
        std::string_view text = edit.texts[i].text;
        char *data = items[edit.texts[i].item].Data;
        if (TextEnds::Fits(text.size())) {
            TextEnds words(text);
            std::memcpy(data, &words.first, sizeof words.first);
            std::memcpy(data + text.size() - 8, &words.last, sizeof words.last);
        } else {
            std::memcpy(data, text.data(), text.size());
        }
        data[text.size()] = '\0';
    }
    return true;
}

int ZV_STDCALL DriverDialog(std::intptr_t pluginNumber, int /*x1*/, int /*y1*/, int /*x2*/, int /*y2*/,
                            const char * /*helpTopic*/, FarDialogItem *items, int itemsNumber) {
    if (pluginNumber != ModuleNumber()) RecordFailure("the module called Dialog with a wrong ModuleNumber");
    else if (Handler.answer == nullptr) RecordFailure("the module called Dialog outside OpenPlugin");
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
        Handler.answer(Handler.context, showing, edit);
        if (WasCopied) {
            Copied.clear();
            WasCopied = false;
        }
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

bool FitsItem(std::string_view text) { return TextFitsItem(text); }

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
    auto answer = [](void *context, const DialogShowing &showing, DialogEdit &edit) {
        (*static_cast<const ShowingHandler *>(context))(showing, edit);
    };
    return DriveOpening(module, ShowingCallback{answer, const_cast<ShowingHandler *>(&handler)}, error);
}

bool DriveOpening(const LoadedModule &module, ShowingCallback callback, std::string &error) {
    Handler = callback;
    Failure.clear();
    Showings = 0;
    Cancelled = false;
    Copied.clear();
    WasCopied = false;
    module.openPlugin(OpenFromPluginsMenu, 0);
    Handler = {nullptr, nullptr};
    if (Failure.empty() && Showings == 0) RecordFailure("OpenPlugin returned without showing the dialog");
    if (Failure.empty()) return true;
    error = Failure;
    return false;
}
