#pragma once
// The closure analysis of a design: finding the five panels of an
// auto-bottom (crash-lock) closure at one end of the flat design, the faces
// across their flap folds, and leaving what was found in the design's
// closure analysis record (fold/model/closure_analysis.h).
//
// Order (analyseClosures): the gusset analysis, then the five-fold closure
// search; then the panel analysis of both ends of the design; each end with
// five panels and its flap panels found is a candidate; for each candidate,
// with its end's direction turned a quarter turn one way and then the other,
// the closing faces (findClosingFaces) and the faces across the four flap
// folds are sought, and the kind-4 closure is tried on them. The kept
// candidate becomes the design's analysis and its base mates are made.
//
// The recognisers the analysis starts (the gusset and special-style
// analysis, the five-fold closure search, the panel analysis and the kind-4
// closure) belong to the closure styles: the design's recognisers
// (closureRecognisersOf), by default the fold library's table. Without them
// the analysis finds no panels and leaves the design analysed without a
// closure (result 2); no entry reports a closure it did not find.
//
// Ownership: the analysis record is the design's (freed with it or when a
// new analysis replaces it); the side records are the caller's.
#include <array>
#include <cstdint>

#include "engine/base/point2d.h"

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct ClosureAnalysis;
struct Face;
struct Fold;
struct SceneDesign;

inline constexpr int32_t kClosureAnalysisStored = 1;
inline constexpr int32_t kClosureAnalysedEmpty = 2;
inline constexpr int kSidePanelRoom = 12;
inline constexpr int kClosurePanels = 5;

// What the panel analysis found at one end of a design: its panels in
// order, their count, the indexes a, b, c and e of the flap panels and d of
// the centre panel (-1 not found), a flag and eight bytes of panel data.
struct PanelSide {
  std::array<Face*, kSidePanelRoom> panels{};
  int32_t count = 0;
  std::array<int16_t, 4> flapIndex{-1, -1, -1, -1};  // a, b, c, e
  int16_t centreIndex = -1;                          // d
  uint8_t flag = 0;
  std::array<uint8_t, 8> data{};
};

// One flap of a kind-4 closure as the recogniser takes it.
struct ClosureTriple {
  Face* face = nullptr;
  SceneDesign* design = nullptr;
  Fold* fold = nullptr;
};

struct ClosureRecognisers {
  // The gusset and special-style analysis; it may give the design its
  // gusset record or closure data.
  void (*analyseGussets)(engine::EngineContext* workspace, SceneDesign* design) = nullptr;
  // Whether the design has a gusset record.
  bool (*hasGussetRecord)(const SceneDesign* design) = nullptr;
  // The five-fold closure search.
  void (*find5FoldClosure)(engine::EngineContext* workspace, SceneDesign* design) = nullptr;
  // The panels at the two ends of the design; false when it found none.
  bool (*analysePanels)(engine::EngineContext* workspace, SceneDesign* design, float caliper, float tolerance,
                        std::array<PanelSide, 2>* sides) = nullptr;
  // The kind-4 closure of the four flaps: its kind code (1 or more), else
  // 0 or below. It may fill the analysis' face pairs, partner faces and
  // hinge folds (the analysis being built, or the design's own).
  int32_t (*applyClosureKind4)(engine::EngineContext* workspace, const std::array<ClosureTriple, 4>& flaps,
                               ClosureAnalysis* analysis, int32_t mode) = nullptr;
  // Whether closure data the design already has wins over an analysed
  // closure of the state (its own state of 4 or more, or two entries the
  // second of which repeats its kind).
  bool (*closureDataWins)(const SceneDesign* design, int32_t state) = nullptr;
};

// The fold library's own table, defined with its operations
// (fold/operations): the paper bag's gusset analysis and record test and the
// five-fold closure search; the other entries are null.
const ClosureRecognisers& closureRecognisers();
// The recognisers the design answers to: its own
// (SceneDesign::closureTables), else the library's.
const ClosureRecognisers& closureRecognisersOf(const SceneDesign* design);

// The tolerance of the panel analysis for a board of the caliper: 12.7 when
// 8 x caliper is below 12.7, else the smaller of 50 and 8 x caliper.
[[nodiscard]] float panelTolerance(float caliper);

// Analyses the design once (see the order above); nothing for a design
// whose analysis holds a closure (its closure count, the kind code of the
// kind-4 closure, above 0; clearing it asks for a new analysis) or whose
// skip flag is set.
void analyseClosures(engine::EngineContext* workspace, SceneDesign* design);

// Over the three runs of three consecutive panels of the side: where the
// fold joining the run's first two panels and the one joining its last two
// each lead (in the direction, to the farthest fold of the design that lies
// straight along it and does not touch the run's end panel) to the same
// face, that face takes the run's middle place. When any place changed the
// candidate's five panels and flap panels are taken again.
void findClosingFaces(const SceneDesign* design, const PanelSide& side, ClosureAnalysis* candidate,
                      engine::Point2D direction);

// The kind-4 closure of the design's analysed flaps (mode 2); the
// recogniser's code, 0 when the design's recognisers have none or a flap is
// missing.
[[nodiscard]] int32_t applyAnalysedFlapsKind4(engine::EngineContext* workspace, SceneDesign* design);

}  // namespace fold
