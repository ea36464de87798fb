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
    // clang-format off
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
    // clang-format on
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

TEST(Hotkey, CyrillicLettersOnTheSameKey) {
    // Every hotkey of the converter, typed with the Russian layout, either case.
    // clang-format off
    const std::pair<wchar_t, const wchar_t *> rows[] = {
        {L'D', L"вВ"}, {L'L', L"дД"}, {L'u', L"гГ"}, {L'J', L"оО"}, {L'R', L"кК"},
        {L'Y', L"нН"}, {L'N', L"тТ"}, {L'C', L"сС"},
    };
    // clang-format on
    for (const auto &[hotkey, typed] : rows)
        for (const wchar_t *letter = typed; *letter != 0; ++letter) EXPECT_TRUE(HotkeyMatches(hotkey, *letter));
    EXPECT_FALSE(HotkeyMatches(L'J', L'д'));
    EXPECT_TRUE(HotkeyMatches(L'Ж', L'ж'));  // a Cyrillic hotkey itself still matches
}

TEST(Clipboard, SplitsCommandsByShellWords) {
    struct Row {
        const char *command;
        std::vector<std::string> arguments;
    };
    // clang-format off
    const Row rows[] = {
        {"", {}},
        {"   ", {}},
        {"tee", {"tee"}},
        {"  tee  /tmp/a\tb ", {"tee", "/tmp/a", "b"}},
        {"sh -c 'x y'", {"sh", "-c", "x y"}},
        {"tee '/tmp/my file'", {"tee", "/tmp/my file"}},
        {"tee \"/tmp/my file\"", {"tee", "/tmp/my file"}},
        {"tee /tmp/my\\ file", {"tee", "/tmp/my file"}},
        {"a'b'\"c\"d", {"abcd"}},                             // quotes join into one word
        {"x '' \"\"", {"x", "", ""}},                          // empty words stay
        {"echo \"a\\\"b\\\\c\\$d\\e\"", {"echo", "a\"b\\c$d\\e"}},  // \ keeps only " \ $ ` in "..."
        {"echo 'a\\b'", {"echo", "a\\b"}},                     // nothing is special in '...'
        {"echo $HOME `id` *", {"echo", "$HOME", "`id`", "*"}}, // nothing is expanded
        {"a\\\nb", {"ab"}},                                    // backslash and line end go
    };
    // clang-format on
    for (const Row &row : rows) {
        std::vector<std::string> words{"stale"};
        EXPECT_TRUE(SplitCommand(row.command, words)) << row.command;
        EXPECT_EQ(words, row.arguments) << row.command;
    }
    for (const char *bad : {"tee 'open", "tee \"open", "tee end\\", "\"a\\\""}) {
        std::vector<std::string> words{"kept"};
        EXPECT_FALSE(SplitCommand(bad, words)) << bad;
        EXPECT_EQ(words, std::vector<std::string>{"kept"}) << bad;
    }
}

TEST(Clipboard, LineEndsForLinux) {
    EXPECT_EQ(UnixLineEnds("a\r\nb\r\n\r\nc"), "a\nb\n\nc");
    EXPECT_EQ(UnixLineEnds("a\rb\n\r"), "a\rb\n\r");  // only CR LF pairs change
}

TEST(Clipboard, Base64) {
    // RFC 4648's test vectors, and a byte above 127.
    // clang-format off
    const std::pair<std::string, std::string> rows[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},       {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"\xff\r\n", "/w0K"},
    };
    // clang-format on
    for (const auto &[bytes, encoded] : rows) EXPECT_EQ(Base64(bytes), encoded);
}

}  // namespace
