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

// Julian Day of 1 January, 12:00, of a Julian-calendar year: every fourth
// year from year 0 on is leap.
double JulianNewYearJD(int year) {
    const int leapYearsBefore = year >= -3 ? (year + 3) / 4 : -((-year) / 4);  // floor((year + 3) / 4)
    return 1721058.0 + 365.0 * year + leapYearsBefore;
}

struct YearBand {
    int first, last;
};

void PrintTo(const YearBand &band, std::ostream *out) { *out << "years " << band.first << " to " << band.last; }

class EveryJulianDateTest : public ConverterTest, public ::testing::WithParamInterface<YearBand> {};

// Every Julian-calendar date of the range, typed, comes back unchanged,
// each one day after the one before. The range runs in bands, which
// together cover 01.01.-9999 to 01.05.32767.
TEST_P(EveryJulianDateTest, ComesBackUnchanged) {
    const YearBand band = GetParam();
    Set(ItemTimeUTC, "12:00");
    double expectedJD = JulianNewYearJD(band.first);
    for (int year = band.first; year <= band.last; ++year) {
        for (int month = 1; month <= 12; ++month) {
            const int monthLength = JulianMonthLength(month, year);
            for (int day = 1; day <= monthLength; ++day) {
                if (year == 32767 && (month > 5 || (month == 5 && day > 1))) break;
                const std::string date = DateText(day, month, year);
                Set(ItemDateJul, date);
                Run(ItemDateJul);
                const double jd = std::strtod(items[ItemJD].Data, nullptr);
                if (Text(ItemDateJul) != date || jd != expectedJD || items[ItemMessage].Data[0] != '\0') {
                    ADD_FAILURE() << "typed " << date << ", shown " << Text(ItemDateJul) << ", JD " << Text(ItemJD)
                                  << ", want " << expectedJD << ", message " << Text(ItemMessage);
                    return;
                }
                expectedJD += 1;
            }
        }
    }
    if (band.last == 32767) {
        EXPECT_EQ(expectedJD - 1, 13689325.0);  // 01.05.32767, 12:00, is Gregorian 31.12.32767, 12:00
        // The first Julian date whose day falls in Gregorian year 32768, and later ones.
        for (const char *date : {"02.05.32767", "31.12.32767"}) {
            Set(ItemDateJul, date);
            Run(ItemDateJul);
            EXPECT_EQ(Text(ItemMessage), "Year out of range [-9999,32767]") << date;
            EXPECT_EQ(Text(ItemDateJul), date);
        }
    } else {
        EXPECT_EQ(expectedJD, JulianNewYearJD(band.last + 1));
    }
}

INSTANTIATE_TEST_SUITE_P(Bands, EveryJulianDateTest,
                         ::testing::Values(YearBand{-9999, -4000}, YearBand{-3999, 2000}, YearBand{2001, 8000},
                                           YearBand{8001, 14000}, YearBand{14001, 20000}, YearBand{20001, 26000},
                                           YearBand{26001, 32767}),
                         [](const auto &band) { return "Year" + std::to_string(band.param.first + 10000); });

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
