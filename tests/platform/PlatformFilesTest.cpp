// The platform's file calls on what a folder may hold under the data file's
// name: only a regular file is read, never for ever, never without end.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace {

class PlatformFilesTest : public ::testing::Test {
protected:
    std::string folder;
    std::string path;

    void SetUp() override {
        char pattern[] = "/tmp/zv_platform_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        path = folder + "/yearly.plt";
    }
    void TearDown() override {
        unlink(path.c_str());
        rmdir(folder.c_str());
    }

    // Reads the whole file through a small buffer; returns the byte count,
    // or -1 on a read error.
    static long long ReadAll(PlatformFile *file) {
        std::vector<char> buffer(64 * 1024);
        long long total = 0;
        for (;;) {
            const long count = ReadFileBytes(file, buffer.data(), buffer.size());
            if (count <= 0) return count < 0 ? -1 : total;
            total += count;
        }
    }
};

// None of these is a regular file: not present, and not opened even when
// asked directly (the open must not wait for a FIFO's writer).
TEST_F(PlatformFilesTest, OnlyARegularFileIsOpened) {
    struct Case {
        const char *what;
        bool (*make)(const std::string &path);
    };
    // clang-format off
    const Case cases[] = {
        {"a FIFO", [](const std::string &p) { return mkfifo(p.c_str(), 0600) == 0; }},
        {"a link to /dev/zero", [](const std::string &p) { return symlink("/dev/zero", p.c_str()) == 0; }},
        {"a link to the character device /dev/null",
         [](const std::string &p) { return symlink("/dev/null", p.c_str()) == 0; }},
        {"a directory", [](const std::string &p) { return mkdir(p.c_str(), 0700) == 0; }},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.make(path));
        EXPECT_FALSE(FileIsPresent(path.c_str()));
        PlatformFile *file = OpenFileForReading(path.c_str());
        EXPECT_EQ(file, nullptr);
        CloseFile(file);
        if (unlink(path.c_str()) != 0) rmdir(path.c_str());
    }
    // The devices themselves, by their own names.
    EXPECT_FALSE(FileIsPresent("/dev/zero"));
    EXPECT_EQ(OpenFileForReading("/dev/zero"), nullptr);
    EXPECT_EQ(OpenFileForReading("/dev/null"), nullptr);
}

// A file far larger than the cap (sparse: it takes no room on the disk)
// reads as ended after FileReadLimit bytes; a smaller one reads whole.
TEST_F(PlatformFilesTest, ReadingStopsAtTheCap) {
    const long long sizes[] = {0,
                               1000,
                               static_cast<long long>(FileReadLimit) - 1,
                               static_cast<long long>(FileReadLimit),
                               static_cast<long long>(FileReadLimit) + 1,
                               4LL << 30};
    for (long long size : sizes) {
        SCOPED_TRACE(size);
        const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(descriptor, 0);
        ASSERT_EQ(ftruncate(descriptor, static_cast<off_t>(size)), 0);
        close(descriptor);
        ASSERT_TRUE(FileIsPresent(path.c_str()));
        PlatformFile *file = OpenFileForReading(path.c_str());
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(ReadAll(file), std::min(size, static_cast<long long>(FileReadLimit)));
        // Ended for good: another read gives nothing either.
        char byte = 0;
        EXPECT_EQ(ReadFileBytes(file, &byte, 1), 0);
        CloseFile(file);
    }
}

}  // namespace
