// Small components of the sample scene: they show objects, templates, timed sequences and
// the settings store working together, and the end-to-end test checks them in the dump.
#pragma once

#include "engine/component_api.h"

namespace korvel {

// Switches `target` off and on every `interval` seconds of game time, counting the switches.
class Blinker : public Component {
  public:
    Ref<SceneObject> target;
    float interval = 0.5f;
    int blinks = 0;
    void BeforeFirstFrame() override;
    static void Describe(Fields<Blinker>& f);

  private:
    Sequence Blink();
};

// Copies `original` `count` times in a row along +x, `spacing` metres apart, under this object.
class Spawner : public Component {
  public:
    Ref<SceneObject> original;
    int count = 3;
    float spacing = 2;
    int spawned = 0;
    void BeforeFirstFrame() override;
    static void Describe(Fields<Spawner>& f);
};

// Turns its object about y at `degreesPerSecond`.
class Spinner : public Component {
  public:
    float degreesPerSecond = 90;
    void EveryFrame() override;
    static void Describe(Fields<Spinner>& f);
};

// Counts the runs of the sample in the settings store under `key`.
class LaunchCounter : public Component {
  public:
    std::string key = "SampleLaunches";
    int launches = 0;
    void OnCreate() override;
    static void Describe(Fields<LaunchCounter>& f);
};

void RegisterSampleComponents();

}  // namespace korvel
