// Closure mates of analysed auto-bottoms, their checks, the flap angle
// search and the erection driven by the analysis.
#include "fold/closures/closure_mates.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/tolerances.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/transform.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/loop_queries.h"
#include "engine/sections/boxes.h"
#include "engine/sections/transform_items.h"
#include "fold/closures/closure_services.h"
#include "fold/faces/design_base_face.h"
#include "fold/model/closure_analysis.h"
#include "fold/model/copy_matching.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_group.h"
#include "fold/model/mate.h"
#include "fold/model/model_lists.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/outlines/chain_matching.h"
#include "fold/placement/face_mapping.h"
#include "fold/placement/face_placement.h"
#include "fold/placement/mate_geometry.h"
#include "fold/scene/fold_angles.h"
#include "fold/scene/fold_utilities.h"
#include "fold/solver/placement_passes.h"
#include "fold/undo/design_placements.h"
#include "fold/undo/mate_recording.h"
#include "fold/undo/undo_steps.h"

namespace fold {
namespace {

// The order is copied out of its links, so that it can be put back after nextInOrder has been
// rewritten.
std::vector<Fold*> foldOrderOf(const SceneDesign* design) {
  std::vector<Fold*> order;
  for (Fold* f = design->foldOrder; f; f = f->nextInOrder) order.push_back(f);
  return order;
}

// A fold is linked twice, by nextFold in the design's list and by nextInOrder in the fold order;
// the two chains are independent.
std::vector<Fold*> foldListOf(const SceneDesign* design) {
  std::vector<Fold*> list;
  for (Fold* f = design->folds; f; f = f->nextFold) list.push_back(f);
  return list;
}

// The design's folds nearest the given ones, in their order, each once.
std::vector<Fold*> nearestFolds(const SceneDesign* design, const std::vector<Fold*>& folds) {
  // Two given folds can have the same nearest fold. It must be kept once only, because a fold
  // linked twice would close the relinked chain on itself.
  std::vector<Fold*> mapped;
  for (const Fold* f : folds)
    if (Fold* near = findNearestFold(design, f); near && std::find(mapped.begin(), mapped.end(), near) == mapped.end())
      mapped.push_back(near);
  return mapped;
}

// The fold order becomes the given folds that the design's fold list still
// holds, in their order.
void relinkFoldOrder(SceneDesign* design, const std::vector<Fold*>& order) {
  // The list is read from nextFold and the loop below writes nextInOrder, so the check is not
  // disturbed by the relinking. The order given must not name a fold twice.
  const std::vector<Fold*> held = foldListOf(design);
  Fold** tail = &design->foldOrder;
  for (Fold* f : order) {
    if (std::find(held.begin(), held.end(), f) == held.end()) continue;
    *tail = f;
    tail = &f->nextInOrder;
  }
  *tail = nullptr;
}

// The fold list takes the given folds first, in their order, then the rest
// of its folds as they stood; no fold is lost.
void relinkFoldList(SceneDesign* design, const std::vector<Fold*>& first) {
  // The whole new sequence is gathered before any nextFold is written, since the walk over the old
  // list needs the old links.
  std::vector<Fold*> all = first;
  for (Fold* f : foldListOf(design))
    if (std::find(first.begin(), first.end(), f) == first.end()) all.push_back(f);
  Fold** tail = &design->folds;
  for (Fold* f : all) {
    *tail = f;
    tail = &f->nextFold;
  }
  *tail = nullptr;
}

// The closure's main faces with the partner at the same slot.
int mainFaceSlot(const ClosureAnalysis& r, const Face* face) {
  // The face is tested for null so that a missing base face does not match an empty slot.
  for (size_t i = 0; i < r.mainFaces.size(); ++i)
    if (face && r.mainFaces[i] == face) return static_cast<int>(i);
  return -1;
}

using engine::Item;
using engine::Point2D;
using engine::Transform2D;

constexpr float kHalfPi = 1.5707964f;
constexpr float kPi = 3.1415927f;
constexpr int kFlapSearchSteps = 40;
constexpr float kFlapAngleTolerance = engine::kAngleTolerance;
// The ends of the two angle searches are in radians away from flat, about 69 degrees for the flap
// and 86 for the hinge fold.
constexpr float kFlapSearchEnd = 1.2f;
constexpr float kHingeSearchEnd = 1.5f;

ClosureAnalysis* analysisOf(const SceneDesign* design) { return design ? design->closureAnalysis : nullptr; }

// The closed copy is preferred, because areas, widths and outline matches need a chain that
// returns to its start; the open chain stands in when there is none.
const Item* chainOf(const Mate* mate) { return mate->closedChain ? mate->closedChain : mate->items; }

double rotationAngle(const Transform2D& t) { return std::atan2(double(t.c), double(t.a)); }

Point2D moved(Point2D p, const Transform2D& t) {
  Point2D out;
  engine::transformPoint(p, t, out);
  return out;
}

// A point inside the face: its outline section's interior point, else the
// middle of its outline's box.
Point2D faceInteriorPoint(const Face* face) {
  Point2D p;
  if (face->outlineSection) {
    engine::interiorPointOfSection(face->outlineSection, &p);
    return p;
  }
  engine::BoundingBox box;
  engine::itemListBox(face->outline, &box);
  return {(box.xmin + box.xmax) / 2, (box.ymin + box.ymax) / 2};
}

// 2 |area| / length of a chain: a measure of how wide it is.
float chainWidth(const Item* chain) {
  // A rectangle of 100 by 10 has area 1000 and length 220, which gives 2000 / 220 = 9.1, close to
  // its narrow side; a square of side 10 gives 5. A chain without length has width 0 rather than a
  // division by zero.
  const float length = engine::itemListLength(chain);
  if (!(length > 0.0f)) return 0.0f;
  return static_cast<float>(2.0 * std::fabs(engine::itemListSignedArea(chain)) / length);
}

// The reflection across the first fold's line followed by the reflection
// across the second's.
Transform2D doubleMirror(const Fold& first, const Fold& second) {
  // Two reflections make a turn by twice the angle between the lines, or a shift by twice their
  // distance when they are parallel. The result therefore keeps the chain's sense of rotation, and
  // swapping the folds gives the inverse.
  Transform2D a, b, out;
  makeMirrorTransform(first, &a);
  makeMirrorTransform(second, &b);
  engine::composeTransform(a, b, out);
  return out;
}

// The chain with every element on the closure mate's line type, and a
// closed copy of it (a closing line added when its ends lie apart).
engine::ItemListPtr closedCopy(Item* chain) {
  engine::ItemListPtr copy = engine::copyItemListPtr(chain);
  Item* last = copy.get();
  while (last && last->next) last = last->next;
  if (copy && last) {
    Point2D to, from;
    engine::itemListEndPoints(copy.get(), &to, &from);
    // A chain whose ends already meet gets no extra element, so no closing line of zero length
    // arises.
    if (!engine::pointsCoincide(from, to)) {
      last->next = engine::makeLine(from, to);
      last->next->typeCode = kClosureMateLineType;
    }
  }
  return copy;
}

// Elements that are not path items keep their own type.
void setLineType(Item* chain, int16_t type) {
  for (Item* item = chain; item; item = item->next)
    if (engine::isPathItem(item)) item->typeCode = type;
}

// A new closure mate on the face from the chain (taken over).
Mate* makeMateOnFace(SceneDesign* design, Face* face, engine::ItemListPtr&& chain, int16_t kind, int16_t side,
                     const std::string& name, Fold* entry, const Point2D* anchor) {
  // The type is set before the closed copy is taken, so the copy is made from elements already on
  // it; only the closing line needs the type set on its own.
  setLineType(chain.get(), kClosureMateLineType);
  Mate* mate = newMate();
  mate->kind = kind;
  mate->sideFlag = side;
  mate->face = face;
  mate->design = design;
  mate->faceNumber = static_cast<int16_t>(getFaceIndex(design, face));
  // The closed copy has to be made while the chain is still held here. Both releases hand the
  // lists over to the mate, which holds them from then on.
  mate->closedChain = closedCopy(chain.get()).release();
  mate->items = chain.release();
  mate->foldEntry = entry;
  setMateName(mate, name.c_str());
  // A partner gets its anchor from the other mate through the pair's transform, so that the two
  // anchors coincide when the pair closes. Without one, a point inside the chain is looked for,
  // and the face's own interior point is the last resort.
  if (anchor) {
    mate->anchor = *anchor;
  } else if (!mateInteriorPoint(mate->items, mate->closedChain, &mate->anchor)) {
    mate->anchor = faceInteriorPoint(face);
  }
  mate->anchor1 = mate->anchor;
  return mate;
}

// The mate has to be known to the design and to its face, so a new mate is entered in both.
void attachMate(SceneDesign* design, Mate* mate) {
  appendMate(design, mate);
  addMateToFace(mate->face, mate);
}

engine::ItemListPtr movedCopy(const Item* chain, const Transform2D& t) {
  engine::ItemListPtr copy = engine::copyItemListPtr(chain);
  engine::transformItemList(t, copy.get());
  return copy;
}

void linkGroup(Mate* mate, FoldGroup* group) {
  // The slots fill from the front, so the first empty one ends the search. A group already linked
  // is not entered twice, and with every slot taken the mate stays without the link.
  for (FoldGroup*& slot : mate->foldGroupLinks) {
    if (slot == group) return;
    if (!slot) {
      slot = group;
      return;
    }
  }
}

void addGroupFold(FoldGroup* group, Fold* fold) {
  // A missing fold takes no slot, so the folds added after it move up by one. Code that reads a
  // group by index depends on which of the earlier folds were found.
  if (!fold || group->foldCount >= kFoldGroupSlots) return;
  group->folds[static_cast<size_t>(group->foldCount++)] = fold;
}

void addGroupFace(FoldGroup* group, Face* face) {
  // As with the folds, a missing face takes no slot and faces beyond the room are dropped.
  if (!face || group->faceCount >= kFoldGroupSlots) return;
  group->faces[static_cast<size_t>(group->faceCount++)] = face;
}

// Both mates must have their design set already, since each one's design is copied to the other
// side.
void pairUp(Mate* a, Mate* b) {
  a->partner = b;
  b->partner = a;
  a->partnerDesign = b->design;
  b->partnerDesign = a->design;
}

// The two fold-order entries the base mates are reflected across: the base
// panels (slots 0 and 1) each with the panel between them, slot 2 when the
// analysis found its closure through its first panels, else slot 3.
bool baseEntries(const SceneDesign* design, const ClosureAnalysis& r, Fold** first, Fold** second) {
  // The panel between the base panels depends on how the analysis found the closure. Both entries
  // run through this one panel, so a wrong choice would leave one of them without a fold.
  const Face* middle = r.found ? r.panels[2] : r.panels[3];
  *first = findFoldOrderEntry(design, r.panels[0], middle);
  *second = findFoldOrderEntry(design, middle, r.panels[1]);
  return *first && *second;
}

// The base group: its four folds are the two base entries and the entries
// joining the remaining panels in slot order.
FoldGroup* makeBaseGroup(SceneDesign* design, const ClosureAnalysis& r, Fold* first, Fold* second) {
  FoldGroup* group = newFoldGroup();
  group->kind = kBaseMateGroup;
  // The base entries go first, so that the fold at index 2 is one joining the remaining panels;
  // makeClosureMates turns that fold once the mates are connected.
  addGroupFold(group, first);
  addGroupFold(group, second);
  addGroupFold(group, findFoldOrderEntry(design, r.panels[2], r.panels[3]));
  addGroupFold(group, findFoldOrderEntry(design, r.panels[3], r.panels[4]));
  for (Face* face : r.panels) addGroupFace(group, face);
  // The group keeps the starting angles of at most three folds in degrees while the folds hold
  // radians: a fold at pi/2 is stored as 90.
  for (int i = 0; i < group->foldCount && i < 3; ++i)
    group->angles[static_cast<size_t>(i)] = group->folds[static_cast<size_t>(i)]->angle * 180.0f / kPi;
  appendFoldGroup(group, design);
  return group;
}

bool fromOtherWorkspace(engine::EngineContext* workspace, const SceneDesign* design) {
  // A design without a source workspace counts as belonging to this one.
  return design->sourceWorkspace && design->sourceWorkspace != workspace;
}

// The result search of the flap angles: the angle between the bounds where
// depth + clearance crosses 0. The secant point of the two bounds replaces
// the bound whose value has its sign; a bound kept twice in a row has its
// value halved, so that both bounds close in. Without a crossing the bound
// with the smaller depth is the answer.
float searchClearance(FlapDepthProbe& probe, int32_t stage, float clearance, float from, float to, float fromDepth,
                      float toDepth) {
  // Adding the clearance moves the wanted depth to zero. With depths 2 at angle 0 and -3 at 1.2
  // and a clearance of 0.5, the bounds hold 2.5 and -2.5.
  float lo = from, hi = to, flo = fromDepth + clearance, fhi = toDepth + clearance;
  // Equal signs mean there is no crossing between the bounds, so no probing is done; on a tie the
  // second bound is the answer.
  if ((flo > 0.0f) == (fhi > 0.0f)) return flo < fhi ? lo : hi;
  int kept = 0;  // -1 lo kept last, 1 hi kept last
  for (int step = 0; step < kFlapSearchSteps && std::fabs(hi - lo) > kFlapAngleTolerance; ++step) {
    // g is the weight of the lower bound. The values differ in sign here, so the divisor is not
    // zero; values 2.5 and -2.5 give g = 0.5, and between 0 and 1.2 the next angle is 0.6.
    const double g = double(fhi) / (double(fhi) - flo);
    const float h = static_cast<float>((1.0 - g) * hi + g * lo);
    const float value = probe.depth(stage, h) + clearance;
    if (value == 0.0f) return h;
    if ((value > 0.0f) == (fhi > 0.0f)) {
      hi = h;
      fhi = value;
      // The upper bound has now been replaced twice running while the lower one stood still.
      // Halving the lower value draws the next secant point towards it: with values 4 and -1, g
      // grows from 0.2 to 0.33.
      if (kept == 1) flo /= 2;
      kept = 1;
    } else {
      lo = h;
      flo = value;
      if (kept == -1) fhi /= 2;
      kept = -1;
    }
  }
  // Reached when the bounds are within the tolerance or the steps are used up; the middle then
  // halves the remaining error.
  return (lo + hi) / 2;
}

// The probe over a design's closure flap.
class DesignFlapProbe final : public FlapDepthProbe {
 public:
  DesignFlapProbe(engine::EngineContext* workspace, SceneDesign* design, int32_t flap)
      : workspace_(workspace), design_(design), flap_(flap) {}
  // A measurement folds the design to the probed angle and leaves it there, so the solver has to
  // set its final angle itself after a search.
  float depth(int32_t stage, float angle) override {
    return measureFlapPenetration(workspace_, design_, flap_, stage, angle);
  }
  void setFlapAngle(float angle) override { serviceSetClosureFlapAngle(workspace_, design_, flap_, angle); }
  void setHingeAngle(float angle) override {
    Fold* hinge = design_->closureAnalysis->flaps[static_cast<size_t>(flap_)].hingeFold;
    if (!hinge) return;
    // The angle counts away from flat, so the fold gets pi - angle. The faces are placed again at
    // once, because later measurements read their placed positions.
    setFoldAngle(workspace_, design_, hinge, kPi - angle, false);
    refreshDesignPlacement(workspace_, design_);
  }
  bool hasFoldAndHinge() const override {
    const ClosureFlap& f = design_->closureAnalysis->flaps[static_cast<size_t>(flap_)];
    return f.fold && f.hingeFold;
  }

 private:
  engine::EngineContext* workspace_;
  SceneDesign* design_;
  int32_t flap_;
};

// The fold state of every fold-order entry, kept before the erection moves
// them so that the undo step records where they were.
struct KeptFoldState {
  Fold* fold;
  float angle, layerOffset, layerDepth;
};

std::vector<KeptFoldState> keepFoldStates(SceneDesign* design) {
  std::vector<KeptFoldState> kept;
  // The states are listed in fold order with a pointer to each fold, so the folds must outlive the
  // list.
  for (Fold* f = design->foldOrder; f; f = f->nextInOrder) kept.push_back({f, f->angle, f->layerOffset, f->layerDepth});
  return kept;
}

// Records each entry in the step with its kept state; the current state is
// put back afterwards.
void recordKeptFoldStates(StateSnapshot* step, SceneDesign* design, const std::vector<KeptFoldState>& kept) {
  for (const KeptFoldState& k : kept) {
    const float angle = k.fold->angle, offset = k.fold->layerOffset, depth = k.fold->layerDepth;
    // The kept values are put into the fold because the recording takes the fold itself, not
    // values. The present values were saved just above and return after the call, so the erected
    // shape is unchanged.
    k.fold->angle = k.angle;
    k.fold->layerOffset = k.layerOffset;
    k.fold->layerDepth = k.layerDepth;
    recordFoldState(step, design, k.fold);
    k.fold->angle = angle;
    k.fold->layerOffset = offset;
    k.fold->layerDepth = depth;
  }
}

// A copy of the design (the design included) with its face that matches
// the design's base face, and that face's frame in the scene.
struct CopyBaseFrame {
  SceneDesign* copy;
  Face* face;
  engine::Frame3D world;
};

bool faceWorldFrame(const SceneDesign* design, const Face* face, engine::Frame3D* out) {
  engine::Frame3D local = face->frame;
  // A curved face has no single plane, so the tangent frame at its interior point stands for it;
  // when that cannot be found, the face's plain frame is set again.
  if (face->curveData && !curvedFaceTangent(design, face, faceInteriorPoint(face), &local)) local = face->frame;
  engine::composeTransforms3D(local, design->frame, out);
  return true;
}

std::vector<CopyBaseFrame> collectCopyBaseFrames(engine::EngineContext* workspace, SceneDesign* design) {
  std::vector<CopyBaseFrame> frames;
  Scene3D* scene = sceneOf(workspace);
  if (!scene || !design->baseFace) return frames;
  // Copies are recognised by a common master, and a design without a master is its own. This way
  // the search works whether it starts from the master or from a copy.
  const SceneDesign* master = design->masterDesign ? design->masterDesign : design;
  for (SceneDesign* d = scene->designs; d; d = d->nextDesign) {
    if (d != design && (d->masterDesign ? d->masterDesign : d) != master) continue;
    // A copy has faces of its own, so its counterpart of the base face is found by nearness; a
    // copy without one is left out and will not be moved back.
    Face* face = d == design ? design->baseFace : findNearestSection(design->baseFace, d->faces);
    if (!face) continue;
    CopyBaseFrame entry{d, face, {}};
    faceWorldFrame(d, face, &entry.world);
    frames.push_back(entry);
  }
  return frames;
}

// Places each copy again and moves it so that its face is where it was.
void restoreCopyBaseFrames(engine::EngineContext* workspace, const std::vector<CopyBaseFrame>& frames) {
  for (const CopyBaseFrame& c : frames) {
    // The placement comes first, because it can change the face's local frame that the next steps
    // invert.
    refreshDesignPlacement(workspace, c.copy);
    engine::Frame3D local = c.face->frame;
    if (c.face->curveData && !curvedFaceTangent(c.copy, c.face, faceInteriorPoint(c.face), &local))
      local = c.face->frame;
    engine::Frame3D back;
    engine::invertTransform3D(local, &back);
    // The design frame becomes the inverse of the local frame followed by the kept world frame, so
    // local and design frame together give the kept one again. With a local shift of 10 and a kept
    // position of 25, the design moves to 15.
    engine::composeTransforms3D(back, c.world, &c.copy->frame);
  }
}

}  // namespace

int32_t checkClosureMatePair(const SceneDesign* design, const Mate* a, const Mate* b, const Transform2D& t) {
  const ClosureAnalysis* r = analysisOf(design);
  if (!r || !a || !b) return kClosureNothing;
  const Item* chainA = chainOf(a);
  const Item* chainB = chainOf(b);
  // The transform found here shows how the two outlines really fit, whereas t is how the folds
  // would bring them together. The checks below compare the two.
  Transform2D match;
  if (!chainA || !chainB || !matchChains(chainA, chainB, false, &match)) return kClosureOutlineMismatch;
  // The anchor of the first mate is carried across the folds; its distance from the second anchor
  // is the error of the closed position.
  const float gap = engine::pointDistance(moved(a->anchor, t), b->anchor);
  // The limit grows with the outline's width, so a wide glue area tolerates more than a narrow
  // one: a width of 8 allows a gap of 10.
  if (gap > 1.25f * chainWidth(chainA)) return kClosureTooFar;
  const float tolerance = r->panelAnalysis ? kPanelDirectionTolerance : kDirectionTolerance;
  if (std::fabs(engine::normalizeAngle(rotationAngle(match) - rotationAngle(t))) > tolerance) return kClosureDirection;
  // The reach grows with the board: a caliper of 0.5 gives 4.25.
  const float reach = 2.5f * design->caliper + 3.0f;
  if (gap <= reach) return kClosureDone;
  // Anchors can lie apart although the outlines meet, for instance when they were chosen
  // separately. The lower left corners of the two boxes therefore get a second say before the pair
  // is called too far apart.
  engine::BoundingBox boxA, boxB;
  engine::itemListBox(movedCopy(chainA, t).get(), &boxA);
  engine::itemListBox(chainB, &boxB);
  const float corners = engine::pointDistance({boxA.xmin, boxA.ymin}, {boxB.xmin, boxB.ymin});
  return corners <= reach ? kClosureDone : kClosureTooFar;
}

int32_t makeClosureMates(engine::EngineContext* workspace, SceneDesign* design, int32_t option, int32_t type,
                         const ClosureSizes& sizes, MateProposal* proposal) {
  ClosureAnalysis* r = analysisOf(design);
  if (!r || !r->panels[0] || !r->panels[1]) return kClosureNothing;
  Fold* first = nullptr;
  Fold* second = nullptr;
  if (!baseEntries(design, *r, &first, &second)) return kClosureNothing;
  // This carries the chain and anchor from the first base panel to the second, as folding both
  // entries flat would.
  const Transform2D t = doubleMirror(*first, *second);

  int foundA = 0, foundB = 0;  // 1 the analysis', 2 found near its point, 0 made here
  Mate* a = r->baseMates[0];
  if (a) foundA = 1;
  else if ((a = serviceFindMateNearPoint(design, r->panels[0], faceInteriorPoint(r->panels[0])))) foundA = 2;
  // The second mate is looked for where the first one's anchor lands, so it can be searched for
  // only once a first mate is known.
  Mate* b = r->baseMates[1];
  if (b) foundB = 1;
  else if (a && (b = serviceFindMateNearPoint(design, r->panels[1], moved(a->anchor, t)))) foundB = 2;

  if (a && b) {
    const int32_t check = checkClosureMatePair(design, a, b, t);
    // Codes up to kClosurePartial let the existing pair be used; higher ones end the work before
    // anything is changed.
    if (check > kClosurePartial) return check;
  }
  // From here on mates may be created, so a call that only asks or collects proposals must leave
  // before this point.
  if (option <= 0 || proposal) {
    if (proposal && (!a || !b)) return kClosureNothing;  // the four-panel tool fills the record itself
    if (!a || !b) return kClosureNothing;
    return kClosureDone;
  }

  std::string name;
  bool acceptedFromCopy = false;
  if (!a || !b) {
    // The name is reserved before any mate is made, so a failure here leaves the design without a
    // half-made pair.
    if (serviceReserveHardwareName(workspace, design, "gl", &name, nullptr) != 1) return kClosureNothing;
  }
  if (!a) {
    // A chain taken from a copy is preferred to one built from the panel's outline. With
    // kErectExistingMates nothing may be built, so a missing chain ends the call.
    engine::ItemListPtr chain = serviceCopyClosureMateChain(workspace, design, r->panels[0]);
    const bool fromCopy = chain != nullptr;
    if (!chain) {
      if (type == kErectExistingMates) return kClosureMissing;
      chain = serviceOffsetOutlineInwards(design, r->panels[0], sizes.inset);
      if (!chain) return kClosureNothing;
    }
    if (type == kErectTestOutlines && serviceOutlineHitsMarker(design, chain.get())) {
      if (!fromCopy) {
        return kClosureMarkerClash;
      }
      // A chain from a copy is accepted despite the marker, but this is remembered and the
      // labelling at the end is then left out.
      acceptedFromCopy = true;
    }
    a = makeMateOnFace(design, r->panels[0], std::move(chain), kClosureDrivingMate, 2, name, first, nullptr);
    attachMate(design, a);
    r->baseMates[0] = a;
  }
  if (!b) {
    engine::ItemListPtr chain = serviceCopyClosureMateChain(workspace, design, r->panels[1]);
    const bool fromCopy = chain != nullptr;
    if (!chain) {
      if (type == kErectExistingMates) return kClosureMissing;
      // Without a chain of its own, the second mate takes the first one's outline carried across
      // the folds, so the two coincide when closed.
      chain = movedCopy(a->items, t);
    }
    if (type == kErectTestOutlines && serviceOutlineHitsMarker(design, chain.get())) {
      if (!fromCopy) {
        return kClosureMarkerClash;
      }
      acceptedFromCopy = true;
    }
    const Point2D anchor = moved(a->anchor, t);
    // The second mate shares the first one's name and takes the second entry, while the first
    // holds the first entry.
    b = makeMateOnFace(design, r->panels[1], std::move(chain), kClosureDrivenMate, 1, a->name.data(), second, &anchor);
    attachMate(design, b);
    r->baseMates[1] = b;
    r->matesMade = 1;
  }
  r->baseMates[0] = a;
  r->baseMates[1] = b;
  a->stageWord = b->stageWord = 4;
  a->drivingSide = 1;
  b->drivingSide = 0;
  // Each mate holds the transform to its partner, so the two frames must stay inverse to each
  // other.
  a->partnerFrame = t;
  engine::invertTransform(t, b->partnerFrame);

  // A pair already connected needs no new connection, group or undo record; only its stage, side
  // and frames were refreshed.
  if (a->state == 1) return kClosureDone;
  if (serviceConnectMatePair(workspace, a, b) != 1) return kClosureMissing;
  pairUp(a, b);
  FoldGroup* group = nullptr;
  // The base group is made only while the design has no fold group at all, so a repeated call does
  // not add a second one.
  if (!design->foldGroups) {
    group = makeBaseGroup(design, *r, first, second);
    linkGroup(a, group);
    linkGroup(b, group);
  }
  if (StateSnapshot* step = currentUndoStep(workspace)) {
    // The folds have to be recorded before the quarter turn below, otherwise undo would bring back
    // the turned angle.
    if (group && type == kErectRecordGroup)
      for (int32_t i = 0; i < group->foldCount; ++i) recordFoldState(step, design, group->folds[static_cast<size_t>(i)]);
    recordMateInSnapshot(workspace, step, a, foundA ? 2 : 0, foundA ? 2 : 3);
    recordMateInSnapshot(workspace, step, b, foundB ? 2 : 0, foundB ? 2 : 3);
  }
  // The third fold exists only when enough entries were found. It is brought to a quarter turn,
  // and the faces are placed again so that later steps see the raised panel.
  if (group && group->foldCount >= 3) {
    setFoldAngle(workspace, design, group->folds[2], kHalfPi, false);
    refreshDesignPlacement(workspace, design);
  }
  if (!foundA) recordMateInConfigurations(workspace, design, a);
  if (foundA || foundB) {
    // Two found mates count as done. One found and one made here is a mixed pair, which a proposal
    // run reports as partial and other runs as missing.
    if ((foundA != 0) == (foundB != 0)) return kClosureDone;
    return type == kErectProposal ? kClosurePartial : kClosureMissing;
  }
  if (!fromOtherWorkspace(workspace, design) || acceptedFromCopy) return kClosureDone;
  return serviceLabelMatePair(workspace, design, a, b) == 1 ? kClosureDone : kClosureMissing;
}

int32_t makeFlapMates(engine::EngineContext* workspace, SceneDesign* design, ClosureSizes* sizes, int32_t flap,
                      int32_t mode, int32_t type, const std::string& name, MateProposal* proposal) {
  ClosureAnalysis* r = analysisOf(design);
  if (!r || flap < 0 || flap >= kClosureFlaps) return kClosureNothing;
  ClosureFlap& f = r->flaps[static_cast<size_t>(flap)];
  if (!f.face || !f.partnerFace) return kClosureNothing;
  // A flap without a fold of its own is reached through the entry joining its face to the fifth
  // panel.
  Fold* entry = f.fold ? f.fold : findFoldOrderEntry(design, f.face, r->panels[4]);
  Fold* partnerEntry = f.referenceFold;
  if (!entry || !partnerEntry) return kClosureNothing;
  // The sizes are derived from the flap itself: a flap of width 10 gets an inset of 2.1 and a
  // second size of 2.205. The caller's record is overwritten, so each flap sets its own.
  if (mode == 1 && !proposal && sizes) {
    sizes->inset = 0.21f * chainWidth(f.face->outline);
    sizes->second = 1.05f * sizes->inset;
    sizes->set = 1;
  }
  // The flap's chain goes across its own fold first and then across the reference fold; the
  // inverse carries a partner's chain back to the flap.
  const Transform2D t = doubleMirror(*entry, *partnerEntry);
  Transform2D back;
  engine::invertTransform(t, back);
  const Point2D p = faceInteriorPoint(f.face);
  const Point2D q = moved(p, t);
  Mate* a = serviceFindMateNearPoint(design, f.face, p);
  Mate* b = serviceFindMateNearPoint(design, f.partnerFace, q);
  const bool hadA = a != nullptr, hadB = b != nullptr;
  if (a && b) {
    const int32_t check = checkClosureMatePair(design, a, b, t);
    // Mode 0 only checks and returns here with whatever the check says; mode 1 goes on to connect
    // an acceptable pair.
    if (check > kClosurePartial || mode == 0) return check;
  } else if (a || b) {
    // A single mate is a mismatch only when no mate may be made; otherwise its partner can still
    // be added in mode 1.
    if (mode == 0) return type == kErectExistingMates ? kClosureOutlineMismatch : kClosureDone;
  } else if (mode == 0) {
    return kClosureDone;
  }
  if (proposal) return kClosureNothing;  // the four-panel tool fills the record itself

  if (!a) {
    engine::ItemListPtr chain = nullptr;
    const Point2D* anchor = nullptr;
    Point2D backAnchor;
    // If the partner exists already, its outline and anchor are carried back, so the new mate fits
    // it rather than being drawn from the flap's outline.
    if (b) {
      chain = movedCopy(b->items, back);
      backAnchor = moved(b->anchor, back);
      anchor = &backAnchor;
    }
    bool fromCopy = false;
    if (!chain && (chain = serviceCopyClosureMateChain(workspace, design, f.face))) fromCopy = true;
    if (!chain) {
      if (type == kErectExistingMates) return kClosureMissing;
      chain = serviceOffsetOutlineInwards(design, f.face, sizes ? sizes->inset : 0.0f);
      if (!chain) return kClosureNothing;
    }
    if (type == kErectTestOutlines && !fromCopy && serviceOutlineHitsMarker(design, chain.get())) {
      return kClosureMarkerClash;
    }
    a = makeMateOnFace(design, f.face, std::move(chain), kClosureDrivingMate, 1, b ? std::string(b->name.data()) : name, entry,
                       anchor);
    attachMate(design, a);
  }
  if (!b) {
    engine::ItemListPtr chain = serviceCopyClosureMateChain(workspace, design, f.partnerFace);
    if (!chain) {
      if (type == kErectExistingMates) return kClosureMissing;
      chain = movedCopy(a->items, t);
    }
    // The partner is refused only when its own chain and the flap's chain both hit a marker; one
    // of them alone is accepted.
    if (type <= kErectProposal && serviceOutlineHitsMarker(design, chain.get()) && serviceOutlineHitsMarker(design, a->items)) {
      return kClosureMarkerClash;
    }
    const Point2D anchor = moved(a->anchor, t);
    b = makeMateOnFace(design, f.partnerFace, std::move(chain), kClosureDrivenMate, 2, a->name.data(), partnerEntry, &anchor);
    attachMate(design, b);
  }
  // The slot is the smaller of the flap's number and its reference panel, and the partner goes two
  // slots further when there is room. Flap 3 with reference panel 1 puts its mate in slot 1 and
  // its partner in slot 3.
  const int32_t slot = std::min(flap, std::max(0, f.referencePanel));
  r->flapMates[static_cast<size_t>(slot)] = a;
  if (slot + 2 < kClosureFlaps) r->flapMates[static_cast<size_t>(slot + 2)] = b;
  a->stageWord = b->stageWord = 2;
  a->partnerFrame = t;
  b->partnerFrame = back;
  if (a->state != 1) {
    if (serviceConnectMatePair(workspace, a, b) != 1) return kClosureMissing;
    pairUp(a, b);
    FoldGroup* group = newFoldGroup();
    group->kind = kFlapMateGroup;
    // The order matters: computeClosureLockValues reads the first two folds and the first face of
    // this group as the flap's fold, the reference fold and the flap's face.
    addGroupFold(group, entry);
    addGroupFold(group, partnerEntry);
    addGroupFold(group, f.hingeFold);
    addGroupFold(group, f.referenceFold != partnerEntry ? f.referenceFold : nullptr);
    addGroupFace(group, f.face);
    addGroupFace(group, f.partnerFace);
    group->secondCode = 3;
    appendFoldGroup(group, design);
    linkGroup(a, group);
    linkGroup(b, group);
    if (StateSnapshot* step = currentUndoStep(workspace)) {
      recordMateInSnapshot(workspace, step, a, hadA ? 2 : 0, hadA ? 2 : 3);
      recordMateInSnapshot(workspace, step, b, hadB ? 2 : 0, hadB ? 2 : 3);
    }
    if (!hadA) recordMateInConfigurations(workspace, design, a);
  }
  // Labelling is tried only for a pair made wholly here in a design from another workspace; in
  // other cases it counts as done.
  bool labelled = true;
  if (fromOtherWorkspace(workspace, design) && !hadA && !hadB)
    labelled = serviceLabelMatePair(workspace, design, a, b) == 1;
  if ((hadA == hadB) && labelled) return kClosureDone;
  return fromOtherWorkspace(workspace, design) ? kClosureMissing : kClosureDone;
}

bool applyAnalysedClosureKind4(engine::EngineContext* workspace, SceneDesign* design) {
  ClosureAnalysis* r = analysisOf(design);
  if (!r) return false;
  // The count stays with the analysis, so the operation is applied once and later calls pass
  // straight through; a failed try leaves the count unset and can be repeated.
  if (r->kind4Count > 0) return true;
  const int32_t applied = serviceApplyClosureKind4(workspace, design);
  if (applied <= 0) return false;
  r->kind4Count = applied;
  return true;
}

bool computeClosureLockValues(SceneDesign* design) {
  ClosureAnalysis* r = analysisOf(design);
  if (!r) return false;
  const FoldGroup* group = design->foldGroups;
  while (group && group->kind != kFlapMateGroup) group = group->next;
  if (!group || group->foldCount < 2 || group->faceCount < 1) return false;
  const Fold& a = *group->folds[0];
  const Fold& b = *group->folds[1];
  // The lines of the two folds meet at X.
  const double ax = a.end.x - a.start.x, ay = a.end.y - a.start.y;
  const double bx = b.end.x - b.start.x, by = b.end.y - b.start.y;
  // The cross product of the two directions is zero for parallel folds, and also for a fold
  // without length; no meeting point exists then.
  const double det = ax * by - ay * bx;
  if (std::fabs(det) < 1e-12) return false;
  // This is the position along the first fold's line, and it may lie outside the fold. A fold from
  // (0,0) to (10,0) and one from (4,-2) to (4,2) give det = 40 and s = 16 / 40 = 0.4, so X is
  // (4,0).
  const double s = ((b.start.x - a.start.x) * by - (b.start.y - a.start.y) * bx) / det;
  const Point2D x{static_cast<float>(a.start.x + s * ax), static_cast<float>(a.start.y + s * ay)};
  const Point2D p = r->referencePoint;
  const float dist = engine::pointDistance(p, x);
  if (!(dist > 0.0f)) return false;
  // The unit direction from the reference point to X serves below to tell on which side of X the
  // face lies.
  const Point2D u{(x.x - p.x) / dist, (x.y - p.y) / dist};
  auto middle = [](const Fold& f) { return engine::midPoint(f.start, f.end); };
  // Lengths are divided by the distance from the reference point to X, so the ratios do not depend
  // on the size of the design.
  const float cA = engine::pointDistance(a.start, a.end) / 2 / dist;
  const float dA = engine::pointDistance(middle(a), p) / dist;
  const float cB = engine::pointDistance(b.start, b.end) / 2 / dist;
  const float dB = engine::pointDistance(middle(b), p) / dist;
  r->halfLengthRatio = {cA, cB};
  r->midpointRatio = {dA, dB};
  // The quotient is clamped because the arc sine has no value beyond 1; a fold middle lying on the
  // reference point gives 0. For c = 0.3 and d = 0.6 the angle is pi/6.
  auto lockAngle = [](float c, float d) { return d > 0.0f ? std::asin(std::clamp(c / d, -1.0f, 1.0f)) : 0.0f; };
  // The ratios are taken crosswise: the half length of one fold goes with the middle distance of
  // the other.
  float first = lockAngle(cB, dA), second = lockAngle(cA, dB);
  const Point2D inside = faceInteriorPoint(group->faces[0]);
  // Both angles are positive when the face lies beyond X as seen from the reference point, and
  // both turn negative otherwise.
  if (!((inside.x - x.x) * u.x + (inside.y - x.y) * u.y > 0.0f)) {
    first = -first;
    second = -second;
  }
  r->lockAngles = {first, second};
  return true;
}

int32_t erectAnalysedAutoBottom(engine::EngineContext* workspace, SceneDesign* design, int32_t type,
                                const ClosureSizes& sizes, std::vector<MateProposal>* proposals, bool withName) {
  ClosureAnalysis* r = analysisOf(design);
  if (!r) return kClosureNothing;
  if (r->state == 0 && !proposals) return kClosureNothing;
  bool partlyMade = false;
  int32_t result = kClosureNothing;
  if (r->state != 0 && !applyAnalysedClosureKind4(workspace, design)) return kClosureNothing;
  // The states are taken before the mates are made, since connecting them already turns a fold; a
  // proposal run records no fold states and keeps none.
  const std::vector<KeptFoldState> kept = proposals ? std::vector<KeptFoldState>{} : keepFoldStates(design);
  if (proposals) {
    MateProposal record;
    result = makeClosureMates(workspace, design, 1, type, sizes, &record);
    if (result == kClosureDone && record.holdsProposal()) proposals->push_back(record);
    if (result == kClosurePartial) partlyMade = true;
    if (r->state == 0) return result;
  } else {
    result = makeClosureMates(workspace, design, 1, type, sizes, nullptr);
  }
  if (result > 8) return result;
  // What counts from here on is whether the base pair is connected. The code of the call above is
  // replaced, and without a connection the flaps are not touched.
  const bool wasConnected = r->baseMates[0] && r->baseMates[0]->state == 1;
  result = wasConnected ? kClosureDone : kClosureNothing;
  if (!wasConnected) return result;

  if (!r->erected && r->state != 1) {
    std::string names[2];
    (void)serviceReserveHardwareName(workspace, design, "ab", &names[0], &names[1]);
    // A copy is needed because makeFlapMates writes sizes derived from each flap into it.
    ClosureSizes flapSizes = sizes;
    // All flaps are checked before any flap mate is made. If one cannot work, only the base pair
    // has to be disconnected and the hinges reset.
    for (int32_t i = 0; i < kClosureFlaps; ++i) {
      if (!r->flaps[static_cast<size_t>(i)].partnerFace) continue;
      const int32_t check = makeFlapMates(workspace, design, &flapSizes, i, 0, type, names[0], nullptr);
      if (check > 8 && check != kClosureMissing) {
        serviceDisconnectMate(workspace, r->baseMates[0]);
        serviceResetClosureHinges(workspace, design);
        return check;
      }
    }
    for (int32_t i = 0; i < kClosureFlaps && (result < 9 || result == kClosureMissing); ++i) {
      const ClosureFlap& f = r->flaps[static_cast<size_t>(i)];
      if (!f.partnerFace) continue;
      // The first flap and those on reference panel 0 share the first name, the others take the
      // second.
      const std::string& name = (i == 0 || f.referencePanel == 0) ? names[0] : names[1];
      MateProposal record;
      const int32_t code = makeFlapMates(workspace, design, &flapSizes, i, 1, type, name, proposals ? &record : nullptr);
      if (proposals && code == kClosureDone && record.holdsProposal()) proposals->push_back(record);
      // Codes below 3 leave the result as it stands, so a later flap that succeeds does not hide
      // an earlier one's code.
      if (code >= 3) result = code;
    }
  }
  bool switched = false;
  std::vector<CopyBaseFrame> copyFrames;
  if (!proposals && (result < 9 || result == kClosureMissing)) {
    r->erected = 1;
    // The frames are taken before the base face changes and the hinges fold, because both can move
    // the copies; they are restored at the end.
    copyFrames = collectCopyBaseFrames(workspace, design);
    Scene3D* scene = sceneOf(workspace);
    StateSnapshot* step = scene ? scene->undoSteps : nullptr;
    // No undo step is passed, so the exchange records nothing itself; the placement and the fold
    // states kept at the start are recorded just below instead.
    switched = swapBaseFaceToPartner(workspace, design, nullptr);
    if (step && type != kErectKeepPlacement) {
      if (switched) (void)addDesignPlacement(workspace, design, step);
      recordKeptFoldStates(step, design, kept);
    }
  }
  if (r->panelAnalysis) computeClosureLockValues(design);
  if (r->hingeCandidates[0] && r->hingeCandidates[1]) {
    // The folding service takes degrees, so the present angle is converted: pi/2 becomes 90.
    const float degrees = withName ? r->erectionAngle + 90.0f : r->hingeCandidates[0]->angle * 180.0f / kPi;
    float both = 0.0f, depthA = 0.0f, depthB = 0.0f;
    const int32_t folded = serviceFoldHingeTo(workspace, design, r->hingeCandidates[0], r->hingeCandidates[1],
                                              degrees, &both);
    // Folding both candidates together comes first, and the single trials follow only if that
    // gives an acceptable code.
    if (folded == 1 || folded == kClosureMissing) {
      serviceFoldHingeTo(workspace, design, r->hingeCandidates[0], nullptr, degrees, &depthA);
      serviceFoldHingeTo(workspace, design, r->hingeCandidates[1], nullptr, degrees, &depthB);
      // The candidate with the smaller reported value is chosen, and the second must be better by
      // more than 0.001, so near ties stay with the first.
      if (depthB < depthA - 0.001f) {
        r->chosenHinge = r->hingeCandidates[1];
      } else {
        // The trial of the second candidate left the design folded on it, so choosing the first
        // means folding that one again.
        serviceFoldHingeTo(workspace, design, r->hingeCandidates[0], nullptr, degrees, &depthA);
        r->chosenHinge = r->hingeCandidates[0];
      }
    }
  }
  // The copies return to their places only when the base face was exchanged, and only after the
  // last folding, which would move them again.
  if (switched) restoreCopyBaseFrames(workspace, copyFrames);
  if (proposals && type == kErectProposal && result != kClosurePartial)
    return (proposals->empty() || result == kClosureMissing || partlyMade) ? kClosurePartial : kClosureDone;
  if (proposals && result < 9 && partlyMade && withName) return kClosurePartial;
  return result;
}

float solveFlapAngles(FlapDepthProbe& probe, float caliper) {
  // The clearance is the board's thickness plus a small gap: a caliper of 0.5 asks for 0.6.
  const float clearance = caliper + 0.1f;
  float flapAngle = 0.0f;
  const float c = probe.depth(1, 0.0f);
  // Only a flap that goes below the reference plane when flat is searched; one that does not stays
  // at angle 0, even if it is closer than the clearance.
  if (c > 0.0f) {
    const float d = probe.depth(1, kFlapSearchEnd);
    flapAngle = searchClearance(probe, 1, clearance, 0.0f, kFlapSearchEnd, c, d);
  }
  // The search leaves the flap at its last probed angle, so the answer has to be set before the
  // hinge is measured.
  probe.setFlapAngle(flapAngle);
  if (probe.hasFoldAndHinge()) {
    const float ch = probe.depth(2, 0.0f);
    float hinge = 0.0f;
    if (ch > 0.0f) {
      const float dh = probe.depth(2, kHingeSearchEnd);
      // The bounds run from the far end back to flat here, and their depths are passed in the same
      // order. Without a crossing and with equal depths the answer is therefore the flat hinge.
      hinge = searchClearance(probe, 2, clearance, kHingeSearchEnd, 0.0f, dh, ch);
    }
    probe.setHingeAngle(hinge);
  }
  // Only the flap's angle is returned; the hinge angle is found in the design's fold.
  return flapAngle;
}

float solveFlapAngles(engine::EngineContext* workspace, SceneDesign* design, int32_t flap) {
  if (!analysisOf(design) || flap < 0 || flap >= kClosureFlaps) return 0.0f;
  DesignFlapProbe probe(workspace, design, flap);
  return solveFlapAngles(probe, design->caliper);
}

float measureFlapPenetration(engine::EngineContext* workspace, SceneDesign* design, int32_t flap, int32_t stage,
                             float angle) {
  ClosureAnalysis* r = analysisOf(design);
  if (!r || flap < 0 || flap >= kClosureFlaps) return 0.0f;
  ClosureFlap& f = r->flaps[static_cast<size_t>(flap)];
  if (!f.fold && !f.hingeFold) return 0.0f;
  const FlapPointSet* points = &f.pointSets[0];
  // Stage 2 measures the second point set and moves only the hinge fold, so it builds on the flap
  // angle left by stage 1.
  if (stage == 2) {
    points = &f.pointSets[1];
    if (f.hingeFold) {
      setFoldAngle(workspace, design, f.hingeFold, kPi - angle, false);
      refreshDesignPlacement(workspace, design);
    }
  } else {
    serviceSetClosureFlapAngle(workspace, design, flap, angle);
  }
  const int32_t panel = std::clamp(f.referencePanel, 0, kClosurePanelSlots - 1);
  Face* reference = r->panels[static_cast<size_t>(panel)];
  if (!reference || !f.referenceFold || !f.face) return 0.0f;
  engine::Point3D origin, normal;
  // The reference panel's plane is taken through the start of the reference fold. It is mapped
  // after the folding above, so it belongs to the present shape.
  if (!mapFacePointToWorld(design, reference, f.referenceFold->start, &origin, &normal)) return 0.0f;
  // This value is returned when no point can be mapped, and a caller then reads it as far clear of
  // the panel.
  float deepest = -10000.0f;
  for (int32_t i = 0; i < points->count && i < kFlapPointRoom; ++i) {
    engine::Point3D p, n;
    if (!mapFacePointToWorld(design, f.face, points->points[static_cast<size_t>(i)], &p, &n)) continue;
    // Depth is positive on the side away from the normal: a point 2 units against the normal has
    // depth 2, one 2 units along it has -2.
    const float depth = -((p.x - origin.x) * normal.x + (p.y - origin.y) * normal.y + (p.z - origin.z) * normal.z);
    deepest = std::max(deepest, depth);
  }
  return deepest;
}

float flapOverlapRatio(const SceneDesign* design, float angle, int32_t flap, int32_t stage) {
  const ClosureAnalysis* r = analysisOf(design);
  if (!r || flap < 0 || flap >= kClosureFlaps || stage < 1 || stage > 2) return 0.0f;
  const FlapOverlapTable& table = r->overlap[static_cast<size_t>(stage - 1)];
  const Point2D reach = table.reach[static_cast<size_t>(flap)];
  const float divisor = table.divisor[static_cast<size_t>(flap)];
  if (divisor == 0.0f) return 0.0f;
  const double s = std::sin(double(angle)), c = std::cos(double(angle));
  // The factor s / (c + 1) is the tangent of half the angle, so the formula has no value at a half
  // turn. At a quarter turn c is 0 and e is just reach.x: a reach.x of -2 with divisor 4 gives a
  // ratio of 0.5.
  const double e = s * reach.x - reach.y * s * c / (c + 1.0);
  // A positive e means no overlap and gives 0.
  return static_cast<float>(std::max(0.0, -e) / divisor);
}

void mateFrameWithOffset(const SceneDesign* design, const Mate* mate, engine::Frame3D* out) {
  *out = mate->mateFrame;
  // For these kinds the height is replaced, not added to: half the caliper up for side 1 and down
  // for other sides, so a caliper of 0.4 gives 0.2 or -0.2.
  if (mate->kind == 6 || mate->kind == 7 || mate->kind == 10)
    out->translation.z = 0.5f * design->caliper * (mate->sideFlag == 1 ? 1.0f : -1.0f);
}

int32_t countFoldGroups(const SceneDesign* design) {
  int32_t count = 0;
  for (const FoldGroup* group = design ? design->foldGroups : nullptr; group; group = group->next) ++count;
  return count;
}

bool swapBaseFaceToPartner(engine::EngineContext* workspace, SceneDesign* design, StateSnapshot* step) {
  const ClosureAnalysis* r = design ? design->closureAnalysis : nullptr;
  if (!r) return false;
  const int slot = mainFaceSlot(*r, design->baseFace);
  if (slot < 0) return false;
  Face* partner = r->partnerFaces[static_cast<size_t>(slot)];
  if (!partner || partner == design->baseFace) return false;
  // The state must be recorded before the first change, or undo would return to the new base face.
  if (step) recordDesignState(workspace, design, step);
  Face* old = design->baseFace;
  // The order is copied before the base face is set and relinked afterwards, so the exchange does
  // not reorder the design's folds.
  const std::vector<Fold*> order = foldOrderOf(design);
  // The old base face is kept as the second one.
  design->secondBaseFace = old;
  setBaseFace(workspace, design, partner, kRerootOnly);
  design->baseFace = partner;
  design->baseFaceNumber = static_cast<int16_t>(getFaceIndex(design, partner));
  relinkFoldOrder(design, order);
  Scene3D* scene = sceneOf(workspace);
  if (!scene) return true;
  const std::vector<Fold*> list = foldListOf(design);
  SceneDesign* source = design->sourceDesign ? design->sourceDesign : design;
  for (SceneDesign* d = scene->designs; d; d = d->nextDesign) {
    // Only designs sharing this design's source follow the exchange; a design without a source is
    // its own.
    if (d == design || (d->sourceDesign ? d->sourceDesign : d) != source) continue;
    // The copy's folds follow the design's order, before and after its
    // base face is set, so that its folds keep their places.
    relinkFoldList(d, nearestFolds(d, list));
    // The copy's order is worked out once and linked both before and after its base face is set.
    // It has to be gathered from the design's saved order, not from the copy after the change.
    const std::vector<Fold*> copyOrder = nearestFolds(d, order);
    relinkFoldOrder(d, copyOrder);
    Face* base = findNearestSection(partner, d->faces);
    // A copy without a matching face keeps its base face, but its fold list and order already
    // follow the design's.
    if (!base) continue;
    d->secondBaseFace = findNearestSection(old, d->faces);
    d->baseFaceNumber = design->baseFaceNumber;
    setBaseFace(workspace, d, base, kRerootOnly);
    d->baseFace = base;
    relinkFoldOrder(d, copyOrder);
  }
  return true;
}

}  // namespace fold
