// The module's state from load to unload, and the converter dialog's items.
#pragma once

#include "engine/Recalculate.h"
#include "plugin/PluginApi.h"

extern PluginStartupInfo HostInfo;
extern FarStandardFunctions HostFunctions;
// The dialog's size in character cells, frame included.
constexpr int DialogWidth = 42;
constexpr int DialogHeight = 13;
extern double UtcOffsetDays;
extern char SavedLocalDate[12];
extern char SavedLocalTime[6];
extern FarDialogItem ConverterItems[ConverterItemCount];

// Measures UtcOffsetDays from the UTC and the local clock, to the minute.
void MeasureUtcOffset();

// Puts the present local date and time into SavedLocalDate/SavedLocalTime.
void CaptureNow();

// Builds the converter's items for one opening of the dialog.
void BuildConverterItems();

// The recalculation's view of the module state.
ConverterContext ModuleContext();

// The exports, with the host's calling convention. Nothing escapes them:
// the host never sees a failure.
ZV_EXPORT void ZV_STDCALL SetStartupInfo(const PluginStartupInfo *Info) noexcept;
ZV_EXPORT void ZV_STDCALL GetPluginInfo(PluginInfo *Info) noexcept;
ZV_EXPORT ZvHandle ZV_STDCALL OpenPlugin(int OpenFrom, std::intptr_t Item) noexcept;
