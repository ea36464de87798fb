// The field writers as they stood when every text was returned in a
// std::string: the oracle that the in-place writers must match byte for byte.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "fields/FieldText.h"

namespace legacy {

std::string FormatText(const char *format, std::initializer_list<FormatArg> args);
std::string FormatDate(const SYSTEMTIME &record);
std::string FormatTime(const SYSTEMTIME &record);
std::string FormatWeekday(const SYSTEMTIME &record);
std::string TrimBlanks(std::string_view text);
std::string SubText(std::string_view text, int start, int length);

}  // namespace legacy
