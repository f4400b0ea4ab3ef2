// Screenshot checks of the OpenGL renderer and the ImGui GUI in a real window. ctest runs this
// binary under xvfb-run with Mesa's software rasteriser (see tests.cmake); every check writes
// the frame to a PNG and reads the file back before looking at its pixels.
#include "engine/core/log.h"
#include "engine/render/primitive_meshes.h"
#include "tests/engine/render/gl/gl_screen.h"

namespace korvel {
namespace {

// Three frames' worth of fog settings are run over one scene: a red wall at 99 m, just inside the
// far clip of 100, and a green box close by. The unfogged frame comes first, to prove that the
// wall itself is red there and that only fog can turn it blue.
TEST_F(GlScreen, FogShowsTheFogColourAtTheFarPlane) {
    Mesh wall = QuadMesh(400, 400);
    Mesh box = BoxMesh({1, 1, 1});
    const Color fogColor{0.2f, 0.6f, 0.9f, 1};
    RenderFrame f = Frame();
    f.items.push_back(DrawItem::At(&wall, {0, 0, 99}, {}, {1, 1, 1}, Unlit(Color::Red())));
    f.items.push_back(DrawItem::At(&box, {-1, 0, 3}, {}, {1, 1, 1}, Unlit(Color::Green())));
    CameraView view = f.cameras[0].View(kWidth, kHeight);
    Vector3 far = WorldToScreenPoint(view, {0, 0, 99});
    // The box is centred at z 3 and 1 m deep, so its front face, the surface the camera sees, lies
    // at 2.5.
    Vector3 near = WorldToScreenPoint(view, {-1, 0, 2.5f});

    renderer_->Render(f);  // without fog: the wall's own colour
    Image clear = Screenshot("nofog");
    EXPECT_TRUE(Near(AtScreenPoint(clear, far), Color::Red()))
        << Describe(AtScreenPoint(clear, far));

    // With the usual formulas the wall is left with exp(-(0.08 x 99)²), about 0, or exp(-0.05 x
    // 99), about 0.007, of its red, both within the tolerance of Near. Linear fog is complete at
    // 90 m, short of the wall.
    struct Case {
        FogMode mode;
        float density, start, end;
    } cases[] = {{FogMode::ExponentialSquared, 0.08f, 0, 0},
                 {FogMode::Exponential, 0.05f, 0, 0},
                 {FogMode::Linear, 0, 0, 90}};
    for (const Case& c : cases) {
        f.fog = {true, fogColor, c.density, c.mode, c.start, c.end};
        renderer_->Render(f);
        Image fogged = Screenshot("fog");
        Color wallPixel = AtScreenPoint(fogged, far);
        EXPECT_TRUE(Near(wallPixel, fogColor)) << Describe(wallPixel);
        Color boxPixel = AtScreenPoint(fogged, near);  // 2.5 m away: mostly its own colour
        EXPECT_GT(boxPixel.g, 0.85f) << Describe(boxPixel);
        EXPECT_LT(boxPixel.r, 0.1f) << Describe(boxPixel);
        // Squared fog at 2.5 m covers 1 - exp(-0.2²), about 0.04, of the box, which gives a blue
        // of about 0.9 x 0.04 = 0.035.
        if (c.mode == FogMode::ExponentialSquared) {
            EXPECT_GT(boxPixel.b, 0.01f);  // a little fog already
        }
    }
    // The renderer is shared by the whole suite and outlives these local meshes, so they are
    // dropped from it before they go out of scope. The EXPECT checks above do not return, so a
    // failed one still reaches this.
    renderer_->ForgetMesh(&wall);
    renderer_->ForgetMesh(&box);
}

TEST_F(GlScreen, ALabelShowsTextPixelsWhereItStands) {
    RenderFrame f = Frame();
    renderer_->Render(f);
    const Rect label{100, 50, 200, 30}, tinted{100, 200, 200, 30};  // GUI rects, top left origin
    // The GUI pass comes after Render, to draw on top of the cleared frame, and before Screenshot,
    // which captures and then swaps.
    gui_->BeginPass();
    gui_->Label(label, "Current State: Node");
    // The tint applies to what is drawn after it, so the first label keeps its own colour.
    gui_->SetTint(Color::Red());
    gui_->Label(tinted, "Failed Graph Test");
    gui_->EndPass();
    Image img = Screenshot("label");
    int inside = 0, red = 0, outside = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            Color c = img.At(x, y);
            // Faint edges of the glyphs stay uncounted: a pure red pixel needs more than 0.6 of
            // full red to pass.
            bool lit = c.r + c.g + c.b > 0.6f;
            Vector2 p{static_cast<float>(x), static_cast<float>(y)};
            // Image rows and GUI rects both count from the top left, so the pixel is tested
            // without flipping y.
            if (label.Contains(p))
                inside += lit;
            else if (tinted.Contains(p))
                red += lit && c.g < 0.1f && c.b < 0.1f;
            else
                outside += lit;
        }
    EXPECT_GT(inside, 100);
    EXPECT_GT(red, 60);
    EXPECT_EQ(outside, 0);
}

TEST_F(GlScreen, SwitchingTheActiveCameraChangesThePicture) {
    Mesh box = BoxMesh({2, 2, 2});
    RenderFrame f = Frame({0.1f, 0.1f, 0.1f, 1});
    f.items.push_back(DrawItem::At(&box, {0, 0, 10}, {}, {1, 1, 1}, Unlit(Color::Red())));
    f.items.push_back(DrawItem::At(&box, {0, 0, -10}, {}, {1, 1, 1}, Unlit(Color::Blue())));
    // The copy keeps the clear colour and position, so the two pictures can differ only through
    // what each camera faces.
    CameraDesc back = f.cameras[0];
    back.name = "back";
    back.rotation = Quaternion::Euler(0, 180, 0);
    back.enabled = false;
    f.cameras.push_back(back);
    const Vector3 middle{kWidth / 2.0f, kHeight / 2.0f, 0};

    renderer_->Render(f);
    Image front = Screenshot("front");
    EXPECT_TRUE(Near(AtScreenPoint(front, middle), Color::Red()));
    // Both flags change before the next Render, which leaves exactly one camera enabled in each
    // frame.
    f.cameras[0].enabled = false;
    f.cameras[1].enabled = true;
    renderer_->Render(f);
    Image behind = Screenshot("behind");
    EXPECT_TRUE(Near(AtScreenPoint(behind, middle), Color::Blue()));
    EXPECT_NE(front.rgba, behind.rgba);
    renderer_->ForgetMesh(&box);
}

TEST_F(GlScreen, BackFacesAreCulledAndProjectedPointsLandOnTheirPixels) {
    Mesh quad = QuadMesh(2, 2);
    RenderFrame f = Frame();
    // Left: front facing the camera. Right: turned round, so the camera sees its back.
    f.items.push_back(DrawItem::At(&quad, {-3, 1, 10}, {}, {1, 1, 1}, Unlit(Color::Green())));
    // The half turn is about the quad's own centre, so it still covers the same place and only its
    // facing changes.
    f.items.push_back(DrawItem::At(&quad, {3, 1, 10}, Quaternion::Euler(0, 180, 0), {1, 1, 1},
                                   Unlit(Color::Green())));
    renderer_->Render(f);
    Image img = Screenshot("faces");
    CameraView view = f.cameras[0].View(kWidth, kHeight);
    // The left quad spans x -4 to -2 and y 0 to 2. The centre and two points 0.2 m inside opposite
    // corners must hit it; a picture flipped top to bottom would put it at y -2 to 0 and miss
    // them.
    for (Vector3 p : {Vector3{-3, 1, 10}, Vector3{-3.8f, 1.8f, 10}, Vector3{-2.2f, 0.2f, 10}})
        EXPECT_TRUE(Near(AtScreenPoint(img, WorldToScreenPoint(view, p)), Color::Green()))
            << p.x << "," << p.y;
    EXPECT_TRUE(Near(AtScreenPoint(img, WorldToScreenPoint(view, {3, 1, 10})), Color::Black()));
    // This point is 0.3 m above the quad's top edge, so a quad drawn too large or too high fails
    // here.
    EXPECT_TRUE(Near(AtScreenPoint(img, WorldToScreenPoint(view, {-3, 2.3f, 10})), Color::Black()));
    renderer_->ForgetMesh(&quad);
}

TEST_F(GlScreen, LightsSwitchOnAndOff) {
    Mesh quad = QuadMesh(4, 4);
    RenderFrame f = Frame();
    DrawMaterial grey;
    grey.color = {0.8f, 0.8f, 0.8f, 1};
    f.items.push_back(DrawItem::At(&quad, {0, 0, 5}, {}, {1, 1, 1}, grey));
    f.items.back().isStatic = true;  // drawn through a static batch
    f.ambient = {0.25f, 0.25f, 0.25f, 1};
    LightDesc sun;
    sun.direction = {0, 0, 1};  // travels with the camera's view, onto the quad's front
    sun.intensity = 0.5f;
    f.lights.push_back(sun);
    const Vector3 middle{kWidth / 2.0f, kHeight / 2.0f, 0};
    renderer_->Render(f);
    Color on = AtScreenPoint(Screenshot("light_on"), middle);
    // The disabled light stays in the list, so the renderer has to skip it by its flag.
    f.lights[0].enabled = false;
    renderer_->Render(f);
    Color off = AtScreenPoint(Screenshot("light_off"), middle);
    EXPECT_TRUE(Near(on, {0.6f, 0.6f, 0.6f, 1})) << Describe(on);    // 0.8 x (0.25 + 0.5)
    EXPECT_TRUE(Near(off, {0.2f, 0.2f, 0.2f, 1})) << Describe(off);  // 0.8 x 0.25
    // These are the figures of the latest Render, the one with the sun off; they confirm that the
    // quad went through a batch.
    EXPECT_EQ(renderer_->lastStats().staticBatches, 1);
    renderer_->ForgetMesh(&quad);
}

TEST_F(GlScreen, OverlaySpritesShowTheirTextureTheRightWayUp) {
    Texture corners;
    corners.name = "corners";
    // Without smoothing each texel fills a flat 50 x 50 pixel block of the 100 x 100 sprite.
    corners.smooth = false;
    corners.image = Image::Filled(2, 2, Color::Black());
    corners.image.Set(0, 0, Color::Red());    // top left
    corners.image.Set(1, 0, Color::Green());  // top right
    corners.image.Set(0, 1, Color::Blue());   // bottom left
    corners.image.Set(1, 1, Color::White());  // bottom right
    Overlay2D overlay;
    overlay.AddSprite({200, 100, 100, 100}, &corners);
    RenderFrame f = Frame();
    renderer_->Render(f);
    gui_->BeginPass();
    gui_->DrawOverlay(overlay);
    gui_->EndPass();
    Image img = Screenshot("sprite");
    // Each sample lies 20 pixels in from a corner of the sprite, well inside one block. An
    // upside-down texture would swap red with blue, a mirrored one red with green.
    EXPECT_TRUE(Near(img.At(220, 120), Color::Red())) << Describe(img.At(220, 120));
    EXPECT_TRUE(Near(img.At(280, 120), Color::Green()));
    EXPECT_TRUE(Near(img.At(220, 180), Color::Blue()));
    EXPECT_TRUE(Near(img.At(280, 180), Color::White()));
    // Left of the sprite, which starts at x 200, the cleared frame must still show.
    EXPECT_TRUE(Near(img.At(150, 150), Color::Black()));
    renderer_->ForgetTexture(&corners);
}

}  // namespace
}  // namespace korvel
