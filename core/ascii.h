// ASCII letters and digits in texts that people write: names of settings,
// keys and values, compared as the registry compares them (without regard
// to the case of ASCII letters), hex digits, command-line switches.
#pragma once

#include <cstddef>

char lowerAscii(char c);

bool sameIgnoringCase(const char* a, size_t aLength, const char* b, size_t bLength);

// The value of a hex digit (either case), -1 for any other character.
int hexDigitValue(char c);
