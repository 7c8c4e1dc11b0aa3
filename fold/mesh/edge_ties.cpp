/*
 * Ties the points of a face's edge table to the folds they lie on, and uses those ties to follow a
 * fold's middle on the folded mesh. buildFaceEdgeTable collects the outline points on fold lines,
 * and tieEdgeEntriesToFolds then gives each entry its fold, foot, normal and depth and clears the
 * fold ties. mapFoldMiddleOnMesh works out a tie when it is first asked for and reads the current
 * vertices at each call. prepareFaceFoldProfiles matches the table's folds to a design and stores
 * angles, profiles and entry directions. Fold indexes refer to the table's fold list, so entries,
 * ties, angles and profiles must be renewed together with it.
 */
#include "fold/mesh/edge_ties.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/base/frame3d.h"
#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/list_editing.h"
#include "engine/kernel/loops.h"
#include "fold/creases/bend_profiles.h"
#include "fold/mesh/face_vertices.h"
#include "fold/model/display_node.h"
#include "fold/model/edge_table.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_check.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene_design.h"
#include "fold/placement/face_mapping.h"
#include "fold/placement/face_placement.h"
#include "fold/placement/fold_thickness.h"
#include "fold/scene/scene_lookups.h"

namespace fold {

namespace {

using engine::Item;
using engine::LineItem;
using engine::Point2D;
using engine::Point3D;

constexpr float kSamePoint = engine::kPointTolerance;
constexpr float kTwoFoldGap = 0.02f;    // a second fold this much farther still names the entry
constexpr float kLoopClearance = 0.1f;  // a fold's usable line stops this short of its first loop
constexpr float kFarDepth = 1.5f;       // in calipers: beyond it an entry lies clear of its fold
constexpr float kMiddleSnap = 0.05f;    // a recomputed fold middle snaps to an element start
constexpr int16_t kCreaseType = 2;
constexpr int16_t kCornerCreaseType = 3;
constexpr int16_t kPartialCutType = 4;
constexpr int16_t kBendType = 9;
constexpr int16_t kOneSidedCreaseType = 206;
constexpr int16_t kSlitTypeA = 108;
constexpr int16_t kSlitTypeB = 109;

const LineItem* lineOf(const Item* item) {
  return item && item->kind == engine::ItemKind::Line ? static_cast<const LineItem*>(item) : nullptr;
}

// An item that is not a line answers its start point, so it adds no extent of its own.
Point2D endOf(const Item* item) {
  if (const LineItem* l = lineOf(item)) return l->geometry.end;
  return engine::itemStartPointValue(item);
}

float listLength(const Item* list) {
  float total = 0.0f;
  for (const Item* e = list; e; e = e->next) total += engine::itemLength(e);
  return total;
}

// The point at distance d along the list (its end when d runs past it).
Point2D pointAlong(const Item* list, float d) {
  // With elements of 4 and 6, d = 5 gives the point 1 into the second. A negative d gives the
  // start, and an empty list gives (0, 0).
  Point2D last{};
  for (const Item* e = list; e; e = e->next) {
    const float length = engine::itemLength(e);
    last = endOf(e);
    if (d <= length) {
      if (const LineItem* l = lineOf(e)) {
        Point2D p;
        engine::pointAtDistanceOnSegment(l->geometry, std::max(0.0f, d), p);
        return p;
      }
      return engine::itemStartPointValue(e);
    }
    d -= length;
  }
  return last;
}

// Unit tangent of the item at p; (0, 0) for an item that is no line or arc.
Point2D tangentAt(const Item* item, Point2D p) {
  Point2D t{};
  if (const LineItem* l = lineOf(item)) engine::segmentTangentAt(l->geometry, p, t);
  return t;
}

// The left normal of the item at p: into the face for an item running
// with the face's counterclockwise outline.
Point2D normalAt(const Item* item, Point2D p) {
  const Point2D t = tangentAt(item, p);
  // A quarter turn to the left: a tangent of (1, 0) gives (0, 1).
  return Point2D{-t.y, t.x};
}

int16_t foldLineType(const Fold* fold) {
  // The first element's type stands for the whole fold; a fold without elements counts as a
  // crease.
  return fold->lineItems ? engine::itemLineType(fold->lineItems) : kCreaseType;
}

bool isPreset(const Fold* fold) {
  return fold && std::fabs(fold->presetAngle) > kPresetAngleMinimum;
}

// The fold's middle: half its elements' length along them (half-way from
// start to end without elements).
Point2D foldMiddle(const Fold* fold) {
  if (!fold->lineItems) return engine::midPoint(fold->start, fold->end);
  return pointAlong(fold->lineItems, listLength(fold->lineItems) / 2);
}

float alongList(const Item* list, Point2D p) {
  Point2D nearest;
  float along = 0.0f;
  engine::nearestItemInList(list, p, &nearest, &along);
  return along;
}

// Drops what lies past `cut` along the list, shortening the straight item
// that crosses it.
void cutListAt(Item** list, float cut) {
  // Three cases per item: one that ends before the cut is kept, one that starts at or after it is
  // freed with all that follow, and one that crosses it is the last to stay. With items of 4 and 6
  // and a cut at 5, the second keeps a length of 1. A cut at or below 0 empties the list.
  float at = 0.0f;
  for (Item** slot = list; *slot; slot = &(*slot)->next) {
    Item* e = *slot;
    const float length = engine::itemLength(e);
    if (at + length <= cut) {
      at += length;
      continue;
    }
    if (at >= cut) {
      engine::freeItemList(slot);
      return;
    }
    LineItem* l = e->kind == engine::ItemKind::Line ? static_cast<LineItem*>(e) : nullptr;
    // An arc that crosses the cut is kept whole. For a straight item the stored length must change
    // with the end point, since later measures along the list rely on it.
    if (l && l->geometry.radius <= 0.0f) {
      engine::pointAtDistanceOnSegment(l->geometry, cut - at, l->geometry.end);
      l->geometry.length = cut - at;
    }
    engine::freeItemList(&e->next);
    return;
  }
}

// A working copy of the fold's line as it bounds the face: stopped short of
// the fold's first loop, items within a loop's span without a line type,
// and running the way the face's outline runs by its middle.
engine::ItemListPtr foldLineCopy(const Fold* fold, const Face* face) {
  engine::ItemListPtr held;
  if (fold->lineItems) {
    held = engine::copyItemListPtr(fold->lineItems);
  } else {
    // A fold without elements gets a straight line with a crease type, so that it takes part in
    // the nearest search like any typed element.
    LineItem* line = engine::makeLine(fold->start, fold->end);
    line->typeCode = kCreaseType;
    held.reset(line);
  }
  // A reference to the owner's head pointer: cutting or reversing may change the first item, and
  // the owner must hold the new one.
  Item*& copy = *held.head();  // edited in place
  bool first = true;
  for (const engine::Loop* loop = fold->loops; loop; loop = loop->next) {
    if (!loop->items) continue;
    const Item* last = loop->items;
    while (last->next) last = last->next;
    const float a = alongList(copy, engine::itemStartPointValue(loop->items));
    const float b = alongList(copy, endOf(last));
    // The first loop that has items shortens the copy; later loops are measured on the shortened
    // copy and clear line types only.
    if (first) {
      cutListAt(&copy, a - kLoopClearance);
      first = false;
    }
    float at = 0.0f;
    for (Item* e = copy; e; e = e->next) {
      const float length = engine::itemLength(e);
      const float middle = at + length / 2;
      // An item is judged by its middle, so one that reaches only slightly into the loop's span
      // keeps its type. Untyped items remain as a fallback for the nearest search.
      if (middle > std::min(a, b) && middle < std::max(a, b)) e->typeCode = 0;
      at += length;
    }
  }
  // The cut may have removed everything, and without an outline there is no direction to compare
  // with.
  if (!copy || !face->outline) return held;
  const Point2D middle = pointAlong(copy, listLength(copy) / 2);
  Point2D onOutline;
  float along = 0.0f;
  const Item* edge = engine::nearestItemInList(face->outline, middle, &onOutline, &along);
  Point2D onCopy;
  const Item* onItem = engine::nearestItemInList(copy, middle, &onCopy, &along);
  const Point2D a = tangentAt(edge, onOutline);
  const Point2D b = tangentAt(onItem, onCopy);
  // Opposite tangents mean that the copy runs against the outline. Turning it round makes the left
  // normals taken from it in tieEntry point into the face.
  if (dot(a, b) < 0.0f) engine::reverseItemChain(&copy);
  return held;
}

struct FoldCopy {
  Fold* fold = nullptr;
  engine::ItemListPtr line;
};

struct Nearest {
  int16_t fold = kNoEdgeFold;
  const Item* item = nullptr;
  Point2D foot;
  float distance = 1e10f;
};

// The nearest item of the copy (those with a line type first) and the foot
// of p on it.
Nearest nearestOnCopy(const FoldCopy& copy, Point2D p, int16_t index) {
  Nearest n;
  n.fold = index;
  float along = 0.0f;
  n.item = engine::nearestLineItemInList(copy.line.get(), p, &n.foot, &along);
  // Untyped items count only when the copy has no typed one. For an empty copy the item stays null
  // and the distance huge, and tieEntry passes over it.
  if (!n.item) n.item = engine::nearestItemInList(copy.line.get(), p, &n.foot, &along);
  if (n.item) n.distance = engine::hypotLength(p - n.foot);
  return n;
}

Point2D tablePoint(const FaceEdgeTable& table, int32_t index, const char* label) {
  indexCheck(index, table.pointCount, label);
  return table.points[index];
}

// The entry's last point across the bend (its own point without one).
int32_t lastIndexedPoint(const EdgeEntry& entry) {
  // The indexes are read from the far end, negative ones being unused, so the first hit is the
  // point farthest along the list.
  for (int k = 3; k >= 0; --k)
    if (entry.morePointIndexes[size_t(k)] >= 0) return entry.morePointIndexes[size_t(k)];
  return entry.pointIndex;
}

float mean(const std::array<float, 6>& values) {
  float sum = 0.0f;
  for (float v : values) sum += v;
  return sum / 6.0f;
}

void resetFolds(FaceEdgeTable* table, const std::vector<Fold*>& folds) {
  // Checked before the count is narrowed to 16 bits. The old array is freed but not the folds in
  // it, which belong to the design.
  foldCheck(folds.size() > size_t(kMaxEdgeTableFolds), "edgefoldn");
  freeBuffer(&table->folds);
  table->foldCount = uint16_t(folds.size());
  table->folds = newArray<Fold*>(folds.size());
  std::copy(folds.begin(), folds.end(), table->folds);
}

std::vector<Fold*> foldsOfFace(const SceneDesign* design, const Face* face) {
  std::vector<Fold*> folds;
  // The design's list order fixes the fold indexes stored in entries and ties.
  for (Fold* f = design->folds; f; f = f->nextFold)
    if (f->face1 == face || f->face2 == face) {
      foldCheck(folds.size() >= size_t(kMaxEdgeTableFolds), "edgefoldn");
      folds.push_back(f);
    }
  return folds;
}

// Finds the fold nearest the entry's point, with a possible second one at a corner, then the foot
// and normal on it, and last the depth ratio. The table's bend offsets must already be set.
void tieEntry(engine::EngineContext* workspace, const SceneDesign* design, FaceEdgeTable& table,
              const std::vector<FoldCopy>& copies, const engine::Item* oneSided, float g, EdgeEntry* entry) {
  const Point2D p = tablePoint(table, entry->pointIndex, "edgepnt");
  Nearest first, second;
  for (size_t k = 0; k < copies.size(); ++k) {
    const Nearest n = nearestOnCopy(copies[k], p, int16_t(k));
    if (!n.item) continue;
    // The comparison is strict, so of two folds equally far the earlier in the list comes first
    // and the other becomes the second.
    if (n.distance < first.distance) {
      second = first;
      first = n;
    } else if (n.distance < second.distance) {
      second = n;
    }
  }
  entry->foldIndex = first.fold;
  entry->secondFoldIndex = kNoEdgeFold;
  // The type comes from the nearest element, which may differ from the fold's first element.
  entry->lineType = first.item ? first.item->typeCode : 0;
  entry->foldNormal = Point2D{};
  entry->depthRatio = 1.0f;
  if (first.fold < 0) {
    entry->foldPoint = p;
    return;
  }
  // A point 0.50 from one fold and 0.51 from another belongs to both; at 0.53 it belongs to the
  // first alone.
  const bool twoFolds = second.fold >= 0 && second.distance - first.distance <= kTwoFoldGap;
  const Fold* fold = copies[size_t(first.fold)].fold;
  if (twoFolds || isPreset(fold)) {
    // At a corner of two folds, or on a preset fold, no single foot is used: the entry's own point
    // stands in and the normal stays zero.
    entry->foldPoint = p;
  } else {
    entry->foldPoint = first.foot;
    entry->foldNormal = normalAt(first.item, first.foot);
    for (const Item* c = oneSided; c; c = c->next) {
      // A one-sided crease running through the point overrides the foot and normal of the fold;
      // the first that fits is taken.
      if (c->typeCode != kOneSidedCreaseType || !lineOf(c)) continue;
      Point2D foot;
      float along = 0.0f, off = 0.0f;
      engine::nearestPointOnItem(p, *c, &foot, &along, &off);
      if (off > kSamePoint) continue;
      entry->foldPoint = foot;
      entry->foldNormal = normalAt(c, foot);
      break;
    }
  }
  if (twoFolds) {
    const int16_t secondType = second.item->typeCode;
    // A corner crease goes first even when it is slightly farther away. The local fold changes
    // with it, because the offsets below are read from that fold.
    if (secondType == kCornerCreaseType && entry->lineType != kCornerCreaseType) {
      entry->foldIndex = second.fold;
      entry->lineType = secondType;
      entry->secondFoldIndex = first.fold;
      fold = copies[size_t(second.fold)].fold;
    } else {
      entry->secondFoldIndex = second.fold;
    }
  }

  // How deep into the fold's edge band the entry lies.
  const int16_t type = entry->lineType;
  EdgeOffsets own{};
  const bool ownOffsets = foldEdgeOffsets(workspace, design, type, fold, &own);
  // The flat crease's offset is the default and also stands in when a fold's own offsets can't be
  // found.
  float offset = g;
  if (type == kPartialCutType || type == kBendType)
    offset = mean(table.bendOffsets);
  else if ((isPreset(fold) || type == kOneSidedCreaseType || type == kSlitTypeA || type == kSlitTypeB) &&
           ownOffsets)
    offset = own[1];
  if (isPreset(fold)) {
    // On a preset fold the depth is measured to the entry's last point across the bend, as a share
    // of the fold's last offset. Without a usable offset the ratio is 1.
    const float d =
        engine::hypotLength(tablePoint(table, lastIndexedPoint(*entry), "edgepnt") - entry->foldPoint);
    const float last = ownOffsets ? own[5] : 0.0f;
    entry->depthRatio = last > 1e-6f ? d / last : 1.0f;
    return;
  }
  const float d =
      engine::hypotLength(tablePoint(table, entry->innerPointIndex, "edgepnt") - entry->foldPoint);
  // With caliper 3 and an offset of 1.5, an inner point 0.75 from the fold gives 0.5, while one 5
  // away is beyond 4.5 and gives 1. With no offset the ratio is 0 on the fold and 1 off it.
  if (d > kFarDepth * design->caliper)
    entry->depthRatio = 1.0f;
  else
    entry->depthRatio = offset > 1e-6f ? d / offset : (d > 0.0f ? 1.0f : 0.0f);
}

// The entries a fold's middle is tied among: those of the fold alone when
// they lie on both sides of its line, else every entry naming it.
std::vector<int32_t> tieCandidates(const FaceEdgeTable& table, int32_t foldIndex, Point2D origin,
                                   Point2D dir) {
  std::vector<int32_t> alone;
  bool left = false, right = false;
  for (int32_t i = 0; i < table.entryCount; ++i) {
    const EdgeEntry& e = table.entries[i];
    if (e.foldIndex != foldIndex || e.secondFoldIndex >= 0) continue;
    alone.push_back(i);
    const Point2D p = tablePoint(table, e.pointIndex, "edgepnt");
    // The cross product with a unit direction is the signed distance from the line, positive on
    // the left, so it can be compared with the point tolerance.
    const float side = dir.x * (p.y - origin.y) - dir.y * (p.x - origin.x);
    if (side > kSamePoint) left = true;
    if (side < -kSamePoint) right = true;
  }
  if (left && right) return alone;
  std::vector<int32_t> all;
  for (int32_t i = 0; i < table.entryCount; ++i)
    if (table.entries[i].foldIndex == foldIndex || table.entries[i].secondFoldIndex == foldIndex)
      all.push_back(i);
  return all;
}

FoldTie findFoldTie(const FaceEdgeTable& table, int32_t foldIndex) {
  const Fold* fold = table.folds[foldIndex];
  // Entry -1 means that no tie was found. It also differs from the all-zero state, so the search
  // is not repeated for such a fold.
  FoldTie tie{-1, -1, 1.0f};
  if (!fold) return tie;
  const Point2D m = foldMiddle(fold);
  Point2D dir = fold->end - fold->start;
  const float length = engine::hypotLength(dir);
  // A fold whose ends coincide keeps a direction close to zero. All signed distances are then
  // about zero, and the nearest entry alone becomes the tie.
  if (length > 1e-7f) dir = Point2D{dir.x / length, dir.y / length};
  const std::vector<int32_t> candidates = tieCandidates(table, foldIndex, m, dir);
  auto pointOf = [&](int32_t i) { return tablePoint(table, table.entries[i].pointIndex, "edgepnt"); };
  auto alongOf = [&](int32_t i) {
    const Point2D p = pointOf(i);
    return (p.x - m.x) * dir.x + (p.y - m.y) * dir.y;
  };
  float best = 1e30f;
  for (int32_t i : candidates) {
    const float d = engine::hypotLength(pointOf(i) - m);
    if (d < best) {
      best = d;
      tie.entry = i;
    }
  }
  if (tie.entry < 0) return tie;
  const float e1 = alongOf(tie.entry);
  // The nearest entry already lies at the middle, measured along the fold, so it needs no partner
  // and keeps weight 1.
  if (std::fabs(e1) <= kSamePoint) return tie;
  best = 1e30f;
  for (int32_t i : candidates) {
    const float e2 = alongOf(i);
    // Passes over entries on the same side of the middle as the first, and those at the middle, so
    // that e1 and e2 have opposite signs and the weight lies between 0 and 1.
    if ((e1 > 0.0f ? e2 >= -kSamePoint : e2 <= kSamePoint) || std::fabs(e2) <= kSamePoint) continue;
    const float d = engine::hypotLength(pointOf(i) - m);
    if (d < best) {
      best = d;
      tie.secondEntry = i;
      // The weight belongs to the first entry. With e1 = 2 and e2 = -6 it is -6 / -8 = 0.75, and
      // 0.75 x 2 + 0.25 x -6 = 0 puts the blend at the middle.
      tie.weight = e2 / (e2 - e1);
    }
  }
  return tie;
}

Point3D vertexOf(const FaceDisplayNode& node, int32_t index) {
  // Table point numbers are used directly as vertex numbers, so the table must keep the order of
  // the mesh's first surface.
  indexCheck(index, surfaceVertexCount(node), "edgevert");
  const float* v = node.vertices + 3 * index;
  return Point3D{v[0], v[1], v[2]};
}

Point2D recomputedMiddle(const Fold* fold) {
  Point2D m = foldMiddle(fold);
  for (const Item* e = fold->lineItems; e; e = e->next) {
    const Point2D s = engine::itemStartPointValue(e);
    // The first element start within 0.05 wins, so a middle that falls close to a joint of two
    // elements lands exactly on it.
    if (engine::hypotLength(s - m) <= kMiddleSnap) return s;
  }
  return m;
}

float distanceToFold(const Fold* fold, Point2D p) {
  if (fold->lineItems) return engine::distanceToList(p, fold->lineItems);
  // A fold without elements is measured through a temporary line between its ends, which needs its
  // length set as well.
  LineItem line;
  line.kind = engine::ItemKind::Line;
  line.geometry.start = fold->start;
  line.geometry.end = fold->end;
  line.geometry.length = engine::hypotLength(fold->start - fold->end);
  return engine::distanceToItem(p, line);
}

}  // namespace

int32_t collectEdgeTableFolds(const SceneDesign* design, const Face* face, FaceEdgeTable* table) {
  // Folds already held are kept, and the answer is then 1 rather than their count.
  if (table->folds && table->foldCount > 0) return 1;
  resetFolds(table, foldsOfFace(design, face));
  return table->foldCount;
}

int32_t tieEdgeEntriesToFolds(engine::EngineContext* workspace, SceneDesign* design, Face* face,
                              const engine::Item* oneSidedCreases) {
  FaceEdgeTable* table = face->edgeTable;
  if (!table || !design) return 0;
  EdgeOffsets flat{};
  // If the flat crease has no offsets, zeros are used, and the depth ratios become 0 or 1.
  if (!foldEdgeOffsets(workspace, design, kCreaseType, nullptr, &flat)) flat = EdgeOffsets{};
  table->edgeOffsets = flat;
  const float g = flat[1];
  table->bendOffsets = {};

  std::vector<FoldCopy> copies;
  // The table's list and the working copies are filled from this one vector, so an index means the
  // same fold in both.
  const std::vector<Fold*> folds = foldsOfFace(design, face);
  resetFolds(table, folds);
  table->owner = design;
  bool bendSeen = false;
  for (Fold* fold : folds) {
    copies.push_back(FoldCopy{fold, foldLineCopy(fold, face)});
    const int16_t type = foldLineType(fold);
    // The first fold of either type decides the bend offsets for the whole table, even if its
    // offsets can't be found; they then stay zero.
    if (!bendSeen && (type == kPartialCutType || type == kBendType)) {
      bendSeen = true;
      EdgeOffsets bend{};
      if (foldEdgeOffsets(workspace, design, type, fold, &bend)) {
        const float middle = (bend[1] + bend[2]) / 2;
        // Levelling the two values, for example 1 and 2 to 1.5 each, leaves the mean that tieEntry
        // takes unchanged.
        bend[1] = bend[2] = middle;
        table->bendOffsets = bend;
      }
    }
  }
  // Old ties refer to entries and folds by index and would be wrong for the new list. The fresh
  // ones must start as zeros, which mapFoldMiddleOnMesh takes as not yet worked out.
  freeBuffer(&table->foldTies);
  table->foldTies = newArray<FoldTie>(folds.size());

  for (int32_t i = 0; i < table->entryCount; ++i)
    tieEntry(workspace, design, *table, copies, oneSidedCreases, g, &table->entries[i]);
  return table->foldCount;
}

// Expects room for foldCount pointers. A table made for the same design passes its folds through.
// For another design, a fold with a coinciding middle is taken, else the one nearest to the
// middle; the slot stays null when the design has no folds.
void matchEdgeTableFolds(const SceneDesign* design, const FaceEdgeTable& table, Fold** out) {
  for (int i = 0; i < table.foldCount; ++i) {
    Fold* theirs = table.folds[i];
    out[i] = nullptr;
    if (table.owner == design || !theirs) {
      out[i] = theirs;
      continue;
    }
    for (Fold* mine = design->folds; mine && !out[i]; mine = mine->nextFold)
      if (engine::pointsCoincide(mine->middle, theirs->middle)) out[i] = mine;
    if (out[i]) continue;
    // This writes to the fold of the table's own design, although the table is passed as const.
    theirs->middle = recomputedMiddle(theirs);
    float best = 1e30f;
    for (Fold* mine = design->folds; mine; mine = mine->nextFold) {
      const float d = distanceToFold(mine, theirs->middle);
      if (d < best) {
        best = d;
        out[i] = mine;
      }
    }
  }
}

int32_t prepareFaceFoldProfiles(engine::EngineContext* workspace, SceneDesign* design, Face* face) {
  FaceDisplayNode* node = face ? face->displayNode : nullptr;
  FaceEdgeTable* table = face ? face->edgeTable : nullptr;
  if (!node || !table) return 0;
  const int n = table->foldCount;
  foldCheck(n > kMaxEdgeTableFolds, "edgeprof");
  // The buffers grow but do not shrink. Their old contents need not be copied, since each of the n
  // slots is filled again below.
  if (node->angleCapacity < n) {
    freeBuffer(&node->foldAngles);
    node->foldAngles = newArray<float>(size_t(n));
    node->angleCapacity = int16_t(n);
  }
  if (node->profileCapacity < n) {
    freeBuffer(&node->foldProfiles);
    node->foldProfiles = newArray<CreaseProfile>(size_t(n));
    node->profileCapacity = int16_t(n);
  }
  foldCheck(n > 0 && (!node->foldAngles || !node->foldProfiles), "edgeprof");
  std::vector<Fold*> matched(size_t(n), nullptr);
  matchEdgeTableFolds(design, *table, matched.data());
  for (int i = 0; i < n; ++i) {
    const Fold* fold = matched[size_t(i)];
    node->foldAngles[i] = fold ? fold->angle : 0.0f;
    // Cleared first, so that a fold without a match, without elements or without a bend profile
    // doesn't keep the profile of an earlier call.
    node->foldProfiles[i] = CreaseProfile{};
    if (fold && fold->lineItems) {
      BendProfile profile;
      if (bendProfile(workspace, design, fold, face, fold->angle, foldLineType(fold), &profile))
        node->foldProfiles[i] = profile;
    }
  }
  node->angleCount = int16_t(n);

  // Sets the unit direction between an entry's inner point and its own point as they lie on the
  // mapped face. It runs from the inner point outwards, and the other way for back entries. If
  // either point can't be mapped, the entry keeps its earlier direction.
  auto direct = [&](EdgeEntry* entries, int32_t count, bool back) {
    for (int32_t i = 0; i < count; ++i) {
      EdgeEntry& e = entries[i];
      const Point2D own = tablePoint(*table, e.pointIndex, "edgepnt");
      const Point2D inner = tablePoint(*table, e.innerPointIndex, "edgepnt");
      Point3D a, b, normal;
      if (!mapFacePoint(design, face, inner.x, inner.y, &a, &normal) ||
          !mapFacePoint(design, face, own.x, own.y, &b, &normal))
        continue;
      Point3D d;
      if (back)
        engine::unitVectorBetween3D(b, a, &d);
      else
        engine::unitVectorBetween3D(a, b, &d);
      e.direction = {d.x, d.y, d.z};
    }
  };
  direct(table->entries, table->entryCount, false);
  direct(table->sideEntries, table->sideEntryCount, false);
  direct(table->backEntries, table->backEntryCount, true);
  return n;
}

bool mapFoldMiddleOnMesh(int32_t foldIndex, Face* face, Point3D* point3d, Point2D* point2d) {
  FaceEdgeTable* table = face ? face->edgeTable : nullptr;
  if (foldIndex < 0 || !table || !table->foldTies) return false;
  indexCheck(foldIndex, table->foldCount, "edgefoldi");
  FoldTie& tie = table->foldTies[foldIndex];
  // All zeros means not yet worked out. A finished tie can't look like this, because its second
  // entry is either -1 or a different entry from the first. The result is stored in the table for
  // later calls.
  if (tie.entry == 0 && tie.secondEntry == 0 && tie.weight == 0.0f) tie = findFoldTie(*table, foldIndex);
  if (tie.entry < 0) return false;
  const FaceDisplayNode* node = face->displayNode;
  if (!node || !node->vertices) return false;
  indexCheck(tie.entry, table->entryCount, "edgefoldi");
  const EdgeEntry& first = table->entries[tie.entry];
  Point2D p = tablePoint(*table, first.pointIndex, "edgepnt");
  Point3D v = vertexOf(*node, first.pointIndex);
  // A weight of 1 or a missing partner leaves the first entry's point as it is.
  if (tie.secondEntry >= 0 && tie.weight != 1.0f) {
    indexCheck(tie.secondEntry, table->entryCount, "edgefoldi");
    const EdgeEntry& second = table->entries[tie.secondEntry];
    const Point2D q = tablePoint(*table, second.pointIndex, "edgepnt");
    const Point3D u = vertexOf(*node, second.pointIndex);
    const float w = tie.weight;
    // The flat point and the vertex are blended with the same weight, so both outputs describe the
    // same place on the face.
    p = Point2D{(1 - w) * q.x + w * p.x, (1 - w) * q.y + w * p.y};
    v = Point3D{(1 - w) * u.x + w * v.x, (1 - w) * u.y + w * v.y, (1 - w) * u.z + w * v.z};
  }
  if (point2d) *point2d = p;
  // The vertices are in the face's own coordinates, so the frame carries the result outwards; the
  // 2D point stays in the flat layout. Either output may be null.
  if (point3d) engine::transformPoint3D(v, face->frame, point3d);
  return true;
}

const FoldMeshSteps& foldMeshSteps() {
  static constexpr FoldMeshSteps kSteps{&mapFoldMiddleOnMesh, &tessellateFaceOutline};
  return kSteps;
}

bool facePointFrameOffset(const SceneDesign* design, const Face* face, Point2D point, int side,
                          engine::Frame3D* frame) {
  engine::Frame3D at;
  Point3D p, normal;
  if (!design || !face || !curvedFaceTangent(design, face, point, &at) ||
      !mapFacePointToWorld(design, face, point, &p, &normal))
    return false;
  engine::normalize3D(&normal);
  // Side 1 lies half a caliper against the normal, any other side half a caliper along it: 1.5
  // each way for a caliper of 3. The normal must have unit length for this to hold.
  const float h = (side == 1 ? -0.5f : 0.5f) * design->caliper;
  at.translation.x += h * normal.x;
  at.translation.y += h * normal.y;
  at.translation.z += h * normal.z;
  *frame = at;
  return true;
}

void buildFaceEdgeTable(engine::EngineContext* workspace, SceneDesign* design, Face* face) {
  const FaceTessellation* t = face ? face->tessellation : nullptr;
  if (!t || !t->points || t->pointsPerLayer <= 0 || !design) return;
  const int32_t n = t->pointsPerLayer;
  FaceEdgeTable* old = face->edgeTable;
  // With the same owner and exactly equal points the table is kept, together with the ties already
  // worked out. The comparison covers the points and the owner, not the folds.
  if (old && old->owner == design && old->pointCount == n && old->foldTies &&
      std::equal(t->points, t->points + n, old->points,
                 [](Point2D a, Point2D b) { return a.x == b.x && a.y == b.y; }))
    return;
  // The entries: the points on a fold line of the face. (Points off the
  // line, such as those of a cut running close beside it, would pull the
  // fold's middle off the line.)
  const std::vector<Fold*> folds = foldsOfFace(design, face);
  std::vector<int32_t> byFold;
  for (int32_t i = 0; i < n; ++i)
    for (const Fold* fold : folds)
      if (distanceToFold(fold, t->points[i]) <= kSamePoint) {
        byFold.push_back(i);
        break;
      }
  freeFaceEdgeTable(&face->edgeTable);
  face->edgeTable = newFaceEdgeTable(n, int32_t(byFold.size()), 0);
  FaceEdgeTable* table = face->edgeTable;
  // The points must be in place before the tying step, which reads them through the entries'
  // indexes.
  std::copy(t->points, t->points + n, table->points);
  for (size_t k = 0; k < byFold.size(); ++k) {
    table->entries[k].pointIndex = byFold[k];
    // These entries have no separate inner point, so the depth is measured from the outline point
    // itself.
    table->entries[k].innerPointIndex = byFold[k];
  }
  tieEdgeEntriesToFolds(workspace, design, face, nullptr);
}

}  // namespace fold
