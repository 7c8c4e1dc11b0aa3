// "FILl": a pocket of the counter plate cleared by knife passes along the
// region's boundary, each further in, then hatch lines over what the passes
// leave. The stage gives out one pass per pull: after each it clears its
// pull flag so that the runner calls it again without an item, until the
// END of its blank-named section is out.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/base/tolerances.h"
#include "engine/context/current_context.h"
#include "engine/diemaking/tool_path_stages.h"
#include "engine/diemaking/tool_path_stages_internal.h"
#include "engine/drawing/bezier_arcs.h"
#include "engine/drawing/tool_sorting.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_parts.h"
#include "engine/geometry/segments.h"
#include "engine/geometry/transform.h"
#include "engine/kernel/fill_clip.h"
#include "engine/sections/boxes.h"
#include "engine/sections/transform_items.h"

namespace engine {
namespace {

constexpr double kTwoPi = 6.283185307179586;

FillState* fillState(ScanFilterNode* stage) { return static_cast<FillState*>(stage->scanLink); }

// The pass number j counts from 1, and passes beyond the last knife go on with that knife: with 2
// knives, pass 5 reads index 1.
float knifeWidth(const FillState& s, int j) {
  return s.knifeWidths[size_t(std::clamp(j, 1, int(s.knifeCount)) - 1)];
}

// Only the start of the first item and the end of the last are compared, so a list that begins or
// ends with something other than a line item counts as open.
bool closedList(const Item* list) {
  const LineItem* first = asLine(list);
  const Item* lastItem = list;
  while (lastItem && lastItem->next) lastItem = lastItem->next;
  const LineItem* last = asLine(lastItem);
  return first && last && pointsCoincide(first->geometry.start, last->geometry.end);
}

// The contour moved sideways (positive to the right); a closed contour has
// its closing corner met again, and one that turns inside out or shrinks to
// nothing comes out empty.
void offsetContour(float distance, Item** contour) {
  // Closedness, area and box must be taken now, because offsetPath changes the contour in place
  // and the checks below compare against the source.
  const bool closed = closedList(*contour);
  const double areaBefore = closed ? itemListSignedArea(*contour) : 0.0;
  BoundingBox before;
  itemListBox(*contour, &before);
  if (offsetPath(-distance, !closed, contour)) return;
  if (!closed) return;
  Item* lastItem = *contour;
  while (lastItem->next) lastItem = lastItem->next;
  auto* first = static_cast<LineItem*>(*contour);
  auto* last = asLine(lastItem);
  if (last && !pointsCoincide(last->geometry.end, first->geometry.start)) {
    // Two straight neighbours are cut or lengthened to their common point. With an arc at the
    // corner, or when no intersection is found, a straight piece bridges the gap instead, so the
    // contour stays closed for the next pass.
    Point2D meet;
    int found = 0;
    if (isStraight(last->geometry) && isStraight(first->geometry))
      lineIntersectionFlag(last->geometry.start, last->geometry.end, first->geometry.start, first->geometry.end,
                           found, meet);
    if (found) {
      moveSegmentEndTo(last->geometry, meet);
      moveSegmentStartTo(first->geometry, meet);
    } else {
      appendItem(contour, linePieceOf(*last, straightSegment(last->geometry.end, first->geometry.start)));
    }
  }
  const double areaAfter = itemListSignedArea(*contour);
  bool vanished = areaAfter * areaBefore <= 0.0 || std::fabs(areaAfter) < 1e-6;
  if (!vanished && areaBefore * -distance > 0.0) {
    // Moved inwards: what is left must lie inside the source, shrunk.
    const float g = 0.9f * std::fabs(distance) - kPointTolerance;
    // The box test catches what the area sign cannot. If the sides of a 3 by 3 square at 0..3 pass
    // each other on a move of 2, a 1 by 1 square at 1..2 remains, wound the same way as before.
    // Here g is about 1.8, and xmin 1 is less than 0 + 1.8, so it counts as vanished.
    BoundingBox after;
    itemListBox(*contour, &after);
    vanished = after.xmax > before.xmax - g || after.xmin < before.xmin + g || after.ymax > before.ymax - g ||
               after.ymin < before.ymin + g || after.xmin > after.xmax || after.ymin > after.ymax;
  }
  if (vanished) freeItemList(contour);
}

void styleList(Item* list, int16_t layer, int16_t lineType) {
  for (Item* item = list; item; item = item->next) {
    item->typeCode = lineType;
    if (LineItem* line = asLine(item)) {
      line->pointage = layer;
      line->marker = 0;
    } else if (item->kind == ItemKind::Bezier) {
      static_cast<BezierItem*>(item)->pointage = layer;
      static_cast<BezierItem*>(item)->marker = 0;
    }
  }
}

// The counter goes up before it is printed, and the name is padded with blanks instead of being
// terminated: a counter that reaches 7 gives FILL7 and then blanks.
void emitFillSection(ScanFilterNode* stage, FillState& s) {
  ++s.fillCounter;
  char text[16];
  std::snprintf(text, sizeof text, "FILL%-4d  ", int(s.fillCounter));
  std::array<char, kSectionNameLength> name;
  std::copy_n(text, kSectionNameLength, name.begin());
  appendSectionItem(stage, name);
}

// The points of the region's boundary, loop by loop, arcs as short chords.
void boundaryEdges(const Item* region, std::vector<std::array<Point2D, 2>>& edges) {
  for (const Item* item = region; item; item = item->next) {
    const LineItem* line = asLine(item);
    if (!line) continue;
    const SegmentGeom& g = line->geometry;
    if (isStraight(g)) {
      edges.push_back({g.start, g.end});
      continue;
    }
    // One chord per degree of sweep, at least two, so a quarter arc becomes about 90 chords.
    const int steps = std::max(2, int(std::ceil(std::fabs(g.sweep) / (kTwoPi / 360.0))));
    const float a0 = angleAboutCentre(g.centre, g.start);
    Point2D previous = g.start;
    for (int i = 1; i <= steps; ++i) {
      // The last chord ends on the stored end point, not a computed one, so rounding opens no gap
      // between this arc and the next item through which a hatch line could miss the boundary.
      Point2D p = g.end;
      if (i < steps) {
        const double a = a0 + double(g.sweep) * i / steps;
        p = {float(g.centre.x + g.radius * std::cos(a)), float(g.centre.y + g.radius * std::sin(a))};
      }
      edges.push_back({previous, p});
      previous = p;
    }
  }
}

}  // namespace

// Consumes s.input. The region is turned by minus the hatch angle so that the hatch lines become
// horizontal, cut row by row against the boundary edges, and the resulting lines are turned back.
// The spacing must be above zero, or the row loop would not end; produceFillStep tests this before
// either hatch is made.
void hatchFillRegion(ScanFilterNode* stage, FillState& s) {
  Item* region = s.input;
  s.input = nullptr;
  approximateBeziers(currentWorkspace(), &region);
  const float a = s.hatchAngle;
  Transform2D toFrame, back;
  rotationTransformF(-a, toFrame);
  rotationTransformF(a, back);
  for (Item* item = region; item; item = item->next) transformItem(toFrame, item);
  BoundingBox box;
  itemListBox(region, &box);
  std::vector<std::array<Point2D, 2>> edges;
  boundaryEdges(region, edges);
  freeItemList(&region);
  const float spacing = s.hatchWidth - s.hatchOverlap;
  Item* pieces = nullptr;
  LineItem model;
  model.kind = ItemKind::Line;
  model.typeCode = s.lineType;
  model.pointage = s.hatchLayer;
  // Rows run down from the top of the box, each computed from i so that rounding does not add up.
  // A box from 0 to 10 with spacing 3 gives rows at 10, 7, 4 and 1.
  for (int i = 0;; ++i) {
    const float y = box.ymax - float(i) * spacing;
    if (!(y > box.ymin)) break;
    std::vector<float> xs;
    for (const auto& e : edges) {
      const float lo = std::min(e[0].y, e[1].y);
      const float hi = std::max(e[0].y, e[1].y);
      // An edge owns its upper end but not its lower one, so a row through a vertex between a
      // rising and a falling stretch stays correctly paired. Horizontal edges drop out altogether,
      // which also keeps the division below from dividing by zero.
      if (!(lo < y && y <= hi)) continue;
      xs.push_back(e[0].x + (y - e[0].y) * (e[1].x - e[0].x) / (e[1].y - e[0].y));
    }
    std::sort(xs.begin(), xs.end());
    for (size_t j = 0; j + 1 < xs.size(); j += 2) {
      const float x0 = std::max(xs[j], box.xmin);
      const float x1 = std::min(xs[j + 1], box.xmax);
      if (x1 - x0 <= kPointTolerance) continue;
      LineItem* line = linePieceOf(model, straightSegment({x0, y}, {x1, y}));
      appendItem(&pieces, line);
    }
  }
  // A region that yields no line puts out no section and does not use up a FILL number.
  if (!pieces) return;
  for (Item* item = pieces; item; item = item->next) transformItem(back, item);
  emitFillSection(stage, s);
  appendChainToList(stage, ItemListPtr(pieces));
  appendEndItem(stage);
}

namespace {

// One step of the output: a contour pass, or the hatch.
void produceFillStep(ScanFilterNode* stage, FillState& s) {
  if (!s.input && !s.contour && s.pass == 0) return;
  stage->pullFlag = 0;
  ++s.pass;
  // The first step opens the blank section that encloses all FILL sections. If there are contour
  // passes, the input becomes the contour and s.input stays empty until the hatch pass saves a
  // region in it; without them the input goes straight to the hatch.
  if (s.pass == 1) {
    std::array<char, kSectionNameLength> blank;
    blank.fill(' ');
    appendSectionItem(stage, blank);
    if (s.contourPasses > 0) {
      s.contour = s.input;
      s.input = nullptr;
    }
  }
  const int p = s.pass;
  if (p <= s.contourPasses) {
    if (s.contour) {
      // The first pass lies half a knife inside the boundary, each later one half of both knives
      // further, less the overlap. With widths 4 and 2 and overlap 0.5, pass 1 moves 2 and clears
      // 0 to 4; pass 2 moves 2.5 to 4.5 and clears 3.5 to 5.5.
      float d = p == 1 ? knifeWidth(s, p) / 2.0f
                       : knifeWidth(s, p) / 2.0f + knifeWidth(s, p - 1) / 2.0f - s.knifeOverlap;
      if (s.offsetSide) d = -d;
      offsetContour(d, &s.contour);
      if (s.contour) {
        styleList(s.contour, s.knifeLayers[size_t(std::min(p, int(s.knifeCount)) - 1)], s.lineType);
        mergeContinuingItems(&s.contour);
      }
    }
    // A vanished contour ends the scan: no further pass or hatch follows.
    if (!s.contour) s.finished = 1;
    // The hatch is bounded by the contour as it stands after this pass, so a copy is kept while
    // the contour itself moves on.
    if (p == s.hatchPass && s.contour) {
      freeItemList(&s.input);
      s.input = copyItemList(s.contour);
    }
    if (!s.contour) {
      freeItemList(&s.input);
    } else {
      emitFillSection(stage, s);
      // The last pass hands the contour itself to the output. Earlier passes hand out a copy,
      // because the next offset starts from this contour.
      if (p == s.contourPasses) {
        appendChainToList(stage, ItemListPtr(s.contour));
        s.contour = nullptr;
        if (!s.input) s.finished = 1;
      } else {
        appendChainToList(stage, copyItemListPtr(s.contour));
      }
      appendEndItem(stage);
    }
  } else {
    s.finished = 1;
    if (s.input && s.hatchWidth != 0.0f && s.hatchWidth - s.hatchOverlap > 0.0f) {
      // The copy must be made before the first hatch, which consumes s.input.
      if (s.secondHatchAngle != s.hatchAngle) s.secondHatch = copyItemList(s.input);
      hatchFillRegion(stage, s);
    }
    freeItemList(&s.input);
  }
  // The second hatch belongs to the same step and gets a FILL section of its own when it yields
  // lines.
  if (s.secondHatch) {
    s.input = s.secondHatch;
    s.secondHatch = nullptr;
    s.hatchAngle = s.secondHatchAngle;
    hatchFillRegion(stage, s);
    freeItemList(&s.input);
  }
  // This END closes the blank section, and setting the pull flag back to 1 stops the repeated
  // calls without an item.
  if (s.finished) {
    freeItemList(&s.contour);
    appendEndItem(stage);
    stage->pullFlag = 1;
  }
}

}  // namespace

// Items are copied into s.input until an END brings the section depth back to zero, which runs the
// first step. Calls without an item then run one further step each until the state is finished.
void fillStageItem(ScanFilterNode* stage, const Item* item) {
  FillState& s = *fillState(stage);
  if (!item) {
    if (!s.finished) produceFillStep(stage, s);
    return;
  }
  if (s.finished) return;  // one region per scan
  switch (item->kind) {
    case ItemKind::Line:
    case ItemKind::Bezier:
      appendItem(&s.input, copyItem(item));
      return;
    case ItemKind::Section:
      ++s.depth;
      return;
    case ItemKind::End:
      if (--s.depth <= 0) produceFillStep(stage, s);
      return;
    default:
      return;
  }
}

}  // namespace engine
