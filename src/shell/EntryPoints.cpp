// The module's three exports: startup, the menu entry and the dialog loop.
#include <cstring>

#include "fields/Sunspot.h"
#include "shell/FloatingPointGuard.h"
#include "shell/ModuleState.h"

namespace {

// The host reads the menu list after GetPluginInfo has returned.
const char *MenuStrings[1];

constexpr int CancelledDialog = -1;
constexpr int PluginInfoSize = 44;  // the host's 32-bit record

}  // namespace

// The order matters: the startup record first (the sunspot file is found
// beside ModuleName), the clocks, the table, and last the host's functions.
// No step's failure stops the later ones, and none reaches the host.
void ZV_STDCALL SetStartupInfo(const PluginStartupInfo *Info) noexcept {
    ModuleFloatingPoint moduleState;
    if (Info == nullptr) return;
    std::memcpy(&HostInfo, Info, sizeof HostInfo);
    try {
        MeasureUtcOffset();
        CaptureNow();
    } catch (...) {
        // Neither allocates beyond a short text's inline buffer; should one
        // ever fail, the saved texts stay as they were.
    }
    LoadSunspotTable(HostInfo.ModuleName);  // never fails
    if (HostInfo.FSF != nullptr) std::memcpy(&HostFunctions, HostInfo.FSF, sizeof HostFunctions);
}

// One entry, offered in the editor and the viewer as well as the panels;
// every field not named here stays as the host passed it.
void ZV_STDCALL GetPluginInfo(PluginInfo *Info) noexcept {
    ModuleFloatingPoint moduleState;
    if (Info == nullptr) return;
    Info->StructSize = PluginInfoSize;
    Info->Flags = PF_EDITOR | PF_VIEWER;
    Info->PluginMenuStrings = MenuStrings;
    Info->PluginMenuStringsNumber = 1;
    MenuStrings[0] = nullptr;
    try {
        if (HostInfo.GetMsg != nullptr) MenuStrings[0] = CallHost(HostInfo.GetMsg, HostInfo.ModuleNumber, 0);
    } catch (...) {
        // Only a host's own call could throw; the entry then has no text.
    }
}

namespace {

// The dialog loop of OpenPlugin: Recalculate never throws, so only the
// host's Dialog could end it early.
void RunConverterDialog() {
    BuildConverterItems();
    ConverterContext context = ModuleContext();
    Recalculate(context, ItemDateLoc);
    for (;;) {
        int dialogResult = CancelledDialog;
        if (HostInfo.Dialog != nullptr)
            dialogResult = CallHost(HostInfo.Dialog, HostInfo.ModuleNumber, -1, -1, DialogWidth, DialogHeight,
                                    static_cast<const char *>(nullptr), ConverterItems, ConverterItemCount);
        if (dialogResult == CancelledDialog) break;
        Recalculate(context, dialogResult);
    }
}

}  // namespace

// Shows the converter until the user cancels, recalculating from each item
// that closes the dialog; the local date and time are kept for the next
// opening as they stand then, valid or not. No panel is opened, whatever
// happened.
ZvHandle ZV_STDCALL OpenPlugin(int /*OpenFrom*/, std::intptr_t /*Item*/) noexcept {
    ModuleFloatingPoint moduleState;
    try {
        RunConverterDialog();
    } catch (...) {
        // Nothing reaches the host: the loop ends as if cancelled.
    }
    std::memcpy(SavedLocalDate, ConverterItems[ItemDateLoc].Data, 12);
    std::memcpy(SavedLocalTime, ConverterItems[ItemTimeLoc].Data, 5);
    // A text longer than the field still leaves terminated saved texts.
    SavedLocalDate[11] = '\0';
    SavedLocalTime[5] = '\0';
    return ZvInvalidHandleValue;
}
