// CopyToClipboard through a command: the text reaches the command's input
// byte for byte and never a shell.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "Clipboard.h"

namespace {

class ClipboardCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() / ("zv-clipboard-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        unsetenv("ZENTROVEL_CLIPBOARD_COMMAND");
    }
    void TearDown() override {
        SetClipboardCommand("");
        unsetenv("ZENTROVEL_CLIPBOARD_COMMAND");
        std::filesystem::remove_all(folder);
    }
    std::string Read(const std::filesystem::path &path) {
        std::ifstream file(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    }
    std::filesystem::path folder;
};

TEST_F(ClipboardCommandTest, HandsTheTextToTheCommand) {
    std::filesystem::path sink = folder / "sink";
    std::filesystem::path marker = folder / "marker";
    // Shell syntax in the text stays text.
    std::string text = "JD        :  2451545.0000\r\n$(touch " + marker.string() + "); `touch " + marker.string() +
                       "` | ; & \xff";
    SetClipboardCommand("tee " + sink.string());
    ClipboardOutcome outcome = CopyText(text);
    EXPECT_TRUE(outcome.copied) << outcome.description;
    EXPECT_EQ(outcome.description, "Copied to the clipboard (tee).");
    EXPECT_EQ(Read(sink), text);
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST_F(ClipboardCommandTest, TheOptionWinsOverTheEnvironment) {
    std::filesystem::path fromOption = folder / "option";
    std::filesystem::path fromEnvironment = folder / "environment";
    setenv("ZENTROVEL_CLIPBOARD_COMMAND", ("tee " + fromEnvironment.string()).c_str(), 1);
    EXPECT_TRUE(CopyText("one").copied);
    EXPECT_EQ(Read(fromEnvironment), "one");
    SetClipboardCommand("tee " + fromOption.string());
    EXPECT_TRUE(CopyText("two").copied);
    EXPECT_EQ(Read(fromOption), "two");
    EXPECT_EQ(Read(fromEnvironment), "one");
}

TEST_F(ClipboardCommandTest, ReportsFailures) {
    struct Row {
        const char *command;
        const char *description;
    };
    const Row rows[] = {
        {"false", "Could not copy: false failed (exit status 1)."},
        {"/nonexistent/zv-copy", "Could not copy: cannot start /nonexistent/zv-copy: No such file or directory."},
        {"true", "Copied to the clipboard (true)."},  // reads nothing: no SIGPIPE
    };
    for (const Row &row : rows) {
        SetClipboardCommand(row.command);
        EXPECT_EQ(CopyText(std::string(200000, 'x')).description, row.description);
    }
}

}  // namespace
