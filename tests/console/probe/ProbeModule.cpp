// A stand-in module for the terminal host's tests. It hands the host items
// no real dialog would have (texts without a terminator, bytes 128 and
// above, a null mask, unknown types, positions off the dialog), then calls
// it back with a wrong module number, which the host must report, and
// writes what came back, one fact a line, to the file named by
// ZV_PROBE_REPORT.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "plugin/PluginApi.h"

namespace {

PluginStartupInfo Info;
FarStandardFunctions Functions;
const char *MenuList[1];

void Note(const std::string &line) {
    const char *path = std::getenv("ZV_PROBE_REPORT");
    if (path == nullptr) return;
    if (FILE *file = std::fopen(path, "a")) {
        std::fprintf(file, "%s\n", line.c_str());
        std::fclose(file);
    }
}

std::string Hex(const char *data, std::size_t length) {
    std::string text;
    char byte[3];
    for (std::size_t i = 0; i < length; ++i) {
        std::snprintf(byte, sizeof byte, "%02x", static_cast<unsigned char>(data[i]));
        text += byte;
    }
    return text;
}

void Set(FarDialogItem &item, int type, int x1, int y1, int x2, const char *text) {
    std::memset(&item, 0, sizeof item);
    item.Type = type;
    item.X1 = x1;
    item.Y1 = y1;
    item.X2 = x2;
    if (text != nullptr) std::strncpy(item.Data, text, sizeof item.Data - 1);
}

const char ProbeMask[] = "9X#.:";

}  // namespace

ZV_EXPORT void ZV_STDCALL SetStartupInfo(const PluginStartupInfo *info) {
    Info = *info;
    Functions = *info->FSF;
    Note(std::string("module-name ") + Info.ModuleName);
}

ZV_EXPORT void ZV_STDCALL GetPluginInfo(PluginInfo *info) {
    info->StructSize = sizeof *info;
    MenuList[0] = Info.GetMsg(Info.ModuleNumber, 0);
    info->PluginMenuStrings = MenuList;
    info->PluginMenuStringsNumber = 1;
    Note(std::string("menu ") + MenuList[0]);
}

ZV_EXPORT ZvHandle ZV_STDCALL OpenPlugin(int, std::intptr_t) {
    // Exactly as many items as shown, on the heap, so that a read past the
    // last one is caught under the address sanitizer.
    const int count = 9;
    FarDialogItem *items = new FarDialogItem[count];
    Set(items[0], DI_DOUBLEBOX, 0, 0, 39, nullptr);
    items[0].Y2 = 9;
    std::memset(items[0].Data, 'T', sizeof items[0].Data);  // a title with no end
    Set(items[1], DI_TEXT, 2, 2, 8, "&Bytes:");
    Set(items[2], DI_FIXEDIT, 10, 2, 25, nullptr);
    std::memset(items[2].Data, '\xB1', sizeof items[2].Data);  // no terminator
    items[2].Focus = 1;
    Set(items[3], DI_TEXT, 2, 3, 8, "\x81\x82\x9b&\xe1:");  // u-umlaut, e-acute, cent, sharp s
    Set(items[4], DI_FIXEDIT, 10, 3, 14, "1a+xx");
    items[4].Flags = DIF_MASKEDIT;
    items[4].Mask = ProbeMask;
    Set(items[5], DI_FIXEDIT, 10, 4, 20, "");
    items[5].Flags = DIF_MASKEDIT;  // and no mask
    Set(items[6], DI_TEXT, 1000, 6, 1000, "off the dialog");
    Set(items[7], DI_BUTTON, 2, 7, 4, "&Done");
    Set(items[8], 42, 2, 8, 30, "unknown item type");

    int result = Info.Dialog(Info.ModuleNumber, -1, -1, 40, 10, nullptr, items, count);
    Note("result " + std::to_string(result));
    for (int i : {2, 4, 5}) {
        std::size_t length = strnlen(items[i].Data, sizeof items[i].Data);
        Note("item " + std::to_string(i) + " " + std::to_string(length) + " " + Hex(items[i].Data, length));
    }
    delete[] items;

    // Last, since the host stops at a broken contract: no dialog opens after it.
    Note("null-copy " + std::to_string(Functions.CopyToClipboard(nullptr)));
    Note(std::string("wrong-number-getmsg [") + Info.GetMsg(Info.ModuleNumber + 1, 0) + "]");
    FarDialogItem lone;
    Set(lone, DI_TEXT, 1, 1, 1, "lone");
    Note("wrong-number-dialog " + std::to_string(Info.Dialog(Info.ModuleNumber + 1, -1, -1, 20, 5, nullptr, &lone, 1)));
    return ZvInvalidHandleValue;
}
