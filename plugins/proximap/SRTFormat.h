#ifndef KORV_PLUGINS_PROXIMAP_SRTFORMAT_H
#define KORV_PLUGINS_PROXIMAP_SRTFORMAT_H

// Text helpers of the smart range tool's labels and lists.

#include <string>

// printf-style formatting into a string.
std::string srtFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The nearest whole number, halves away from zero (add 0.5, or subtract it when
// negative, then drop the fraction). A value that is not a number gives 0; values
// beyond the range of long long are clamped to it.
long long srtRoundHalfAway(double value);

#endif
