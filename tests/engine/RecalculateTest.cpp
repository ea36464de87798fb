// The recalculation through the item texts: every input kind, the derived
// fields, the messages and the blanking.
#include <climits>
#include <cmath>
#include <set>

#include "EngineFixture.h"
#include "FailingCalendar.h"
#include "mCalendar/mCalendar.h"

namespace {

// ---- The worked example --------------------------------------------------

TEST_F(ConverterTest, UtcInputDerivesEveryField) {
    // Noon UTC on this day is Julian Day 2451545.0 exactly, and the local fields show the
    // fixture's offset of 0.125 day, which is three hours.
    RunUtc("01.01. 2000", "12:00");
    EXPECT_EQ(Text(ItemMessage), "");
    EXPECT_EQ(Text(ItemDateUTC), "01.01. 2000");
    EXPECT_EQ(Text(ItemTimeUTC), "12:00");
    EXPECT_EQ(Text(ItemDowUTC), "(Sat)");
    EXPECT_EQ(Text(ItemDateLoc), "01.01. 2000");
    EXPECT_EQ(Text(ItemTimeLoc), "15:00");
    EXPECT_EQ(Text(ItemDowLoc), "(Sat)");
    // The Julian calendar runs 13 days behind at this date, so 1 January 2000 falls back across
    // the year's end to 19 December 1999.
    EXPECT_EQ(Text(ItemDateJul), "19.12. 1999");
    EXPECT_EQ(Text(ItemJD), " 2451545.0000");
    EXPECT_EQ(Text(ItemCarRot), " 1957.9959");
    // The longitude comes from the fraction of the rotation: (1 - 0.9959) * 360 is about 1.48,
    // rounded to 1 and padded to three columns.
    EXPECT_EQ(Text(ItemCMLong), "  1");
    // Half a day has passed of a leap year's 366, and 0.5 / 366 = 0.0013661, shown to five
    // decimals.
    EXPECT_EQ(Text(ItemYear), " 2000.00137");
    EXPECT_EQ(Text(ItemWolf), " NO DATA");
}

// Every input kind reaches the same instant and writes every field back in
// the converter's own form, the typed field included.
TEST_F(ConverterTest, EveryInputKindGivesTheSameInstant) {
    // The index given to Run decides which fields are read as input, and typed lists the texts put
    // in beforehand. A date and its time are one input: either index of the pair reads both
    // fields. The Julian date has no time field of its own and takes the UTC time.
    struct Case {
        const char *name;
        int index;
        std::vector<std::pair<int, const char *>> typed;
    };
    // clang-format off
    const Case cases[] = {
        {"utc date", ItemDateUTC, {{ItemDateUTC, "01.01. 2000"}, {ItemTimeUTC, "12:00"}}},
        {"utc time", ItemTimeUTC, {{ItemDateUTC, "01.01.2000"}, {ItemTimeUTC, "12:00"}}},
        {"local date", ItemDateLoc, {{ItemDateLoc, "01.01. 2000"}, {ItemTimeLoc, "15:00"}}},
        {"local time", ItemTimeLoc, {{ItemDateLoc, " 1.01. 2000"}, {ItemTimeLoc, "15: 0"}}},
        {"julian date", ItemDateJul, {{ItemDateJul, "19.12. 1999"}, {ItemTimeUTC, "12:00"}}},
        {"julian day", ItemJD, {{ItemJD, "2451545"}}},
        {"julian day, exponent", ItemJD, {{ItemJD, "  2.451545e6  "}}},
        {"fractional year", ItemYear, {{ItemYear, "2000.0013661202186"}}},
        {"hexadecimal year", ItemDateUTC, {{ItemDateUTC, "01.01.$07D0"}, {ItemTimeUTC, "12:00"}}},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // GoogleTest calls SetUp once per test, not once per row, so the loop repeats it. All rows
        // expect the same results, and without a fresh start a row that computed nothing could
        // pass on the texts the row before it left behind.
        SetUp();
        for (const auto &[index, text] : c.typed) Set(index, text);
        Run(c.index);
        EXPECT_EQ(Text(ItemMessage), "");
        EXPECT_EQ(Text(ItemDateUTC), "01.01. 2000");
        EXPECT_EQ(Text(ItemTimeUTC), "12:00");
        EXPECT_EQ(Text(ItemDateLoc), "01.01. 2000");
        EXPECT_EQ(Text(ItemTimeLoc), "15:00");
        EXPECT_EQ(Text(ItemDateJul), "19.12. 1999");
        EXPECT_EQ(Text(ItemJD), " 2451545.0000");
        // This also closes the circle for the fractional-year row: 0.0013661202186 * 366 days is
        // half a day, so the typed year means 12:00 on 1 January.
        EXPECT_EQ(Text(ItemYear), " 2000.00137");
    }
}

// Rotation input is kept out of the table above because its instant is only approximate. The
// allowed 1e-4 day is 8.64 seconds. The UTC time is not compared, since the display cuts off
// seconds and an instant just short of noon would read 11:59.
TEST_F(ConverterTest, RotationInputComesBackInItsOwnForm) {
    Set(ItemCarRot, "1957.9959005919");
    Run(ItemCarRot);
    EXPECT_EQ(Text(ItemMessage), "");
    EXPECT_EQ(Text(ItemCarRot), " 1957.9959");
    EXPECT_EQ(Text(ItemDateUTC), "01.01. 2000");
    EXPECT_EQ(Text(ItemCMLong), "  1");
    // The two rotation formulas are not each other's inverse: within seconds.
    EXPECT_NEAR(std::strtod(Text(ItemJD).c_str(), nullptr), 2451545.0, 1e-4);
}

// A local input moves to UTC by the offset and shows back by adding it, in
// any season: the offset is the one measured at startup.
TEST_F(ConverterTest, LocalInputMovesByTheOffset) {
    // The offset is in days, local time minus UTC, so UTC is the local time less the offset: at
    // 5.5 / 24, 23:59 becomes 18:29, and at -5.0 / 24, 03:00 becomes 08:00.
    struct Case {
        double offset;
        const char *localDate, *localTime, *utcDate, *utcTime;
    };
    // clang-format off
    const Case cases[] = {
        {0.125, "01.01. 2000", "15:00", "01.01. 2000", "12:00"},
        {0.125, "01.07. 2000", "01:30", "30.06. 2000", "22:30"},   // summer, across midnight
        {-5.0 / 24, "01.01. 2000", "03:00", "01.01. 2000", "08:00"},
        {5.5 / 24, "31.12. 1999", "23:59", "31.12. 1999", "18:29"},
        {0.0, "29.02. 2000", "00:00", "29.02. 2000", "00:00"},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.localDate + std::string(" ") + c.localTime);
        utcOffsetDays = c.offset;
        Set(ItemDateLoc, c.localDate);
        Set(ItemTimeLoc, c.localTime);
        Run(ItemDateLoc);
        EXPECT_EQ(Text(ItemMessage), "");
        EXPECT_EQ(Text(ItemDateUTC), c.utcDate);
        EXPECT_EQ(Text(ItemTimeUTC), c.utcTime);
        EXPECT_EQ(Text(ItemDateLoc), c.localDate);
        // Offsets such as -5.0 / 24 have no exact binary value, so subtracting and adding them
        // back may miss the minute by a tiny fraction. The local time must still show the typed
        // minute and not the one before it.
        EXPECT_EQ(Text(ItemTimeLoc), c.localTime);
    }
}

// ---- Messages --------------------------------------------------------------

TEST_F(ConverterTest, EveryMessageHasItsStep) {
    // Each row drives the recalculation to one step and names the message that step leaves. The 29
    // February rows need the right calendar as well as the right year: 1900 has no such day in the
    // Gregorian calendar but has one in the Julian.
    struct Case {
        const char *name;
        int index;
        std::vector<std::pair<int, const char *>> typed;
        // Empty braces let every calendar call succeed. jdToDateAt names the one instant whose
        // decoding fails, which tells the UTC step from the local one: with the offset of 0.125,
        // 2451545.0 is the UTC instant and 2451545.125 the local one.
        CalendarFailures failures;
        const char *message;
    };
    // clang-format off
    const Case cases[] = {
        {"letters in the day", ItemDateUTC, {{ItemDateUTC, "ab.01. 2000"}, {ItemTimeUTC, "12:00"}}, {},
         "Wrong date/time format !"},
        {"letters in the minute", ItemTimeLoc, {{ItemDateLoc, "01.01. 2000"}, {ItemTimeLoc, "12:xx"}}, {}, "Wrong date/time format !"},
        {"empty julian date", ItemDateJul, {{ItemDateJul, ""}, {ItemTimeUTC, "12:00"}}, {},
         "Wrong date/time format !"},
        {"format before range", ItemDateUTC, {{ItemDateUTC, "01.01.40000"}, {ItemTimeUTC, "1x:00"}}, {}, "Wrong date/time format !"},
        {"gregorian 29.02.1900", ItemDateUTC, {{ItemDateUTC, "29.02. 1900"}, {ItemTimeUTC, "12:00"}}, {}, "This year is not leap !"},
        {"local 29.02.-0100", ItemDateLoc, {{ItemDateLoc, "29.02.-0100"}, {ItemTimeLoc, "12:00"}}, {},
         "This year is not leap !"},
        {"julian 29.02.2001", ItemDateJul, {{ItemDateJul, "29.02. 2001"}, {ItemTimeUTC, "12:00"}}, {},
         "This year is not leap !"},
        {"31 April", ItemDateUTC, {{ItemDateUTC, "31.04. 2000"}, {ItemTimeUTC, "12:00"}}, {},
         "Wrong date/time !"},
        {"julian 31 April", ItemDateJul, {{ItemDateJul, "31.04. 2000"}, {ItemTimeUTC, "12:00"}}, {},
         "Wrong date/time !"},
        {"hour 24", ItemTimeUTC, {{ItemDateUTC, "01.01. 2000"}, {ItemTimeUTC, "24:00"}}, {},
         "Wrong date/time !"},
        {"month -1", ItemDateUTC, {{ItemDateUTC, "01.-1. 2000"}, {ItemTimeUTC, "00:00"}}, {},
         "Wrong date/time !"},
        {"letters in the julian day", ItemJD, {{ItemJD, "abc"}}, {}, "Wrong JD format !"},
        {"comma in the julian day", ItemJD, {{ItemJD, "2451545,5"}}, {}, "Wrong JD format !"},
        {"letters in the rotation", ItemCarRot, {{ItemCarRot, "x1957"}}, {}, "Wrong CarRot format !"},
        {"letters in the year", ItemYear, {{ItemYear, "2000a"}}, {}, "Wrong year format !"},
        {"year 32768", ItemYear, {{ItemYear, "32768"}}, {}, "Year out of range [-9999,32767]"},
        {"year -32769", ItemYear, {{ItemYear, "-32769"}}, {}, "Year out of range [-9999,32767]"},
        {"year 1e600", ItemYear, {{ItemYear, "1e600"}}, {}, "Year out of range [-9999,32767]"},
        {"year -20000.5", ItemYear, {{ItemYear, "-20000.5"}}, {}, "Year out of range [-9999,32767]"},
        {"date year 40000", ItemDateUTC, {{ItemDateUTC, "01.01.40000"}, {ItemTimeUTC, "12:00"}}, {},
         "Year out of range [-9999,32767]"},
        {"date year $FFFF", ItemDateUTC, {{ItemDateUTC, "01.01.$FFFF"}, {ItemTimeUTC, "12:00"}}, {},
         "Year out of range [-9999,32767]"},
        {"julian day 13689325.5", ItemJD, {{ItemJD, "13689325.5"}}, {},
         "Year out of range [-9999,32767]"},
        {"julian day 1e600", ItemJD, {{ItemJD, "1e600"}}, {}, "Year out of range [-9999,32767]"},
        {"julian day -1931365.5", ItemJD, {{ItemJD, "-1931365.5"}}, {},
         "Year out of range [-9999,32767]"},
        {"rotation 1e300", ItemCarRot, {{ItemCarRot, "1e300"}}, {}, "Year out of range [-9999,32767]"},
        {"local beyond 32767", ItemJD, {{ItemJD, "13689325.4"}}, {}, "Wrong JD to DateL conversion ?!"},
        // The steps no typed text reaches, driven by a failing calendar call.
        {"year conversion to jd", ItemYear, {{ItemYear, "2000.5"}}, {.yearToJD = true}, "Wrong year"},
        {"utc record", ItemJD, {{ItemJD, "2451545"}}, {.jdToDateAt = 2451545.0}, "Wrong JD to Date conversion ?!"},
        {"utc and local records", ItemJD, {{ItemJD, "2451545"}}, {.jdToDateAt = 2451545.125},
         "Wrong JD to DateL conversion ?!"},
        {"julian record", ItemJD, {{ItemJD, "2451545"}}, {.toJulianCalendar = true},
         "Wrong JD to DateJ conversion ?!"},
        {"fractional year", ItemJD, {{ItemJD, "2451545"}}, {.jdToYear = true}, "Wrong JD to Year conversion ?!"},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // The whole record is replaced in every row, so a failure switched on for one row cannot
        // leak into the next.
        FailingCalendar = c.failures;
        for (const auto &[index, text] : c.typed) Set(index, text);
        Run(c.index);
        // Order shows where a text has two faults: year 40000 with the hour "1x" reports the
        // format, not the range. A number too large for a double, such as 1e600, still reads as a
        // number and is reported as out of range. Julian Day 13689325.4 lies inside the range
        // itself, but its local instant, 13689325.525, is past the end at 13689325.5, so the local
        // step reports it.
        EXPECT_EQ(Text(ItemMessage), c.message);
    }
}

// When the UTC record fails, the local record is still tried: its failure
// replaces the message, its success leaves the UTC one.
TEST_F(ConverterTest, LocalStepRunsAfterTheUtcStepFailed) {
    // The offset is still the fixture's 0.125 here, so the local instant is 2451545.125, which
    // decodes.
    FailingCalendar.jdToDateAt = 2451545.0;  // the UTC instant only
    Set(ItemJD, "2451545");
    Run(ItemJD);
    EXPECT_EQ(Text(ItemMessage), "Wrong JD to Date conversion ?!");

    utcOffsetDays = 0.0;  // the local instant is the UTC one: both fail
    // Typed again so that the second run does not depend on what the first one left in the field.
    Set(ItemJD, "2451545");
    Run(ItemJD);
    EXPECT_EQ(Text(ItemMessage), "Wrong JD to DateL conversion ?!");
}

TEST_F(ConverterTest, SuccessClearsAnOldMessage) {
    Set(ItemJD, "letters");
    Run(ItemJD);
    EXPECT_EQ(Text(ItemMessage), "Wrong JD format !");
    // A failed input stays as it was typed; only a successful run rewrites it in the converter's
    // own form, as the last check below shows.
    EXPECT_EQ(Text(ItemJD), "letters");
    Set(ItemJD, "2451545");
    Run(ItemJD);
    EXPECT_EQ(Text(ItemMessage), "");
    EXPECT_EQ(Text(ItemJD), " 2451545.0000");
}

// ---- Blanking ------------------------------------------------------------

TEST_F(ConverterTest, FailureBlanksTheDerivedFieldsAndKeepsTheInputs) {
    // Each row types only the text that fails. Its partner comes from the good run made first, so
    // the bad UTC time "25:00" is read together with 01.01. 2000.
    struct Case {
        const char *name;
        int index;
        std::vector<std::pair<int, const char *>> typed;
        // An input keeps the blankable fields it was read from. The Julian date therefore keeps
        // the UTC time as well, while a local input keeps none of the six, because its own two
        // fields are not among them.
        std::set<int> kept;  // of the six blankable fields
        const char *message;
    };
    // clang-format off
    const Case cases[] = {
        {"utc date", ItemDateUTC, {{ItemDateUTC, "xx.01. 2000"}}, {ItemDateUTC, ItemTimeUTC}, "Wrong date/time format !"},
        {"utc time", ItemTimeUTC, {{ItemTimeUTC, "25:00"}}, {ItemDateUTC, ItemTimeUTC}, "Wrong date/time !"},
        {"local date", ItemDateLoc, {{ItemDateLoc, "29.02. 2001"}}, {}, "This year is not leap !"},
        {"local time", ItemTimeLoc, {{ItemTimeLoc, "xx:00"}}, {}, "Wrong date/time format !"},
        {"julian date", ItemDateJul, {{ItemDateJul, "02.05.32767"}}, {ItemDateJul, ItemTimeUTC},
         "Year out of range [-9999,32767]"},
        {"julian day", ItemJD, {{ItemJD, "xx"}}, {ItemJD}, "Wrong JD format !"},
        {"julian day, range", ItemJD, {{ItemJD, "-5e6"}}, {ItemJD}, "Year out of range [-9999,32767]"},
        {"rotation", ItemCarRot, {{ItemCarRot, "xx"}}, {ItemCarRot}, "Wrong CarRot format !"},
        {"year", ItemYear, {{ItemYear, "xx"}}, {ItemYear}, "Wrong year format !"},
    };
    // clang-format on
    const int blankable[] = {ItemDateUTC, ItemTimeUTC, ItemDateJul, ItemJD, ItemCarRot, ItemYear};
    // Never changed by a failed call: the last good texts stay.
    const int unchanged[] = {ItemDowUTC, ItemDateLoc, ItemTimeLoc, ItemDowLoc, ItemCMLong, ItemWolf};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // A good run first fills the fields, so an empty text afterwards can only come from the
        // failure.
        RunUtc("01.01. 2000", "12:00");
        for (const auto &[index, text] : c.typed) Set(index, text);
        // Taken after the typing and before the run: a kept or unchanged field is compared with
        // the text the row typed, not with the one from the good run.
        std::vector<std::string> before = AllTexts();
        Run(c.index);
        EXPECT_EQ(Text(ItemMessage), c.message);
        // A field outside the kept set must be empty, even though it held a valid result a moment
        // ago.
        for (int item : blankable) EXPECT_EQ(Text(item), c.kept.count(item) ? before[item] : "") << "item " << item;
        for (int item : unchanged) EXPECT_EQ(Text(item), before[item]) << "item " << item;
    }
}

// "&Now" with saved texts that do not read blanks as a local input does.
TEST_F(ConverterTest, NowBlanksAsALocalInput) {
    RunUtc("01.01. 2000", "12:00");
    std::vector<std::string> before = AllTexts();
    // This is the date that "&Now" will deliver; 31 April reads as numbers but is no day, so the
    // failure comes from the date check and not from the format.
    FixtureNowDate = "31.04. 2000";
    Run(ItemNow);
    EXPECT_EQ(Text(ItemMessage), "Wrong date/time !");
    // All six go blank, the UTC date and time included, since "&Now" reads its input from the
    // local fields.
    for (int item : {ItemDateUTC, ItemTimeUTC, ItemDateJul, ItemJD, ItemCarRot, ItemYear})
        EXPECT_EQ(Text(item), "") << "item " << item;
    // The local texts hold what "&Now" put there.
    EXPECT_EQ(Text(ItemDateLoc), "31.04. 2000");
    // The day of the week still belongs to 1 January 2000, because a failed run leaves it alone
    // even when the date beside it has changed.
    EXPECT_EQ(Text(ItemDowLoc), before[ItemDowLoc]);
}

TEST_F(ConverterTest, NowTakesThePresentMomentIntoTheLocalFields) {
    // Both fields start with texts longer than the ones that replace them, so leftovers behind a
    // shorter new text would show.
    Set(ItemDateLoc, "a longer text than eleven");
    Set(ItemTimeLoc, "99:99:99");
    Run(ItemNow);
    // The moment is captured once per run: date and time taken in two captures could fall on
    // either side of midnight.
    EXPECT_EQ(FixtureCaptureCount, 1);
    EXPECT_EQ(Text(ItemMessage), "");
    EXPECT_EQ(Text(ItemDateLoc), "05.01. 2000");
    EXPECT_EQ(Text(ItemTimeLoc), "07:05");
    EXPECT_EQ(Text(ItemDateUTC), "05.01. 2000");
    // The captured moment then goes through the same path as a typed local input: 07:05 less three
    // hours is 04:05 UTC.
    EXPECT_EQ(Text(ItemTimeUTC), "04:05");
}

// ---- Indices that are no input -------------------------------------------

TEST_F(ConverterTest, OtherIndicesOnlyEmptyTheMessage) {
    // Besides the gaps between the inputs, the list holds the output-only items, the message
    // itself, the item count and values far outside, up to the ends of int, where careless index
    // arithmetic would overflow.
    const int indices[] = {INT_MIN, -1000, -1,         0,  1,  ItemDowUTC, 5,           ItemDowLoc,         9,  11,
                           13,      15,    ItemCMLong, 17, 19, ItemWolf,   ItemMessage, ConverterItemCount, 25, 1000,
                           INT_MAX};
    for (int index : indices) {
        SCOPED_TRACE(index);
        SetUp();
        // A failing input first puts a message in place; without one, the check that the run
        // empties it would prove nothing.
        Set(ItemJD, "not a number");
        Run(ItemJD);
        std::vector<std::string> before = AllTexts();
        Run(index);
        std::vector<std::string> after = AllTexts();
        EXPECT_EQ(after[ItemMessage], "");
        // With the old message put back, one comparison covers all the texts, and a change to any
        // other item fails it.
        after[ItemMessage] = before[ItemMessage];
        EXPECT_EQ(after, before);
    }
}

// ---- Reading the pieces ----------------------------------------------------

// Day and month are read as they stand, hour and minute trimmed.
TEST_F(ConverterTest, DayAndMonthAreNotTrimmedHourAndMinuteAre) {
    // utcDate and utcTime are the texts expected after the run. In the rows with a message they
    // repeat the typed ones, because a failed UTC input keeps its own two fields.
    struct Case {
        const char *date, *time, *message, *utcDate, *utcTime;
    };
    // clang-format off
    const Case cases[] = {
        {" 5.01. 2000", "12:00", "", "05.01. 2000", "12:00"},
        {"5 .01. 2000", "12:00", "Wrong date/time format !", "5 .01. 2000", "12:00"},
        {"05. 1. 2000", "12:00", "", "05.01. 2000", "12:00"},
        {"05.1 . 2000", "12:00", "Wrong date/time format !", "05.1 . 2000", "12:00"},
        {"05.01. 2000", "5 :00", "", "05.01. 2000", "05:00"},
        {"05.01. 2000", " 5:0 ", "", "05.01. 2000", "05:00"},
        {"05.01.  200", "12:00", "", "05.01. 0200", "12:00"},  // the year columns are trimmed
        {"05.01.2000", "12:00", "", "05.01. 2000", "12:00"},   // a short text: the year reads "2000"
        {"05.01. -44 ", "12:00", "", "05.01.-0044", "12:00"},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.date) + " " + c.time);
        RunUtc(c.date, c.time);
        // A leading blank is accepted in the day and month, but a trailing one is a format error:
        // " 5" reads as 5 and "5 " does not. The hour takes a blank on either side. The year comes
        // back with four digits, so -44 returns as -0044.
        EXPECT_EQ(Text(ItemMessage), c.message);
        EXPECT_EQ(Text(ItemDateUTC), c.utcDate);
        EXPECT_EQ(Text(ItemTimeUTC), c.utcTime);
    }
}

// ---- The ends of the range -----------------------------------------------

TEST_F(ConverterTest, TheEndsOfTheRange) {
    // An empty utcDate and utcTime mean that the failure blanked them. localDate is null in the
    // failing rows because a failed run leaves the local fields as they were, so they hold no
    // result to compare.
    struct Case {
        const char *jd;
        double offset;
        const char *message, *utcDate, *utcTime, *localDate;
    };
    // clang-format off
    const Case cases[] = {
        // Within half a millisecond below the end: JDToDate rounds it into 32768.
        {"13689325.4999999966", 0.0, "Year out of range [-9999,32767]", "", "", nullptr},
        {"13689325.5", 0.0, "Year out of range [-9999,32767]", "", "", nullptr},
        {"13689325.499999", 0.0, "", "31.12.32767", "23:59", "31.12.32767"},
        {"13689325.4", 0.125, "Wrong JD to DateL conversion ?!", "", "", nullptr},
        // The local instant rounds into 32768 by less than a millisecond.
        {"13689325.3749999966", 0.125, "Wrong JD to DateL conversion ?!", "", "", nullptr},
        {"13689325.374999", 0.125, "", "31.12.32767", "20:59", "31.12.32767"},
        // Local instants below the first supported one.
        {"-10247206.5", -0.125, "Wrong JD to DateL conversion ?!", "", "", nullptr},
        // Year -10000 shows after its first instant, with the "?" year.
        {"-1931365.5", 0.0, "Year out of range [-9999,32767]", "", "", nullptr},
        {"-1931365.0", 0.0, "", "01.01.?    ", "12:00", "01.01.?    "},
        {"-1930999.5", 0.0, "", "01.01.-9999", "00:00", "01.01.-9999"},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.jd);
        SetUp();
        // Set after SetUp, so that the row's own offset is the one in force when Run adds it.
        utcOffsetDays = c.offset;
        Set(ItemJD, c.jd);
        Run(ItemJD);
        EXPECT_EQ(Text(ItemMessage), c.message);
        EXPECT_EQ(Text(ItemDateUTC), c.utcDate);
        // Times are cut to the minute, not rounded: 13689325.499999 is less than a tenth of a
        // second before the end and still shows 23:59. With the offset of 0.125, 13689325.374999
        // reaches that same local instant while UTC shows 20:59.
        EXPECT_EQ(Text(ItemTimeUTC), c.utcTime);
        if (c.localDate != nullptr) {
            EXPECT_EQ(Text(ItemDateLoc), c.localDate);
        }
    }
    // The offset is 0.0 from the last row. The first instant of a year has no fraction, so the
    // year shows as a whole number.
    RunUtc("01.01.-9999", "00:00");
    EXPECT_EQ(Text(ItemYear), "-9999.00000");
    EXPECT_EQ(Text(ItemMessage), "");
    Set(ItemJD, "-1931365.0");
    Run(ItemJD);
    // This instant is half a day into the leap year -10000, and the fraction is added to the
    // negative year: -10000 + 0.5 / 366 = -9999.99863. The digits before the point therefore read
    // -9999 although the date lies in year -10000.
    EXPECT_EQ(Text(ItemYear), "-9999.99863");
}

// ---- Longitude of the central meridian -----------------------------------

TEST(CentralMeridianLongitudeTest, FallsFrom360To0DuringARotation) {
    // The longitude is 360 times what is left of the rotation, counting the fraction upwards from
    // the next lower whole number even below zero. For 5.25 the fraction is 0.25 and 270 degrees
    // remain; for -5.25 it is 0.75 and 90 remain. A result of 360 becomes 0, and a tie goes to the
    // even degree, so 67.5 gives 68.
    struct Case {
        double rotation;
        int degrees;
    };
    // clang-format off
    const Case cases[] = {
        {1957.9959005919, 1},   // 1 January 2000, 12:00
        {-0.0000002, 0},        // just below zero: never 360
        {-87923.7413921, 267},  // Julian Day 0
        {0.0, 0},
        {-0.0, 0},
        {5.0, 0},
        {-5.0, 0},
        {5.25, 270},
        {-5.25, 90},
        {5.9375, 22},   // 22.5 degrees, a tie: to even
        {-0.0625, 22},  // 22.5 degrees
        {-0.1875, 68},  // 67.5 degrees
        {5.0014, 359},  // 359.496
        {5.0013, 0},    // 359.532 rounds to 360, the same meridian as 0
        {-4.9987, 0},
    };
    // clang-format on
    for (const Case &c : cases) EXPECT_EQ(CentralMeridianLongitude(c.rotation), c.degrees) << c.rotation;
}

// Julian Day 0 is noon, so the year's fraction counts 327 full days before 24 November plus a
// half: -4713 + 327.5 / 365 = -4712.10274. The longitude is that of rotation -87923.7413921 in the
// table above.
TEST_F(ConverterTest, JulianDayZeroShowsItsLongitude) {
    Set(ItemJD, "0");
    Run(ItemJD);
    EXPECT_EQ(Text(ItemMessage), "");
    EXPECT_EQ(Text(ItemCMLong), "267");
    EXPECT_EQ(Text(ItemDateUTC), "24.11.-4713");
    EXPECT_EQ(Text(ItemYear), "-4712.10274");
}

// ---- Sunspot numbers -----------------------------------------------------

TEST_F(ConverterTest, SunspotNumberOfTheUtcYear) {
    // The four slots are in no order of years, and count tells how many of them are filled.
    SunspotTable.count = 4;
    SunspotTable.slots[0] = {2000, 1234};
    SunspotTable.slots[1] = {1999, -1};
    // A record for year -1 must be found like the others; a lookup that took -1 for an empty slot
    // would lose it.
    SunspotTable.slots[2] = {-1, 77};
    SunspotTable.slots[3] = {5, 0};
    // Called after the count and the slots are set, and before the first run that looks up a year.
    IndexSunspotRecords(SunspotTable);
    struct Case {
        // Numbers are padded to three columns and widen to four when needed. Zero is a real value
        // and shows as "  0"; only a negative value or a missing record gives the NO DATA text.
        const char *date, *wolf;
    };
    // clang-format off
    const Case cases[] = {
        {"01.01. 2000", "1234"},      // all four digits
        {"31.12. 1999", " NO DATA"},  // a negative value
        {"01.01. 2001", " NO DATA"},  // no record
        {"01.01.-0001", " 77"},       // year -1 is a year like any other
        {"01.01. 0005", "  0"},
    };
    // clang-format on
    for (const Case &c : cases) {
        RunUtc(c.date, "12:00");
        EXPECT_EQ(Text(ItemWolf), c.wolf) << c.date;
    }
    // A local date in another year: the UTC year counts.
    utcOffsetDays = 0.5;
    // With the offset of half a day, 06:00 on 1 January 2001 is 18:00 UTC on 31 December 2000. The
    // record of 2000 must show; by the local year, 2001, there would be no data.
    Set(ItemDateLoc, "01.01. 2001");
    Set(ItemTimeLoc, "06:00");
    Run(ItemDateLoc);
    EXPECT_EQ(Text(ItemWolf), "1234");
}

// ---- Whatever the host writes ----------------------------------------------

// Texts no mask would let through: each editable field, each text, ends
// in exactly one of the recalculation's messages or none, and nothing is
// read or written beyond a Data field (the sanitizer build checks).
TEST_F(ConverterTest, AnyTextInAnyFieldGivesOneMessage) {
    // The messages of the conversion steps are left out on purpose of the check: a text here that
    // ended in one of them fails the test.
    const std::set<std::string> messages = {"",
                                            "Wrong date/time format !",
                                            "This year is not leap !",
                                            "Wrong date/time !",
                                            "Wrong JD format !",
                                            "Wrong CarRot format !",
                                            "Wrong year format !",
                                            "Year out of range [-9999,32767]"};
    // The mix covers blanks, control bytes, bytes above 0x7f, texts too short for their columns,
    // and number forms that C parsers accept, such as "nan" and "inf". 1e5000 exceeds even an
    // 80-bit long double.
    std::vector<std::string> texts = {"",
                                      " ",
                                      "\t1",
                                      "1\t",
                                      "\x01\x02\x03",
                                      "\xff\xfe\x80",
                                      "abcdefghijk",
                                      "01.01",
                                      "0",
                                      "01.01. 2000 trailing text",
                                      "-1",
                                      "$FFFFFFFF",
                                      "1e5000",
                                      "nan",
                                      "inf",
                                      ".",
                                      "e",
                                      "99.99.99999",
                                      "  .  .     "};
    // 511 characters are the longest text that leaves room for the terminator in a field of 512
    // bytes.
    texts.push_back(std::string(511, '9'));
    // These bytes are negative where char is signed, a case that the C character functions do not
    // accept unconverted.
    texts.push_back(std::string(511, '\xb0'));
    const int editable[] = {ItemDateUTC, ItemTimeUTC, ItemDateLoc, ItemTimeLoc, ItemDateJul,
                            ItemJD,      ItemCarRot,  ItemYear,    ItemNow};
    for (int index : editable) {
        for (const std::string &text : texts) {
            SetUp();
            // "&Now" has no text of its own, so the text is used as the captured date, which the
            // run reads through the local date field.
            const int field = index == ItemNow ? ItemDateLoc : index;
            Set(field, text);
            if (index == ItemNow) FixtureNowDate = text;
            Run(index);
            EXPECT_EQ(messages.count(Text(ItemMessage)), 1u) << index << " '" << text << "'";
        }
        // A Data field with no terminator at all.
        SetUp();
        // Every byte of the field is filled, so reading has to stop at the field's size and not at
        // a terminator. The UTC time is filled too, because it is the second half of the UTC and
        // Julian-date inputs.
        std::memset(items[index == ItemNow ? ItemTimeLoc : index].Data, '7', DialogDataSize);
        std::memset(items[ItemTimeUTC].Data, '1', DialogDataSize);
        Run(index);
        EXPECT_EQ(messages.count(Text(ItemMessage)), 1u) << index;
    }
}

TEST_F(ConverterTest, OverlongResultsAreCutToTheField) {
    FarDialogItem item{};
    // The item starts zeroed, which would hide a missing terminator; the fill makes sure that the
    // zero at the end was written by SetItemText.
    std::memset(item.Data, 'x', sizeof item.Data);
    SetItemText(item, std::string(600, 'a'));
    EXPECT_EQ(ItemText(item), std::string(511, 'a'));
    EXPECT_EQ(item.Data[511], '\0');
    // Without a terminator the text is the whole field, one character more than SetItemText can
    // store.
    std::memset(item.Data, 'x', sizeof item.Data);
    EXPECT_EQ(ItemText(item).size(), DialogDataSize);
}

// The shell's saved date and time are such buffers: 12 and 6 bytes.
TEST(SetBufferTextTest, CutsToTheBufferAndTerminates) {
    // size is what the function is told, always less than the real 16 bytes, so the byte just
    // behind the stated end can be inspected. Of "07:05:59", a size of 6 keeps five characters and
    // the terminator.
    struct Case {
        std::size_t size;
        const char *text;
        const char *want;  // the buffer's bytes up to the first untouched one
    };
    // clang-format off
    const Case cases[] = {
        {12, "05.01. 2000", "05.01. 2000"}, {6, "07:05", "07:05"},  {6, "07:05:59", "07:05"},
        {6, "", ""},                        {1, "abc", ""},         {3, "abc", "ab"},
    };
    // clang-format on
    for (const Case &c : cases) {
        char buffer[16];
        // The fill marks untouched bytes and leaves no chance zero, so the string comparison below
        // holds only if the function wrote the terminator itself.
        std::memset(buffer, '#', sizeof buffer);
        SetBufferText(buffer, c.size, c.text);
        EXPECT_STREQ(buffer, c.want) << c.size << " " << c.text;
        EXPECT_EQ(buffer[c.size], '#') << "wrote past " << c.size << " bytes";
    }
    // With a size of 0 there is no room even for the terminator, and nothing may be written.
    // Computing size - 1 without a check would wrap round to a huge unsigned value.
    char untouched = '#';
    SetBufferText(&untouched, 0, "abc");
    EXPECT_EQ(untouched, '#');
}

}  // namespace
