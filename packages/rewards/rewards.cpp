#include "packages/rewards/rewards.h"

#include <cstdint>
#include <limits>

#include "engine/settings/settings_store.h"

namespace korvel {

Rewards& Rewards::Instance() {
    static Rewards instance;
    return instance;
}

void Rewards::AddCurrency(int amount) {
    // The balance is read from the store each time rather than cached, so it always follows
    // the store's folder (tests switch it) and other writers of the key.
    std::int64_t sum = std::int64_t{currency()} + amount;
    constexpr std::int64_t lo = std::numeric_limits<int>::min();
    constexpr std::int64_t hi = std::numeric_limits<int>::max();
    SettingsStore::SetInt(kCurrencyKey, static_cast<int>(sum < lo ? lo : (sum > hi ? hi : sum)));
}

int Rewards::currency() const {
    return SettingsStore::GetInt(kCurrencyKey, 0);
}

}  // namespace korvel
