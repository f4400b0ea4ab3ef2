/*
 * Converts outlines between float metres and Clipper's integer grid, and measures and sorts
 * clipping results. The sign of a path's area carries its role: outer outlines count positive and
 * holes negative.
 */
#include "roadgraph/city/clipper_paths.h"

#include <algorithm>
#include <cmath>

namespace korvel::ClipperPaths {

ClipperLib::Path ToPath(std::span<const Vector2z> polygon) {
    ClipperLib::Path path;
    path.reserve(polygon.size());
    for (Vector2z p : polygon) path.emplace_back(ToGrid(p.x), ToGrid(p.z));
    return path;
}

PlanPolygon FromPath(const ClipperLib::Path& path) {
    PlanPolygon polygon;
    polygon.reserve(path.size());
    for (const ClipperLib::IntPoint& p : path)
        polygon.emplace_back(static_cast<float>(static_cast<double>(p.X) / kScale),
                             static_cast<float>(static_cast<double>(p.Y) / kScale));
    return polygon;
}

double AreaOf(const ClipperLib::Paths& paths) {
    double sum = 0;
    for (const ClipperLib::Path& p : paths) sum += ClipperLib::Area(p);
    // Areas scale with the square of the grid: one square metre is 1,000,000 square units.
    return sum / (kScale * kScale);
}

std::vector<PlanPolygon> Outers(const ClipperLib::Paths& paths, double minArea) {
    std::vector<std::pair<double, PlanPolygon>> found;
    for (const ClipperLib::Path& p : paths) {
        const double area = ClipperLib::Area(p) / (kScale * kScale);
        // The second test drops holes even when minArea is zero or negative.
        if (area >= minArea && area > 0) found.emplace_back(area, FromPath(p));
    }
    // Stable, so pieces of equal area keep Clipper's order and the result stays repeatable.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<PlanPolygon> out;
    out.reserve(found.size());
    for (auto& f : found) out.push_back(std::move(f.second));
    return out;
}

}  // namespace korvel::ClipperPaths
