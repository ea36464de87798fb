// CopyToClipboard through a command: the text reaches the command's input
// byte for byte and never a shell.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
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
    std::string line = "$(touch " + marker.string() + "); `touch " + marker.string() + "` | ; & \xff";
    // A quoted file name with a blank in it.
    SetClipboardCommand("tee '" + sink.string() + " x'");
    ClipboardOutcome outcome = CopyText("JD        :  2451545.0000\r\n" + line + "\r\n");
    EXPECT_TRUE(outcome.copied);
    EXPECT_EQ(outcome.description, L"Copied to the clipboard (tee).");
    EXPECT_EQ(Read(sink.string() + " x"), "JD        :  2451545.0000\n" + line + "\n");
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
    // clang-format off
    const Row rows[] = {
        {"false", "Not copied: false failed with exit status 1."},
        {"/nonexistent/zv-copy", "Not copied: cannot start /nonexistent/zv-copy: No such file or directory."},
        {"true", "Copied to the clipboard (true)."},  // reads nothing: no SIGPIPE
        {"sh -c 'kill -9 $$'", "Not copied: sh was ended by signal 9."},
        {"tee 'unclosed", "Not copied: the clipboard command has an unclosed quote or ends in a backslash."},
        // Still running after the short wait, and not reading: left to run.
        {"sleep 3", "Not copied: sleep did not read the whole text."},
    };
    // clang-format on
    for (const Row &row : rows) {
        SetClipboardCommand(row.command);
        std::wstring want(row.description, row.description + std::strlen(row.description));
        EXPECT_EQ(CopyText(std::string(200000, 'x')).description, want) << row.command;
    }
}

TEST_F(ClipboardCommandTest, ASlowCommandIsLeftRunning) {
    // It took the text but has not ended after the short wait.
    std::filesystem::path sink = folder / "slow";
    SetClipboardCommand("sh -c 'cat > " + sink.string() + "; sleep 3'");
    ClipboardOutcome outcome = CopyText("slow\r\n");
    EXPECT_EQ(outcome.description, L"Handed to sh, which is still running.");
    EXPECT_EQ(Read(sink), "slow\n");
}

TEST_F(ClipboardCommandTest, WithoutToolOrTerminalSaysSo) {
    // No command, no display and no open terminal (as in these tests).
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    ClipboardOutcome outcome = CopyText("x");
    EXPECT_FALSE(outcome.copied);
    EXPECT_EQ(outcome.description, L"Not copied: no clipboard tool found and no terminal to send it to.");
}

}  // namespace
