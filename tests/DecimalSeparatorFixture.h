// Tests that switch DecimalSeparator put the module's value back, however
// the test ends.
#pragma once

#include <gtest/gtest.h>

#include "fields/FieldText.h"

// Sets DecimalSeparator for its lifetime and then restores the value it
// found: a member of a fixture, or a local of one test body.
class ScopedDecimalSeparator {
public:
    explicit ScopedDecimalSeparator(char separator) : saved_(DecimalSeparator) { DecimalSeparator = separator; }
    ~ScopedDecimalSeparator() { DecimalSeparator = saved_; }
    ScopedDecimalSeparator(const ScopedDecimalSeparator &) = delete;
    ScopedDecimalSeparator &operator=(const ScopedDecimalSeparator &) = delete;

private:
    char saved_;
};

// A fixture whose tests start with "." and may set DecimalSeparator freely.
class DecimalSeparatorTest : public ::testing::Test {
private:
    ScopedDecimalSeparator separator_{'.'};
};
