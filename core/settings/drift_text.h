// The clock deviation as text: hundredths of a second per day, written
// with two decimals and the user's decimal separator.
#pragma once

#include <cstdint>

extern char decimalSeparator;

// Takes the user's decimal separator from the regional settings; the full
// stop where there is no usable one.
void readDecimalSeparator();

// At most 12 characters and the terminator.
struct TuneText {
    char text[13];
};

TuneText formatTune(int32_t value);

// The longest text that parseTune reads; the rest is ignored.
constexpr int kTuneTextLimit = 49;

// Every text yields a value. A number too large for hundredths in 32 bits
// saturates at the largest or the smallest value.
int32_t parseTune(const char* text);
