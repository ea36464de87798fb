// The Julian-calendar date, shown from every input and read back from its
// own field.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "EngineFixture.h"
#include "TestSupport.h"
#include "mCalendar/mCalendar.h"

namespace {

std::string DateText(int day, int month, int year) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d.%02d.%5.4d", day, month, year);
    return text;
}

// Gregorian day and the Julian-calendar date of that day.
struct DayPair {
    const char *gregorian, *julian;
};

// clang-format off
const DayPair CalendarPairs[] = {
    {"01.01. 1900", "20.12. 1899"},  {"28.02. 1900", "16.02. 1900"}, {"01.03. 1900", "17.02. 1900"},
    {"12.03. 1900", "28.02. 1900"},  {"13.03. 1900", "29.02. 1900"}, {"14.03. 1900", "01.03. 1900"},
    {"13.03. 2000", "29.02. 2000"},  {"15.03. 2024", "02.03. 2024"}, {"15.10. 1582", "05.10. 1582"},
    {"27.02. 0100", "29.02. 0100"},  {"28.02. 0100", "01.03. 0100"}, {"14.12.-9901", "29.02.-9900"},
    {"01.01. 0001", "03.01. 0001"},  {"30.12. 0000", "01.01. 0001"}, {"29.02. 0000", "02.03. 0000"},
    {"31.12.32767", "01.05.32767"},  // the last Julian date within Gregorian 32767
};
// clang-format on

TEST_F(ConverterTest, GregorianDayShowsItsJulianDate) {
    for (const DayPair &pair : CalendarPairs) {
        RunUtc(pair.gregorian, "06:30");
        EXPECT_EQ(Text(ItemMessage), "");
        EXPECT_EQ(Text(ItemDateJul), pair.julian) << pair.gregorian;
    }
}

TEST_F(ConverterTest, JulianDateGivesItsGregorianDay) {
    for (const DayPair &pair : CalendarPairs) {
        Set(ItemDateJul, pair.julian);
        Set(ItemTimeUTC, "06:30");
        Run(ItemDateJul);
        EXPECT_EQ(Text(ItemMessage), "");
        EXPECT_EQ(Text(ItemDateUTC), pair.gregorian) << pair.julian;
        EXPECT_EQ(Text(ItemTimeUTC), "06:30");
        EXPECT_EQ(Text(ItemDateJul), pair.julian);
    }
}

int JulianMonthLength(int month, int year) {
    static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && year % 4 == 0 ? 29 : lengths[month - 1];
}

// Julian Day of 1 January, 12:00, of a Julian-calendar year: every fourth
// year from year 0 on is leap.
double JulianNewYearJD(int year) {
    const int leapYearsBefore = year >= -3 ? (year + 3) / 4 : -((-year) / 4);  // floor((year + 3) / 4)
    return 1721058.0 + 365.0 * year + leapYearsBefore;
}

// Every Julian-calendar date that can be typed and shown, 01.01.-9999 to
// 01.05.32767, walked on the conversion pair: each date's day count is the
// one before plus one, and the date comes back from it; its Julian Day at
// 12:00 is the one counted independently, and that instant shows the date.
TEST(EveryJulianDate, ConvertsBothWaysDayAfterDay) {
    double expectedJD = JulianNewYearJD(-9999);
    std::int32_t previousDay = DaysFromJulianCivil({-9999, 1, 1}) - 1;
    int failures = 0;
    for (int year = -9999; year <= 32767 && failures < 5; ++year) {
        for (int month = 1; month <= 12; ++month) {
            const int monthLength = JulianMonthLength(month, year);
            for (int day = 1; day <= monthLength; ++day) {
                if (year == 32767 && (month > 5 || (month == 5 && day > 1))) break;
                const CivilDate date{year, static_cast<std::uint32_t>(month), static_cast<std::uint32_t>(day)};
                const std::int32_t dayCount = DaysFromJulianCivil(date);
                const CivilDate back = JulianCivilFromDays(dayCount);
                const SYSTEMTIME typed = Record(year, month, day, 12, 0);
                const double jd = JulianDateToJD(typed);
                const SYSTEMTIME shown = ToJulianCalendar(JDToDate(jd));
                if (dayCount != previousDay + 1 || back.year != year || back.month != date.month ||
                    back.day != date.day || jd != expectedJD || shown.wYear != typed.wYear ||
                    shown.wMonth != typed.wMonth || shown.wDay != typed.wDay || shown.wHour != 12 ||
                    shown.wMinute != 0) {
                    ADD_FAILURE() << "Julian " << Show(typed) << ": day " << dayCount << " after " << previousDay
                                  << ", back " << back.year << "-" << back.month << "-" << back.day << ", JD " << jd
                                  << " want " << expectedJD << ", shown " << Show(shown);
                    ++failures;
                }
                previousDay = dayCount;
                expectedJD += 1;
            }
        }
    }
    EXPECT_EQ(expectedJD - 1, 13689325.0);  // 01.05.32767, 12:00, is Gregorian 31.12.32767, 12:00
}

// The whole text path once a year: a date typed into the Julian-calendar
// field comes back unchanged with its Julian Day. The day moves through the
// months from year to year, 29 February of the leap years included.
TEST_F(ConverterTest, EveryYearsJulianDateComesBackThroughTheTexts) {
    Set(ItemTimeUTC, "12:00");
    for (int year = -9999; year <= 32767; ++year) {
        const int month = 1 + (year + 10000) % 12;
        const int length = JulianMonthLength(month, year);
        const int day = year == 32767 ? 1 : 1 + (year + 10000) % length;
        const std::string date = DateText(day, year == 32767 ? 5 : month, year);
        Set(ItemDateJul, date);
        Run(ItemDateJul);
        // Days before the date within its Julian year, by the month lengths.
        double expectedJD = JulianNewYearJD(year) + (day - 1);
        for (int before = 1; before < (year == 32767 ? 5 : month); ++before)
            expectedJD += JulianMonthLength(before, year);
        const double jd = std::strtod(items[ItemJD].Data, nullptr);
        if (Text(ItemDateJul) != date || jd != expectedJD || items[ItemMessage].Data[0] != '\0') {
            ADD_FAILURE() << "typed " << date << ", shown " << Text(ItemDateJul) << ", JD " << Text(ItemJD) << ", want "
                          << expectedJD << ", message " << Text(ItemMessage);
            return;
        }
    }
    // The first Julian date whose day falls in Gregorian year 32768, and later ones.
    for (const char *date : {"02.05.32767", "31.12.32767"}) {
        Set(ItemDateJul, date);
        Run(ItemDateJul);
        EXPECT_EQ(Text(ItemMessage), "Year out of range [-9999,32767]") << date;
        EXPECT_EQ(Text(ItemDateJul), date);
    }
}

TEST(JulianNewYearTest, KnownDays) {
    EXPECT_EQ(JulianNewYearJD(-9999), -1931076.0);
    EXPECT_EQ(JulianNewYearJD(-4712), 0.0);
    EXPECT_EQ(JulianNewYearJD(0), 1721058.0);
    EXPECT_EQ(JulianNewYearJD(1), 1721424.0);
    EXPECT_EQ(JulianNewYearJD(2000), 2451558.0);  // Gregorian 14 January 2000
}

// Days from an independent Julian-calendar library, both ways, exactly.
TEST_F(ConverterTest, JulianCalendarReferenceBothWays) {
    std::ifstream file(ZV_TEST_DATA_DIR "/reference/julian_jdcal.tsv");
    ASSERT_TRUE(file) << "julian_jdcal.tsv";
    std::string line;
    std::getline(file, line);  // header
    int rows = 0;
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        int gregorianYear, gregorianMonth, gregorianDay, julianYear, julianMonth, julianDay;
        fields >> gregorianYear >> gregorianMonth >> gregorianDay >> julianYear >> julianMonth >> julianDay;
        ASSERT_TRUE(fields) << line;
        const std::string gregorian = DateText(gregorianDay, gregorianMonth, gregorianYear);
        const std::string julian = DateText(julianDay, julianMonth, julianYear);

        RunUtc(gregorian, "23:59");
        EXPECT_EQ(Text(ItemDateJul), julian) << "want " << julian << " for " << gregorian;
        Set(ItemDateJul, julian);
        Set(ItemTimeUTC, "00:00");
        Run(ItemDateJul);
        EXPECT_EQ(Text(ItemDateUTC), gregorian) << "want " << gregorian << " for " << julian;
        ++rows;
    }
    EXPECT_GT(rows, 1000);
}

}  // namespace
