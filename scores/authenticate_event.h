// A class-wide list of parameterless callbacks, raised after a successful sign-in. Adding and
// removing replace the whole list with a compare-and-swap loop, so callers on several threads
// never lose each other's subscriptions; raising calls a snapshot of the list.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace korvel {

class AuthenticateEvent {
  public:
    using Callback = std::function<void()>;
    using Token = std::uint64_t;

    // Returns the token that removes this subscription.
    Token Add(Callback callback);
    // Removes one subscription; an unknown token changes nothing.
    void Remove(Token token);
    bool HasSubscribers() const;
    std::size_t subscriberCount() const;
    void Raise() const;

  private:
    struct Subscriber {
        Token token;
        Callback callback;
    };
    using Snapshot = std::shared_ptr<const std::vector<Subscriber>>;
    std::atomic<Snapshot> list_{std::make_shared<const std::vector<Subscriber>>()};
    std::atomic<Token> nextToken_{1};
};

}  // namespace korvel
