/*
 * Writers copy the current subscriber list, change the copy and swap it in, starting over when
 * another thread swapped first; readers work on the list they loaded.
 */
#include "scores/authenticate_event.h"

#include <algorithm>

namespace korvel {

AuthenticateEvent::Token AuthenticateEvent::Add(Callback callback) {
    const Token token = nextToken_.fetch_add(1);
    Snapshot old = list_.load();
    for (;;) {
        auto next = std::make_shared<std::vector<Subscriber>>(*old);
        next->push_back({token, callback});
        // On failure old receives the current list, so the retry copies fresh data; callback was
        // copied, not moved, to survive it.
        if (list_.compare_exchange_weak(old, Snapshot(std::move(next)))) return token;
    }
}

void AuthenticateEvent::Remove(Token token) {
    Snapshot old = list_.load();
    for (;;) {
        auto next = std::make_shared<std::vector<Subscriber>>(*old);
        auto it = std::find_if(next->begin(), next->end(),
                               [token](const Subscriber& s) { return s.token == token; });
        if (it == next->end()) return;
        next->erase(it);
        if (list_.compare_exchange_weak(old, Snapshot(std::move(next)))) return;
    }
}

bool AuthenticateEvent::HasSubscribers() const {
    return !list_.load()->empty();
}

std::size_t AuthenticateEvent::subscriberCount() const {
    return list_.load()->size();
}

void AuthenticateEvent::Raise() const {
    // Holding the snapshot keeps the list alive while callbacks add or remove subscribers.
    const Snapshot snapshot = list_.load();
    for (const Subscriber& s : *snapshot)
        if (s.callback) s.callback();
}

}  // namespace korvel
