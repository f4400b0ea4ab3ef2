// One rectangular piece of a building's outer wall turned into meshes: a plain wall, a wall
// with a door opening and leaf, or a wall with a window opening, glass pane and window bars.
// The city's building generator creates one panel per facade piece and places its meshes.
#pragma once

#include "engine/core/list.h"
#include "engine/math/vector3.h"
#include "engine/mesh/mesh.h"

namespace korvel {

class TesmoPanel {
  public:
    enum class PanelType { Door = 0, Window = 1, Wall = 2 };

    // newWall: the four corners in world space, bottom left, bottom right, top right, top
    // left; worldPos: where the object showing the meshes stands (vertices are relative to
    // it). A Door above the ground floor becomes a Window, a Window on the ground floor a
    // Wall. Builds the meshes at once.
    TesmoPanel(List<Vector3> newWall, Vector3 worldPos, PanelType newType, bool groundAccess);

    // Rebuilds every mesh from the current fields (after changing width, height, depth,
    // boardWidth or type). An opening that does not fit shrinks `width` / `height` for good.
    // A wall list without exactly four corners builds nothing: all meshes stay empty.
    void CalculateMesh();

    PanelType type = PanelType::Window;  // the kind actually built
    Mesh doorMesh;                       // door leaf
    Mesh wallMesh;                       // wall surface, with the opening and its reveal
    Mesh balconyMesh;                    // never built
    Mesh windowBoardMesh;                // cross of window bars
    Mesh windowMesh;                     // glass pane
    Vector3 transform;                   // world position O of the panel's object
    bool groundPanel = false;

    float width = 1.5f;        // opening width W, metres
    float height = 2.2f;       // opening height H, metres
    float depth = 0.25f;       // depth D of the opening's reveal, metres
    float boardWidth = 0.15f;  // width B of one window bar, metres

  private:
    void ClearMesh();
    void BuildWall();
    void BuildWindow();
    void BuildDoor();

    float panelWidth = 0;   // |corner 0 - corner 1|
    float panelHeight = 0;  // |corner 1 - corner 2|
    float spacing = 0.5f;   // taken off an opening that would not fit
    List<Vector3> wall;     // the four corners
};

}  // namespace korvel
