// The closure analysis of a design and the search for its closing faces.
#include "fold/closures/closure_search.h"

#include <cmath>

#include "engine/base/bounding_box.h"
#include "engine/base/vectors.h"
#include "engine/geometry/points.h"
#include "engine/sections/boxes.h"
#include "fold/closures/closure_faces.h"
#include "fold/closures/closure_mates.h"
#include "fold/closures/closure_services.h"
#include "fold/creases/fold_queries.h"
#include "fold/model/closure_analysis.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene_design.h"

namespace fold {
namespace {

using engine::Point2D;

constexpr float kMinPanelTolerance = 12.7f;
constexpr float kMaxPanelTolerance = 50.0f;
// The cosine of the largest angle still taken as straight, about 2.6 degrees; a fold passes when
// its dot product with the direction is above this, so the direction must have length one.
constexpr float kStraightAlong = 0.999f;
constexpr int32_t kAnalysedKind4Mode = 2;

// The middle of the outline's bounding box, not its centre of area: a box from (0, 0) to (100, 40)
// gives (50, 20) whatever the shape inside it.
Point2D panelCentre(const Face* face) {
  engine::BoundingBox box;
  engine::itemListBox(face ? face->outline : nullptr, &box);
  return {(box.xmin + box.xmax) * 0.5f, (box.ymin + box.ymax) * 0.5f};
}

bool touches(const Fold* fold, const Face* face) { return fold->face1 == face || fold->face2 == face; }

bool joinsPanels(const Fold* fold, const Face* a, const Face* b) {
  return (fold->face1 == a && fold->face2 == b) || (fold->face1 == b && fold->face2 == a);
}

// Walks the design's fold order, not its full fold list, so a fold left out of the order is not
// found; with several joining folds the first in the order wins.
Fold* orderFoldJoining(const SceneDesign* design, const Face* a, const Face* b) {
  for (Fold* f = design->foldOrder; f; f = f->nextInOrder)
    if (joinsPanels(f, a, b)) return f;
  return nullptr;
}

// The farthest fold of the design whose middle lies straight along the
// direction from the fold's middle and that does not touch the face.
const Fold* farthestAlong(const SceneDesign* design, const Fold* from, const Face* avoid, Point2D direction) {
  const Fold* best = nullptr;
  float bestDistance = 0.0f;
  for (const Fold* f = design->folds; f; f = f->nextFold) {
    if (f == from || touches(f, avoid)) continue;
    Point2D unit;
    float distance = 0.0f;
    // Folds whose middles coincide give no direction to compare and are passed over.
    if (engine::unitVectorBetween(from->middle, f->middle, unit, distance) == 0.0f) continue;
    if (engine::dot(unit, direction) <= kStraightAlong) continue;
    // Strictly greater, so of two folds equally far away the one earlier in the fold list stays.
    if (!best || distance > bestDistance) best = f, bestDistance = distance;
  }
  return best;
}

// The face of the fold that lies farther along the direction.
Face* faceBeyond(const Fold* fold, Point2D direction) {
  // A fold with one face has nothing to compare and gives that face; with no face at all the
  // result is null.
  if (!fold->face1 || !fold->face2) return fold->face1 ? fold->face1 : fold->face2;
  const Point2D a = panelCentre(fold->face1), b = panelCentre(fold->face2);
  // Projects the step between the two centres on the direction. With face1 at (0, 0), face2 at (0,
  // 100) and direction (0, 1) the value is 100 and face2 is taken; a tie gives face1.
  return (b.x - a.x) * direction.x + (b.y - a.y) * direction.y > 0.0f ? fold->face2 : fold->face1;
}

// Copies panel pointers through the stored indexes, so it must run again whenever the panels
// change. An index outside the five panels gives a null slot, which later makes the pass fail for
// that flap.
void takeFlapPanels(ClosureAnalysis* c) {
  for (size_t k = 0; k < 5; ++k) {
    const int16_t at = c->panelIndex[k];
    c->flapPanels[k] = at >= 0 && at < kClosurePanels ? c->panels[static_cast<size_t>(at)] : nullptr;
  }
  // The last slot holds the mirror of the centre panel in the row of five: centre index 1 gives
  // panel 3, and index 2 gives panel 2 itself.
  const int16_t d = c->panelIndex[4];
  c->flapPanels[5] = d >= 0 && d <= 4 ? c->panels[static_cast<size_t>(4 - d)] : nullptr;
}

// Step 5: the side as a candidate, found when it has exactly five panels
// and all its indexes.
bool takeSide(const PanelSide& side, int16_t which, ClosureAnalysis* c, Point2D* direction) {
  // The flag and data are taken before the tests, so a refused side leaves them in its candidate;
  // only the found mark set further down makes a candidate eligible to be kept.
  c->panelAnalysis = side.flag;
  c->panelData = side.data;
  *direction = {0.0f, 0.0f};
  for (int16_t index : side.flapIndex)
    if (index < 0) return false;
  if (side.centreIndex < 0 || side.count != kClosurePanels) return false;
  for (size_t i = 0; i < kClosurePanels; ++i) c->panels[i] = side.panels[i];
  for (size_t k = 0; k < 4; ++k) c->panelIndex[k] = side.flapIndex[k];
  c->panelIndex[4] = side.centreIndex;
  takeFlapPanels(c);
  c->side = which;
  c->found = 1;
  float distance = 0.0f;
  // The direction runs along the row, from the first panel's centre to the last one's. The caller
  // turns it a quarter turn to look across the row.
  engine::unitVectorBetween(panelCentre(c->panels[0]), panelCentre(c->panels[4]), *direction, distance);
  return true;
}

// Step 6, one pass: the faces across the four flap folds in the direction
// and the faces beyond them; the kind-4 closure on the four when all were
// found. True when it was recognised.
bool tryPass(engine::EngineContext* workspace, SceneDesign* design, const PanelSide& side, ClosureAnalysis* c,
             Point2D direction) {
  findClosingFaces(design, side, c, direction);
  // Cleared so that a second pass in the opposite direction does not inherit faces from the first.
  c->beyondFaces = {};
  bool all = true;
  for (size_t k = 0; k < kClosureFlaps; ++k) {
    ClosureFlap& flap = c->flaps[k];
    Fold* fold = nullptr;
    Point2D segment[2];
    flap.face = c->flapPanels[k] ? findFaceAcrossFold(design, c->flapPanels[k], direction, &fold, segment) : nullptr;
    flap.fold = flap.face ? fold : nullptr;
    // A missing flap fails the pass, but the loop goes on: the candidate may still be kept without
    // a recognised closure, and then holds the flaps that were found.
    if (!flap.face) {
      all = false;
      continue;
    }
    flap.segment = {segment[0], segment[1]};
    flap.segmentIndex = c->panelIndex[k];
    flap.referencePanel = c->panelIndex[k];
    flap.referenceFold = fold;
    const Fold* further = otherFoldOfFace(design, flap.face, fold, nullptr);
    Face* beyond = further ? (further->face1 == flap.face ? further->face2 : further->face1) : nullptr;
    if (!beyond) continue;
    // Flaps a and b fill the two places; c and e the places still free.
    const size_t place = k < 2 ? k : (c->beyondFaces[0] ? 1 : 0);
    // For example, when only b, c and e have a face beyond, b takes place 1, c takes the free
    // place 0, and e finds place 1 taken and is dropped.
    if (k < 2 || !c->beyondFaces[place]) c->beyondFaces[place] = beyond;
  }
  if (!all) return false;
  std::array<ClosureTriple, 4> triples;
  for (size_t k = 0; k < kClosureFlaps; ++k) triples[k] = {c->flaps[k].face, design, c->flaps[k].fold};
  auto* apply = closureRecognisersOf(design).applyClosureKind4;
  const int32_t kind = apply ? apply(workspace, triples, c, 0) : 0;
  if (kind < 1) return false;
  // Recognised only (mode 0): the erection applies it (mode 2).
  c->state = static_cast<int16_t>(kind);
  // A value above 0 here is what makes later calls of analyseClosures return early.
  c->closureCount = kind;
  return true;
}

bool hasGussetRecord(const SceneDesign* design) {
  auto* test = closureRecognisersOf(design).hasGussetRecord;
  return test && test(design);
}

}  // namespace

// The choice is made for the whole table, not entry by entry: a null entry in the design's own
// table is not filled from the library's. A null design gets the library's table.
const ClosureRecognisers& closureRecognisersOf(const SceneDesign* design) {
  const ClosureTables* own = design ? design->closureTables : nullptr;
  return own && own->recognisers ? *own->recognisers : closureRecognisers();
}

// Calipers of 0.5, 3 and 7 give 4, 24 and 56 before limiting, and so 12.7, 24 and 50.
float panelTolerance(float caliper) {
  const float t = 8.0f * caliper;
  return t < kMinPanelTolerance ? kMinPanelTolerance : std::min(kMaxPanelTolerance, t);
}

void findClosingFaces(const SceneDesign* design, const PanelSide&, ClosureAnalysis* candidate, Point2D direction) {
  if (!design || !candidate) return;
  // Replacements go into a copy, so each run is judged on the original panels and not on a
  // neighbour replaced a moment before. Only places 1 to 3 can change; the two end panels stay.
  std::array<Face*, kClosurePanelSlots> working = candidate->panels;
  int replaced = 0;
  for (size_t first = 0; first + 2 < kClosurePanels; ++first) {
    Face* p1 = candidate->panels[first];
    Face* p2 = candidate->panels[first + 1];
    Face* p3 = candidate->panels[first + 2];
    const Fold* a = orderFoldJoining(design, p1, p2);
    const Fold* b = orderFoldJoining(design, p2, p3);
    if (!a || !b) continue;
    const Fold* farA = farthestAlong(design, a, p1, direction);
    const Fold* farB = farthestAlong(design, b, p3, direction);
    if (!farA || !farB) continue;
    Face* face = faceBeyond(farA, direction);
    if (!face || face != faceBeyond(farB, direction)) continue;
    working[first + 1] = face;
    ++replaced;
  }
  if (replaced == 0) return;
  candidate->panels = working;
  takeFlapPanels(candidate);
}

int32_t applyAnalysedFlapsKind4(engine::EngineContext* workspace, SceneDesign* design) {
  ClosureAnalysis* r = design ? design->closureAnalysis : nullptr;
  auto* apply = closureRecognisersOf(design).applyClosureKind4;
  if (!r || !apply) return 0;
  std::array<ClosureTriple, 4> triples;
  for (size_t k = 0; k < kClosureFlaps; ++k) {
    // All four flaps are checked before the recogniser is called, so it never receives an
    // incomplete set.
    if (!r->flaps[k].face || !r->flaps[k].fold) return 0;
    triples[k] = {r->flaps[k].face, design, r->flaps[k].fold};
  }
  return apply(workspace, triples, r, kAnalysedKind4Mode);
}

void analyseClosures(engine::EngineContext* workspace, SceneDesign* design) {
  if (!design || design->skipClosures) return;
  if (design->closureAnalysis && design->closureAnalysis->closureCount > 0) return;
  const ClosureRecognisers& use = closureRecognisersOf(design);
  if (use.analyseGussets) use.analyseGussets(workspace, design);
  // The gusset analysis just run may have set either of these; then the search ends here and the
  // stored analysis and its result code are not touched.
  if (hasGussetRecord(design) || design->closureData) return;
  if (use.find5FoldClosure) use.find5FoldClosure(workspace, design);

  std::array<PanelSide, 2> sides;
  const bool panels = use.analysePanels &&
                      use.analysePanels(workspace, design, design->caliper, panelTolerance(design->caliper), &sides);
  // Both candidates are allocated up front, so from here on each must either be handed to the
  // design or freed.
  std::array<ClosureAnalysis*, 2> candidates{newClosureAnalysis(), newClosureAnalysis()};
  std::array<Point2D, 2> directions{};
  std::array<bool, 2> found{};
  for (int16_t s = 0; s < 2; ++s)
    found[s] = panels && takeSide(sides[s], s, candidates[s], &directions[s]);
  int success = -1;
  for (int s = 0; s < 2 && success < 0; ++s) {
    if (!found[s]) continue;
    const Point2D v = directions[s];
    // The two directions across the row: (1, 0) becomes (0, 1) and then (0, -1). The first pass
    // that recognises a closure ends the search, so end 0 goes before end 1.
    for (const Point2D turned : {Point2D{-v.y, v.x}, Point2D{v.y, -v.x}})
      if (tryPass(workspace, design, sides[s], candidates[s], turned)) {
        success = s;
        break;
      }
  }

  freeClosureAnalysis(&design->closureAnalysis);
  int kept = success;
  // Without a recognised closure a candidate with its panels found is still kept, end 0 first. Its
  // closure count was not set by a pass, so a later call can analyse the design again.
  if (kept < 0) kept = candidates[0]->found ? 0 : (candidates[1]->found ? 1 : -1);
  // Closure data was absent at the earlier check, so it appeared during the steps since. The
  // recogniser is asked only for states 2 to 8; if the data wins, both candidates are dropped and
  // the result is the empty one. Otherwise the data is freed and the candidate stays.
  if (success >= 0 && design->closureData) {
    const int32_t state = candidates[success]->state;
    if (state >= 2 && state <= 8 && use.closureDataWins && use.closureDataWins(design, state)) kept = -1;
    else freeClosureData(design);
  }
  for (int s = 0; s < 2; ++s)
    if (s != kept) freeClosureAnalysis(&candidates[static_cast<size_t>(s)]);
  if (kept < 0) {
    design->closureAnalysisResult = kClosureAnalysedEmpty;
    return;
  }
  // Ownership passes to the design here; the other candidate has already been freed.
  design->closureAnalysis = candidates[static_cast<size_t>(kept)];
  design->closureAnalysisResult = kClosureAnalysisStored;
  // Option 0 only checks the base mates, and the outcome is dropped, so the analysis stays stored
  // whatever the check reports.
  if (design->closureAnalysis->found)
    (void)makeClosureMates(workspace, design, 0, kErectTestOutlines, ClosureSizes{}, nullptr);
}

}  // namespace fold
