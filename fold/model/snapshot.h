#pragma once
// State snapshots: what one change of the 3D scene altered, what one
// animation frame sets, or what one configuration of a design holds.
//
// A StateSnapshot keeps, per kind of change, a list of entries: where each
// touched design was (DesignPlacement), the angle of each touched fold
// (FoldState, with the angle after the change as well), the curve state of
// each touched face (FaceState), the state of each touched mate
// (MateState), designs and fold models that were added or removed,
// meshes, dimensions, links between designs, face-anchored items and the 2D
// workspaces to bring in line. Applying a snapshot exchanges every entry
// with the current state, so the same snapshot, moved to the other list,
// reverses the exchange. The same record serves the scene's undo and redo
// lists, the frames of an animation, the configurations and the pending
// frame of the current animation.
//
// Ownership: fields marked owned are freed with the snapshot
// (freeSnapshotContents); refs belong to the scene. Removed designs are kept
// whole and freed with their sections; removed meshes are the snapshot's;
// added and changed meshes stay in their models and only their saved copies
// are the snapshot's.
//
// Snapshots, placements, fold states, mesh entries and dimension changes
// come zeroed from their free lists (record_lists.h); face states, mate
// states, saved fold models, join entries, anchor changes, the scale record
// and the saved workspace state come from the general allocator and are
// freed at once.
#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/base/chained_string.h"
#include "engine/base/frame3d.h"
#include "engine/base/point2d.h"
#include "fold/model/face.h"
#include "fold/model/record_lists.h"

namespace engine {
struct EngineContext;
struct EngineView;
struct Item;
struct ItemTreeNode;
}  // namespace engine

namespace fold {

struct Dimension3D;
struct DesignLink;
struct FaceAnchor;
struct Fold;
struct Mate;
struct Mesh;
struct SceneDesign;
struct SolidModel;

// Where a touched design was.
struct DesignPlacement {
  DesignPlacement() = default;
  DesignPlacement(const DesignPlacement&) = delete;
  DesignPlacement& operator=(const DesignPlacement&) = delete;

  SceneDesign* design = nullptr;
  int16_t baseFaceNumber = 0;  // 0 none
  int16_t hidden = 0;          // the design's hidden state word
  // The base face's frame, or the design's own frame for a design without
  // faces.
  engine::Frame3D frame = engine::kZeroFrame3D;
  engine::Point3D referencePoint;  // in scene coordinates
  std::array<int64_t, 2> keptValues{};
  int16_t moveFlag = 0;             // 1: recorded for a move of the design
  // The group of an animation frame's designs that keep one placement
  // relative to the frame (from 1; 0 none), and the group's centre in the
  // design's own coordinates (computeFrameGroupCentres).
  int16_t group = 0;
  engine::Point3D groupCentre;
  // Whether the design, carrying a hardware model, rests on a host design
  // at the frame (prepareAnimationHardware).
  int16_t restsOnHost = 0;
  DesignPlacement* next = nullptr;  // the free-list link
};

// The angle of a touched fold before the change and after it.
struct FoldState {
  FoldState() = default;
  FoldState(const FoldState&) = delete;
  FoldState& operator=(const FoldState&) = delete;

  Fold* fold = nullptr;
  SceneDesign* design = nullptr;
  float angle = 0.0f;  // radians
  float layerOffset = 0.0f;
  float layerDepth = 0.0f;
  float angleAfter = 0.0f;
  float layerOffsetAfter = 0.0f;
  float layerDepthAfter = 0.0f;
  int16_t foldIndex = 0;      // the fold's position in its design's folding order, from 1
  FoldState* next = nullptr;  // the free-list link
};

// The curve state of a touched face, or (face null) the three hardware
// angles of a design in the last three values.
struct FaceState {
  Face* face = nullptr;
  SceneDesign* design = nullptr;
  CurveParams curveParams;
  int16_t faceNumber = 0;
  FaceState* next = nullptr;
};

// Mate state types.
inline constexpr int16_t kMateStateMade = 0;     // the change made the mate; a copy is kept
inline constexpr int16_t kMateStateRemoved = 1;  // the change removed the mate; the mate itself is kept
inline constexpr int16_t kMateStateOpen = 2;     // the mate's state changed while open
inline constexpr int16_t kMateStateWasMade = 3;  // it changed once made
inline constexpr int kMateStateRefs = 12;

struct MateState {
  Mate* mate = nullptr;
  int16_t mode = 0;
  int16_t type = 0;
  int16_t refCount = 0;
  int16_t refIndex = 0;
  int16_t sideId = 0;
  int16_t savedState = 0;      // the mate's state before
  Mate* savedMates = nullptr;  // owned: mates kept whole, linked through nextInDesign
  // The mates of the mate's element set, or the mate and its partner.
  std::array<Mate*, kMateStateRefs> refs{};
  MateState* next = nullptr;
};

// A mate pair an undo step connected, or opened: applying the step opens
// a connected pair and connects an open one (released tells which it is
// now). The value is the operation's; a cut pair forgets its partners while
// it is open (one side left the scene).
struct StepMate {
  Mate* mate = nullptr;
  Mate* partner = nullptr;
  int32_t value = 0;
  int16_t released = 0;
  int16_t cut = 0;
  // The folding orders of the designs tied to the pair before it was
  // connected, given back when it is opened.
  std::vector<std::pair<SceneDesign*, std::vector<Fold*>>> foldOrders;
  StepMate* next = nullptr;
};

// A design's whole fold model: copies of its faces (with copies of their
// sections), folds and mates. The faces' outline and inside items belong to
// their copied sections.
struct SavedFoldModel {
  SavedFoldModel() = default;
  SavedFoldModel(const SavedFoldModel&) = delete;
  SavedFoldModel& operator=(const SavedFoldModel&) = delete;

  SceneDesign* design = nullptr;
  Face* faces = nullptr;     // owned
  Face* baseFace = nullptr;  // ref into faces
  Fold* folds = nullptr;     // owned
  Mate* mates = nullptr;     // owned
  char* fileName = nullptr;  // owned
  // 1 or 2 when the holes of the listed faces are handed to the 2D design.
  int32_t mode = 0;
  std::vector<int32_t> faceNumbers;
  engine::EngineView* view = nullptr;  // of the design's source workspace
  SavedFoldModel* next = nullptr;
};

// A mesh taken out of, put into or changed in a solid model.
struct MeshEntry {
  MeshEntry() = default;
  MeshEntry(const MeshEntry&) = delete;
  MeshEntry& operator=(const MeshEntry&) = delete;

  SolidModel* model = nullptr;
  int64_t reference = 0;
  Mesh* mesh = nullptr;
  Mesh* copy = nullptr;       // owned: the saved contents
  MeshEntry* next = nullptr;  // the free-list link
};

// A face-anchored item taken out of or put into one of the scene's two
// anchored-item lists.
struct AnchorChange {
  FaceAnchor* anchor = nullptr;
  uint8_t secondList = 0;
  int16_t attached = 0;   // 1 while the item is in its list
  engine::Point2D point;  // the anchor point in the flat design
  AnchorChange* next = nullptr;
};

// 3D dimensions added, removed or changed.
struct DimensionChange {
  DimensionChange() = default;
  DimensionChange(const DimensionChange&) = delete;
  DimensionChange& operator=(const DimensionChange&) = delete;

  Dimension3D* removed = nullptr;    // owned: taken out of the scene
  Dimension3D* changed = nullptr;    // owned: saved copies
  engine::Item* addedIds = nullptr;  // owned: one item per added dimension, numbered by it
  DimensionChange* next = nullptr;   // the free-list link
};

// A variable of a 2D workspace saved before a change.
struct SavedVariable {
  engine::ChainedString text = nullptr;  // owned when ownsText is set
  int64_t key = 0;
  uint8_t ownsText = 0;
};

// Variables and sections of a 2D workspace saved before a change.
struct SavedWorkspaceState {
  engine::ChainedString name = nullptr;  // owned: the workspace's first named section
  SavedVariable* entries = nullptr;      // owned array
  int32_t entryCount = 0;
  engine::ItemTreeNode* sections = nullptr;  // owned: numbered up to 30000
  engine::EngineContext* workspace = nullptr;
  engine::EngineView* view = nullptr;
};

// The scale of solid models before a fit to size.
struct ScaleRecord {
  engine::Box3D before;
  engine::Box3D after;
  SolidModel** models = nullptr;  // owned array of refs
  int32_t modelCount = 0;
};

// One member of a join group.
struct JoinGroupEntry {
  SceneDesign* design = nullptr;
};

// A join of one design group to the fold model of another.
struct JoinEntry {
  JoinEntry() = default;
  JoinEntry(const JoinEntry&) = delete;
  JoinEntry& operator=(const JoinEntry&) = delete;

  JoinGroupEntry* firstGroup = nullptr;     // owned array: the joined-to group, design A first
  JoinGroupEntry* secondGroup = nullptr;    // owned array: the joined group, design B first
  engine::ItemTreeNode* section = nullptr;  // owned: B's section content while the join holds
  SceneDesign* savedDesign = nullptr;       // owned: B's own fold model while the join holds
  float offsetX = 0.0f;
  float offsetY = 0.0f;
  uint32_t secondGroupCount = 0;
  int32_t firstGroupCount = 0;
  int32_t toggle = 0;
  engine::EngineView* view = nullptr;
  JoinEntry* next = nullptr;
};

inline constexpr int kMaxStepWorkspaces = 6;

struct StateSnapshot {
  StateSnapshot() = default;
  StateSnapshot(const StateSnapshot&) = delete;
  StateSnapshot& operator=(const StateSnapshot&) = delete;

  DesignPlacement* placements = nullptr;          // owned
  FoldState* foldStates = nullptr;                // owned
  FaceState* faceStates = nullptr;                // owned
  int32_t placementsRecorded = 0;                 // set once every design's placement was recorded
  SavedFoldModel* addedDesigns = nullptr;         // owned: only the design references are used
  SavedFoldModel* foldModels = nullptr;           // owned: fold models the change replaced
  SceneDesign* removedDesigns = nullptr;          // owned: kept whole
  JoinEntry* joinEntries = nullptr;               // owned
  SavedWorkspaceState* savedWorkspace = nullptr;  // owned
  MeshEntry* removedMeshes = nullptr;             // owned, with their meshes
  MeshEntry* addedMeshes = nullptr;               // owned; the meshes stay in their models
  MeshEntry* changedMeshes = nullptr;             // owned, each with a saved copy
  DesignLink* removedLinks = nullptr;             // owned copies, matched by their design numbers
  DesignLink* addedLink = nullptr;                // ref
  DesignLink* savedLinks = nullptr;               // owned
  MateState* mateStates = nullptr;                // owned
  StepMate* stepMates = nullptr;                  // owned: newest first
  DimensionChange* dimensionChange = nullptr;     // owned
  AnchorChange* anchorChanges = nullptr;          // owned
  std::array<engine::ChainedString, kMaxStepWorkspaces> workspaceNames{};  // owned
  std::array<engine::EngineContext*, kMaxStepWorkspaces> workspaces{};
  std::array<engine::EngineView*, kMaxStepWorkspaces> views{};
  int32_t workspaceCount = 0;
  int16_t viewFlag = 0;  // one plus the view's hidden-design flag when the step ended; 0 without a view
  ScaleRecord* scaleRecord = nullptr;  // owned
  int32_t frameTime = 0;               // of an animation frame ("%sTIME")
  engine::Point3D frameOffset;         // scene offset of an animation frame
  StateSnapshot* next = nullptr;       // the next (older) snapshot; the free-list link
};

// ---- snapshots ----

// A zeroed snapshot from its free list.
StateSnapshot* newSnapshot();
// Frees the contents and pushes the snapshot onto its list; the slot is
// cleared.
void freeSnapshot(StateSnapshot** slot);
// Pushes a snapshot whose contents are already empty onto its list; the slot
// is cleared.
void releaseSnapshot(StateSnapshot** slot);
// freeSnapshot for every snapshot along next; the slot is cleared.
void freeSnapshotList(StateSnapshot** slot);
// Frees everything the snapshot owns, in this order: placements and fold
// states (back to their lists), face states, added designs, removed designs
// (with their sections), fold models, join entries, meshes, mate states with
// their saved mates, the dimension change, anchor changes, the scale record
// and workspace names, the saved workspace state; then every field is zero.
// The links of removedLinks and savedLinks go back to their list.
void freeSnapshotContents(StateSnapshot* snapshot);

// ---- entries ----

DesignPlacement* newDesignPlacement();
void freePlacement(DesignPlacement** slot);
// Returns every placement from the first along next to the list.
void freePlacementList(DesignPlacement* first);

FoldState* newFoldState();
void freeFoldState(FoldState** slot);
void freeFoldStateList(FoldState* first);

// Zeroed face and mate states from the general allocator.
FaceState* newFaceState();
void freeFaceStateList(FaceState* first);
MateState* newMateState();
// Frees one mate state with its saved mates; the slot is cleared.
void freeMateState(MateState** slot);
void freeMateStateList(MateState* first);
// Frees a list of step mates (the mates are not touched); the slot is
// cleared.
void freeStepMateList(StepMate** slot);

// An empty saved fold model in the slot (one already there is freed).
void newSavedFoldModel(SavedFoldModel** slot);
// Frees one saved model: each face's print, back-print, outline and inside
// sections, its hole loops, then the face; the folds, mates and file name;
// the slot is cleared.
void freeSavedFoldModel(SavedFoldModel** slot);
void freeSavedFoldModelList(SavedFoldModel** slot);

MeshEntry* newMeshEntry();
// Pushes the entry onto its list (its mesh and copy are not touched) and
// clears the slot.
void releaseMeshEntry(MeshEntry** slot);

DimensionChange* newDimensionChange();

// Frees the saved sections, the owned texts of the entries, the entry array,
// the name and the record; the slot is cleared.
void freeSavedWorkspaceState(SavedWorkspaceState** slot);

// Frees the join entries of a list: the two group arrays, the saved design
// with its fold model, the section and the entry; the slot is cleared.
void freeJoinEntryList(JoinEntry** slot);

// The face state's part of applying a snapshot: a face entry (its face
// found again by its number when one is stored) exchanges its curve
// parameters with the face's, a face without parameters first getting
// (0, 0, pi, pi, pi), and lets go of the face's display node; a
// design-level entry exchanges the design's three hardware angles with its
// last three values (placing the hardware again is the hardware code's).
void exchangeFaceState(FaceState* state);

// ---- lookups ----

// The snapshot's entry for the design, fold, face or mate; null when it has
// none.
DesignPlacement* findPlacement(const StateSnapshot* snapshot, const SceneDesign* design);
FoldState* findFoldState(const StateSnapshot* snapshot, const Fold* fold);
MateState* findMateState(const StateSnapshot* snapshot, const Mate* mate);
// Whether the snapshot holds any placement, fold, face or mate state.
bool hasStateEntries(const StateSnapshot* snapshot);

// The lists, for checks.
const FreeList<StateSnapshot, &StateSnapshot::next>& snapshotFreeList();
const FreeList<DesignPlacement, &DesignPlacement::next>& placementFreeList();
const FreeList<FoldState, &FoldState::next>& foldStateFreeList();
const FreeList<MeshEntry, &MeshEntry::next>& meshEntryFreeList();
const FreeList<DimensionChange, &DimensionChange::next>& dimensionChangeFreeList();

// Owning handle of a snapshot being filled (freeSnapshot), for code that may
// be unwound by a fold fault.
struct SnapshotDeleter {
  void operator()(StateSnapshot* snapshot) const { freeSnapshot(&snapshot); }
};
using SnapshotPtr = std::unique_ptr<StateSnapshot, SnapshotDeleter>;

}  // namespace fold
