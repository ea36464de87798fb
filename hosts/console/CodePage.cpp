/*
 * Translates between single bytes of the selected code page, wide characters and the terminal's
 * own charset. SelectCodePage, or else the first lookup, has BuildTables fill two tables that
 * mirror each other, and ByteToWide and WideToByte then only look things up. ConvertToTerminal and
 * DecodeTerminalText use neither the tables nor the selected name: they go by their arguments and
 * the current locale.
 */
#include "CodePage.h"

#include <iconv.h>
#include <langinfo.h>

#include <cerrno>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <string>
#include <unordered_map>

namespace {

std::string SelectedName = "IBM437";
wchar_t ByteTable[256];
std::unordered_map<wchar_t, unsigned char> WideTable;
bool TablesBuilt = false;

void BuildTables() {
    WideTable.clear();
    for (int byte = 0; byte < 256; ++byte) ByteTable[byte] = L'?';
    for (int byte = 0x20; byte < 0x7F; ++byte) ByteTable[byte] = static_cast<wchar_t>(byte);

    // Bytes 128 and above through iconv, one at a time: a byte the page does
    // not map must not spoil its neighbours.
    iconv_t converter = iconv_open("WCHAR_T", SelectedName.c_str());
    // Without a converter the bytes from 0x80 up stay '?' and get no entry in WideTable, while
    // ASCII works as usual.
    if (converter != reinterpret_cast<iconv_t>(-1)) {
        for (int byte = 0x80; byte < 0x100; ++byte) {
            char in = static_cast<char>(byte);
            wchar_t out = 0;
            char *inPointer = &in;
            char *outPointer = reinterpret_cast<char *>(&out);
            std::size_t inLeft = 1;
            std::size_t outLeft = sizeof out;
            // Puts the converter back into its initial state, so that a failed byte leaves nothing
            // behind for the next one.
            iconv(converter, nullptr, nullptr, nullptr, nullptr);
            // iswprint goes by the current locale, so the locale has to be set before the tables
            // are built; a later change does not rebuild them.
            if (iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft) != static_cast<std::size_t>(-1) &&
                outLeft == 0 && std::iswprint(static_cast<wint_t>(out)))
                ByteTable[byte] = out;
        }
        iconv_close(converter);
    }
    // emplace keeps the first entry, so ASCII wins over a high byte with the same character. High
    // bytes left at '?' are skipped, and L'?' leads back to 0x3F alone.
    for (int byte = 0x20; byte < 0x100; ++byte)
        if (byte != 0x7F && (byte < 0x80 || ByteTable[byte] != L'?'))
            WideTable.emplace(ByteTable[byte], static_cast<unsigned char>(byte));
    TablesBuilt = true;
}

}  // namespace

void SelectCodePage(const char *name) {
    SelectedName = name;
    BuildTables();
}

// The pointer is good only until the next SelectCodePage, which assigns to the string behind it.
const char *CodePageName() { return SelectedName.c_str(); }

wchar_t ByteToWide(unsigned char byte) {
    if (!TablesBuilt) BuildTables();
    return ByteTable[byte];
}

int WideToByte(wchar_t character) {
    if (!TablesBuilt) BuildTables();
    auto found = WideTable.find(character);
    return found == WideTable.end() ? -1 : found->second;
}

std::string ConvertToTerminal(std::string_view bytes, const char *from) {
    const char *codeset = nl_langinfo(CODESET);
    std::string result;
    iconv_t converter = iconv_open(codeset, from);
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        // No converter: keep ASCII, mark the rest.
        for (char c : bytes) result += static_cast<unsigned char>(c) < 0x80 ? c : '?';
        return result;
    }
    // One byte at a time, so that a byte without a counterpart becomes '?'
    // and the rest still converts; the texts are short.
    for (char c : bytes) {
        char in = c;
        char out[16];
        char *inPointer = &in;
        char *outPointer = out;
        std::size_t inLeft = 1;
        std::size_t outLeft = sizeof out;
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
        if (iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft) == static_cast<std::size_t>(-1)) result += '?';
        else result.append(out, static_cast<std::size_t>(outPointer - out));
    }
    iconv_close(converter);
    return result;
}

std::wstring DecodeTerminalText(std::string_view text) {
    std::wstring result;
    std::mbstate_t state{};
    std::size_t position = 0;
    while (position < text.size()) {
        wchar_t character = 0;
        std::size_t used = std::mbrtowc(&character, text.data() + position, text.size() - position, &state);
        if (used == static_cast<std::size_t>(-1) || used == static_cast<std::size_t>(-2)) {
            result += L'?';
            state = std::mbstate_t{};
            ++position;
            continue;
        }
        // A zero character ends the text; what follows it is dropped.
        if (used == 0) break;
        result += std::iswprint(static_cast<wint_t>(character)) ? character : L'?';
        position += used;
    }
    return result;
}
