// Reading published sunspot series: the layouts and their line ends, the
// exact means and their rounding, and the lines that are refused.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "SunspotCheck.h"
#include "SunspotSeries.h"

namespace {

// A readable input and the exact text that its years must give when written out again.
struct ReadCase {
    const char *name;
    std::string input;
    bool keepPartial;
    const char *written;  // the yearly.plt text
};

// Gives one monthly CSV record per value; a null entry leaves its month out, which makes a short
// year. The first record of Months(1800, TiedMonths) is "1800;01;1800.5;10.0;1.0;10;1". Every
// month gets the same fractional date, year.5, so these inputs also need the reader to accept a
// date that does not match the month. The array parameter is really a pointer: the caller must
// supply twelve entries.
std::string Months(int year, const char *values[12], const char *marker = "1") {
    std::string text;
    for (int month = 1; month <= 12; ++month) {
        if (values[month - 1] == nullptr) continue;
        text += std::to_string(year) + (month < 10 ? ";0" : ";") + std::to_string(month) + ";" + std::to_string(year) +
                ".5;" + values[month - 1] + ";1.0;10;" + marker + "\n";
    }
    return text;
}

// Eleven times 10.0 and once 10.6 add up to 120.6, so the mean lies on the half and must round up
// to 10.1.
const char *TiedMonths[12] = {"10.0", "10.0", "10.0", "10.0", "10.0", "10.0",
                              "10.0", "10.0", "10.0", "10.0", "10.0", "10.6"};
// Three months with the mean 4.0; the other nine are absent, not marked as missing.
const char *ShortMonths[12] = {"3.0",   "4.0",   "5.0",   nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

TEST(SunspotSeries, ReadsEveryLayout) {
    // clang-format off
    const ReadCase cases[] = {
        {"UTF-8 mark, CR LF", "\xEF\xBB\xBF" "1701 11\r\n1700 5\r\n", false, "1700 5.0\r\n1701 11.0\r\n"},
        {"CR alone ends a line", "1700 5\r1701 11", false, "1700 5.0\r\n1701 11.0\r\n"},
        {"mid-year of a year before 0", "-44.5 3.25\n", false, "-45 3.3\r\n"},
        {"a seventh decimal rounds", "1700 8.2499994\n1701 8.2499995\n", false, "1700 8.2\r\n1701 8.3\r\n"},
        {"text markers: absent, 1, *", "1700.5 8.3 -1.0 -1\n1701.5 9 1 2 1\n1702.5 10.04 1 2 *\n", false,
         "1700 8.3\r\n1701 9.0\r\n1702 10.0\r\n"},
        // 120.6 / 12 is 10.05 exactly, which a binary mean puts below the half.
        {"monthly mean, an exact half", Months(1800, TiedMonths), false, "1800 10.1\r\n"},
        {"monthly text layout", "1800 01 1800.042 7.0 1.0 5\n1800 02 1800.125 8.0 1.0 5 *\n", true,
         "1800 7.5\r\n"},
        {"short year left out", Months(1800, TiedMonths) + Months(1801, ShortMonths), false, "1800 10.1\r\n"},
        {"short year kept", Months(1800, TiedMonths) + Months(1801, ShortMonths), true,
         "1800 10.1\r\n1801 4.0\r\n"},
    };
    // clang-format on
    for (const ReadCase &c : cases) {
        SeriesReading reading;
        SeriesError error;
        // Stops at a refusal, since the years compared below would then mean nothing.
        ASSERT_TRUE(ReadSeries(c.input, c.keepPartial, reading, error))
            << c.name << ": line " << error.line << ": " << error.reason;
        EXPECT_EQ(YearlyPltText(reading.years), c.written) << c.name;
    }
}

TEST(SunspotSeries, ReportsMissingPartialAndProvisionalYears) {
    SeriesReading reading;
    SeriesError error;
    // Three kinds of year in one input: 1800 is complete but marked "0", 1801 has three months,
    // and the only month of 1802 holds -1, the mark for a missing value.
    std::string input = Months(1800, TiedMonths, "0") + Months(1801, ShortMonths) + "1802;01;1802.042;-1;-1;-1;1\n";
    ASSERT_TRUE(ReadSeries(input, false, reading, error)) << error.reason;
    EXPECT_EQ(reading.layout, SeriesLayout::MonthlyCsv);
    // 12 + 3 + 1: records of years that are left out count too.
    EXPECT_EQ(reading.records, 16);
    // Only 1800 remains, because keepPartial is false and 1802 has no value at all. 1802 is
    // reported as missing, not as a partial year with 0 months.
    ASSERT_EQ(reading.years.size(), 1u);
    EXPECT_TRUE(reading.years[0].provisional);
    ASSERT_EQ(reading.partialYears.size(), 1u);
    EXPECT_EQ(reading.partialYears[0].year, 1801);
    EXPECT_EQ(reading.partialYears[0].months, 3);
    EXPECT_EQ(reading.missingYears, std::vector<std::int32_t>{1802});
}

struct RefusedCase {
    std::string input;
    int line;            // 0: the file as a whole
    const char *reason;  // a part of the reason
};

TEST(SunspotSeries, RefusesWithTheLine) {
    std::string tooMany;
    // 3001 different years, one more than the limit of 3000.
    for (int year = 1; year <= 3001; ++year) tooMany += std::to_string(year) + " 1\n";
    // clang-format off
    const RefusedCase cases[] = {
        {"", 0, "no record in the file"},
        {" \t\r\n\r\n", 0, "no record in the file"},
        {"1700 -1\n", 0, "no year with a mean"},
        {Months(1801, ShortMonths), 0, "every year has fewer than twelve months"},
        {tooMany, 0, "3001 years: the module reads at most 3000 records"},
        {"Year Value\n", 1, "the year is not a number"},
        {"1700 8,3\n", 1, "a \",\""},
        {"1700 8.3 7\n", 1, "3 columns"},
        {"1700.5;8.3;1.0\n", 1, "3 columns separated by \";\""},
        {"1700 8.3\n1701.5;8.3;-1;-1;1\n", 2, "a yearly CSV record in a file of year value text records (line 1)"},
        {"1700 1e2\n", 1, "the mean is not a number"},
        {"1700 .\n", 1, "the mean is not a number"},
        {"1700 -2\n", 1, "negative but not -1"},
        {"40000 5\n", 1, "the year 40000 is outside -9999 to 32767"},
        {"1749.5;01;1749.042;5;1;3;1\n", 1, "the year is not a whole number"},
        {"1749;13;1749.042;5;1;3;1\n", 1, "the month is not 1 to 12"},
        {"1749;01;x;5;1;3;1\n", 1, "the fractional date is not a number"},
        {"1700.5;8.3;?;-1;1\n", 1, "the standard deviation is not a number"},
        {"1700.5;8.3;1;2.5;1\n", 1, "the number of observations is not a whole number"},
        {"1700.5;8.3;1;2;2\n", 1, "the definitive marker is not 1, 0 or *"},
        {"1700 5\n\n1700 6\n", 3, "year 1700 given two different values: 6.0 here, 5.0 on line 1"},
        {"1700 -1\n1700 5\n", 2, "5.0 here, -1 (missing) on line 1"},
        {"1749;01;1749.042;5;1;3;1\n1749;1;1749.042;6;1;3;1\n", 2, "year 1749 month 1 given two different values"},
        {"1700 5\r\n1701 x\r\n", 2, "the mean is not a number"},
    };
    // clang-format on
    for (const RefusedCase &c : cases) {
        SeriesReading reading;
        SeriesError error;
        EXPECT_FALSE(ReadSeries(c.input, false, reading, error)) << c.input;
        EXPECT_EQ(error.line, c.line) << c.input;
        // Looks for a part of the reason only, so the wording around it may change.
        EXPECT_NE(error.reason.find(c.reason), std::string::npos) << c.input << ": " << error.reason;
        // A refusal hands out no years, not even those of good lines before the bad one, as in the
        // last case.
        EXPECT_TRUE(reading.years.empty()) << c.input;
    }
}

TEST(SunspotSeries, ShowsTheLinePrintable) {
    SeriesReading reading;
    SeriesError error;
    // Both hex escapes end where intended, because neither "y" nor the space is a hex digit; a
    // letter from a to f there would be taken into the escape.
    ASSERT_FALSE(ReadSeries("1700 5\n\x01y\xE9 5\n", false, reading, error));
    EXPECT_EQ(error.line, 2);
    EXPECT_EQ(error.text, "\\x01y\\xE9 5");
    // The line has 202 characters, of which the error keeps the first 80 and adds "...". The
    // second call must also replace the text left in error by the first.
    ASSERT_FALSE(ReadSeries(std::string(200, 'y') + " 5", false, reading, error));
    EXPECT_EQ(error.text, std::string(80, 'y') + "...");
}

// Inputs pieced together from the files' fragments: the reader either
// refuses with a line inside the file, or gives ascending years whose
// yearly.plt reads back to the same text; the check's diagnosis of the same
// bytes stays inside them too.
TEST(SunspotSeries, PiecedInputsKeepTheirPromises) {
    // The separators ";" and " " stand here twice to be drawn twice as often, and the whole
    // records raise the share of inputs that can be read. The zero byte must stay last, because
    // the loop below recognises it by its position.
    const char *pieces[] = {"1700",
                            "1700.5",
                            "-44.5",
                            "1749",
                            "01",
                            "12",
                            "13",
                            "1749.042",
                            "8.3",
                            "82.5",
                            "-1",
                            "-1.0",
                            "0",
                            "1",
                            "*",
                            ";",
                            ";",
                            " ",
                            " ",
                            "\t",
                            "\r\n",
                            "\n",
                            "\r",
                            ",",
                            ".",
                            "+",
                            "abc",
                            "\xEF\xBB\xBF",
                            "\x1A",
                            "99999999999",
                            "0.0000005",
                            "1700.5;8.3;-1.0;-1;1\n",
                            "1749;02;1749.125;50.0;1.0;20;0\n",
                            "1701 11\n",
                            "1702 12.5\r\n",
                            "1703.5 9 1 2 *\n",
                            "\x00"};
    // A fixed seed, so a failing round comes up again on the next run with the same standard
    // library.
    std::mt19937 random(20260101);
    // Both ends of the distributions are inclusive, hence the - 1. An input has 1 to 16 pieces and
    // is never without one.
    std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1), length(1, 16);
    int read = 0;
    for (int round = 0; round < 40000; ++round) {
        std::string input;
        for (std::size_t n = length(random); n > 0; --n) {
            std::size_t i = pick(random);
            // As a C string the last piece would end at its own zero byte and add nothing, so that
            // byte is added by count.
            input += i + 1 == std::size(pieces) ? std::string(1, '\0') : std::string(pieces[i]);
        }
        // Counts the ends LF, CR LF and CR alone; a CR before an LF is skipped, so the pair counts
        // once. "1700\r\n1701\r" gives 3, the empty rest after the last end included, which makes
        // this an upper bound for reported lines.
        int lines = 1;
        for (std::size_t i = 0; i < input.size(); ++i)
            if (input[i] == '\n' || (input[i] == '\r' && (i + 1 == input.size() || input[i + 1] != '\n'))) ++lines;
        // The input may hold zero and control bytes, so the trace shows it in printable form.
        SCOPED_TRACE(PrintableLine(input));

        SeriesReading reading;
        SeriesError error;
        // Alternates, so that short years are both kept and left out over the rounds.
        bool keepPartial = round % 2 == 0;
        if (!ReadSeries(input, keepPartial, reading, error)) {
            // 0 is allowed here, for a refusal of the file as a whole.
            EXPECT_GE(error.line, 0);
            EXPECT_LE(error.line, lines);
            EXPECT_FALSE(error.reason.empty());
        } else {
            ++read;
            ASSERT_FALSE(reading.years.empty());
            // Strictly less: a year standing twice would fail as well as one out of order.
            for (std::size_t i = 1; i < reading.years.size(); ++i)
                EXPECT_LT(reading.years[i - 1].year, reading.years[i].year);
            std::string written = YearlyPltText(reading.years);
            SeriesReading again;
            // The written text has yearly records only, so keepPartial no longer matters, even if
            // the first reading kept short years. Its means are already rounded to one decimal, so
            // a second writing must not change them.
            ASSERT_TRUE(ReadSeries(written, false, again, error)) << error.reason;
            EXPECT_EQ(YearlyPltText(again.years), written);
        }

        // The same shown years for every input, whether it could be read or not; the diagnosis has
        // to cope with years that do not fit the bytes.
        ShownYears shown = {{1700, 8}, {1701, 11}};
        FileDiagnosis diagnosis = DiagnoseSunspotFile(input, shown);
        if (diagnosis.hasUnshown) {
            // From 1 on, not 0: a line that is not shown is always a particular line.
            EXPECT_GE(diagnosis.firstUnshown.line, 1);
            EXPECT_LE(diagnosis.firstUnshown.line, lines);
            EXPECT_FALSE(diagnosis.firstUnshown.cause.empty());
        }
    }
    // Without this the test would pass even if the reader refused every input, since the checks on
    // the years would never run.
    EXPECT_GT(read, 500);  // the pieces make enough readable series
}

}  // namespace
