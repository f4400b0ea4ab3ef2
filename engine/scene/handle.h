// Identity of every scene object, component and asset: a slot in one process-wide table with
// a generation counter, so a handle to something destroyed is detected instead of followed.
// Registered is the base that takes a slot on construction and frees it on destruction.
#pragma once

#include <cstdint>

namespace korvel {

struct Handle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 never names anything
    constexpr bool operator==(const Handle&) const = default;
};

class Registered {
  public:
    Registered();
    // A copy is a new thing with its own identity.
    Registered(const Registered&);
    Registered& operator=(const Registered&) { return *this; }
    virtual ~Registered();

    Handle handle() const { return handle_; }
    // The live thing a handle names, or null once it is destroyed.
    static Registered* Resolve(Handle h);

  private:
    Handle handle_;
};

}  // namespace korvel
