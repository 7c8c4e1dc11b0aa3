#pragma once
// The closure analysis of a design: what the analysis of an auto-bottom
// (crash-lock) closure found in the design's faces and folds, and what the
// closure mates and the erection wrote back into it; and the closure
// services, the seam through which the closure mates, the mate folds and the
// face display reach the closure code above them (ClosureServices).
//
// The record refers to the design's own faces, folds and mates and owns
// nothing; it is freed with its design (freeDesignList). Until the analysis
// runs a design has none, and every closure operation answers "nothing
// done" for it.
//
// Slots: the five panels of the closure in `panels` (0 and 1 the two base
// panels), the four flaps in `flaps` (flap i and its partner are mated at
// closure mates i and i + 2 of `flapMates`). The face groups the closure
// queries read: the four main closure faces and their partners, the four
// corner faces, the four faces of the third group and four face pairs.
#include <array>
#include <cstdint>
#include <string>

#include "engine/base/frame3d.h"
#include "engine/base/point2d.h"
#include "engine/geometry/item_list.h"

namespace engine {
struct EngineContext;
struct Item;
}  // namespace engine

namespace fold {

struct Face;
struct Fold;
struct FoldGroup;
struct Mate;
struct SceneDesign;

inline constexpr int kClosureFlaps = 4;
inline constexpr int kClosurePanelSlots = 5;
inline constexpr int kFlapPointRoom = 10;

// Up to ten points of a flap's face, with their count, used to measure how
// far the flap reaches into its neighbour.
struct FlapPointSet {
  std::array<engine::Point2D, kFlapPointRoom> points{};
  int32_t count = 0;
};

struct ClosureFlap {
  Face* face = nullptr;         // the face across the flap fold
  Fold* fold = nullptr;         // the flap fold
  Face* partnerFace = nullptr;  // the face it is mated to
  Fold* hingeFold = nullptr;    // its second fold
  Fold* referenceFold = nullptr;
  int32_t referencePanel = 0;   // index into panels
  std::array<FlapPointSet, 2> pointSets{};  // stage 1, stage 2
  // The flap fold's line widened to its pieces, and the flap panel's index
  // among the five panels.
  std::array<engine::Point2D, 2> segment{};
  int32_t segmentIndex = -1;
  // How the flap bends when the closure erects: its kind (3 bends its face
  // through the face's bend angles, other kinds above 0 are solved), the
  // length its bend is split by and the largest F and S values of its fold.
  int16_t pieceKind = 0;
  float pieceLength = 0.0f;
  float pieceMaximum = 0.0f;
};

// Per stage, for each flap, the reach (x, y) of the flap's corner and the
// divisor of its overlap ratio.
struct FlapOverlapTable {
  std::array<engine::Point2D, kClosureFlaps> reach{};
  std::array<float, kClosureFlaps> divisor{};
};

struct ClosureAnalysis {
  ClosureAnalysis() = default;
  ClosureAnalysis(const ClosureAnalysis&) = delete;
  ClosureAnalysis& operator=(const ClosureAnalysis&) = delete;

  std::array<Face*, kClosurePanelSlots> panels{};
  std::array<ClosureFlap, kClosureFlaps> flaps{};
  std::array<Mate*, 2> baseMates{};
  std::array<Mate*, kClosureFlaps> flapMates{};
  int32_t kind4Count = 0;     // above 0 once the kind-4 closure was applied
  int16_t found = 0;          // the analysis found a closure
  int16_t protectedFlag = 0;  // keeps it from being analysed again
  int16_t matesMade = 0;
  int16_t erected = 0;
  int16_t panelAnalysis = 0;  // widens the direction tolerance of mate pairs
  int16_t state = 0;          // the analysis state the erect tool reads
  int32_t closureCount = 0;
  float erectionAngle = 0.0f;  // degrees
  std::array<Fold*, 2> hingeCandidates{};
  Fold* chosenHinge = nullptr;
  engine::Point2D referencePoint;
  // Written by the erection: per diagonal fold a half-length ratio and a
  // midpoint-distance ratio, and the two lock angles (radians).
  std::array<float, 2> halfLengthRatio{};
  std::array<float, 2> midpointRatio{};
  std::array<float, 2> lockAngles{};
  std::array<FlapOverlapTable, 2> overlap{};
  // The face groups of the closure queries.
  std::array<Face*, 4> mainFaces{};
  std::array<Face*, 4> partnerFaces{};
  std::array<Face*, 4> cornerFaces{};
  std::array<Face*, 4> thirdFaces{};
  std::array<std::array<Face*, 2>, 4> facePairs{};
  // What the analysis found: the flap panels a, b, c and e and the panels d
  // and 4 - d; the faces beyond two of the flap faces; the indexes of the
  // panels a, b, c, e and d among the five and the end (0 or 1) of the
  // design the closure lies on; the panel analysis' data.
  std::array<Face*, 6> flapPanels{};
  std::array<Face*, 2> beyondFaces{};
  std::array<int16_t, 5> panelIndex{-1, -1, -1, -1, -1};
  int16_t side = 0;
  std::array<uint8_t, 8> panelData{};
  // Set once the hinge folds of the flaps were moved by the erection; they
  // go back to flat with the closure.
  int16_t hingeFlag = 0;
  float flapValue = 0.0f;  // radians the bending flaps keep from flat
};

// A zeroed analysis from the general allocator; freeClosureAnalysis frees it
// and clears the slot (nothing for a null slot).
[[nodiscard]] ClosureAnalysis* newClosureAnalysis();
void freeClosureAnalysis(ClosureAnalysis** slot);

// One of the main closure faces or their partners.
bool isClosureSideFace(const ClosureAnalysis* analysis, const Face* face);
// A side face or one of the four faces of the third group.
bool isClosureFace(const ClosureAnalysis* analysis, const Face* face);

// What the closure mates, the mate folds and the face display need of the
// closure analysis, the mate tools and the erection code, which are built
// above the fold records and are reached through these entries (the fold
// library's table, closureServices, or a design's own: closureServicesOf);
// the entries' defaults are the closure services'
// (fold/closures/closure_services.h).
// The status an entry answers when the table has none.
inline constexpr int32_t kClosureServiceMissing = -1;

struct ClosureServices {
  // The mate of the design on the face whose anchor lies near the point.
  Mate* (*findMateNearPoint)(SceneDesign* design, Face* face, engine::Point2D point) = nullptr;
  // A copy of the closure mate's chain that a copy design of the design
  // holds for the face (owned by the caller), or null.
  engine::ItemListPtr (*copyClosureMateChain)(engine::EngineContext* workspace, SceneDesign* design,
                                              Face* face) = nullptr;
  // The face's outline offset inwards by the distance (owned by the caller).
  engine::ItemListPtr (*offsetOutlineInwards)(const Face* face, float distance) = nullptr;
  // Whether the outline clashes with a marker section of the design's source
  // drawing.
  bool (*outlineHitsMarker)(const SceneDesign* design, const engine::Item* outline) = nullptr;
  // Connects two mates as partners; 1 when connected.
  int32_t (*connectMatePair)(engine::EngineContext* workspace, Mate* a, Mate* b) = nullptr;
  // Undoes a connection made by connectMatePair.
  void (*disconnectMate)(engine::EngineContext* workspace, Mate* mate) = nullptr;
  // Reserves one or two unique hardware names with the prefix (the second
  // may be null for one); 1 when reserved.
  int32_t (*reserveHardwareName)(engine::EngineContext* workspace, SceneDesign* design, const char* prefix,
                                 std::string* first, std::string* second) = nullptr;
  // Applies the kind-4 closure to the four flap faces; above 0 when applied.
  int32_t (*applyClosureKind4)(engine::EngineContext* workspace, SceneDesign* design) = nullptr;
  // Sets the angle of flap i of the design's closure and places its faces.
  void (*setClosureFlapAngle)(engine::EngineContext* workspace, SceneDesign* design, int32_t flap,
                              float angle) = nullptr;
  // Folds the hinge folds to the angle (degrees); the depth it reaches.
  int32_t (*foldHingeTo)(engine::EngineContext* workspace, SceneDesign* design, Fold* first, Fold* second,
                         float degrees, float* depth) = nullptr;
  // Puts the closure's hinge folds back.
  void (*resetClosureHinges)(engine::EngineContext* workspace, SceneDesign* design) = nullptr;
  // The fold groups that the folds taken out of the fold order close between
  // the two designs (at most `room`); the count.
  int32_t (*closeFoldLoops)(SceneDesign* first, SceneDesign* second, Fold* const* folds, int32_t count,
                            FoldGroup** groups, int32_t room) = nullptr;
  // Folds the fold of the group that closes a mate to its target; 1 solved,
  // 2 only part of the group placed.
  int32_t (*solveMateFold)(engine::EngineContext* workspace, FoldGroup* group, Fold* fold,
                           int32_t mode) = nullptr;
  // Labels the mate pair in the design's source drawing; 1 when labelled.
  int32_t (*labelMatePair)(engine::EngineContext* workspace, SceneDesign* design, Mate* a, Mate* b) = nullptr;
  // The erection record of an analysed closure refreshed once its base
  // mates closed it: whether its kind-2 closure records lie flat, and its
  // values from the board kind.
  int32_t (*updateClosureFlatness)(engine::EngineContext* workspace, SceneDesign* design) = nullptr;
  int32_t (*updateClosureBoard)(engine::EngineContext* workspace, SceneDesign* design,
                                int32_t flag) = nullptr;
  // The glue flap and glue mate of a milk-carton closure; true when they
  // changed.
  bool (*updateMilkCartonGlue)(engine::EngineContext* workspace, SceneDesign* design) = nullptr;
  // Places the design's active closure of kind 1 again on both its sides;
  // above 0 when placed.
  int32_t (*placeKind1Closure)(engine::EngineContext* workspace, SceneDesign* design) = nullptr;
  // Whether one of the design's active closures bends the face (a face with
  // curve data), and the bend it gives a mapped point of the face and its
  // normal; without them a face is drawn as its curve data maps it.
  bool (*isFaceBentByClosure)(const SceneDesign* design, const Face* face) = nullptr;
  void (*applyClosureBend)(const SceneDesign* design, const Face* face, engine::Point2D p,
                           engine::Point3D* point, engine::Point3D* normal) = nullptr;
};

// The fold library's own table, defined with its operations
// (fold/operations): the mate connection, the mate near a point and the
// milk-carton glue; the other entries are null.
const ClosureServices& closureServices();
// The table the design answers to: its own (SceneDesign::closureTables),
// else the library's.
const ClosureServices& closureServicesOf(const SceneDesign* design);
// The design's entry placing its active closure of kind 1 again;
// kClosureServiceMissing without one.
int32_t servicePlaceKind1Closure(engine::EngineContext* workspace, SceneDesign* design);

}  // namespace fold
