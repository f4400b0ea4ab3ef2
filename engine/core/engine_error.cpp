/*
 * Throws the given text as an EngineError, so control never returns to the caller.
 */
#include "engine/core/engine_error.h"

namespace korvel {
void ThrowEngineError(const std::string& what) {
    throw EngineError(what);
}
}  // namespace korvel
