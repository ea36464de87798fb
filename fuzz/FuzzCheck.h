// What the fuzz targets share: a failed check that stops the fuzzer with
// the input it was given, and a reader that takes the input apart.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

// Marks the targets' own reference readings and checks: they are not
// coverage-instrumented, so that the fuzzer steers by the code under test
// alone (and they cost less).
#define FUZZ_ORACLE __attribute__((no_sanitize("coverage"), noinline))

// Prints what broke and aborts; libFuzzer keeps the input as a crash.
[[noreturn]] inline void FuzzFailure(const char *file, int line, const char *condition, const std::string &detail) {
    std::fprintf(stderr, "\n%s:%d: check failed: %s\n%s\n", file, line, condition, detail.c_str());
    std::fflush(stderr);
    std::abort();
}

#define FUZZ_CHECK(condition, detail)                                            \
    do {                                                                         \
        if (!(condition)) FuzzFailure(__FILE__, __LINE__, #condition, (detail)); \
    } while (0)

// Shows bytes with the unprintable ones escaped, for the failure report.
inline std::string Escaped(std::string_view bytes) {
    std::string text = "\"";
    for (unsigned char c : bytes) {
        if (c >= 32 && c < 127 && c != '"' && c != '\\') {
            text += static_cast<char>(c);
        } else {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02X", c);
            text += code;
        }
    }
    return text + "\"";
}

// Hands out the input's bytes front to back; past the end it gives zeros.
class InputReader {
public:
    InputReader(const std::uint8_t *data, std::size_t size) : data_(data), size_(size) {}

    bool empty() const { return position_ >= size_; }
    std::size_t remaining() const { return empty() ? 0 : size_ - position_; }

    std::uint8_t Byte() { return empty() ? 0 : data_[position_++]; }

    template <typename T>
    T Raw() {
        T value{};
        unsigned char bytes[sizeof(T)] = {};
        for (auto &b : bytes) b = Byte();
        std::memcpy(&value, bytes, sizeof(T));
        return value;
    }

    // Up to count bytes.
    std::string_view Bytes(std::size_t count) {
        if (count > remaining()) count = remaining();
        std::string_view piece(reinterpret_cast<const char *>(data_ + position_), count);
        position_ += count;
        return piece;
    }

    std::string_view Rest() { return Bytes(remaining()); }

private:
    const std::uint8_t *data_;
    std::size_t size_;
    std::size_t position_ = 0;
};
