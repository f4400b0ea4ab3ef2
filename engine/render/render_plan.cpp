#include "engine/render/render_plan.h"

#include <algorithm>
#include <numeric>

namespace korvel {

std::vector<int> CameraOrder(const RenderFrame& frame) {
    std::vector<int> order;
    for (int i = 0; i < static_cast<int>(frame.cameras.size()); ++i)
        if (frame.cameras[i].enabled) order.push_back(i);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return frame.cameras[a].depth < frame.cameras[b].depth;
    });
    return order;
}

CameraPass PlanCamera(const RenderFrame& frame, int camera, const StaticBatcher& batcher,
                      const MeshTracker& meshes, RenderStats& stats) {
    const CameraDesc& desc = frame.cameras[camera];
    CameraPass pass;
    pass.camera = camera;
    pass.view = desc.View(frame.screenWidth, frame.screenHeight);
    pass.viewProjection = ViewProjectionMatrix(pass.view);
    Frustum frustum = Frustum::FromViewProjection(pass.viewProjection);
    Vector3 forward = pass.view.rotation.Normalized() * Vector3::Forward();

    const auto& batches = batcher.batches();
    for (int i = 0; i < static_cast<int>(batches.size()); ++i) {
        const StaticBatch& b = batches[i];
        if (!desc.cullingMask.Contains(b.layer)) continue;
        if (!frustum.Intersects(b.mesh.bounds)) {
            stats.itemsCulled += b.itemCount;
            continue;
        }
        (b.material.transparent() ? pass.transparentBatches : pass.opaqueBatches).push_back(i);
        stats.itemsDrawn += b.itemCount;
        stats.triangles += static_cast<int>(b.mesh.triangles.size() / 3);
    }

    // Opaque batches near to far, so the depth test spares the shading of what they hide.
    auto batchDepth = [&](int i) { return Dot(batches[i].mesh.bounds.center - pass.view.position, forward); };
    std::stable_sort(pass.opaqueBatches.begin(), pass.opaqueBatches.end(),
                     [&](int a, int b) { return batchDepth(a) < batchDepth(b); });

    std::vector<float> depth(frame.items.size(), 0);
    for (int i = 0; i < static_cast<int>(frame.items.size()); ++i) {
        const DrawItem& item = frame.items[i];
        if (item.isStatic || !meshes.IsDrawable(item.mesh)) continue;
        if (!desc.cullingMask.Contains(item.layer)) continue;
        Bounds world = TransformBounds(meshes.Find(item.mesh)->bounds, item.world);
        if (!frustum.Intersects(world)) {
            ++stats.itemsCulled;
            continue;
        }
        depth[i] = Dot(world.center - pass.view.position, forward);
        (item.material.transparent() ? pass.transparentItems : pass.opaqueItems).push_back(i);
        ++stats.itemsDrawn;
        stats.triangles += static_cast<int>(item.mesh->triangles.size() / 3);
    }
    // Opaque: group by texture and colour to spare state changes. Transparent: far to near.
    std::stable_sort(pass.opaqueItems.begin(), pass.opaqueItems.end(), [&](int a, int b) {
        const DrawMaterial& ma = frame.items[a].material;
        const DrawMaterial& mb = frame.items[b].material;
        if (ma.texture != mb.texture) return std::less<const Texture*>()(ma.texture, mb.texture);
        if (ma.color.r != mb.color.r) return ma.color.r < mb.color.r;
        if (ma.color.g != mb.color.g) return ma.color.g < mb.color.g;
        return ma.color.b < mb.color.b;
    });
    std::stable_sort(pass.transparentItems.begin(), pass.transparentItems.end(),
                     [&](int a, int b) { return depth[a] > depth[b]; });

    for (int i = 0; i < static_cast<int>(frame.lines.size()); ++i) {
        const LineBatch& l = frame.lines[i];
        if (l.segments.size() < 2) continue;
        if (l.camera >= 0 && l.camera != camera) continue;
        pass.lines.push_back(i);
        stats.lineSegments += static_cast<int>(l.segments.size() / 2);
    }
    stats.drawCalls += static_cast<int>(pass.opaqueBatches.size() + pass.transparentBatches.size() +
                                        pass.opaqueItems.size() + pass.transparentItems.size() +
                                        pass.lines.size());
    ++stats.camerasRendered;
    return pass;
}

}  // namespace korvel
