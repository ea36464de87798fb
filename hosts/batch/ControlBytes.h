// Control bytes (below 0x20) found a word at a time: the line reader, the
// input check and the TSV writer all look for them in texts that mostly
// hold none.
#pragma once

#include <cstdint>

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the first byte of a word is its lowest");

// Returns the word with 0x80 in its first byte below 0x20, possibly in
// some bytes after that one, and zero in every byte before it; zero when
// it holds none. A byte takes a borrow only from a byte below 0x20 before
// it, so up to the first such byte every mark is exact. Example: the bytes
// "12\t!" as a 32-bit word give 0x00800000.
template <typename Word>
constexpr Word FirstControlMark(Word word) {
    constexpr Word EveryByte = static_cast<Word>(~Word{0}) / 255;
    return static_cast<Word>((word - EveryByte * 0x20) & ~word & EveryByte * 0x80);
}

// Returns true when a byte of the word is below 0x20.
template <typename Word>
constexpr bool AnyControlByte(Word word) {
    return FirstControlMark(word) != 0;
}

static_assert(FirstControlMark<std::uint32_t>(0x21093231) == 0x00800000, "the tab of \"12\\t!\"");
static_assert(!AnyControlByte<std::uint64_t>(0x20202020FF7F8020) && AnyControlByte<std::uint64_t>(0x2020202020201F20),
              "a blank, 0x7F and bytes above 0x7F are no control bytes, 0x1F is");
