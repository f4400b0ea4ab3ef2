#include "designer/geometry/tesmo_panel.h"

#include <array>
#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

namespace korvel {

namespace {

using PanelType = TesmoPanel::PanelType;

// A door needs the ground, and a ground-floor window is left out: the shop front stays wall.
PanelType ChoosePanelType(PanelType requested, bool ground) {
    if (requested == PanelType::Door && !ground) return PanelType::Window;
    if (requested == PanelType::Window && ground) return PanelType::Wall;
    return requested;
}

// Vertices are given in world space and stored relative to the panel's origin.
void FillMesh(Mesh& mesh, const std::vector<Vector3>& worldVertices, Vector3 origin,
              std::initializer_list<int> triangles, std::vector<Vector2> uv) {
    mesh.vertices.clear();
    for (Vector3 v : worldVertices) mesh.vertices.push_back(v - origin);
    mesh.triangles.assign(triangles);
    mesh.uv = std::move(uv);
    mesh.RecalculateBounds();
    mesh.RecalculateNormals();
}

// Texture coordinate along one axis of the window bars: -W/2 .. W/2 maps to 0 .. 1. A
// collapsed opening (zero size) maps to the middle instead of dividing by zero.
float BarCoordinate(float offset, float size) {
    return size == 0 ? 0.5f : offset / size + 0.5f;
}

// The pane or leaf at the back of the reveal, 0.01 larger than the opening on every side.
std::vector<Vector3> BackPanel(const std::vector<Vector3>& frame, Vector3 u) {
    const Vector3 up = Vector3::Up(), down = Vector3::Down();
    return {frame[12] - 0.01f * u + 0.01f * down, frame[13] + 0.01f * u + 0.01f * down,
            frame[14] + 0.01f * u + 0.01f * up, frame[15] - 0.01f * u + 0.01f * up};
}

const std::vector<Vector2> kUnitQuadUv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

}  // namespace

TesmoPanel::TesmoPanel(List<Vector3> newWall, Vector3 worldPos, PanelType newType,
                       bool groundAccess)
    : transform(worldPos), groundPanel(groundAccess), wall(std::move(newWall)) {
    if (wall.size() == 4) {
        panelWidth = Distance(wall[0], wall[1]);
        panelHeight = Distance(wall[1], wall[2]);
    }
    type = ChoosePanelType(newType, groundAccess);
    CalculateMesh();
}

void TesmoPanel::ClearMesh() {
    // A new empty mesh in each place; its version carries on so a holder sees the change.
    for (Mesh* mesh : {&doorMesh, &wallMesh, &balconyMesh, &windowBoardMesh, &windowMesh}) {
        Mesh fresh;
        fresh.version = mesh->version + 1;
        *mesh = std::move(fresh);
    }
}

void TesmoPanel::CalculateMesh() {
    ClearMesh();
    if (width >= panelWidth) width = panelWidth - spacing;
    if (height >= panelHeight) height = panelHeight - spacing;
    // The index tables below name corners 0-3; any other count has no meaning for them.
    if (wall.size() != 4) return;
    switch (type) {
        case PanelType::Wall:
            BuildWall();
            break;
        case PanelType::Window:
            BuildWindow();
            break;
        case PanelType::Door:
            BuildDoor();
            break;
    }
}

void TesmoPanel::BuildWall() {
    const float pw = panelWidth, ph = panelHeight;
    FillMesh(wallMesh, {wall[0], wall[1], wall[2], wall[3]}, transform, {0, 3, 1, 3, 2, 1},
             {{0, 0}, {pw, 0}, {pw, ph}, {0, ph}});
}

void TesmoPanel::BuildWindow() {
    const float W = width, H = height, D = depth, B = boardWidth;
    const float w = W / 2, h = H / 2, b = B / 2;
    const float pw = panelWidth, ph = panelHeight;
    // Half sizes measured to the edge midpoints, as the texture layout expects.
    const float halfPw = Distance(wall[0], (wall[0] + wall[1]) / 2);
    const float halfPh = Distance(wall[1], (wall[1] + wall[2]) / 2);
    const Vector3 up = Vector3::Up();
    const Vector3 u = (wall[1] - wall[0]).Normalized();
    const Vector3 n = Cross(u, up).Normalized();  // the reveal goes towards +n
    const Vector3 C = (wall[0] + wall[1] + wall[2] + wall[3]) / 4;

    std::vector<Vector3> frame = {wall[0], wall[1], wall[2], wall[3]};
    const std::array<Vector3, 4> opening = {C - w * u - h * up, C + w * u - h * up,
                                            C + w * u + h * up, C - w * u + h * up};
    for (Vector3 p : opening) frame.push_back(p);
    for (Vector3 p : opening) frame.push_back(p);
    for (Vector3 p : opening) frame.push_back(p + D * n);
    FillMesh(
        wallMesh, frame, transform,
        {0, 7,  4,  0,  3,  7, 3,  6,  7,  3,  2,  6,  2,  5,  6,  2,  1,  5, 1, 4,  5,  1, 0, 4,
         8, 11, 15, 15, 12, 8, 11, 10, 14, 14, 15, 11, 14, 10, 13, 13, 10, 9, 9, 12, 13, 9, 8, 12},
        {{0, 0},
         {pw, 0},
         {pw, ph},
         {0, ph},
         {halfPw - w, halfPh - h},
         {halfPw + w, halfPh - h},
         {halfPw + w, halfPh + h},
         {halfPw - w, halfPh + h},
         {0, halfPh},
         {0, 0},
         {0, halfPh},
         {0, ph},
         {D, halfPh},
         {D, 0},
         {D, halfPh},
         {D, ph}});

    FillMesh(windowMesh, BackPanel(frame, u), transform, {0, 3, 1, 3, 2, 1}, kUnitQuadUv);

    // A plus-shaped outline 0.02 in front of the glass; points given as (along u, along up).
    const Vector3 K = C + (D - 0.02f) * n;
    const std::array<Vector2, 12> outline = {{{-b, -h},
                                              {b, -h},
                                              {b, -b},
                                              {w, -b},
                                              {w, b},
                                              {b, b},
                                              {b, h},
                                              {-b, h},
                                              {-b, b},
                                              {-w, b},
                                              {-w, -b},
                                              {-b, -b}}};
    std::vector<Vector3> bars;
    std::vector<Vector2> barUv;
    for (Vector2 p : outline) {
        bars.push_back(K + p.x * u + p.y * up);
        barUv.push_back({BarCoordinate(p.x, W), BarCoordinate(p.y, H)});
    }
    FillMesh(windowBoardMesh, bars, transform, {0, 11, 2, 0, 2,  1, 2, 5,  3,  5,  4, 3, 5, 8, 6,
                                                8, 7,  6, 8, 11, 9, 9, 11, 10, 11, 8, 2, 8, 5, 2},
             std::move(barUv));
}

void TesmoPanel::BuildDoor() {
    const float W = width, H = height, D = depth;
    const float w = W / 2;
    const float pw = panelWidth, ph = panelHeight;
    const float halfPh = Distance(wall[1], (wall[1] + wall[2]) / 2);
    const Vector3 up = Vector3::Up();
    const Vector3 u = (wall[1] - wall[0]).Normalized();
    const Vector3 n = Cross(u, up).Normalized();
    const Vector3 M = (wall[0] + wall[1]) / 2;  // the door stands on the bottom edge

    const Vector3 p4 = M - w * u, p5 = M + w * u;
    const Vector3 p6 = p5 + H * up, p7 = p4 + H * up;
    const std::array<Vector3, 4> opening = {p4, p5, p6, p7};
    std::vector<Vector3> frame = {wall[0], wall[1], wall[2], wall[3]};
    for (Vector3 p : opening) frame.push_back(p);
    for (Vector3 p : opening) frame.push_back(p);
    for (Vector3 p : opening) frame.push_back(p + D * n);
    const Vector3 p0 = wall[0];
    FillMesh(wallMesh, frame, transform,
             {0,  7,  4, 0, 3,  7,  3,  6,  7, 3,  2,  6,  2,  1,  6,  1,  5,  6,  8,  12, 9,
              12, 13, 9, 8, 11, 15, 15, 12, 8, 11, 10, 15, 15, 10, 14, 14, 10, 13, 13, 10, 9},
             {{0, 0},
              {pw, 0},
              {pw, ph},
              {0, ph},
              {Distance(p0, p4), 0},
              {Distance(p0, p5), 0},
              {Distance(p0, p5), Distance(p5, p6)},
              {Distance(p0, p4), Distance(p4, p7)},
              {0, halfPh},
              {0, 0},
              {0, halfPh},
              {0, ph},
              {D, halfPh},
              {D, 0},
              {D, halfPh},
              {D, ph}});

    FillMesh(doorMesh, BackPanel(frame, u), transform, {0, 3, 1, 3, 2, 1}, kUnitQuadUv);
}

}  // namespace korvel
