/*
 * Lays out the hall in one pass of OnCreate, in the local axes of its own object. Visible geometry
 * is gathered by look in the batches of a Hall, while colliders and pictures become child objects
 * at once; the AddMesh calls at the end turn the batches into meshes, so a batch must be filled
 * before its call. Colliders are separate from what is drawn, so moving a part means changing both
 * its shape and its AddSolid.
 */
#include "station/build/station_hall_builder.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "station/build/build_parts.h"

namespace korvel {

namespace {

using B = StationHallBuilder;

// White leaves a texture's colours as they are; the looks from the sleepers on have no texture and
// show a plain colour.
const Look kFloorTiles{{1, 1, 1, 1}, "Station/floor_tiles", 1.2f};
const Look kWallTiles{{1, 1, 1, 1}, "Station/wall_tiles", 1.0f};
const Look kBandTiles{{1, 1, 1, 1}, "Station/band_tiles", 1.0f};
const Look kEdge{{1, 1, 1, 1}, "Station/edge_strip", 0.5f};
const Look kBallast{{1, 1, 1, 1}, "Station/ballast", 1.5f};
const Look kConcrete{{1, 1, 1, 1}, "Station/concrete", 2.0f};
const Look kCeilingPanels{{1, 1, 1, 1}, "Station/ceiling", 2.5f};
const Look kSleeper{{0.5f, 0.48f, 0.45f, 1}};
const Look kRail{{0.55f, 0.52f, 0.5f, 1}};
const Look kTunnel{{0.06f, 0.06f, 0.07f, 1}};
const Look kWood{{0.55f, 0.33f, 0.17f, 1}};
const Look kMetal{{0.35f, 0.37f, 0.4f, 1}};
const Look kBeam{{0.6f, 0.62f, 0.66f, 1}};
const Look kCabinet{{0.25f, 0.27f, 0.3f, 1}};
const Look kGlass{{0.6f, 0.75f, 0.8f, 0.3f}};

// One batch for each look above, so that a look ends up as a single mesh object however many parts
// use it. It lives for the length of OnCreate.
struct Hall {
    MeshBatch floor, wall, band, edge, ballast, concrete, ceiling, sleeper, rail, tunnel, wood,
        metal, beam, cabinet, glass;
};

// A tiled wall along z at x from y0 to y1 between z0 and z1, facing `facing` (±x), with the
// coloured band at eye height.
void WallAlongZ(Hall& h, float x, float z0, float z1, float y0, float y1, float facing) {
    const float zc = (z0 + z1) / 2, len = z1 - z0;
    auto face = [&](MeshBatch& m, float a, float b) {
        if (b <= a) return;
        // Seen from +x (looking towards -x) the viewer's right is +z; from -x it is -z.
        m.Face({x, (a + b) / 2, zc}, {facing, 0, 0}, {0, 0, facing * len / 2}, {0, (b - a) / 2, 0});
    };
    // The hall passes 0 and 4.4, giving strips 0 to 1.3, 1.3 to 1.7 and 1.7 to 4.4. The band is
    // not clipped to y0 and y1, so the wall's range must contain it.
    face(h.wall, y0, 1.3f);
    face(h.band, 1.3f, 1.7f);
    face(h.wall, 1.7f, y1);
}

// A tiled wall across x at z from x0 to x1, facing `facing` (±z).
void WallAcrossX(MeshBatch& m, float z, float x0, float x1, float y0, float y1, float facing) {
    // Empty and reversed rectangles draw nothing; EndWall relies on this when it clips its strips
    // to a short piece of wall.
    if (x1 <= x0 || y1 <= y0) return;
    m.Face({(x0 + x1) / 2, (y0 + y1) / 2, z}, {0, 0, facing}, {-facing * (x1 - x0) / 2, 0, 0},
           {0, (y1 - y0) / 2, 0});
}

// An end wall with the two tunnel mouths (over the pits, up to 3.6 m) and, when doorX1 > doorX0,
// a doorway from doorY0 to doorY1 leading to a dark recess.
void EndWall(Hall& h, SceneObject& root, float z, float facing, float doorX0 = 0, float doorX1 = 0,
             float doorY0 = 0, float doorY1 = 0) {
    const float mouthTop = 3.6f;
    // Cuts a piece of wall into the same three strips as the long walls, so the band lines up
    // around the hall. Above the door, from 2.64 to 4.4, the first two strips come out reversed
    // and are skipped, and the last is clipped to start at 2.64.
    auto tiled = [&](float x0, float x1, float y0, float y1) {
        for (auto [a, b, m] : {std::tuple{y0, 1.3f, &h.wall}, std::tuple{1.3f, 1.7f, &h.band},
                               std::tuple{1.7f, y1, &h.wall}})
            WallAcrossX(*m, z, x0, x1, std::max(a, y0), std::min(b, y1), facing);
    };
    // With a door the wall is made of four pieces: left of it, right of it, below it and above it.
    // The default arguments make both edges 0, which means no door.
    if (doorX1 > doorX0) {
        tiled(B::kPlatformLeft, doorX0, 0, B::kCeiling);
        tiled(doorX1, B::kPlatformRight, 0, B::kCeiling);
        tiled(doorX0, doorX1, 0, doorY0);
        tiled(doorX0, doorX1, doorY1, B::kCeiling);
        // Behind the wall as seen from the hall: for z 30 facing -1 the back lies at 30.4.
        const float depth = 0.4f, back = z - facing * depth;
        WallAcrossX(h.tunnel, back, doorX0, doorX1, doorY0, doorY1, facing);
        const float zc = (z + back) / 2, hy = (doorY1 - doorY0) / 2, cy = (doorY0 + doorY1) / 2;
        h.tunnel.Face({doorX0, cy, zc}, {1, 0, 0}, {0, 0, depth / 2}, {0, hy, 0});
        h.tunnel.Face({doorX1, cy, zc}, {-1, 0, 0}, {0, 0, -depth / 2}, {0, hy, 0});
    } else {
        tiled(B::kPlatformLeft, B::kPlatformRight, 0, B::kCeiling);
    }
    // Over the pits the wall starts at the top of the mouths, which leaves the tunnels open below
    // it.
    WallAcrossX(h.wall, z, B::kHallLeft, B::kPlatformLeft, mouthTop, B::kCeiling, facing);
    WallAcrossX(h.wall, z, B::kPlatformRight, B::kHallRight, mouthTop, B::kCeiling, facing);
    // The collider covers the platform's full width, the doorway included. It is shifted outwards
    // by half its 0.2 m thickness, so its inner side is flush with the tiles.
    AddSolid(root, {(B::kPlatformLeft + B::kPlatformRight) / 2, B::kCeiling / 2, z - facing * 0.1f},
             {B::kPlatformRight - B::kPlatformLeft, B::kCeiling, 0.2f});
}

// A track pit from z0 to z1 with its ballast, sleepers and rails, centred on x.
void Track(Hall& h, float x, float x0, float x1, float z0, float z1) {
    const float y = -B::kPitDepth;
    h.ballast.Face({(x0 + x1) / 2, y, (z0 + z1) / 2}, {0, 1, 0}, {(x1 - x0) / 2, 0, 0},
                   {0, 0, (z1 - z0) / 2});
    // The first sleeper lies 0.4 m in, the rest follow every 0.7 m. The sleepers are part of the
    // range given, so a track of 334 m, as with the default tunnels, gets about 477 of them.
    for (float z = z0 + 0.4f; z < z1; z += 0.7f)
        h.sleeper.Box({x, y + 0.06f, z}, {2.4f, 0.12f, 0.26f});
    // Sleepers reach 0.12 above the ballast and rails span 0.12 to 0.28, so the rails rest on
    // them.
    for (float r : {-0.72f, 0.72f})
        h.rail.Box({x + r, y + 0.2f, (z0 + z1) / 2}, {0.07f, 0.16f, z1 - z0});
}

// The tunnel beyond an end wall: a dark box open towards the station.
void Tunnel(Hall& h, float x0, float x1, float zNear, float zFar) {
    // The far end may lie on either side of the near one, hence the absolute length; the end face
    // is then turned back towards the hall. There is no floor here because the ballast of Track
    // runs on through the tunnel.
    const float zc = (zNear + zFar) / 2, len = std::fabs(zFar - zNear);
    // The top must match mouthTop in EndWall, or a gap or an overlap shows at the mouth.
    const float y0 = -B::kPitDepth, y1 = 3.6f;
    h.tunnel.Face({x0, (y0 + y1) / 2, zc}, {1, 0, 0}, {0, 0, len / 2}, {0, (y1 - y0) / 2, 0});
    h.tunnel.Face({x1, (y0 + y1) / 2, zc}, {-1, 0, 0}, {0, 0, -len / 2}, {0, (y1 - y0) / 2, 0});
    h.tunnel.Face({(x0 + x1) / 2, y1, zc}, {0, -1, 0}, {(x1 - x0) / 2, 0, 0}, {0, 0, -len / 2});
    const float facing = zFar > zNear ? -1.0f : 1.0f;
    h.tunnel.Face({(x0 + x1) / 2, (y0 + y1) / 2, zFar}, {0, 0, facing},
                  {-facing * (x1 - x0) / 2, 0, 0}, {0, (y1 - y0) / 2, 0});
}

// A bench along z at `at` (on the floor), with its solid box.
void Bench(Hall& h, SceneObject& root, Vector3 at) {
    h.wood.Box(at + Vector3{0, 0.46f, 0}, {0.5f, 0.07f, 2.0f});
    // The back stands on the middle of the seat, which leaves a side to sit on either way.
    h.wood.Box(at + Vector3{0, 0.75f, 0}, {0.06f, 0.5f, 2.0f});
    for (float s : {-0.8f, 0.8f}) h.metal.Box(at + Vector3{0, 0.22f, s}, {0.45f, 0.44f, 0.08f});
    AddSolid(root, at + Vector3{0, 0.5f, 0}, {0.5f, 1.0f, 2.0f});
}

}  // namespace

void StationHallBuilder::OnCreate() {
    builtAtFrame = Time::frameCount();
    SceneObject& root = object();
    Hall h;
    const float midZ = (kHallBack + kHallFront) / 2, length = kHallFront - kHallBack;
    const float platformMid = (kPlatformLeft + kPlatformRight) / 2;
    const float platformWidth = kPlatformRight - kPlatformLeft;

    // The platform up to the steps, and the ticket hall above them.
    h.floor.Face({platformMid, 0, (kHallBack + kStepsFrom) / 2}, {0, 1, 0},
                 {platformWidth / 2, 0, 0}, {0, 0, (kStepsFrom - kHallBack) / 2});
    // The collider fills the platform from the pit floor at -1.2 up to 0, so its top is flush with
    // the drawn floor.
    AddSolid(root, {platformMid, -kPitDepth / 2, (kHallBack + kStepsFrom) / 2},
             {platformWidth, kPitDepth, kStepsFrom - kHallBack});
    // The strips rise 6 mm above the floor, so the two surfaces do not coincide and flicker.
    for (float x : {kPlatformRight - 0.25f, kPlatformLeft + 0.25f})
        h.edge.Box({x, 0.003f, (kHallBack + kGateLine) / 2}, {0.5f, 0.006f, kGateLine - kHallBack});
    // Three blocks 0.5 m apart with tops at 0.18, 0.36 and 0.54. Each runs on to the end of the
    // steps, so a higher one covers the rear of the lower ones and no gap opens between them.
    for (int i = 0; i < 3; ++i) {
        const float stepLen = (kStepsTo - kStepsFrom) / 3;
        const float z0 = kStepsFrom + stepLen * static_cast<float>(i);
        const float top = kHallFloor * static_cast<float>(i + 1) / 3;
        h.floor.Box({platformMid, top / 2, (z0 + kStepsTo) / 2},
                    {platformWidth, top, kStepsTo - z0});
        AddSolid(root, {platformMid, (top - kPitDepth) / 2, (z0 + kStepsTo) / 2},
                 {platformWidth, top + kPitDepth, kStepsTo - z0});
    }
    h.floor.Face({platformMid, kHallFloor, (kStepsTo + kHallFront) / 2}, {0, 1, 0},
                 {platformWidth / 2, 0, 0}, {0, 0, (kHallFront - kStepsTo) / 2});
    AddSolid(root, {platformMid, (kHallFloor - kPitDepth) / 2, (kStepsTo + kHallFront) / 2},
             {platformWidth, kHallFloor + kPitDepth, kHallFront - kStepsTo});
    // The platform's sides down to the pits.
    for (auto [x, facing] : {std::pair{kPlatformRight, 1.0f}, std::pair{kPlatformLeft, -1.0f}})
        h.concrete.Face({x, -kPitDepth / 2, midZ}, {facing, 0, 0}, {0, 0, facing * length / 2},
                        {0, kPitDepth / 2, 0});

    // The two tracks, running on into the tunnels.
    const float far = tunnelLength;
    // The track centres lie 0.25 m nearer to the platform than the middles of the pits, 1.8 and
    // -8.8. The range covers the hall and both tunnels in one go.
    Track(h, 1.55f, kPlatformRight, kHallRight, kHallBack - far, kHallFront + far);
    Track(h, -8.55f, kHallLeft, kPlatformLeft, kHallBack - far, kHallFront + far);
    // The pit floors: 1 m thick with the top at -1.2, level with the ballast. Centre and width are
    // written out as numbers and must follow the platform and hall edges when those change.
    AddSolid(root, {1.8f, -kPitDepth - 0.5f, midZ}, {3.6f, 1, length + 2 * far});
    AddSolid(root, {-8.8f, -kPitDepth - 0.5f, midZ}, {3.6f, 1, length + 2 * far});
    for (auto [x0, x1] :
         {std::pair{kPlatformRight, kHallRight}, std::pair{kHallLeft, kPlatformLeft}}) {
        Tunnel(h, x0, x1, kHallBack, kHallBack - far);
        Tunnel(h, x0, x1, kHallFront, kHallFront + far);
    }

    // Walls: the long ones beyond the pits (concrete in the pits, tiles above), the ends.
    for (auto [x, facing] : {std::pair{kHallRight, -1.0f}, std::pair{kHallLeft, 1.0f}}) {
        h.concrete.Face({x, -kPitDepth / 2, midZ}, {facing, 0, 0}, {0, 0, facing * length / 2},
                        {0, kPitDepth / 2, 0});
        WallAlongZ(h, x, kHallBack, kHallFront, 0, kCeiling, facing);
        // Reaches from the pit floor at -1.2 to the ceiling at 4.4 and, unlike the drawn wall,
        // runs on along both tunnels.
        AddSolid(root, {x - facing * 0.1f, kCeiling / 2 - kPitDepth / 2, midZ},
                 {0.2f, kCeiling + kPitDepth, length + 2 * far});
    }
    // The back wall is closed; the front wall gets the service doorway, 1 m wide from x -6.5 and
    // 2.1 m high above the ticket hall's floor.
    EndWall(h, root, kHallBack, 1);
    EndWall(h, root, kHallFront, -1, kServiceDoorX, kServiceDoorX + 1.0f, kHallFloor,
            kHallFloor + 2.1f);

    // Ceiling, beams and light tubes; columns and benches on the platform.
    h.ceiling.Face({(kHallLeft + kHallRight) / 2, kCeiling, midZ}, {0, -1, 0},
                   {(kHallRight - kHallLeft) / 2, 0, 0}, {0, 0, -length / 2});
    // Beams hang from the ceiling down to 4.0, at z -21, -15 and so on up to 27.
    for (float z = kHallBack + 3; z < kHallFront; z += 6)
        h.beam.Box({(kHallLeft + kHallRight) / 2, kCeiling - 0.2f, z},
                   {kHallRight - kHallLeft, 0.4f, 0.35f});
    // Rows start 1.5 m from the end wall and come every 3 m, which keeps them 1.5 m from the
    // beams' centre lines. At 3.95 the tubes hang just below the beams' undersides.
    for (float z = kHallBack + 1.5f; z < kHallFront - 1; z += 3)
        for (float x : {-1.2f, -5.8f, 2.0f, -9.0f})
            AddPicture(root, "Light tube", "Station/light_tube", {x, kCeiling - 0.45f, z},
                       {90, 90, 0}, 100);
    // Columns stand at z -16, -8, 0 and 8; the limit keeps the space before the gates free.
    for (float z = -16; z < kGateLine - 4; z += 8) {
        h.band.Box({platformMid, kCeiling / 2, z}, {0.6f, kCeiling, 0.6f});
        AddSolid(root, {platformMid, kCeiling / 2, z}, {0.6f, kCeiling, 0.6f});
    }
    // Offset by 4 m from the columns, so the benches at -12, -4, 4 and 12 never meet one.
    for (float z = -12; z < kGateLine - 4; z += 8) Bench(h, root, {platformMid, 0, z});

    // The gate line: cabinets between the gates and glass barriers out to the edges.
    for (float x : {-5.0f, -3.6f, -2.2f, -0.8f}) {
        h.cabinet.Box({x, 0.5f, kGateLine}, {0.3f, 1.0f, 1.4f});
        AddSolid(root, {x, 0.5f, kGateLine}, {0.3f, 1.0f, 1.4f});
    }
    // The barriers begin at the outer sides of the outermost cabinets: -5.0 - 0.15 = -5.15 and
    // -0.8 + 0.15 = -0.65. Moving those cabinets means changing these numbers too.
    for (auto [x0, x1] : {std::pair{kPlatformLeft, -5.15f}, std::pair{-0.65f, kPlatformRight}}) {
        h.glass.Box({(x0 + x1) / 2, 0.6f, kGateLine}, {x1 - x0, 1.1f, 0.05f});
        h.metal.Box({(x0 + x1) / 2, 1.17f, kGateLine}, {x1 - x0, 0.05f, 0.08f});
        AddSolid(root, {(x0 + x1) / 2, 0.6f, kGateLine}, {x1 - x0, 1.2f, 0.1f});
    }
    // Railings along the ticket hall's edges above the pits.
    for (float x : {kPlatformLeft + 0.05f, kPlatformRight - 0.05f}) {
        const float z0 = kGateLine, z1 = kHallFront;
        h.glass.Box({x, kHallFloor + 0.55f, (z0 + z1) / 2}, {0.05f, 1.1f, z1 - z0});
        h.metal.Box({x, kHallFloor + 1.12f, (z0 + z1) / 2}, {0.08f, 0.05f, z1 - z0});
        // The collider starts at platform level and ends at 2.0, higher than the drawn rail at
        // about 1.69, and so covers the steps as well.
        AddSolid(root, {x, 1.0f, (z0 + z1) / 2}, {0.1f, 2.0f, z1 - z0});
    }
    // The frame of the service door.
    const float doorX0 = kServiceDoorX, doorX1 = kServiceDoorX + 1.0f;
    // The posts stand outside the 1 m opening, so the lintel is 1.2 wide; its underside, at 2.64,
    // meets the top of the doorway.
    h.metal.Box({doorX0 - 0.05f, kHallFloor + 1.1f, kHallFront - 0.02f}, {0.1f, 2.2f, 0.06f});
    h.metal.Box({doorX1 + 0.05f, kHallFloor + 1.1f, kHallFront - 0.02f}, {0.1f, 2.2f, 0.06f});
    h.metal.Box({(doorX0 + doorX1) / 2, kHallFloor + 2.15f, kHallFront - 0.02f},
                {1.2f, 0.1f, 0.06f});

    // Machine cabinets against the end wall; their fronts are lit pictures.
    for (float x : {-2.0f, -1.0f, -3.0f}) {
        // Spaced 1 m apart and 0.85 wide, the cabinets have their front side at z 29.35; the
        // pictures added next sit at 29.34, 1 cm in front of it.
        h.cabinet.Box({x, kHallFloor + 0.9f, kHallFront - 0.35f}, {0.85f, 1.8f, 0.6f});
        AddSolid(root, {x, kHallFloor + 0.9f, kHallFront - 0.35f}, {0.85f, 1.8f, 0.6f});
    }
    for (auto [x, front] :
         {std::pair{-2.0f, "Station/ticket_front"}, std::pair{-1.0f, "Station/ticket_front"},
          std::pair{-3.0f, "Station/vending_front"}})
        AddPicture(root, "Machine front", front, {x, kHallFloor + 0.95f, kHallFront - 0.66f},
                   {0, 0, 0}, 320);

    // Signs and posters.
    for (float z : {-10.0f, 8.0f}) {
        // Wall pictures keep 2 cm off the tiles so that the surfaces do not coincide; the yaw of
        // 90 or -90 turns them to the right or the left wall.
        AddPicture(root, "Station name", "Station/sign_station", {kHallRight - 0.02f, 2.7f, z},
                   {0, 90, 0}, 250);
        AddPicture(root, "Station name", "Station/sign_station", {kHallLeft + 0.02f, 2.7f, z},
                   {0, -90, 0}, 250);
    }
    for (float z : {-2.0f, 16.0f}) {
        AddPicture(root, "Poster", "Station/poster_drive", {kHallRight - 0.02f, 1.9f, z},
                   {0, 90, 0}, 170);
        AddPicture(root, "Line map", "Station/line_map", {kHallLeft + 0.02f, 1.9f, z}, {0, -90, 0},
                   330);
    }
    for (float z : {-14.0f, 2.0f}) {
        // Two pictures back to back, 2 cm apart and turned by 180 degrees, so the sign reads
        // correctly from both directions.
        AddPicture(root, "Platform sign", "Station/sign_platform", {platformMid, 3.3f, z},
                   {0, 0, 0}, 300);
        AddPicture(root, "Platform sign", "Station/sign_platform", {platformMid, 3.3f, z + 0.02f},
                   {0, 180, 0}, 300);
    }
    // The same pairing with different pictures: the exit sign is for those coming from the
    // platform, the platform sign for those coming from the ticket hall.
    AddPicture(root, "Exit sign", "Station/sign_exit", {platformMid, 3.0f, kGateLine - 0.1f},
               {0, 0, 0}, 250);
    AddPicture(root, "Platform sign", "Station/sign_platform",
               {platformMid, 3.0f, kGateLine - 0.08f}, {0, 180, 0}, 300);
    AddPicture(root, "Tickets sign", "Station/sign_tickets", {-1.5f, 3.0f, kHallFront - 0.03f},
               {0, 0, 0}, 250);
    AddPicture(root, "Staff sign", "Station/sign_staff",
               {(doorX0 + doorX1) / 2, kHallFloor + 2.5f, kHallFront - 0.03f}, {0, 0, 0}, 400);

    // The meshes are marked static, since nothing here moves them after the build.
    AddMesh(root, "Floor", h.floor, kFloorTiles, true);
    AddMesh(root, "Walls", h.wall, kWallTiles, true);
    AddMesh(root, "Band", h.band, kBandTiles, true);
    AddMesh(root, "Platform edge", h.edge, kEdge, true);
    AddMesh(root, "Ballast", h.ballast, kBallast, true);
    AddMesh(root, "Concrete", h.concrete, kConcrete, true);
    AddMesh(root, "Ceiling", h.ceiling, kCeilingPanels, true);
    AddMesh(root, "Sleepers", h.sleeper, kSleeper, true);
    AddMesh(root, "Rails", h.rail, kRail, true);
    AddMesh(root, "Tunnels", h.tunnel, kTunnel, true);
    AddMesh(root, "Benches", h.wood, kWood, true);
    AddMesh(root, "Metal", h.metal, kMetal, true);
    AddMesh(root, "Beams", h.beam, kBeam, true);
    AddMesh(root, "Cabinets", h.cabinet, kCabinet, true);
    AddMesh(root, "Glass", h.glass, kGlass, true);
}

void StationHallBuilder::Describe(Fields<StationHallBuilder>& f) {
    // The length is read once, in OnCreate; a later change does not rebuild the tunnels.
    f.Field("tunnelLength", &StationHallBuilder::tunnelLength);
    f.Field("builtAtFrame", &StationHallBuilder::builtAtFrame);
}

}  // namespace korvel
