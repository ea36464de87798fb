// The whole-millisecond rounding of a decoded instant does not follow the
// FPU's rounding mode, which a host may have changed.
#include <gtest/gtest.h>

#include <cfenv>

#include "TestSupport.h"
#include "mCalendar/mCalendar.h"

namespace {

TEST(RoundingMode, DecodedMinutesDoNotDependOnIt) {
    const int modes[] = {FE_TONEAREST, FE_TOWARDZERO, FE_DOWNWARD, FE_UPWARD};
    for (int mode : modes) {
        int wrong = 0;
        for (int minute = 0; minute < 1440; ++minute) {
            volatile double jd = DateToJD(Record(2024, 3, 1, minute / 60, minute % 60));  // encoded to the nearest
            std::fesetround(mode);
            SYSTEMTIME decoded = JDToDate(jd);
            std::fesetround(FE_TONEAREST);
            if (decoded.wHour * 60 + decoded.wMinute != minute || decoded.wSecond != 0 || decoded.wMilliseconds != 0)
                ++wrong;
        }
        EXPECT_EQ(wrong, 0) << "rounding mode " << mode;
    }
}

}  // namespace
