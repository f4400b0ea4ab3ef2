#include "packages/vehicle/car_mesh.h"

#include <cmath>
#include <numbers>

namespace korvel {

namespace {

constexpr float kTau = 2 * std::numbers::pi_v<float>;

// A flat quad a-b-c-d (in order round its edge) whose front faces away from `from`: the
// corners are put clockwise as seen from that side.
void AddQuadAway(Mesh& m, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 from) {
    Vector3 normal = Cross(b - a, c - a).Normalized();
    Vector3 centre = (a + b + c + d) * 0.25f;
    if (Dot(normal, centre - from) < 0) {
        std::swap(b, d);
        normal = -normal;
    }
    int base = static_cast<int>(m.vertices.size());
    m.vertices.insert(m.vertices.end(), {a, b, c, d});
    m.normals.insert(m.normals.end(), {normal, normal, normal, normal});
    m.uv.insert(m.uv.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    m.triangles.insert(m.triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void AddTriangleAway(Mesh& m, Vector3 a, Vector3 b, Vector3 c, Vector3 from) {
    Vector3 normal = Cross(b - a, c - a).Normalized();
    if (Dot(normal, (a + b + c) * (1.0f / 3) - from) < 0) {
        std::swap(b, c);
        normal = -normal;
    }
    int base = static_cast<int>(m.vertices.size());
    m.vertices.insert(m.vertices.end(), {a, b, c});
    m.normals.insert(m.normals.end(), {normal, normal, normal});
    m.uv.insert(m.uv.end(), {{0.5f, 0.5f}, {0, 1}, {1, 1}});
    m.triangles.insert(m.triangles.end(), {base, base + 1, base + 2});
}

// A convex solid of eight corners: bottom b[0..3] and top t[0..3], both round in the same
// order (rear left, rear right, front right, front left). Faces point outwards.
void AddBlock(Mesh& m, const Vector3 (&b)[4], const Vector3 (&t)[4]) {
    Vector3 centre{};
    for (int i = 0; i < 4; ++i) centre = centre + (b[i] + t[i]) * 0.125f;
    AddQuadAway(m, b[0], b[1], b[2], b[3], centre);
    AddQuadAway(m, t[0], t[1], t[2], t[3], centre);
    for (int i = 0; i < 4; ++i) {
        int j = (i + 1) % 4;
        AddQuadAway(m, b[i], b[j], t[j], t[i], centre);
    }
}

// An upright box between two corners.
void AddBox(Mesh& m, Vector3 lo, Vector3 hi) {
    const Vector3 b[4] = {
        {lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z}};
    const Vector3 t[4] = {
        {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    AddBlock(m, b, t);
}

// A rectangle at height y, half width hw, from z0 (rear) to z1 (front), round in block order.
void Rect(Vector3 (&out)[4], float y, float hw, float z0, float z1) {
    out[0] = {-hw, y, z0};
    out[1] = {hw, y, z0};
    out[2] = {hw, y, z1};
    out[3] = {-hw, y, z1};
}

void Lerp(Vector3 (&out)[4], const Vector3 (&a)[4], const Vector3 (&b)[4], float t) {
    for (int i = 0; i < 4; ++i) out[i] = a[i] + (b[i] - a[i]) * t;
}

// A cylinder along x, centred on the origin.
void AddCylinder(Mesh& m, float radius, float width, int segments, float x = 0) {
    const float h = width / 2;
    const Vector3 centre{x, 0, 0};
    for (int s = 0; s < segments; ++s) {
        float a0 = kTau * static_cast<float>(s) / static_cast<float>(segments);
        float a1 = kTau * static_cast<float>(s + 1) / static_cast<float>(segments);
        Vector3 p0{0, std::cos(a0) * radius, std::sin(a0) * radius};
        Vector3 p1{0, std::cos(a1) * radius, std::sin(a1) * radius};
        Vector3 l{x - h, 0, 0}, r{x + h, 0, 0};
        AddQuadAway(m, l + p0, r + p0, r + p1, l + p1, centre);
        AddTriangleAway(m, l, l + p0, l + p1, centre);  // the caps, fans round the axle
        AddTriangleAway(m, r, r + p0, r + p1, centre);
    }
}

Mesh Done(Mesh m, const char* name) {
    m.name = name;
    m.RecalculateBounds();
    m.MarkChanged();
    return m;
}

}  // namespace

Vector3 CarShape::DriverEye() const {
    const float waist = clearance + bodyHeight;
    return {-trackWidth * 0.23f, waist + cabinHeight * 0.62f, cabinEnd - 0.9f};
}

Vector3 CarShape::SteeringWheelCentre() const {
    const float waist = clearance + bodyHeight;
    return {-trackWidth * 0.23f, waist + 0.02f, cabinEnd - 0.42f};
}

CarShape ShapeOf(CarStyle style) {
    CarShape s;
    switch (style) {
        case CarStyle::Hatchback:
            s.length = 3.8f, s.cabinStart = -1.75f, s.cabinEnd = 0.5f, s.rake = 0.4f;
            break;
        case CarStyle::Coupe:
            s.length = 4.3f, s.width = 1.85f, s.clearance = 0.18f, s.bodyHeight = 0.55f;
            s.cabinHeight = 0.42f, s.cabinStart = -1.2f, s.cabinEnd = 0.45f, s.rake = 0.55f;
            s.wheelRadius = 0.34f, s.wheelWidth = 0.28f, s.wheelBase = 2.6f, s.trackWidth = 1.6f;
            break;
        case CarStyle::Pickup:
            s.length = 5.0f, s.width = 1.95f, s.clearance = 0.4f, s.bodyHeight = 0.75f;
            s.cabinHeight = 0.65f, s.cabinStart = -0.6f, s.cabinEnd = 0.9f, s.rake = 0.3f;
            s.wheelRadius = 0.42f, s.wheelWidth = 0.3f, s.wheelBase = 3.1f, s.trackWidth = 1.7f;
            s.cargoHeight = 0.3f, s.cargoStart = -0.6f;
            break;
        case CarStyle::Saloon:
        case CarStyle::Taxi:
            s.length = 4.5f, s.width = 1.8f, s.cabinStart = -1.25f, s.cabinEnd = 0.75f;
            s.wheelBase = 2.7f, s.trackWidth = 1.55f;
            s.roofSign = style == CarStyle::Taxi;
            break;
        case CarStyle::Van:
            s.length = 4.8f, s.width = 1.9f, s.clearance = 0.3f, s.bodyHeight = 0.7f;
            s.cabinHeight = 1.05f, s.cabinStart = -2.3f, s.cabinEnd = 1.35f, s.rake = 0.25f;
            s.cabinInset = 0.05f, s.wheelRadius = 0.35f, s.wheelBase = 3.0f, s.trackWidth = 1.65f;
            break;
        case CarStyle::Bus:
            s.length = 10.5f, s.width = 2.5f, s.clearance = 0.35f, s.bodyHeight = 0.95f;
            s.cabinHeight = 1.5f, s.cabinStart = -5.2f, s.cabinEnd = 5.15f, s.rake = 0.08f;
            s.cabinInset = 0.03f, s.hoodDrop = 0, s.wheelRadius = 0.5f, s.wheelWidth = 0.3f;
            s.wheelBase = 6.0f, s.trackWidth = 2.1f;
            break;
        case CarStyle::Truck:
            s.length = 7.5f, s.width = 2.4f, s.clearance = 0.45f, s.bodyHeight = 1.0f;
            s.cabinHeight = 1.0f, s.cabinStart = 1.6f, s.cabinEnd = 3.5f, s.rake = 0.15f;
            s.cabinInset = 0.05f, s.wheelRadius = 0.5f, s.wheelWidth = 0.32f, s.wheelBase = 4.6f;
            s.trackWidth = 2.0f, s.cargoHeight = 2.3f, s.cargoStart = 1.4f;
            break;
    }
    return s;
}

CarMeshes BuildCarMeshes(const CarShape& s) {
    CarMeshes out;
    const float hw = s.width / 2, front = s.length / 2, rear = -s.length / 2;
    const float bottom = s.clearance, waist = s.clearance + s.bodyHeight;

    // Body: the lower box, its nose and tail a little lower than the waist.
    {
        Vector3 b[4], t[4];
        Rect(b, bottom, hw - 0.04f, rear + 0.05f, front - 0.05f);
        Rect(t, waist, hw, rear, front);
        t[2].y -= s.hoodDrop, t[3].y -= s.hoodDrop;
        AddBlock(out.body, b, t);
        if (s.cargoHeight > 0) {
            // A box (truck) or the walls of a bed (pickup) behind the cab.
            const float top = waist + s.cargoHeight;
            if (s.cargoHeight > 1) {
                AddBox(out.body, {-hw, waist, rear}, {hw, top, s.cargoStart});
            } else {
                AddBox(out.body, {-hw, waist, rear}, {-hw + 0.08f, top, s.cargoStart});
                AddBox(out.body, {hw - 0.08f, waist, rear}, {hw, top, s.cargoStart});
                AddBox(out.body, {-hw, waist, rear}, {hw, top, rear + 0.08f});
            }
        }
    }
    // Cabin: glass from the waist to 80 % of its height, the painted roof above.
    Vector3 low[4], high[4];
    Rect(low, waist, hw - 0.05f, s.cabinStart, s.cabinEnd);
    Rect(high, waist + s.cabinHeight, hw - s.cabinInset, s.cabinStart + s.rake * 0.6f,
         s.cabinEnd - s.rake);
    {
        Vector3 glassTop[4];
        Lerp(glassTop, low, high, 0.8f);
        AddBlock(out.cabinGlass, low, glassTop);
        Vector3 roofLow[4];
        Lerp(roofLow, low, high, 0.8f);
        // The roof a hair wider than the glass under it, so their edges do not fight.
        for (auto& p : roofLow) p.x *= 1.01f;
        Vector3 roofTop[4];
        for (int i = 0; i < 4; ++i) roofTop[i] = {high[i].x * 1.01f, high[i].y, high[i].z};
        AddBlock(out.roof, roofLow, roofTop);
        // Pillars at the four corners of the glass.
        for (int i = 0; i < 4; ++i) {
            Vector3 a = low[i], c = glassTop[i];
            Vector3 in{a.x > 0 ? -0.07f : 0.07f, 0, a.z > 0 ? -0.07f : 0.07f};
            Vector3 pb[4] = {a, a + Vector3{in.x, 0, 0}, a + in, a + Vector3{0, 0, in.z}};
            Vector3 pt[4] = {c, c + Vector3{in.x, 0, 0}, c + in, c + Vector3{0, 0, in.z}};
            for (auto& p : pb) p.x *= 1.012f;
            for (auto& p : pt) p.x *= 1.012f;
            AddBlock(out.roof, pb, pt);
        }
    }
    // Bumpers, front and rear.
    AddBox(out.bumpers, {-hw - 0.02f, bottom - 0.05f, front - 0.12f},
           {hw + 0.02f, bottom + 0.22f, front + 0.06f});
    AddBox(out.bumpers, {-hw - 0.02f, bottom - 0.05f, rear - 0.06f},
           {hw + 0.02f, bottom + 0.22f, rear + 0.12f});
    // Lights: two at the front, two at the rear, in the upper part of the body.
    const float lightY = bottom + s.bodyHeight * 0.62f;
    for (float side : {-1.0f, 1.0f}) {
        float x0 = side * (hw - 0.38f), x1 = side * (hw - 0.08f);
        AddBox(out.headLights,
               {std::min(x0, x1), lightY - 0.07f, front - 0.06f - s.hoodDrop * 0.5f},
               {std::max(x0, x1), lightY + 0.07f, front + 0.015f});
        AddBox(out.brakeLights, {std::min(x0, x1), lightY - 0.07f, rear - 0.015f},
               {std::max(x0, x1), lightY + 0.07f, rear + 0.06f});
    }
    if (s.roofSign) {
        const float top = waist + s.cabinHeight;
        const float mid = (high[0].z + high[2].z) / 2;
        AddBox(out.sign, {-0.3f, top, mid - 0.12f}, {0.3f, top + 0.2f, mid + 0.12f});
    }
    // A wheel: the tyre and a hub with two spokes standing out on each side.
    AddCylinder(out.tyre, s.wheelRadius, s.wheelWidth, 14);
    AddCylinder(out.hub, s.wheelRadius * 0.55f, s.wheelWidth + 0.02f, 10);
    {
        const float r = s.wheelRadius * 0.9f, t = s.wheelRadius * 0.12f,
                    x = s.wheelWidth / 2 + 0.02f;
        AddBox(out.hub, {-x, -r, -t}, {x, r, t});
        AddBox(out.hub, {-x, -t, -r}, {x, t, r});
    }
    // Inside: the dashboard under the windshield, the steering wheel, the roof liner and a
    // windshield that faces the seat.
    AddBox(out.dashboard, {-hw + 0.1f, waist - 0.25f, s.cabinEnd - 0.35f},
           {hw - 0.1f, waist + 0.06f, s.cabinEnd});
    {
        const int n = 12;
        const float ring = 0.19f, thick = 0.025f;
        for (int i = 0; i < n; ++i) {
            float a0 = kTau * static_cast<float>(i) / n, a1 = kTau * static_cast<float>(i + 1) / n;
            Vector3 p0{std::cos(a0) * ring, std::sin(a0) * ring, 0},
                p1{std::cos(a1) * ring, std::sin(a1) * ring, 0};
            Vector3 q0 = p0 * (1 - thick * 2 / ring), q1 = p1 * (1 - thick * 2 / ring);
            const Vector3 back{0, 0, thick}, fwd{0, 0, -thick};
            Vector3 b[4] = {q0 + back, p0 + back, p1 + back, q1 + back};
            Vector3 t[4] = {q0 + fwd, p0 + fwd, p1 + fwd, q1 + fwd};
            AddBlock(out.steeringWheel, b, t);
        }
        AddBox(out.steeringWheel, {-ring, -0.02f, -0.02f}, {ring, 0.02f, 0.02f});
        AddBox(out.steeringWheel, {-0.05f, -0.05f, -0.03f}, {0.05f, 0.05f, 0.03f});
    }
    {
        // Seen from the seat the windshield's front face points back at the driver.
        const Vector3 eye = s.DriverEye();
        Vector3 g[4];
        Lerp(g, low, high, 0.8f);
        AddQuadAway(out.windshieldInside, low[3] + Vector3{0.02f, 0, -0.01f},
                    low[2] + Vector3{-0.02f, 0, -0.01f}, g[2] + Vector3{-0.02f, 0, -0.01f},
                    g[3] + Vector3{0.02f, 0, -0.01f}, eye + Vector3{0, 0, 10});
        Vector3 r[4];
        Lerp(r, low, high, 0.79f);
        // The liner under the roof, facing down into the cabin.
        AddQuadAway(out.roofLiner, r[0], r[1], r[2], r[3], eye + Vector3{0, 10, 0});
        // The pillars beside the windshield, facing in.
        for (int i : {2, 3}) {
            Vector3 a = low[i], c = g[i];
            Vector3 in{a.x > 0 ? -0.09f : 0.09f, 0, 0};
            AddQuadAway(out.roofLiner, a, a + in, c + in, c, a - in * 5.0f + Vector3{0, 0, 1});
        }
    }

    out.body = Done(std::move(out.body), "car body");
    out.cabinGlass = Done(std::move(out.cabinGlass), "car glass");
    out.roof = Done(std::move(out.roof), "car roof");
    out.bumpers = Done(std::move(out.bumpers), "car bumpers");
    out.tyre = Done(std::move(out.tyre), "car tyre");
    out.hub = Done(std::move(out.hub), "car hub");
    out.headLights = Done(std::move(out.headLights), "car head lights");
    out.brakeLights = Done(std::move(out.brakeLights), "car brake lights");
    out.sign = Done(std::move(out.sign), "car sign");
    out.dashboard = Done(std::move(out.dashboard), "car dashboard");
    out.steeringWheel = Done(std::move(out.steeringWheel), "car steering wheel");
    out.windshieldInside = Done(std::move(out.windshieldInside), "car windshield inside");
    out.roofLiner = Done(std::move(out.roofLiner), "car roof liner");
    return out;
}

}  // namespace korvel
