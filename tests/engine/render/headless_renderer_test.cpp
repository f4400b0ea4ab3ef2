/*
 * Renders hand-built frames without a graphics device and checks the bookkeeping that comes out. A
 * frame holds cameras, draw items and lines; Render culls the items for each enabled camera,
 * orders them into passes and counts draws, uploads and batches. Those results are read from
 * lastStats, lastPasses and lastFrame. Some knowledge lasts from frame to frame, such as uploaded
 * meshes, merged static batches and warnings already given, so several tests render the same scene
 * repeatedly.
 */
#include "engine/render/headless_renderer.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/primitive_meshes.h"

namespace korvel {
namespace {

// A camera at the origin looking along +z, and a frame to fill.
struct Scene {
    // Draw items hold this mesh by address, so the scene has to stay in place while its frame is
    // in use.
    Mesh box = BoxMesh({1, 1, 1});
    RenderFrame frame;
    HeadlessRenderer renderer;

    Scene() {
        CameraDesc camera;
        camera.name = "main";
        // The far plane at 100 is what puts an item at z 500 out of view.
        camera.farClip = 100;
        frame.cameras.push_back(camera);
    }
    // The returned reference points into the items vector and may dangle after the next Add, so
    // callers use it at once.
    DrawItem& Add(Vector3 at, Color color = Color::White(), bool isStatic = false) {
        DrawMaterial m;
        m.color = color;
        frame.items.push_back(DrawItem::At(&box, at, {}, {1, 1, 1}, m));
        frame.items.back().isStatic = isStatic;
        return frame.items.back();
    }
};

TEST(HeadlessRenderer, CountsVisibleDrawsAndKeepsTheLastFrame) {
    Scene s;
    EXPECT_FALSE(s.renderer.lastFrame().has_value());
    s.Add({0, 0, 10});
    s.Add({2, 0, 20});
    s.Add({0, 0, -10});  // behind the camera
    s.Add({0, 0, 500});  // beyond the far plane
    s.renderer.Render(s.frame);
    const RenderStats& st = s.renderer.lastStats();
    EXPECT_EQ(st.camerasRendered, 1);
    EXPECT_EQ(st.drawCalls, 2);
    EXPECT_EQ(st.itemsDrawn, 2);
    EXPECT_EQ(st.itemsCulled, 2);
    // A box has 12 triangles, and two of the four boxes are in view.
    EXPECT_EQ(st.triangles, 24);
    EXPECT_EQ(s.renderer.framesRendered(), 1u);
    ASSERT_TRUE(s.renderer.lastFrame().has_value());
    // The kept frame is the input as it was given, culled items included.
    EXPECT_EQ(s.renderer.lastFrame()->items.size(), 4u);
    ASSERT_EQ(s.renderer.lastPasses().size(), 1u);
    // Passes name items by their index in the frame, not by pointer.
    EXPECT_EQ(s.renderer.lastPasses()[0].opaqueItems, (std::vector<int>{0, 1}));
}

TEST(HeadlessRenderer, CamerasSwitchOnAndOffAndRenderByDepth) {
    Scene s;
    s.Add({0, 0, 10});
    CameraDesc second;
    second.name = "second";
    second.depth = -1;                               // renders before "main"
    second.rotation = Quaternion::Euler(0, 180, 0);  // looks away from the box
    s.frame.cameras.push_back(second);
    s.renderer.Render(s.frame);
    ASSERT_EQ(s.renderer.lastPasses().size(), 2u);
    // A pass's camera is an index into the frame's cameras. The second camera has index 1 but the
    // lower depth, so its pass comes first.
    EXPECT_EQ(s.renderer.lastPasses()[0].camera, 1);
    EXPECT_EQ(s.renderer.lastPasses()[1].camera, 0);
    // The counts are summed over the cameras: the box is drawn once for the first and culled once
    // for the second.
    EXPECT_EQ(s.renderer.lastStats().drawCalls, 1);
    EXPECT_EQ(s.renderer.lastStats().itemsCulled, 1);

    s.frame.cameras[0].enabled = false;
    s.renderer.Render(s.frame);
    // A disabled camera gets no pass at all, while the other keeps its index 1.
    ASSERT_EQ(s.renderer.lastPasses().size(), 1u);
    EXPECT_EQ(s.renderer.lastPasses()[0].camera, 1);
    EXPECT_EQ(s.renderer.lastStats().drawCalls, 0);
}

// The camera's mask admits layer 4 alone, so the nearer item on layer 3 is left out and index 1
// remains.
TEST(HeadlessRenderer, CullingMaskHidesLayers) {
    Scene s;
    s.Add({0, 0, 10}).layer = 3;
    s.Add({0, 0, 12}).layer = 4;
    s.frame.cameras[0].cullingMask = LayerMask::Of(4);
    s.renderer.Render(s.frame);
    EXPECT_EQ(s.renderer.lastPasses()[0].opaqueItems, (std::vector<int>{1}));
}

TEST(HeadlessRenderer, UploadsEachMeshOncePerVersion) {
    Scene s;
    s.Add({0, 0, 10});
    s.Add({1, 0, 10});  // same mesh twice
    for (int i = 0; i < 3; ++i) s.renderer.Render(s.frame);
    // Two items over three frames share one mesh and version, which makes a single upload.
    EXPECT_EQ(s.renderer.totalMeshUploads(), 1);
    s.box.vertices[0].x -= 0.1f;
    // Editing vertices in place leaves the mesh's address the same. MarkChanged gives it a new
    // version, and that is what brings the second upload.
    s.box.MarkChanged();
    s.renderer.Render(s.frame);
    EXPECT_EQ(s.renderer.lastStats().meshUploads, 1);
    // After ForgetMesh the unchanged mesh counts as unknown, so the next frame uploads it a third
    // time.
    s.renderer.ForgetMesh(&s.box);
    s.renderer.Render(s.frame);
    EXPECT_EQ(s.renderer.totalMeshUploads(), 3);
}

TEST(HeadlessRenderer, StaticItemsMergeByMaterialAndRegroupOnlyOnChange) {
    Scene s;
    // The items form a grid of 10 columns and 5 rows; i / 10 is a whole-number division that gives
    // the row. Colours alternate, which leaves 25 items for each of two materials.
    for (int i = 0; i < 50; ++i)
        s.Add({float(i % 10) * 2 + 1, 0, 20 + float(i / 10) * 2},
              i % 2 ? Color::Red() : Color::Blue(), true);
    s.Add({0, 3, 10});  // one dynamic item
    s.renderer.Render(s.frame);
    EXPECT_EQ(s.renderer.lastStats().staticBatches, 2);
    // Two batches plus the dynamic item make three draw calls, while itemsDrawn still counts the
    // 50 merged items one by one.
    EXPECT_EQ(s.renderer.lastStats().drawCalls, 3);
    EXPECT_EQ(s.renderer.lastStats().itemsDrawn, 51);
    const auto& batches = s.renderer.batcher().batches();
    EXPECT_EQ(batches[0].itemCount + batches[1].itemCount, 50);
    // Each box adds 12 triangles of 3 indices, so 25 boxes give 900.
    EXPECT_EQ(batches[0].mesh.triangles.size(), 25u * 36);

    // The generation goes up when the batches are regrouped. A moving dynamic item must leave it
    // alone, or the merging would be repeated every frame.
    std::uint64_t generation = s.renderer.batcher().generation();
    s.frame.items.back().world = Matrix4::TRS({0, 4, 10}, {}, {1, 1, 1});  // dynamic moves
    s.renderer.Render(s.frame);
    EXPECT_EQ(s.renderer.batcher().generation(), generation);
    s.frame.items[0].world = Matrix4::TRS({0, 9, 20}, {}, {1, 1, 1});  // a static one moves
    s.renderer.Render(s.frame);
    EXPECT_EQ(s.renderer.batcher().generation(), generation + 1);

    // A batch outside the view volume is culled as a whole.
    for (auto& item : s.frame.items)
        if (item.isStatic) item.world.at(2, 3) = -400;  // behind the camera, far away
    // Element (2, 3) of the matrix is the z translation. With all static items at -400 the batches
    // are culled, but the count is in items, 50, and the dynamic item is the one remaining draw.
    s.renderer.Render(s.frame);
    EXPECT_EQ(s.renderer.lastStats().drawCalls, 1);
    EXPECT_EQ(s.renderer.lastStats().itemsCulled, 50);
}

// A scale of -1 on one axis reverses the winding of each triangle. When vertices are baked into a
// batch the index order has to be turned back, or the box would show its inside. Normals
// recomputed from the winding reveal this, because they would point opposite to the stored ones.
TEST(HeadlessRenderer, MirroredStaticItemKeepsItsFacesOutward) {
    Scene s;
    s.Add({0, 0, 10}, Color::White(), true).world = Matrix4::TRS({0, 0, 10}, {}, {-1, 1, 1});
    s.renderer.Render(s.frame);
    const Mesh& merged = s.renderer.batcher().batches().at(0).mesh;
    // The recalculation overwrites normals, so it works on a copy and leaves the batch for
    // comparison.
    Mesh check = merged;
    check.RecalculateNormals();  // from the winding
    for (std::size_t i = 0; i < merged.normals.size(); ++i)
        EXPECT_TRUE(ApproxEqual(check.normals[i], merged.normals[i], 1e-4f)) << i;
}

TEST(HeadlessRenderer, MeshWithBadIndicesIsSkippedWithOneWarning) {
    LogCapture log;
    Scene s;
    Mesh broken = BoxMesh();
    broken.name = "broken";
    // Index 99 lies past the end of the box's vertices.
    broken.triangles[4] = 99;
    s.frame.items.push_back(DrawItem::At(&broken, {0, 0, 10}, {}, {1, 1, 1}, {}));
    s.Add({0, 0, 12});
    s.renderer.Render(s.frame);
    s.renderer.Render(s.frame);
    EXPECT_EQ(s.renderer.lastStats().drawCalls, 1);
    // Two frames met the broken mesh, yet it was reported once; the healthy box behind it is still
    // drawn.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    // The same broken mesh now also comes as a static item, where it must not open a batch.
    s.frame.items.push_back(s.frame.items[0]);
    s.frame.items.back().isStatic = true;
    s.frame.items.push_back(DrawItem{});  // no mesh at all
    s.renderer.Render(s.frame);
    EXPECT_EQ(s.renderer.lastStats().staticBatches, 0);
    EXPECT_EQ(s.renderer.lastStats().drawCalls, 1);
}

// Blended items need the farthest drawn first, so depths 10, 30 and 20 give the order 1, 2, 0.
TEST(HeadlessRenderer, TransparentItemsDrawFarToNearAndLinesFollowTheirCamera) {
    Scene s;
    s.Add({0, 0, 10}, {1, 1, 1, 0.5f});
    s.Add({0, 0, 30}, {1, 1, 1, 0.5f});
    s.Add({0, 0, 20}, {1, 1, 1, 0.5f});
    LineBatch everyCamera, secondOnly;
    everyCamera.Add({0, 0, 5}, {1, 0, 5});
    everyCamera.Add({1, 0, 5}, {1, 1, 5});
    secondOnly.Add({0, 0, 5}, {0, 1, 5});
    // The batch must get its camera before it is copied into the frame below. The other batch
    // keeps the default, which means every camera.
    secondOnly.camera = 1;
    s.frame.lines = {everyCamera, secondOnly};
    // The copy has the same depth as the first camera, and the two keep their order in the frame.
    s.frame.cameras.push_back(s.frame.cameras[0]);
    s.renderer.Render(s.frame);
    const auto& passes = s.renderer.lastPasses();
    EXPECT_EQ(passes[0].transparentItems, (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(passes[0].lines, (std::vector<int>{0}));
    EXPECT_EQ(passes[1].lines, (std::vector<int>{0, 1}));
    // The first camera shows two segments and the second shows those two and its own, five in all.
    EXPECT_EQ(s.renderer.lastStats().lineSegments, 5);
    // In each pass the three items and each line batch cost one draw: 3 + 1 for the first camera
    // and 3 + 2 for the second.
    EXPECT_EQ(s.renderer.lastStats().drawCalls, 3 + 1 + 3 + 2);
}

TEST(HeadlessRenderer, CaptureShowsEachCamerasClearColourInItsViewport) {
    Scene s;
    s.frame.screenWidth = 64;
    s.frame.screenHeight = 32;
    s.frame.cameras[0].clearColor = Color::Red();
    s.frame.cameras[0].viewport = {0, 0, 0.5f, 0.5f};  // bottom left quarter
    EXPECT_FALSE(s.renderer.Capture().IsValid());      // nothing rendered yet
    s.renderer.Render(s.frame);
    Image img = s.renderer.Capture();
    ASSERT_EQ(img.width, 64);
    ASSERT_EQ(img.height, 32);
    // The viewport measures from the bottom left, so on a 64 by 32 image it covers columns 0 to 31
    // and rows 16 to 31. The other two points lie above it and to its right, where the image stays
    // black.
    EXPECT_EQ(img.At(5, 30), Color::Red());  // image rows run top down
    EXPECT_EQ(img.At(5, 5), Color::Black());
    EXPECT_EQ(img.At(40, 30), Color::Black());
}

}  // namespace
}  // namespace korvel
