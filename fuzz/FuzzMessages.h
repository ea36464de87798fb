// The recalculation's messages and the dialog's text forms, for the fuzz
// targets that look at the items after a recalculation.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr const char *RecalculateMessages[] = {
    "Wrong date/time format !",
    "This year is not leap !",
    "Wrong date/time !",
    "Wrong JD format !",
    "Wrong CarRot format !",
    "Wrong year format !",
    "Wrong year",
    "Wrong JD to Date conversion ?!",
    "Wrong JD to DateL conversion ?!",
    "Wrong JD to DateJ conversion ?!",
    "Wrong JD to Year conversion ?!",
    "Year out of range [-9999,32767]",
};

inline bool IsRecalculateMessage(std::string_view text) {
    if (text.empty()) return true;
    for (const char *message : RecalculateMessages)
        if (text == message) return true;
    return false;
}

inline bool IsDigitText(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

inline int TwoDigits(std::string_view text) { return (text[0] - '0') * 10 + (text[1] - '0'); }

// "dd.mm.yyyyy": a valid day and month, the year as a blank or "-" and four
// digits, five digits, or "?    ". Gives the year (-10000 for "?").
inline bool IsDateText(std::string_view text, long &year) {
    if (text.size() != 11 || text[2] != '.' || text[5] != '.') return false;
    if (!IsDigitText(text.substr(0, 2)) || !IsDigitText(text.substr(3, 2))) return false;
    const int day = TwoDigits(text.substr(0, 2)), month = TwoDigits(text.substr(3, 2));
    if (day < 1 || day > 31 || month < 1 || month > 12) return false;
    const std::string_view columns = text.substr(6);
    if (columns == "?    ") {
        year = -10000;
        return true;
    }
    if (IsDigitText(columns)) {
        year = std::stol(std::string(columns));
        return year >= 10000;
    }
    if ((columns[0] != ' ' && columns[0] != '-') || !IsDigitText(columns.substr(1))) return false;
    year = std::stol(std::string(columns.substr(1)));
    if (columns[0] == '-') year = -year;
    return true;
}

// "hh:mm", hour below 24, minute below 60.
inline bool IsTimeText(std::string_view text) {
    return text.size() == 5 && text[2] == ':' && IsDigitText(text.substr(0, 2)) && IsDigitText(text.substr(3, 2)) &&
           TwoDigits(text.substr(0, 2)) < 24 && TwoDigits(text.substr(3, 2)) < 60;
}

inline bool IsWeekdayText(std::string_view text) {
    for (const char *name : {"(Sun)", "(Mon)", "(Tue)", "(Wed)", "(Thu)", "(Fri)", "(Sat)"})
        if (text == name) return true;
    return false;
}

// A number right-aligned in at least width columns: blanks, an optional
// "-", digits, and with decimals the separator and exactly that many digits.
inline bool IsNumberText(std::string_view text, std::size_t width, int decimals, char separator) {
    if (text.size() < width) return false;
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    if (i < text.size() && text[i] == '-') ++i;
    std::size_t digits = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    if (i == digits) return false;
    if (decimals == 0) return i == text.size();
    if (i == text.size() || text[i] != separator) return false;
    return IsDigitText(text.substr(i + 1)) && text.size() - i - 1 == static_cast<std::size_t>(decimals);
}

// Days from 1970-01-01 of a proleptic Gregorian date, astronomical years.
inline long DaysFromCivil(long year, unsigned month, unsigned day) {
    year -= month <= 2;
    const long era = (year >= 0 ? year : year - 399) / 400;
    const unsigned yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<long>(dayOfEra) - 719468;
}

// "(Sat)" for 1 January 2000.
inline std::string WeekdayTextOf(long year, unsigned month, unsigned day) {
    static const char *const names[] = {"(Thu)", "(Fri)", "(Sat)", "(Sun)", "(Mon)", "(Tue)", "(Wed)"};
    const long days = DaysFromCivil(year, month, day);
    return names[((days % 7) + 7) % 7];
}

// Julian Day numbers (of the noon) of a date in the proleptic Gregorian and
// the proleptic Julian calendar, astronomical years from -32768 on: the
// year is first moved into positive years by whole cycles of the calendar.
inline long GregorianDayNumber(long year, long month, long day) {
    constexpr long cycles = 100;  // 40000 years, 146097 days each 400
    const long a = (14 - month) / 12, y = year + 40000 + 4800 - a, m = month + 12 * a - 3;
    return day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045 - cycles * 146097;
}

inline long JulianDayNumber(long year, long month, long day) {
    constexpr long cycles = 10000;  // 40000 years, 1461 days each 4
    const long a = (14 - month) / 12, y = year + 40000 + 4800 - a, m = month + 12 * a - 3;
    return day + (153 * m + 2) / 5 + 365 * y + y / 4 - 32083 - cycles * 1461;
}
