// ReflectionProbe: where reflections of the surroundings are captured, with a mode (baked,
// real-time, custom) and a refresh mode (once when created, every frame, or only when asked). The
// renderer draws no reflections yet; the probe keeps the render requests it was given (count
// and frame), so the code that asks for them (the station's probe baking) runs and can be
// checked, and a renderer can take the pending ones later.
#pragma once

#include <cstdint>

#include "engine/scene/component.h"
#include "engine/scene/fields.h"

namespace korvel {

enum class ReflectionProbeMode { Baked, Realtime, Custom };
KORVEL_ENUM_NAMES(ReflectionProbeMode, "Baked", "Realtime", "Custom");

enum class ReflectionProbeRefreshMode { OnCreate, EveryFrame, OnRequest };
KORVEL_ENUM_NAMES(ReflectionProbeRefreshMode, "OnCreate", "EveryFrame", "OnRequest");

class ReflectionProbe : public Component {
  public:
    ReflectionProbeMode mode = ReflectionProbeMode::Baked;
    ReflectionProbeRefreshMode refreshMode = ReflectionProbeRefreshMode::OnCreate;

    // Asks for the probe to be rendered once; returns the request's number (from 1).
    int RenderProbe();
    int renderRequests() const { return requests_; }
    std::int64_t lastRequestFrame() const { return lastFrame_; }
    // For the renderer: the requests not yet taken, then none.
    int TakePendingRequests();

    static void Describe(Fields<ReflectionProbe>& f);

  private:
    void Request() { RenderProbe(); }

    int requests_ = 0;
    int pending_ = 0;
    std::int64_t lastFrame_ = 0;
};

}  // namespace korvel
