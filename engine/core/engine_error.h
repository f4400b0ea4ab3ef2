// The error a checked accessor raises when scene data breaks a precondition (an absent
// reference, an index out of range, a missing component). The dispatcher catches it, writes
// one error line naming object, component and callback, and the frame goes on.
#pragma once

#include <stdexcept>
#include <string>

namespace korvel {

class EngineError : public std::runtime_error {
  public:
    explicit EngineError(const std::string& what) : std::runtime_error(what) {}
};

[[noreturn]] void ThrowEngineError(const std::string& what);

}  // namespace korvel
