/*
 * Collects line segments in one shared list of batches until the render system takes them. Each
 * batch is stamped with the camera set at the time of the call, so SetLineCamera has to come
 * before the lines it is meant for. Only the last batch is ever extended, which keeps the drawing
 * order: looks A, B, A give three batches.
 */
#include "engine/render/world_lines.h"

#include <utility>

namespace korvel {

namespace {
struct LineState {
    int camera = -1;
    std::vector<LineBatch> batches;
};
LineState& State() {
    static LineState s;
    return s;
}
}  // namespace

void DrawLines(const Material* material, std::span<const Vector3> segments, bool depthTest) {
    if (segments.size() < 2) return;
    LineState& s = State();
    DrawMaterial look;
    look.unlit = true;
    if (material) {
        look.name = material->name();
        look.color = material->GetColor("_Color");
    }
    // Consecutive calls with the same look and camera share one batch (one draw).
    if (s.batches.empty() || s.batches.back().camera != s.camera ||
        s.batches.back().depthTest != depthTest || !s.batches.back().material.SameLook(look)) {
        LineBatch b;
        b.material = look;
        b.camera = s.camera;
        b.depthTest = depthTest;
        s.batches.push_back(std::move(b));
    }
    std::vector<Vector3>& out = s.batches.back().segments;
    // Rounds down to whole pairs: of 5 points 4 are copied.
    out.insert(out.end(), segments.begin(),
               segments.begin() + static_cast<std::ptrdiff_t>(segments.size() / 2 * 2));
}

void DrawLine(Vector3 from, Vector3 to, const Material* material, bool depthTest) {
    const Vector3 points[] = {from, to};
    DrawLines(material, points, depthTest);
}

void SetLineCamera(int camera) {
    State().camera = camera;
}

std::vector<LineBatch> TakeDrawnLines() {
    // Leaves an empty list behind, so no line is handed out twice; the current camera stays set.
    return std::exchange(State().batches, {});
}

}  // namespace korvel
