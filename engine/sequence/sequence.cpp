/*
 * Clears the old wait before resuming the coroutine, then rethrows a stored exception once.
 */
#include "engine/sequence/sequence.h"

namespace korvel {

void Sequence::Resume() {
    if (done()) return;
    handle_.promise().wait = {};
    handle_.resume();
    if (auto e = std::exchange(handle_.promise().error, nullptr)) std::rethrow_exception(e);
}

}  // namespace korvel
