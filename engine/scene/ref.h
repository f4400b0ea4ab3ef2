// Ref<T>: a weak reference to a scene object, a component or an asset. It tests absent
// (`if (ref)`) once its target is destroyed; using an absent reference raises an EngineError
// that the dispatcher reports, never undefined behaviour.
#pragma once

#include <string>
#include <type_traits>

#include "engine/core/engine_error.h"
#include "engine/scene/handle.h"

namespace korvel {

template <typename T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : handle_(target ? target->handle() : Handle{}), target_(target) {}
    Ref(T& target) : Ref(&target) {}
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    // The target, or null when it was never set or is destroyed.
    T* get() const { return Registered::Resolve(handle_) ? target_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return checked(); }
    T& operator*() const { return *checked(); }

    Handle handle() const { return handle_; }
    void reset() { *this = Ref(); }
    bool operator==(const Ref& o) const { return handle_ == o.handle_; }
    bool operator==(const T* p) const { return get() == p; }

  private:
    T* checked() const {
        T* p = get();
        if (!p) ThrowEngineError("an absent reference was used");
        return p;
    }
    Handle handle_;
    T* target_ = nullptr;
};

}  // namespace korvel
