// Item texts: their length read from Data, and texts written over
// themselves (SetBufferText reads the whole text before it writes,
// whichever way the two overlap and however long).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/ItemText.h"

namespace {

TEST(SetBufferTextOverlap, TextWithinTheBufferMovesWhole) {
    for (std::size_t length = 0; length <= 40; ++length) {
        std::string want;
        for (std::size_t i = 0; i < length; ++i) want += static_cast<char>('a' + i % 26);
        for (int offset : {-7, -1, 1, 7}) {
            char storage[256];
            std::memset(storage, '#', sizeof storage);
            // The text at 100 + offset, the buffer at 100: later or earlier.
            char *const buffer = storage + 100;
            std::memcpy(buffer + offset, want.data(), length);
            SetBufferText(buffer, 120, {buffer + offset, length});
            EXPECT_EQ(std::string(buffer), want) << length << " at " << offset;
        }
    }
}

// An item's text ends at its first zero byte, wherever that lies and
// whatever follows it, or at the end of Data when there is none.
TEST(ItemTextLength, EndsAtTheFirstTerminatorOrTheEndOfData) {
    FarDialogItem item{};
    for (std::size_t length = 0; length <= DialogDataSize; ++length) {
        std::memset(item.Data, 'x', sizeof item.Data);
        if (length < DialogDataSize) item.Data[length] = '\0';
        if (length + 1 < DialogDataSize) item.Data[length + 1] = '\0';  // a second terminator changes nothing
        const std::string_view text = ItemText(item);
        EXPECT_EQ(text.data(), item.Data);
        EXPECT_EQ(text.size(), length);
    }
}

}  // namespace
