// The rewards package: the player's in-game currency balance. The game controller pays the
// reward of a finished game through Rewards::Instance(); the balance lives in the settings
// store under its own key, so it survives restarts.
#pragma once

#include <string_view>

namespace korvel {

class Rewards {
  public:
    // The settings-store key of the balance.
    static constexpr std::string_view kCurrencyKey = "Rewards.Currency";

    // The package's one instance.
    static Rewards& Instance();

    // Adds `amount` (negative amounts spend); the balance saturates at the ends of the
    // 32-bit range instead of wrapping. Written to the store at once.
    void AddCurrency(int amount);
    // The balance as stored; 0 before the first reward.
    int currency() const;

  private:
    Rewards() = default;
};

}  // namespace korvel
