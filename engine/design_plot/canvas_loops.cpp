// The loop overlay of a canvas and the filling of closed outlines.
#include "engine/design_plot/canvas_loops.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/item_filter.h"
#include "engine/base/tolerances.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/design_plot/canvas_frames.h"
#include "engine/design_plot/item_plotter.h"
#include "engine/drawing/bevel_lines.h"
#include "engine/drawing/line_types.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_parts.h"
#include "engine/geometry/segments.h"
#include "engine/geometry/transform.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/loops.h"
#include "engine/plot/plot_context.h"
#include "engine/plot/plot_globals.h"
#include "engine/plot/screen_plot.h"
#include "engine/plot_output/plot_output.h"
#include "engine/plot_output/screen_output.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/transform_items.h"
#include "engine/walks/item_walk.h"

namespace engine {

namespace {

constexpr float kWalkTolerance = kPointTolerance;
constexpr float kCacheMargin = kPointTolerance;
// Extra reach around a search window, so that lines lying exactly on its edge still count as
// inside when the found box is compared with it.
constexpr float kSearchMargin = 0.02f;
constexpr int kMaxWindowGrowth = 3;
constexpr int16_t kOffsetLineType = 19;

bool isOutlineType(int16_t type) { return (type >= 0 && type <= 2) || (type >= 267 && type <= 270); }
bool isDieLoopType(int16_t type) { return type >= 267 && type <= 270; }

// The item must be a line or a Bezier: whatever is not a Bezier is cast to a line unchecked. The
// walk and loopOutlineAndOffset drop other kinds before items get here.
Point2D startOf(const Item& item) {
  if (const BezierItem* b = asBezier(const_cast<Item*>(&item))) return b->start;
  return static_cast<const LineItem&>(item).geometry.start;
}
Point2D endOf(const Item& item) {
  if (const BezierItem* b = asBezier(const_cast<Item*>(&item))) return b->end;
  return static_cast<const LineItem&>(item).geometry.end;
}

// The loops of one workspace: the cache with its switch, and the loops drawn
// last (a copy list, replaced on every overlay).
struct CachedLoop {
  Loop* loop = nullptr;  // owned by the cache
  BoundingBox box;       // its box grown by the offset widths of its line types
};

struct WorkspaceLoops {
  int32_t serial = 0;
  std::vector<CachedLoop> cached;
  // Set by refreshLoopCache even when it adds no loop, so the overlay also tests that the list is
  // not empty before it relies on the cache.
  bool cacheValid = false;
  Loop* drawnLast = nullptr;
  WorkspaceLoops() = default;
  // Not copyable, because the record holds raw loop pointers that its destructor frees; a copy
  // would free them a second time.
  WorkspaceLoops(const WorkspaceLoops&) = delete;
  WorkspaceLoops& operator=(const WorkspaceLoops&) = delete;
  ~WorkspaceLoops() { clear(); }
  void clear() {
    for (CachedLoop& c : cached) freeLoopAndContents(&c.loop);
    cached.clear();
    cacheValid = false;
    freeLoopList(&drawnLast);
  }
};

// References into an unordered_map survive later insertions, which lets the overlay keep its entry
// while refreshLoopCache looks up the same record again.
std::unordered_map<const EngineContext*, WorkspaceLoops>& loopTable() {
  static std::unordered_map<const EngineContext*, WorkspaceLoops> table;
  return table;
}

// The record of the workspace; a record left by an earlier workspace at the
// same address (another serial) starts again.
WorkspaceLoops& loopsOf(const EngineContext* workspace) {
  // The first lookup of a workspace creates an empty record here, which then takes the workspace's
  // serial below.
  WorkspaceLoops& entry = loopTable()[workspace];
  if (entry.serial != workspace->serial) {
    entry.clear();
    entry.serial = workspace->serial;
  }
  return entry;
}

Loop* copyLoopList(const Loop* first) {
  Loop* out = nullptr;
  // The slot is the link the next copy is written to, first the list head and then the last copy's
  // next field, so the order is kept without a special case for the first loop.
  Loop** slot = &out;
  for (; first; first = first->next) {
    Loop* copy = newLoop();
    copy->source = first->source;
    copy->name = first->name;
    copy->items = copyItemList(first->items);
    copy->kind = first->kind;
    copy->rank = first->rank;
    copy->order = first->order;
    copy->mark = first->mark;
    *slot = copy;
    slot = &copy->next;
  }
  return out;
}

// Copies of the workspace's lines and Beziers inside the box.
template <class Visit>
void walkLinesInBox(EngineContext* workspace, const BoundingBox& box, Visit visit) {
  if (!workspace || !workspace->root) return;
  SectionCursor cursor;
  setSectionCursor(workspace, workspace->root, &cursor);
  ItemWalk* walk = nullptr;
  startItemWalk(cursor, nullptr, kWalkTolerance, nullptr, false, identityTransform(), true, &walk);
  if (!walk) return;
  // A void box sets no window, so the walk then covers the whole workspace.
  if (!boxIsVoid(box)) setWalkWindow(box, walk);
  while (Item* item = nextWalkItem(&walk)) {
    ItemPtr owned(item);
    if (!isLineKind(item->kind)) continue;
    if (!visit(owned)) break;
  }
  endItemWalk(&walk);
}

BoundingBox grown(const BoundingBox& box, float margin) {
  BoundingBox out;
  growBox(box, margin, &out);
  return out;
}

bool overlapsWithin(const BoundingBox& a, const BoundingBox& b, float margin) {
  return boxesOverlap(grown(a, margin), b);
}

// Makes a closed list run counterclockwise.
void makeCounterclockwise(Item** list) {
  if (itemListSignedArea(*list) < 0.0) reverseItemList(list);
}

// The outline offset inwards by the distance (a counterclockwise copy moved
// to its left); null when nothing is left.
Item* offsetInwards(const Item* outline, float distance) {
  Item* copy = copyItemList(outline);
  makeCounterclockwise(&copy);
  // A nonzero result is taken as failure: the copy is freed and the caller gets null, which
  // drawBand accepts by drawing nothing.
  if (offsetPath(distance, false, &copy)) {
    freeItemList(&copy);
    return nullptr;
  }
  return copy;
}

}  // namespace

// Class 1 uses fixed colours, where line types 0 and 1 get a different inner band from the rest;
// other classes are adapted to the background. With blue in the high byte, 0x6EBEDC is red 220,
// green 190, blue 110.
LoopBandColours loopBandColours(int16_t loopClass, int16_t firstLineType) {
  if (loopClass == 1) return {firstLineType < 2 ? 0x6EBEDCu : 0x8EC8FFu, 0x7FDCFFu};
  if (loopClass == 2) return {contrastWithBackground(0xD2D2D2u), contrastWithBackground(0xE6E6E6u)};
  return {contrastWithBackground(0xA0E1E1u), contrastWithBackground(0xB4FFFFu)};
}

LoopBandWidths loopBandWidths(float offset, float scale) {
  LoopBandWidths w;
  w.full = offset * scale;
  // An offset of 2 at scale 1 gives full 2 and inner 0.84. The upper limit takes over from a full
  // width of about 3.45. The lower limit is half of the 0.928 threshold, so whenever bands are
  // drawn the inner one takes at most half of the full width.
  w.inner = std::clamp(0.42f * w.full, 0.464f, 1.45f);
  w.bands = w.full > 0.928f;
  return w;
}

bool workspaceHasDieLoopLines(EngineContext* workspace) {
  if (!workspace) return false;
  loadLineTypeTable(workspace);
  for (const LineTypeEntry& entry : workspace->lineTypes) {
    if (entry.kind == LineTypeKind::VNotch) return true;
  }
  bool found = false;
  walkLinesInBox(workspace, emptyBox(), [&](const ItemPtr& item) {
    // The walk stops at the first hit, so a later item cannot overwrite the result with false.
    found = isDieLoopType(item->typeCode);
    return !found;
  });
  return found;
}

Loop* findDieLoops(EngineContext* workspace, const BoundingBox& box, bool* asked) {
  *asked = false;
  Item* outline = nullptr;
  Item* outlineTail = nullptr;
  // These raw pointers are owned here after release; further down each one is either linked into a
  // loop or freed.
  std::vector<Item*> offsets;
  walkLinesInBox(workspace, box, [&](ItemPtr& item) {
    if (isDieLoopType(item->typeCode)) *asked = true;
    if (item->typeCode == kOffsetLineType) {
      offsets.push_back(item.release());
    } else if (isOutlineType(item->typeCode)) {
      Item* own = item.release();
      // The link is cut first so that the item joins the outline list alone, without anything it
      // was chained to.
      own->next = nullptr;
      appendWithTail(own, &outline, &outlineTail);
    }
    return true;
  });
  LoopSearch search;
  findLoops(7, kWalkTolerance, &outline, &search);
  freeItemList(&search.gapLines);
  // Each offset line goes to the innermost loop whose region holds its
  // middle.
  std::vector<Loop*> loops;
  for (Loop* loop = search.loops; loop; loop = loop->next) loops.push_back(loop);
  // The last item of each loop, at the same index as in loops, so that offset lines can be
  // appended without walking the list each time.
  std::vector<Item*> tails(loops.size(), nullptr);
  for (size_t k = 0; k < loops.size(); ++k) {
    tails[k] = loops[k]->items;
    while (tails[k] && tails[k]->next) tails[k] = tails[k]->next;
  }
  for (Item* offset : offsets) {
    offset->next = nullptr;
    Point2D middle;
    itemMidpoint(*offset, middle);
    int best = -1;
    float bestSize = 1e30f;
    for (size_t k = 0; k < loops.size(); ++k) {
      const BoundingBox b = loopBox(*loops[k]);
      // The cheap box test spares the point classification for loops that cannot hold the middle.
      if (middle.x < b.xmin || middle.x > b.xmax || middle.y < b.ymin || middle.y > b.ymax) continue;
      if (classifyPointInOutlines(middle, loops[k]->items, kWalkTolerance) != 1) continue;
      // Width plus height serves as the size. A middle inside both an outline of 200 by 100 (300)
      // and a hole of 30 by 20 (50) goes to the hole. On a tie the earlier loop keeps it.
      const float size = (b.xmax - b.xmin) + (b.ymax - b.ymin);
      if (size < bestSize) {
        bestSize = size;
        best = static_cast<int>(k);
      }
    }
    // An offset line whose middle lies in no loop has no other owner, so it is freed here.
    if (best < 0) {
      freeItem(&offset);
      continue;
    }
    tails[static_cast<size_t>(best)]->next = offset;
    tails[static_cast<size_t>(best)] = offset;
  }
  return search.loops;
}

// Outline pieces are the items of line types 0..2, copied in list order. The first line of type 19
// is the offset and later ones are ignored. The distance is measured from the middle of that
// offset line to the nearest outline piece.
float loopOutlineAndOffset(const Loop& loop, Item** outline) {
  *outline = nullptr;
  Item* tail = nullptr;
  const Item* offset = nullptr;
  for (const Item* item = loop.items; item; item = item->next) {
    if (!isLineKind(item->kind)) continue;
    if (item->typeCode == kOffsetLineType) {
      if (!offset) offset = item;
    } else if (item->typeCode >= 0 && item->typeCode <= 2) {
      appendWithTail(copyItem(item), outline, &tail);
    }
  }
  if (!*outline || !offset) {
    freeItemList(outline);
    return 0.0f;
  }
  Point2D middle;
  itemMidpoint(*offset, middle);
  float best = 1e30f;
  for (const Item* item = *outline; item; item = item->next) {
    // The nearest point of the outline by sampling each piece.
    CurveForm form;
    itemToCurve(*item, form);
    // 65 samples from parameter 0 to 1, both ends included, so corners between pieces are measured
    // exactly.
    for (int k = 0; k <= 64; ++k) {
      Point2D p;
      evalCurvePoint(form, static_cast<float>(k) / 64.0f, p);
      best = std::min(best, pointDistance(p, middle));
    }
    // Straight pieces also get the exact perpendicular distance. With samples 1 apart, a point 3
    // away and halfway between two of them would measure about 3.04 instead of 3.
    if (const LineItem* line = asLine(const_cast<Item*>(item))) {
      Point2D foot;
      float along = 0.0f, across = 0.0f;
      projectPointOnSegment(middle, line->geometry, foot, along, across);
      // The perpendicular counts only when its foot lies on the segment; beyond the ends the
      // nearest point is an end, which the samples cover. The distance across may be negative,
      // hence the absolute value.
      if (along >= 0.0f && along <= line->geometry.length) best = std::min(best, std::fabs(across));
    }
  }
  return best;
}

void extendEnds(float distance, Item** list) {
  if (!*list) return;
  Item* first = *list;
  Item* last = first;
  while (last->next) last = last->next;
  CurveForm form;
  CurveFrame frame;
  itemToCurve(*first, form);
  // The tangent at the start points into the list, so the new point is found by going against it;
  // at the end the tangent points outwards and is followed. With unit tangents, a line from (0,0)
  // to (10,0) extended by 2 gets pieces from (-2,0) and to (12,0).
  evalCurveFrame(form, 0.0f, frame);
  const Point2D s = startOf(*first);
  const Point2D before{s.x - distance * frame.tangent.x, s.y - distance * frame.tangent.y};
  itemToCurve(*last, form);
  evalCurveFrame(form, 1.0f, frame);
  const Point2D e = endOf(*last);
  const Point2D after{e.x + distance * frame.tangent.x, e.y + distance * frame.tangent.y};
  LineItem* head = makeLine(before, s);
  // The added pieces take the line type of the item they continue.
  head->typeCode = first->typeCode;
  LineItem* tailLine = makeLine(e, after);
  tailLine->typeCode = last->typeCode;
  head->next = *list;
  *list = head;
  last->next = tailLine;
}

void drawBand(CScreenPlot& surface, const EngineView* view, float offset, const Item* outer, const Item* inner,
              pal::COLORREF colour) {
  // Either list may be null when an inward offset left nothing, and then there is no band to fill.
  if (!outer || !inner) return;
  ItemListPtr band = copyItemListPtr(outer);
  Item* back = copyItemList(inner);
  // Reversed so that the joined path goes out along the outer list and returns along the inner
  // one, enclosing just the strip between them.
  reverseItemList(&back);
  const bool open = !pointsCoincide(startOf(*band), endOf(*[&] {
    const Item* l = band.get();
    while (l->next) l = l->next;
    return l;
  }()));
  if (open) {
    // Open outlines are carried past their ends so that the band covers the
    // corners there.
    extendEnds(4.0f * offset, band.head());
    extendEnds(4.0f * offset, &back);
  }
  // Looked up after extendEnds, which may have added a new last item to either list.
  Item* bandEnd = band.get();
  while (bandEnd->next) bandEnd = bandEnd->next;
  Item* backEnd = back;
  while (backEnd->next) backEnd = backEnd->next;
  // Closed as one outline: the outer list, across to the inner list, the
  // inner list backwards and across again to the start.
  LineItem* across = makeLine(endOf(*bandEnd), startOf(*back));
  LineItem* closing = makeLine(endOf(*backEnd), startOf(*band));
  // From here the band list owns the inner copy and both connecting lines, so the one reset below
  // frees everything and back must not be freed on its own.
  bandEnd->next = across;
  across->next = back;
  backEnd->next = closing;
  fillItemList(surface, view, colour, band.get());
  band.reset();
}

void drawLoopBand(EngineContext* workspace, EngineView* view, PlotContext* plot, const Transform2D& placement,
                  const Loop& loop) {
  (void)workspace;
  if (!plot || !plot->surface) return;
  BoundingBox placed;
  transformBox(placement, loopBox(loop), &placed);
  // Loops outside the view are skipped before any copying; a void view box switches this test off.
  if (!boxIsVoid(plot->viewBox) && !boxesOverlap(placed, plot->viewBox)) return;
  Item* outline = nullptr;
  const float offset = loopOutlineAndOffset(loop, &outline);
  if (!outline) return;
  // Read before the list is turned counterclockwise, since reversing it can put another item
  // first.
  int16_t firstType = outline->typeCode;
  const LoopBandColours colours = loopBandColours(loop.kind, firstType);
  // The placement comes before the orientation is settled, because a mirroring placement would
  // turn a counterclockwise outline clockwise. It also puts the outline in plot units, as the
  // widths below are.
  transformItemList(placement, outline);
  makeCounterclockwise(&outline);
  const LoopBandWidths w = loopBandWidths(offset, transformScale(placement));
  CScreenPlot& surface = *plot->surface;
  if (w.bands) {
    Item* narrow = offsetInwards(outline, w.inner);
    // Both offsets start from the outline itself, so the full width is measured from there and not
    // from the inner band.
    Item* wide = offsetInwards(outline, w.full);
    drawBand(surface, view, w.inner, outline, narrow, colours.inner);
    if (wide) drawBand(surface, view, w.full, narrow, wide, colours.outer);
    freeItemList(&narrow);
    freeItemList(&wide);
  } else {
    // Too narrow for bands: the loop's items are filled in the inner colour. The work is done on a
    // copy because the loop stays in use as one of those drawn last.
    ItemListPtr items = copyItemListPtr(loop.items);
    transformItemList(placement, items.get());
    fillItemList(surface, view, colours.inner, items.get());
    items.reset();
  }
  freeItemList(&outline);
}

void refreshLoopCache(EngineContext* workspace, const BoundingBox& box, Loop** newLoops) {
  WorkspaceLoops& entry = loopsOf(workspace);
  // Cached loops in the box are found again.
  std::vector<CachedLoop> kept;
  for (CachedLoop& c : entry.cached) {
    BoundingBox own;
    itemListBox(c.loop->items, &own);
    // Both tests must hold. A loop whose widened box reaches the searched box while its items lie
    // outside stays cached, as the search of that box need not find it again.
    if (boxesOverlap(c.box, box) && overlapsWithin(own, box, kCacheMargin)) {
      freeLoopAndContents(&c.loop);
    } else {
      // This copies the pointer only. The old vector is replaced afterwards without freeing loops,
      // so each one keeps a single owner.
      kept.push_back(c);
    }
  }
  entry.cached = std::move(kept);
  // The new loops' boxes take in the offset widths of their line types: an
  // offset copy of a line lies within the line's box grown by the width.
  for (Loop* loop = *newLoops; loop;) {
    Loop* next = loop->next;
    // Unlinked because each cached loop is held and freed singly; the next pointer had to be saved
    // first.
    loop->next = nullptr;
    BoundingBox b = grown(loopBox(*loop), kCacheMargin);
    for (const Item* item = loop->items; item; item = item->next) {
      if (!isLineKind(item->kind)) continue;
      const LineTypeEntry* type = findLineType(workspace, item->typeCode);
      // Widths up to the margin add nothing, as the starting box was already grown by it.
      if (!type || type->width <= kCacheMargin) continue;
      BoundingBox own;
      itemBox(item, &own);
      // A line from x 10 to 50 with width 3 extends the box to 7..53.
      unionBox(grown(own, type->width), &b);
    }
    entry.cached.push_back({loop, b});
    loop = next;
  }
  *newLoops = nullptr;
  entry.cacheValid = true;
}

// Erasing the record runs its destructor, so pointers obtained from loopsDrawnLast are invalid
// afterwards.
void forgetWorkspaceLoops(const EngineContext* workspace) { loopTable().erase(workspace); }

const Loop* loopsDrawnLast(const EngineContext* workspace) {
  // A plain find, so that asking does not create a record. The returned list is valid until the
  // next overlay or until the workspace is forgotten.
  const auto found = loopTable().find(workspace);
  return found == loopTable().end() ? nullptr : found->second.drawnLast;
}

bool drawCanvasLoopOverlay(EngineContext* workspace, EngineView* view, PlotContext* plot, ItemFilter* filter,
                           const Transform2D& placement) {
  if (!workspace || !plot) return false;
  if (!workspaceHasDieLoopLines(workspace)) return false;
  // The search window: the filter's, else the view box in section
  // coordinates.
  BoundingBox window;
  RangeNode* filterWindow = filter ? filter->windows : nullptr;
  if (filterWindow) {
    window = BoundingBox{filterWindow->window[0], filterWindow->window[1], filterWindow->window[2],
                         filterWindow->window[3]};
  } else {
    inverseTransformBox(placement, plot->viewBox, &window);
  }
  bool widened = false;
  WorkspaceLoops& entry = loopsOf(workspace);
  // With cached loops the window is grown to take in the whole of each loop it touches, so that a
  // partly visible loop is searched complete. Loops are tested against the original window, so
  // touching only the grown part does not pull in more.
  if (entry.cacheValid && !entry.cached.empty()) {
    BoundingBox grownWindow = window;
    for (const CachedLoop& c : entry.cached) {
      const BoundingBox b = grown(c.box, kCacheMargin);
      if (boxesOverlap(b, window)) unionBox(b, &grownWindow);
    }
    widened = !boxesEqual(grownWindow, window);
    window = grownWindow;
  } else {
    // Without cached loops the window follows the lines of type 1. If those found fit in the
    // search box, the window becomes their box plus the margin and the search ends; otherwise it
    // grows and tries again, three rounds at most.
    for (int round = 0; round < kMaxWindowGrowth; ++round) {
      const BoundingBox search = grown(window, kSearchMargin);
      BoundingBox found;
      walkLinesInBox(workspace, search, [&](const ItemPtr& item) {
        if (item->typeCode == 1) {
          BoundingBox b;
          itemBox(item.get(), &b);
          unionBox(b, &found);
        }
        return true;
      });
      if (boxIsVoid(found)) break;
      const bool outside = found.xmin < search.xmin || found.xmax > search.xmax || found.ymin < search.ymin ||
                           found.ymax > search.ymax;
      if (!outside) {
        window = grown(found, kSearchMargin);
        break;
      }
      // Lines found over 100 by 60 push each side out by (100 + 60) / 2 = 80, on top of the
      // margin.
      window = grown(grown(found, kSearchMargin),
                     ((found.xmax - found.xmin) + (found.ymax - found.ymin)) / 2.0f);
      widened = true;
    }
  }
  if (widened && filterWindow) {
    const BoundingBox w = grown(window, kCacheMargin);
    // The filter's window is stored in the order xmin, xmax, ymin, ymax.
    filterWindow->window = {w.xmin, w.xmax, w.ymin, w.ymax};
  }
  freeLoopList(&entry.drawnLast);
  bool asked = false;
  Loop* loops = findDieLoops(workspace, window, &asked);
  // Two separate lists are needed: refreshLoopCache consumes the copies and takes them apart,
  // while the originals are drawn and then kept as the loops drawn last.
  Loop* forCache = copyLoopList(loops);
  // The box must be the one just searched, so that the cached loops dropped are those the search
  // could find again.
  refreshLoopCache(workspace, window, &forCache);
  for (const Loop* loop = loops; loop; loop = loop->next) drawLoopBand(workspace, view, plot, placement, *loop);
  entry.drawnLast = loops;
  // Die-loop lines that formed no closed loop still count as a result through asked.
  return loops != nullptr || asked;
}

bool drawCanvasLoopOverlayForPlot(EngineContext* workspace, EngineView* view, PlotContext* plot,
                                  const ItemPlotRequest& r, ItemFilter* filter) {
  const PlotGlobals& g = plotGlobals();
  // Besides the mode and device tests, the request's cursor must stand on the workspace's root
  // section, so plots of a subsection get no overlay.
  const bool canvasRoot = workspace && view && workspace->mode == 1 && g.plotDevice == kPlotDeviceScreen &&
                          !r.secondPass && !g.lockedDraw && r.cursor && r.cursor->section &&
                          r.cursor->section == workspace->root;
  if (!canvasRoot || r.overlayNode || !r.settings || r.settings->partFrameMode >= 2) return false;
  return drawCanvasLoopOverlay(workspace, view, plot, filter, r.placement);
}

}  // namespace engine
