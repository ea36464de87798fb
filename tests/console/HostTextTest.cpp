// The host's own texts: both languages have every text, with the same
// placeholders, and the language follows the user's choice.
#include <gtest/gtest.h>

#include <clocale>
#include <set>
#include <string>

#include "HostText.h"

namespace {

// Checks the host's texts in both languages, the filling of placeholders and the test for a
// charset with Cyrillic. The placeholders %1 to %9 are gathered in a multiset, so a translation
// may reorder them but must repeat each one equally often. The chosen language outlives a call, so
// the tests select one before reading a text and go back to English at the end.
std::multiset<std::wstring> Placeholders(const std::wstring &text) {
    std::multiset<std::wstring> found;
    // Adding to i instead of subtracting from the size keeps an empty text from wrapping around.
    for (std::size_t i = 0; i + 1 < text.size(); ++i)
        if (text[i] == L'%' && text[i + 1] >= L'1' && text[i + 1] <= L'9') found.insert(text.substr(i, 2));
    return found;
}

TEST(HostText, BothLanguagesHaveEveryTextWithTheSamePlaceholders) {
    for (int id = 0; id < static_cast<int>(HostText::Count); ++id) {
        SelectHostLanguage(false);
        std::wstring english = Text(static_cast<HostText>(id));
        SelectHostLanguage(true);
        std::wstring russian = Text(static_cast<HostText>(id));
        EXPECT_FALSE(english.empty()) << id;
        EXPECT_FALSE(russian.empty()) << id;
        EXPECT_NE(english, russian) << id << " is not translated";
        EXPECT_EQ(Placeholders(english), Placeholders(russian)) << id;
    }
    SelectHostLanguage(false);
}

TEST(HostText, FillsPlaceholdersInOrder) {
    SelectHostLanguage(false);
    EXPECT_EQ(TextWith(HostText::TooSmallSizes, {L"42", L"13", L"30", L"10"}), L"need 42x13, have 30x10");
    EXPECT_EQ(TextWith(HostText::Copied, {L"%2"}), L"Copied to the clipboard (%2).");  // values are not re-read
    EXPECT_EQ(TextWith(HostText::Copied, {}), L"Copied to the clipboard (%1).");       // a missing value stays marked
    SelectHostLanguage(true);
    EXPECT_EQ(Text(HostText::MenuTitle), L"Модули");
    SelectHostLanguage(false);
    EXPECT_EQ(Text(HostText::MenuTitle), L"Plugins");
}

TEST(HostText, CyrillicOnlyWhereTheCharsetHasIt) {
    // setlocale returns null when the locale isn't installed, and the check after it would then
    // judge the previous one.
    ASSERT_NE(std::setlocale(LC_CTYPE, "C"), nullptr);
    EXPECT_FALSE(CharsetShowsCyrillic());
    ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
    EXPECT_TRUE(CharsetShowsCyrillic());
}

}  // namespace
