// Scalar helpers shared by the math types: clamping, interpolation, rounding, degrees.
#pragma once

#include <cmath>

namespace korvel {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;

constexpr float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
constexpr int Clamp(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
constexpr float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}
// t is limited to [0, 1].
constexpr float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
constexpr float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
// Where v lies between a and b as a fraction limited to [0, 1]; 0 when a == b.
constexpr float InverseLerp(float a, float b, float v) {
    return a == b ? 0.0f : Clamp01((v - a) / (b - a));
}
// Rounds to the nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
inline float RoundHalfEven(float v) {
    return std::nearbyint(v);
}
// The same, as an int limited to the int range (NaN gives 0).
int RoundToInt(float v);
// Truncates towards zero into the int range, saturating at its ends (NaN gives 0).
int TruncateToInt(float v);
// Approximate equality scaled to the magnitude of the operands.
bool Approximately(float a, float b);
// Angle wrapped into [0, 360).
float Repeat360(float degrees);

}  // namespace korvel
