// Snap candidates of a design.
#include "fold/mating/design_snap_candidates.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_merging.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/segment_parts.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/loops.h"
#include "engine/sections/boxes.h"
#include "fold/mating/flap_stack.h"
#include "fold/mating/outline_runs.h"
#include "fold/mating/outline_tabs.h"
#include "fold/mating/slot_recognition.h"
#include "fold/mating/snap_state.h"
#include "fold/mating/tab_measures.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene_design.h"
#include "fold/placement/face_mapping.h"

namespace fold {

namespace {
// Faces of other designs lying on a face that are looked at, at most.
constexpr int32_t kMaxStackedFaces = 12;
}  // namespace

using engine::Point2D;

namespace {

// Distance from q to the tab's rectangle (0 inside).
float distanceToTab(const SnapCandidate& tab, Point2D q) {
  const Point2D v = q - tab.position;
  // The tab's direction turned a quarter clockwise, pointing into its depth: (1, 0) gives (0, -1).
  const Point2D into{tab.direction.y, -tab.direction.x};
  const float across = std::max(std::fabs(dot(v, tab.direction)) - tab.width / 2.0f, 0.0f);
  const float deep = dot(v, into);
  // For a tab at the origin with direction (1, 0), width 10 and depth 4, the point (8, -8) lies 3
  // beyond the side and 4 beyond the depth, so the distance is 5.
  const float beyond = std::max({-deep, deep - tab.depth, 0.0f});
  return std::hypot(across, beyond);
}

bool notchSpoilsTab(const SnapCandidate& tab, const SnapCandidate& notch) {
  if (notch.kind != kSnapOutlineNotch || notch.face != tab.face) return false;
  // A narrow notch at right angles to the tab is tolerated: with a tab depth of 20, one 8 wide is
  // passed over while one 12 wide goes on to the distance test.
  if (notch.width < tab.depth / 2.0f && std::fabs(dot(tab.direction, notch.direction)) < 0.01f) return false;
  // Tests the two ends of the notch's width, half the width to either side of its position; one
  // end within 3 of the tab's rectangle is enough.
  for (const float side : {-0.5f, 0.5f}) {
    const Point2D end{notch.position.x + notch.direction.x * notch.width * side,
                      notch.position.y + notch.direction.y * notch.width * side};
    if (distanceToTab(tab, end) <= 3.0f) return true;
  }
  return false;
}

using engine::Item;
using engine::LineItem;
using engine::SegmentGeom;

// Where q meets the segment (clamped to it) and how far along.
float nearestOnSegment(const SegmentGeom& s, Point2D q, Point2D* at, float* along) {
  Point2D foot;
  float a = 0.0f, offset = 0.0f;
  engine::projectPointOnSegment(q, s, foot, a, offset);
  // Clamped before the point is computed, so the distance is to the segment itself and not to its
  // extension.
  a = std::clamp(a, 0.0f, s.length);
  engine::pointAtDistanceOnSegment(s, a, *at);
  *along = a;
  return engine::hypotLength(*at - q);
}

std::vector<SegmentGeom> segmentsOf(const Item* list) {
  std::vector<SegmentGeom> out;
  for (const Item* item = list; item; item = item->next)
    if (const LineItem* line = engine::asLine(item)) out.push_back(line->geometry);
  return out;
}

float distanceToList(const std::vector<SegmentGeom>& list, Point2D q) {
  // An empty list answers this large value, which callers read as too far away.
  float best = 1e30f;
  for (const SegmentGeom& s : list) {
    Point2D at;
    float along;
    best = std::min(best, nearestOnSegment(s, q, &at, &along));
  }
  return best;
}

// The element nearest to q: its index and the distance along it.
size_t nearestElement(const std::vector<SegmentGeom>& ring, Point2D q, float* along) {
  // The ring must not be empty, since callers index it with the result and read the distance
  // along. At a shared corner the strict comparison keeps the element with the lower index.
  size_t best = 0;
  float bestDistance = 1e30f;
  for (size_t i = 0; i < ring.size(); ++i) {
    Point2D at;
    float a;
    const float d = nearestOnSegment(ring[i], q, &at, &a);
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
      *along = a;
    }
  }
  return best;
}

// The part of a segment between two distances along it (lines cut exactly;
// an arc is kept whole unless the cut leaves nothing of it).
bool segmentPart(const SegmentGeom& s, float from, float to, SegmentGeom* out) {
  // Refuses parts that are reversed or shorter than the tolerance, so a cut at a corner adds no
  // degenerate element to a run.
  if (to - from < engine::kPointTolerance) return false;
  if (!engine::isStraight(s)) {
    *out = s;
    return true;
  }
  Point2D a, b;
  engine::pointAtDistanceOnSegment(s, from, a);
  engine::pointAtDistanceOnSegment(s, to, b);
  *out = engine::straightSegment(a, b);
  return true;
}

// Uses the same filter as segmentsOf, so entry i of both results belongs to the same line item.
std::vector<int16_t> typesOf(const Item* list) {
  std::vector<int16_t> out;
  for (const Item* item = list; item; item = item->next)
    if (engine::asLine(item)) out.push_back(item->typeCode);
  return out;
}

// The run of the closed ring forward from point a to point b, its elements
// of the ring's line types (1 without types).
engine::ItemListPtr ringRun(const std::vector<SegmentGeom>& ring, Point2D a, Point2D b,
                            const std::vector<int16_t>& types = {}) {
  // On a square ring of side 10, from 3 along element 0 to 7 along element 2, the run is 7 of
  // element 0, all of element 1 and 7 of element 2, 24 in length.
  float alongA = 0.0f, alongB = 0.0f;
  const size_t ia = nearestElement(ring, a, &alongA);
  const size_t ib = nearestElement(ring, b, &alongB);
  engine::ItemListPtr list;
  auto append = [&list, &types](const SegmentGeom& g, size_t i) {
    LineItem* line = engine::makeLine(g.start, g.end);
    // The whole geometry is copied over the line made from its ends, otherwise an arc would lose
    // its centre and sweep.
    line->geometry = g;
    line->typeCode = i < types.size() ? types[i] : 1;
    engine::appendItem(list.head(), line);
  };
  SegmentGeom part;
  // Both points on one element with b ahead of a need just the part between them. With b behind a,
  // the code below goes round the whole ring and comes back to the same element.
  if (ia == ib && alongB > alongA) {
    if (segmentPart(ring[ia], alongA, alongB, &part)) append(part, ia);
    return list;
  }
  if (segmentPart(ring[ia], alongA, ring[ia].length, &part)) append(part, ia);
  for (size_t i = (ia + 1) % ring.size(); i != ib; i = (i + 1) % ring.size()) append(ring[i], i);
  if (segmentPart(ring[ib], 0.0f, alongB, &part)) append(part, ib);
  return list;
}

}  // namespace

// Returns a copy the caller owns and may alter. A face without inner items gets its plain outline;
// otherwise the inner outline is taken and the pieces of the folds on this face are spliced into
// it one by one.
engine::ItemListPtr faceWorkingOutline(const SceneDesign* design, const Face* face) {
  if (!face) return nullptr;
  if (!face->innerItems) return engine::copyItemListPtr(face->outline);
  engine::ItemListPtr w = engine::copyItemListPtr(face->innerItems);
  for (const Fold* fold = design ? design->folds : nullptr; fold; fold = fold->nextFold) {
    if (fold->face1 != face && fold->face2 != face) continue;
    // A fold holds separate loops for its near and far face; a face that is neither gets no pieces
    // from it.
    const engine::Loop* loops = fold->nearFace == face  ? fold->loops
                                : fold->farFace == face ? fold->moreLoops
                                                        : nullptr;
    for (const engine::Loop* loop = loops; loop; loop = loop->next) {
      const std::vector<SegmentGeom> piece = segmentsOf(loop->items);
      if (piece.empty()) continue;
      float total = 0.0f;
      for (const SegmentGeom& g : piece) total += g.length;
      Point2D middle = piece.front().start;
      // Walks half the total length along the piece: with elements 4 and 10 long, half is 7, so
      // the middle lies 3 along the second element.
      for (float left = total / 2.0f; const SegmentGeom& g : piece) {
        if (left <= g.length) {
          engine::pointAtDistanceOnSegment(g, left, middle);
          break;
        }
        left -= g.length;
      }
      // Read anew for each piece, because the splice before it may have replaced the outline.
      const std::vector<SegmentGeom> ring = segmentsOf(w.get());
      const std::vector<int16_t> types = typesOf(w.get());
      // A piece whose middle is more than 0.1 from the outline does not run along it and is left
      // out.
      if (ring.empty() || distanceToList(ring, middle) > 0.1f) continue;
      const Point2D from = piece.front().start, to = piece.back().end;
      // The two parts of W between the piece's ends; the longer one stays
      // and the piece closes it.
      engine::ItemListPtr away = ringRun(ring, to, from, types);   // from the piece's end round to its start
      engine::ItemListPtr along = ringRun(ring, from, to, types);  // the part that ran along the piece
      auto lengthOf = [](const Item* list) {
        float sum = 0.0f;
        for (const Item* item = list; item; item = item->next)
          if (const LineItem* line = engine::asLine(item)) sum += line->geometry.length;
        return sum;
      };
      // With a ring 100 long and a piece covering 20 of it, the 80 that lead away are kept and the
      // piece closes them. Equal lengths also keep the away part.
      const bool keepAway = lengthOf(away.get()) >= lengthOf(along.get());
      engine::ItemListPtr kept = std::move(keepAway ? away : along);
      std::vector<SegmentGeom> closing = piece;
      std::vector<int16_t> closingTypes = typesOf(loop->items);
      // The kept part now runs from the piece's start to its end, so the piece must be walked
      // backwards to close the ring: order and types are reversed, ends swapped and arcs turned
      // the other way.
      if (!keepAway) {
        std::reverse(closing.begin(), closing.end());
        std::reverse(closingTypes.begin(), closingTypes.end());
        for (SegmentGeom& g : closing) {
          std::swap(g.start, g.end);
          g.sweep = -g.sweep;
        }
      }
      for (size_t i = 0; i < closing.size(); ++i) {
        const SegmentGeom& g = closing[i];
        LineItem* line = engine::makeLine(g.start, g.end);
        line->geometry = g;
        line->typeCode = closingTypes[i];
        engine::appendItem(kept.head(), line);
      }
      w = std::move(kept);
    }
  }
  return w;
}

namespace {

// The face of the design whose curved outline holds the hole: every element
// of the hole has its midpoint within 0.1 of that outline, whose box holds
// the hole's box.
const Face* holePieceFace(const SceneDesign* design, const Item* hole) {
  engine::BoundingBox holeBox;
  engine::itemListBox(hole, &holeBox);
  for (const Face* f = design->faces; f; f = f->nextFace) {
    if (f->curveCount == 0 || !f->outline) continue;
    engine::BoundingBox box;
    for (const Item* item = f->outline; item; item = item->next) {
      engine::BoundingBox b;
      engine::itemBox(item, &b);
      box.xmin = std::min(box.xmin, b.xmin);
      box.xmax = std::max(box.xmax, b.xmax);
      box.ymin = std::min(box.ymin, b.ymin);
      box.ymax = std::max(box.ymax, b.ymax);
    }
    // A quick rejection before the distance tests; boxes that share an edge still pass.
    if (box.xmin > holeBox.xmin || box.xmax < holeBox.xmax || box.ymin > holeBox.ymin ||
        box.ymax < holeBox.ymax)
      continue;
    const std::vector<SegmentGeom> outline = segmentsOf(f->outline);
    bool on = true;
    for (const SegmentGeom& g : segmentsOf(hole)) {
      Point2D middle;
      // Only midpoints are compared, so the elements of hole and outline may be split at different
      // places.
      engine::pointAtDistanceOnSegment(g, g.length / 2.0f, middle);
      on = on && distanceToList(outline, middle) <= 0.1f;
    }
    if (on) return f;
  }
  return nullptr;
}

}  // namespace

// Writes the slots found in the face's holes first, then the tabs and notches of its outline
// behind them. The table must have at least room free entries, and the return value is the number
// written.
int32_t collectFaceSnapCandidates(SceneDesign* design, Face* face, int32_t room, SnapCandidate* table) {
  if (!design || !face || room <= 0 || design->state[15] > 0) return 0;
  int32_t written = 0;
  for (const engine::Loop* hole = face->holes; hole && written < room; hole = hole->next) {
    // The recognition works on a copy, so the hole's own items are still as they were when
    // holePieceFace compares them below.
    engine::ItemListPtr copy = engine::copyItemListPtr(hole->items);
    Point2D centre, direction;
    float width = 0.0f, depth = 0.0f, width2 = 0.0f;
    if (recogniseSlot(design, copy.head(), &centre, &direction, &width, &depth, &width2) != kNoSlot) {
      SnapCandidate& c = table[written++];
      c = SnapCandidate{};
      c.design = design;
      c.face = face;
      c.kind = kSnapHookOrHole;
      c.width = width;
      c.width2 = width2;
      c.depth = depth;
      c.position = centre;
      c.direction = direction;
      engine::Point3D normal;
      mapFacePointToWorld(design, face, centre, &c.centre, &normal);
      // A hole that lies on a curved face's outline changes kind and carries that face's
      // curveCount; the measures already stored stay.
      if (const Face* piece = holePieceFace(design, hole->items)) {
        c.kind = kSnapPieceHole;
        c.holePiece = piece->curveCount;
      }
    }
  }
  engine::ItemListPtr w = faceWorkingOutline(design, face);
  // Tidying and merging work on the copy from faceWorkingOutline and leave the face's own lists
  // alone.
  tidyShortElements(w.head(), 0.03f, 35.0f);
  engine::mergeContinuingItemsFlag(w.get(), engine::kPointTolerance, 0);
  findOutlineTabs(design, face, w.get(), room, &written, table);
  return written;
}

void collectSnapCandidates(engine::EngineContext* workspace, SceneDesign* design, SnapCandidate* table,
                           int32_t* count) {
  // The count is both input and output: new candidates go behind those already in the table, and
  // pairing and dropping start here, leaving earlier entries out.
  const int32_t first = *count;
  for (Face* face = design ? design->faces : nullptr; face && *count < kMaxSnapCandidates;
       face = face->nextFace) {
    const int32_t written = collectFaceSnapCandidates(design, face, kMaxSnapCandidates - *count, table + *count);
    *count += written;
    // A face that gave no candidate of its own is not searched for boards lying on it.
    if (written == 0) continue;
    // Boards of other designs lying flat on the face add theirs.
    std::array<StackEntry, kMaxStackedFaces> stacked{};
    const int32_t n = findStackedFaces(workspace, nullptr, design, face, nullptr, kMaxStackedFaces, stacked.data());
    for (int32_t k = 0; k < n && *count < kMaxSnapCandidates; ++k) {
      const StackEntry& e = stacked[static_cast<size_t>(k)];
      // Other faces of the same design are skipped because the outer loop visits them itself.
      if (!e.face || !e.design || e.design == design) continue;
      *count += collectFaceSnapCandidates(e.design, e.face, kMaxSnapCandidates - *count, table + *count);
    }
  }
  pairSlotCandidates(table, first, count);
  dropTabsOverNotches(table, first, count);
  // Runs last, once pairing and dropping have settled which entries remain.
  recountSnapSidesOf(workspace, table);
}

// Adds a whole flap as one tab when it hangs on a single fold and its outline is symmetrical. The
// caller must leave a free entry at table[*count], as no capacity is passed in.
void addFlapTabCandidate(SceneDesign* design, Face* face, const Item* outline, int32_t* count,
                         SnapCandidate* table) {
  if (!design || !face || face->curveCount != 0) return;
  const Fold* hinge = nullptr;
  int borders = 0;
  for (const Fold* fold = design->folds; fold; fold = fold->nextFold)
    if (fold->face1 == face || fold->face2 == face) {
      hinge = fold;
      ++borders;
    }
  // Exactly one fold must border the face; this also ensures that hinge is set before it is read
  // below.
  if (borders != 1) return;
  const std::vector<SegmentGeom> hingeLine = segmentsOf(hinge->lineItems);
  for (int32_t i = 0; i < *count; ++i) {
    const SnapCandidate& c = table[i];
    if (c.face != face || c.kind != kSnapHookOrHole) continue;
    // A slot on the flap is accepted only when it is close to the fold and parallel to it. With a
    // caliper of 1.5 and a slot depth of 3 the limit is 1.35 + 3 = 4.35; one slot that fails rules
    // out the tab.
    if (distanceToList(hingeLine, c.position) > 0.9f * design->caliper + c.depth ||
        std::fabs(dot(c.direction, hinge->direction)) <= 0.999f)
      return;
  }
  engine::ItemListPtr merged = engine::copyItemListPtr(outline);
  engine::mergeContinuingItems(merged.get(), engine::kPointTolerance, 0);
  const std::vector<SegmentGeom> ring = segmentsOf(merged.get());
  merged.reset();
  if (ring.empty()) return;
  // Which way the outline runs along the fold: the free outline runs on
  // from the fold's far end round the flap back to its near end.
  float along = 0.0f;
  const size_t at = nearestElement(ring, hinge->middle, &along);
  Point2D tangent;
  engine::tangentAtDistance(ring[at], along, tangent);
  const Point2D run = hinge->end - hinge->start;
  // If the outline runs from the hinge's start to its end along the fold, the run begins at the
  // end and returns to the start, so the fold line itself is left out.
  const bool forward = dot(tangent, run) > 0.0f;
  const Point2D a = forward ? hinge->end : hinge->start;
  const Point2D b = forward ? hinge->start : hinge->end;
  engine::ItemListPtr flap = ringRun(ring, a, b);
  const float base = engine::hypotLength(b - a);
  // Also guards the division by base that follows.
  if (!flap || base < engine::kPointTolerance) return;
  const Point2D d{(b.x - a.x) / base, (b.y - a.y) / base};
  TabMeasure tab;
  // The box and mirror tests below depend on the flap having been brought into the fold line's
  // frame by this call.
  if (!measureTabOutline(design, flap.head(), d, false, 0, 5.005f, 0.995f, &tab)) return;
  // In the frame of the fold line the flap runs from (base, 0) to (0, 0).
  engine::BoundingBox box;
  engine::itemListBox(flap.get(), &box);
  // The flap may bulge past the fold by about 10 in total and reach 60 in height: a base of 80
  // allows a box 90.01 wide.
  bool fits = box.xmax - box.xmin <= base + 10.01f && box.ymax - box.ymin <= 60.0f;
  if (fits) {
    std::vector<SegmentGeom> own = segmentsOf(flap.get()), mirrored;
    // Mirrored across the perpendicular bisector of the base (x = width / 2);
    // an arc keeps its radius and turns the other way.
    for (SegmentGeom g : own) {
      // With a width of 80, x = 10 goes to 70; y is unchanged.
      g.start.x = tab.width - g.start.x;
      g.end.x = tab.width - g.end.x;
      g.centre.x = tab.width - g.centre.x;
      g.sweep = -g.sweep;
      mirrored.push_back(g);
    }
    for (size_t i = 0; i < own.size() && fits; ++i) {
      Point2D middle;
      engine::pointAtDistanceOnSegment(own[i], own[i].length / 2.0f, middle);
      // Starts and middles are compared with the mirrored outline as a whole, so element order
      // does not matter. The middles catch arcs that share their end points but bulge differently.
      fits = distanceToList(mirrored, own[i].start) <= 0.05f && distanceToList(mirrored, middle) <= 0.05f;
    }
  }
  flap.reset();
  if (!fits) return;
  SnapCandidate& out = table[*count];
  out = SnapCandidate{};
  out.design = design;
  out.face = face;
  out.kind = kSnapOutlineTab;
  out.width = out.width2 = tab.width;
  out.depth = tab.depth;
  out.position = tab.position;
  out.direction = tab.direction;
  engine::Point3D normal;
  mapFacePointToWorld(design, face, tab.position, &out.centre, &normal);
  ++*count;
}

// Removes tabs only and judges them by notches only, so the outcome does not depend on the order
// of removal, and one notch can drop several tabs.
void dropTabsOverNotches(SnapCandidate* table, int32_t first, int32_t* count) {
  int32_t i = first;
  while (i < *count) {
    bool spoilt = false;
    if (table[i].kind == kSnapOutlineTab)
      for (int32_t j = first; j < *count && !spoilt; ++j)
        spoilt = j != i && notchSpoilsTab(table[i], table[j]);
    if (!spoilt) {
      ++i;
      continue;
    }
    // Closes the gap while keeping the order. The index stays put because the next candidate has
    // moved into this place.
    std::copy(table + i + 1, table + *count, table + i);
    --*count;
  }
}

}  // namespace fold
