// Which years of a yearly.plt the module shows, learnt from the module
// itself, and why a line of the file is not shown.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "ModuleLoader.h"

// The years whose sunspot field shows a number, with that number.
using ShownYears = std::map<std::int32_t, std::int32_t>;

// Types every year the dialog shows into the started module's Year field
// (through the shared dialog driver) and reads the sunspot field back.
// Returns false with error set when the module cannot be driven.
bool AskShownYears(const LoadedModule &module, ShownYears &shown, std::string &error);

struct LineFinding {
    int line = 0;       // 1-based
    std::string text;   // the line, made printable
    std::string cause;  // the likely reason it is not shown
};

struct FileDiagnosis {
    int recordLines = 0;  // lines that are not blank
    bool hasUnshown = false;
    LineFinding firstUnshown;        // the first record line whose year is not shown
    std::vector<std::string> notes;  // what the module reads but a user may want to know
};

// Looks through a yearly.plt's bytes for the first line whose year is not
// among `shown`, and guesses why: a header, a "," decimal, a year that is
// not a whole number, a year without its value, a Ctrl-Z, more records
// than the module keeps. Lines with a negative value (shown as NO DATA)
// are not counted as unshown, but noted.
FileDiagnosis DiagnoseSunspotFile(std::string_view bytes, const ShownYears &shown);
