/*
 * Keeps the scene's shelf record in step with the designs in the scene: which boards the shelves
 * have, which units stand on them and how far apart the shelves are. refreshShelfDisplay is the
 * full pass: it matches boards to shelves, levels and aligns designs, then collects the slots and
 * derives the pitches. collectShelfSlots groups the units resting on a shelf into slots, offers
 * the leftovers to assignStrayProducts, lets splitSlotsAtGaps cut the result and ends in
 * measureShelfPitch, so these run in that order. buildShelfBoards makes the boards, by loading the
 * shelf design and copying upwards. The functions that take a step-opened flag share one undo step
 * through it; with a null flag they use their own and trim the undo list at the end.
 */
#include "fold/shelves/shelf_layout.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/kernel/list_building.h"
#include "engine/variables/variable_access.h"
#include "fold/copies/design_copies.h"
#include "fold/extents/camera_view.h"
#include "fold/extents/scene_extents.h"
#include "fold/model/display_release.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/model_release.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_lists.h"
#include "fold/model/shelf_display.h"
#include "fold/model/snapshot.h"
#include "fold/model/solid_model.h"
#include "fold/outlines/face_outline_repair.h"
#include "fold/scene/design_moves.h"
#include "fold/scene/fold_sections.h"
#include "fold/scene/scene_lookups.h"
#include "fold/shelves/shelf_designs.h"
#include "fold/state/design_removal.h"
#include "fold/undo/undo_steps.h"
#include "platform/status_word.h"

namespace fold {

namespace {

using engine::Box3D;
using engine::Frame3D;
using engine::Point3D;

// A unit rests on a shelf when its bottom is nearer than this to the shelf's top, above or below:
// for a top at 100 the bottom lies between 97 and 103.
constexpr float kRestingDistance = 3.0f;
// The share of a unit's own length and depth that has to lie over the shelf: a unit 100 long needs
// more than 20 of it between the shelf's ends.
constexpr float kFootprintShare = 0.2f;
// The least distance at which a stray still joins a slot; a fifth of the unit's extent takes over
// once that extent is above 400.5.
constexpr float kStrayReach = 80.1f;
// Unit origins nearer than this along an axis count as one column or one row.
constexpr float kDistinctPosition = 0.5f;
// Sizes the arrays of distinct positions; insertDistinctValue drops further ones, so columns and
// rows stop at this number.
constexpr int32_t kMaxPositions = 200;
constexpr float kPitchUnset = 100.0f;
constexpr uint32_t kPlainBoardColour = 0xA9E6FE;
constexpr float kPlainBoardValue = 0.203125f;
constexpr float kPlainBoardCaliper = 3.0f;

ShelfDisplay* recordOf(engine::EngineContext* workspace) {
  Scene3D* scene = sceneOf(workspace);
  return scene ? scene->shelves : nullptr;
}

float extentX(const Box3D& b) { return b.max.x - b.min.x; }
float extentY(const Box3D& b) { return b.max.y - b.min.y; }

void growBox(const Box3D& b, Box3D* into) {
  engine::extendBox3D(b.min, into);
  engine::extendBox3D(b.max, into);
}

// A copy answers its master and a master answers itself, so two designs of one family compare
// equal. Null passes through.
SceneDesign* masterOf(SceneDesign* d) { return d && d->masterDesign ? d->masterDesign : d; }

// True for the shelf design itself as well as for its copies; a caller that wants the copies alone
// has to leave the shelf design out.
bool isBoard(SceneDesign* shelfDesign, SceneDesign* d) {
  return shelfDesign && d && masterOf(d) == masterOf(shelfDesign);
}

// The last design of a unit: its last member, or the design itself.
SceneDesign* lastOfUnit(const FoldSelectionEntry* unit) {
  SceneDesign* last = unit->design;
  for (const FoldSelectionEntry* e = unit->nextMember; e; e = e->nextMember) last = e->design;
  return last;
}

// Measures the whole run from the unit's first design to its last, so a unit has to be a
// contiguous run of the scene's list, as makeUnit builds it.
Box3D unitBox(engine::EngineContext* workspace, const FoldSelectionEntry* unit, const Frame3D& frame) {
  Box3D box;
  getDesignExtents(workspace, unit->design, lastOfUnit(unit), true, &frame, &box);
  return box;
}

// A unit of the designs from first to last along the scene's list.
FoldSelectionEntry* makeUnit(SceneDesign* first, SceneDesign* last) {
  // Entries are linked in two ways: nextMember joins the designs of one unit, nextGroup joins the
  // units of a list. When first and last are the same design the unit is a single entry.
  FoldSelectionEntry* unit = newSelectionEntry();
  unit->design = first;
  FoldSelectionEntry** tail = &unit->nextMember;
  for (SceneDesign* d = first; d && d != last; d = d->nextDesign) {
    SceneDesign* next = d->nextDesign;
    // Ends the run at the end of the scene's list when last does not come after first.
    if (!next) break;
    FoldSelectionEntry* member = newSelectionEntry();
    member->design = next;
    *tail = member;
    tail = &member->nextMember;
  }
  return unit;
}

void appendUnit(FoldSelectionEntry** list, FoldSelectionEntry* unit) {
  while (*list) list = &(*list)->nextGroup;
  *list = unit;
}

// Unlinks the unit from the list of units.
void unlinkUnit(FoldSelectionEntry** list, FoldSelectionEntry* unit) {
  // Walks the links rather than the entries, so the head needs no case of its own. The unit's
  // nextGroup is cleared because appendUnit would otherwise carry the rest of the old list into
  // the new one.
  for (; *list; list = &(*list)->nextGroup)
    if (*list == unit) {
      *list = unit->nextGroup;
      unit->nextGroup = nullptr;
      return;
    }
}

// Whether the unit is like the slot's first unit: the same solid model, or
// for a unit without one the same master.
bool alike(SceneDesign* first, SceneDesign* unit) {
  if (!first || !unit) return false;
  // The unit's solid model decides, not the slot's: a unit that has one never falls back to
  // comparing masters.
  if (unit->solidModel) return first->solidModel == unit->solidModel;
  return masterOf(first) == masterOf(unit);
}

// The frame shelf i's slots are measured in, and its box in that frame;
// false when the shelf lacks what the choice needs.
bool shelfReference(engine::EngineContext* workspace, const Shelf& shelf, bool useDisplayFace, DisplayFrame* frame,
                    Box3D* box) {
  // The display's face is boxed through toDisplay, a board through toWorld of its first face's
  // frame. Either way box.max.z is the shelf's top, which the resting test and the pitch are
  // measured from.
  if (useDisplayFace) {
    if (!shelf.face || !shelf.displayDesign) return false;
    faceDisplayFrame(shelf.face, frame);
    faceBoxInFrame(shelf.displayDesign, shelf.face, nullptr, &frame->toDisplay, box);
    return true;
  }
  if (!shelf.board || !shelf.board->faces) return false;
  faceDisplayFrame(shelf.board->faces, frame);
  *box = designBoxIn(workspace, shelf.board, &frame->toWorld);
  return true;
}

// The point a design's position is counted from: its solid model's frame,
// else its base face's.
Point3D unitOrigin(const SceneDesign* d) {
  // Falls through to the first face and then to the design's own frame. Only differences between
  // two origins are used, so it does not matter which point of the unit this is.
  if (d->solidModel) return d->modelFrame.translation;
  const Face* base = d->baseFace ? d->baseFace : d->faces;
  return base ? base->frame.translation : d->frame.translation;
}

// The world point of a 2D point of a face.
Point3D facePointToWorld(const SceneDesign* design, const Face* face, engine::Point2D p, Point3D* normal) {
  // The face's frame is applied first and the design's second. The normal is the third rotation
  // row of the result, so it is in world directions too.
  Frame3D f;
  engine::composeTransforms3D(face->frame, design->frame, &f);
  Point3D out;
  engine::transformPoint2DTo3D(p, f, &out);
  if (normal) *normal = {f.rotation[2][0], f.rotation[2][1], f.rotation[2][2]};
  return out;
}

engine::Point2D boxCentre(const engine::BoundingBox& b) { return {(b.xmin + b.xmax) / 2.0f, (b.ymin + b.ymax) / 2.0f}; }

// The rotation that carries frame a's axes onto frame b's: p·a⁻¹·b.
engine::Rotation3D rotationOnto(const Frame3D& a, const Frame3D& b) {
  // Undoes a and then applies b, so equal frames give the identity. Translations play no part;
  // callers turn a point with the result and take the translation from what remains.
  Frame3D inverse;
  engine::invertTransform3D(a, &inverse);
  engine::Rotation3D out;
  engine::composeRotations3D(inverse.rotation, b.rotation, &out);
  return out;
}

Point3D turned(const Point3D& p, const engine::Rotation3D& r) {
  Frame3D f;
  f.rotation = r;
  Point3D out;
  engine::transformVector3D(p, f, &out);
  return out;
}

// The turn by the rotation about the point.
Frame3D turnAbout(const engine::Rotation3D& r, const Point3D& centre) {
  // A point p goes to p·r + centre − centre·r, which for p = centre is the centre again, so the
  // turn leaves it where it is.
  Frame3D f;
  f.rotation = r;
  f.translation = centre - turned(centre, r);
  return f;
}

// The turn that stands a frame's z axis on the world's up direction, about
// the point; false (the identity) when it stands already.
bool levellingTurn(const Point3D& zAxis, const Point3D& centre, Frame3D* out) {
  *out = Frame3D{};
  Point3D axis;
  const float s = engine::unitNormal3D({0.0f, 0.0f, 1.0f}, zAxis, &axis);
  // With the two directions parallel there is no usable axis to turn about, so the identity set
  // above stays.
  if (s <= 1e-5f) return false;
  Frame3D rotation;
  // Rounding can bring s slightly above 1 when the z axis lies flat, and asin would then answer
  // NaN; hence the limit.
  engine::makeAxisRotation(axis, static_cast<float>(M_PI) - std::asin(std::min(s, 1.0f)), &rotation);
  *out = turnAbout(rotation.rotation, centre);
  return true;
}

// a is applied first and b second; chains such as composed(composed(p, a), align) depend on this
// order.
Frame3D composed(const Frame3D& a, const Frame3D& b) {
  Frame3D out;
  engine::composeTransforms3D(a, b, &out);
  return out;
}

void moveUnits(engine::EngineContext* workspace, bool* opened, Shelf& shelf, const Frame3D& move) {
  // Moves each member on its own, since every design has its own placement. The slots keep
  // pointers from an earlier collection, so a design is moved only while it is still in the scene.
  for (int s = 0; s < shelf.slotCount; ++s)
    for (FoldSelectionEntry* unit = shelf.slots[s].units; unit; unit = unit->nextGroup)
      for (FoldSelectionEntry* e = unit; e; e = e->nextMember)
        if (inScene(workspace, e->design)) moveShelfDesign(workspace, opened, e->design, move);
}

// The design groups renumbered for the removal of the designs at the given
// 1-based positions; groups left without a design are freed.
void renumberGroupsForRemoval(Scene3D* scene, std::vector<int32_t> removed) {
  // The highest position goes first, so the positions still to come keep their meaning. For a
  // group 3 to 6 losing 4 and 5, taking 5 gives 3 to 5 and taking 4 then gives 3 to 4.
  std::sort(removed.rbegin(), removed.rend());
  for (const int32_t number : removed)
    for (DesignGroup* g = scene->designGroups; g; g = g->next) {
      // The start moves only for a removal before it, the end also for a removal at it: when 3
      // leaves the group 3 to 6, the next design slides into place 3 and the group is 3 to 5. A
      // group 3 to 3 becomes 3 to 2, which the loop below takes as empty.
      if (g->firstDesign > number) --g->firstDesign;
      if (g->lastDesign >= number) --g->lastDesign;
    }
  for (DesignGroup** slot = &scene->designGroups; *slot;) {
    DesignGroup* g = *slot;
    if (g->lastDesign >= g->firstDesign) {
      slot = &g->next;
      continue;
    }
    *slot = g->next;
    // The group is cut from its followers first, because the freeing call takes a list and the
    // followers are still in use.
    g->next = nullptr;
    freeDesignGroupList(&g);
  }
}

}  // namespace

// Keeps the values ascending and distinct: with a tolerance of 0.5 the inputs 300, 0 and 0.3 leave
// 0 and 300. A value near one already held, or one that finds the array full, is dropped without
// notice. The array needs room for capacity values.
void insertDistinctValue(float value, float tolerance, float* values, int32_t* count, int32_t capacity) {
  for (int32_t i = 0; i < *count; ++i)
    if (std::fabs(values[i] - value) < tolerance) return;
  if (*count >= capacity) return;
  int32_t at = 0;
  while (at < *count && values[at] <= value) ++at;
  for (int32_t i = *count; i > at; --i) values[i] = values[i - 1];
  values[at] = value;
  ++*count;
}

void rebuildSlot(engine::EngineContext* workspace, const std::vector<FoldSelectionEntry*>& units,
                 const Frame3D& frame, ShelfSlot* slot) {
  // The runs are noted as pairs of designs before the slot's list is released, because the units
  // passed in may be that list's own entries. Such entries must not be used after the call. The
  // slot's first unit and its sizes stay as they were.
  std::vector<std::pair<SceneDesign*, SceneDesign*>> runs;
  for (const FoldSelectionEntry* unit : units) runs.emplace_back(unit->design, lastOfUnit(unit));
  releaseSelectionEntries(&slot->units);
  slot->unionBox = Box3D{};
  for (const auto& [first, last] : runs) {
    FoldSelectionEntry* unit = makeUnit(first, last);
    appendUnit(&slot->units, unit);
    growBox(unitBox(workspace, unit, frame), &slot->unionBox);
  }
}

// Measures the slots' union boxes again and derives the pitch from the tallest top. With the
// shelf's top at 20, the highest unit top at 320 and a top gap of 30, h is 300 and the pitch
// becomes 330. A shelf without a usable reference keeps its pitch and its boxes; an index out of
// range answers 0.
float measureShelfPitch(engine::EngineContext* workspace, int32_t i, bool useDisplayFace, bool forcePitch) {
  ShelfDisplay* record = recordOf(workspace);
  if (!record || i < 0 || i >= kMaxShelves) return 0.0f;
  Shelf& shelf = record->shelves[i];
  DisplayFrame frame;
  Box3D shelfBox;
  if (!shelfReference(workspace, shelf, useDisplayFace, &frame, &shelfBox)) return shelf.pitch;
  Box3D all;
  for (int s = 0; s < shelf.slotCount; ++s) {
    ShelfSlot& slot = shelf.slots[s];
    slot.unionBox = Box3D{};
    for (const FoldSelectionEntry* unit = slot.units; unit; unit = unit->nextGroup)
      growBox(unitBox(workspace, unit, frame.toWorld), &slot.unionBox);
    growBox(slot.unionBox, &all);
  }
  // Locked heights keep the pitch, but the union boxes have been brought up to date by now.
  if (record->heightsLocked) return shelf.pitch;
  if (shelf.slotCount > 0) {
    const float h = all.max.z - shelfBox.max.z;
    // Unless forced, the pitch only gives way to units that are taller than it; lower units leave
    // a larger pitch in place.
    if (forcePitch || h > shelf.pitch) shelf.pitch = h + record->topGap;
  } else if (shelf.pitch < engine::kPointTolerance) {
    shelf.pitch = kPitchUnset;
  }
  return shelf.pitch;
}

// Moves strays into the slots of shelf i that hold units like them and lie within reach. What
// finds no slot stays in the list, which still belongs to the caller.
void assignStrayProducts(engine::EngineContext* workspace, FoldSelectionEntry** strays, int32_t i) {
  ShelfDisplay* record = recordOf(workspace);
  if (!record || i < 0 || i >= kMaxShelves) return;
  Shelf& shelf = record->shelves[i];
  // Each unit taken widens its slot and can bring another stray into reach, so passes are repeated
  // until one moves nothing. With a slot ending at x = 300, a stray at 350 to 450 joins, and only
  // then is one starting at 500 within 80.1. Each repeat needs a stray taken out, so the loop
  // ends.
  for (bool moved = true; moved;) {
    moved = false;
    for (FoldSelectionEntry* unit = *strays; unit;) {
      // Read before the unit is unlinked, which clears its nextGroup.
      FoldSelectionEntry* next = unit->nextGroup;
      const Box3D box = unitBox(workspace, unit, record->displayFrame.toWorld);
      ShelfSlot* slot = nullptr;
      // Takes the latest slot of the same kind and tests the reach against that one only.
      for (int s = shelf.slotCount - 1; s >= 0 && !slot; --s)
        if (alike(shelf.slots[s].firstUnit, unit->design)) slot = &shelf.slots[s];
      if (slot) {
        const float tx = std::max(kStrayReach, 0.2f * extentX(box));
        const float ty = std::max(kStrayReach, 0.2f * extentY(box));
        const Box3D& u = slot->unionBox;
        if (box.min.x <= u.max.x + tx && box.max.x >= u.min.x - tx && box.min.y <= u.max.y + ty &&
            box.max.y >= u.min.y - ty) {
          unlinkUnit(strays, unit);
          appendUnit(&slot->units, unit);
          growBox(box, &slot->unionBox);
          moved = true;
        }
      }
      unit = next;
    }
  }
}

// Cuts a slot in two wherever neighbouring units along x stand too far apart, so that each run of
// units has its own columns and rows. A slot with several wide gaps is cut once per turn of the
// outer loop, which then reaches the new slot because slotCount has grown.
void splitSlotsAtGaps(engine::EngineContext* workspace, int32_t i) {
  ShelfDisplay* record = recordOf(workspace);
  if (!record || i < 0 || i >= kMaxShelves) return;
  Shelf& shelf = record->shelves[i];
  DisplayFrame reference = record->displayFrame;
  if (shelf.board && shelf.board->faces) faceDisplayFrame(shelf.board->faces, &reference);
  const Frame3D& frame = reference.toWorld;
  for (int s = 0; s < shelf.slotCount; ++s) {
    std::vector<std::pair<FoldSelectionEntry*, Box3D>> units;
    for (FoldSelectionEntry* unit = shelf.slots[s].units; unit; unit = unit->nextGroup)
      units.emplace_back(unit, unitBox(workspace, unit, frame));
    // Units with the same left edge, such as rows one behind the other, keep their order because
    // the sort is stable.
    std::stable_sort(units.begin(), units.end(),
                     [](const auto& a, const auto& b) { return a.second.min.x < b.second.min.x; });
    if (units.size() < 2) continue;
    // The leftmost unit gives the length. For units 100 long and a gap of 5 the threshold is 25 +
    // 10 = 35, so a space of 35 holds the slot together and one of 36 splits it.
    const float threshold = 0.25f * extentX(units.front().second) + 2.0f * record->gap;
    for (size_t k = 0; k + 1 < units.size(); ++k) {
      // When the shelf has no slot left, the units stay together in the slot they are in.
      if (units[k + 1].second.min.x - units[k].second.max.x <= threshold || shelf.slotCount >= kMaxShelfSlots)
        continue;
      for (int t = shelf.slotCount; t > s + 1; --t) {
        // The assignment copies the pointer to the units, so the source's pointer is cleared at
        // once; otherwise two slots would own one list and both would release it.
        shelf.slots[t] = shelf.slots[t - 1];
        shelf.slots[t - 1].units = nullptr;
      }
      ++shelf.slotCount;
      ShelfSlot& old = shelf.slots[s];
      ShelfSlot& split = shelf.slots[s + 1];
      // The new slot takes over the first unit and the sizes of the old one. Its units are cleared
      // because the list still belongs to the old slot, and rebuildSlot would release it.
      split = old;
      split.units = nullptr;
      std::vector<FoldSelectionEntry*> before, after;
      for (size_t m = 0; m < units.size(); ++m) (m <= k ? before : after).push_back(units[m].first);
      // The new slot's run is made before the old slot lets its list go.
      rebuildSlot(workspace, after, frame, &split);
      rebuildSlot(workspace, before, frame, &old);
      break;  // the walk goes on in the new slot
    }
  }
}

// Builds the slots of shelf i from nothing by testing the scene's designs against the shelf's top,
// then counts columns and rows and answers the pitch. Earlier pointers into the shelf's unit lists
// are invalid afterwards. Without a usable reference the shelf is left with no slots and its
// former pitch.
float collectShelfSlots(engine::EngineContext* workspace, int32_t i, bool useDisplayFace, bool forcePitch) {
  Scene3D* scene = sceneOf(workspace);
  ShelfDisplay* record = scene ? scene->shelves : nullptr;
  if (!record || i < 0 || i >= kMaxShelves) return 0.0f;
  Shelf& shelf = record->shelves[i];
  for (ShelfSlot& slot : shelf.slots) clearShelfSlot(&slot);
  shelf.slotCount = 0;
  DisplayFrame reference;
  Box3D shelfBox;
  if (!shelfReference(workspace, shelf, useDisplayFace, &reference, &shelfBox)) return shelf.pitch;
  SceneDesign* shelfDesign = findShelfDesign(workspace);
  FoldSelectionEntry* strays = nullptr;
  int32_t number = 0;
  for (SceneDesign* h = scene->designs; h; h = h->nextDesign) {
    // The 1-based position in the scene's list, which the design groups refer to; it has to be
    // counted before a design is skipped.
    ++number;
    if (isBoard(shelfDesign, h) || isDisplayPart(record, h)) continue;
    SceneDesign* last = h;
    const DesignGroup* group = nullptr;
    for (const DesignGroup* g = scene->designGroups; g && !group; g = g->next)
      if (number >= g->firstDesign && number <= g->lastDesign) group = g;
    // A group is handled once, at its first design: for a group 4 to 6 the design 4 makes a unit
    // of all three, and 5 and 6 are passed over. A group that starts with a board or a display
    // part gives no unit.
    if (group && number != group->firstDesign) continue;
    if (group) {
      int32_t at = number;
      for (SceneDesign* d = h; d && at <= group->lastDesign; d = d->nextDesign, ++at) last = d;
    }
    Box3D box;
    getDesignExtents(workspace, h, last, true, &reference.toWorld, &box);
    const bool rests = std::fabs(box.min.z - shelfBox.max.z) < kRestingDistance && box.max.z > shelfBox.max.z;
    if (!rests) continue;
    FoldSelectionEntry* unit = makeUnit(h, last);
    const float dx = extentX(box), dy = extentY(box);
    const bool onShelf = box.min.x < shelfBox.max.x - kFootprintShare * dx &&
                         box.max.x > shelfBox.min.x + kFootprintShare * dx &&
                         box.min.y < shelfBox.max.y - kFootprintShare * dy &&
                         box.max.y > shelfBox.min.y + kFootprintShare * dy;
    // The unit is at the right height but too little of it lies over the shelf; it can still join
    // a slot of its kind later.
    if (!onShelf) {
      appendUnit(&strays, unit);
      continue;
    }
    ShelfSlot* slot = nullptr;
    for (int s = shelf.slotCount - 1; s >= 0 && !slot; --s)
      if (alike(shelf.slots[s].firstUnit, h)) slot = &shelf.slots[s];
    // The first unit of a kind opens the slot and gives it its sizes. Once the slots are used up,
    // a unit of a new kind goes to the strays, finds no slot there either and is not recorded.
    if (!slot && shelf.slotCount < kMaxShelfSlots) {
      slot = &shelf.slots[shelf.slotCount++];
      slot->firstUnit = h;
      slot->lastPart = last;
      slot->unitHeight = box.max.z - box.min.z;
      slot->unitLength = dx;
      slot->unitDepth = dy;
      slot->firstBox = box;
      slot->unionBox = box;
    } else if (slot) {
      growBox(box, &slot->unionBox);
    }
    if (slot)
      appendUnit(&slot->units, unit);
    else
      appendUnit(&strays, unit);
  }
  // The strays wait until the slots are complete, and the splitting comes last because strays
  // widen the slots. Releasing the rest frees the entries only; the designs stay in the scene.
  assignStrayProducts(workspace, &strays, i);
  releaseSelectionEntries(&strays);
  splitSlotsAtGaps(workspace, i);

  const Point3D xAxis = reference.xAxis, yAxis = reference.yAxis;
  for (int s = 0; s < shelf.slotCount; ++s) {
    ShelfSlot& slot = shelf.slots[s];
    if (!slot.units) continue;
    // Origins are taken relative to the first unit and projected on the two axes. Six units at x
    // 0, 100, 200 and y 0, 80 give three columns and two rows.
    const Point3D origin = unitOrigin(slot.units->design);
    std::array<float, kMaxPositions> xs{}, ys{};
    int32_t nx = 0, ny = 0, units = 0;
    for (const FoldSelectionEntry* unit = slot.units; unit; unit = unit->nextGroup, ++units) {
      const Point3D v = unitOrigin(unit->design) - origin;
      insertDistinctValue(engine::dot(v, xAxis), kDistinctPosition, xs.data(), &nx, kMaxPositions);
      insertDistinctValue(engine::dot(v, yAxis), kDistinctPosition, ys.data(), &ny, kMaxPositions);
    }
    const float lengthShare = extentX(slot.unionBox) > 0.0f ? extentX(slot.firstBox) / extentX(slot.unionBox) : 1.0f;
    const float depthShare = extentY(slot.unionBox) > 0.0f ? extentY(slot.firstBox) / extentY(slot.unionBox) : 1.0f;
    // Staggered units show more positions than there are units, so the grid is reduced until it
    // can be filled, each time along the axis that takes the larger share of the slot. With 5
    // units, 3 by 3 positions and both shares 0.3 it goes from 3 by 3 to 3 by 2 and then 2 by 2.
    // Neither count falls below 1.
    while (units < nx * ny && (nx > 1 || ny > 1)) {
      if ((nx * lengthShare > ny * depthShare && nx > 1) || ny == 1)
        --nx;
      else
        --ny;
    }
    slot.columns = std::max(nx, 1);
    slot.rows = std::max(ny, 1);
  }
  return measureShelfPitch(workspace, i, useDisplayFace, forcePitch);
}

// Fills out with the shelf design and the copies stacked with it, the lowest top first, all
// measured in the shelf design's own frame, and answers how many there are. Without a shelf design
// it answers 0 and a zero axis.
int32_t collectShelfBoards(engine::EngineContext* workspace, ShelfCandidates* out, Point3D* yAxis) {
  *yAxis = {};
  Scene3D* scene = sceneOf(workspace);
  SceneDesign* s = findShelfDesign(workspace);
  if (!scene || !s) return 0;
  const Face* base = s->baseFace ? s->baseFace : s->faces;
  DisplayFrame f;
  faceDisplayFrame(base, &f);
  const Box3D sBox = designBoxIn(workspace, s, &f.toWorld);
  int32_t count = 0;
  // Inserts by the height of the top: boards met at 400, 0 and 800 end up as 0, 400, 800. A board
  // level with another goes after it.
  auto add = [&](SceneDesign* d, const Box3D& box) {
    if (count >= kMaxShelves) return;
    int32_t at = 0;
    while (at < count && (*out)[at].box.max.z <= box.max.z) ++at;
    for (int32_t k = count; k > at; --k) (*out)[k] = (*out)[k - 1];
    ShelfCandidate& entry = (*out)[at];
    entry = ShelfCandidate{};
    entry.frame = f;
    entry.box = box;
    entry.design = d;
    entry.face = d->faces;
    ++count;
  };
  add(s, sBox);
  // A copy belongs to the stack when its centre lies within the shelf design's length and at most
  // this far before or behind it. For a depth from 0 to 160 the reach is 180, so the centre may
  // lie from -180 to 340.
  const float reach = extentY(sBox) + 20.0f;
  for (SceneDesign* d = scene->designs; d && count < kMaxShelves; d = d->nextDesign) {
    if (d == s || !isBoard(s, d)) continue;
    const Box3D box = designBoxIn(workspace, d, &f.toWorld);
    const float cx = (box.min.x + box.max.x) / 2.0f, cy = (box.min.y + box.max.y) / 2.0f;
    if (cx > sBox.min.x && cx < sBox.max.x && cy >= sBox.min.y - reach && cy <= sBox.max.y + reach) add(d, box);
  }
  *yAxis = f.yAxis;
  return count;
}

// Expects the boards ascending, as collectShelfBoards gives them, with at least n entries filled.
void adoptShelfBoards(engine::EngineContext* workspace, const ShelfCandidates& boards, int32_t n) {
  ShelfDisplay* record = recordOf(workspace);
  if (!record) return;
  n = std::clamp(n, 0, kMaxShelves);
  record->shelfCount = n;
  for (int32_t i = 0; i < n; ++i) {
    record->shelves[i].board = boards[i].design;
    record->shelves[i].box = boards[i].box;
    // The pitch is the distance to the next top: tops at 0, 400 and 750 give 400 and 350. The
    // highest shelf has nothing above it and keeps its pitch.
    if (i < n - 1) record->shelves[i].pitch = boards[i + 1].box.max.z - boards[i].box.max.z;
  }
  // Lets refreshShelfDisplay treat the placement of the boards as given, so that it can bring the
  // display to them.
  record->adoptedFromBoards = 1;
}

// Deletes the boards that no shelf of the record holds.
void removeStrayBoards(engine::EngineContext* workspace) {
  Scene3D* scene = sceneOf(workspace);
  ShelfDisplay* record = scene ? scene->shelves : nullptr;
  SceneDesign* s = findShelfDesign(workspace);
  if (!record || !s) return;
  // The designs to delete are handed over in the scene's selection, so the present selection is
  // put aside here and given back at the end.
  FoldSelectionEntry* setAside = scene->selectedDesigns;
  scene->selectedDesigns = nullptr;
  bool anyBoard = false;
  for (int32_t i = 0; i < record->shelfCount; ++i) anyBoard = anyBoard || record->shelves[i].board;
  ShelfCandidates boards;
  Point3D axis;
  const int32_t collected = collectShelfBoards(workspace, &boards, &axis);
  // When no shelf has a board yet but the numbers agree, the boards are dealt out from the bottom
  // up. Without this each of them would count as a stray below and be deleted.
  if (!anyBoard && collected == record->shelfCount)
    for (int32_t i = 0; i < collected; ++i) record->shelves[i].board = boards[i].design;
  std::vector<int32_t> numbers;
  int32_t number = 0;
  FoldSelectionEntry** tail = &scene->selectedDesigns;
  for (SceneDesign* d = scene->designs; d; d = d->nextDesign) {
    ++number;
    if (!isBoard(s, d)) continue;
    bool held = false;
    for (int32_t i = 0; i < record->shelfCount; ++i) held = held || record->shelves[i].board == d;
    if (held) continue;
    FoldSelectionEntry* entry = newSelectionEntry();
    entry->design = d;
    *tail = entry;
    tail = &entry->nextGroup;
    numbers.push_back(number);
  }
  if (!numbers.empty()) {
    // Groups name their designs by position, and the collected numbers are positions before the
    // deletion.
    renumberGroupsForRemoval(scene, numbers);
    (void)deleteSceneDesigns(workspace, currentUndoStep(workspace), false, kFreeFaceSections, kDetachRemoved);
  }
  releaseSelectionEntries(&scene->selectedDesigns);
  scene->selectedDesigns = setAside;
}

// Gives shelves a board in two passes: first boards already in the scene go to shelves of a
// display, then the shelves still without one get a copy of the board below.
void fillMissingBoards(engine::EngineContext* workspace, bool* stepOpened) {
  Scene3D* scene = sceneOf(workspace);
  ShelfDisplay* record = scene ? scene->shelves : nullptr;
  SceneDesign* s = findShelfDesign(workspace);
  if (!record || !s || record->shelfCount == 0) return;
  bool ownStep = false;
  bool* opened = stepOpened ? stepOpened : &ownStep;
  for (int32_t i = 0; i < record->shelfCount; ++i) {
    Shelf& shelf = record->shelves[i];
    if (!shelf.displayDesign || shelf.board) continue;
    for (SceneDesign* d = scene->designs; d && !shelf.board; d = d->nextDesign) {
      if (!isBoard(s, d)) continue;
      bool lower = false;
      // A board held by a lower shelf is passed over, so two shelves filled here do not take the
      // same one.
      for (int32_t k = 0; k < i; ++k) lower = lower || record->shelves[k].board == d;
      if (!lower) shelf.board = d;
    }
  }
  // Starts at 1 because the lowest shelf has no board below to copy. Going upwards lets a copy
  // made for one shelf be the source for the next, lifted by the pitch of the shelf below it.
  for (int32_t i = 1; i < record->shelfCount; ++i) {
    Shelf& shelf = record->shelves[i];
    SceneDesign* below = record->shelves[i - 1].board;
    if (shelf.board || !below) continue;
    SceneDesign* copy = copySceneDesign(workspace, below, 0);
    if (!copy) continue;
    if (StateSnapshot* step = openShelfStep(workspace, opened)) recordAddedDesign(workspace, copy, step, false);
    translateDesign3D(workspace, copy, 0.0f, 0.0f, record->shelves[i - 1].pitch);
    bindDesignSections(workspace);
    shelf.board = copy;
  }
  // ownStep stays false when the caller gave a flag; ending the step is then the caller's task.
  if (ownStep) (void)trimUndoSnapshots(workspace);
}

// Gives the board's first face a rectangle of the record's length and width, with its corner at
// the origin.
void resizeBoard(engine::EngineContext* workspace, SceneDesign* board) {
  ShelfDisplay* record = recordOf(workspace);
  if (!record || !board || !board->faces) return;
  Face* face = board->faces;
  engine::ItemListPtr rectangle = engine::makeRectangle(0.0f, 0.0f, record->length, record->width);
  engine::setListType(rectangle.get(), 1);
  // The face holds its drawn outline as a plain pointer, so the old list is handed to kept, which
  // frees it at the end of the block. The copy is taken now because the rectangle itself is moved
  // into the face below. A face without a drawn outline gets none.
  if (face->displayOutline) {
    const engine::ItemListPtr kept(face->displayOutline);  // the old drawn copy goes
    face->displayOutline = engine::copyItemList(rectangle.get());
  }
  storeFaceOutline(workspace, board, face, std::move(rectangle));
  freeCopiesDisplayData(workspace, board);
  invalidateDesignDisplay(workspace, board);
}

bool boardLevelFrame(engine::EngineContext* workspace, SceneDesign* board, Frame3D* out) {
  (void)workspace;
  *out = Frame3D{};
  if (!board || !board->faces) return false;
  DisplayFrame f;
  faceDisplayFrame(board->faces, &f);
  const engine::BoundingBox box = faceSectionBox(board->faces);
  // Half the maxima is the centre of an outline that starts at 0, 0, as resizeBoard makes it.
  // Turning about it keeps the board in its place.
  const Point3D centre = facePointToWorld(board, board->faces, {box.xmax / 2.0f, box.ymax / 2.0f}, nullptr);
  return levellingTurn(f.zAxis, centre, out);
}

// Answers 0 when there is no record or the shelf design cannot be loaded, and otherwise 1, even if
// a copy further up could not be made.
int32_t buildShelfBoards(engine::EngineContext* workspace, bool* stepOpened) {
  Scene3D* scene = sceneOf(workspace);
  ShelfDisplay* record = scene ? scene->shelves : nullptr;
  if (!record) return 0;
  bool ownStep = false;
  bool* opened = stepOpened ? stepOpened : &ownStep;
  saveShelfGaps(workspace, record->gap, record->topGap);
  SceneDesign* s = findShelfDesign(workspace);
  bool loaded = false;
  // A shelf design already in the scene becomes the board of a single shelf that has none. The
  // shelf then rests on the board alone, so its slots and its link to a display face are cleared.
  if (s && record->shelfCount == 1 && !record->shelves[0].board) {
    Shelf& shelf = record->shelves[0];
    shelf.board = s;
    if (shelf.pitch < engine::kPointTolerance) shelf.pitch = record->defaultPitch;
    for (ShelfSlot& slot : shelf.slots) clearShelfSlot(&slot);
    shelf.slotCount = 0;
    shelf.face = nullptr;
    shelf.displayDesign = nullptr;
  }
  if (!s) {
    // Loading must not touch the undo steps; the new design is recorded further down, as one added
    // design.
    StateSnapshot* undo = scene->undoSteps;
    scene->undoSteps = nullptr;
    s = loadShelfDesign(workspace);
    scene->undoSteps = undo;
    if (!s) return 0;
    loaded = true;
    record->material.outside = s->outsideMaterial;
    record->material.inside = s->insideMaterial;
    record->caliper = s->caliper;
    record->materialName = s->boardName;
    if (record->shelfCount < 1) record->shelfCount = 1;
    Shelf& shelf = record->shelves[0];
    shelf.board = s;
    transformDesign3D(record->displayFrame.toWorld, s);
    const Box3D top = designBoxIn(workspace, s, &record->displayFrame.toWorld);
    // Brings the loaded board's low x and y edges and its top to those of the shelf's box. For a
    // box starting at 0, 0 with its top at 400 and a board starting at 10, 5 with its top at 3,
    // the shift is -10, -5, 397. It is measured along the display's axes and turned into world
    // directions before use.
    const Point3D shift{shelf.box.min.x - top.min.x, shelf.box.min.y - top.min.y, shelf.box.max.z - top.max.z};
    Frame3D move;
    engine::transformVector3D(shift, record->displayFrame.toWorld, &move.translation);
    transformDesign3D(move, s);
  }
  const engine::BoundingBox section = faceSectionBox(s->faces);
  // The record is made before the resize: a loaded board as an added design, an existing one with
  // its former state, so that undo can bring its old outline back. A board that has the record's
  // size within the tolerance is left alone.
  if (loaded) {
    if (StateSnapshot* step = openShelfStep(workspace, opened)) recordAddedDesign(workspace, s, step, false);
    resizeBoard(workspace, s);
  } else if (std::fabs(section.xmax - record->length) > engine::kPointTolerance ||
             std::fabs(section.ymax - record->width) > engine::kPointTolerance) {
    if (StateSnapshot* step = openShelfStep(workspace, opened)) recordDesignState(workspace, s, step);
    resizeBoard(workspace, s);
  }
  bindDesignSections(workspace);
  for (SceneDesign* d = scene->designs; d; d = d->nextDesign)
    if (isBoard(s, d)) rebindShelfDesignFaces(workspace, d);
  record->shelfCount = std::min(record->shelfCount, kMaxShelves);
  // Counts the boards from the bottom up to the first shelf without one; copying goes on from
  // there.
  int32_t present = 0;
  while (present < record->shelfCount && record->shelves[present].board) ++present;
  for (int32_t i = std::max(present, 1); i < record->shelfCount; ++i) {
    Shelf& shelf = record->shelves[i];
    Shelf& below = record->shelves[i - 1];
    if (shelf.pitch < engine::kPointTolerance) shelf.pitch = record->defaultPitch;
    // With free heights the chosen boxes give the pitch: tops at 400 and 750 make 350. This comes
    // before the copy is lifted, because the lift is below.pitch. Locked heights use the stored
    // pitch as it is.
    if (!record->heightsLocked) {
      below.pitch = shelf.box.max.z - below.box.max.z;
      applyShelfHeightVariable(workspace, i - 1);
    }
    SceneDesign* copy = below.board ? copySceneDesign(workspace, below.board, 0) : nullptr;
    // The next shelf would have no board below it to copy, so the building ends here.
    if (!copy) break;
    if (StateSnapshot* step = openShelfStep(workspace, opened)) recordAddedDesign(workspace, copy, step, false);
    translateDesign3D(workspace, copy, 0.0f, 0.0f, below.pitch);
    bindDesignSections(workspace);
    shelf.board = copy;
    invalidateDesignDisplay(workspace, copy);
    record->currentShelf = i;
    record->defaultPitch = shelf.pitch;
  }
  if (ownStep) (void)trimUndoSnapshots(workspace);
  endSceneBitmapDrag(scene);
  freeSceneShadow(workspace);
  return 1;
}

// Expects no particular state of the record: the steps below drop what has left the scene before
// they use it. Their order matters, because units are found by where they rest and so have to be
// collected before their shelf is moved.
void refreshShelfDisplay(engine::EngineContext* workspace, bool* stepOpened) {
  platform::StatusWord status;
  Scene3D* scene = sceneOf(workspace);
  ShelfDisplay* record = scene ? scene->shelves : nullptr;
  if (!record) return;
  bool ownStep = false;
  bool* opened = stepOpened ? stepOpened : &ownStep;
  engine::VariableWorkspace* store = &workspace->variables.store;

  // 1. The shelf design and the gaps.
  SceneDesign* s = findShelfDesign(workspace);
  if (record->defaultPitch < 1.0f) record->defaultPitch = kPitchUnset;
  float gap = 0.0f, topGap = 0.0f;
  // Gaps already defined as variables replace the record's; otherwise the variables are created
  // from the record.
  if (engine::getNumberVariable(store, status, "SHELF.GUT", gap) == 1) {
    (void)engine::getNumberVariable(store, status, "SHELF.VGUT", topGap);
    record->gap = gap;
    record->topGap = topGap;
  } else {
    saveShelfGaps(workspace, record->gap, record->topGap);
  }

  // 2. Where the shelves are.
  ShelfCandidates boards;
  Point3D boardAxis;
  const int32_t boardCount = collectShelfBoards(workspace, &boards, &boardAxis);
  bool takenFromBoards = false;
  SceneDesign* display = nullptr;
  if (record->shelves[0].displayDesign && s) {
    // The boards replace the record's shelves when their number differs or when they are turned
    // against the display; a product of 0.999 between the unit axes is an angle of about 2.6
    // degrees.
    if (boardCount > 0 && (boardCount != record->shelfCount ||
                           engine::dot(boardAxis, record->displayFrame.yAxis) < 0.999f)) {
      adoptShelfBoards(workspace, boards, boardCount);
      takenFromBoards = true;
    }
    display = record->shelves[0].displayDesign;
  } else {
    display = chooseDisplay(workspace);
  }

  // 3. The display and its boards.
  const bool present = inScene(workspace, display);
  if (present && s) fillMissingBoards(workspace, opened);

  // 4. Boards that left the scene.
  int32_t lowest = -1;
  for (int32_t i = 0; i < record->shelfCount; ++i)
    if (record->shelves[i].board && !inScene(workspace, record->shelves[i].board)) {
      record->shelves[i].board = nullptr;
      if (lowest < 0) lowest = i;
    }
  if (lowest >= 0) {
    // With boards enough to cover the lowest shelf that lost its own, the shelves are dealt out
    // again from the collected boards; otherwise the display ends below that shelf. With four
    // shelves, shelf 1 emptied and three boards collected, three shelves remain; with one board
    // collected, one does.
    if (boardCount > lowest) {
      record->shelfCount = boardCount;
      for (int32_t i = 0; i < boardCount; ++i) {
        record->shelves[i].board = boards[i].design;
        record->shelves[i].box = boards[i].box;
      }
    } else {
      record->shelfCount = lowest;
    }
  }

  // 5.
  if (present && s) removeStrayBoards(workspace);

  // 6. In shelf mode the boards set the pitches.
  if (record->displayMode == 0 && record->shelves[0].board) {
    for (int32_t i = 1; i < record->shelfCount; ++i) {
      Shelf& shelf = record->shelves[i];
      Shelf& below = record->shelves[i - 1];
      if (!shelf.board || !below.board) continue;
      // Both boxes are measured without a frame, so their heights compare directly. A difference
      // of 1 or less, as with boards at one height or in reverse order, leaves the stored pitch.
      shelf.box = designBoxIn(workspace, shelf.board, nullptr);
      below.box = designBoxIn(workspace, below.board, nullptr);
      if (shelf.box.max.z - below.box.max.z > 1.0f) below.pitch = shelf.box.max.z - below.box.max.z;
    }
  }

  // 7. The display stood upright and the boards laid on its shelves.
  DisplayFrame frame;
  bool withDisplay = present && computeDisplayFrame(workspace, display, &frame);
  bool skipShelfDesignPass = false;
  if (withDisplay) {
    record->displayFrame = frame;
    Frame3D level;
    const Point3D centre = engine::midPoint(frame.box.min, frame.box.max);
    const bool levelled = levellingTurn(frame.zAxis, centre, &level) && !isIdentityFrame(level);
    std::vector<SceneDesign*> group;
    collectDisplayGroup(workspace, display, &group);
    // The units have to be collected while the display still stands where they rest on it. Once it
    // has been turned, the resting test would no longer find them and they would be left behind.
    for (int32_t i = 0; i < record->shelfCount; ++i) (void)collectShelfSlots(workspace, i, true, false);
    if (levelled) {
      for (SceneDesign* d : group) moveShelfDesign(workspace, opened, d, level);
      for (int32_t i = 0; i < record->shelfCount; ++i) moveUnits(workspace, opened, record->shelves[i], level);
      // The display has moved, so the choice and the frame made from its old placement no longer
      // hold.
      display = chooseDisplay(workspace);
      if (!display || !computeDisplayFrame(workspace, display, &frame)) withDisplay = false;
    }
    if (withDisplay && !s) {
      // Without a shelf design the display alone defines the shelves; the flag skips both the pass
      // over the boards and the one for a scene without a shelf design.
      record->displayFrame = frame;
      skipShelfDesignPass = true;
    } else if (withDisplay) {
      ShelfCandidates found;
      const int32_t foundCount = findDisplayShelves(workspace, display, &found);
      for (int32_t i = 0; i < record->shelfCount; ++i) {
        Shelf& shelf = record->shelves[i];
        // A face index of 0 means the face is no longer one of the design's, so the pointer must
        // not be used. The shelf then has no face and is passed over below.
        if (shelf.displayDesign &&
            (!inScene(workspace, shelf.displayDesign) || getFaceIndex(shelf.displayDesign, shelf.face) == 0)) {
          shelf.displayDesign = nullptr;
          shelf.face = nullptr;
        }
        if (!shelf.board || !shelf.face || !shelf.board->faces) continue;
        DisplayFrame b;
        faceDisplayFrame(shelf.board->faces, &b);
        const engine::BoundingBox faceBox = faceSectionBox(shelf.face);
        Point3D target = facePointToWorld(shelf.displayDesign, shelf.face, boxCentre(faceBox), nullptr);
        target.z += shelf.displayDesign->caliper / 2.0f;
        // If the boards were not just adopted and there are enough of them, the target is the top
        // centre of the shelf found on the display instead of the raised centre of its face.
        if (!takenFromBoards && record->shelfCount <= boardCount && i < foundCount) {
          shelf.box = found[i].box;
          DisplayFrame own;
          if (computeDisplayFrame(workspace, shelf.displayDesign, &own)) {
            const Point3D top{(shelf.box.min.x + shelf.box.max.x) / 2.0f, (shelf.box.min.y + shelf.box.max.y) / 2.0f,
                              shelf.box.max.z};
            engine::transformPoint3D(top, own.toWorld, &target);
          }
        }
        const engine::BoundingBox boardBox = faceSectionBox(shelf.board->faces);
        Point3D source = facePointToWorld(shelf.board, shelf.board->faces, boxCentre(boardBox), nullptr);
        source.z += shelf.board->caliper / 2.0f;
        // The board's centre is turned first, and the translation is what is then missing to the
        // target. Without a turn, a source at 100, 50, 20 and a target at 100, 50, 420 give 0, 0,
        // 400.
        const engine::Rotation3D r = rotationOnto(b.toWorld, record->displayFrame.toWorld);
        source = turned(source, r);
        Frame3D move;
        move.rotation = r;
        move.translation = target - source;
        // If the boards were not adopted, they go to the display. If they were, they still move
        // when the display was levelled or in display mode; in the remaining case the display
        // comes to the boards.
        if (record->adoptedFromBoards == 0) {
          if (!isIdentityFrame(move)) moveShelfDesign(workspace, opened, shelf.board, move);
        } else if (levelled || record->displayMode) {
          // Adopted boards keep their height, unless the levelling has changed where the shelves
          // are.
          if (!levelled) move.translation.z = 0.0f;
          moveShelfDesign(workspace, opened, shelf.board, move);
        } else if (!isIdentityFrame(move)) {
          // The inverse move takes the whole display group to this board. One such move settles
          // the relation for the group as a whole, so the loop ends with it.
          Frame3D back;
          engine::invertTransform3D(move, &back);
          for (SceneDesign* d : group) moveShelfDesign(workspace, opened, d, back);
          record->displayFrame = b;
          break;
        }
      }
    }
  }
  if (!withDisplay && record->displayMode) {
    // 8. The display is gone.
    record->displayMode = 0;
    // If there is a shelf design, the next step counts the shelves again from its boards.
    record->shelfCount = 0;
    record->length = 0.0f;
    record->displayParts.clear();
    record->displayPartsAllocated = false;
    if (engine::isVariableDefined(store, status, "SHELF.CANV$"))
      (void)engine::deleteVariable(store, status, "SHELF.CANV$");
  }

  // 9. The pass over the shelf design and its boards.
  if (s && !skipShelfDesignPass && s->faces) {
    const engine::BoundingBox sBox = faceSectionBox(s->faces);
    record->length = sBox.xmax;
    record->width = sBox.ymax;
    record->material.outside = s->outsideMaterial;
    record->material.inside = s->insideMaterial;
    record->caliper = s->caliper;
    faceDisplayFrame(s->faces, &record->displayFrame);
    // Taken before any board moves and then used for each of them; it is the identity when the
    // shelf design is level.
    Frame3D p;
    (void)boardLevelFrame(workspace, s, &p);
    if (!withDisplay) {
      ShelfCandidates collected;
      Point3D axis;
      const int32_t n = collectShelfBoards(workspace, &collected, &axis);
      const int32_t former = record->shelfCount;
      int32_t given = 0;
      for (SceneDesign* d = scene->designs; d && given < kMaxShelves; d = d->nextDesign) {
        if (!isBoard(s, d)) continue;
        Shelf& shelf = record->shelves[given];
        // A shelf without a pitch also has it forced from the height of its units, by passing this
        // flag on to collectShelfSlots.
        const bool unset = shelf.pitch < 1.0f;
        if (unset) shelf.pitch = kPitchUnset;
        // If as many boards were collected as there were shelves, they are taken from the bottom
        // up; otherwise in the order of the scene's list.
        if (n == former) {
          if (given >= n) {
            shelf.board = nullptr;
            break;
          }
          shelf.board = collected[given].design;
        } else {
          shelf.board = d;
        }
        shelf.slotCount = 0;
        ++given;
        (void)collectShelfSlots(workspace, given - 1, false, unset);
      }
      record->shelfCount = given;
      record->defaultPitch = record->shelves[0].pitch;
    }
    for (int32_t i = 0; i < record->shelfCount; ++i) {
      SceneDesign* b = record->shelves[i].board;
      if (!b || !b->faces) continue;
      // Adopted boards keep their height.
      if (record->adoptedFromBoards) p.translation.z = 0.0f;
      if (!withDisplay && !isIdentityFrame(p)) moveShelfDesign(workspace, opened, b, p);
      Frame3D q = p;
      if (i == 0) {
        faceDisplayFrame(b->faces, &record->displayFrame);
      } else {
        // A higher board is levelled by itself and then set parallel to the shelf design and
        // straight above it.
        Frame3D a;
        if (boardLevelFrame(workspace, b, &a)) moveShelfDesign(workspace, opened, b, a);
        const engine::Point2D mid = boxCentre(faceSectionBox(s->faces));
        Point3D n;
        const Point3D c0 = facePointToWorld(s, s->faces, mid, &n);
        const Point3D ci = facePointToWorld(b, b->faces, mid, nullptr);
        // Keeps only the board's distance along the normal. With c0 at 400, 80, 0, the normal
        // upwards and ci at 410, 95, 350, the board's centre goes to 400, 80, 350.
        const Point3D onNormal = c0 + n * engine::dot(ci - c0, n);
        Frame3D align;
        align.rotation = rotationOnto(composed(b->faces->frame, b->frame), composed(s->faces->frame, s->frame));
        align.translation = onNormal - turned(ci, align.rotation);
        moveShelfDesign(workspace, opened, b, align);
        // The moves in the order the board made them, so that the units standing on it can follow
        // in one move. Where a was not needed it is the identity.
        q = composed(composed(p, a), align);
      }
      if (!withDisplay && !isIdentityFrame(q)) moveUnits(workspace, opened, record->shelves[i], q);
    }
    // The boards and the frame have changed since the last collection, so the slots are measured
    // again.
    for (int32_t i = 0; i < record->shelfCount; ++i) (void)collectShelfSlots(workspace, i, false, false);
  }

  // 10. Without a shelf design.
  if (!s && !skipShelfDesignPass) {
    if (!withDisplay) {
      record->material = ShelfMaterial{};
      for (MaterialColours* m : {&record->material.outside, &record->material.inside}) m->baseColour = kPlainBoardColour;
      record->material.surfaceValues = {kPlainBoardValue, kPlainBoardValue};
      record->material.pair = {2, 1};
      record->caliper = kPlainBoardCaliper;
      record->materialName = "B";
      // A size already in the record is kept; these values only fill an empty one.
      if (record->length <= 0.0f) {
        record->length = 800.0f;
        record->width = 160.0f;
      }
    } else {
      float deepest = 0.0f;
      for (int32_t i = 0; i < record->shelfCount; ++i)
        for (int k = 0; k < record->shelves[i].slotCount; ++k)
          deepest = std::max(deepest, extentY(record->shelves[i].slots[k].unionBox));
      const float caliper = display ? display->caliper : 0.0f;
      // The width follows the deepest slot only for a small excess. With a width of 160 and a
      // caliper of 3 the limit is 166.5: a depth of 165 is taken over, one of 170 is not.
      if (record->width < deepest && deepest < record->width + 2.0f * caliper + 0.5f) record->width = deepest;
    }
  }

  // 11. The pitches from the shelves' tops.
  float lastTop = 0.0f;
  // Each shelf from the second on sets the pitch of the one below, so the highest keeps its own.
  // The first shelf without a face or board ends the walk, and the pitches from there on stay as
  // they are.
  for (int32_t i = 0; i < record->shelfCount; ++i) {
    Shelf& shelf = record->shelves[i];
    float top = 0.0f;
    if (record->displayMode) {
      if (!shelf.face || !shelf.displayDesign) break;
      Box3D box;
      faceBoxInFrame(shelf.displayDesign, shelf.face, nullptr, &record->displayFrame.toDisplay, &box);
      top = box.max.z;
    } else {
      if (!shelf.board) break;
      top = designBoxIn(workspace, shelf.board, &record->displayFrame.toWorld).max.z;
    }
    if (i >= 1) {
      record->shelves[i - 1].pitch = top - lastTop;
      applyShelfHeightVariable(workspace, i - 1);
      // The default for new shelves follows the pitch of the current shelf.
      if (i - 1 == record->currentShelf) record->defaultPitch = record->shelves[i - 1].pitch;
    }
    lastTop = top;
  }

  // 12.
  for (int32_t i = std::max(record->shelfCount, 0); i < kMaxShelves; ++i) initShelf(&record->shelves[i]);
  record->laidOut = 1;
  if (ownStep) (void)trimUndoSnapshots(workspace);
}

}  // namespace fold
