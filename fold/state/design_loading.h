#pragma once
// Loading a flat design into the 3D scene of another workspace.
//
// loadDesignInto3D is the main road: the 3D document's entry hands it the
// scene's workspace and the workspace of the flat design. The design's
// current section is sorted into fold parts (prepareFoldParts, mirrored when
// its "SIDE" is negative, the creases fitted and recorded with their
// identities), cut lines that double its creases are cleaned away
// (trimCutLinesAtCreases), the part records are collected
// (collectDesignParts: the gaps of each part's cut outline joined, its saved
// design number, lines of other types noted in the incomplete flag; loose
// cuts they leave are told apart along the design's wide lines,
// resolveBendGaps, and a status still left makes no design), and
// addDesignToScene makes one SceneDesign of each part record, numbered by
// its saved design (1 when none matched, savedDesignNumber 0): its faces and
// folds are found (the folds named after the
// recorded creases), and it is filed under the scene's "UNFOLDED" section as
// "D%d" (its position), each face in "FACE%d". A part that fails ends the
// load and takes back the designs made before it. In a scene of a hardware
// workspace the design is first centred on its hardware lines
// (centreHardwareDesign). A design whose centre lies more than 5000 below
// zero in x or y (and more than twice its size) is moved to the origin; the
// scene keeps the shift as its designOffset and each new design as its
// loadOffset. A load into a scene that already holds designs is one undo
// step (the added designs), and the new designs land on the middle of the
// designs there (placeAddedDesigns); the first load into an empty scene
// defines the scene's light and view angles instead. Each design takes the
// board of its canvas part (the design's own for the whole design); a thick
// board without flutes (caliper above 6.5) turns the scene's thickness
// display on. A single upright print picture of either side is masked in
// every new design (addPrintImageMasks). The fold order numbers of the
// scene are made whole and unique (renumberFoldOrder); a design that is the
// whole flat design names its document (fileName). With a view the camera
// is fitted to the scene. The designs of the latest load stay marked
// (pendingDesigns, base_face.h) until the front end has restored their
// saved fold state; the next load first drops designs still marked
// (dropPendingDesigns).
//
// Statuses: 0, 8, 16, 17 and 18 are success (8 and 16 to 18 warnings);
// kNoFoldablePart when the design gave nothing to fold (kNoOrdinaryPart for a
// canvas without a live ordinary part); kSolidWithOtherItems
// for a solid design (getSolidKind) whose parts hold lines of other types
// (solids are otherwise loaded along the folding road); the face finder's
// answers otherwise. A failing load leaves the scene's design list, its
// sections and its undo list as they were and frees everything it made; on
// a failure below 8 the lines of the designs made before the failing part
// come back among the problem items as cut lines (line type 1), and the
// problem items are seen from the design's side.
//
// Ownership: the new designs belong to the scene; the problem items handed
// back belong to the caller. The flat design's workspace is only read.
#include <cstdint>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/frame3d.h"
#include "engine/base/point2d.h"
#include "engine/base/transform2d.h"
#include "fold/creases/folds_from_creases.h"
#include "fold/solids/solid_loading.h"

namespace engine {
struct BoardRecord;
struct EngineContext;
struct EngineView;
struct Item;
struct ItemTreeNode;
struct Transform2D;
}  // namespace engine

namespace fold {

struct SceneDesign;

// Answers of the load beside those of the face finder.
inline constexpr int32_t kDesignLoaded = 0;
inline constexpr int32_t kNoFaceInPart = 1;
inline constexpr int32_t kNoFoldablePart = 6;
inline constexpr int32_t kSolidWithOtherItems = 7;  // a solid design holding lines of other types
inline constexpr int32_t kNoOrdinaryPart = 15;      // a canvas none of whose live parts is an ordinary one

// Whether a load or face-finding status counts as success.
bool isLoadSuccess(int32_t status);

// Where a part of a load goes: its index within the load (0 for the first)
// and its canvas part (0 for a single design).
struct ScenePlacementRecord {
  int32_t loadIndex = 0;
  int32_t partNumber = 0;
};

// What addDesignToScene needs of one part.
struct AddDesignRequest {
  engine::EngineContext* sceneWorkspace = nullptr;
  engine::EngineContext* designWorkspace = nullptr;  // the flat design's; only read
  // The workspace whose line-type and colour tables the part's items are
  // numbered in: the scene's once the design's tables were merged into it
  // (null: the design workspace's).
  engine::EngineContext* typeWorkspace = nullptr;
  engine::ItemTreeNode* partSection = nullptr;  // the part's items; only read
  int32_t designNumber = 1;                     // the saved design it stands for
  const ScenePlacementRecord* placement = nullptr;
  // The crease copies recorded while the design was sorted into parts (the
  // folds take their names and saved states), or null.
  const std::vector<RecordedCrease>* creases = nullptr;
  engine::Transform2D designTransform = engine::identityTransform();  // the side mirror
  // The part's board: the design takes its caliper, its flute, code and
  // description, and the default material colours for its flute. Without
  // one the default colours, caliper 0.1 and inner offset 0.05.
  const engine::BoardRecord* board = nullptr;
  // The profile of the design's edge-band line type and its item count:
  // the design keeps a copy (its edge profile). Null: a plain edge.
  const engine::Item* lineTypes = nullptr;
  int32_t lineTypeCount = 0;
};

// Makes a design of the part at the end of the scene's list, finds its faces
// and files it as "D%d" under "UNFOLDED" (made, as 3.00 in the root, when
// missing). On failure the design is taken out again, its sections freed,
// and null returned; *status gets the face finder's answer (kNoFaceInPart
// for a part without faces). Faces the face finder refused (status 13) go to
// *problemItems when given, else they are freed.
[[nodiscard]] SceneDesign* addDesignToScene(const AddDesignRequest& request, int32_t* status,
                                            engine::Item** problemItems);

// Cuts the scene's list before the pending mark and frees the designs from
// there on with their "UNFOLDED:D%d" sections; the mark is cleared. Nothing,
// and the mark stays, when the mark is not in the scene's list.
void dropPendingDesigns(engine::EngineContext* workspace);

// Removes cut lines (types 1 and 261) that double a crease: both ends and
// the middle within 0.2 of it, running along it, and no other cut line
// within 0.1 of the end farther from it. A cut line ending on a crease close
// to the crease's end (0.005 to 0.2 from it), with that end lying inside the
// cut line, is pulled to the crease's end instead.
void trimCutLinesAtCreases(engine::ItemTreeNode* root);

// Moves the fold tree so that the middle of the box of the design's
// hardware lines (generic line type 10 in section classes
// "0..2,6,100..899,991..", walked through the design transform) lies at the
// origin; the shift, or (0, 0) when the design has no such line. A load into
// a scene of a hardware workspace ("FOLD.HWTYP$" of any kind but the two
// shelf supports) centres its design so before anything else.
engine::Point2D centreHardwareDesign(engine::EngineContext* designWorkspace,
                                     const engine::Transform2D& designTransform,
                                     engine::ItemTreeNode* foldTree);

// Whether the workspace is a canvas none of whose parts is a live ordinary
// part (type 1): a load of it answers kNoOrdinaryPart in place of
// kNoFoldablePart.
bool hasNoFoldablePart(engine::EngineContext* workspace);

// Binds the scene's sections and the faces of the designs from `first` on
// and, unless keepPlace is set, moves those designs so that the middle of
// their box lands on the target. A load into a scene that holds designs
// places its new designs on the middle of the designs there before.
void placeAddedDesigns(engine::EngineContext* workspace, SceneDesign* first, const engine::Point3D& target,
                       bool keepPlace);

// Along the fold order of every design of the scene, a fold without an
// order number, or with one met before, gets the next number above the
// highest; folds joining no two faces are passed over.
void renumberFoldOrder(engine::EngineContext* workspace);

// What the caller of a load is told.
struct DesignLoadResult {
  int32_t status = kDesignLoaded;
  engine::Item* problemItems = nullptr;  // owned by the caller
  // Part of the design was left out: lines of no folded type, or one of
  // several designs stands for no saved design.
  bool incomplete = false;
  // Filled only when the caller asks for the problem items sorted: the cut
  // lines taken out of them (line type 2, then line type 4) and their lines
  // of type 3; owned by the caller.
  engine::Item* cutItems = nullptr;
  engine::Item* otherItems = nullptr;
};

// Loads the flat design of designWorkspace into the scene of sceneWorkspace;
// the first new design, or null (see the header comment). With
// sortProblemItems the problem items of a load that made designs are first
// seen from the design's side, then the lines of types 2, 4 and 3 are taken
// out of them into cutItems and otherItems (sortProblemItems below). A solid
// design takes the solid road with the steps given.
[[nodiscard]] SceneDesign* loadDesignInto3D(engine::EngineContext* sceneWorkspace,
                                            engine::EngineContext* designWorkspace, engine::EngineView* view,
                                            DesignLoadResult* result, bool sortProblemItems = false,
                                            const SolidSteps& solidSteps = solidRoadSteps());

// Takes the items of line type 2 out of *problems onto the end of *cutItems,
// then those of line type 4, and those of line type 3 onto the end of
// *otherItems; each keeps its order, and the rest stay in *problems.
void sortProblemItems(engine::Item** problems, engine::Item** cutItems, engine::Item** otherItems);

// Merges the designs of another workspace into the scene of sceneWorkspace
// as one undo step (restoreFoldedDesigns, merging): the designs of the other
// workspace's 3D scene move over, or, when it holds none, its saved folded
// state is restored; a scene that had no designs reads the other
// workspace's lights (readSceneLights). Each design of the scene is then its
// own source unless it is a copy, the display data is let go, a design with
// an erected closure solved again (resolveErectedDesign) and the faces of
// every design placed across its folds, and with a view the camera stands at
// the scene's view distance. The first added design, or null with the scene
// and its undo list as they were. The restore reports into the status.
[[nodiscard]] SceneDesign* addUnfoldedDesign(engine::EngineContext* sceneWorkspace,
                                             engine::EngineContext* other, engine::EngineView* view,
                                             engine::EngineStatus& status);

}  // namespace fold
