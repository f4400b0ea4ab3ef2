// The --dump document of a run: every object and declared field (DumpScene), the scene and
// the frame count, and what a player saw and heard: the last GUI pass, the
// render settings, every sound started, and the reflection probes' render requests. The
// README describes the format.
#pragma once

#include "engine/scene/field_json.h"

namespace korvel {

class Engine;
class Gui;

Json DumpRun(const Engine& engine, const Gui* gui);

}  // namespace korvel
