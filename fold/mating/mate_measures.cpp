/*
 * Answers questions about a face by walking its design's fold list, and measures and aligns 2D
 * geometry around outlines and folds. The fold queries share one test, whether the face is on
 * either side of a fold, and leave the model unchanged. The outline measure turns points into
 * running distances from the outline's first element, so the shorter way between two cuts can be
 * chosen. Pair sorting changes copies of the fold ends held in the entries, not the folds.
 */
#include "fold/mating/mate_measures.h"

#include <algorithm>
#include <cmath>

#include "engine/base/bounding_box.h"
#include "engine/base/item.h"
#include "engine/base/transform2d.h"
#include "engine/base/vectors.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/kernel/loops.h"
#include "engine/sections/boxes.h"
#include "engine/sections/transform_items.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene_design.h"

namespace fold {
namespace {

constexpr int16_t kFixedFoldKind = 2;
constexpr int16_t kFixedLineType = 206;
constexpr int16_t kFixedUnlessKind5LineType = 101;

bool atFace(const Fold* fold, const Face* face) {
  return fold->face1 == face || fold->face2 == face;
}

// The length of the UTF-8 sequence its lead byte starts (1 for a stray
// continuation byte).
size_t sequenceLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

// A fold at the face that is not fixed does not end the search, since a later one may be. A type
// 101 line counts on a fold of kind 3 but not on kind 5.
bool faceHasFixedFold(const SceneDesign* design, const Face* face) {
  if (!design || !face) return false;
  for (const Fold* fold = design->folds; fold; fold = fold->nextFold) {
    if (!atFace(fold, face)) continue;
    if (fold->kind == kFixedFoldKind) return true;
    for (const engine::Item* item = fold->lineItems; item; item = item->next) {
      if (item->typeCode == kFixedLineType) return true;
      if (item->typeCode == kFixedUnlessKind5LineType && fold->kind != 5) return true;
    }
  }
  return false;
}

// Spreads outward from the face across folds, counting each newly reached face under the fold at
// the face that led to it. With folds A-B, A-C and C-D and A as the face, B gets branch 0, C and D
// branch 1, the counts are 1 and 2, and A-C is returned.
Fold* attachingFold(const SceneDesign* design, const Face* face, std::vector<Fold*>* foldsOut,
                    std::vector<int32_t>* countsOut) {
  std::vector<Fold*> folds;
  std::vector<int32_t> counts;
  if (design && face) {
    for (Fold* fold = design->folds; fold; fold = fold->nextFold)
      if (atFace(fold, face)) folds.push_back(fold);
    counts.assign(folds.size(), 0);
    // Each face beyond the face carries the number of the fold at the face
    // it was reached through (its branch); the face itself is the root.
    std::vector<const Face*> labelled{face};
    std::vector<int32_t> branch{-1};
    // -2 stands for a face not reached yet, -1 for the root, and 0 or more is an index into folds
    // and counts.
    const auto labelOf = [&](const Face* f) {
      const auto at = std::find(labelled.begin(), labelled.end(), f);
      return at == labelled.end() ? -2 : branch[at - labelled.begin()];
    };
    bool grew = true;
    // Repeated because the fold list need not run outward: a fold met before either side is
    // labelled waits for a later pass. Growth always labels a new face, so the loop ends.
    while (grew) {
      grew = false;
      for (const Fold* fold = design->folds; fold; fold = fold->nextFold) {
        if (!fold->face1 || !fold->face2 || fold->face1 == fold->face2) continue;
        const int32_t first = labelOf(fold->face1), second = labelOf(fold->face2);
        // Two labelled sides close a ring of faces and two unlabelled ones are out of reach for
        // now; a branch grows across a fold with exactly one labelled side.
        if ((first == -2) == (second == -2)) continue;
        const Face* unlabelled = first == -2 ? fold->face1 : fold->face2;
        int32_t label = first == -2 ? second : first;
        if (label == -1)
          label = static_cast<int32_t>(std::find(folds.begin(), folds.end(), fold) - folds.begin());
        labelled.push_back(unlabelled);
        branch.push_back(label);
        ++counts[label];
        grew = true;
      }
    }
  }
  Fold* best = nullptr;
  int32_t most = -1;
  for (size_t k = 0; k < folds.size(); ++k) {
    if (counts[k] > most) {
      most = counts[k];
      best = folds[k];
    }
  }
  if (foldsOut) *foldsOut = folds;
  if (countsOut) *countsOut = counts;
  return best;
}

// Turns a fresh copy of the outline for each fold at the face, so the face's own outline stays as
// it is. Heights of 40 and 65 give 65.
float flapDepth(const SceneDesign* design, const Face* face) {
  if (!design || !face || !face->outline) return 0.0f;
  float depth = 0.0f;
  for (const Fold* fold = design->folds; fold; fold = fold->nextFold) {
    if (!atFace(fold, face)) continue;
    const engine::Point2D d = fold->direction;
    const engine::Transform2D turn{0.0f, 0.0f, d.x, -d.y, d.y, d.x};
    engine::ItemListPtr turned = engine::copyItemListPtr(face->outline);
    engine::transformItemList(turn, turned.get());
    engine::BoundingBox box;
    engine::itemListBox(turned.get(), &box);
    turned.reset();
    if (!engine::isBoxEmpty(box)) depth = std::max(depth, box.ymax - box.ymin);
  }
  return depth;
}

bool pointInBox3D(const engine::Point3D& point, const engine::Box3D& box, float margin) {
  return point.x > box.min.x - margin && point.x < box.max.x + margin && point.y > box.min.y - margin &&
         point.y < box.max.y + margin && point.z > box.min.z - margin && point.z < box.max.z + margin;
}

// "a/b/c.txt" gives "a/b"; "/c.txt" gives an empty string, the same as a name without a slash.
std::string directoryOfPath(std::string_view path) {
  size_t cut = std::string_view::npos;
  for (size_t at = 0; at < path.size(); at += sequenceLength(static_cast<unsigned char>(path[at])))
    if (path[at] == '/' || path[at] == '\\') cut = at;
  return cut == std::string_view::npos ? std::string() : std::string(path.substr(0, cut));
}

namespace {

// The distance along the list (from its first element's start) of its
// point nearest to p.
float runningDistance(const engine::Item* list, engine::Point2D p, engine::Point2D* foot) {
  const engine::Item* nearest = nullptr;
  float along = 0.0f;
  (void)engine::nearestPointOnList(list, p, foot, &along, &nearest);
  float before = 0.0f;
  for (const engine::Item* item = list; item && item != nearest; item = item->next)
    before += engine::itemLength(item);
  return before + along;
}

}  // namespace

float maxOutlineOffset(const Face* face, const engine::Item* list) {
  const engine::Item* outline = face ? (face->innerItems ? face->innerItems : face->outline) : nullptr;
  if (!outline || !list) return 0.0f;
  engine::Point2D p, q, last;
  if (!engine::itemEndPoints(list, &p, &last)) return 0.0f;
  for (const engine::Item* item = list; item; item = item->next) {
    engine::Point2D s, e;
    if (engine::itemEndPoints(item, &s, &e)) q = e;
  }
  float total = 0.0f;
  for (const engine::Item* item = outline; item; item = item->next) total += engine::itemLength(item);
  if (!(total > 0.0f)) return 0.0f;
  engine::Point2D atQ, atP;
  const float dq = runningDistance(outline, q, &atQ);
  const float dp = runningDistance(outline, p, &atP);
  // The part from the cut at Q forward to the cut at P, or the other one
  // when that is shorter; its chord runs from its start to its end.
  float forward = dp - dq;
  // The outline is treated as closed: with total 100, Q at 90 and P at 20, forward is -70 and
  // becomes 30. With Q at 20 and P at 90 it is 70, more than the remaining 30, so the part runs
  // from P to Q.
  if (forward < 0.0f) forward += total;
  const bool fromQ = forward <= total - forward;
  const engine::Point2D start = fromQ ? atQ : atP;
  const engine::Point2D end = fromQ ? atP : atQ;
  const float length = engine::hypotLength(end - start);
  if (!(length > 0.0f)) return 0.0f;
  // For a chord from (0,0) to (10,0) the normal is (0,1): an element start at (5,3) counts 3, one
  // at (5,-3) loses to the initial 0.
  const engine::Point2D normal{-(end.y - start.y) / length, (end.x - start.x) / length};
  float largest = 0.0f;
  for (const engine::Item* item = list; item; item = item->next) {
    engine::Point2D s, e;
    if (!engine::itemEndPoints(item, &s, &e)) continue;
    largest = std::max(largest, (s.x - start.x) * normal.x + (s.y - start.y) * normal.y);
  }
  return largest;
}

// The order of steps matters: ends are copied from the folds, turned to run along the reference
// line so the keys are comparable, and stretched after sorting. A reference fold without length
// leaves the ends copied but the order unchanged.
void orderMatePairs(MatePairEntry* entries, int32_t count) {
  if (!entries || count <= 0 || !entries[0].first) return;
  for (int32_t k = 0; k < count; ++k) {
    MatePairEntry& e = entries[k];
    if (e.first) {
      e.firstStart = e.first->start;
      e.firstEnd = e.first->end;
    }
    if (e.second) {
      e.secondStart = e.second->start;
      e.secondEnd = e.second->end;
    }
  }
  // Origin and direction are held apart from the entries, because entry 0 is changed and may move
  // to another place below.
  const engine::Point2D origin = entries[0].firstStart;
  engine::Point2D u = entries[0].firstEnd - origin;
  const float length = engine::hypotLength(u);
  if (!(length > 0.0f)) return;
  u = {u.x / length, u.y / length};
  const auto distance = [&](engine::Point2D p) { return (p.x - origin.x) * u.x + (p.y - origin.y) * u.y; };
  const auto orderEnds = [&](engine::Point2D* a, engine::Point2D* b) {
    if (distance(*b) < distance(*a)) std::swap(*a, *b);
  };
  for (int32_t k = 0; k < count; ++k) {
    MatePairEntry& e = entries[k];
    orderEnds(&e.firstStart, &e.firstEnd);
    orderEnds(&e.secondStart, &e.secondEnd);
    // With a reference from (0,0) to (10,0), a fold from (30,0) to (20,0) is turned round and gets
    // key 20. A negative key sorts ahead of the reference pair.
    e.key = distance(e.firstStart);
  }
  // Adjacent exchanges until a pass changes nothing.
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (int32_t k = 0; k + 1 < count; ++k)
      if (entries[k + 1].key < entries[k].key) {
        std::swap(entries[k], entries[k + 1]);
        swapped = true;
      }
  }
  for (int32_t k = 0; k < count; ++k) {
    MatePairEntry& e = entries[k];
    if (e.first && e.second)
      e.sharedFace = (e.first->face1 == e.second->face1 || e.first->face1 == e.second->face2)
                         ? e.first->face1
                         : e.first->face2;
    // With the first fold from 0 to 10 and the second from 2 to 14, the second start moves by -2
    // and the first end by 4. Moves run along u, so sideways offsets stay.
    const float low = std::min(distance(e.firstStart), distance(e.secondStart));
    const float high = std::max(distance(e.firstEnd), distance(e.secondEnd));
    // Each end slides along the reference direction to the common extent.
    const float shift1 = low - distance(e.firstStart), shift2 = low - distance(e.secondStart);
    const float shift3 = high - distance(e.firstEnd), shift4 = high - distance(e.secondEnd);
    e.firstStart = {e.firstStart.x + u.x * shift1, e.firstStart.y + u.y * shift1};
    e.secondStart = {e.secondStart.x + u.x * shift2, e.secondStart.y + u.y * shift2};
    e.firstEnd = {e.firstEnd.x + u.x * shift3, e.firstEnd.y + u.y * shift3};
    e.secondEnd = {e.secondEnd.x + u.x * shift4, e.secondEnd.y + u.y * shift4};
  }
}

}  // namespace fold
