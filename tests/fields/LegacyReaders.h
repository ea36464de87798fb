// The number readers as they stood before the field reader and the
// "yearly.plt" reader shared one scanner: the oracle of ScannerTest.cpp.
#pragma once

#include <string_view>

namespace legacy {

// The field reader: false where ParseReal throws. Uses DecimalSeparator.
bool ReadReal(std::string_view text, long double &value);

// The value column of "yearly.plt": false where the token does not read.
bool ReadValueToken(std::string_view token, double &value);

}  // namespace legacy
