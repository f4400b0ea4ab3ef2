/*
 * Turns a camera component's fields and its object's placement into the plain CameraDesc and
 * CameraView values that the camera maths works on, and keeps a process-wide list of enabled
 * cameras. OnEnabled adds to the list; OnDisabled and the destructor remove from it. allCameras
 * narrows it to the current scene and sorts it, and main picks from that result. The screen and
 * world conversions build a fresh view on each call, so they follow field and screen size changes
 * at once.
 */
#include "engine/render/camera.h"

#include <algorithm>

#include "engine/core/application.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_object.h"

namespace korvel {

namespace {
Ref<Camera>& CurrentSlot() {
    static Ref<Camera> current;
    return current;
}
// Every live camera of every scene, in the order they came live.
std::vector<Camera*>& LiveCameras() {
    static std::vector<Camera*> live;
    return live;
}
}  // namespace

CameraDesc Camera::Desc() const {
    CameraDesc d;
    d.name = objectOrNull() ? object().name() : std::string();
    d.position = placement().position();
    d.rotation = placement().rotation();
    d.fieldOfView = fieldOfView;
    d.nearClip = nearClipPlane;
    d.farClip = farClipPlane;
    d.viewport = rect;
    d.clear = clearFlags;
    d.clearColor = backgroundColor;
    d.depth = depth;
    d.cullingMask = cullingMask;
    return d;
}

CameraView Camera::View() const {
    return Desc().View(Screen::width(), Screen::height());
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return korvel::WorldToScreenPoint(View(), world);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return korvel::ScreenToWorldPoint(View(), screen);
}

CameraRay Camera::ScreenPointToRay(Vector2 screen) const {
    return korvel::ScreenPointToRay(View(), screen);
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    // Without a current engine there is no scene to match against, so the result is empty and
    // main() returns null.
    if (!Engine::HasCurrent()) return out;
    const Scene* scene = &Engine::Current().scene();
    for (Camera* c : LiveCameras())
        if (&c->object().scene() == scene && c->isActiveAndEnabled()) out.push_back(c);
    // Scene order: by object creation; cameras of one object keep the order they came live.
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
        return Scene::CreationLess(a->object(), b->object());
    });
    return out;
}

void Camera::OnEnabled() {
    LiveCameras().push_back(this);
}

void Camera::OnDisabled() {
    // Erasing a pointer that is not in the list does nothing, so the destructor can repeat this
    // after a normal disable.
    std::erase(LiveCameras(), this);
}

Camera::~Camera() {
    std::erase(LiveCameras(), this);
}

Camera* Camera::main() {
    return MainOf(allCameras());
}

// A tag beats order: for an untagged A followed by a tagged B the result is B; with no tag on
// either it is A.
Camera* Camera::MainOf(const std::vector<Camera*>& enabled) {
    for (Camera* c : enabled)
        if (c->object().CompareTag(kMainCameraTag)) return c;
    return enabled.empty() ? nullptr : enabled.front();
}

Camera* Camera::current() {
    return CurrentSlot().get();
}

void Camera::SetCurrent(Camera* camera) {
    CurrentSlot() = camera;
}

void Camera::Describe(Fields<Camera>& f) {
    f.Field("fieldOfView", &Camera::fieldOfView).Field("nearClipPlane", &Camera::nearClipPlane);
    f.Field("farClipPlane", &Camera::farClipPlane).Field("depth", &Camera::depth);
    f.Field("rect", &Camera::rect).Field("clearFlags", &Camera::clearFlags);
    f.Field("backgroundColor", &Camera::backgroundColor).Field("cullingMask", &Camera::cullingMask);
}

}  // namespace korvel
