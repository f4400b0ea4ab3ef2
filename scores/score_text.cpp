/*
 * Builds clock text in layers: SecondsClockText splits the seconds, ClockText joins the two parts,
 * and TwoDigits pads each.
 */
#include "scores/score_text.h"

namespace korvel {

std::string TwoDigits(long long value) {
    // Unsigned magnitude: the most negative value has no positive counterpart.
    unsigned long long magnitude = value < 0 ? 0ull - static_cast<unsigned long long>(value)
                                             : static_cast<unsigned long long>(value);
    std::string digits = std::to_string(magnitude);
    // Padding comes before the sign, so a minus does not count as a digit.
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return value < 0 ? "-" + digits : digits;
}

std::string ClockText(long long minutes, long long seconds) {
    return TwoDigits(minutes) + ":" + TwoDigits(seconds);
}

std::string SecondsClockText(int totalSeconds) {
    return ClockText(totalSeconds / 60, totalSeconds % 60);
}

}  // namespace korvel
