// The description of one frame that the renderer draws: cameras, draw items, lights, fog,
// world-space lines and the 2D overlay. Plain data, refilled every frame from the scene's
// camera, renderer and light components; the renderer keeps no reference to it after Render.
// Order of a frame: Renderer::Render(frame) draws the cameras and their lines; then the GUI
// pass draws frame.overlay (Gui::DrawOverlay) and the controls on top.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/gui/overlay.h"
#include "engine/math/color.h"
#include "engine/math/layer_mask.h"
#include "engine/math/quaternion.h"
#include "engine/math/rect.h"
#include "engine/mesh/mesh.h"
#include "engine/render/camera_math.h"
#include "engine/render/matrix4.h"
#include "engine/render/texture.h"

namespace korvel {

enum class ClearMode { Color, DepthOnly, Nothing };

struct CameraDesc {
    std::string name;
    bool enabled = true;  // a disabled camera draws nothing
    Vector3 position;
    Quaternion rotation;        // the camera looks along its +z
    float fieldOfView = 60;     // vertical, degrees
    float nearClip = 0.3f;      // metres
    float farClip = 1000;       // metres
    Rect viewport{0, 0, 1, 1};  // fractions of the screen, origin bottom left
    ClearMode clear = ClearMode::Color;
    Color clearColor{0.19f, 0.30f, 0.47f, 1};
    int depth = 0;  // render order: lower first; equal depths keep list order
    LayerMask cullingMask = LayerMask::Everything();

    CameraView View(int screenWidth, int screenHeight) const;
};

// Colour times texture (absent: white), lit by the frame's lights unless unlit. An alpha
// below 1, or a texture with transparent texels, draws blended after the opaque items.
struct DrawMaterial {
    std::string name;
    Color color = Color::White();
    const Texture* texture = nullptr;
    bool unlit = false;

    bool transparent() const { return color.a < 1 || (texture && texture->hasTransparency); }
    // Same look: what static batching groups by (the name does not matter).
    bool SameLook(const DrawMaterial& o) const {
        return color == o.color && texture == o.texture && unlit == o.unlit;
    }
};

// One mesh to draw. The renderer holds the mesh by pointer and uploads it again whenever
// mesh->version changes; the mesh's owner calls Renderer::ForgetMesh before destroying it.
struct DrawItem {
    const Mesh* mesh = nullptr;
    DrawMaterial material;
    Matrix4 world;          // local to world
    int layer = 0;          // tested against each camera's cullingMask
    bool isStatic = false;  // never moves: merged with static items of the same material

    static DrawItem At(const Mesh* mesh, Vector3 position, const Quaternion& rotation,
                       Vector3 scale, DrawMaterial material);
};

// The static draw items of a scene, built again only when they change: shared by the frames
// that draw them, so handing them to the renderer costs nothing per frame. `version` is
// different for every new set (0: unknown, compared item by item).
struct StaticScene {
    std::vector<DrawItem> items;  // all static
    std::uint64_t version = 0;
};

enum class LightType { Directional, Point };

struct LightDesc {
    LightType type = LightType::Directional;
    bool enabled = true;
    Vector3 position;             // point lights
    Vector3 direction{0, -1, 0};  // directional: the direction the light travels
    Color color = Color::White();
    float intensity = 1;
    float range = 10;  // point lights: metres to where they fade to nothing
};

// Fog blends a surface towards `color` by its distance d from the camera (metres):
// ExponentialSquared keeps exp(-(density d)^2) of the surface, Exponential exp(-density d),
// Linear fades from `start` to `end`. The cleared background is not fogged.
enum class FogMode { ExponentialSquared, Exponential, Linear };

struct FogDesc {
    bool enabled = false;
    Color color{0.5f, 0.5f, 0.5f, 1};
    float density = 0.01f;
    FogMode mode = FogMode::ExponentialSquared;
    float start = 0, end = 300;  // Linear only, metres
};

// A sky drawn behind everything a colour-clearing camera shows: a gradient from the horizon to
// the zenith (and down to a ground colour below it), a sun disc with a glow where the first
// directional light comes from, and drifting clouds. With fog on, the horizon takes the fog's
// colour, so fogged distance melts into the sky.
struct SkyDesc {
    bool enabled = false;
    Color zenith{0.22f, 0.42f, 0.78f, 1};
    Color horizon{0.72f, 0.8f, 0.9f, 1};
    Color ground{0.38f, 0.39f, 0.4f, 1};
    Color sun{1, 0.95f, 0.82f, 1};
    float sunSize = 1.2f;  // degrees across the disc
    float clouds = 0.45f;  // cover, 0 (clear) .. 1 (overcast)
    float time = 0;        // seconds: the clouds drift with it
};

// Shadows of the first directional light: a depth map of what lies within `distance` metres
// of the camera, seen from the light, sampled with a 3 x 3 filter.
struct ShadowDesc {
    bool enabled = false;
    float distance = 90;    // metres in front of the camera that get shadows
    int resolution = 2048;  // texels per side of the map
    float strength = 0.8f;  // how much of the sun a shadow takes away (0..1)
};

// World-space line segments (points in pairs) drawn after the opaque items of a camera with
// the material's colour, unlit and unfogged; camera < 0 draws them through every camera,
// otherwise through cameras[camera] only.
struct LineBatch {
    DrawMaterial material;
    std::vector<Vector3> segments;
    int camera = -1;
    bool depthTest = true;

    void Add(Vector3 a, Vector3 b) {
        segments.push_back(a);
        segments.push_back(b);
    }
};

struct RenderFrame {
    int screenWidth = 1280;  // pixels
    int screenHeight = 720;
    std::vector<CameraDesc> cameras;
    std::vector<DrawItem> items;
    std::shared_ptr<const StaticScene> statics;  // may be null; drawn with items
    std::vector<LightDesc> lights;
    Color ambient{0.25f, 0.25f, 0.25f, 1};
    FogDesc fog;
    SkyDesc sky;
    ShadowDesc shadows;
    int maxPointLights = 8;  // the nearest-first point lights beyond this are left out
    std::vector<LineBatch> lines;
    Overlay2D overlay;
};

// Counts of what one Render call did (the OpenGL and headless backends count alike).
struct RenderStats {
    int camerasRendered = 0;
    int drawCalls = 0;  // mesh draws, batch draws, line draws, sky and shadow-map draws
    int triangles = 0;
    int itemsDrawn = 0;  // draw items that passed culling (static ones inside their batch)
    int itemsCulled = 0;
    int staticBatches = 0;  // batches that exist (visible or not)
    int lineSegments = 0;
    int shadowCasters = 0;  // batches and items drawn into the shadow map
    int meshUploads = 0;    // meshes (re)uploaded in this call
    int textureUploads = 0;
};

}  // namespace korvel
