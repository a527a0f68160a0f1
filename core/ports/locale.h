// Locale port: how the user writes numbers.
#pragma once

// The decimal separator of the user's regional settings: a text of one to
// three characters, put into separator with its terminator. False when
// there is none to be had or it is longer; separator is then left alone.
bool localeDecimalSeparator(char separator[4]);
