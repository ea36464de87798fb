// The shown longitude of the central meridian against an ephemeris.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "EngineFixture.h"
#include "TestSupport.h"
#include "mCalendar/mCalendar.h"

namespace {

// Each instant goes through the dialog as a typed Julian Day, so the check covers the parsing and
// the shown text as well as the formula.
TEST_F(ConverterTest, LongitudeAgreesWithTheEphemeris) {
    std::ifstream file(ZV_TEST_DATA_DIR "/reference/carrington_sunpy.tsv");
    ASSERT_TRUE(file) << "carrington_sunpy.tsv";
    std::string line;
    std::getline(file, line);  // header
    int rows = 0;
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        std::string kind, utc;
        double rotation = 0, longitude = 0;
        fields >> kind >> utc >> rotation >> longitude;
        if (kind != "instant") continue;
        int year, month, day, hour, minute, second, millisecond;
        // All seven numbers must be read, or some of them would be used uninitialised.
        ASSERT_EQ(std::sscanf(utc.c_str(), "%d-%d-%dT%d:%d:%d.%d", &year, &month, &day, &hour, &minute, &second,
                              &millisecond),
                  7)
            << utc;
        const SYSTEMTIME instant = Record(year, month, day, hour, minute, second, millisecond);
        char jdText[64];
        // Nine decimals of a day are about 0.1 ms, far too little to move the longitude.
        std::snprintf(jdText, sizeof jdText, "%.9f", DateToJD(instant));

        Set(ItemJD, jdText);
        Run(ItemJD);
        // Checked first because atoi turns an empty field into 0, which could pass for a longitude
        // near 0.
        ASSERT_EQ(Text(ItemMessage), "") << utc;
        const int shown = std::atoi(items[ItemCMLong].Data);
        double difference = std::fabs(shown - longitude);
        // For example, 0 shown against 359.6 differs by 359.6, which becomes 0.4.
        difference = std::fmin(difference, 360 - difference);  // across 0/360
        // Rounding to whole degrees takes up to 0.5 of this, leaving 0.15 for the formula itself.
        EXPECT_LE(difference, 0.65) << utc << ": want " << longitude << ", shown " << shown;
        ++rows;
    }
    // Without this, a file with no matching rows would pass unchecked.
    EXPECT_GT(rows, 100);
}

}  // namespace
