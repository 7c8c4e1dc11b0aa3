/*
 * Cuts a face's placed outline in two along a bend line and turns the parts into two faces joined
 * by a fold. The cut is worked out first, from the shifted and clipped bend and, where the two
 * cross, a level line. The outline is then opened at the cut's ends and each part closed with its
 * own copy of the cut. Both parts return to the flat frame before any face takes them, because
 * folds are shared out there by distance. The joining fold is made last, once the moved folds have
 * settled.
 */
#include "fold/closure_styles/face_bend_split.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/drawing/bevel_lines.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_intersection.h"
#include "engine/geometry/transform.h"
#include "engine/kernel/list_editing.h"
#include "engine/kernel/list_split.h"
#include "engine/kernel/loop_queries.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "fold/closure_styles/bend_face_construction.h"
#include "fold/closure_styles/marrick_closure.h"
#include "fold/creases/bend_profiles.h"
#include "fold/faces/model_queries.h"
#include "fold/model/copy_matching.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_check.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/outlines/face_copy_sync.h"

namespace fold {

namespace {

using engine::Item;
using engine::ItemListPtr;
using engine::Point2D;

constexpr float kReachCalipers = 8.0f;
constexpr float kLevelCalipers = 0.75f;
constexpr int16_t kPlainBend = 101;
constexpr int16_t kLevelCut = 102;
constexpr int16_t kFlaggedBend = 206;
constexpr int16_t kNumberLimit = 29900;

struct Segment {
  Point2D a;
  Point2D b;
};

// The longest stretch of the segment inside the closed outline; the
// segment itself when it crosses the outline fewer than twice.
Segment clipToOutline(Segment s, const Item* outline) {
  // Crossings split the segment into stretches, and the longest one inside is kept: hits at 0, 4,
  // 6 and 15 with a notch from 4 to 6 return 6 to 15. Only straight outline items are tested.
  std::vector<Point2D> points;
  const ItemListPtr probe(engine::makeLine(s.a, s.b));
  for (const Item* i = outline; i; i = i->next) {
    const engine::LineItem* line = engine::asLine(i);
    if (!line) continue;
    Point2D h[2];
    const int n = engine::intersectSegments(engine::asLine(probe.get())->geometry, line->geometry, h[0], h[1]);
    // Two lines meeting at an outline corner can both report the same crossing, so coinciding
    // points are stored once.
    for (int k = 0; k < n; ++k)
      if (std::none_of(points.begin(), points.end(), [&](Point2D p) { return engine::pointsCoincide(p, h[k]); }))
        points.push_back(h[k]);
  }
  if (points.size() < 2) return s;
  const Point2D d = s.b - s.a;
  std::sort(points.begin(), points.end(),
            [&](Point2D p, Point2D q) { return engine::dot(p - s.a, d) < engine::dot(q - s.a, d); });
  Segment best = s;
  float longest = -1.0f;
  for (size_t i = 1; i < points.size(); ++i) {
    // The middle stands for the whole stretch between two neighbouring crossings.
    const Point2D middle = (points[i - 1] + points[i]) * 0.5f;
    if (engine::classifyPointInList(middle, outline, engine::kPointTolerance) != 1) continue;
    const float length = engine::hypotLength(points[i] - points[i - 1]);
    if (length > longest) {
      longest = length;
      best = {points[i - 1], points[i]};
    }
  }
  return longest < 0.0f ? s : best;
}

Item* lineOfType(Point2D p, Point2D q, int16_t type) {
  Item* line = engine::makeLine(p, q);
  line->typeCode = type;
  return line;
}

Item* lastOf(Item* list) {
  while (list && list->next) list = list->next;
  return list;
}

// The face takes the outline, numbered into its outline section when it
// has one.
void giveOutline(engine::EngineContext* workspace, Face* face, Item* outline) {
  // The local owner frees the old display outline on either way out.
  const ItemListPtr oldDisplay(face->displayOutline);
  face->displayOutline = nullptr;
  if (!face->outlineSection) {
    face->outline = outline;
    return;
  }
  // The section is emptied before the insertion because face->outline is then refilled from what
  // the section holds.
  engine::clearItemNode(face->outlineSection);
  face->outline = nullptr;
  ItemListPtr held(outline);
  const int16_t number = kNumberLimit;
  if (engine::insertNumberedItems(workspace, std::move(held), face->outlineSection, number))
    engine::collectItemNodes(face->outlineSection, &face->outline);
  else
    face->outline = held.release();
}

// A fold names its faces twice, as near and far and as face1 and face2, and both pairs have to
// follow the move.
void moveToNewFace(Fold* fold, const Face* from, Face* to) {
  if (fold->nearFace == from)
    fold->nearFace = to;
  else
    fold->farFace = to;
  if (fold->face1 == from)
    fold->face1 = to;
  else if (fold->face2 == from)
    fold->face2 = to;
}

}  // namespace

Face* splitFaceWithBend2(engine::EngineContext* workspace, SceneDesign* design, Face* face, Point2D* a, Point2D* b,
                         const Point2D* reference, float offset, bool bendFlag, const engine::Transform2D& transform,
                         Item** outline, Fold** newFold, Fold** movedFolds) {
  if (newFold) *newFold = nullptr;
  if (!design || !face || !a || !b || !outline || !*outline) return nullptr;
  const float c = design->caliper;
  const float h = getCreaseProfileValue(workspace, design);
  engine::BoundingBox box;
  engine::itemListBox(*outline, &box);

  Point2D d{};
  float length = 0.0f;
  (void)engine::unitVectorBetween(*a, *b, d, length);
  const Point2D side{d.y, -d.x};
  // Taken past both ends so that the clip can find the outline there: a (0,10), b (20,10), offset
  // 2 and caliper 0.5 give (-4,8) to (24,8).
  Segment bend{*a + side * offset - d * (kReachCalipers * c), *b + side * offset + d * (kReachCalipers * c)};
  bend = clipToOutline(bend, *outline);
  const float y0 = h + kLevelCalipers * c;
  const Segment level = clipToOutline({{box.xmin, y0}, {box.xmax, y0}}, *outline);

  ItemListPtr cut;
  int16_t foldType = kPlainBend;
  Point2D h1{}, h2{};
  const ItemListPtr bendLine(engine::makeLine(bend.a, bend.b));
  const ItemListPtr levelLine(engine::makeLine(level.a, level.b));
  const int crossings = engine::intersectSegmentsEx(engine::asLine(bendLine.get())->geometry,
                                                    engine::asLine(levelLine.get())->geometry,
                                                    engine::kPointTolerance, engine::kPointTolerance, false, h1, h2);
  *a = bend.a;
  *b = bend.b;
  if (crossings <= 0) {
    cut.reset(lineOfType(*a, *b, kPlainBend));
  } else {
    const Point2D x = h1;
    const Point2D e = engine::hypotLength(level.a - x) < engine::hypotLength(level.b - x) ? level.a : level.b;
    foldType = bendFlag ? kFlaggedBend : kPlainBend;
    // The longer part of the bend survives: a bend from (5,0) to (5,10) crossed at y = 2 keeps the
    // 8 beyond the crossing, and a moves to (5,2). Either branch builds one connected chain, whose
    // two ends later open the outline.
    if (engine::hypotLength(*b - x) > engine::hypotLength(*a - x)) {
      cut.reset(lineOfType(e, x, kLevelCut));
      engine::appendItem(cut.head(), lineOfType(x, *b, foldType));
      *a = x;
    } else {
      cut.reset(lineOfType(*a, x, foldType));
      engine::appendItem(cut.head(), lineOfType(x, e, kLevelCut));
      *b = x;
    }
  }

  // The folds along the face.
  std::vector<Fold*> touching;
  // Gathered before the split, because the later moves can take folds out of the design's lists
  // and would disturb a walk along them.
  for (Fold* f = design->foldOrder; f; f = f->nextInOrder)
    if (f->nearFace == face || f->farFace == face || f->face1 == face || f->face2 == face) {
      foldCheck(static_cast<int>(touching.size()) >= kMaxSplitFaceFolds, "pface");
      touching.push_back(f);
    }

  // The outline in two: T to S stays first, S to T is the second part; the
  // cut closes both.
  const Point2D s = engine::curveItemStart(*cut.get());
  const Point2D t = engine::curveItemEnd(*lastOf(cut.get()));
  // Ownership leaves the caller here, so *outline stays null when the split below fails; the face
  // itself is still unchanged at that point.
  ItemListPtr first(*outline);
  *outline = nullptr;
  engine::splitListAtNearestPoint(t, first.head());
  ItemListPtr second = engine::splitListAtPoint(s, first.head());
  if (!first || !second) return nullptr;
  // Each part needs its own cut: T to S is closed by the cut as it runs, S to T by a reversed
  // copy, taken before the original is handed over.
  Item* back = engine::copyItemList(cut.get());
  engine::reverseItemList(&back);
  engine::appendItemChain(cut.release(), first.head());
  engine::appendItemChain(back, second.head());
  // After this, second is the part the old face keeps and first is the new face's.
  if (reference && engine::distanceToList(*reference, first.get()) < engine::distanceToList(*reference, second.get()))
    std::swap(first, second);

  engine::untransformLines(transform, first.get());
  engine::untransformLines(transform, second.get());
  // The caller gets a and b back in the placed frame, so the flat ends for the new fold go into
  // separate points.
  Point2D flatA{}, flatB{};
  engine::untransformPoint(*a, transform, flatA);
  engine::untransformPoint(*b, transform, flatB);

  giveOutline(workspace, face, second.release());
  syncFaceToCopies(workspace, design, face);
  // The list itself is handed to makeBendFace, so the caller's copy is made beforehand.
  ItemListPtr newOutline = engine::copyItemListPtr(first.get());
  Face* made = makeBendFace(workspace, design, first.release());
  if (!made) return nullptr;
  made->printSection = face->printSection;
  made->backPrintSection = face->backPrintSection;
  *outline = newOutline.release();

  const Scene3D* scene = sceneOf(workspace);
  for (Fold* f : touching) {
    // A fold equally near both outlines stays with the old face.
    if (!(engine::distanceToList(f->middle, made->outline) < engine::distanceToList(f->middle, face->outline))) continue;
    for (SceneDesign* copy = scene ? scene->designs : nullptr; copy; copy = copy->nextDesign) {
      if (copy == design || !copy->masterDesign || copy->masterDesign != design->masterDesign) continue;
      // Copies hold folds and faces of their own, so the counterparts are found by nearness, and a
      // copy lacking one of the three is passed over.
      Fold* same = findNearestFold(copy, f);
      Face* from = findNearestSection(face, copy->faces);
      Face* to = findNearestSection(made, copy->faces);
      if (same && from && to) moveToNewFace(same, from, to);
    }
    moveToNewFace(f, face, made);
    if (movedFolds) (void)moveFoldToList(f, design, movedFolds);
  }

  // Looked up after the moves, since a moved fold may have been the last in the list.
  Fold* last = design->folds;
  while (last && last->nextFold) last = last->nextFold;
  Fold* fold = makeBendFold(workspace, design, face, made, flatB, flatA, last, foldType);
  if (newFold) *newFold = fold;
  finishBendSplits(workspace, design);
  return made;
}

}  // namespace fold
