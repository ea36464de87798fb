// The Julian-calendar date, shown from every input and read back from its
// own field.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "EngineFixture.h"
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

const DayPair CalendarPairs[] = {
    {"01.01. 1900", "20.12. 1899"},  {"28.02. 1900", "16.02. 1900"}, {"01.03. 1900", "17.02. 1900"},
    {"12.03. 1900", "28.02. 1900"},  {"13.03. 1900", "29.02. 1900"}, {"14.03. 1900", "01.03. 1900"},
    {"13.03. 2000", "29.02. 2000"},  {"15.03. 2024", "02.03. 2024"}, {"15.10. 1582", "05.10. 1582"},
    {"27.02. 0100", "29.02. 0100"},  {"28.02. 0100", "01.03. 0100"}, {"14.12.-9901", "29.02.-9900"},
    {"01.01. 0001", "03.01. 0001"},  {"30.12. 0000", "01.01. 0001"}, {"29.02. 0000", "02.03. 0000"},
    {"31.12.32767", "01.05.32767"},  // the last Julian date within Gregorian 32767
};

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

// Every Julian-calendar date of the range comes back unchanged, each one
// day after the one before.
TEST_F(ConverterTest, EveryJulianDateComesBackUnchanged) {
    Set(ItemTimeUTC, "12:00");
    double previousJD = 0, firstJD = 0;
    long dates = 0;
    for (int year = -9999; year <= 32767; ++year) {
        for (int month = 1; month <= 12; ++month) {
            const int monthLength = JulianMonthLength(month, year);
            for (int day = 1; day <= monthLength; ++day) {
                if (year == 32767 && (month > 5 || (month == 5 && day > 1))) goto done;
                const std::string date = DateText(day, month, year);
                Set(ItemDateJul, date);
                Run(ItemDateJul);
                const std::string shown = Text(ItemDateJul);
                const double jd = std::strtod(items[ItemJD].Data, nullptr);
                if (shown != date || (dates > 0 && jd != previousJD + 1) || items[ItemMessage].Data[0] != '\0') {
                    ADD_FAILURE() << "typed " << date << ", shown " << shown << ", JD " << Text(ItemJD)
                                  << " after " << previousJD << ", message " << Text(ItemMessage);
                    return;
                }
                if (dates == 0) firstJD = jd;
                previousJD = jd;
                ++dates;
            }
        }
    }
done:
    EXPECT_EQ(dates, static_cast<long>(previousJD - firstJD) + 1);
    EXPECT_EQ(firstJD, -1931076.0);  // Julian 01.01.-9999 12:00: 9999 years, 2499 of them leap, before 0000
    // The first Julian date whose day falls in Gregorian year 32768.
    for (const char *date : {"02.05.32767", "31.12.32767"}) {
        Set(ItemDateJul, date);
        Run(ItemDateJul);
        EXPECT_EQ(Text(ItemMessage), "Year out of range [-9999,32767]") << date;
        EXPECT_EQ(Text(ItemDateJul), date);
    }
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
