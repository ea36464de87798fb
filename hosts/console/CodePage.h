// The single-byte code page of the module's texts and its conversions.
//
// Item texts, mask characters and the clipboard text are single bytes in the
// console (OEM) code page of the user's language: 437 for English, 866 for
// Russian. The terminal works in its locale's charset, usually UTF-8.
#pragma once

#include <string>
#include <string_view>

// Selects the OEM code page by name ("IBM437", "IBM866") and builds the
// byte tables. Unknown names leave bytes 128 and above unmapped ('?').
void SelectCodePage(const char *name);

// Returns the name passed to SelectCodePage ("IBM437" before any call).
const char *CodePageName();

// Returns the character a byte stands for, or L'?' for control bytes and
// bytes the code page does not map: ByteToWide('A') gives L'A'.
wchar_t ByteToWide(unsigned char byte);

// Returns the byte for a typed character, or -1 when the code page has none
// or the character is a control character.
int WideToByte(wchar_t character);

// Converts bytes from the code page `from` to the terminal's charset (the
// locale's codeset); what cannot be converted becomes '?'.
std::string ConvertToTerminal(std::string_view bytes, const char *from);

// Decodes text in the terminal's charset into characters; invalid bytes
// become L'?'.
std::wstring DecodeTerminalText(std::string_view text);
