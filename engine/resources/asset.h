// Asset: something loaded from the resource folders (object templates, materials, audio clips,
// sprites, fonts, meshes). Assets are named by file name without extension and found by
// their path below the resource root ("Sounds/tick"). References to them are weak (Ref<T>).
#pragma once

#include <string>

#include "engine/scene/handle.h"

namespace korvel {

class Asset : public Registered {
  public:
    ~Asset() override = default;
    const std::string& name() const { return name_; }
    // Path below the resource root without extension, '/' separated; empty for assets made
    // at run time.
    const std::string& path() const { return path_; }
    void SetName(std::string n) { name_ = std::move(n); }
    void SetPath(std::string p) { path_ = std::move(p); }

  private:
    std::string name_;
    std::string path_;
};

}  // namespace korvel
