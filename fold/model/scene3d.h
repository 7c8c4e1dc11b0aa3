#pragma once
// The 3D scene of a workspace: the designs loaded into 3D with their folded
// models, the solid models, the selections, the display settings and
// lights, the scene box, the dimension style, the undo and redo steps, the
// animations and configurations, and the working state the renderer and the
// 3D tools keep between calls. Every operation of the folding engine works
// on the scene of the current workspace.
//
// A workspace holds at most one scene, through its scene slot
// (EngineContext::scene3d), which points to the record's core part
// (engine/context/scene3d.h: the designs, the animations, the file records
// handed over, and how the record is destroyed); sceneOf gives the whole
// record back. A new record holds the initial state of every field (the
// defaults below); newScene3D makes one and stores it in a slot, and
// engine::freeScene3D releases it with everything it owns.
//
// Angles are radians, lengths in the workspace's units, colours 0x00BBGGRR
// words (red in the low byte). The keys in the comments name the fold
// variables under which a setting is saved ("FOLD." for the workspace's own
// settings, "FOLDA." in another workspace).
//
// Ownership: the scene owns every list it points to (designs, solid models,
// selections, 3D dimensions, links between designs, face-anchored items,
// glue lists and glued face pairs, the copy of a failed curved face's
// outline, the undo and redo steps, the pending animation frame and the
// animations' working states, the drag elements, the edge paths, the
// hardware list, the configurations with their snapshots but not their
// thumbnails). The pointers into designs kept by the selections, the
// hardware selection, the repaired designs, the mated-group cache and the
// transparent design do not own them; neither does the current view. What
// the renderer hangs on the solid models and the hardware items (display
// lists, vertex buffers, textures) is not freed with the scene: the
// renderer releases it (render/solids/solid_drawing.h) before the scene goes.
// Lists of records whose makers are not part of this edition (the shelf
// record, the tools' pending records) stay null here; the design groups are
// freed with the scene.
//
// newScene3D and sceneOf are inline so that the front end's entries, which
// make scenes and read them, need nothing else of this library.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/frame3d.h"
#include "engine/base/point2d.h"
#include "engine/context/scene3d.h"
#include "engine/context/workspace.h"
#include "fold/model/digit_glyphs.h"
#include "fold/model/scene_designs.h"

namespace engine {
struct EngineView;
struct Item;
struct ItemTreeNode;
}  // namespace engine

namespace render {
struct AxisIndicatorBuffers;
struct FoldHighlightTable;
struct HardwareAnalysisBuffers;
struct HoleSelectionBuffers;
struct RulerBuffers;
struct ScenePickRecord;
struct ToolBuffers;
}  // namespace render

namespace fold {

struct DesignLink;
struct DisplayReleaseServices;
struct Dimension3D;
struct Face;
struct FaceAnchor;
struct FoldSelectionEntry;
struct HardwareAnalysis;
struct HardwareItem;
struct PanelMateState;
struct BendSelectionEntry;
struct FaceLineRecord;
struct HighlightEntry;
struct SceneSegment;
struct Mate;
struct SceneDesign;
struct SceneSaveRecord;
struct SolidModel;
struct StateSnapshot;
struct DesignGroup;
struct ShelfDisplay;      // fold/model/shelf_display.h
struct PendingPlacement;  // fold/model/pending_placement.h
// Records of the parts still to come.
struct MatedGroupCache;
struct PendingMatePick;

inline constexpr int kMaxSceneLights = 8;

// A light: its world azimuth (stored as a full turn minus the azimuth the
// user sees) and elevation, the same two relative to the camera (kept while
// the lights follow the camera), and its colour.
struct SceneLight {
  float azimuth = 0.0f;
  float elevation = 0.0f;
  float viewAzimuth = 0.0f;
  float viewElevation = 0.0f;
  uint32_t colour = 0;
};

// The three lights of a new scene; lights 4 to 8 are zero.
inline constexpr std::array<SceneLight, kMaxSceneLights> kDefaultSceneLights{{
    {0.5235988f, 0.5235988f, 0.0f, 0.0f, 0xE6E6E6},   // 30 degrees round, 30 up
    {3.6651917f, 0.5235988f, 0.0f, 0.0f, 0xAAAAAA},   // 210 degrees round, 30 up
    {0.5235988f, -1.2217305f, 0.0f, 0.0f, 0x8C8C8C},  // 30 degrees round, 70 down
}};

// The style of the scene's 3D dimensions (the group "FOLD.DIM."); the 3D
// view's units-and-format command edits the format letter and the decimals.
struct DimensionStyle3D {
  int16_t type = 20;
  char fontName[32] = "Corvanta";  // at most 31 characters; the engine's own font
  char fontStyle[22] = "";         // at most 21 characters
  float textSize = 4.572f;
  char format = 'D';
  int16_t decimals = 3;
  int16_t positionType = 0;
  int16_t headSize = 3;
  int16_t headWidth = 3;
  int16_t lineWidth = 3;
  int16_t automatic = 1;
};

// A glue mark on a face: the design, the face and its number, the mark's two
// points on the face and its code word. Glue marks and glued face pairs are
// blocks of the general allocator (newBlock, record_lists.h).
struct GlueMark {
  SceneDesign* design = nullptr;
  Face* face = nullptr;
  engine::Point2D first;
  engine::Point2D second;
  int32_t code = 0;
  int16_t faceNumber = 0;
  GlueMark* next = nullptr;
};
// The three glue lists: the marks of kinds other than 'm' read from a 3D
// file, those of kind 'm', and those of the erect tools.
inline constexpr int kGlueListCount = 3;

// Two faces of a design glued together.
struct GluedFacePair {
  SceneDesign* design = nullptr;
  Face* first = nullptr;
  Face* second = nullptr;
  GluedFacePair* next = nullptr;
};

// The first failure of the curved-face placement: its code (1 to 6, by the
// step that failed; 0 while empty), the design, the face and a copy of the
// face's outline (owned). While it is set the placement of further curved
// faces stops and face display nodes are not refreshed.
struct CurvedFoldFailure {
  int32_t code = 0;
  SceneDesign* design = nullptr;
  Face* face = nullptr;
  engine::Item* outline = nullptr;
};

// A named folded state of a design: its snapshot (may be null), its name and
// its thumbnail image item (not owned by the scene).
struct NamedConfiguration {
  StateSnapshot* snapshot = nullptr;
  std::string name;
  engine::Item* thumbnail = nullptr;
};
// The configurations of one design.
struct DesignConfigurations {
  SceneDesign* design = nullptr;
  std::vector<NamedConfiguration> configurations;
};

// An edge path of the edges picture: a run of segments drawn in one colour
// number (its number). A node holds its two 3D points and the segment's
// line item on the screen (owned).
struct EdgePathNode {
  engine::Point3D start;
  engine::Point3D end;
  engine::Item* screenLine = nullptr;
  EdgePathNode* next = nullptr;
};
struct EdgePath {
  EdgePathNode* first = nullptr;  // owned
  int32_t nodeCount = 0;
  int32_t number = 0;
  EdgePath* next = nullptr;
};
// Frees every path of the list with its nodes and their lines; the slot is
// cleared.
void freeEdgePaths(EdgePath** slot);

// A selected hardware design with the bends its bend panel works on.
struct SceneHardwareSelection {
  SceneDesign* design = nullptr;
  int16_t bendIndex = 0;
  int16_t secondBendIndex = 0;
};

// One group of the array placement of copies: its items, columns, rows and
// offset.
struct SceneArrayGroup {
  int32_t itemCount = 0;
  int32_t columns = 1;
  int32_t rows = 1;
  engine::Point3D offset;
};
// The array placement of copies (copy mode 6): items per layer in columns
// and rows (or in groups), pitched along two axes and stacked in layers.
struct SceneArrayState {
  int32_t itemsPerLayer = 1;
  bool keepFirst = false;  // the first item stays in place
  int32_t columns = 1;
  int32_t rows = 1;
  float columnPitch = 0.0f;
  float rowPitch = 0.0f;
  float columnScale = 1.0f;
  float rowScale = 1.0f;
  float layerHeight = 0.0f;
  engine::Point3D firstAxis{1.0f, 0.0f, 0.0f};
  engine::Point3D secondAxis{0.0f, 1.0f, 0.0f};
  engine::Point3D stackAxis{0.0f, 0.0f, 1.0f};
  engine::Point3D anchor;
  engine::Point3D firstReference;       // the first design's reference point
  std::vector<SceneArrayGroup> groups;  // empty: one group of columns x rows
};
// Where the copy tools place the copies of a dragged design.
struct SceneCopyState {
  engine::Point3D dragAnchor;
  engine::Point3D dragDirection{1.0f, 0.0f, 0.0f};  // unit
  float step = 0.0f;
  SceneArrayState array;
  engine::Frame3D snapResult;  // the snap tool's result frame
  bool hasMateToolFrame = false;
  engine::Frame3D mateToolFrame;  // the mate tool's, when it has one
  int32_t copyBufferCount = 0;
  bool copyBufferActive = false;
  // The copies the drawing adds: their count (copy modes 2 and 4), the
  // move of the designs marked for copying (mode 1: offset plus distance
  // along the direction; mode 3: a turn of angle plus pi about the axis
  // through the pivot) and the counts of the arrangement (mode 6: first +
  // second x third - 1 copies).
  int32_t copyCount = 0;
  engine::Point3D copyOffset;
  float copyDistance = 0.0f;
  engine::Point3D copyAxis{0.0f, 0.0f, 1.0f};
  engine::Point3D copyPivot;
  float copyAngle = 0.0f;
  std::array<int32_t, 3> arrangementCounts{};
};

// The scene's ground shadow image: rows x columns coverage bytes (owned, a
// general-allocator block) and, once the renderer has uploaded it, its
// texture with the release the renderer left for it (which also gives back
// the texture's slot). The record is a general-allocator block.
struct SceneShadowImage {
  int32_t rows;
  int32_t columns;
  uint8_t* pixels;
  void* texture;
  void (*releaseTexture)(void* texture);
  // The floor rectangle the pixels cover (columns along x, rows along y,
  // row 0 at the largest y), its height and the scene height it was
  // widened by.
  float minX;
  float maxX;
  float minY;
  float maxY;
  float floorZ;
  float margin;
};

// The render state of the scene: whether bitmap drags are allowed and one is
// active, the multisampling switch and the 3D dimension record.
struct SceneRenderState {
  bool bitmapDragsAllowed = true;
  bool bitmapDragActive = false;
  bool forceFullRedraw = false;
  bool noMultisampling = false;
  int32_t dimensionRecord = 0;
};

// The 3D text style: 13 blocks of 16 bytes and one more word.
struct SceneTextStyle {
  std::array<std::array<uint8_t, 16>, 13> blocks{};
  int32_t word = 0;
};

// What releasing a scene's lists needs of the subjects above the fold
// records that hang records of their own on a scene: the base-face step's
// pending designs (fold/designs/base_face.h), the snap tool's and the
// panel-mate tool's working records (fold/mating/snap_state.h,
// fold/mating/panel_mate.h), the hardware being placed
// (fold/hardware/hardware_analysis.h) and the mated-group cache
// (fold/solver/fold_refresh.h). Each subject sets its entry on the scene
// (Scene3D::releaseSteps) as it hangs such a record on it; an entry not set
// has nothing to release. releaseSceneLists calls them in the order of the
// list it releases.
struct Scene3D;
struct SceneReleaseSteps {
  void (*forgetPendingDesigns)(const Scene3D* scene) = nullptr;
  void (*freeSnapState)(Scene3D* scene) = nullptr;
  void (*freePanelMateState)(Scene3D* scene) = nullptr;
  void (*freeHardwareAnalysis)(Scene3D* scene) = nullptr;
  void (*releaseMatedGroupCache)(Scene3D* scene) = nullptr;
};

struct Scene3D : engine::Scene3DCore {
  // Its designs are walked and released by this library.
  Scene3D() : engine::Scene3DCore(sceneDesignServices()) {}
  // The releases of the records the subjects above the fold records hung on
  // the scene.
  SceneReleaseSteps releaseSteps;
  // The renderer's work on the scene's records (fold/model/display_services.h:
  // displayServicesOf); null for a scene made without a renderer.
  const DisplayReleaseServices* display = nullptr;

  // ---- display settings ----
  int16_t wireMode = 0;           // wire frame, 0 off; 3 grey and 4 white ambient light ("WIRE")
  int16_t appliedWireMode = 0;    // wireMode as the view settings were last read
  int16_t thickMode = 1;          // faces drawn with their caliper ("THICK")
  int16_t curvedFaceDisplay = 0;  // curved faces drawn curved (the bend-panel tool's switch)
  int16_t graphicsMode = 1;       // display quality; a 2 read from a variable is stored as 1 ("GRAPH")
  int16_t cpinkMode = 0;          // "CPINK"
  int16_t outlineDetail = 1;      // set: stored outlines keep their glue elements
  int16_t dimensionsVisible = 0;  // "DIMVIS"
  int16_t showInvisible = 1;      // "SHINV"
  int16_t backgroundOn = 0;       // a background picture ("BACKGRD") is shown ("BACKGD")
  int16_t backgroundMode = 0;     // 2: the renderer's second drawing path ("BGMODE")
  int16_t shadowOn = 0;           // "SHADOW"
  float shadowIntensity = 40.0f;  // "SHADWI"
  float shadowSize = 80.0f;       // "SHADWS"
  int16_t axesOn = 0;             // "AXES"
  // Set by the renderer's edge picture for one draw in wire mode 4; cleared
  // after that draw, with wireMode 0 and a redraw requested.
  int16_t temporaryWireMode = 0;
  int16_t redrawRequested = 0;  // a full redraw is wanted; the draw entry clears it
  int16_t lightSwitch1 = 0;     // set with lightsFollowCamera by the front end
  int16_t lightSwitch2 = 0;
  int16_t lightsFollowCamera = 0;  // the lights keep their angles relative to the camera
  // The view options of turning the view: a drag turns it by an angle in
  // proportion to the distance dragged (else it spins while the button is
  // held), and the roll is put back to 0 after every turn.
  int16_t rotateDirect = 1;
  int16_t lockRoll = 0;
  int16_t showMates = 0;           // "SMATES"
  int16_t extentsInDesignFrame = 0;  // design boxes are measured in each design's reference frame
  uint32_t ambientColour = 0xC8C8C8;
  // "LANGLE", "LELEV", "L1COL"; "L%dANG", "L%dELE", "L%dCOL" for lights 2 and on
  std::array<SceneLight, kMaxSceneLights> lights = kDefaultSceneLights;
  int32_t lightCount = 3;    // "NLIGHT"
  int32_t currentLight = 0;  // the light the light tool works on
  // The light colours the brightness slider scales from, kept when it starts.
  std::array<uint32_t, kMaxSceneLights> lightBaseColours{};
  int16_t showLightMarkers = 0;  // the light tool's handles are drawn
  int16_t smoothEdges = 0;   // "SMEDGE"
  int16_t filterMode = 0;    // texture filtering ("FILTER")

  // ---- content, options and working state ----
  int32_t viewSettingsRead = 0;                  // 1 once the view settings were read from variables
  float tessellationResolution = -1.0f;          // of solid models ("FOLDA.TRES"); 0.5 used while negative
  float fixGapValue = 0.0f;                      // "FOLDA.FIXGAP"
  float extCrValue = 0.0f;                       // "FOLDA.EXTCR"
  engine::ItemTreeNode* sceneSection = nullptr;  // the workspace's "UNFOLDED" section; "D%d" below it
  SolidModel* models = nullptr;
  SolidModel* hardwareModels = nullptr;
  SceneSaveRecord* openSave = nullptr;  // the store under way (fold/hardware/hardware_save.h); owned by it
  DesignGroup* designGroups = nullptr;            // ranges of design numbers shown as groups
  FoldSelectionEntry* foldSelection = nullptr;    // the selected folds, a group per design; owned
  FoldSelectionEntry* selectedDesigns = nullptr;  // design entries; owned
  int16_t toolPlacementMode = 0;                  // of the erect and hardware tools
  int16_t hardwareTypeFound = 0;                  // 1 when the workspace defines a hardware type
  PendingPlacement* pendingPlacement = nullptr;  // of the erect and hardware tools; owned
  MatedGroupCache* matedGroupCache = nullptr;  // while a fold is dragged
  PendingMatePick* pendingMatePick = nullptr;
  ShelfDisplay* shelves = nullptr;
  int16_t highlightSelection = 0;            // the selected designs are shown highlighted
  // The selection boxes: the tools' selection mode (1, 3 and 5 while
  // selected designs move), whether a group's or the selection's box is
  // taken in the frame of its largest design, and the two switches that
  // together keep the selection's box away. The scene's bounding box
  // (sceneBox) is drawn with them while boundingBoxOn is set.
  int16_t selectionMode = 0;
  int16_t groupFrameOption = 0;
  std::array<int16_t, 2> selectionBoxSwitches{};
  int16_t boundingBoxOn = 0;                 // "BBOX"
  // The rubber band of the zoom and selection rectangles dragged on the
  // screen (window pixels x1, y1, x2, y2): 2 draws an ellipse, any other
  // non-zero value a rectangle, 0 none.
  int16_t rubberBandOn = 0;
  std::array<float, 4> rubberBand{};
  // The axis manipulator of the move and turn tools: its kind (0 none,
  // 1 move, 2 turn), its origin, the selected axis (1 x, 2 y, 3 z, 4 the
  // free direction, 0 none) and the free direction (a unit vector). The
  // move manipulator with an axis selected shows the ruler along it while
  // showRuler is set.
  int16_t manipulatorKind = 0;
  engine::Point3D manipulatorOrigin;
  int16_t selectedAxis = 0;
  engine::Point3D freeDirection;
  int16_t rotateBoundingBox = 0;             // the bounding box turns with the design
  int16_t sceneBoxValid = 0;                 // cleared when designs are added, copied or moved
  engine::Point2D designOffset;              // the shift of the last design loaded from far away
  int16_t selectionMarksPending = 0;         // marks 7 spread through mates (clearTemporarySelectionMarks)
  engine::Box3D sceneBox;                    // of all designs; empty
  engine::Box3D sceneBoxCopy;                // the box as it was last computed
  int16_t extentsMark = 0;                   // 1 once a box was taken over invisible designs only
  int16_t altEdges = 0;                      // "ALTEDG"
  SceneDesign* transparentDesign = nullptr;  // shown transparent by itself
  int16_t transparentDesignMode = 0;         // 2 while transparentDesign is set
  std::array<int16_t, 2> placementAxes{};    // axes 1 to 3; the third is 6 minus both
  DimensionStyle3D dimensionStyle;
  Dimension3D* dimensions = nullptr;
  std::vector<int16_t> dimensionSelection;  // the numbers of the selected dimensions
  // The view's measuring line: its guide mode (2 extends it both ways) and
  // its three points in picture coordinates.
  int32_t measuringGuideMode = 0;
  std::array<engine::Point2D, 3> measuringPoints{};
  int16_t includeSceneBoxInFit = 0;          // fits of kinds 1 and 4 take sceneBoxCopy in
  int16_t edgeRenderingFailed = 0;           // the last edges picture could not be made
  std::array<GlueMark*, kGlueListCount> glueLists{};       // owned
  GluedFacePair* gluedFacePairs = nullptr;                 // owned
  engine::EngineContext* foldVariableWorkspace = nullptr;  // whose fold variables describe design 1
  int32_t sourceWorkspaceCount = 0;  // distinct workspaces the designs come from (countSourceWorkspaces)
  CurvedFoldFailure curvedFoldFailure;
  StateSnapshot* undoSteps = nullptr;  // newest first
  StateSnapshot* redoSteps = nullptr;  // newest first
  // 0 none; 1 or 2 recording the newest undo step; 3 after a step was asked
  // for while one was open (that step goes on collecting).
  int32_t undoRecordingMode = 0;
  int32_t keepFoldModels = 0;     // 1 while the designs' fold models stay in place
  // The steps made while an animation is current, gathered for its next
  // frame, and the flag set when a merged step with mates met fold states
  // already there.
  StateSnapshot* pendingFrame = nullptr;
  int16_t pendingFrameFlag = 0;
  StateSnapshot* animationWorkingState = nullptr;
  DesignLink* designLinks = nullptr;         // links between designs, by their numbers
  std::array<FaceAnchor*, 2> faceAnchors{};  // the two lists of face-anchored items
  SceneDesign* pendingDesign = nullptr;      // a design being added; cleared once recorded
  // The view the scene is shown in, while the 3D view's entries set it.
  engine::EngineView* currentView = nullptr;
  int32_t dragMode = 0;                           // 0 none, 3 a full redraw after a bitmap drag
  std::array<SceneDesign*, 4> repairedDesigns{};  // designs whose degenerate faces were repaired
  int16_t repairedDesignCount = 0;
  engine::Item* dragElements = nullptr;  // the screen drag outline; owned
  uint8_t displayListsBuilt = 0;         // the renderer's display lists are current
  int16_t sceneDrawn = 0;                // 1 once the scene has been drawn
  int16_t matesRestored = 0;             // 1 once a 3D file's mate records are bound
  uint8_t matesChanged = 0;              // 1 once a design's mates were bound to its faces again
  // 1 once face finding has given a design of the latest load its faces; the
  // saved fold state and view settings are still to be applied.
  uint8_t foldStatePending = 0;
  StateSnapshot* animationClosureState = nullptr;
  std::vector<DesignConfigurations> configurations;
  // The table of temporary mates the erect operations make for one step:
  // temporaryMateCount slots (general-allocator array, owned); its mates of
  // kind 100 are owned with it, others belong to their designs.
  Mate** temporaryMates = nullptr;
  int32_t temporaryMateCount = 0;

  // ---- the front end's working state of the renderer and the tools ----
  int16_t mode = 0;  // 2: the flat display
  // The flat display fills the area with this colour before it plots the
  // background picture section "BACKGRD".
  uint32_t backgroundColour = 0xFFFFFF;
  // Cleared before each draw; 1 after a draw that found a redraw requested.
  int16_t drawFlags = 0;
  int16_t buildSwitch = 0;
  bool modelExtentsBuilt = false;
  bool busy = false;
  bool changed = false;
  bool rebuildCheckRunning = false;
  bool rebuildNeeded = false;
  bool hasHardwareModel = false;
  bool hardwareModelBusy = false;
  // Records of work in progress (set by the tools; present or not).
  bool hasDragRecord = false;
  std::array<float, 2> dragOffsets{};
  bool hasPlaybackRecord = false;
  bool hasShadowImage = false;
  SceneShadowImage* shadow = nullptr;  // owned; remade by the renderer when it needs one
  bool hasPanelBend = false;
  int32_t selectedFoldGroup = 0;  // 0: none
  std::vector<int32_t> highlightedFolds;
  bool hasHighlightedFoldList = false;
  // The faces drawn highlighted, and the faces under the pointer with the
  // hover list's current and last entries and its index
  // (fold/model/highlight_list.h); both owned.
  HighlightEntry* highlights = nullptr;
  HighlightEntry* hovers = nullptr;
  HighlightEntry* hoverCurrent = nullptr;  // ref, an entry of hovers
  HighlightEntry* hoverLast = nullptr;     // ref, an entry of hovers
  int16_t hoverIndex = 0;
  std::vector<int32_t> toolFoldSelection;  // the folds the bend-panel tool works on
  BendSelectionEntry* bendSelection = nullptr;  // owned: the bend-panel selection (bend_selection.h)
  // owned: the face lines and 3D segments marked for snapping (scene_lines.h)
  std::array<FaceLineRecord*, 3> faceLines{};
  SceneSegment* segments = nullptr;
  // Set: slot hints on face edges still give way to a middle-plane face
  // line under the cursor.
  int16_t hintOption = 0;
  // Set once the design view took face outlines (faceOutlineForView);
  // cleared when a design enters the scene.
  int16_t outlineForViewMade = 0;
  std::vector<int32_t> glueSelection;
  std::vector<int32_t> panelMateSelection;
  PanelMateState* panelMate = nullptr;  // owned: the panel-mate tool's record (fold/mating/panel_mate.h)
  int16_t mateToolMode = 0;             // 1 while a mate tool is the current tool
  std::vector<int32_t> baseFaceList;
  bool hasOverlay = false;  // the memory block of the delete-mate tool
  // Edit-line display.
  int16_t editLineLevel = 0;
  int16_t editLineMode = 0;
  bool displayDataValid = false;
  bool hasDisplayNode = false;
  int16_t displayMode = 0;
  // The 3D text style, and the user interface's record of the dimension
  // style with the dimension mode.
  SceneTextStyle textStyle;
  std::string textFontName;
  std::string textStyleText;
  std::vector<uint8_t> dimensionStyleBytes;
  int16_t dimensionMode = 0;
  int16_t dimensionCompanion = 0;
  // Display switches of the renderer and the tools, stored and returned
  // unchanged.
  int32_t showConstrainedAreas = 0;
  int32_t showRuler = 0;
  int32_t switchA = 0;
  int16_t switchB = 0;
  int32_t switchC = 0;
  int32_t switchD = 0;
  int16_t switchE = 0;
  std::array<int16_t, 3> viewSwitches{};
  // 1 keeps the view's camera while an animation is stepped; 0 lets it
  // follow the animation's step cameras.
  int16_t viewModeSwitch = 0;
  int16_t flagA = 0;
  int16_t flagB = 0;
  int32_t boardGreyLevel = 0;  // 0..255
  std::array<int16_t, 2> displayShorts{};
  float displayValue = 0.0f;
  int32_t faceMarkSwitch = 0;
  // Animation playback.
  int16_t playbackSwitch = 0;
  // The clock reading the timed playback began at and the milliseconds of
  // the steps completed since.
  std::array<int64_t, 2> playbackCounters{};
  SceneRenderState render;

  // ---- the renderer's working state ----
  // What the renderer's drawers read and keep between draws beyond the
  // display settings above (graphicsMode says whether print textures are
  // shown, filterMode whether they are smoothed, shadowOn is the shadow
  // setting, a negative one turning textures off). The copy mode of the
  // copy tools (7 while the mate tool previews a pair); the flag any maker
  // of a buffer or texture sets when memory or the driver ran out (textures
  // are then made for one drawing only); whether creases are drawn in wire
  // frames; the scene's transparency switch (every solid part at half its
  // opacity, like the camera's); the one-shot edges-picture request (0 to
  // 2), the flag set while the edges picture is drawn and its edge style;
  // the path counter and the paths drawn so far (newest first); the
  // colour-number counter of the edge pieces; the mate preview, copy
  // highlight, hardware display and whole-model selection switches; the
  // hardware list and the hardware selection; and the tool, mate group and
  // copy states the copies are placed by.
  int16_t copyMode = 0;
  uint8_t renderOutOfMemory = 0;
  // Texture quality, the detail of the face images: 1 or 2 low, 3 medium, 4
  // and above high; it chooses the pixel sizes and the largest side of the
  // print textures. A change makes the textures and pictures again
  // (DisplayReleaseServices::setImageDetail).
  int16_t textureQuality = 1;
  // How many texture quality levels change the scene's pictures (0 to 4);
  // -1 until the renderer has counted them.
  int16_t usefulTextureLevels = -1;
  int16_t showCreases = 0;
  int16_t transparency = 0;
  int16_t edgesBitmapRequest = 0;
  int16_t makingEdgesBitmap = 0;
  int16_t edgeStyle = 0;
  int32_t edgePathCounter = 0;
  EdgePath* edgePaths = nullptr;  // owned
  int32_t colourNumberCounter = 0;
  int16_t matePreviewOn = 0;
  int16_t copyHighlight = 0;
  int16_t hardwareShown = 0;
  int16_t raisedHardware = 0;  // hardware is shown lifted off its faces by its offset
  bool wholeModelSelected = false;
  HardwareItem* hardwareItems = nullptr;  // owned; what the renderer hung on them is the renderer's
  std::vector<SceneHardwareSelection> hardwareSelection;
  bool hasToolRecord = false;
  int16_t toolRecordState = 0;
  bool hasMateGroup = false;
  int16_t mateGroupState = 0;
  SceneCopyState copies;
  // The light gizmo drawn round the scene: its radius (design units), its
  // scale (pixels per unit) and its centre in the picture (pixels).
  float lightGizmoRadius = 0.0f;
  float lightGizmoScale = 0.0f;
  float lightGizmoCentreX = 0.0f;
  float lightGizmoCentreY = 0.0f;
  // Where the drawn coordinate axes meet.
  engine::Point3D axesOrigin;
  // The drawing gates of the renderer: a blocking state (non-zero: nothing
  // is drawn), the bitmap drag's state (1 the picture is saved at the next
  // draw, 2 a bitmap drag runs, 3 it ended), whether an animation plays,
  // the two switches that keep the floor shadow away, and the snap mark.
  int16_t blockingState = 0;
  int16_t dragBitmapState = 0;
  // The window rectangle of the rubber-band drag a tool runs over the saved
  // picture (two corners, window pixels).
  std::array<int32_t, 4> dragRectangle{};
  int16_t animationPlaying = 0;
  std::array<bool, 2> shadowSuppressed{};
  bool snapMarkOn = false;
  // The overlays a bitmap drag paints over the saved picture (set by the
  // tools): the ruler (2D points of the view plane; a width below 0 hides
  // it), the flat measure's two lines, the text both are labelled
  // with, and the snap mark of the pointed element (kind 0 none, 1 an edge,
  // 2 a point, 3 three window points, 4 one window point) with the window
  // state it belongs to (compared, never read through).
  int16_t rulerOn = 0;
  engine::Point2D rulerStart;
  engine::Point2D rulerEnd;
  engine::Point2D rulerLabelAt;
  float rulerWidth = -1.0f;
  int16_t rulerGuide = 0;  // the ruler's guide lines: 0 none, 2 continued beyond both ends, else to its label
  int16_t flatMeasureOn = 0;
  engine::Point2D flatMeasureFrom1;
  engine::Point2D flatMeasureFrom2;
  engine::Point2D flatMeasureTo1;
  engine::Point2D flatMeasureTo2;
  engine::Point2D flatMeasureLabelAt;
  std::string overlayText;
  struct PickMarkEnd {
    float windowX = 0.0f;
    float windowY = 0.0f;
    float depth = 0.0f;
    engine::Point3D point;
  };
  int32_t pickMarkKind = 0;
  const void* pickMarkArea = nullptr;
  PickMarkEnd pickMarkEdgeStart;
  PickMarkEnd pickMarkEdgeEnd;
  std::array<engine::Point2D, 3> pickMarkPoints{};
  // Pointer tracking of the drag tools (trackPointedElement) is on.
  bool pointerTracking = true;
  // The floor shadow's quality: 2, 3 and 4 finer, anything else the plainest.
  int16_t shadowQuality = 0;
  // The design a tool drags (ref); it is drawn at least 2.1 pixels thick.
  SceneDesign* draggedDesign = nullptr;
  // The renderer's vertex buffers of the scene's overlays, each record
  // owned here and made by its drawer on first need: the axis indicator,
  // the ruler, the fold-highlight table (with the number of highlights in
  // use), the active 3D tool's, the hole selection's and the hardware
  // analysis's. The renderer releases them (releaseSceneBuffers) before the
  // scene's lists go.
  render::AxisIndicatorBuffers* axisBuffers = nullptr;
  render::RulerBuffers* rulerBuffers = nullptr;
  render::FoldHighlightTable* foldHighlightTable = nullptr;
  int32_t foldHighlightCount = 0;
  render::ToolBuffers* toolBuffers = nullptr;
  render::HoleSelectionBuffers* holeSelectionBuffers = nullptr;
  render::HardwareAnalysisBuffers* hardwareAnalysisBuffers = nullptr;
  HardwareAnalysis* hardwareAnalysis = nullptr;  // owned: the hardware being placed (fold/hardware/hardware_analysis.h)
  // owned: the pick-by-pick tools' picks (view3d/tools/tool_picks.h), freed
  // with the overlay buffers.
  render::ScenePickRecord* pickRecord = nullptr;
  // The glyphs of the 3D number text, made on first use (render/lines/digit_text.h).
  DigitGlyphCache digitGlyphs;
};

// The whole record of a scene's core part (null for null).
inline Scene3D* sceneOf(engine::Scene3DCore* scene) {
  return static_cast<Scene3D*>(scene);
}
inline const Scene3D* sceneOf(const engine::Scene3DCore* scene) {
  return static_cast<const Scene3D*>(scene);
}
// The workspace's scene, null for a null workspace or one without a scene.
inline Scene3D* sceneOf(const engine::EngineContext* workspace) {
  return workspace ? sceneOf(workspace->scene3d) : nullptr;
}

// Destroys a record made by newScene3D (engine::freeScene3D calls it once
// the scene's lists are released).
inline void destroyScene3D(engine::Scene3DCore* scene) {
  delete sceneOf(scene);
}

// A new scene with the initial state of every field, holding the renderer's
// display services given (none: the scene's records get nothing of the
// renderer's), stored in the slot (a workspace's scene slot); a scene already
// there is freed first. The scene is counted among the live scenes until it
// is freed.
inline void newScene3D(engine::Scene3DCore** slot, const DisplayReleaseServices* display = nullptr) {
  if (!slot) return;
  Scene3D* scene = new Scene3D();
  scene->destroy = &destroyScene3D;
  scene->display = display;
  engine::adoptScene3D(slot, scene);
}
// The same for the workspace's scene slot, with the display services of the
// workspace's engine services (EngineServices::foldDisplay).
inline void newScene3D(engine::EngineContext* workspace) {
  if (workspace) newScene3D(&workspace->scene3d, servicesOf(workspace).foldDisplay);
}

// Gives every design whose selection state is 7 (selected as a member of a
// design group spread through mates) the state 0 and clears
// selectionMarksPending, when that is set; nothing without a scene.
void clearTemporarySelectionMarks(engine::EngineContext* workspace);

// Releases the lists the scene owns besides its designs: first the
// renderer's overlay buffers, then the display
// data of every design (face nodes, meshes, design nodes, texture sets:
// fold/model/display_release.h) and the highlight and hover lists with
// their meshes, then the undo and redo
// steps, the pending frame and the animations' working states, the
// configurations with their snapshots, the solid models (their parts,
// materials, meshes and texts; not the renderer's records on them), the
// selections, the 3D dimensions, the links, design groups and face-anchored items, the glue
// lists, the glued face pairs, the copy of the failed curved face's outline,
// the drag elements, the edge paths, the hardware list (whose renderer
// records the renderer released before), the temporary mate table and the
// shadow image.
// engine::freeScene3D runs it through the scene's services, before the
// designs go.
void releaseSceneLists(Scene3D* scene);

}  // namespace fold
