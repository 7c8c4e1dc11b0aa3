/*
 * Prepares outline items for drawing and prunes a design to one connected set of faces. An outline
 * is copied, stripped of construction lines, has its small gaps closed and goes through the loop
 * finder; the original list is given up once the tries are over, so a failed first try costs
 * nothing. Bridging gaps and dropping empty loops edit the caller's lists in place and do not
 * depend on that path. The pruning works on the design's own face and fold lists, and clears
 * references to a face before freeing it.
 */
#include "fold/faces/face_lines.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/item.h"
#include "engine/geometry/arc_pieces.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/kernel/loops.h"
#include "fold/faces/fold_order.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene_design.h"
#include "fold/solver/fold_check.h"

namespace fold {

namespace {

constexpr float kPointTolerance = 0.005f;
constexpr float kFirstGap = 0.025f;
constexpr float kSecondGap = 0.1f;
constexpr int kFaceLoopMode = 7;
constexpr int16_t kConstructionLineType = 99;
constexpr int16_t kCutLineType = 1;

engine::LineItem* lineOf(engine::Item* item) {
  return item && item->kind == engine::ItemKind::Line ? static_cast<engine::LineItem*>(item) : nullptr;
}

float distance(engine::Point2D a, engine::Point2D b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

// Closes each gap of at most `limit` between consecutive lines (the list
// taken as closed) by moving the shorter item's end onto the longer one's
// point; the current item's end moves when both are equally long.
void closeListGaps(engine::Item* items, float limit) {
  std::vector<engine::LineItem*> lines;
  for (engine::Item* item = items; item; item = item->next)
    if (engine::LineItem* line = lineOf(item)) lines.push_back(line);
  const size_t n = lines.size();
  // A lone line would be paired with itself by the modulo below, and its own two ends pulled
  // together.
  if (n < 2) return;
  for (size_t i = 0; i < n; ++i) {
    engine::LineItem* a = lines[i];
    engine::LineItem* b = lines[(i + 1) % n];
    const float gap = distance(a->geometry.end, b->geometry.start);
    // Gaps up to 0.0005 count as closed already, and gaps above the limit stay open for the loop
    // finder to judge.
    if (gap <= kPointTolerance / 10.0f || gap > limit) continue;
    if (b->geometry.length > a->geometry.length)
      engine::moveItemEnd(engine::kMoveEnd, b->geometry.start, *a);
    else
      engine::moveItemEnd(engine::kMoveStart, a->geometry.end, *b);
  }
}

// The loops of a copy of the list with gaps up to `gap` closed, joined.
engine::Item* findFaceLoops(const engine::Item* outline, float gap) {
  engine::Item* work = engine::copyItemList(outline);
  // Construction lines go before the gaps are closed; left in, they would sit between two outline
  // lines and be taken for their neighbours.
  engine::deleteLinesOfType(kConstructionLineType, &work);
  closeListGaps(work, gap);
  engine::LoopSearch search;
  engine::findLoops(kFaceLoopMode, kPointTolerance, &work, &search);
  engine::freeItemList(&search.gapLines);
  engine::freeItemList(&work);
  return engine::collectLoopItems(&search.loops);
}

// Signed area of the face's outline by its item chords.
float outlineArea(const Face* face) {
  // Sums the cross products of the chords, so clockwise holes subtract from the outer loop. The
  // square (0,0), (1,0), (1,1), (0,1) gives 0 + 1 + 1 + 0 = 2, halved to 1. The bulge of an arc is
  // not counted.
  float area = 0.0f;
  for (engine::Item* item = face->outline; item; item = item->next)
    if (const engine::LineItem* line = lineOf(item)) {
      const engine::Point2D& p = line->geometry.start;
      const engine::Point2D& q = line->geometry.end;
      area += p.x * q.y - q.x * p.y;
    }
  return area / 2.0f;
}

}  // namespace

void buildFaceOutline(engine::Item** slot) {
  engine::Item* loops = findFaceLoops(*slot, kFirstGap);
  if (!loops) loops = findFaceLoops(*slot, kSecondGap);
  if (!loops) {
    // The list is freed before the fault is raised, because raising it ends the operation and the
    // caller must not be left with the uncleaned outline.
    engine::freeItemList(slot);
    foldCheck(true, "faceout");
  }
  engine::freeItemList(slot);
  *slot = loops;
}

void bridgeItemGaps(engine::Item* items) {
  // The run is taken as open: the last item is not compared with the first, unlike in
  // closeListGaps.
  for (engine::Item* item = items; item && item->next; item = item->next) {
    engine::LineItem* a = lineOf(item);
    engine::LineItem* b = lineOf(item->next);
    if (!a || !b) continue;
    engine::Point2D from = a->geometry.end;
    engine::Point2D to = b->geometry.start;
    if (std::fabs(from.x - to.x) <= kPointTolerance && std::fabs(from.y - to.y) <= kPointTolerance) continue;
    float reference = distance(from, to);
    engine::Point2D onB{};
    float along = 0.0f;
    float d = 0.0f;
    engine::nearestPointOnItem(from, *b, &onB, &along, &d);
    // An end moves onto the other item's side when that at least halves the gap. With a gap of 1.0
    // and b's side 0.3 away, the bridge goes to that side and the reference becomes 0.3; a's end
    // then moves too if a passes within 0.15 of the new point.
    if (d < reference / 2.0f) {
      to = onB;
      reference = d;
    }
    engine::Point2D onA{};
    engine::nearestPointOnItem(to, *a, &onA, &along, &d);
    if (d < reference / 2.0f) from = onA;
    engine::moveItemEnd(engine::kMoveEnd, from, *a);
    engine::moveItemEnd(engine::kMoveStart, to, *b);
    // The copy carries over a's other attributes; its geometry is replaced whole, so a curved a
    // leaves no arc data on the straight bridge.
    auto* bridge = static_cast<engine::LineItem*>(engine::copyItem(a));
    bridge->geometry = engine::SegmentGeom{distance(from, to), -1.0f, from, to, {}, 0.0f};
    bridge->typeCode = a->typeCode == kCutLineType && b->typeCode == kCutLineType ? kCutBridgeLineType
                                                                                  : kLineBridgeLineType;
    bridge->next = b;
    a->next = bridge;
    // Stepping onto the bridge makes b the next item looked at, with its end already compared
    // against its own follower.
    item = bridge;
  }
}

void dropEmptyLoops(engine::Loop** slot) {
  // The slot is either the list head or the previous loop's next pointer. It stays put after a
  // removal, so several empty loops in a row all go.
  while (*slot) {
    engine::Loop* loop = *slot;
    if (loop->items) {
      slot = &loop->next;
      continue;
    }
    *slot = loop->next;
    engine::freeLoop(&loop);
  }
}

void keepLargestFaceGroup(SceneDesign* design) {
  std::vector<Face*> faces;
  for (Face* f = design->faces; f; f = f->nextFace) faces.push_back(f);
  if (faces.size() < 2) return;
  auto indexOf = [&](const Face* face) -> int {
    for (size_t i = 0; i < faces.size(); ++i)
      if (faces[i] == face) return static_cast<int>(i);
    // A missing face, or one outside the design's list, gives -1, and its fold then joins nothing.
    return -1;
  };
  std::vector<int> label(faces.size());
  for (size_t i = 0; i < faces.size(); ++i) label[i] = static_cast<int>(i);
  for (bool changed = true; changed;) {
    changed = false;
    for (Fold* fold = design->folds; fold; fold = fold->nextFold) {
      const int a = indexOf(fold->face1);
      const int b = indexOf(fold->face2);
      if (a < 0 || b < 0 || fold->vNotch || label[a] == label[b]) continue;
      const int keep = std::min(label[a], label[b]);
      const int gone = std::max(label[a], label[b]);
      // Merging keeps the lower label and closes the hole in the numbering, so labels always run
      // from 0 without gaps. From 0 1 2 3, a fold between the second and fourth faces gives 0 1 2
      // 1; one between the first and second then gives 0 0 1 0.
      for (int& l : label) l = l == gone ? keep : (l > gone ? l - 1 : l);
      changed = true;
    }
  }
  int groups = 0;
  for (int l : label) groups = std::max(groups, l + 1);
  if (groups < 2) return;
  std::vector<float> total(size_t(groups), 0.0f);
  for (size_t i = 0; i < faces.size(); ++i) total[size_t(label[i])] += outlineArea(faces[i]);
  int winner = 0;
  // The strict comparison lets equal areas go to the lower label, which is the group whose first
  // face comes earlier in the list.
  for (int g = 1; g < groups; ++g)
    if (total[size_t(g)] > total[size_t(winner)]) winner = g;

  auto lost = [&](const Face* face) { return face && label[size_t(indexOf(face))] != winner; };
  for (Fold** slot = &design->folds; *slot;) {
    Fold* fold = *slot;
    // A side that had no face counts as lost, so a fold with a single face goes when that face
    // goes.
    const bool lost1 = !fold->face1 || lost(fold->face1);
    const bool lost2 = !fold->face2 || lost(fold->face2);
    if (lost1 && lost2) {
      *slot = fold->nextFold;
      freeFold(&fold);
      design->foldStack = nullptr;  // rebuilt by the face finder
      continue;
    }
    if (lost1) fold->face1 = nullptr;
    if (lost2) fold->face2 = nullptr;
    if (lost(fold->nearFace)) fold->nearFace = nullptr;
    if (lost(fold->farFace)) fold->farFace = nullptr;
    slot = &fold->nextFold;
  }
  if (lost(design->baseFace)) design->baseFace = nullptr;
  design->faces = nullptr;
  Face** tail = &design->faces;
  for (size_t i = 0; i < faces.size(); ++i) {
    // Old links are cut first, so the last face kept ends the new list instead of pointing at a
    // freed one.
    faces[i]->nextFace = nullptr;
    if (label[i] == winner) {
      *tail = faces[i];
      tail = &faces[i]->nextFace;
    } else {
      freeFace(&faces[i]);
    }
  }
  resetFoldOrder(design);
  // Counts the entries still set, relying on freeFace to clear the pointer it is given.
  design->faceCount = static_cast<int16_t>(std::count_if(faces.begin(), faces.end(), [](Face* f) { return f; }));
}

}  // namespace fold
