// A converter dialog's items laid out as the shell builds them, for driving
// the recalculation without the shell.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "DecimalSeparatorFixture.h"
#include "FailingCalendar.h"
#include "engine/ItemText.h"
#include "engine/Recalculate.h"
#include "fields/FieldText.h"
#include "fields/Sunspot.h"
#include "plugin/ConverterItemMap.h"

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
    ScopedDecimalSeparator separator{'.'};  // tests may switch it
    FarDialogItem items[ConverterItemCount]{};
    double utcOffsetDays = 0.125;

    void SetUp() override {
        FailingCalendar = {};
        SunspotTable.count = 0;
        IndexSunspotRecords(SunspotTable);
        FixtureNowDate = "05.01. 2000";
        FixtureNowTime = "07:05";
        FixtureCaptureCount = 0;
        FixtureClipboard.clear();
        std::memset(FixtureSavedDate, 0, sizeof FixtureSavedDate);
        std::memset(FixtureSavedTime, 0, sizeof FixtureSavedTime);
        // Rows and labels as the dialog has them: the export joins by row.
        // Each label is the item just before its field.
        // clang-format off
        const struct { int index; int row; const char *text; } layout[] = {
            {ItemDateUTC - 1, 2, "&DateUTC   :"}, {ItemDateUTC, 2, ""}, {ItemTimeUTC, 2, ""}, {ItemDowUTC, 2, "(   )"},
            {ItemDateLoc - 1, 3, "Date&Loc   :"}, {ItemDateLoc, 3, ""}, {ItemTimeLoc, 3, ""}, {ItemDowLoc, 3, "(   )"},
            {ItemDateJul - 1, 4, "DateJ&ul   :"}, {ItemDateJul, 4, ""},
            {ItemJD - 1, 5, "&JD        :"},      {ItemJD, 5, ""},
            {ItemCarRot - 1, 6, "Car&Rot    :"},  {ItemCarRot, 6, ""},  {ItemCMLong - 1, 6, "CMLong:"}, {ItemCMLong, 6, ""},
            {ItemYear - 1, 7, "&Year      :"},    {ItemYear, 7, ""},
            {ItemWolf - 1, 8, "WolfNumber:"},     {ItemWolf, 8, ""},
            {ItemNow, 10, "&Now"},                {ItemCopy, 10, "&Copy"}, {ItemMessage, 11, ""},
        };
        // clang-format on
        for (const auto &entry : layout) {
            items[entry.index].Y1 = entry.row;
            Set(entry.index, entry.text);
        }
    }

    ConverterContext Context() {
        return ConverterContext{
            items, utcOffsetDays, FixtureSavedDate, FixtureSavedTime, FixtureCaptureNow, FixtureCopyToClipboard};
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
};
