// Hotkey marks and the host's small text helpers.
#include <gtest/gtest.h>

#include <string>

#include "Clipboard.h"
#include "Hotkey.h"

namespace {

TEST(Hotkey, ParsesTheFirstMark) {
    struct Row {
        const wchar_t *raw;
        const wchar_t *text;
        int position;
        wchar_t hotkey;
    };
    const Row rows[] = {
        {L"&DateUTC   :", L"DateUTC   :", 0, L'D'},
        {L"Date&Loc   :", L"DateLoc   :", 4, L'L'},
        {L"DateJ&ul   :", L"DateJul   :", 5, L'u'},
        {L"WolfNumber:", L"WolfNumber:", -1, 0},
        {L"a&b&c", L"ab&c", 1, L'b'},  // a second mark stays
        {L"abc&", L"abc", -1, 0},      // a mark at the end marks nothing
        {L"& x", L" x", -1, 0},        // nor one before a blank
        {L"", L"", -1, 0},
    };
    for (const Row &row : rows) {
        LabelText label = ParseLabel(row.raw);
        EXPECT_EQ(label.text, row.text);
        EXPECT_EQ(label.hotkeyPosition, row.position);
        EXPECT_EQ(label.hotkey, row.hotkey);
    }
}

TEST(Hotkey, MatchesWithoutCase) {
    EXPECT_TRUE(HotkeyMatches(L'J', L'j'));
    EXPECT_TRUE(HotkeyMatches(L'u', L'U'));
    EXPECT_FALSE(HotkeyMatches(L'J', L'k'));
    EXPECT_FALSE(HotkeyMatches(0, 0));
}

TEST(Clipboard, SplitsCommandsAtBlanks) {
    struct Row {
        const char *command;
        std::vector<std::string> arguments;
    };
    const Row rows[] = {
        {"", {}},
        {"   ", {}},
        {"tee", {"tee"}},
        {"  tee  /tmp/a\tb ", {"tee", "/tmp/a", "b"}},
        {"sh -c 'x y'", {"sh", "-c", "'x", "y'"}},  // no shell quoting
    };
    for (const Row &row : rows) EXPECT_EQ(SplitCommand(row.command), row.arguments) << row.command;
}

TEST(Clipboard, Base64) {
    // RFC 4648's test vectors, and a byte above 127.
    const std::pair<std::string, std::string> rows[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},       {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"\xff\r\n", "/w0K"},
    };
    for (const auto &[bytes, encoded] : rows) EXPECT_EQ(Base64(bytes), encoded);
}

}  // namespace
