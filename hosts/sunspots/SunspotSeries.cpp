/*
 * Turns the text of a sunspot file into one rounded mean a year, and such means into the lines of
 * a yearly.plt. ReadSeries cuts the content into lines, and each record line goes through
 * SplitColumns, LayoutOf and ReadRecord into a map keyed by year and month. Averaging starts after
 * the last line has read, so a repeated record counts once and the order of the lines does not
 * change the means. The first failure ends the reading with an error and an empty result.
 * YearlyPltText formats the years that were kept.
 */
#include "SunspotSeries.h"

#include <map>
#include <optional>
#include <utility>

namespace {

// Numbers are held exactly, in millionths: the files give one decimal, and
// a yearly mean of twelve months is then rounded without binary error.
constexpr std::int64_t Micro = 1000000;
// Nine digits in millionths stay near 10^15, so twelve months can be summed and doubled in
// DivideRounded well within 64 bits.
constexpr int IntegerDigitLimit = 9;  // far above any sunspot number or year
// A file's -1 reads as exactly this value. ReadRecord refuses other negative means, so the mark
// cannot be confused with a real one.
constexpr std::int64_t MissingMean = -Micro;

constexpr std::size_t ShownLineLimit = 80;

const std::string_view ByteOrderMark = "\xEF\xBB\xBF";

bool IsColumnBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimColumn(std::string_view text) {
    while (!text.empty() && IsColumnBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsColumnBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Splits a line at ";" when it has one, else at runs of blanks.
std::vector<std::string_view> SplitColumns(std::string_view line, bool &semicolons) {
    // The columns are views into the line, so they last only as long as the content behind it.
    std::vector<std::string_view> columns;
    semicolons = line.find(';') != std::string_view::npos;
    if (semicolons) {
        // Empty columns are kept, a last one after a closing ";" too: "1;2;" gives three columns.
        // The count decides the layout, so dropping them would change which layout is seen.
        for (std::size_t start = 0;;) {
            std::size_t end = line.find(';', start);
            columns.push_back(TrimColumn(line.substr(start, end - start)));
            if (end == std::string_view::npos) break;
            start = end + 1;
        }
        return columns;
    }
    for (std::size_t i = 0; i < line.size();) {
        while (i < line.size() && IsColumnBlank(line[i])) ++i;
        std::size_t start = i;
        while (i < line.size() && !IsColumnBlank(line[i])) ++i;
        if (i > start) columns.push_back(line.substr(start, i - start));
    }
    return columns;
}

// Reads "[+-]digits[.digits]" (at least one digit) into millionths; a
// seventh decimal rounds, later ones are dropped. Returns false for
// anything else and for more than IntegerDigitLimit integer digits.
bool ReadDecimal(std::string_view token, std::int64_t &micro) {
    std::size_t i = 0;
    bool negative = false;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) negative = token[i++] == '-';
    std::int64_t whole = 0;
    int wholeDigits = 0, digits = 0;
    for (; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i, ++digits) {
        // Leading zeros do not use up the digit limit, yet the loop still counts them in digits,
        // so that "0" alone is a number.
        if (whole == 0 && token[i] == '0') continue;
        if (++wholeDigits > IntegerDigitLimit) return false;
        whole = whole * 10 + (token[i] - '0');
    }
    std::int64_t fraction = 0, scale = Micro;
    if (i < token.size() && token[i] == '.') {
        for (++i; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i, ++digits) {
            // Each decimal is worth a tenth of the one before: in "0.1234567" six digits give
            // 123456 with scale at 1, then the 7 rounds it to 123457 and sets scale to 0, which
            // ignores the rest.
            if (scale > 1) {
                scale /= 10;
                fraction += (token[i] - '0') * scale;
            } else if (scale == 1) {
                scale = 0;  // the seventh decimal rounds, the rest are dropped
                if (token[i] >= '5') ++fraction;
            }
        }
    }
    // Refuses text left over after the number, and also "", "+" and ".", which hold no digit. "5."
    // and ".5" both read.
    if (i != token.size() || digits == 0) return false;
    // Rounding may bring fraction up to a full Micro, and the sum carries it: "1.9999999" gives
    // 1000000 + 1000000, which is 2.
    micro = whole * Micro + fraction;
    // The sign is applied last, because whole is 0 for "-0.5" and could not carry it.
    if (negative) micro = -micro;
    return true;
}

bool ReadWhole(std::string_view token, std::int64_t &value) {
    std::int64_t micro = 0;
    // Judged by value, not by spelling: "5.0" is whole and "5.5" is not.
    if (!ReadDecimal(token, micro) || micro % Micro != 0) return false;
    value = micro / Micro;
    return true;
}

// The year of a fractional date: 1700.5 gives 1700, -44.5 gives -45.
std::int64_t FloorYear(std::int64_t micro) {
    // Integer division cuts toward zero, so a negative date with a fraction lands one year too
    // late until 1 is taken off.
    std::int64_t year = micro / Micro;
    return micro < 0 && micro % Micro != 0 ? year - 1 : year;
}

// Returns a / b rounded half up, for a >= 0 and b > 0.
std::int64_t DivideRounded(std::int64_t a, std::int64_t b) { return (2 * a + b) / (2 * b); }

std::string TenthsText(std::int64_t tenths) {
    // The sign is written apart from the digits, since -5 / 10 is 0 and "-0.5" would lose its
    // minus.
    std::string text = tenths < 0 ? "-" : "";
    std::int64_t magnitude = tenths < 0 ? -tenths : tenths;
    return text + std::to_string(magnitude / 10) + "." + std::to_string(magnitude % 10);
}

std::string MeanText(std::int64_t micro) {
    return micro == MissingMean ? "-1 (missing)" : TenthsText(DivideRounded(micro < 0 ? 0 : micro, Micro / 10));
}

// Which layout a record line of `count` columns has, or nothing.
std::optional<SeriesLayout> LayoutOf(std::size_t count, bool semicolons) {
    if (semicolons) {
        if (count == 5) return SeriesLayout::YearlyCsv;
        if (count == 7) return SeriesLayout::MonthlyCsv;
        return std::nullopt;
    }
    if (count == 2) return SeriesLayout::YearValue;
    // The shorter count of each pair is a record without its marker. Three columns fit no layout.
    if (count == 4 || count == 5) return SeriesLayout::YearlyText;
    if (count == 6 || count == 7) return SeriesLayout::MonthlyText;
    return std::nullopt;
}

bool IsMonthly(SeriesLayout layout) {
    return layout == SeriesLayout::MonthlyCsv || layout == SeriesLayout::MonthlyText;
}

// One value of the file, and where it stood.
struct Entry {
    std::int64_t micro;  // MissingMean when missing
    bool provisional;
    int line;
};

// The fields of one record line, read.
struct Record {
    std::int32_t year;
    int month;  // 1..12 in monthly layouts, else 0
    Entry entry;
};

// Reads the columns of one record line of a known layout; returns the
// reason when they do not read.
std::optional<std::string> ReadRecord(const std::vector<std::string_view> &columns, SeriesLayout layout, int line,
                                      Record &record) {
    bool monthly = IsMonthly(layout);
    std::int64_t year = 0, number = 0;
    // Yearly files may date a record by its middle, such as 1700.5, so only the monthly layouts
    // demand a whole year.
    if (monthly ? !ReadWhole(columns[0], year) : !ReadDecimal(columns[0], number))
        return std::string(monthly ? "the year is not a whole number" : "the year is not a number");
    if (!monthly) year = FloorYear(number);
    // Checked before the cast below narrows the year to 32 bits.
    if (year < FirstShownYear || year > LastShownYear)
        return "the year " + std::to_string(year) + " is outside " + std::to_string(FirstShownYear) + " to " +
               std::to_string(LastShownYear) + ", the years the converter shows";
    record.year = static_cast<std::int32_t>(year);
    record.month = 0;
    std::size_t meanColumn = 1;
    if (monthly) {
        std::int64_t month = 0;
        if (!ReadWhole(columns[1], month) || month < 1 || month > 12) return std::string("the month is not 1 to 12");
        // The fractional date is only checked to be a number; the year and month come from the
        // first two columns.
        if (!ReadDecimal(columns[2], number)) return std::string("the fractional date is not a number");
        record.month = static_cast<int>(month);
        meanColumn = 3;
    }
    std::int64_t mean = 0;
    if (!ReadDecimal(columns[meanColumn], mean)) return std::string("the mean is not a number");
    if (mean < 0 && mean != MissingMean)
        return std::string("the mean is negative but not -1, the mark of a missing mean");
    record.entry = {mean, false, line};
    // A plain record ends at its mean, so the columns read below do not exist for it. In the other
    // layouts LayoutOf has ensured at least three columns from the mean on.
    if (layout == SeriesLayout::YearValue) return std::nullopt;

    // Deviation, observations, and the marker: 1 or absent for a definitive
    // value, 0 or "*" for a provisional one.
    if (!ReadDecimal(columns[meanColumn + 1], number)) return std::string("the standard deviation is not a number");
    if (!ReadWhole(columns[meanColumn + 2], number))
        return std::string("the number of observations is not a whole number");
    // With four yearly columns 4 > 1 + 3 is false, and with six monthly ones 6 > 3 + 3 is false:
    // the marker is absent and the value stays definitive.
    if (columns.size() > meanColumn + 3) {
        std::string_view marker = columns[meanColumn + 3];
        if (marker == "0" || marker == "*") {
            record.entry.provisional = true;
        } else if (marker != "1") {
            return std::string("the definitive marker is not 1, 0 or *");
        }
    }
    return std::nullopt;
}

}  // namespace

std::string PrintableLine(std::string_view line) {
    static const char hex[] = "0123456789ABCDEF";
    std::string text;
    for (std::size_t i = 0; i < line.size(); ++i) {
        // The length is tested before each byte is added, so an escape is never split: 79
        // characters and one "\x00" make 83, and "..." follows only if more bytes remain.
        if (text.size() >= ShownLineLimit) return text + "...";
        // A plain char may be negative for bytes from 128 up, which would spoil the shift and the
        // index into hex.
        auto byte = static_cast<unsigned char>(line[i]);
        if (byte >= 32 && byte < 127) {
            text += static_cast<char>(byte);
        } else {
            text += "\\x";
            text += hex[byte >> 4];
            text += hex[byte & 15];
        }
    }
    return text;
}

const char *SeriesLayoutName(SeriesLayout layout) {
    switch (layout) {
    case SeriesLayout::YearValue: return "year value text";
    case SeriesLayout::YearlyCsv: return "yearly CSV";
    case SeriesLayout::YearlyText: return "yearly text";
    case SeriesLayout::MonthlyCsv: return "monthly CSV";
    case SeriesLayout::MonthlyText: return "monthly text";
    }
    // Reached only by a value that is none of the enumerators.
    return "";
}

bool ReadSeries(std::string_view content, bool keepPartial, SeriesReading &reading, SeriesError &error) {
    reading = SeriesReading{};
    auto fail = [&](int line, std::string reason, std::string_view text) {
        error = {line, std::move(reason), PrintableLine(text)};
        // Drops what was gathered so far. Callers build the reason before this runs, so it may
        // quote counts from reading.
        reading = SeriesReading{};
        return false;
    };

    // A text editor's UTF-8 mark at the start is no part of the data.
    if (content.substr(0, ByteOrderMark.size()) == ByteOrderMark) content.remove_prefix(ByteOrderMark.size());
    // Nor is anything after a Ctrl-Z, the end mark of old DOS tools.
    content = content.substr(0, content.find('\x1A'));

    // One entry a year, or a month of a year (month 0 in yearly layouts).
    std::map<std::pair<std::int32_t, int>, Entry> entries;
    std::optional<SeriesLayout> layout;
    int firstRecordLine = 0;
    int lineNumber = 0;
    for (std::size_t start = 0; start < content.size();) {
        // Lines end at LF, CR LF or CR.
        std::size_t end = content.find_first_of("\r\n", start);
        std::string_view line = content.substr(start, end == std::string_view::npos ? end : end - start);
        // CR LF is skipped as one end, otherwise each such line would count twice and the line
        // numbers in messages would drift. A lone CR as the last byte compares unequal and moves
        // start to the end.
        start = end == std::string_view::npos          ? content.size()
                : content.compare(end, 2, "\r\n") == 0 ? end + 2
                                                       : end + 1;
        ++lineNumber;

        // Blank lines are skipped after they are counted, so line numbers match those of an
        // editor.
        if (TrimColumn(line).empty()) continue;
        if (line.find(',') != std::string_view::npos)
            return fail(lineNumber, "a \",\": columns are separated by \";\" or blanks, and decimals use \".\"", line);
        bool semicolons = false;
        std::vector<std::string_view> columns = SplitColumns(line, semicolons);
        std::optional<SeriesLayout> lineLayout = LayoutOf(columns.size(), semicolons);
        if (!lineLayout) {
            return fail(lineNumber,
                        std::to_string(columns.size()) + (columns.size() == 1 ? " column" : " columns") +
                            (semicolons ? " separated by \";\"" : "") +
                            ": not a record (year value; yearly: mid-year, mean, deviation, observations, marker;"
                            " monthly: year, month, date, mean, deviation, observations, marker)",
                        line);
        }
        // The first record fixes the layout for the whole file, and firstRecordLine lets a later
        // mismatch point back to it.
        if (!layout) {
            layout = lineLayout;
            firstRecordLine = lineNumber;
        } else if (*lineLayout != *layout) {
            return fail(lineNumber,
                        std::string("a ") + SeriesLayoutName(*lineLayout) + " record in a file of " +
                            SeriesLayoutName(*layout) + " records (line " + std::to_string(firstRecordLine) + ")",
                        line);
        }

        Record record{};
        if (std::optional<std::string> reason = ReadRecord(columns, *layout, lineNumber, record))
            return fail(lineNumber, *reason, line);
        ++reading.records;

        // The same year (or month) twice is fine only with the same value.
        auto [slot, added] = entries.emplace(std::make_pair(record.year, record.month), record.entry);
        if (!added) {
            // The comparison is in exact millionths: 8.3 and 8.30 agree, and so do two missing
            // marks, but a missing mark and a number do not.
            if (slot->second.micro != record.entry.micro) {
                std::string what = "year " + std::to_string(record.year);
                if (record.month != 0) what += " month " + std::to_string(record.month);
                return fail(lineNumber,
                            what + " given two different values: " + MeanText(record.entry.micro) + " here, " +
                                MeanText(slot->second.micro) + " on line " + std::to_string(slot->second.line),
                            line);
            }
            // One provisional mark among equal records is enough, whichever line it is on.
            slot->second.provisional = slot->second.provisional || record.entry.provisional;
        }
    }
    if (!layout) return fail(0, "no record in the file", "");
    reading.layout = *layout;

    // One value a year: the yearly mean, or the mean of the months given.
    bool monthly = IsMonthly(*layout);
    // Ordered by year, which is what makes the lists in reading ascending.
    std::map<std::int32_t, SeriesYear> years;
    std::map<std::int32_t, std::int64_t> monthSums;
    for (const auto &[key, entry] : entries) {
        std::int32_t year = key.first;
        auto slot = years.emplace(year, SeriesYear{year, 0, 0, false}).first;
        // The year already has its slot, so one with nothing but missing means stays at 0 months
        // and is reported as missing below. Missing months enter neither the sum nor the count.
        if (entry.micro == MissingMean) continue;
        ++slot->second.months;
        slot->second.provisional = slot->second.provisional || entry.provisional;
        monthSums[year] += entry.micro;
    }
    for (auto &[year, value] : years) {
        if (value.months == 0) {
            reading.missingYears.push_back(year);
            continue;
        }
        // Dividing by months * 100000 averages and turns millionths into tenths in one rounding:
        // twelve months that sum to 1000.0 give 1000000000 / 1200000, so 833 tenths. A yearly
        // layout has one entry, so months is 1 here.
        value.tenths = DivideRounded(monthSums[year], value.months * (Micro / 10));
        // Must follow the division, which needs the real count, and precede the test for partial
        // years, which would otherwise catch every yearly record.
        if (!monthly) value.months = 12;
        if (value.months < 12) {
            reading.partialYears.push_back(value);
            if (!keepPartial) continue;
        }
        reading.years.push_back(value);
    }

    if (reading.years.empty()) {
        std::string reason = "no year with a mean to write";
        // With keepPartial set a partial year is also in years, so this hint appears only when the
        // option was not given.
        if (!reading.partialYears.empty()) reason += ": every year has fewer than twelve months (--partial keeps them)";
        return fail(0, reason, "");
    }
    if (reading.years.size() > ModuleRecordLimit)
        return fail(0,
                    std::to_string(reading.years.size()) + " years: the module reads at most " +
                        std::to_string(ModuleRecordLimit) + " records",
                    "");
    return true;
}

std::string YearlyPltText(const std::vector<SeriesYear> &years) {
    std::string text;
    // ReadSeries takes such lines back as the year value layout, with the same tenths.
    for (const SeriesYear &year : years) text += std::to_string(year.year) + " " + TenthsText(year.tenths) + "\r\n";
    return text;
}
