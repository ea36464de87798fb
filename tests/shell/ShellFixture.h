// The module's state reset for each test, with fixed clocks.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "DecimalSeparatorFixture.h"
#include "TestClocks.h"
#include "TestSupport.h"
#include "engine/ItemText.h"
#include "fields/FieldText.h"
#include "fields/Sunspot.h"
#include "platform/Platform.h"
#include "shell/ModuleState.h"

// Readings the fixed clocks give; tests set them.
inline SYSTEMTIME FixedUtcReading{};
inline SYSTEMTIME FixedLocalReading{};
inline std::string ClockCalls;  // "U" and "L", in the order of the readings

// Notes its letter before giving the reading, so a test can check how often and in which order the
// clocks were read.
inline void FixedUtcClock(SYSTEMTIME *reading) {
    ClockCalls += 'U';
    *reading = FixedUtcReading;
}
inline void FixedLocalClock(SYSTEMTIME *reading) {
    ClockCalls += 'L';
    *reading = FixedLocalReading;
}

// The module's state is global and outlives each test's fixture object, so SetUp clears it before
// every test and TearDown takes the clocks and sunspot records out again.
class ShellTest : public ::testing::Test {
protected:
    ScopedDecimalSeparator separator{'.'};  // tests may switch it

    void SetUp() override {
        std::memset(&HostInfo, 0, sizeof HostInfo);
        std::memset(&HostFunctions, 0, sizeof HostFunctions);
        std::memset(ConverterItems, 0, sizeof ConverterItems);
        std::memset(SavedLocalDate, 0, sizeof SavedLocalDate);
        std::memset(SavedLocalTime, 0, sizeof SavedLocalTime);
        UtcOffsetDays = 0;
        SunspotTable.count = 0;
        // Has to follow the change of count, so that the index matches the emptied table and keeps
        // nothing from an earlier test.
        IndexSunspotRecords(SunspotTable);
        // The two readings are three hours and 3 ms apart, but UtcOffsetDays stays 0 until a test
        // calls MeasureUtcOffset.
        FixedUtcReading = Record(2000, 1, 5, 4, 5, 0, 0);
        FixedLocalReading = Record(2000, 1, 5, 7, 5, 0, 3);
        ClockCalls.clear();
        TestUtcClock = FixedUtcClock;
        TestLocalClock = FixedLocalClock;
    }

    void TearDown() override {
        TestUtcClock = nullptr;
        TestLocalClock = nullptr;
        SunspotTable.count = 0;
        IndexSunspotRecords(SunspotTable);
    }

    // Returns a copy, so a text taken before a recalculation can still be compared after it.
    static std::string Text(int index) { return std::string(ItemText(ConverterItems[index])); }
};
