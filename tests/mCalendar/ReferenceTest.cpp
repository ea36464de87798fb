// The calendar core against values computed by independent libraries
// (tests/data/reference; README.md there gives the columns and tolerances).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "mCalendar/mCalendar.h"

namespace {

// A tab-separated file with one header line, cells addressed by column name.
struct Table {
    // A cell's index counts from 0 in header order; a header name that occurs twice keeps the
    // later index.
    std::map<std::string, std::size_t> columns;
    // The header is not stored, so row 0 is the file's second line; the tests therefore report row
    // + 2, which is the line number as long as no blank line was skipped.
    std::vector<std::vector<std::string>> rows;

    // The row must be below rows.size(). An unknown column or a row too short for it gives an
    // empty string instead of failing, so callers can test for blank cells.
    const std::string &Cell(std::size_t row, const std::string &name) const {
        // Static, because the function returns a reference that has to outlive the call.
        static const std::string empty;
        const auto column = columns.find(name);
        if (column == columns.end() || column->second >= rows[row].size()) return empty;
        return rows[row][column->second];
    }
    // A blank or absent cell reads as 0.0, so optional columns need a check with Cell first.
    double Real(std::size_t row, const std::string &name) const {
        return std::strtod(Cell(row, name).c_str(), nullptr);
    }
    int Integer(std::size_t row, const std::string &name) const {
        return static_cast<int>(std::strtol(Cell(row, name).c_str(), nullptr, 10));
    }
};

// Empty cells between tabs are kept, since dropping one would shift the later cells under the
// wrong headers.
std::vector<std::string> SplitTabs(const std::string &line) {
    std::vector<std::string> cells;
    std::string cell;
    std::istringstream stream(line);
    while (std::getline(stream, cell, '\t')) cells.push_back(cell);
    // getline yields nothing after a final tab: "a\tb\t" gives two cells, and this adds the empty
    // third.
    if (!line.empty() && line.back() == '\t') cells.emplace_back();
    return cells;
}

Table ReadTable(const char *name) {
    Table table;
    std::ifstream file(std::string(ZV_TEST_DATA_DIR "/reference/") + name);
    std::string line;
    // A file that cannot be opened gives a table without rows, which the row-count assertion at
    // the start of each test turns into a failure.
    if (!std::getline(file, line)) return table;
    const std::vector<std::string> header = SplitTabs(line);
    for (std::size_t i = 0; i < header.size(); ++i) table.columns[header[i]] = i;
    while (std::getline(file, line)) {
        // A carriage return left in place would stick to the last cell and make a blank one look
        // filled.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) table.rows.push_back(SplitTabs(line));
    }
    return table;
}

// The prefix picks one of several instants in a row: "back_" reads back_year, back_month and so
// on.
SYSTEMTIME InstantOfRow(const Table &table, std::size_t row, const char *prefix = "") {
    const std::string p = prefix;
    return Record(table.Integer(row, p + "year"), table.Integer(row, p + "month"), table.Integer(row, p + "day"),
                  table.Integer(row, p + "hour"), table.Integer(row, p + "minute"), table.Integer(row, p + "second"),
                  table.Integer(row, p + "ms"));
}

// "1982-09-13T05:41:37.450" (a leading '-' for negative years).
SYSTEMTIME ParseIso(const std::string &text) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, ms = 0;
    const bool negative = !text.empty() && text[0] == '-';
    // Fields missing from the text stay 0. The milliseconds are read as a whole number, so they
    // need three digits: ".450" gives 450 but ".45" would give 45.
    std::sscanf(text.c_str() + (negative ? 1 : 0), "%d-%d-%dT%d:%d:%d.%d", &year, &month, &day, &hour, &minute, &second,
                &ms);
    return Record(negative ? -year : year, month, day, hour, minute, second, ms);
}

// The fields a reference row gives; the weekday is checked on its own.
std::string ShowInstant(const SYSTEMTIME &r) {
    char text[64];
    // wYear is unsigned, so the cast brings negative years back: 65535 prints as -1.
    std::snprintf(text, sizeof text, "%d-%02u-%02u %02u:%02u:%02u.%03u", static_cast<std::int16_t>(r.wYear), r.wMonth,
                  r.wDay, r.wHour, r.wMinute, r.wSecond, r.wMilliseconds);
    return text;
}

TEST(Reference, CalendarErfa) {
    const Table table = ReadTable("calendar_erfa.tsv");
    ASSERT_LT(2000u, table.rows.size());
    for (std::size_t row = 0; row < table.rows.size(); ++row) {
        const SYSTEMTIME instant = InstantOfRow(table, row);
        const int year = static_cast<std::int16_t>(instant.wYear);
        SCOPED_TRACE(testing::Message() << "line " << row + 2 << ": " << ShowInstant(instant));

        // The date at 00:00 exactly.
        SYSTEMTIME midnight = instant;
        midnight.wHour = midnight.wMinute = midnight.wSecond = midnight.wMilliseconds = 0;
        // A midnight Julian Day is a whole number plus one half, which a double holds exactly, so
        // no tolerance is needed.
        EXPECT_EQ(table.Real(row, "jd_of_date_0h"), DateToJD(midnight));

        // The instant within the stated tolerance.
        const double jd = table.Real(row, "jd");
        // Doubles between 2^21 and 2^22 are about 4.7e-10 apart, so 5e-10 allows one step; beyond
        // 2^23 the step is about 1.9e-9, just within the wider limit.
        const double tolerance = (year >= 1000 && year <= 2100) ? 5e-10 : 2e-9;
        EXPECT_NEAR(jd, DateToJD(instant), tolerance);

        // ERFA's reading of its own Julian Day back, to the millisecond.
        const SYSTEMTIME back = JDToDate(jd);
        if (!table.Cell(row, "back_year").empty()) {
            EXPECT_EQ(ShowInstant(InstantOfRow(table, row, "back_")), ShowInstant(back));
        }
        // A blank cell would read as 0, which is a valid weekday, Sunday.
        if (!table.Cell(row, "day_of_week").empty()) {
            EXPECT_EQ(table.Integer(row, "day_of_week"), back.wDayOfWeek);
        }
    }
}

TEST(Reference, FractionalYearAstropy) {
    const Table table = ReadTable("year_astropy.tsv");
    ASSERT_LT(1000u, table.rows.size());
    for (std::size_t row = 0; row < table.rows.size(); ++row) {
        const SYSTEMTIME instant = InstantOfRow(table, row);
        SCOPED_TRACE(testing::Message() << "line " << row + 2 << ": " << ShowInstant(instant));
        // A leap-second day has 86 401 seconds there and 86 400 here.
        const double tolerance = table.Integer(row, "leap_second_day") != 0 ? 3.5e-8 : 2e-12;
        EXPECT_NEAR(table.Real(row, "decimalyear"), JDToYear(DateToJD(instant)), tolerance);
    }
}

TEST(Reference, CarringtonSunpy) {
    const Table table = ReadTable("carrington_sunpy.tsv");
    ASSERT_LT(800u, table.rows.size());
    // Counted so that a table lacking one kind of row fails at the end instead of leaving that
    // conversion untested.
    int instants = 0;
    int rotations = 0;
    for (std::size_t row = 0; row < table.rows.size(); ++row) {
        const std::string &kind = table.Cell(row, "kind");
        SCOPED_TRACE(testing::Message() << "line " << row + 2 << ": " << table.Cell(row, "utc"));
        if (kind == "instant") {
            ++instants;
            const double jd = DateToJD(ParseIso(table.Cell(row, "utc")));
            EXPECT_NEAR(table.Real(row, "rotation"), JDToCarRot(jd), 5e-4);
        } else if (kind == "rotation") {
            ++rotations;
            const double want = table.Real(row, "jd_part1") + table.Real(row, "jd_part2");
            // The limit of 0.012 days is about 17 minutes.
            EXPECT_NEAR(want, CarRotToJD(table.Real(row, "rotation")), 0.012);
        } else {
            // A missing kind column also ends here, because Cell then returns an empty string.
            ADD_FAILURE() << "unknown kind " << kind;
        }
    }
    EXPECT_LT(0, instants);
    EXPECT_LT(0, rotations);
}

// The Julian-calendar routines of the product on an independent library's
// days, both ways: the Julian Day of each Julian date at 0h, its Gregorian
// date, and the Julian date of that Gregorian day.
TEST(Reference, JulianCalendarGivesJdcalDays) {
    const Table table = ReadTable("julian_jdcal.tsv");
    ASSERT_LT(1000u, table.rows.size());
    for (std::size_t row = 0; row < table.rows.size(); ++row) {
        const SYSTEMTIME julian = Record(table.Integer(row, "jul_year"), table.Integer(row, "jul_month"),
                                         table.Integer(row, "jul_day"), 0, 0, 0, 0);
        const SYSTEMTIME gregorian = Record(table.Integer(row, "greg_year"), table.Integer(row, "greg_month"),
                                            table.Integer(row, "greg_day"), 0, 0, 0, 0);
        SCOPED_TRACE(testing::Message() << "line " << row + 2 << ": Julian " << Show(julian));
        const double jd = JulianDateToJD(julian);
        EXPECT_EQ(table.Real(row, "jd_of_day_0h"), jd);
        SYSTEMTIME decoded = JDToDate(jd);
        // JDToDate fills in the weekday, while the expected record is built without one.
        decoded.wDayOfWeek = 0;
        EXPECT_EQ(Show(gregorian), Show(decoded));
        // Starts from the table's Gregorian date, so this direction does not depend on the
        // decoding just checked.
        SYSTEMTIME back = ToJulianCalendar(gregorian);
        EXPECT_EQ(Show(julian), Show(back));
    }
}

}  // namespace
