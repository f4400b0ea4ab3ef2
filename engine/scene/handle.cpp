/*
 * Gives each Registered object a slot in one growing table and turns handles back into live
 * pointers. Construction takes a slot, reusing freed ones first, and destruction empties it and
 * puts it on the free list. The generation rises on both events, so an old handle stops matching.
 * The table has no lock, so threads sharing it need outside synchronization.
 */
#include "engine/scene/handle.h"

#include <vector>

namespace korvel {

namespace {
struct Slot {
    Registered* thing = nullptr;
    std::uint32_t generation = 0;
};
// Never destroyed, so handles may be tested at any time, even during static teardown.
struct Table {
    std::vector<Slot> slots{Slot{}};  // slot 0 stays empty
    std::vector<std::uint32_t> free;
};
Table& TheTable() {
    static Table* t = new Table;
    return *t;
}

Handle Take(Registered* thing) {
    Table& t = TheTable();
    std::uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(t.slots.size());
        t.slots.push_back({});
    }
    Slot& s = t.slots[index];
    s.thing = thing;
    // A new slot starts at generation 1, becomes 2 on destruction and 3 on reuse, so a handle
    // holding 1 stays stale. Wrapping skips 0, which is reserved for the null handle.
    if (++s.generation == 0) s.generation = 1;
    return {index, s.generation};
}
}  // namespace

Registered::Registered() : handle_(Take(this)) {}
Registered::Registered(const Registered&) : handle_(Take(this)) {}

Registered::~Registered() {
    Table& t = TheTable();
    Slot& s = t.slots[handle_.index];
    s.thing = nullptr;
    ++s.generation;
    if (s.generation == 0) s.generation = 1;
    t.free.push_back(handle_.index);
}

Registered* Registered::Resolve(Handle h) {
    Table& t = TheTable();
    if (h.generation == 0 || h.index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[h.index];
    return s.generation == h.generation ? s.thing : nullptr;
}

}  // namespace korvel
