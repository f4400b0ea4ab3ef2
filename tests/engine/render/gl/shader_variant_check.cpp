// The mesh shader is compiled per fog mode, light count and texturing: one frame whose draws
// need different programs must light, texture and place each of them, frame after frame.
#include "engine/render/primitive_meshes.h"
#include "tests/engine/render/gl/gl_screen.h"

namespace korvel {
namespace {

TEST_F(GlScreen, DrawsNeedingDifferentShadersShareOneFrame) {
    Mesh quad = QuadMesh(1, 1);
    Texture blue;
    blue.name = "blue";
    blue.image = Image::Filled(2, 2, Color::Blue());
    RenderFrame f = Frame();
    f.ambient = {0.25f, 0.25f, 0.25f, 1};
    LightDesc sun;
    sun.direction = {0, 0, 1};  // onto the quads' fronts
    sun.intensity = 0.5f;
    f.lights.push_back(sun);
    DrawMaterial grey;
    grey.color = {0.8f, 0.8f, 0.8f, 1};
    DrawMaterial textured;
    textured.texture = &blue;
    const Vector3 greyAt{-1.5f, 0, 5}, texturedAt{0, 0, 5}, unlitAt{1.5f, 0, 5};
    f.items.push_back(DrawItem::At(&quad, greyAt, {}, {1, 1, 1}, grey));
    f.items.push_back(DrawItem::At(&quad, texturedAt, {}, {1, 1, 1}, textured));
    f.items.push_back(DrawItem::At(&quad, unlitAt, {}, {1, 1, 1}, Unlit(Color::Green())));

    struct Case {
        const char* name;
        float cameraX;
        bool pointLight;  // 1 m in front of the grey quad, reaching 2 m: adds 0.25 there
        Color grey;
    } cases[] = {
        {"variants_sun", 0, false, {0.6f, 0.6f, 0.6f, 1}},       // 0.8 x (0.25 + 0.5)
        {"variants_moved", 0.4f, false, {0.6f, 0.6f, 0.6f, 1}},  // every program sees the move
        {"variants_point", -0.3f, true, {0.8f, 0.8f, 0.8f, 1}},  // 0.8 x (0.25 + 0.5 + 0.25)
        {"variants_point_gone", 0.2f, false, {0.6f, 0.6f, 0.6f, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f.cameras[0].position = {c.cameraX, 0, 0};
        f.lights.resize(1);
        if (c.pointLight) {
            LightDesc lamp;
            lamp.type = LightType::Point;
            lamp.position = greyAt + Vector3{0, 0, -1};
            lamp.range = 2;
            f.lights.push_back(lamp);
        }
        renderer_->Render(f);
        Image img = Screenshot(c.name);
        CameraView view = f.cameras[0].View(kWidth, kHeight);
        Color g = AtScreenPoint(img, WorldToScreenPoint(view, greyAt));
        Color t = AtScreenPoint(img, WorldToScreenPoint(view, texturedAt));
        Color u = AtScreenPoint(img, WorldToScreenPoint(view, unlitAt));
        EXPECT_TRUE(Near(g, c.grey)) << Describe(g);
        EXPECT_LT(t.r, 0.02f) << Describe(t);
        EXPECT_LT(t.g, 0.02f) << Describe(t);
        EXPECT_GT(t.b, 0.73f) << Describe(t);  // 0.75, lit by the sun
        EXPECT_LT(t.b, 0.77f) << Describe(t);
        EXPECT_TRUE(Near(u, Color::Green())) << Describe(u);
        // Between the quads: the clear colour, so none was drawn with a stale projection.
        Color gap = AtScreenPoint(img, WorldToScreenPoint(view, {-0.75f, 0, 5}));
        EXPECT_TRUE(Near(gap, Color::Black())) << Describe(gap);
    }
    renderer_->ForgetMesh(&quad);
    renderer_->ForgetTexture(&blue);
}

}  // namespace
}  // namespace korvel
