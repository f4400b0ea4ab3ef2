// TesmoDesigner: the runtime city designer on the design camera's object. It keeps the edit
// mode and the three selections (current node, selected road with its control-point markers,
// selected cell), turns mouse and keys into edits of the road graph (designer_input.cpp),
// draws its GUI column and line overlays (designer_gui.cpp), lays a grid city over the
// terrain (grid_city.cpp), plots roads over the terrain (road_plotting.cpp) and fits the
// terrain's height map to the roads (terrain_fitting.cpp). It owns no road data: the network
// belongs to the scene's TesmoGraph.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "designer/design_history.h"
#include "engine/component_api.h"
#include "engine/math/layer_mask.h"
#include "engine/physics/physics_queries.h"

namespace korvel {

class AudioListener;
class CityFromDesign;
class Camera;
class TerrainCollider;
class GraphCell;
class TesmoCell;
class TesmoGraph;
class TesmoNode;
class TesmoRoad;

enum class UserState { Node = 0, Road = 1, Cell = 2 };
KORVEL_ENUM_NAMES(UserState, "Node", "Road", "Cell");

enum class HeightSample { EvenElevation = 0, MinElevationDiff = 1, MinElevation = 2 };
KORVEL_ENUM_NAMES(HeightSample, "EvenElevation", "MinElevationDiff", "MinElevation");

class TesmoDesigner : public Component {
  public:
    // ---- fields, in their documented order ----
    int gridX = 10;
    int gridY = 10;
    float spacing = 10;  // metres between grid-city nodes
    Ref<SceneObject> spawnPoint;
    std::string terrainTag = "Terrain";
    std::string cellTag = "Cell";
    std::string roadTag = "Road";
    std::string nodeTag = "Node";
    bool blendTerrain = false;
    bool resetTerrain = false;
    bool help = false;
    int segmentLength = 10;  // metres between samples of the curve utilities
    Color selectionColor{0, 0, 1, 1};
    Ref<SceneObject> cellCanvas;
    float heightDamper = 0.1f;
    LayerMask roadMask = LayerMask::Everything();
    LayerMask roadMask2;
    LayerMask cellMask;
    LayerMask nodeMask;
    float desiredInset = 0.5f;
    float lotWidth = 30;
    float lotDepth = 60;
    UserState state = UserState::Node;
    std::optional<RayHit> hit;
    Ref<TesmoGraph> graph;
    Ref<TesmoNode> curData;
    Ref<TesmoRoad> curRoad;
    Ref<TesmoCell> curCell;
    Ref<Material> activeMaterial;
    Ref<Material> nodeMaterial;
    float nodeScale = 50;
    float delay = 0.1f;  // seconds between steps of the terrain preview
    bool smoothRoads = true;
    bool useCurve = true;
    float roadWidth = 24;
    int roadSegmentLength = 6;
    int flattenAmount = 12;
    float curRoadWidth = 0;
    List<Ref<TesmoCell>> cells;
    float growthRate = 0;
    float cellRoadWidth = 6;
    int seedValue = 0;
    int minDegree = 2;
    int maxDegree = 8;
    float minRotation = 0;
    float maxRotation = 0;
    float minSegmentSize = 20;
    float maxSegmentSize = 20;
    float snapSize = 12;
    float connectivity = 0.5f;
    HeightSample sampleType = HeightSample::EvenElevation;
    int dSample = 20;
    int nSample = 20;
    float devAngle = 45;
    float dSnap = 5;
    float slopeHeight = 1000;  // metres above a point where downward probes start
    std::optional<RayHit> sampleHit;
    float fovRange = 5;  // metres of one plotting step
    bool updateTerrain = false;
    Ref<TerrainCollider> terr;
    int xResolution = 0;
    int zResolution = 0;
    std::vector<std::vector<float>> originalHeights;  // rows of samples
    float desiredHeight = 0;
    int terrainHeightArea = 3;  // samples per side of a flattened pad
    Ref<Camera> designCam;
    Ref<AudioListener> designList;
    Ref<SceneObject> fpsCam;
    float curNodeScale = 0;
    bool activeGUI = false;
    bool visualizeGUISpace = false;
    Rect guiSpace{0, 0, 142, 0};
    Ref<Material> GlineMat;
    float minCameraDist = 30;
    float maxCameraDist = 200;
    float roadEditRadius = 20;
    List<Vector3> roadLines;
    List<Ref<SceneObject>> roadPoints;
    List<Vector3> cPoints;
    int count = 0;
    Vector3 mousePosition1;
    List<Ref<SceneObject>> selectedObjects;
    Ref<SceneObject> selectedPoint;
    int pointInt = 0;
    Rect screenRect{0, 0, 50, 50};
    bool quitMenu = false;
    float x = 50;
    float y = 50;
    std::string logs;
    bool counting = false;
    float curTime = 0;
    float displayTime = 2;
    bool hideNodes = false;
    bool hideCells = false;
    bool curHideNodes = false;
    bool curHideCells = false;
    bool downtownToggle = false;
    bool industrialToggle = false;
    bool residentialToggle = false;
    std::string buildType = "BuildingType: Downtown";
    Rect cellBuildType{120, 30, 200, 30};
    Rect curStateRect{10, 30, 130, 30};
    Rect nodeButtonRect{10, 120, 50, 30};
    Rect roadButtonRect{10, 150, 50, 30};
    Rect cellButtonRect{10, 180, 50, 30};
    Rect clearCellsRect{10, 210, 100, 30};
    Rect regenerateCell{10, 240, 100, 30};
    Rect gridButton{10, 240, 170, 30};
    Rect helpButtonRect{10, 360, 60, 30};
    Rect userRect{0, 0, 50, 50};
    std::string curState;
    float blendProgress = 0;
    float gridProgress = 0;  // percent, a whole number
    bool showGridProgress = false;
    // Driving the design (design_drive.cpp): the game mode of the driving scene, by the name
    // of the game's scene for it ("collect", "fuel" or "checkpoints").
    std::string driveMode = "checkpoints";

    // ---- lifecycle ----
    void BeforeFirstFrame() override;
    void EveryFrame() override;
    void AfterUpdate() override;
    void GuiPass() override;
    void AfterCameraRender(Camera& camera) override;
    void OnQuit() override;

    // ---- modes and selections ----
    void ChangeState(UserState newState);
    void SelectRoad(TesmoRoad& road);
    void DeselectRoad();
    void CreatePoint(Vector3 position);
    void FindSelectedObjects();
    void SetCurCell(TesmoCell& cell);
    void ReleaseCurCell();
    void NewCurNode(TesmoNode& node);
    void UpdateCurNode(const TesmoNode& node);
    void UpdateSideWalk();
    void UpdateCellHeights();
    // UpdateCellHeights for one cell.
    void UpdateCellHeight(TesmoCell& cell);
    void UpdateNodeScales();
    void ResetCar();
    SceneObject& CreateRoad(const std::string& roadName, const List<Vector3>& path);
    void MarkPath(const List<Vector3>& points);
    void ShowLogs(const std::string& message);

    // ---- grid city ----
    Sequence CreateGridCity();
    // Milliseconds a frame the grid city's finish may spend building cells; each frame builds
    // at least one (two with scripted frames). Not above zero: every cell in one frame. Not a
    // scene field.
    double gridFinishBudgetMs = 1.0;

    // ---- road plotting ----
    List<Vector3> PlotPath(const TesmoNode& srtNode, const TesmoNode& dstNode,
                           const std::string& roadName);
    SceneObject& PlotRoadGameObject(const SceneObject& srtNode, const SceneObject& dstNode,
                                    const std::string& roadName);
    Vector3 SampleEvenDiffHeight(Vector3 srt, Vector3 dst);
    Vector3 SampleMinDiffHeight(Vector3 srt, Vector3 dst);
    Vector3 SampleMinHeight(Vector3 srt, Vector3 dst);

    // ---- terrain fitting ----
    void UpdateTerrainToAllPaths();
    void DropTerrainAtVectors(const List<Vector3>& points);
    Sequence PreviewTerrainAtVectors(List<Vector3> points);
    void FinishPreview();
    void AdjustPathToTerrainHeight(List<Vector3>& path);

    // ---- driving and exporting the design (design_drive.cpp) ----
    // Writes the design and its driving scene into the data folder and loads that scene;
    // "Menu" there comes back to this design. False, with the reason shown, when it cannot.
    bool DriveDesign();
    // Writes the city's meshes as a glTF file into the data folder; its path, or empty.
    std::string ExportCity();
    void NextDriveMode();

    // ---- overlays ----
    void DrawRoadLines();
    void DrawCellLots();

    // ---- saving, loading, undo and redo ----
    // Beyond the documented fields: where designs are kept (empty: the user's data folder's
    // "designs") and the shipped city's design, a resource path.
    std::string designFolder;
    std::string shippedDesign = "cities/korvel.city.json";
    bool fileList = false;      // the file list (Control+O, "Load") is open
    bool restoreOffer = false;  // the autosave outlived the last clean quit
    double lastRestoreMs = 0;   // how long the last undo, redo or load took to raise

    // The network as it stands after an edit: a step of the history when it changed, and the
    // autosave is replaced.
    void CommitStep();
    bool UndoStep();
    bool RedoStep();
    // Writes the design (network, cells, the terrain's heights) to the file it was loaded
    // from or saved to, else to a new "design-N" file in the design folder.
    bool SaveDesign();
    // Reads the whole file first: a refused one leaves the design as it is.
    bool LoadDesign(const std::string& file);
    bool OpenShippedCity();
    // No roads, the terrain of the scene's start.
    void OpenEmptyTerrain();
    bool RestoreAutosave();
    // The design as it stands; with the terrain's shape and heights when withTerrain.
    CityDesign CurrentDesign(bool withTerrain) const;
    const DesignHistory& history() const { return history_; }
    const std::string& currentFile() const { return currentFile_; }

    // The log panel's lines: the designer's messages and refusals, newest last. Only the
    // newest kLogHistoryLines are kept, so a long session does not grow without limit.
    struct LogLine {
        std::string text;
        bool red = false;  // the red message (ShowLogs)
    };
    static constexpr std::size_t kLogHistoryLines = 256;
    const std::deque<LogLine>& logHistory() const { return logHistory_; }
    // Every line ever written, including those no longer kept.
    std::size_t logLinesWritten() const { return logLinesWritten_; }

    static void Describe(Fields<TesmoDesigner>& f);

  private:
    // The node whose name is the hit collider's parent object's name, or null.
    TesmoNode* PickedNode() const;
    std::optional<RayHit> Pick(LayerMask mask) const;
    void NodeModeInput();
    void RoadModeInput();
    void CellModeInput();
    void DragControlPoint();
    // A line in the log panel (and the log), not the red message: a refusal or a file notice.
    void Notice(const std::string& message);
    void AddLogLine(const std::string& message, bool red);
    void DrawQuitDialogue();
    void DrawStatusAndLogPanel();
    void UpdateHover();
    // Control+S, Control+O, Control+Z, Control+Y.
    void FileKeys();
    void DrawFilePanel();
    void DrawRestoreOffer();
    void OpenFileList();
    // Raises the design in the graph (and its terrain when present); on a refusal the design
    // and terrain as they were are raised again and false returned with `error` set.
    bool ApplyDesign(const CityDesign& design, std::string& error);
    bool LoadChecked(const CityDesignResult& read, const std::string& file);
    void ShapeTerrain(const DesignTerrain& terrain);
    // No current node, road or cell, and a running grid city stopped.
    void ReleaseSelections();
    // One step back (undo) or forward (redo) in the history.
    bool MoveInHistory(bool back);
    void Autosave();
    // The design camera moved sideways so the middle of the network is in the middle of the view.
    void FrameDesign();
    DesignTerrain TerrainNow() const;
    // The terrain's heights as they stand, for the history; and a state's heights put back
    // (nothing happens when they are the terrain's already or do not fit its resolution).
    std::vector<float> TerrainHeights() const;
    void RestoreTerrainHeights(const std::vector<float>& heights);
    // Sets every sample (resolution x resolution), so the body and the renderer follow.
    void WriteTerrainHeights(const std::vector<float>& heights);
    // A history state raised: its heights, then its design; when the design is refused, the
    // terrain goes back to how it stood and false is returned with `error` set.
    bool ApplyState(const CityDesign& design, const std::vector<float>& heights,
                    std::string& error);
    // Start-up: the history's first state and the restore offer; quit: the last autosave.
    void StartFiles();
    void QuitFiles();
    // The grid city's last step, a few cells a frame: the cells placed, and those still to
    // be built (grid_city.cpp).
    struct GridFinish {
        List<Ref<GraphCell>> cells;
        std::unordered_set<const GraphCell*> unbuilt;
    };
    GridFinish PlaceGridCells();
    void BuildGridCell(GridFinish& finish, GraphCell& cell);
    // Grows a path from both ends (road plotting's shared step).
    List<Vector3> GrowPath(Vector3 a0, Vector3 b0, Vector3 p, Vector3 q);
    // Flattens the pad under one point; damped adds heightDamper to the target height.
    void FlattenAt(Vector3 p, bool damped);
    // The hover and lot line colours, made on first use.
    void EnsureLineMaterials();
    // Raises the design left for the drive again, when there is one (design_drive.cpp).
    void RestoreAfterDrive();
    void DrawDriveButtons();

    std::deque<LogLine> logHistory_;
    std::size_t logLinesWritten_ = 0;
    // What the mouse is over: a node object or a road object, for the hover outline.
    Ref<SceneObject> hoverNode_;
    Ref<SceneObject> hoverRoad_;
    // A grid city is being laid: "Grid City" is not offered, "Clear Graph" stops it first.
    bool gridRunning_ = false;
    std::shared_ptr<Material> hoverMaterial_;
    std::shared_ptr<Material> lotMaterial_;
    DesignHistory history_;
    std::string currentFile_;  // the user's file the design came from or went to
    std::vector<std::string> listedFiles_;
    bool autosaved_ = false;  // this session wrote the autosave
    std::string recovered_;   // the crashed session's design the restore offer reads
    // A design being raised again at start-up (back from driving it): the history starts
    // when it stands.
    Ref<CityFromDesign> raising_;
    bool historyWaits_ = false;
    std::optional<DesignHistory> historyAfterDrive_;  // the history from before a drive
    // The terrain's shape at start-up (quit puts it back with originalHeights).
    DesignTerrain startTerrain_;
};

}  // namespace korvel
