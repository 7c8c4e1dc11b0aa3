/*
 * Cuts printed content to the faces it lies on and files the pieces in the faces' print trees. For
 * a picture, the clip outline is first made counter-clockwise, closed and plain; each face's
 * outline is then cut by it, the resulting loops are joined into one part, and that part and a
 * cropped copy of the picture become an image section. Filing numbers a section after the last one
 * already in the face's tree, so the order of calls sets the names and numbers. Item lists are
 * consumed on the way: the clip outline by the picture walk, each part by the section built from
 * it.
 */
#include "fold/faces/face_print_sections.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/bounding_box.h"
#include "engine/base/bridge_codes.h"
#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/drawing/bevel_lines.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/segment_items.h"
#include "engine/images/image_placement.h"
#include "engine/images/image_registry.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/loop_queries.h"
#include "engine/kernel/loops.h"
#include "engine/kernel/region_split.h"
#include "engine/sections/boxes.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "fold/model/face.h"
#include "fold/model/fold_check.h"
#include "fold/outlines/loop_merging.h"
#include "fold/placement/solver_geometry.h"
#include "platform/status_word.h"

namespace fold {

namespace {

constexpr int16_t kFirstGraphicNumber = 100;
constexpr int16_t kBackgroundNumber = 90;
constexpr int16_t kClipLineType = 14;
constexpr int16_t kKeptLineType = 99;

}  // namespace

// A new tree starts at 100, and the name counts from there: 100 gives "F1", 101 gives "F2", and
// the limit 28999 gives "F28900". A background piece ignores the running number and takes 90.
int16_t fileFaceGraphicSection(engine::ItemTreeNode* section, int16_t sectionClass, int16_t subClass,
                               int side, Face* face) {
  engine::ItemTreeNode** target = side == kBackPrintSide ? &face->backPrintSection : &face->printSection;
  int n = kFirstGraphicNumber;
  if (*target) n = engine::lastItemNumber(*target) + 1;
  std::string name = "BG";
  int16_t number = kBackgroundNumber;
  if (side != kNoPrintSide) {
    // Checked before the tree is made, so a face past its last number is left unchanged. The limit
    // also keeps the number within int16_t for the cast below.
    foldCheck(n > kLastFaceGraphicNumber, "facegrf1");
    name = "F" + std::to_string(n - 99);
    number = int16_t(n);
  }
  // The tree is made even when there is no section to file, so a call made only for the number
  // still leaves the face with a print section.
  if (!*target) *target = engine::newItemNode();
  if (!section) return number;
  engine::ItemTreeNode* defined = engine::defineSection(section, name.c_str(), number, *target);
  // Class and sub-class go on the node that defineSection returns, or on the section handed in
  // when it returns null.
  engine::ItemTreeNode* node = defined ? defined : section;
  if (node->record) {
    node->record->sectionClass = sectionClass;
    node->record->marginMode = subClass;
  }
  return number;
}

void addClipEdge(engine::Point2D p, engine::Point2D q, engine::Item** outline) {
  engine::appendLineItem(kClipLineType, p, q, outline);
  // The sweep covers the whole list, not just the new edge, so lines that were in the outline
  // before take the clip type too.
  for (engine::Item* item = *outline; item; item = item->next) {
    if (!engine::isLineKind(item->kind)) continue;
    if (item->typeCode != kKeptLineType) item->typeCode = kClipLineType;
  }
}

}  // namespace fold

namespace fold {

namespace {

constexpr float kCloseGap = 0.01f;
constexpr float kSameBox = 0.01f;
constexpr float kInsideMargin = engine::kPointTolerance;
constexpr int16_t kClipNumber = 100;
constexpr int16_t kPictureNumber = 200;
constexpr int16_t kClipSectionClass = 991;
constexpr int16_t kImageSectionClass = 992;

using engine::Item;
using engine::Point2D;

// Ends within 0.01 of the next item's start (the first after the last)
// are moved onto it.
void closeOutline(Item* list) {
  for (Item* item = list; item; item = item->next) {
    if (!engine::isLineKind(item->kind)) continue;
    // The last item is measured against the first, so the closing joint is treated like the
    // others.
    Item* next = item->next ? item->next : list;
    const Point2D start = engine::curveItemStart(*next);
    const Point2D end = engine::curveItemEnd(*item);
    const float gap = engine::hypotLength(end - start);
    // Only ends are moved, never starts, so closing one joint does not disturb another. A gap
    // above 0.01 is left open.
    if (gap > 0.0f && gap <= kCloseGap) engine::moveItemEnd(engine::kMoveEnd, start, *item);
  }
}

// Gives the clip outline one plain look: type 14 except for lines of type 99, pen 0 throughout.
// Only straight lines have their bridges cleared; the other line kinds skip that call.
void plainClipLines(Item* list) {
  for (Item* item = list; item; item = item->next) {
    if (!engine::isLineKind(item->kind)) continue;
    if (item->typeCode != kKeptLineType) item->typeCode = kClipLineType;
    item->pen = 0;
    if (item->kind == engine::ItemKind::Line) (void)engine::setLineBridgesPlain(nullptr, item);
  }
}

// Compares the four sides one by one, so boxes of equal size at different places do not match.
bool sameBox(const engine::BoundingBox& a, const engine::BoundingBox& b) {
  return std::fabs(a.xmin - b.xmin) <= kSameBox && std::fabs(a.xmax - b.xmax) <= kSameBox &&
         std::fabs(a.ymin - b.ymin) <= kSameBox && std::fabs(a.ymax - b.ymax) <= kSameBox;
}

// Taken from the corners, so it is the upright box around a picture that may be turned.
engine::BoundingBox pictureBox(const engine::ImageItem& picture) {
  engine::BoundingBox box;
  for (const Point2D& p : picture.corners) {
    box.xmin = std::min(box.xmin, p.x);
    box.xmax = std::max(box.xmax, p.x);
    box.ymin = std::min(box.ymin, p.y);
    box.ymax = std::max(box.ymax, p.y);
  }
  return box;
}

// One face's image section: the part as "CLIP      " and the picture cropped
// to it; null when the part covers none of the picture.
engine::ItemTreeNode* faceImageSection(const engine::ImageItem& picture, Item* part) {
  // Takes over the part and frees it on both ways out, so the caller must not use it afterwards.
  engine::BoundingBox partBox;
  engine::itemListBox(part, &partBox);
  const engine::BoundingBox box = pictureBox(picture);
  // The boxes must overlap by more than the margin on both axes; a part that only touches the
  // picture's edge gets no section.
  const bool meets = partBox.xmin < box.xmax - kInsideMargin && partBox.xmax > box.xmin + kInsideMargin &&
                     partBox.ymin < box.ymax - kInsideMargin && partBox.ymax > box.ymin + kInsideMargin;
  if (!meets) {
    engine::freeItemList(&part);
    return nullptr;
  }
  // Cropped to the part when the picture's pixels can be had; a picture that
  // does not decode is shown whole behind its clip outline.
  auto* loaded = static_cast<engine::ImageItem*>(engine::copyItem(&picture));
  platform::StatusWord status;
  engine::loadImagePixels(*loaded, status);
  engine::ImageItem* shown = engine::cropImageToBox(box, partBox, *loaded, true);
  // A successful crop is a separate item, so the loaded copy is freed; otherwise that copy itself
  // is filed.
  if (shown) {
    Item* gone = loaded;
    engine::freeItem(&gone);
  } else {
    shown = loaded;
  }
  engine::ItemTreeNode* clip = nullptr;
  engine::buildItemTree(&part, 0, &clip);
  engine::freeItemList(&part);
  engine::ItemTreeNode* node = engine::newNamedSectionNode("G");
  if (clip) {
    // The clip goes in as 100 and the picture as 200, the number under which refreshFacePrintImage
    // later looks for it.
    engine::defineSection(clip, "CLIP      ", kClipNumber, node);
    if (clip->record) clip->record->sectionClass = kClipSectionClass;
  }
  shown->number = kPictureNumber;
  engine::addItemToSection(shown, node, nullptr);
  return node;
}

}  // namespace

namespace {

constexpr int16_t kCutType = 1;
constexpr int16_t kOpenType = 99;
constexpr int16_t kKeepOpenRegionsKind = 3;

// The loops of the part of the closed list a inside the closed list b.
engine::Loop* overlapOf(const Item* a, const Item* b) {
  Item* outline = engine::copyItemList(a);
  // buildItemTree is given a spare pointer, so the variable that combineRegions needs keeps naming
  // the head of the list.
  Item* list = outline;
  engine::ItemTreeNode* outlineTree = nullptr;
  engine::buildItemTree(&list, 0, &outlineTree);
  Item* cut = engine::copyItemList(b);
  list = cut;
  engine::ItemTreeNode* cutTree = nullptr;
  engine::buildItemTree(&list, 0, &cutTree);
  engine::Loop* overlap = nullptr;
  engine::combineRegions(outline, outlineTree, cut, cutTree, 0, &overlap);
  engine::freeItemTree(&outlineTree);
  // Callers use only the loops' items, so the trees that came with them are released here.
  for (engine::Loop* loop = overlap; loop; loop = loop->next) engine::releaseItemTree(&loop->tree);
  return overlap;
}

// The closed loops of the items joined into one list.
engine::ItemListPtr joinedLoops(const Item* items) {
  engine::Loop* loops = findItemLoops(items, true);
  return engine::collectLoopItems(&loops);
}

// With other false, asks whether some item has the type; with other true, whether some item has a
// different one. For types 1, 1, 99 and type 1 both answers are yes; an empty list gives false
// either way.
bool hasType(const Item* list, int16_t type, bool other) {
  for (const Item* item = list; item; item = item->next)
    if ((item->typeCode == type) != other) return true;
  return false;
}

}  // namespace

void splitFaceByRegion(const Face* face, const Item* region, bool mode, int16_t kind, engine::Loop** out) {
  if (!face || !face->outline || !region || !out) return;
  // New loops go behind those already in *out, so several calls can collect into one list.
  engine::Loop** tail = out;
  while (*tail) tail = &(*tail)->next;
  auto append = [&](engine::Loop* loops) {
    *tail = loops;
    while (*tail) tail = &(*tail)->next;
  };
  if (engine::chainHasGap(region) || engine::chainHasGap(face->outline)) {
    // Gaps: the region's loops one by one against the outline's closed
    // loops (only its cuts, in mode, when it has other lines too).
    engine::Loop* regionLoops = findItemLoops(region, mode && kind != kKeepOpenRegionsKind);
    engine::ItemListPtr cuts;
    // An outline without any cut line leaves the copied list empty, and the full outline is then
    // used below.
    if (mode && hasType(face->outline, kCutType, true)) {
      for (const Item* item = face->outline; item; item = item->next)
        if (item->typeCode == kCutType) engine::appendItem(cuts.head(), engine::copyItem(item));
    }
    const engine::ItemListPtr outline = joinedLoops(cuts ? cuts.get() : face->outline);
    cuts.reset();
    // Without a closed outline loop nothing is cut, but the region's loops are still freed.
    for (engine::Loop* loop = regionLoops; loop && outline; loop = loop->next)
      if (loop->items) append(overlapOf(outline.get(), loop->items));
    engine::freeLoopList(&regionLoops);
    return;
  }
  engine::ItemListPtr outline = hasType(face->outline, kOpenType, false) ? joinedLoops(face->outline)
                                                                         : engine::copyItemListPtr(face->outline);
  if (!outline) return;
  engine::Loop* loops = overlapOf(outline.get(), region);
  // As nothing crosses, one interior point speaks for the whole outline. An outline with no such
  // point, or with its point outside the region, adds nothing.
  if (!loops) {
    // Nothing crossed: the whole outline when it lies inside the region.
    Point2D inside;
    if (engine::interiorPointOfList(outline.get(), &inside) &&
        engine::classifyPointInList(inside, region, engine::kPointTolerance) == 1) {
      loops = engine::newLoop();
      // Releasing the list hands its items to the loop; otherwise they would be freed on return.
      loops->items = outline.release();
    }
  }
  append(loops);
}

void clipImageToFaces(const engine::ImageItem& picture, Item* outline, int side, Face* faces) {
  if (!outline) {
    // The placement rectangle: bottom-left, bottom-right, top-right, top-left.
    const auto& c = picture.corners;
    // The corners are stored row by row, with top-left at 2 and top-right at 3, so the trace goes
    // 0, 1, 3, 2. Taking them in index order would give a crossed outline.
    addClipEdge(c[0], c[1], &outline);
    addClipEdge(c[1], c[3], &outline);
    addClipEdge(c[3], c[2], &outline);
    addClipEdge(c[2], c[0], &outline);
  }
  // Direction and closure are settled before any face is cut, because each face is cut by this
  // same list.
  if (engine::itemListSignedArea(outline) < 0.0) engine::reverseItemList(&outline);
  closeOutline(outline);
  engine::BoundingBox box;
  engine::itemListBox(outline, &box);
  plainClipLines(outline);
  for (Face* face = faces; face; face = face->nextFace) {
    if (face->faceMark != 0 || !face->outline) continue;
    engine::BoundingBox faceBox;
    engine::itemListBox(face->outline, &faceBox);
    if (!engine::boxesOverlap(faceBox, box)) continue;
    engine::Loop* loops = nullptr;
    splitFaceByRegion(face, outline, false, 0, &loops);
    Item* part = engine::collectLoopItems(&loops).release();
    if (!part) continue;
    engine::BoundingBox partBox;
    engine::itemListBox(part, &partBox);
    // A part that stays clear of both the left and right sides is replaced by the face's whole
    // outline. With boxes running from 0 to 100 in x, a part from 20 to 80 is replaced, while one
    // from 0 to 80 is kept.
    if (sameBox(faceBox, box) && partBox.xmin > box.xmin + kInsideMargin &&
        partBox.xmax < box.xmax - kInsideMargin) {
      engine::freeItemList(&part);
      part = engine::copyItemList(face->outline);
    }
    // Cutting makes new joints, so the part is closed again before it becomes the clip.
    closeOutline(part);
    if (engine::ItemTreeNode* node = faceImageSection(picture, part))
      (void)fileFaceGraphicSection(node, kImageSectionClass, 0, side, face);
  }
  engine::freeItemList(&outline);
}

}  // namespace fold
