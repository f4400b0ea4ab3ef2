// The OpenGL ES 3.0 dialect in a real window (its own binary: one GL context per process).
// ctest runs it under xvfb-run with Mesa's software rasteriser, see tests.cmake.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/log.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/primitive_meshes.h"
#include "engine/window/window.h"

namespace korvel {
namespace {

constexpr int kSize = 64;

bool Near(Color a, Color b) {
    const float t = 3 / 255.0f;
    return std::fabs(a.r - b.r) <= t && std::fabs(a.g - b.g) <= t && std::fabs(a.b - b.b) <= t;
}

// Every fog mode and light count, with a lit, a textured and an unlit box in each frame: each
// needs its own compiled shader, and none may fail to build in ES or stop the frame.
TEST(GlEsDialect, EveryShaderVariantBuildsAndDraws) {
    WindowSettings settings;
    settings.title = "korvel ES checks";
    settings.width = settings.height = kSize;
    settings.resizable = false;
    settings.vsync = false;
    settings.gles = true;
    std::unique_ptr<Window> window = Window::Open(settings);
    ASSERT_TRUE(window) << "no window with OpenGL ES 3.0 (run under xvfb-run, see tests.cmake)";
    LogCapture log;
    std::unique_ptr<GlRenderer> renderer = GlRenderer::Create(window->dialect());
    ASSERT_TRUE(renderer);
    Mesh box = BoxMesh({1, 1, 1});
    Texture red;
    red.name = "red";
    red.image = Image::Filled(2, 2, Color::Red());
    DrawMaterial lit, textured, unlit;
    textured.texture = &red;
    unlit.color = Color::Green();
    unlit.unlit = true;
    for (int fog = 0; fog <= 3; ++fog)
        for (int directional = 0; directional <= kMaxDirectionalLights; ++directional)
            for (int point = 0; point <= kMaxPointLights; ++point) {
                RenderFrame f;
                f.screenWidth = f.screenHeight = kSize;
                CameraDesc camera;
                camera.name = "main";
                f.cameras.push_back(camera);
                f.fog.enabled = fog > 0;
                f.fog.mode = static_cast<FogMode>(std::max(fog - 1, 0));
                for (int i = 0; i < directional; ++i) f.lights.push_back({});
                for (int i = 0; i < point; ++i) {
                    LightDesc l;
                    l.type = LightType::Point;
                    f.lights.push_back(l);
                }
                f.items.push_back(DrawItem::At(&box, {-1.2f, 0, 4}, {}, {1, 1, 1}, lit));
                f.items.push_back(DrawItem::At(&box, {1.2f, 0, 4}, {}, {1, 1, 1}, textured));
                f.items.push_back(DrawItem::At(&box, {0, 0, 2}, {}, {1, 1, 1}, unlit));
                renderer->Render(f);
            }
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << (log.lines.empty() ? "" : log.lines[0].text);
    // The last frame fogs linearly to 300 m: the unlit box 1.5 m away fills the middle of the
    // screen in its own colour.
    Image shot = renderer->Capture();
    ASSERT_EQ(shot.width, kSize);
    Color middle = shot.At(kSize / 2, kSize / 2);
    EXPECT_TRUE(Near(middle, Color::Green())) << middle.r << " " << middle.g << " " << middle.b;
    renderer->ForgetMesh(&box);
    renderer->ForgetTexture(&red);
}

}  // namespace
}  // namespace korvel
