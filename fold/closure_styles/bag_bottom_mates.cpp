// The bottom mates of a gusseted paper bag (bag_bottom_mates.h).
#include "fold/closure_styles/bag_bottom_mates.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/base/bounding_box.h"
#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/tolerances.h"
#include "engine/base/transform2d.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/item_merging.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_intersection.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/list_editing.h"
#include "engine/kernel/loops.h"
#include "engine/kernel/region_split.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/transform_items.h"
#include "engine/sections/tree_build.h"
#include "fold/closure_styles/bag_closure.h"
#include "fold/closure_styles/corner_geometry.h"
#include "fold/closure_styles/fold_mate_positions.h"
#include "fold/closure_styles/glue_transform.h"
#include "fold/closure_styles/mate_step_recording.h"
#include "fold/closures/closure_services.h"
#include "fold/mates/mate_connect.h"
#include "fold/mating/face_overlap.h"
#include "fold/model/display_release.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/mate.h"
#include "fold/model/scene_design.h"
#include "fold/model/trace_sink.h"
#include "fold/placement/mate_geometry.h"
#include "fold/undo/mate_services.h"
#include "fold/undo/undo_steps.h"

namespace fold {
namespace {

constexpr int16_t kFirstMateLineType = 211;
constexpr int16_t kSecondMateLineType = 84;
constexpr float kPairInsetShare = 0.1f;     // of the fold's length
constexpr float kSecondInsetShare = 0.6f;   // of the first face's inset
constexpr float kSplitEndClearance = 0.5f;  // a crossed item is not cut this near its ends
using engine::kPointTolerance;

float foldLength(const Fold* f) {
  return engine::pointDistance(f->start, f->end);
}

// Compares addresses only, so a pointer kept in the bag data can be tested without being followed.
bool inDesignMates(const SceneDesign* design, const Mate* mate) {
  for (const Mate* m = design->mates; m; m = m->nextInDesign)
    if (m == mate) return true;
  return false;
}

// The part of region a inside region b, as one list; null when none.
engine::ItemListPtr regionOverlap(engine::ItemListPtr&& a, engine::ItemListPtr&& b) {
  // Both lists are given up to this call; a caller that still needs one has to copy it beforehand.
  engine::Loop* loops = regionOverlapLoops(std::move(a), std::move(b));
  return engine::collectLoopItems(&loops);
}

engine::Point2D insideAnchor(const engine::Item* outline) {
  // The closed outline is needed only to obtain a point inside it and is freed again at once.
  engine::Item* closed = nullptr;
  engine::Point2D anchor;
  if (buildMateOutline(&closed, outline, &anchor)) engine::freeItemList(&closed);
  return anchor;
}

void giveName(Mate* mate, int32_t side) {
  // Side 0 gives "pb1" and side 3 gives "pb4"; both mates of a pair get the same name. The buffer
  // is cleared first and one place is left over, so the name ends in a zero.
  char name[16];
  std::snprintf(name, sizeof name, "pb%d", static_cast<int>(side + 1));
  mate->name.fill('\0');
  std::strncpy(mate->name.data(), name, mate->name.size() - 1);
}

Mate* pairMate(SceneDesign* design, Face* face, engine::Item* items, int32_t side, int16_t sideFlag,
               int16_t kind, void* tie) {
  // The mate takes over the given item list as its target items and works with a copy as its own
  // items, so the caller must not free the list. The closed chain is set only when an outline can
  // be built. The mate is then entered in both the design's and the face's list.
  Mate* mate = newMate();
  mate->targetItems = items;
  mate->items = engine::copyItemList(items);
  engine::Item* closed = nullptr;
  engine::Point2D inside;
  if (buildMateOutline(&closed, items, &inside)) mate->closedChain = closed;
  mate->design = design;
  mate->face = face;
  mate->faceNumber = static_cast<int16_t>(getFaceIndex(design, face));
  mate->sideFlag = sideFlag;
  mate->kind = kind;
  mate->foldRef = tie;
  giveName(mate, side);
  appendMate(design, mate);
  addMateToFace(face, mate);
  return mate;
}

// Moves every point of the fold by (g, 0).
engine::Point2D shifted(engine::Point2D p, float g) {
  return {p.x + g, p.y};
}

// The last fold of the list whose middle lies on the point.
Fold* hingeFoldAt(Fold* list, engine::Point2D middle) {
  // This is how setPaperBagMateFolds recognises a line it made earlier: the line has no other
  // mark, so the same source and offset must lead to the same middle.
  Fold* found = nullptr;
  for (Fold* f = list; f; f = f->nextFold)
    if (std::fabs(f->middle.x - middle.x) < kPointTolerance &&
        std::fabs(f->middle.y - middle.y) < kPointTolerance)
      found = f;
  return found;
}

void unlinkAndFree(Fold** list, Fold* fold) {
  // The walk holds the address of the link, so the first fold needs no case of its own. A fold
  // that is not in the list is left alone.
  for (Fold** slot = list; *slot; slot = &(*slot)->nextFold) {
    if (*slot != fold) continue;
    *slot = fold->nextFold;
    // Cut off from its successors before it is freed, so that the rest of the list stays out of
    // the release.
    fold->nextFold = nullptr;
    freeFold(&fold);
    return;
  }
}

// A copy of the source fold moved by (g, 0), drawn on the face and tied to
// the source; appended to the design's hinge folds.
Fold* shiftedCopy(SceneDesign* design, const Fold* source, Face* face, float g) {
  Fold* f = newFold();
  f->design = design;
  f->face1 = face;
  f->sourceFold = const_cast<Fold*>(source);
  f->start = shifted(source->start, g);
  f->end = shifted(source->end, g);
  f->middle = shifted(source->middle, g);
  // The drawn items are copied and moved by the same g as the end points, so the line and its
  // picture stay together while the source remains unchanged.
  f->lineItems = engine::copyItemList(source->lineItems);
  if (f->lineItems)
    engine::transformItemList(engine::Transform2D{g, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f}, f->lineItems);
  f->angle = source->angle;
  f->direction = source->direction;
  f->kind = source->kind;
  f->reversed = source->reversed;
  f->offset = source->offset;
  f->layerOffset = source->layerOffset;
  f->layerDepth = source->layerDepth;
  f->bendType = source->bendType;
  setIdentity3D(&f->axisFrame);
  Fold** tail = &design->hingeFolds;
  while (*tail) tail = &(*tail)->nextFold;
  *tail = f;
  return f;
}

// Cuts the crossed fold's items where the new line crosses them, unless
// the crossing lies within 0.5 of the item's ends.
void splitCrossedFold(const Fold* line, Fold* crossed) {
  if (!crossed->lineItems) return;
  // Done before the first item is read, so that a line in several continuing pieces is met as one
  // and its geometry spans them.
  engine::mergeContinuingItems(crossed->lineItems, kPointTolerance, 0);
  const engine::Item* first = crossed->lineItems;
  if (first->kind != engine::ItemKind::Line) return;
  // A copy of the geometry, so the crossings are still found against the uncut line after a split
  // has shortened the item.
  const engine::SegmentGeom across = static_cast<const engine::LineItem*>(first)->geometry;
  for (const engine::Item* it = line->lineItems; it; it = it->next) {
    if (it->kind != engine::ItemKind::Line) continue;
    engine::Point2D hits[2];
    const int count = engine::intersectSegments(static_cast<const engine::LineItem*>(it)->geometry, across,
                                                hits[0], hits[1]);
    // The second limit keeps k inside the two places of hits.
    for (int k = 0; k < count && k < 2; ++k) {
      // Looked up anew for each crossing, because an earlier cut may have put the point on a
      // different piece.
      const engine::Item* nearest = nullptr;
      (void)engine::nearestPointOnList(crossed->lineItems, hits[k], nullptr, nullptr, &nearest);
      if (!nearest || nearest->kind != engine::ItemKind::Line) continue;
      engine::Point2D foot;
      float along = 0.0f, distance = 0.0f;
      engine::nearestPointOnItem(hits[k], *nearest, &foot, &along, &distance);
      const float length = engine::itemLength(nearest);
      // On an item 20 long, a crossing at 10 cuts it and one at 0.3 or 19.8 does not, which avoids
      // tiny leftover pieces.
      if (along > kSplitEndClearance && length - along > kSplitEndClearance)
        engine::splitItemAtPoint(*static_cast<engine::LineItem*>(const_cast<engine::Item*>(nearest)),
                                 hits[k]);
    }
  }
}

Mate* partnerOf(const MateServices& mates, engine::EngineContext* workspace, Mate* mate) {
  // The look-up is optional; without it a mate simply has no known partner.
  auto* find = mates.findPartnerMate;
  return find ? find(workspace, mate) : nullptr;
}

}  // namespace

BagBottomSide bagBottomSide(const BagClosureData& bag, int32_t side) {
  BagBottomSide s;
  if (side < 0 || side > 3) return s;
  const size_t i = static_cast<size_t>(side);
  // A triangle face takes precedence over the length panel on its side, and the fold then comes
  // from bdgfold so that face and fold belong together.
  const bool triangle = bag.lbtriface[i] != nullptr;
  switch (side) {
    case 0:
    case 1:
      s.lengthBottom = triangle ? bag.lbtriface[i] : bag.lengthbotface;
      s.sideFold = triangle ? bag.bdgfold[i] : bag.lbfold;
      break;
    case 2:
      s.lengthBottom = triangle ? bag.lbtriface[i] : bag.lengthbotface2;
      s.sideFold = triangle ? bag.bdgfold[i] : bag.lbfold2;
      break;
    default: {
      // The third panel is used only when both its face and its fold exist; otherwise side 3
      // shares the second panel with side 2.
      const bool third = bag.lengthbotface3 && bag.lbfold3;
      s.lengthBottom = triangle ? bag.lbtriface[i] : third ? bag.lengthbotface3 : bag.lengthbotface2;
      s.sideFold = triangle ? bag.bdgfold[i] : third ? bag.lbfold3 : bag.lbfold2;
      break;
    }
  }
  // The width panel is the next one round: side 0 uses index 1 and side 3 wraps to index 0.
  const size_t w = static_cast<size_t>((side + 1) % 4);
  s.widthBottom = bag.widthbottomface[w];
  s.widthFold = bag.wbfold[w];
  return s;
}

Mate* makeBagBottomMatePair(engine::EngineContext* workspace, SceneDesign* design, int32_t side, Face* first,
                            Fold* reference, Face* second, Fold* fold) {
  if (!design || !first || !second || !fold || !reference) return nullptr;
  // The transform carries the first face onto the second so that the reference fold meets the
  // given fold. The outlines are compared only after that, in the second face's coordinates.
  engine::Transform2D t = engine::identityTransform();
  std::string forward, backward;
  engine::Point2D p1 = reference->start, p2;
  (void)makeFoldMatePosition(design, reference, fold, &t, &forward, &backward, &p1, &p2);
  // A fold 100 long insets the first face by 10 and the second by 6.
  const float x = kPairInsetShare * foldLength(fold);
  engine::ItemListPtr a = shrunkFaceOutline(x, first);
  engine::ItemListPtr b = shrunkFaceOutline(kSecondInsetShare * x, second);
  if (!a || !b) return nullptr;
  engine::transformItemList(t, a.get());
  // S: where the closed faces meet, in the second face's coordinates; P the
  // same carried back onto the first face.
  engine::Item* s = regionOverlap(std::move(a), std::move(b)).release();
  // Nothing has been added to the design up to here, so faces that do not overlap leave no
  // half-made pair behind.
  if (!s) return nullptr;
  engine::Item* p = engine::copyItemList(s);
  // The same shape is needed twice: s stays in the second face's coordinates, and this copy is
  // carried back to the first face's.
  engine::untransformLines(t, p);
  engine::setListType(p, kFirstMateLineType);
  engine::setListType(s, kSecondMateLineType);

  Mate* m1 = pairMate(design, first, p, side, 2, 2, reference);
  m1->anchor = insideAnchor(p);
  m1->anchor1 = m1->anchor;
  Mate* m2 = pairMate(design, second, s, side, 1, 3, fold);
  // The second anchor is the first one carried over by the transform, not a point computed from s,
  // so the two coincide when the faces are mated. anchor1 holds the first face's point in both
  // mates.
  m2->anchor = applyTransform(t, m1->anchor);
  m2->anchor1 = m1->anchor;
  m1->partner = m2;
  m2->partner = m1;
  // Connected last, when both mates have their anchors and know each other as partners.
  connectMatePair(workspace, design, m1, m2, t);
  return m1;
}

bool findBagBottomMates(SceneDesign* design) {
  BagClosureData* bag = design ? design->bagClosure : nullptr;
  if (!bag) return false;
  bool made = false;
  for (int32_t i = 0; i < 4; ++i) {
    const BagBottomSide side = bagBottomSide(*bag, i);
    for (Mate* m = design->mates; m; m = m->nextInDesign) {
      // A later mate on the same face replaces an earlier one, and a slot for which no mate is
      // found keeps its old value.
      if (side.lengthBottom && m->face == side.lengthBottom) bag->qbotoppmate[static_cast<size_t>(i)] = m;
      if (side.widthBottom && m->face == side.widthBottom) {
        bag->qbotmate[static_cast<size_t>(i)] = m;
        // The result follows the state of the last width panel mate visited.
        made = m->state > 0;
      }
    }
  }
  bag->qMated = made ? 1 : 0;
  return made;
}

void setPaperBagMateFolds(engine::EngineContext* workspace, SceneDesign* design, bool remove) {
  BagClosureData* bag = design ? design->bagClosure : nullptr;
  if (!bag || bag->glueKind == 0) return;
  const bool kind2 = bag->glueKind == 2;
  // The glue kind decides which of the two triangles carries the glue line; the other serves only
  // for comparing widths.
  Face* t = kind2 ? bag->utriface[1] : bag->utriface[2];
  Face* u = kind2 ? bag->utriface[2] : bag->utriface[1];
  if (!t || !u || !bag->glueutriface || !bag->glueface) return;

  const engine::BoundingBox tBox = bagFaceBox(t), uBox = bagFaceBox(u), glueBox = bagFaceBox(bag->glueface);
  // The distance that lays the glue flap's outer edge on the triangle's: the right edges are
  // compared for kind 2, the left edges otherwise.
  float g = kind2 ? tBox.xmax - glueBox.xmax : tBox.xmin - glueBox.xmin;
  const float c = (uBox.xmax - uBox.xmin) - (tBox.xmax - tBox.xmin);
  // When the other triangle is wider, the offset grows by the difference in its own direction:
  // with c = 5, 280 becomes 285 and -280 becomes -285.
  if (c > 0.0f) g = g > 0.0f ? g + c : g - c;
  bag->glueOffset = g;

  bool created = false;
  // The line beside the glue seam across the width panel.
  if (const Fold* source = kind2 ? bag->mvfold[0] : bag->mvfold[1]) {
    // Searched for in both modes: removal needs the fold to free, and creation must not add a
    // second line at the same place.
    Fold* line = hingeFoldAt(design->hingeFolds, shifted(source->middle, g));
    if (remove) {
      if (line) unlinkAndFree(&design->hingeFolds, line);
      // The fold is gone by now, so the pointer stored in the bag below must be null.
      line = nullptr;
    } else if (!line) {
      line = shiftedCopy(design, source, kind2 ? bag->widthface[1] : bag->widthface[2], g);
      created = true;
    }
    bag->gluematefold = line;
  } else {
    bag->gluematefold = nullptr;
  }
  // The line across the bottom triangle, cutting the diagonal it crosses.
  if (const Fold* source = kind2 ? bag->mvbfold[1] : bag->mvbfold[2]) {
    Fold* line = hingeFoldAt(design->hingeFolds, shifted(source->middle, g));
    if (remove) {
      if (line) unlinkAndFree(&design->hingeFolds, line);
      line = nullptr;
    } else if (!line) {
      line = shiftedCopy(design, source, t, g);
      created = true;
      // Only a newly made line cuts the diagonal, so a repeated call that finds the line in place
      // does not cut again.
      if (Fold* crossed = kind2 ? bag->dgfold[1] : bag->dgfold[2]) splitCrossedFold(line, crossed);
    }
    bag->gluematefold2 = line;
  } else {
    bag->gluematefold2 = nullptr;
  }
  if (created) freeCopiesDisplayData(workspace, design);
  if (traceEnabled()) traceLine("Exit setPaperBagMateFolds glue offset %.3f", static_cast<double>(g));
}

void matePaperBagBottom(engine::EngineContext* workspace, const float* scenePoint, SceneDesign* design,
                        int32_t state, const MateServices& mates) {
  BagClosureData* bag = design ? design->bagClosure : nullptr;
  if (!bag) return;
  // Noted before mates are made below, since the undo type and kind depend on whether the pairs
  // were there beforehand.
  const bool existing = bag->qbotmate[0] && inDesignMates(design, bag->qbotmate[0]);
  // State -1 only looks for mates and makes none. With another state the search is skipped when
  // the first side's mate is still in the design.
  if (!(existing && state >= 0)) {
    int32_t active = 0, inactive = 0;
    for (int32_t i = 0; i < 4; ++i) {
      const size_t k = static_cast<size_t>(i);
      const BagBottomSide side = bagBottomSide(*bag, i);
      Mate* found = nullptr;
      if (side.sideFold && side.widthFold && side.widthBottom) {
        engine::Transform2D t;
        std::string forward, backward;
        // Gives the place on the width panel where the start of the side fold comes to lie once
        // the two folds meet.
        engine::Point2D first = side.sideFold->start, reference;
        (void)makeFoldMatePosition(design, side.sideFold, side.widthFold, &t, &forward, &backward, &first,
                                   &reference);
        // A mate belongs to this side when it lies nearer to that place than half the fold: below
        // 50 for a fold 100 long. The last match is taken.
        const float h = foldLength(side.widthFold);
        for (Mate* m = side.widthBottom->mates; m; m = m->nextInFace)
          if (engine::distanceToList(reference, m->items) < h / 2.0f) found = m;
      }
      if (found) {
        bag->qbotmate[k] = found;
        bag->qbotoppmate[k] = partnerOf(mates, workspace, found);
        for (const Mate* m : {bag->qbotmate[k], bag->qbotoppmate[k]})
          if (m) ++(m->state > 0 ? active : inactive);
      } else if (state == -1) {
        bag->qbotmate[k] = bag->qbotoppmate[k] = nullptr;
      } else {
        // The pair is returned through its length panel mate, and the width panel mate is reached
        // as its partner. When no pair can be made both slots become null.
        Mate* first = makeBagBottomMatePair(workspace, design, i, side.lengthBottom, side.sideFold,
                                            side.widthBottom, side.widthFold);
        bag->qbotoppmate[k] = first;
        bag->qbotmate[k] = first ? first->partner : nullptr;
      }
    }
    if (state == -1) {
      // A side adds at most two to the counts, so a total of 8 means that no slot is null and the
      // loop may follow both pointers. Four active mates are then enough to set all eight active.
      if (active >= 4 && active + inactive >= 8) {
        for (size_t k = 0; k < 4; ++k) {
          Mate* a = bag->qbotmate[k];
          Mate* b = bag->qbotoppmate[k];
          a->state = b->state = 1;
          a->partner = b;
          b->partner = a;
        }
        bag->qMated = 1;
      }
      // Looking only ends here, before the undo step; the glue lines are made or removed to suit
      // the bag's mated flag.
      setPaperBagMateFolds(workspace, design, bag->qMated == 0);
      return;
    }
  }

  // The scene point is tested only for being given; its coordinates are not used.
  if (state == 1 && scenePoint) {
    // The mate marks of the flat design, side by side while each succeeds.
    for (size_t k = 0; k < 4; ++k)
      if (serviceLabelMatePair(workspace, design, bag->qbotoppmate[k], bag->qbotmate[k]) <= 0) break;
  }
  StateSnapshot* step = currentUndoStep(workspace);
  const int32_t type = existing ? 2 : 0;
  const int32_t kind = existing ? 2 : 3;
  for (size_t k = 0; k < 4; ++k) {
    if (!bag->qbotmate[k]) continue;
    for (Mate* m : {bag->qbotmate[k], bag->qbotoppmate[k]}) {
      if (!m) continue;
      // The new state is set before the mate is handed to the undo recording.
      m->state = static_cast<int16_t>(state);
      recordMateOnce(workspace, step, m, type, kind);
    }
  }
  bag->qMated = state > 0 ? 1 : 0;
  // State 0 takes the glue lines away again, while a positive state makes those that are not there
  // yet.
  setPaperBagMateFolds(workspace, design, state <= 0);
}

bool isBagBottomMate(const Mate* mate) {
  const SceneDesign* design = mate ? mate->design : nullptr;
  const BagClosureData* bag = design ? design->bagClosure : nullptr;
  if (!bag) return false;
  // Both mates of a pair count, whichever panel they lie on.
  for (size_t k = 0; k < 4; ++k)
    if (bag->qbotmate[k] == mate || bag->qbotoppmate[k] == mate) return true;
  return false;
}

void updateBagMateState(engine::EngineContext* workspace, Mate* mate, int32_t type) {
  SceneDesign* design = mate ? mate->design : nullptr;
  BagClosureData* bag = design ? design->bagClosure : nullptr;
  if (!bag) return;
  // The face is compared, not the mate, so another mate on a bottom panel also changes the flag.
  // Types 1 and 3 set it and other types clear it; a type of 0 or less goes no further than this.
  for (size_t k = 0; k < 4; ++k)
    for (const Mate* m : {bag->qbotmate[k], bag->qbotoppmate[k]})
      if (m && m->face == mate->face) bag->qMated = (type == 1 || type == 3) ? 1 : 0;
  if (type <= 0) return;
  (void)findBagBottomMates(design);
  bool complete = true;
  for (size_t k = 0; k < 4; ++k) complete = complete && bag->qbotmate[k] && bag->qbotoppmate[k];
  // The slots have just been filled from the design's mates. With a slot still empty only type 2
  // goes on, and it switches off the pairs that are complete.
  if (!complete && type != 2) return;
  const int16_t s = type == 2 ? 0 : 1;
  linkBagBottomPairs(bag, s);
  // Both flags are set before the refresh, which comes last so that it meets the pairs in their
  // new state.
  bag->qMated = bag->closed = static_cast<uint8_t>(s);
  refreshBagClosure(workspace, design, true);
}

void forgetBagBottomMate(engine::EngineContext* workspace, Mate* mate) {
  SceneDesign* design = mate ? mate->design : nullptr;
  BagClosureData* bag = design ? design->bagClosure : nullptr;
  if (!bag) return;
  for (int32_t i = 0; i < 4; ++i) {
    const BagBottomSide side = bagBottomSide(*bag, i);
    if (!side.lengthBottom || !side.widthBottom) continue;
    // Slots are cleared by face, so a length panel shared by sides 0 and 1 empties both of their
    // slots. The mate itself is not freed here.
    if (mate->face == side.lengthBottom)
      bag->qbotoppmate[static_cast<size_t>(i)] = nullptr;
    else if (mate->face == side.widthBottom)
      bag->qbotmate[static_cast<size_t>(i)] = nullptr;
  }
  // Remembered before the flag is cleared, so that a bag that was not mated is spared the refresh.
  const bool was = bag->qMated != 0;
  bag->qMated = 0;
  if (was) refreshBagClosure(workspace, design, false);
}

void linkBagBottomPairs(BagClosureData* bag, int16_t state) {
  for (size_t k = 0; k < 4; ++k) {
    Mate* a = bag->qbotmate[k];
    Mate* b = bag->qbotoppmate[k];
    // A side with only one mate is passed over, and that mate keeps its partner and state.
    if (!a || !b) continue;
    a->partner = b;
    b->partner = a;
    a->state = b->state = state;
  }
}

}  // namespace fold
