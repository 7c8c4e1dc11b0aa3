#pragma once
// Closure mates: tying the panels of an analysed auto-bottom closure
// together before it is erected. The two base panels get a pair of mates
// that holds them in place; each of the four flaps gets a pair with its
// partner flap; the closure's fold group is made; the flap angles at which a
// flap just clears its neighbour are solved; and the whole closure is
// erected from the analysis.
//
// Order: the closure analysis (ClosureAnalysis, fold/model/closure_analysis.h)
// comes first and names the panels, flaps and folds. makeClosureMates and
// makeFlapMates find the mates the analysis or the design already has and
// make the missing ones; erectAnalysedAutoBottom drives both and then the
// hinge folds. The work of the closure analysis, the mate tools and the
// erection that is built above this file is reached through the closure
// services (closure_services.h); where one is missing the operation reports
// that it could not finish.
//
// Results (ClosureResult): 0 nothing done, 1 done, 2 done with a partial
// closure, 9 the outlines of the two mates do not match, 12 they are too far
// apart, 13 their directions differ, 14 an existing mate that is needed is
// missing or a mate pair could not be connected or labelled, 15 a new mate
// outline clashes with a marker of the design's source drawing.
//
// Ownership: mates made here belong to their design's mate list; a proposal
// record's mates belong to the record's owner.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/frame3d.h"
#include "engine/base/transform2d.h"

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct Mate;
struct SceneDesign;
struct StateSnapshot;

inline constexpr int32_t kClosureNothing = 0;
inline constexpr int32_t kClosureDone = 1;
inline constexpr int32_t kClosurePartial = 2;
inline constexpr int32_t kClosureOutlineMismatch = 9;
inline constexpr int32_t kClosureTooFar = 12;
inline constexpr int32_t kClosureDirection = 13;
inline constexpr int32_t kClosureMissing = 14;
inline constexpr int32_t kClosureMarkerClash = 15;

// The kinds of erection (the `type` of the operations).
inline constexpr int32_t kErectTestOutlines = 1;
inline constexpr int32_t kErectProposal = 2;
inline constexpr int32_t kErectKeepPlacement = 3;
inline constexpr int32_t kErectExistingMates = 5;
inline constexpr int32_t kErectRecordGroup = 6;

// Closure mate kinds: the driving mate of a pair and the driven one.
inline constexpr int16_t kClosureDrivingMate = 2;
inline constexpr int16_t kClosureDrivenMate = 3;
// The line type of a closure mate's outline.
inline constexpr int16_t kClosureMateLineType = 84;
// Fold group kinds made here.
inline constexpr int32_t kBaseMateGroup = 2;
inline constexpr int32_t kFlapMateGroup = 11;

// Direction tolerances of a mate pair (radians): 5 degrees with the panel
// analysis, 2.4 degrees without.
inline constexpr float kPanelDirectionTolerance = 0.08726645f;
inline constexpr float kDirectionTolerance = 0.041887898f;

// The inset of a new mate outline from its panel (first), the second size
// and whether they were set.
struct ClosureSizes {
  float inset = 0.0f;
  float second = 0.0f;
  int16_t set = 0;
};

// A proposed pair of mates for the four-panel mate tool: with a proposal
// record the operations make no mates of their own; the tool fills the
// record and the operations append it to the caller's list when it holds a
// proposal.
struct MateProposal {
  Mate* first = nullptr;
  Mate* second = nullptr;
  bool holdsProposal() const { return first || second; }
};

// 1 when mate b answers mate a moved by t (the 2D transform from a to b);
// else 9, 12 or 13. 0 for a design without a closure analysis.
[[nodiscard]] int32_t checkClosureMatePair(const SceneDesign* design, const Mate* a, const Mate* b,
                                           const engine::Transform2D& t);

// The two base mates. Option 0 only checks them, 1 makes the missing ones
// and connects the pair. With a proposal record nothing is made or
// connected.
[[nodiscard]] int32_t makeClosureMates(engine::EngineContext* workspace, SceneDesign* design, int32_t option,
                                       int32_t type, const ClosureSizes& sizes, MateProposal* proposal);

// The mates between flap i (0..3) and its partner; mode 0 checks, 1 makes.
[[nodiscard]] int32_t makeFlapMates(engine::EngineContext* workspace, SceneDesign* design, ClosureSizes* sizes,
                                    int32_t flap, int32_t mode, int32_t type, const std::string& name,
                                    MateProposal* proposal);

// Makes the base and flap mates of the analysed closure and erects it. With
// a proposal list only proposals are collected (appended to the list).
[[nodiscard]] int32_t erectAnalysedAutoBottom(engine::EngineContext* workspace, SceneDesign* design, int32_t type,
                                              const ClosureSizes& sizes, std::vector<MateProposal>* proposals,
                                              bool withName);

// Applies the kind-4 closure to the four flap faces once; true when it is
// applied (now or before).
[[nodiscard]] bool applyAnalysedClosureKind4(engine::EngineContext* workspace, SceneDesign* design);

// What the flap search measures: how deep the flap's points reach beyond
// its reference panel at an angle of the stage (1 the flap, 2 its hinge),
// leaving that angle set, and where the found angles go.
class FlapDepthProbe {
 public:
  virtual ~FlapDepthProbe() = default;
  virtual float depth(int32_t stage, float angle) = 0;
  virtual void setFlapAngle(float angle) = 0;
  virtual void setHingeAngle(float angle) = 0;
  virtual bool hasFoldAndHinge() const = 0;
};

// The flap angle at which the flap clears its neighbour by the clearance
// (caliper + 0.1), and the hinge angle likewise; returns the flap angle (0
// when the flap does not reach its neighbour at angle 0). The search keeps
// the root between its two bounds and stops when they lie within 1e-5.
float solveFlapAngles(FlapDepthProbe& probe, float caliper);
float solveFlapAngles(engine::EngineContext* workspace, SceneDesign* design, int32_t flap);

// The depth that flap i reaches at the angle of the stage; 0 when the flap
// has neither fold nor hinge fold or the design no analysis.
float measureFlapPenetration(engine::EngineContext* workspace, SceneDesign* design, int32_t flap, int32_t stage,
                             float angle);

// The overlap ratio of flap i at the angle, from the stage's reach table.
float flapOverlapRatio(const SceneDesign* design, float angle, int32_t flap, int32_t stage);

// The mate's frame, offset along z by half the caliper for mate kinds 6, 7
// and 10 (towards +z on side 1).
void mateFrameWithOffset(const SceneDesign* design, const Mate* mate, engine::Frame3D* out);

// The number of the design's fold groups.
int32_t countFoldGroups(const SceneDesign* design);

// The lock values of the closure: from the design's first fold group of
// kind 11 (its first two folds and its face) and the analysis' reference
// point. False when there is no such group or the folds' lines do not meet.
bool computeClosureLockValues(SceneDesign* design);

// Makes the closure partner of the design's base face its base face, for the
// design and its copies; false, and nothing changed, when the base face is
// not a main closure face or has no other partner. The fold tree is rooted
// again on the new base face (the old one becomes the second base face) and
// the design's fold order is kept; each copy's fold list and fold order take
// the design's order through its nearest folds, and its base faces are its
// faces nearest the design's.
bool swapBaseFaceToPartner(engine::EngineContext* workspace, SceneDesign* design, StateSnapshot* step);

}  // namespace fold
