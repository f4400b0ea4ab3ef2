// RenderComponent: what every component that puts something in the picture shares (mesh,
// sprite and particle renderers): it draws while enabled on an active object, and its sorting
// order ranks transparent things that overlap (higher on top). Switching a renderer off is
// SetEnabled(false).
#pragma once

#include "engine/scene/component.h"

namespace korvel {

class RenderComponent : public Component {
  public:
    int sortingOrder = 0;
};

}  // namespace korvel
