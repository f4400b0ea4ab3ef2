/*
 * Spawns bots from the shared templates and tracks them in itemList. EveryFrame runs the delay and
 * compares the list with the quota; SpawnBot draws a point and a template, checks the spot, copies
 * the template, equips the copy through MakeBot and puts it on the circuit found in OnCreate. The
 * delay starts only after a successful copy, so a refused attempt is repeated in the next frame
 * with a fresh draw.
 */
#include "world/waypoint_route.h"

#include <algorithm>

#include "packages/vehicle/vehicle_controller.h"
#include "packages/waypoints/waypoint_follower.h"
#include "world/car_tags.h"
#include "world/traffic.h"
#include "world/traffic_bot.h"

namespace korvel {

namespace {

// Whatever template the scene gives, a car copied from it drives as a bot: it carries the bot
// tag, a follower and the bot's own driving rules. A template without a vehicle is no car and
// is left as it is.
WaypointFollower* MakeBot(SceneObject& bot) {
    if (!bot.GetComponent<VehicleController>()) return bot.GetComponent<WaypointFollower>();
    // A template that brings a tag of its own keeps it.
    if (bot.CompareTag("Untagged")) bot.SetTag(std::string(kBotTag));
    auto* follower = bot.GetComponent<WaypointFollower>();
    if (!follower) follower = &bot.AddComponent<WaypointFollower>();
    if (!bot.GetComponent<TrafficBot>()) bot.AddComponent<TrafficBot>();
    return follower;
}

}  // namespace

void WaypointRoute::OnCreate() {
    PublishInstance(Instance, *this);
    currentCircuit = object().GetComponent<WaypointCircuit>();
}

void WaypointRoute::BeforeFirstFrame() {
    gs = Traffic::Instance;
}

void WaypointRoute::EveryFrame() {
    const Traffic* traffic = Traffic::Instance.get();
    if (!traffic || !traffic->isEnable) return;
    if (startTimer) {
        currentTimer += Time::frameTime();
        if (currentTimer >= itemSpawnDelay) {
            currentTimer = 0;
            startTimer = false;
        }
    }
    // The block above may clear startTimer in this very frame, so a spawn can follow at once; the
    // first bot needs no delay at all. The count is of list entries, so a bot has to leave through
    // RemoveItem to free its place.
    if (!startTimer && itemList.Count() < itemPerRoute) SpawnBot();
}

bool WaypointRoute::SpotTaken(Vector3 spot) const {
    for (const Ref<SceneObject>& item : itemList) {
        const SceneObject* bot = item.get();
        if (!bot || !bot->GetComponent<VehicleController>()) continue;
        Vector3 apart = bot->placement().position() - spot;
        // Height is dropped: with a clearance of 6, a bot 4 m away across the ground blocks the
        // spot however far above or below it is.
        apart.y = 0;
        if (apart.Magnitude() < spawnClearance) return true;
    }
    return false;
}

void WaypointRoute::SpawnBot() {
    Traffic* traffic = gs ? gs.get() : Traffic::Instance.get();
    if (spawnPoints.empty() || !traffic || traffic->botsPrefabs.empty()) {
        if (!warned_)
            Log::Warning("WaypointRoute \"" + object().path() +
                         "\" has no spawn points or no bot templates; it spawns nothing");
        warned_ = true;
        return;
    }
    const Ref<SceneObject> point = spawnPoints[Random::Range(0, spawnPoints.Count())];
    const Ref<SceneObject> prefab = traffic->GetRandomBotPrefab();
    // A list that is not empty can still hold an empty reference.
    if (!point || !prefab) return;
    const Placement& at = point->placement();
    // A bot still standing on the spot would be hit by the new one: wait for it to leave.
    if (SpotTaken(at.position())) return;
    SceneObject& bot = object().scene().Copy(*prefab, nullptr, at.position(), at.rotation());
    WaypointFollower* follower = MakeBot(bot);
    if (follower && currentCircuit) {
        follower->SetCircuit(currentCircuit.get());
        follower->laneOffset = laneOffset;
    }
    // Listed even when MakeBot found no vehicle, so such a copy also uses up a place in the quota.
    itemList.push_back(&bot);
    startTimer = true;
}

void WaypointRoute::RemoveItem(Ref<SceneObject> item) {
    const auto it = std::find(itemList.begin(), itemList.end(), item);
    if (it != itemList.end()) itemList.erase(it);
    if (SceneObject* o = item.get()) o->scene().Destroy(*o);
}

void WaypointRoute::Describe(Fields<WaypointRoute>& f) {
    using R = WaypointRoute;
    f.Field("spawnPoints", &R::spawnPoints).Field("itemPerRoute", &R::itemPerRoute);
    f.Field("itemSpawnDelay", &R::itemSpawnDelay).Field("itemList", &R::itemList);
    f.Field("laneOffset", &R::laneOffset).Field("spawnClearance", &R::spawnClearance);
}

}  // namespace korvel
