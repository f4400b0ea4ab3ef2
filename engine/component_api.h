// Everything a game component uses of the engine's core, in one include: components, scene
// objects, placements, the scene and the engine, time, input, log, random, resources, lists,
// field declarations, instance slots, the screen and the application.
#pragma once

#include "engine/core/application.h"
#include "engine/core/engine_error.h"
#include "engine/core/layers.h"
#include "engine/core/list.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/math/rect.h"
#include "engine/math/scalar.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/resources/basic_assets.h"
#include "engine/resources/object_template.h"
#include "engine/resources/resources.h"
#include "engine/scene/component.h"
#include "engine/scene/component_types.h"
#include "engine/scene/engine.h"
#include "engine/scene/fields.h"
#include "engine/scene/instance_slot.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/sequence/sequence.h"

namespace korvel {

// The scene of the running engine.
inline Scene& CurrentScene() {
    return Engine::Current().scene();
}

}  // namespace korvel
