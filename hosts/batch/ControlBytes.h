// Control bytes (below 0x20) found a word at a time: the line reader, the
// input check and the TSV writer all look for them in texts that mostly
// hold none. Short texts, the most common, are read 16 bytes at a time as
// bit masks, and compared 16 bytes at a time.
#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Sixteen bytes as bit masks, bit i for byte i.
struct SixteenByteMasks {
    unsigned control;  // the bytes below 0x20
    unsigned blanks;   // the bytes ' '
};

// Returns the masks of bytes[0, 16). SSE2, which both of our x86 targets
// have, compares the 16 bytes at once: a byte is below 0x20 when the
// unsigned minimum of it and 0x1F is itself. Elsewhere, a byte at a time.
// Example: "12:00" and its terminator, then blanks, give control 0x0020
// (the terminator, byte 5) and blanks 0xFFC0.
inline SixteenByteMasks MasksOfSixteen(const char *bytes) {
#if defined(__SSE2__)
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes));
    const __m128i belowBlank = _mm_cmpeq_epi8(_mm_min_epu8(block, _mm_set1_epi8(0x1F)), block);
    const __m128i blank = _mm_cmpeq_epi8(block, _mm_set1_epi8(' '));
    return {static_cast<unsigned>(_mm_movemask_epi8(belowBlank)), static_cast<unsigned>(_mm_movemask_epi8(blank))};
#else
    SixteenByteMasks masks{0, 0};
    for (unsigned i = 0; i < 16; ++i) {
        const unsigned char byte = static_cast<unsigned char>(bytes[i]);
        masks.control |= (byte < 0x20 ? 1u : 0u) << i;
        masks.blanks |= (byte == ' ' ? 1u : 0u) << i;
    }
    return masks;
#endif
}

// A short text: the bytes before the first byte below 0x20 among 16, and
// where that text lies without the blanks around it. The caller looks at
// the byte at `stop` (a terminator, a line feed) to know that it ends the
// text; the blanks are then its only padding, since a tab, CR or any other
// byte that could pad it is below 0x20.
struct ShortText {
    unsigned stop;   // [0, 16]: the first byte below 0x20; 16 when there is none
    unsigned first;  // [0, stop]: the first that is no blank, `stop` when all are
    unsigned size;   // [0, stop - first]: from `first` to the last that is no blank
};

// Returns the short text at bytes[0, 16). Example: "  12:00", its
// terminator and blanks give stop 7, first 2 and size 5.
inline ShortText ShortTextAt(const char *bytes) {
    const SixteenByteMasks masks = MasksOfSixteen(bytes);
    // A bit above the 16 stands for "no byte below 0x20".
    const unsigned stop = static_cast<unsigned>(__builtin_ctz(masks.control | 1u << 16));
    // The bytes before `stop` that are no blank: bits [0, stop).
    const unsigned shown = ~masks.blanks & ((1u << stop) - 1);
    if (shown == 0) return {stop, stop, 0};
    const unsigned first = static_cast<unsigned>(__builtin_ctz(shown));
    // The highest bit set: 31 - clz, written as 31 ^ clz (the same for clz
    // in [0, 31]), which compilers take as one bit-scan instruction.
    const unsigned last = 31 ^ static_cast<unsigned>(__builtin_clz(shown));
    return {stop, first, last + 1 - first};
}

// Returns true when the zero-terminated texts at a and b are known to be
// the same from their first 16 bytes: those are equal and one of them is
// a zero byte, so both texts end there. False says nothing (the texts may
// still be equal beyond the 16).
inline bool SameShortText(const char *a, const char *b) {
#if defined(__SSE2__)
    const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i *>(a));
    const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i *>(b));
    const unsigned equal = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(first, second)));
    const unsigned zeros = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(first, _mm_setzero_si128())));
    return equal == 0xFFFF && zeros != 0;
#else
    bool ended = false;
    for (unsigned i = 0; i < 16; ++i) {
        if (a[i] != b[i]) return false;
        ended = ended || a[i] == '\0';
    }
    return ended;
#endif
}
