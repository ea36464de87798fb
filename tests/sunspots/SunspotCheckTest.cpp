// The diagnosis of a yearly.plt's lines against the years a module shows:
// which line is the first one not shown, and the cause it names. The shown
// years are given here as a module with some reader would answer.
#include <gtest/gtest.h>

#include <string>

#include "SunspotCheck.h"

namespace {

struct DiagnosisCase {
    std::string bytes;
    ShownYears shown;
    int line;           // the first line not shown, 0 for none
    const char *cause;  // a part of its cause, or of a note when line is 0
};

TEST(SunspotCheck, NamesTheFirstLineNotShownAndItsCause) {
    std::string many;
    ShownYears firstThousands;
    for (int year = 1; year <= 3001; ++year) {
        many += std::to_string(year) + " 1\r\n";
        if (year <= 3000) firstThousands[year] = 1;
    }
    // clang-format off
    const DiagnosisCase cases[] = {
        {"1700 5\r\n1701 6\r\n", {{1700, 5}, {1701, 6}}, 0, ""},
        {"\r\n\r\n1700 5\r\n\r\n1701 6,5\r\n", {{1700, 5}}, 5, "\",\" decimal separator"},
        {"Year;Value\r\n1700;5\r\n", {}, 1, "a header"},
        {"1700 5\r\n17OO 6\r\n", {{1700, 5}}, 2, "the year \"17OO\" is not a whole number"},
        {"1700 5\r\n1701,5 6\r\n", {{1700, 5}}, 2, "a \",\" in the year"},
        {"1700 5\r\n1701 x\r\n", {{1700, 5}}, 2, "the value \"x\" is not a number"},
        {"1700 5\r\n\x1A" "1701 6\r\n", {{1700, 5}}, 2, "Ctrl-Z"},
        {"1700\r\n1701 6\r\n", {{1700, 1701}}, 2, "line 1 has a year and no value"},
        {"1700 5\r\n40000 6\r\n", {{1700, 5}}, 2, "the years -9999 to 32767 only"},
        {"\xEF\xBB\xBF" "1700 5\r\n", {}, 1, "byte-order mark at the start of the file"},
        {"1700 5\n1701 6\n", {{1700, 5}}, 2, "LF alone"},
        {many, firstThousands, 3001, "more than 3000 records"},
        // Read but worth a word.
        {"1700 5\n1701 6\n", {{1700, 5}, {1701, 6}}, 0, "lines end in LF alone"},
        {"\xEF\xBB\xBF" "1700 5\r\n", {{1700, 5}}, 0, "this module skips it"},
        {"1700 5\r\n1701 -1\r\n1702 -1.0\r\n", {{1700, 5}}, 0, "2 lines have a negative value"},
        {"1700 5\r\n1700 6\r\n", {{1700, 6}}, 0, "year 1700 stands on lines 1 and 2"},
    };
    // clang-format on
    for (const DiagnosisCase &c : cases) {
        FileDiagnosis diagnosis = DiagnoseSunspotFile(c.bytes, c.shown);
        std::string said = diagnosis.firstUnshown.cause;
        for (const std::string &note : diagnosis.notes) said += " | " + note;
        SCOPED_TRACE(c.bytes.substr(0, 40) + " -> " + said);
        EXPECT_EQ(diagnosis.hasUnshown ? diagnosis.firstUnshown.line : 0, c.line);
        EXPECT_NE(said.find(c.cause), std::string::npos);
    }
}

}  // namespace
