// Loading "yearly.plt" from the module's folder, and finding that folder.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "fields/Sunspot.h"
#include "fields/SunspotText.h"

namespace {

TEST(SunspotPathTest, FileBesideTheModule) {
    struct Case {
        const char *module, *path;
    };
    // clang-format off
    const Case cases[] = {
        {"/opt/zv/Zentrovel.so", "/opt/zv/yearly.plt"},
        {"/Zentrovel.so", "/yearly.plt"},
        {"Zentrovel.so", "/yearly.plt"},  // no folder at all
        {"", "/yearly.plt"},
        {"relative/dir/Zentrovel.so", "relative/dir/yearly.plt"},
        {"/opt/zv/", "/opt/zv/yearly.plt"},
        {"//Zentrovel.so", "///yearly.plt"},  // a separator after a separator stays
        {"/a//Zentrovel.so", "/a///yearly.plt"},
    };
    // clang-format on
    for (const Case &c : cases) EXPECT_EQ(SunspotPathFor(c.module), c.path) << c.module;
    EXPECT_EQ(SunspotPathFor(nullptr), "/yearly.plt");
}

// The host's ModuleName is 260 bytes: a name of 259 characters, and one
// that fills all 260 without a terminator, are read only that far.
TEST(SunspotPathTest, LongModuleNames) {
    std::string name259 = "/" + std::string(246, 'd') + "/Zentrovel.s";
    ASSERT_EQ(name259.size(), 259u);
    EXPECT_EQ(SunspotPathFor(name259.c_str()), "/" + std::string(246, 'd') + "/yearly.plt");

    // 260 bytes, the last folder mark inside them, more text behind them.
    char unterminated[300];
    std::memset(unterminated, 'x', sizeof unterminated);
    unterminated[0] = '/';
    unterminated[250] = '/';
    unterminated[280] = '/';  // beyond the 260 bytes: never seen
    EXPECT_EQ(SunspotPathFor(unterminated), std::string(unterminated, 250) + "/yearly.plt");

    // A heap block of exactly 260 bytes: the sanitizer build sees any read past it.
    char *exact = static_cast<char *>(std::malloc(260));
    std::memset(exact, 'y', 260);
    exact[0] = '/';
    EXPECT_EQ(SunspotPathFor(exact), "/yearly.plt");
    std::free(exact);
}

class SunspotFileTest : public ::testing::Test {
protected:
    std::string folder;
    std::string module;

    void SetUp() override {
        char pattern[] = "/tmp/zv_sunspot_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        module = folder + "/Zentrovel.so";
        SunspotTable.count = 99;  // whatever was there before
    }

    void TearDown() override {
        const std::string data = folder + "/yearly.plt";
        chmod(data.c_str(), 0600);
        std::remove(data.c_str());
        rmdir(data.c_str());
        rmdir(folder.c_str());
        SunspotTable.count = 0;
        IndexSunspotRecords(SunspotTable);
    }

    void Write(const std::string &text) {
        std::ofstream file(folder + "/yearly.plt", std::ios::binary);
        file << text;
    }
};

TEST_F(SunspotFileTest, MissingFileLeavesAnEmptyTable) {
    EXPECT_EQ(LoadSunspotTable(module.c_str()), folder + "/yearly.plt");
    EXPECT_EQ(SunspotTable.count, 0);
    EXPECT_EQ(LookupSunspot(2000), -1);
}

TEST_F(SunspotFileTest, DirectoryOfThatNameIsNoFile) {
    ASSERT_EQ(mkdir((folder + "/yearly.plt").c_str(), 0700), 0);
    LoadSunspotTable(module.c_str());
    EXPECT_EQ(SunspotTable.count, 0);
}

TEST_F(SunspotFileTest, UnreadableFileLeavesAnEmptyTable) {
    Write("1700 5\r\n");
    chmod((folder + "/yearly.plt").c_str(), 0);
    if (std::FILE *probe = std::fopen((folder + "/yearly.plt").c_str(), "rb")) {
        std::fclose(probe);
        GTEST_SKIP() << "running with the rights to read any file";
    }
    LoadSunspotTable(module.c_str());
    EXPECT_EQ(SunspotTable.count, 0);
}

TEST_F(SunspotFileTest, LongFileLoadsTheFirst3000Records) {
    std::string text;
    for (int i = 0; i < 3500; ++i) text += std::to_string(1000 + i) + "     " + std::to_string(i % 250) + ".0\r\n";
    Write(text);
    LoadSunspotTable(module.c_str());
    EXPECT_EQ(SunspotTable.count, 3000);
    EXPECT_EQ(LookupSunspot(3999), 3999 % 250);
    EXPECT_EQ(LookupSunspot(4000), -1);
}

// Records straddle the reader's buffer: the same as reading from memory.
TEST_F(SunspotFileTest, FileReadsAsTheSameTextInMemory) {
    std::string text;
    for (int i = 0; i < 1500; ++i) text += std::to_string(i) + (i % 3 ? "\t" : "   ") + std::to_string(i % 97) + ".5\n";
    text +=
        "9999 1 junk\r\n\x1a"
        "10000 2\r\n";
    Write(text);
    LoadSunspotTable(module.c_str());
    static SunspotRecords memory;
    ParseSunspotText(memory, text.data(), text.size());
    ASSERT_EQ(SunspotTable.count, 1501);
    ASSERT_EQ(memory.count, 1501);
    for (int i = 0; i < memory.count; ++i) {
        EXPECT_EQ(SunspotTable.slots[i].year, memory.slots[i].year);
        EXPECT_EQ(SunspotTable.slots[i].value, memory.slots[i].value);
    }
}

// A file saved by a text editor as UTF-8 starts with the mark EF BB BF.
TEST_F(SunspotFileTest, FileWithAUtf8MarkReadsWhole) {
    Write(
        "\xEF\xBB\xBF"
        "1700 5.0\r\n1701 11.0\r\n1702 16.0\r\n");
    LoadSunspotTable(module.c_str());
    EXPECT_EQ(SunspotTable.count, 3);
    EXPECT_EQ(LookupSunspot(1700), 5);
    EXPECT_EQ(LookupSunspot(1702), 16);
}

// A bad record closes the file too: it can be removed and written again.
TEST_F(SunspotFileTest, FileIsClosedAfterABadRecord) {
    Write("1700 5.0\r\n1701 x\r\n");
    LoadSunspotTable(module.c_str());
    EXPECT_EQ(SunspotTable.count, 1);
    EXPECT_EQ(LookupSunspot(1701), -1);
    Write("1701 11\r\n");
    LoadSunspotTable(module.c_str());
    EXPECT_EQ(LookupSunspot(1701), 11);
}

TEST_F(SunspotFileTest, EveryLoadStartsFromAnEmptyTable) {
    Write("1700 5\r\n1701 6\r\n");
    LoadSunspotTable(module.c_str());
    EXPECT_EQ(SunspotTable.count, 2);
    Write("Year Value\r\n1700 5\r\n");
    LoadSunspotTable(module.c_str());
    EXPECT_EQ(SunspotTable.count, 0);
    EXPECT_EQ(LookupSunspot(1700), -1);
}

TEST(ShippedSunspotFileTest, LoadsEveryYearFrom1700To2012) {
    LoadSunspotTable(ZV_SOURCE_DIR "/data/Zentrovel.so");
    EXPECT_EQ(SunspotTable.count, 313);
    EXPECT_EQ(SunspotTable.slots[0].year, 1700);
    EXPECT_EQ(SunspotTable.slots[312].year, 2012);
    EXPECT_EQ(LookupSunspot(1700), 5);
    EXPECT_EQ(LookupSunspot(1699), -1);
    EXPECT_EQ(LookupSunspot(2013), -1);
    SunspotTable.count = 0;
    IndexSunspotRecords(SunspotTable);
}

}  // namespace
