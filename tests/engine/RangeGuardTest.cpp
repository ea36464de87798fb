// The range guards of the derivation at the bottom of the span, in a zone
// west of Greenwich: the Julian Day itself and the local instant are judged
// on their values, not on the instants as rounded to the millisecond.
#include <cmath>
#include <cstdio>
#include <string>

#include "EngineFixture.h"
#include "mCalendar/mCalendar.h"

namespace {

constexpr double Millisecond = 1.0 / 86400000.0;  // in days

std::string JDText(double jd) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", jd);
    return text;
}

class RangeGuardTest : public ConverterTest {
protected:
    void SetUp() override {
        ConverterTest::SetUp();
        utcOffsetDays = -5.0 / 24.0;  // UTC-5
    }

    // Types jd into the JD field, checking that the text reads back as jd.
    std::string RunJD(double jd) {
        const std::string text = JDText(jd);
        EXPECT_EQ(static_cast<double>(ParseReal(text)), jd) << text;
        Set(ItemJD, text);
        Run(ItemJD);
        return Text(ItemMessage);
    }
};

// The largest Julian Day whose local instant lies below the span, by how
// far below.
double LocalJustBelow(double offset, double below) {
    double jd = FirstSupportedJD - offset;
    while (jd + offset >= FirstSupportedJD - below) jd = std::nextafter(jd, -INFINITY);
    return jd;
}

TEST_F(RangeGuardTest, BottomOfTheSpanIsJudgedOnTheValues) {
    struct Case {
        const char *name;
        double jd;
        const char *message;
    };
    const double justBelow = std::nextafter(FirstSupportedJD, -INFINITY);
    // clang-format off
    const Case cases[] = {
        // Rounds to -32768-01-01 00:00:00.000, yet lies before it.
        {"jd a double below the span", justBelow, "Year out of range [-9999,32767]"},
        {"jd 0.3 ms below the span", FirstSupportedJD - 0.3 * Millisecond, "Year out of range [-9999,32767]"},
        {"jd 0.6 ms below the span", FirstSupportedJD - 0.6 * Millisecond, "Year out of range [-9999,32767]"},
        // The UTC instant is in the span, the local one five hours earlier not.
        {"jd at the span's start", FirstSupportedJD, "Wrong JD to DateL conversion ?!"},
        {"local a double below the span", LocalJustBelow(utcOffsetDays, 0.0), "Wrong JD to DateL conversion ?!"},
        {"local 0.3 ms below the span", LocalJustBelow(utcOffsetDays, 0.3 * Millisecond),
         "Wrong JD to DateL conversion ?!"},
        // Both in the span: the year -32768 is below -10000.
        {"local at the span's start", FirstSupportedJD - utcOffsetDays, "Year out of range [-9999,32767]"},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        EXPECT_EQ(RunJD(c.jd), c.message) << JDText(c.jd);
    }
}

// The local instant of the last row above is in the span by its value and
// decodes: the guard did not fire early.
TEST_F(RangeGuardTest, LocalInstantAtTheSpanStartDecodes) {
    const double jd = FirstSupportedJD - utcOffsetDays;
    ASSERT_GE(jd + utcOffsetDays, FirstSupportedJD);
    EXPECT_EQ(std::int16_t(JDToDate(jd + utcOffsetDays).wYear), -32768);
}

// At the top the rounded instant is judged: the last half millisecond of
// year 32767 is out of range (its record would be of year 32768).
TEST_F(RangeGuardTest, TopOfTheSpanIsJudgedOnTheRoundedInstant) {
    EXPECT_EQ(RunJD(std::nextafter(EndSupportedJD, -INFINITY)), "Year out of range [-9999,32767]");
    EXPECT_EQ(RunJD(EndSupportedJD - 0.4 * Millisecond), "Year out of range [-9999,32767]");
    EXPECT_EQ(RunJD(EndSupportedJD - 1.0), "");  // 32767-12-31 00:00 UTC, 19:00 the day before locally
}

}  // namespace
