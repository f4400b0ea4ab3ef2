/*
 * Gathers the geometry of a whole train in one pass at creation and hands it to the engine as
 * meshes, colliders, lamps and door objects. OnCreate asks DoorCentres for the z of the openings,
 * then walks the cars and cuts walls, benches and poles around those values. Fixed geometry is
 * collected by look in a Batches value and becomes meshes only after the loops, while colliders
 * are added at once. The sliding panels follow the car loop as child objects of their own, because
 * they have to move.
 */
#include "station/build/train_car_builder.h"

#include <string>
#include <vector>

#include "engine/render/light.h"
#include "station/build/build_parts.h"
#include "station/doors/door_panel.h"

namespace korvel {

namespace {

constexpr float kWall = 0.08f;  // side wall thickness
constexpr float kFloorTop = TrainCarBuilder::kFloorTop;
constexpr float kCeiling = TrainCarBuilder::kCeiling;
[[maybe_unused]] constexpr float kDoorWidth = TrainCarBuilder::kDoorWidth;
[[maybe_unused]] constexpr float kDoorHeight = TrainCarBuilder::kDoorHeight;
constexpr float kSill = 0.95f;   // bottom of the windows
constexpr float kLintel = 2.0f;  // top of the windows
constexpr float kRoofTop = 2.95f;

const Look kGlass{{0.45f, 0.6f, 0.7f, 0.35f}};
const Look kInterior{{0.9f, 0.9f, 0.86f, 1}};
const Look kFloor{{0.32f, 0.32f, 0.36f, 1}, "Station/concrete", 1};
const Look kSeat{{1, 1, 1, 1}, "Station/seat", 0.5f};
const Look kSteel{{0.85f, 0.86f, 0.9f, 1}};
const Look kUnder{{0.14f, 0.14f, 0.15f, 1}};

// One batch per look, shared by all cars, so the number of fixed meshes does not grow with the
// number of cars.
struct Batches {
    MeshBatch body, stripe, glass, interior, floor, seat, steel, under;
};

// One side wall from z0 to z1 at x, with its window band, as boxes.
void WallSegment(Batches& b, float x, float z0, float z1, bool window) {
    const float len = z1 - z0, zc = (z0 + z1) / 2;
    // Skips slivers and negative lengths, which arise when a door reaches the car's end or two
    // openings touch.
    if (len <= 0.01f) return;
    b.body.Box({x, (kFloorTop + kSill) / 2, zc}, {kWall, kSill - kFloorTop, len});
    b.body.Box({x, (kLintel + kCeiling) / 2, zc}, {kWall, kCeiling - kLintel, len});
    // A window needs more than 1.2 m, since a 0.3 m post is kept at each end. A 3.2 m stretch gets
    // 2.6 m of glass; one of 1.2 m or less is closed with a full-length panel.
    if (window && len > 1.2f) {
        b.body.Box({x, (kSill + kLintel) / 2, z0 + 0.15f}, {kWall, kLintel - kSill, 0.3f});
        b.body.Box({x, (kSill + kLintel) / 2, z1 - 0.15f}, {kWall, kLintel - kSill, 0.3f});
        b.glass.Box({x, (kSill + kLintel) / 2, zc}, {kWall * 0.5f, kLintel - kSill, len - 0.6f});
    } else {
        b.body.Box({x, (kSill + kLintel) / 2, zc}, {kWall, kLintel - kSill, len});
    }
}

}  // namespace

std::vector<float> TrainCarBuilder::DoorCentres() const {
    std::vector<float> out;
    const float span = static_cast<float>(cars) * carLength + static_cast<float>(cars - 1) * carGap;
    for (int c = 0; c < cars; ++c) {
        const float zc = -span / 2 + carLength / 2 + static_cast<float>(c) * (carLength + carGap);
        for (int d = 0; d < doorsPerSide; ++d)
            out.push_back(zc - carLength / 2 +
                          carLength * (static_cast<float>(d) + 0.5f) /
                              static_cast<float>(doorsPerSide));
    }
    return out;
}

void TrainCarBuilder::OnCreate() {
    Batches b;
    SceneObject& root = object();
    const float half = kWidth / 2;
    const float span = static_cast<float>(cars) * carLength + static_cast<float>(cars - 1) * carGap;
    // Reduced to exactly -1 or 1, so that it can be compared with s below; 0 counts as +x.
    const float side = doorSide < 0 ? -1.0f : 1.0f;
    const std::vector<float> doors = DoorCentres();
    doorPanels = 0;
    for (int c = 0; c < cars; ++c) {
        // Must match the car centres in DoorCentres, because the doors are assigned to cars by z.
        const float zc = -span / 2 + carLength / 2 + static_cast<float>(c) * (carLength + carGap);
        const float z0 = zc - carLength / 2, z1 = zc + carLength / 2;
        // Floor, roof, ends, underframe.
        b.floor.Box({0, kFloorTop - 0.06f, zc}, {kWidth, 0.12f, carLength});
        AddSolid(root, {0, kFloorTop - 0.06f, zc}, {kWidth, 0.12f, carLength});
        b.interior.Box({0, kCeiling + 0.02f, zc}, {kWidth - 2 * kWall, 0.04f, carLength});
        b.body.Box({0, (kCeiling + kRoofTop) / 2 + 0.02f, zc},
                   {kWidth, kRoofTop - kCeiling, carLength});
        b.under.Box({0, -0.5f, zc}, {kWidth - 0.3f, 0.9f, carLength - 1.5f});
        for (float end : {z0 + 2.5f, z1 - 2.5f}) b.under.Box({0, -0.75f, end}, {2.2f, 0.5f, 2.4f});
        for (float end : {z0, z1}) {
            // The exact comparison holds because end is a copy of z0. Half the wall's 0.1 m
            // thickness inward keeps its outer face flush with the car's end.
            const float inward = end == z0 ? 0.05f : -0.05f;
            b.body.Box({0, (kFloorTop + kRoofTop) / 2, end + inward},
                       {kWidth, kRoofTop - kFloorTop, 0.1f});
            AddSolid(root, {0, (kFloorTop + kCeiling) / 2, end + inward}, {kWidth, kCeiling, 0.1f});
            b.glass.Box({0, 1.5f, end + inward * 1.2f}, {0.9f, 0.9f, 0.1f});
        }
        // Side walls with their door openings, and the stripe outside.
        for (float s : {-1.0f, 1.0f}) {
            const float x = s * (half - kWall / 2);
            // The end of the last opening. Each door closes the stretch before it and moves this
            // value past itself, so the doors have to come in ascending z.
            float from = z0;
            for (float dz : doors) {
                if (dz < z0 || dz > z1) continue;
                WallSegment(b, x, from, dz - kDoorWidth / 2, true);
                // One collider covers the full height of the stretch, so windows block as well.
                // The opening itself gets none here, which leaves the doorway to the door panels.
                AddSolid(root, {x, (kFloorTop + kCeiling) / 2, (from + dz - kDoorWidth / 2) / 2},
                         {kWall, kCeiling, dz - kDoorWidth / 2 - from});
                b.body.Box({x, (kDoorHeight + kCeiling) / 2, dz},
                           {kWall, kCeiling - kDoorHeight, kDoorWidth});
                if (s != side) {
                    // The far side's doors stay shut: panels drawn in the opening, and solid.
                    b.stripe.Box({x, (kFloorTop + kDoorHeight) / 2, dz},
                                 {kWall * 0.6f, kDoorHeight, kDoorWidth});
                    b.glass.Box({x + s * 0.03f, 1.45f, dz}, {0.03f, 0.9f, kDoorWidth * 0.8f});
                    AddSolid(root, {x, (kFloorTop + kDoorHeight) / 2, dz},
                             {kWall, kDoorHeight, kDoorWidth});
                }
                from = dz + kDoorWidth / 2;
            }
            WallSegment(b, x, from, z1, true);
            AddSolid(root, {x, (kFloorTop + kCeiling) / 2, (from + z1) / 2},
                     {kWall, kCeiling, z1 - from});
            b.stripe.Box({s * (half + 0.01f), 0.8f, zc}, {0.02f, 0.14f, carLength});
            b.stripe.Box({s * (half + 0.01f), 2.25f, zc}, {0.02f, 0.06f, carLength});
            // Benches along the wall between the doors, and poles at the door edges.
            float seatFrom = z0 + 0.3f;
            for (float dz : doors) {
                if (dz < z0 || dz > z1) continue;
                // Benches stop 0.3 m short of a door edge, leaving room for the pole at 0.1 m.
                // Only gaps over 1 m get one: by default 2.6 m at the car's ends and 5.8 m between
                // its doors.
                const float seatTo = dz - kDoorWidth / 2 - 0.3f;
                if (seatTo - seatFrom > 1) {
                    const float mid = (seatFrom + seatTo) / 2, len = seatTo - seatFrom;
                    const float sx = s * (half - kWall - 0.25f);
                    b.seat.Box({sx, 0.45f, mid}, {0.5f, 0.1f, len});
                    b.seat.Box({s * (half - kWall - 0.05f), 0.8f, mid}, {0.1f, 0.6f, len});
                    b.under.Box({sx, 0.22f, mid}, {0.4f, 0.4f, len - 0.2f});
                    AddSolid(root, {sx, 0.25f, mid}, {0.5f, 0.5f, len});
                }
                for (float e : {dz - kDoorWidth / 2 - 0.1f, dz + kDoorWidth / 2 + 0.1f})
                    b.steel.Cylinder({s * (half - kWall - 0.15f), kCeiling / 2, e}, 0.025f,
                                     kCeiling, 8);
                seatFrom = dz + kDoorWidth / 2 + 0.3f;
            }
            if (z1 - 0.3f - seatFrom > 1) {
                const float mid = (seatFrom + z1 - 0.3f) / 2, len = z1 - 0.3f - seatFrom;
                b.seat.Box({s * (half - kWall - 0.25f), 0.45f, mid}, {0.5f, 0.1f, len});
                b.seat.Box({s * (half - kWall - 0.05f), 0.8f, mid}, {0.1f, 0.6f, len});
                AddSolid(root, {s * (half - kWall - 0.25f), 0.25f, mid}, {0.5f, 0.5f, len});
            }
            b.steel.Box({s * 0.55f, 2.15f, zc}, {0.04f, 0.04f, carLength - 0.6f});
        }
        // Light tubes along the ceiling and a lamp that lights the car.
        for (float t : {-0.3f, 0.0f, 0.3f})
            AddPicture(root, "Tube", "Station/light_tube",
                       {0, kCeiling - 0.01f, zc + t * carLength}, {90, 90, 0}, 100);
        if (lamps) {
            SceneObject& lamp = CurrentScene().CreateObject("Car lamp", &root);
            lamp.placement().SetLocalPosition({0, 2.2f, zc});
            Light& l = lamp.AddComponent<Light>();
            l.type = LightType::Point;
            l.color = {1, 0.96f, 0.88f, 1};
            l.intensity = 1.3f;
            // From the car's middle the 10 m range reaches the ends of a 16 m car, about 8.3 m
            // away.
            l.range = 10;
        }
        // The gangway to the next car.
        if (c + 1 < cars) b.under.Box({0, 1.2f, z1 + carGap / 2}, {1.4f, 2.3f, carGap});
    }
    // The sliding panels on the door side: just outside the wall, so they slide over it.
    const float px = side * (half + 0.04f);
    int n = 0;
    for (float dz : doors) {
        for (int k = 0; k < 2; ++k) {
            const bool left = k == 0;
            SceneObject& panel = CurrentScene().CreateObject(
                std::string(left ? "LeftDoor " : "RightDoor ") + std::to_string(n), &root);
            // Each leaf is 0.8 m wide and centred 0.4 m from the opening's middle, so the pair
            // fills 1.6 m. The door sets move leaves by a fixed 0.8, the same width, and so clear
            // the opening; a change of kDoorWidth has to be carried over there.
            panel.placement().SetLocalPosition(
                {px, (kFloorTop + kDoorHeight) / 2, dz + (left ? -1.0f : 1.0f) * kDoorWidth / 4});
            MeshBatch leaf, pane;
            leaf.Box({0, 0, 0}, {0.05f, kDoorHeight, kDoorWidth / 2});
            pane.Box({side * 0.03f, 0.35f, 0}, {0.01f, 0.9f, kDoorWidth / 2 - 0.16f});
            AddMesh(panel, "Leaf", leaf, {stripeColor}, false);
            AddMesh(panel, "Pane", pane, kGlass, false);
            AddSolid(panel, {0, 0, 0}, {0.08f, kDoorHeight, kDoorWidth / 2});
            if (left)
                panel.AddComponent<LeftDoor>();
            else
                panel.AddComponent<RightDoor>();
            ++doorPanels;
        }
        ++n;
    }
    AddMesh(root, "Body", b.body, {bodyColor}, false);
    AddMesh(root, "Stripe", b.stripe, {stripeColor}, false);
    AddMesh(root, "Interior", b.interior, kInterior, false);
    AddMesh(root, "Floor", b.floor, kFloor, false);
    AddMesh(root, "Seats", b.seat, kSeat, false);
    AddMesh(root, "Steel", b.steel, kSteel, false);
    AddMesh(root, "Underframe", b.under, kUnder, false);
    AddMesh(root, "Windows", b.glass, kGlass, false);  // last: drawn blended over the rest
}

void TrainCarBuilder::Describe(Fields<TrainCarBuilder>& f) {
    using B = TrainCarBuilder;
    f.Field("cars", &B::cars).Field("carLength", &B::carLength).Field("carGap", &B::carGap);
    f.Field("doorsPerSide", &B::doorsPerSide).Field("doorSide", &B::doorSide);
    f.Field("bodyColor", &B::bodyColor)
        .Field("stripeColor", &B::stripeColor)
        .Field("lamps", &B::lamps);
    // Output only: OnCreate resets it and counts two per opening, 8 with the defaults.
    f.Field("doorPanels", &B::doorPanels);
}

}  // namespace korvel
