/*
 * Answers questions about a closed route from two cached arrays: points_ holds world positions and
 * starts_ the running distance at each. Queries fill the cache on first use, wrap the distance,
 * find its side with SegmentAt and interpolate there. Waypoints moved later are not seen until
 * Refresh. With two or more points, starts_ has one entry more than points_, so starts_[i + 1] is
 * valid for the closing side too.
 */
#include "packages/waypoints/waypoint_circuit.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace korvel {

namespace {

Vector3 Flat(Vector3 v) {
    return {v.x, 0, v.z};
}

}  // namespace

void WaypointCircuit::BeforeFirstFrame() {
    Refresh();
}

void WaypointCircuit::Refresh() {
    Read();
}

// Const because queries may trigger it; the caches are mutable. A list that holds only absent
// waypoints gives an empty route and does not fall back to the children.
void WaypointCircuit::Read() const {
    points_.clear();
    if (!waypoints.empty()) {
        for (const Ref<SceneObject>& w : waypoints)
            if (w) points_.push_back(w->placement().position());
    } else {
        for (const SceneObject* c : object().children())
            points_.push_back(c->placement().position());
    }
    // The leading 0 keeps starts_.back() valid for an empty route. Points (0,0,0), (10,0,0) and
    // (10,0,10) give 0, 10, 20 and about 34.14.
    starts_.assign(1, 0.0f);
    const std::size_t n = points_.size();
    if (n >= 2)
        for (std::size_t i = 0; i < n; ++i)
            starts_.push_back(starts_.back() + Distance(points_[i], points_[(i + 1) % n]));
    read_ = true;
}

void WaypointCircuit::EnsureRead() const {
    if (!read_) Read();
}

const std::vector<Vector3>& WaypointCircuit::points() const {
    EnsureRead();
    return points_;
}

float WaypointCircuit::Length() const {
    EnsureRead();
    return starts_.back();
}

// On a 100 m route 250 becomes 50 and -30 becomes 70. A route without length gives 0, which avoids
// a division by zero in fmod.
float WaypointCircuit::Wrap(float distance) const {
    const float length = Length();
    if (!(length > 0) || !std::isfinite(distance)) return 0;
    const float d = std::fmod(distance, length);
    return d < 0 ? d + length : d;
}

int WaypointCircuit::SegmentAt(float wrapped) const {
    // starts_ rises: the segment is the last whose start is not beyond the distance.
    auto it = std::upper_bound(starts_.begin(), starts_.end() - 1, wrapped);
    // A distance exactly on a point belongs to the side leaving it. The search leaves out the
    // final entry, so a distance rounded up to the full length still falls on the last side.
    return std::max(0, static_cast<int>(it - starts_.begin()) - 1);
}

float WaypointCircuit::DistanceAt(int point) const {
    EnsureRead();
    const int n = static_cast<int>(points_.size());
    if (n < 2) return 0;
    // The remainder of a negative number is negative in C++, hence the second step: with four
    // points, -1 becomes 3.
    const int i = ((point % n) + n) % n;
    return starts_[static_cast<std::size_t>(i)];
}

Vector3 WaypointCircuit::GetRoutePosition(float distance) const {
    EnsureRead();
    if (points_.empty()) return placement().position();
    if (points_.size() == 1 || !(Length() > 0)) return points_.front();
    const float d = Wrap(distance);
    const auto i = static_cast<std::size_t>(SegmentAt(d));
    const Vector3 a = points_[i], b = points_[(i + 1) % points_.size()];
    const float span = starts_[i + 1] - starts_[i];
    return span > 0 ? LerpUnclamped(a, b, (d - starts_[i]) / span) : a;
}

Vector3 WaypointCircuit::GetRouteDirection(float distance) const {
    EnsureRead();
    if (points_.size() < 2 || !(Length() > 0)) return placement().forward();
    // Zero-length segments (two waypoints at one place) have no direction: skip them.
    float d = Wrap(distance);
    for (std::size_t tries = 0; tries < points_.size(); ++tries) {
        const auto i = static_cast<std::size_t>(SegmentAt(d));
        const Vector3 dir = (points_[(i + 1) % points_.size()] - points_[i]).Normalized();
        if (dir != Vector3::Zero()) return dir;
        // Goes on to the next side's start; after the last side Wrap returns to 0. The loop bound
        // ends the search after one round.
        d = Wrap(starts_[i + 1]);
    }
    return placement().forward();
}

float WaypointCircuit::TurnAngleAt(int point) const {
    EnsureRead();
    const int n = static_cast<int>(points_.size());
    // Two points make a route out and back, so the turn is a full reversal.
    if (n < 3) return n == 2 ? 180.0f : 0.0f;
    const int i = ((point % n) + n) % n;
    // One millimetre before the point lies on the incoming side; for point 0 the negative distance
    // wraps to the closing side.
    const Vector3 in = GetRouteDirection(starts_[static_cast<std::size_t>(i)] - 1e-3f);
    const Vector3 out = GetRouteDirection(starts_[static_cast<std::size_t>(i)]);
    return Angle(in, out);
}

float WaypointCircuit::NearestDistance(Vector3 position, float around, float window) const {
    EnsureRead();
    const std::size_t n = points_.size();
    if (n < 2 || !(Length() > 0)) return 0;
    const float length = Length();
    const Vector3 p = Flat(position);
    float best = std::numeric_limits<float>::infinity(), bestDistance = 0;
    float bestInWindow = best, bestWindowDistance = 0;
    const float centre = Wrap(around);
    for (std::size_t i = 0; i < n; ++i) {
        const Vector3 a = Flat(points_[i]), b = Flat(points_[(i + 1) % n]);
        const Vector3 ab = b - a;
        const float len2 = ab.SqrMagnitude();
        // Clamping keeps the nearest point between the side's ends; a side without horizontal
        // length uses its start.
        const float t = len2 > 0 ? Clamp01(Dot(p - a, ab) / len2) : 0.0f;
        const float gap = (a + ab * t - p).SqrMagnitude();
        // The fraction is measured on the flat but applied to the full side length, so the result
        // fits the distances in starts_.
        const float along = starts_[i] + (starts_[i + 1] - starts_[i]) * t;
        if (gap < best) {
            best = gap;
            bestDistance = along;
        }
        if (window > 0 && gap < bestInWindow) {
            float delta = std::fabs(along - centre);
            // Takes the shorter way round: on a 100 m route, 98 and 3 are 5 m apart, not 95.
            delta = std::min(delta, length - delta);
            if (delta <= window) {
                bestInWindow = gap;
                bestWindowDistance = along;
            }
        }
    }
    // bestInWindow stays infinite when no side qualified, which selects the whole-route result.
    return window > 0 && std::isfinite(bestInWindow) ? bestWindowDistance : bestDistance;
}

void WaypointCircuit::Describe(Fields<WaypointCircuit>& f) {
    f.Field("waypoints", &WaypointCircuit::waypoints);
    f.Operation("Refresh", &WaypointCircuit::Refresh);
}

}  // namespace korvel
