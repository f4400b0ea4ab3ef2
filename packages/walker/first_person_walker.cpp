/*
 * Moves a player by ray casts instead of a physics response. Each running frame Look updates yaw
 * and pitch, then a feet position passes through MoveAcross, PushOut and Fall and is written to
 * the placement once. The three steps share CastSolid, so they agree on what counts as solid. Yaw,
 * pitch, verticalSpeed and grounded carry over between frames.
 */
#include "packages/walker/first_person_walker.h"

#include <cmath>

#include "engine/physics/collider.h"

namespace korvel {

namespace {
constexpr float kSkin = 0.02f;   // metres kept between the capsule and a wall
constexpr int kSlides = 3;       // wall contacts handled per frame
constexpr int kLookThrough = 8;  // triggers a ray may pass before it gives up
}  // namespace

void FirstPersonWalker::BeforeFirstFrame() {
    yaw = placement().eulerAngles().y;
    if (head) pitch = head->placement().localEulerAngles().x;
    // Brings an angle such as 350 to -10; otherwise the clamp in Look would snap a slightly raised
    // head to the far limit.
    if (pitch > 180) pitch -= 360;
}

std::optional<RayHit> FirstPersonWalker::CastSolid(Vector3 origin, Vector3 direction,
                                                   float maxDistance) const {
    direction = direction.Normalized();
    float travelled = 0;
    for (int i = 0; i < kLookThrough && travelled < maxDistance; ++i) {
        std::optional<RayHit> hit = Physics::Raycast(origin, direction, maxDistance - travelled);
        if (!hit) return std::nullopt;
        const SceneObject& o = hit->collider->object();
        if (!hit->collider->isTrigger && &o != &object() && !o.IsDescendantOf(object())) {
            // The distance is counted from the caller's origin. With a trigger at 1 m and a wall
            // at 3 m, the second ray starts at 1.01 and reports 1.99, and 3 is returned.
            hit->distance += travelled;
            return hit;
        }
        // The extra centimetre starts the next ray beyond the surface just met, so it does not hit
        // it again.
        const float step = hit->distance + 0.01f;
        origin = origin + direction * step;
        travelled += step;
    }
    return std::nullopt;
}

void FirstPersonWalker::Look(float dt) {
    const Vector2 mouse = Input::mouseMotion();
    // Mouse motion is already the amount for this frame, so it is not scaled by dt; the stick
    // gives a rate and is.
    yaw += mouse.x * mouseLook;
    pitch -= mouse.y * mouseLook;  // screen y grows upwards
    yaw += Input::GetAxis("LookX") * stickLook * dt;
    pitch -= Input::GetAxis("LookY") * stickLook * dt;
    yaw = std::fmod(yaw, 360.0f);
    pitch = Clamp(pitch, -maxPitch, maxPitch);
    placement().SetRotation(Quaternion::Euler(0, yaw, 0));
    if (head) head->placement().SetLocalRotation(Quaternion::Euler(pitch, 0, 0));
}

// Slides along the walls met on the way: rays at knee, waist and head height, at the middle
// and both sides of the capsule. The knee rays start above stepHeight, so steps do not stop it.
Vector3 FirstPersonWalker::MoveAcross(Vector3 feet, Vector3 move) const {
    const float heights[] = {stepHeight + 0.05f, height * 0.5f, height - 0.1f};
    for (int slide = 0; slide < kSlides; ++slide) {
        const float distance = move.Magnitude();
        if (distance < 1e-6f) break;
        const Vector3 dir = move / distance;
        const Vector3 side = Cross(Vector3::Up(), dir);
        float nearest = INFINITY;
        Vector3 normal;
        for (float h : heights)
            for (float s : {-0.9f, 0.0f, 0.9f}) {
                const Vector3 origin = feet + Vector3::Up() * h + side * (s * radius);
                // Rays start on the capsule's middle plane, so their length includes the radius as
                // well as the move and the skin.
                if (auto hit = CastSolid(origin, dir, radius + distance + kSkin);
                    hit && hit->distance < nearest) {
                    nearest = hit->distance;
                    normal = hit->normal;
                }
            }
        if (!std::isfinite(nearest)) return feet + move;
        // With a wall at 0.5 m, radius 0.3 and skin 0.02, the walker may advance 0.18 m. The inner
        // limit keeps a walker already too close from being moved backwards here.
        const float allowed = std::fmin(distance, std::fmax(0.0f, nearest - radius - kSkin));
        feet = feet + dir * allowed;
        const Vector3 rest = move - dir * allowed;
        // The normal is flattened so that a leaning wall cannot turn the slide up or down.
        // Removing the part of the rest along it leaves the motion parallel to the wall, which the
        // next pass tests against further walls.
        const Vector3 wall = Vector3{normal.x, 0, normal.z}.Normalized();
        move = rest - wall * Dot(rest, wall);
    }
    return feet;
}

// Steps back out of a wall that came to it (a closing door, an arriving car).
Vector3 FirstPersonWalker::PushOut(Vector3 feet) const {
    const Vector3 dirs[] = {Vector3::Forward(), Vector3::Back(), Vector3::Right(), Vector3::Left()};
    const Vector3 waist = feet + Vector3::Up() * (height * 0.5f);
    // All four rays start from the same waist point, so the pushes add up: walls 0.2 m away on
    // opposite sides cancel out.
    for (Vector3 d : dirs)
        if (auto hit = CastSolid(waist, d, radius); hit && hit->distance < radius)
            feet = feet - d * (radius - hit->distance);
    return feet;
}

Vector3 FirstPersonWalker::Fall(Vector3 feet, float dt) {
    verticalSpeed -= gravity * dt;
    const float drop = std::fmax(0.0f, -verticalSpeed * dt);
    // The ray starts stepHeight above the feet, so a floor found higher than the feet lifts them
    // onto a step. A grounded walker looks 5 cm further down, which keeps it on the floor over
    // small dips instead of falling for a few frames.
    const float reach = stepHeight + drop + (grounded ? 0.05f : 0.0f);
    const Vector3 from = feet + Vector3::Up() * stepHeight;
    // The speed test keeps a rising walker from being snapped back to the floor.
    if (auto hit = CastSolid(from, Vector3::Down(), reach); hit && verticalSpeed <= 0) {
        feet.y = hit->point.y;
        verticalSpeed = 0;
        grounded = true;
    } else {
        feet.y += verticalSpeed * dt;
        grounded = false;
    }
    return feet;
}

void FirstPersonWalker::EveryFrame() {
    const float dt = Time::frameTime();
    // Set before the early return, so that a pause still frees the cursor.
    Screen::SetCursorLocked(Time::timeScale() > 0);
    if (!(dt > 0)) return;
    Look(dt);
    Vector3 input{Input::GetAxis("Horizontal"), 0, Input::GetAxis("Vertical")};
    // Diagonal input (1, 1) has length 1.41 and is cut to 1; a half-tilted stick keeps its slower
    // pace.
    if (input.Magnitude() > 1) input = input.Normalized();
    const Quaternion facing = Quaternion::Euler(0, yaw, 0);
    const Vector3 move = facing * input * (moveSpeed * dt);
    Vector3 feet = placement().position();
    // Fall comes last so that the floor is sought under the final horizontal position.
    feet = PushOut(MoveAcross(feet, move));
    feet = Fall(feet, dt);
    placement().SetPosition(feet);
}

void FirstPersonWalker::OnDisabled() {
    Screen::SetCursorLocked(false);
}

void FirstPersonWalker::OnDestroy() {
    Screen::SetCursorLocked(false);
}

void FirstPersonWalker::Describe(Fields<FirstPersonWalker>& f) {
    using W = FirstPersonWalker;
    f.Field("head", &W::head).Field("moveSpeed", &W::moveSpeed).Field("mouseLook", &W::mouseLook);
    f.Field("stickLook", &W::stickLook).Field("gravity", &W::gravity);
    f.Field("stepHeight", &W::stepHeight).Field("radius", &W::radius).Field("height", &W::height);
    f.Field("maxPitch", &W::maxPitch).Field("yaw", &W::yaw).Field("pitch", &W::pitch);
    f.Field("verticalSpeed", &W::verticalSpeed).Field("grounded", &W::grounded);
}

void RegisterWalkerComponents() {
    ComponentTypes::Register<FirstPersonWalker>("FirstPersonWalker");
}

}  // namespace korvel
