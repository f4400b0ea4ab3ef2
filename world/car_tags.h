// Recognising the cars that the world's zones and props react to: by the tag "Player" (the
// player's car) or "AICars" (the bots), carried by the collider's object or by the object of
// the rigid body that moves it (a car whose collider sits on a child object).
#pragma once

#include <string_view>

namespace korvel {

class Collider;
class VehicleController;

inline constexpr std::string_view kPlayerTag = "Player";
inline constexpr std::string_view kBotTag = "AICars";

bool HasBodyTag(const Collider& body, std::string_view tag);
// Tagged "Player" or "AICars".
bool IsCarBody(const Collider& body);
// The car a body belongs to: the vehicle on the collider's object or on its rigid body's
// object; null for anything else.
VehicleController* CarOfBody(const Collider& body);

}  // namespace korvel
