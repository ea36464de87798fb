// A converter dialog's items laid out as the shell builds them, for driving
// the recalculation without the shell.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/Recalculate.h"
#include "fields/FieldText.h"
#include "fields/Sunspot.h"

// The saved local texts that the fake CaptureNow writes; tests set the
// moment it takes.
inline char FixtureSavedDate[12];
inline char FixtureSavedTime[6];
inline std::string FixtureNowDate = "05.01. 2000";
inline std::string FixtureNowTime = "07:05";
inline int FixtureCaptureCount = 0;

inline void FixtureCaptureNow() {
    ++FixtureCaptureCount;
    std::snprintf(FixtureSavedDate, sizeof FixtureSavedDate, "%s", FixtureNowDate.c_str());
    std::snprintf(FixtureSavedTime, sizeof FixtureSavedTime, "%s", FixtureNowTime.c_str());
}

inline std::vector<std::string> FixtureClipboard;

inline int FixtureCopyToClipboard(const char *text) {
    FixtureClipboard.emplace_back(text);
    return 1;
}

class ConverterTest : public ::testing::Test {
protected:
    FarDialogItem items[ConverterItemCount]{};
    double utcOffsetDays = 0.125;

    void SetUp() override {
        savedSeparator = DecimalSeparator;
        DecimalSeparator = '.';
        SunspotTable.count = 0;
        FixtureNowDate = "05.01. 2000";
        FixtureNowTime = "07:05";
        FixtureCaptureCount = 0;
        FixtureClipboard.clear();
        std::memset(FixtureSavedDate, 0, sizeof FixtureSavedDate);
        std::memset(FixtureSavedTime, 0, sizeof FixtureSavedTime);
        // Rows and labels as the dialog has them: the export joins by row.
        const struct { int index; int row; const char *text; } layout[] = {
            {1, 2, "&DateUTC   :"}, {2, 2, ""}, {3, 2, ""},      {4, 2, "(   )"},
            {5, 3, "Date&Loc   :"}, {6, 3, ""}, {7, 3, ""},      {8, 3, "(   )"},
            {9, 4, "DateJ&ul   :"}, {10, 4, ""}, {11, 5, "&JD        :"}, {12, 5, ""},
            {13, 6, "Car&Rot    :"}, {14, 6, ""}, {15, 6, "CMLong:"}, {16, 6, ""},
            {17, 7, "&Year      :"}, {18, 7, ""}, {19, 8, "WolfNumber:"}, {20, 8, ""},
            {21, 10, "&Now"}, {22, 10, "&Copy"}, {23, 11, ""},
        };
        for (const auto &entry : layout) {
            items[entry.index].Y1 = entry.row;
            Set(entry.index, entry.text);
        }
    }

    void TearDown() override { DecimalSeparator = savedSeparator; }

    ConverterContext Context() {
        return ConverterContext{items, utcOffsetDays, FixtureSavedDate, FixtureSavedTime, FixtureCaptureNow,
                                FixtureCopyToClipboard};
    }

    void Set(int index, const std::string &text) {
        std::memset(items[index].Data, 0, sizeof items[index].Data);
        std::memcpy(items[index].Data, text.data(), text.size());
    }

    std::string Text(int index) const { return std::string(ItemText(items[index])); }

    void Run(int index) { Recalculate(Context(), index); }

    // Types a date and time into the UTC fields and confirms the date.
    void RunUtc(const std::string &date, const std::string &time) {
        Set(ItemDateUTC, date);
        Set(ItemTimeUTC, time);
        Run(ItemDateUTC);
    }

    std::vector<std::string> AllTexts() const {
        std::vector<std::string> texts;
        for (int i = 0; i < ConverterItemCount; ++i) texts.push_back(Text(i));
        return texts;
    }

private:
    char savedSeparator = '.';
};
