/*
 * Swaps a fold's line for new pieces while keeping the outlines of its two faces closed. Each
 * outline is opened along the old line, a trimmed copy of that line closes both open parts again,
 * and only then is the old line freed and the new pieces handed out. The order matters because the
 * old start, end and direction steer both the cutting and the turning of the new pieces. The first
 * piece stays with the fold; the others become folds appended to the design, after which the fold
 * order is rebuilt.
 */
#include "fold/creases/fold_element_replacing.h"

#include <cmath>
#include <utility>

#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/vectors.h"
#include "engine/drawing/bevel_lines.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/kernel/list_split.h"
#include "engine/kernel/loops.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "fold/creases/fold_order.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/model_lists.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/outlines/cut_paths.h"
#include "fold/outlines/face_outlines.h"
#include "fold/outlines/list_cleanup.h"

namespace fold {

namespace {

using engine::Item;
using engine::Point2D;


// The longer part of a copy of the outline made to start at its point
// nearest p and cut at its point nearest q; null without an outline.
engine::ItemListPtr longerPart(const Item* outline, Point2D p, Point2D q) {
  if (!outline) return nullptr;
  engine::ItemListPtr first;
  engine::ItemListPtr second;
  splitOutlineCopyAt(outline, p, q, first.head(), second.head());
  // On equal lengths the first part is kept; the part not returned is freed with its local owner.
  return engine::itemListLength(second.get()) > engine::itemListLength(first.get()) ? std::move(second)
                                                                                     : std::move(first);
}

// The face's outline becomes the list (taken over); the faces of the
// design's copies that share the old outline take the new one.
void setFaceOutline(engine::EngineContext* workspace, SceneDesign* design, Face* face, Item* outline) {
  // The old address is noted before the outline is replaced, because the copies' faces that share
  // it are matched by it.
  const Item* old = face->outline;
  if (!face->outlineSection) {
    engine::freeItemList(&face->outline);
    face->outline = outline;
  } else {
    renumberFaceOutline(workspace, face, outline);
  }
  repointCopyOutlines(workspace, design, face, old);
}

// The item, alone, as a fold's line: turned round when it starts against
// the direction; the fold's start, end and middle follow it.
void takeAsLine(Fold* fold, Item* item, Point2D direction) {
  // Cutting the link means the caller must have saved the next item beforehand, or the rest of its
  // list is lost.
  item->next = nullptr;
  Point2D tangent;
  engine::itemTangentAt(*item, 0.0f, tangent);
  if (engine::dotProduct(tangent, direction) < 0.0f) engine::reverseItemList(&item);
  fold->lineItems = item;
  fold->start = engine::pathStart(*item);
  fold->end = engine::pathEnd(*item);
  engine::itemMidpoint(*item, fold->middle);
}

}  // namespace

void replaceFoldElement(engine::EngineContext* workspace, SceneDesign* design, Fold* fold,
                        engine::ItemListPtr&& newItems, Item** pathList) {
  // The local owner also frees the items on the early return below, so the caller has given them
  // up in either case.
  engine::ItemListPtr items = std::move(newItems);
  Item* scratch = nullptr;
  Item** path = pathList ? pathList : &scratch;
  engine::freeItemList(path);
  Face* first = fold ? (fold->face1 ? fold->face1 : fold->nearFace) : nullptr;
  Face* second = fold ? (fold->face2 ? fold->face2 : fold->farFace) : nullptr;
  if (!design || !fold || !items || !fold->lineItems || !first || !second || first == second) return;
  const Point2D oldStart = engine::pathStart(*fold->lineItems);
  // The end comes from the last path item, so trailing items of other kinds do not move it.
  Point2D oldEnd = oldStart;
  for (const Item* item = fold->lineItems; item; item = item->next)
    if (engine::isPathItem(item)) oldEnd = engine::pathEnd(*item);
  engine::ItemListPtr partA = longerPart(first->outline, oldStart, oldEnd);
  engine::ItemListPtr partB = longerPart(second->outline, oldStart, oldEnd);

  // The region of both faces: the first part out, the second back.
  engine::ItemListPtr along;
  // If either face yields no part, both outlines stay as they are, yet the fold's line is still
  // replaced further down.
  if (partA && partB) {
    engine::ItemListPtr region = engine::copyItemListPtr(partA.get());
    engine::ItemListPtr back = engine::copyItemListPtr(partB.get());
    engine::reverseItemList(back.head());
    engine::appendItemChain(back.release(), region.head());
    along = engine::copyItemListPtr(fold->lineItems);
    const engine::ItemListPtr chord(engine::makeLine(oldStart, oldEnd));
    trimPathBetweenOutlinePoints(region.get(), *chord, along.head());
  }
  if (along) {
    Point2D pathStart{}, pathEnd{};
    engine::itemListEndPoints(along.get(), &pathStart, &pathEnd);
    const Point2D partStart = engine::pathStart(*partA);
    // A part needs a closing path from its end back to its start. For a part from (0, 0) to (10,
    // 0) and a path starting at (0, 0), the distances are 0 and 10, so the path is reversed. The
    // second face takes the opposite sense without a test of its own.
    const bool reverseFirst =
        engine::pointDistance(pathStart, partStart) < engine::pointDistance(pathEnd, partStart);
    joinListsIntoLoop(reverseFirst, along.get(), partA.head());
    joinListsIntoLoop(!reverseFirst, along.get(), partB.head());
    setFaceOutline(workspace, design, first, partA.release());
    setFaceOutline(workspace, design, second, partB.release());
  }
  along.reset();

  const Point2D direction = engine::unitBetween(oldStart, oldEnd);
  engine::freeItemList(&fold->lineItems);
  engine::freeItemList(&fold->splitItems);
  Item* rest = items->next;
  takeAsLine(fold, items.release(), direction);
  while (rest) {
    Item* item = rest;
    rest = rest->next;
    Fold* added = newFold();
    added->design = design;
    added->angle = fold->angle;
    added->valueS = fold->valueS;
    // A face that is null on the fold stays null here, even where the near or far face stood in
    // for it above.
    added->face1 = fold->face1;
    added->face2 = fold->face2;
    added->nearFace = fold->nearFace;
    added->farFace = fold->farFace;
    added->direction = fold->direction;
    takeAsLine(added, item, direction);
    appendFold(added, &design->folds);
  }
  resetFoldOrder(design);
}

}  // namespace fold
