// Dates pasted into a masked date field: "2000-01-01", "2000-01-01T12:00",
// "2000-01-01 12:00:30", "1.1.2000", "01.01. 2000 12:00". The host fills
// the date field's groups (and the time field beside it) from the numbers,
// each in its group's form, so the module reads the dialog's own forms.
#pragma once

#include <string>
#include <string_view>

struct PastedMoment {
    std::string day, month, year;  // digits, the year with its sign
    bool hasTime = false;
    std::string hour, minute;  // seconds and fractions are dropped
};

// Reads a pasted date, with its time of day where given; blanks around it
// are allowed. Returns false, leaving `moment` alone, for anything else.
// ReadPastedMoment("2000-01-01T12:00") gives 1, 1, 2000 and 12:00.
bool ReadPastedMoment(std::string_view text, PastedMoment &moment);
