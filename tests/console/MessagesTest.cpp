// Language files: their parsing, the choice of language, the fallbacks,
// and the conversion from the console code page.
#include <gtest/gtest.h>

#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "Messages.h"

namespace {

// A message runs from the first quote of its line to the last, so inner quotes and the blank
// before the closing one are kept, and blanks ahead of the opening quote are dropped. Blank lines
// and comments take no number, but an empty pair of quotes does. The last line, with neither
// closing quote nor line end, still counts.
TEST(LanguageFile, Parses) {
    std::string header;
    std::vector<std::string> messages = ParseLanguageFile(
        ".Language=English,English\r\n\r\n\"First\"\r\n  \"Second \"quoted\" \"\r\n// a comment\r\n\"\"\r\n\"Open",
        &header);
    EXPECT_EQ(header, ".Language=English,English");
    // Fatal, since the indexing below would run past a shorter vector.
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_EQ(messages[0], "First");
    EXPECT_EQ(messages[1], "Second \"quoted\" ");
    EXPECT_EQ(messages[2], "");
    EXPECT_EQ(messages[3], "Open");
}

class EnvironmentTest : public ::testing::Test {
protected:
    // Each value is copied before its variable is removed, as the pointer from getenv may not
    // outlive the change. An empty optional marks a variable that was unset, which differs from
    // one set to an empty text.
    void SetUp() override {
        for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char *value = std::getenv(name);
            saved.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
    }
    // Runs even after a fatal assertion in the test body, so later tests get the environment back.
    void TearDown() override {
        for (const auto &[name, value] : saved) {
            if (value) setenv(name.c_str(), value->c_str(), 1);
            else unsetenv(name.c_str());
        }
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

// The first variable that is not empty decides, in the order LC_ALL, LC_MESSAGES, LANG: a Russian
// LC_MESSAGES beats an English LANG.
TEST_F(EnvironmentTest, ChoosesTheLanguage) {
    struct Row {
        const char *all, *messages, *lang;
        bool russian;
    };
    // clang-format off
    const Row rows[] = {
        {nullptr, nullptr, nullptr, false},
        {nullptr, nullptr, "ru_RU.UTF-8", true},
        {nullptr, nullptr, "en_US.UTF-8", false},
        {nullptr, "ru_RU.KOI8-R", "en_US.UTF-8", true},
        {"C.UTF-8", nullptr, "ru_RU.UTF-8", false},  // LC_ALL wins
        {"", nullptr, "ru", true},                   // an empty variable does not count
    };
    // clang-format on
    for (const Row &row : rows) {
        // A null removes the variable, so nothing is left over from the row before.
        auto set = [](const char *name, const char *value) {
            if (value != nullptr) setenv(name, value, 1);
            else unsetenv(name);
        };
        set("LC_ALL", row.all);
        set("LC_MESSAGES", row.messages);
        set("LANG", row.lang);
        EXPECT_EQ(UserLanguageIsRussian(), row.russian) << (row.lang ? row.lang : "-");
    }
}

TEST_F(EnvironmentTest, FallsBackToEnglishThenToTheModuleName) {
    ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
    // The process number keeps test programs running at once out of each other's folder.
    std::filesystem::path folder = std::filesystem::temp_directory_path() / ("zv-messages-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    // No such module is ever written: its path alone gives the folder and the stem "Sample" of the
    // language files.
    std::string module = (folder / "Sample.so").string();
    // Binary mode keeps the code page bytes and line ends as given. The temporary stream closes at
    // the end of the statement, so the file is complete before it is read.
    auto write = [&](const char *name, const std::string &content) {
        std::ofstream(folder / name, std::ios::binary) << content;
    };

    // No language file: the module's name.
    setenv("LANG", "ru_RU.UTF-8", 1);
    SetMessageModule(module);
    // Only message 0 falls back to the name; other numbers, negative ones included, give an empty
    // text.
    EXPECT_STREQ(HostMessage(0), "Sample");
    EXPECT_STREQ(HostMessage(1), "");
    EXPECT_STREQ(HostMessage(-1), "");

    // English only, asked for Russian: English, converted from code page 437.
    write("SampleEng.lng", ".Language=English,English\r\n\"Caf\x82 menu\"\r\n\"Second\"\r\n");
    SetMessageModule(module);
    EXPECT_STREQ(HostMessage(0), "Caf\u00e9 menu");

    // Russian, in code page 866, with fewer messages than English.
    write("SampleRus.lng", ".Language=Russian,Russian (\x90\xe3\xe1\xe1\xaa\xa8\xa9)\r\n\"\x8c\xa5\xad\xee\"\r\n");
    SetMessageModule(module);
    EXPECT_STREQ(HostMessage(0), "\u041c\u0435\u043d\u044e");  // "Menu" in Russian
    // The fallback works message by message: the Russian file ends after number 0, so number 1
    // comes from the English one, and number 2 is in neither.
    EXPECT_STREQ(HostMessage(1), "Second");
    EXPECT_STREQ(HostMessage(2), "");

    setenv("LANG", "en_GB.UTF-8", 1);
    SetMessageModule(module);
    const char *first = HostMessage(0);
    EXPECT_STREQ(first, "Caf\u00e9 menu");
    // Compares the addresses, not the characters.
    EXPECT_EQ(HostMessage(0), first);  // the same text, still valid
    std::filesystem::remove_all(folder);
}

}  // namespace
