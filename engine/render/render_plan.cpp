/*
 * Decides, without drawing anything, what goes into each camera pass and into the shadow map.
 * CameraOrder comes first: its list names the cameras for PlanCamera, and ShadowCamera picks from
 * it the one for PlanShadow. Both planners test bounds against a frustum and return indices, not
 * copies, so the frame and the batcher's list must stay unchanged until the plan has been used.
 * Nothing is remembered between calls; counts go into the caller's RenderStats.
 */
#include "engine/render/render_plan.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace korvel {

namespace {
constexpr std::size_t kPlanDirectionalLights = 4;
constexpr int kPlanPointLights = 8;
}  // namespace

std::vector<int> CameraOrder(const RenderFrame& frame) {
    std::vector<int> order;
    for (int i = 0; i < static_cast<int>(frame.cameras.size()); ++i)
        if (frame.cameras[i].enabled) order.push_back(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return frame.cameras[a].depth < frame.cameras[b].depth; });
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
        // Batches on a masked-out layer count neither as drawn nor as culled.
        if (!desc.cullingMask.Contains(b.layer)) continue;
        if (!frustum.Intersects(b.mesh.bounds)) {
            stats.itemsCulled += b.itemCount;
            continue;
        }
        (b.material.transparent() ? pass.transparentBatches : pass.opaqueBatches).push_back(i);
        stats.itemsDrawn += b.itemCount;
        stats.triangles += static_cast<int>(b.mesh.triangles.size() / 3);
    }

    // Opaque batches near to far, so the depth test spares the shading of what they hide
    // (each depth worked out once; equal depths keep the batch order).
    std::vector<std::pair<float, int>> near;
    near.reserve(pass.opaqueBatches.size());
    for (int i : pass.opaqueBatches) {
        const float d = Dot(batches[i].mesh.bounds.center - pass.view.position, forward);
        // A NaN compares false with everything, which breaks the strict ordering std::sort
        // requires, so a non-finite depth becomes 1e30 and lands at the far end.
        near.emplace_back(std::isfinite(d) ? d : 1e30f, i);  // std::sort needs an order
    }
    // Pairs compare by depth, then by batch index, which is how equal depths keep the batch order
    // without a stable sort.
    std::sort(near.begin(), near.end());
    for (std::size_t k = 0; k < near.size(); ++k) pass.opaqueBatches[k] = near[k].second;

    // Indexed by item number, not by place in the pass lists, so the far-to-near sort can look a
    // depth up straight from an item index.
    std::vector<float> depth(frame.items.size(), 0);
    for (int i = 0; i < static_cast<int>(frame.items.size()); ++i) {
        const DrawItem& item = frame.items[i];
        // Static items are drawn through the batches above, so taking them here as well would draw
        // them twice. IsDrawable has to come before the Find below, whose result is dereferenced
        // at once.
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
        // std::less gives a total order over unrelated pointers, which the built-in < does not
        // promise. The order itself is arbitrary; it only brings equal textures together.
        if (ma.texture != mb.texture) return std::less<const Texture*>()(ma.texture, mb.texture);
        if (ma.color.r != mb.color.r) return ma.color.r < mb.color.r;
        if (ma.color.g != mb.color.g) return ma.color.g < mb.color.g;
        return ma.color.b < mb.color.b;
    });
    std::stable_sort(pass.transparentItems.begin(), pass.transparentItems.end(),
                     [&](int a, int b) { return depth[a] > depth[b]; });

    for (int i = 0; i < static_cast<int>(frame.lines.size()); ++i) {
        const LineBatch& l = frame.lines[i];
        // One point makes no segment, and a leftover point is not counted: 5 points give 5 / 2 = 2
        // segments.
        if (l.segments.size() < 2) continue;
        if (l.camera >= 0 && l.camera != camera) continue;
        pass.lines.push_back(i);
        stats.lineSegments += static_cast<int>(l.segments.size() / 2);
    }
    // Lights: the directional ones in frame order, the point lights nearest first.
    std::vector<std::pair<float, int>> points;
    for (int i = 0; i < static_cast<int>(frame.lights.size()); ++i) {
        const LightDesc& l = frame.lights[i];
        if (!l.enabled) continue;
        if (l.type == LightType::Directional) {
            if (pass.directionalLights.size() < kPlanDirectionalLights)
                pass.directionalLights.push_back(i);
        } else {
            points.emplace_back((l.position - pass.view.position).SqrMagnitude(), i);
        }
    }
    std::stable_sort(points.begin(), points.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Clamped while still an int, because a negative value cast straight to size_t would become a
    // huge limit: -1 gives 0, 5 stays 5, 20 gives 8.
    const std::size_t mostPoints =
        static_cast<std::size_t>(std::clamp(frame.maxPointLights, 0, kPlanPointLights));
    for (std::size_t i = 0; i < points.size() && i < mostPoints; ++i)
        pass.pointLights.push_back(points[i].second);
    pass.sky = frame.sky.enabled && desc.clear == ClearMode::Color;

    stats.drawCalls += static_cast<int>(pass.opaqueBatches.size() + pass.transparentBatches.size() +
                                        pass.opaqueItems.size() + pass.transparentItems.size() +
                                        pass.lines.size()) +
                       (pass.sky ? 1 : 0);
    ++stats.camerasRendered;
    return pass;
}

int ShadowCamera(const RenderFrame& frame, const std::vector<int>& order) {
    for (int c : order)
        if (frame.cameras[c].clear == ClearMode::Color) return c;
    return order.empty() ? -1 : order.front();
}

ShadowPass PlanShadow(const RenderFrame& frame, int camera, const StaticBatcher& batcher,
                      const MeshTracker& meshes, RenderStats& stats) {
    // Starts inactive, and each early return below hands it back that way. Its light may already
    // be set by then, so active is the field to test.
    ShadowPass shadow;
    const ShadowDesc& desc = frame.shadows;
    if (!desc.enabled || camera < 0 || desc.resolution < 16) return shadow;
    for (int i = 0; i < static_cast<int>(frame.lights.size()); ++i)
        if (frame.lights[i].enabled && frame.lights[i].type == LightType::Directional) {
            shadow.light = i;
            break;
        }
    if (shadow.light < 0) return shadow;
    const Vector3 toward = frame.lights[shadow.light].direction.Normalized();
    if (toward.SqrMagnitude() < 0.5f) return shadow;

    // The corners of the camera's view from its near plane to the shadow distance.
    const CameraView view = frame.cameras[camera].View(frame.screenWidth, frame.screenHeight);
    const Quaternion rot = view.rotation.Normalized();
    const Vector3 forward = rot * Vector3::Forward(), right = rot * Vector3::Right(),
                  up = rot * Vector3::Up();
    // Tangent of half the vertical angle: a field of view of 60 degrees gives tan 30 = 0.577, so
    // 10 m away the view reaches 5.77 m above and below its axis.
    const float tanY = std::tan(view.fieldOfView * 0.5f * 3.14159265f / 180.0f);
    const float tanX = tanY * view.aspect();
    const float far = std::clamp(desc.distance, view.nearClip + 1, view.farClip);
    // The light looks along its direction; up is any axis not along it.
    const Vector3 lightUp = std::abs(toward.y) > 0.95f ? Vector3::Forward() : Vector3::Up();
    // A light shining straight down has |y| = 1, above 0.95, so its up is Forward; an up parallel
    // to the direction would leave the roll undetermined.
    const Quaternion lightRot = Quaternion::LookRotation(toward, lightUp);
    const Matrix4 lightView = ViewMatrix({}, lightRot);
    Vector3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    // Two depths, two sides and two heights make the eight corners of the slice; their bounding
    // box in light space is what the map has to cover.
    for (float d : {view.nearClip, far})
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f}) {
                Vector3 corner =
                    view.position + forward * d + right * (sx * tanX * d) + up * (sy * tanY * d);
                Vector3 p = lightView.MultiplyPoint3x4(corner);
                lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
                hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
            }
    // A square map, snapped to whole texels so it does not shimmer as the camera moves; the
    // depth range reaches back towards the light for the casters standing outside the view.
    const float side = std::max(hi.x - lo.x, hi.y - lo.y);
    const float texel = side / static_cast<float>(desc.resolution);
    // Written as a negated test so that NaN, for which every comparison is false, is turned away
    // together with zero.
    if (!(texel > 0) || !std::isfinite(texel)) return shadow;
    // The centre moves only in whole texels: a side of 204.8 over 2048 texels makes a texel 0.1,
    // and a centre at 12.34 goes to 12.3.
    const float cx = std::floor((lo.x + hi.x) * 0.5f / texel) * texel;
    const float cy = std::floor((lo.y + hi.y) * 0.5f / texel) * texel;
    const float l = cx - side / 2, r = cx + side / 2, b = cy - side / 2, t = cy + side / 2;
    const float n = lo.z - 250, f = hi.z + 10;
    Matrix4 ortho;
    // Each axis maps its range onto -1..1: x = r gives (2r - (r + l)) / (r - l) = 1 and x = l
    // gives -1; in the same way n becomes -1 and f becomes 1.
    ortho.at(0, 0) = 2 / (r - l);
    ortho.at(0, 3) = -(r + l) / (r - l);
    ortho.at(1, 1) = 2 / (t - b);
    ortho.at(1, 3) = -(t + b) / (t - b);
    ortho.at(2, 2) = 2 / (f - n);
    ortho.at(2, 3) = -(f + n) / (f - n);
    shadow.lightViewProjection = ortho * lightView;
    shadow.texelWorld = texel;
    shadow.active = true;

    const Frustum frustum = Frustum::FromViewProjection(shadow.lightViewProjection);
    const auto& batches = batcher.batches();
    for (int i = 0; i < static_cast<int>(batches.size()); ++i) {
        const StaticBatch& sb = batches[i];
        if (sb.material.transparent() || sb.material.unlit) continue;
        if (frustum.Intersects(sb.mesh.bounds)) shadow.batches.push_back(i);
    }
    for (int i = 0; i < static_cast<int>(frame.items.size()); ++i) {
        const DrawItem& item = frame.items[i];
        if (item.isStatic || item.material.transparent() || item.material.unlit) continue;
        if (!meshes.IsDrawable(item.mesh)) continue;
        if (frustum.Intersects(TransformBounds(meshes.Find(item.mesh)->bounds, item.world)))
            shadow.items.push_back(i);
    }
    // Assigned, not added, as this pass is the only source of casters; its draws still join those
    // of the cameras in drawCalls.
    stats.shadowCasters = static_cast<int>(shadow.batches.size() + shadow.items.size());
    stats.drawCalls += stats.shadowCasters;
    return shadow;
}

}  // namespace korvel
