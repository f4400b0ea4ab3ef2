// Text of whole numbers on score and clock labels: the "00" pattern (at least two digits,
// zero-padded, a minus sign before negative values) and the "mm:ss" clock built from it.
// Used by the best-score record and the game controller's clock.
#pragma once

#include <string>

namespace korvel {

// 7 -> "07", 123 -> "123", -5 -> "-05".
std::string TwoDigits(long long value);
// TwoDigits(minutes) + ":" + TwoDigits(seconds).
std::string ClockText(long long minutes, long long seconds);
// Whole seconds as minutes and seconds (integer division and remainder, towards zero):
// 754 -> "12:34", 3600 -> "60:00".
std::string SecondsClockText(int totalSeconds);

}  // namespace korvel
