// The host's plugin interface (1.7x, single-byte texts): the records and
// callbacks the converter uses, declared from the host's binary contract.
// On 32-bit Windows the layout is checked field by field; native builds keep
// the field order with natural alignment and 8-byte pointers.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(_WIN32)
// Caller and callee must agree on this: under 32-bit __stdcall the callee pops the arguments, so a
// mismatch would leave the stack unbalanced.
#define ZV_STDCALL __stdcall
#else
#define ZV_STDCALL
#endif

#if defined(_WIN32)
// Turns off C++ name mangling only; 32-bit __stdcall still decorates the symbol, as in
// _OpenPlugin@8 for its two 4-byte arguments.
#define ZV_EXPORT extern "C"
#else
#define ZV_EXPORT extern "C" __attribute__((visibility("default")))
#endif

using ZvDword = std::uint32_t;
using ZvHandle = void *;

// All bits set, not null. It is an inline const because reinterpret_cast is not allowed in a
// constexpr initializer.
inline ZvHandle const ZvInvalidHandleValue = reinterpret_cast<ZvHandle>(static_cast<std::intptr_t>(-1));

// ---- Dialog items --------------------------------------------------------

enum : int {
    DI_TEXT = 0,
    DI_DOUBLEBOX = 3,
    DI_FIXEDIT = 6,
    DI_BUTTON = 7,
};

enum : ZvDword {
    DIF_SETCOLOR = 0x100,     // low byte: console colour attribute
    DIF_MASKEDIT = 0x400000,  // the Mask field points at the edit mask
};

enum : ZvDword {
    PF_EDITOR = 4,
    PF_VIEWER = 8,
};

constexpr std::size_t DialogDataSize = 512;

struct FarDialogItem {
    int Type;
    int X1, Y1, X2, Y2;
    int Focus;
    // Both members share one pointer-sized slot, so an item has either a state or a mask.
    // BuildConverterItems zeroes the slot first and writes Mask only for rows that have one.
    union {
        std::intptr_t Selected;
        const char *Mask;
    };
    ZvDword Flags;
    int DefaultButton;
    // The text lies inside the item, so OpenPlugin can read the fields back from here once the
    // dialog ends. A text of all 512 bytes has no terminator.
    char Data[DialogDataSize];
};

// ---- Callbacks -----------------------------------------------------------

using FARAPIDIALOG = int(ZV_STDCALL *)(std::intptr_t PluginNumber, int X1, int Y1, int X2, int Y2,
                                       const char *HelpTopic, FarDialogItem *Item, int ItemsNumber);
using FARAPIGETMSG = const char *(ZV_STDCALL *)(std::intptr_t PluginNumber, int MsgId);
using FARSTDCOPYTOCLIPBOARD = int(ZV_STDCALL *)(const char *Data);

using ZvUnusedPointer = void *;
using ZvUnusedFunction = void (*)();

// ---- Standard functions table -------------------------------------------

struct FarStandardFunctions {
    int StructSize;
    // Holds the place of calls the module does not use: 4 + 41 * 4 = 168, the 32-bit offset of
    // CopyToClipboard.
    ZvUnusedFunction Unused1[41];
    FARSTDCOPYTOCLIPBOARD CopyToClipboard;
    ZvUnusedFunction Unused2[14];
};

// ---- Startup record ------------------------------------------------------

constexpr std::size_t ModuleNameSize = 260;

// SetStartupInfo copies sizeof this record from the host's pointer, so a field added here would
// make it read beyond a 372-byte host record.
struct PluginStartupInfo {
    int StructSize;
    char ModuleName[ModuleNameSize];
    std::intptr_t ModuleNumber;
    ZvUnusedPointer RootKey;
    ZvUnusedFunction Menu;
    FARAPIDIALOG Dialog;
    ZvUnusedFunction Message;
    FARAPIGETMSG GetMsg;
    ZvUnusedFunction Unused1[12];
    // May be null; SetStartupInfo then leaves HostFunctions as it was, and otherwise copies the
    // table instead of relying on this pointer later.
    FarStandardFunctions *FSF;
    ZvUnusedPointer Unused2[8];
};

// ---- Plugin information --------------------------------------------------

struct PluginInfo {
    int StructSize;
    ZvDword Flags;
    const char *const *DiskMenuStrings;
    int *DiskMenuNumbers;
    int DiskMenuStringsNumber;
    const char *const *PluginMenuStrings;
    int PluginMenuStringsNumber;
    const char *const *PluginConfigStrings;
    int PluginConfigStringsNumber;
    const char *CommandPrefix;
    ZvDword Reserved;
};

// ---- The module's exports ------------------------------------------------

using SETSTARTUPINFO = void(ZV_STDCALL *)(const PluginStartupInfo *Info);
using GETPLUGININFO = void(ZV_STDCALL *)(PluginInfo *Info);
using OPENPLUGIN = ZvHandle(ZV_STDCALL *)(int OpenFrom, std::intptr_t Item);

// ---- The 32-bit contract -------------------------------------------------

#if defined(_WIN32) && !defined(_WIN64)
static_assert(sizeof(void *) == 4 && sizeof(int) == 4 && sizeof(ZvDword) == 4);
static_assert(sizeof(PluginStartupInfo) == 372);
static_assert(offsetof(PluginStartupInfo, ModuleName) == 4);
static_assert(offsetof(PluginStartupInfo, ModuleNumber) == 264);
static_assert(offsetof(PluginStartupInfo, Dialog) == 276);
static_assert(offsetof(PluginStartupInfo, GetMsg) == 284);
static_assert(offsetof(PluginStartupInfo, FSF) == 336);
static_assert(sizeof(FarStandardFunctions) == 228);
static_assert(offsetof(FarStandardFunctions, CopyToClipboard) == 168);
// Eleven fields of 4 bytes each: 11 * 4 = 44.
static_assert(sizeof(PluginInfo) == 44);
static_assert(offsetof(PluginInfo, Flags) == 4);
static_assert(offsetof(PluginInfo, PluginMenuStrings) == 20);
static_assert(offsetof(PluginInfo, PluginMenuStringsNumber) == 24);
// The fields before Data take 36 bytes: 36 + 512 = 548. Items are passed as an array, so a wrong
// size would misplace every item after the first.
static_assert(sizeof(FarDialogItem) == 548);
static_assert(offsetof(FarDialogItem, Focus) == 20);
static_assert(offsetof(FarDialogItem, Selected) == 24);
static_assert(offsetof(FarDialogItem, Flags) == 28);
static_assert(offsetof(FarDialogItem, DefaultButton) == 32);
static_assert(offsetof(FarDialogItem, Data) == 36);
#endif
