#include "engine/dimensions/stroke_outlines.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <vector>

#include "engine/base/tolerances.h"
#include "engine/base/transform2d.h"
#include "engine/base/vectors.h"
#include "engine/drawing/bezier_arcs.h"
#include "engine/drawing/type_compare.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_bridges.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_parts.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/list_offsets.h"
#include "engine/sections/boxes.h"
#include "engine/sections/transform_items.h"

namespace engine {
namespace {

constexpr float kFullArcSweep = 5.969026f;
constexpr int kMostChainItems = 999;
constexpr int kChainCutEvery = 500;

bool isStrokeGroup(const Item* item) {
  const SectionItem* section = asSection(item);
  return section && section->typeCode >= 1000 && section->typeCode <= 1999 && section->fillMode % 10 > 0;
}

Point2D itemStart(const Item* item) {
  Point2D p;
  itemStartPoint(item, &p);
  return p;
}
Point2D itemEnd(const Item* item) {
  Point2D p;
  lineEndPoint(item, &p);
  return p;
}

LineItem* straightPiece(Point2D a, Point2D b) {
  LineItem* line = newItemOf<LineItem>();
  line->typeCode = kOutlineLineType;
  segmentFromPoints(a, b, &line->geometry);
  return line;
}

LineItem* splitMarker() {
  LineItem* marker = newItemOf<LineItem>();
  marker->typeCode = kSplitMarkerType;
  return marker;
}

bool isMarker(const Item* item) { return item && item->kind == ItemKind::Line && item->typeCode == kSplitMarkerType; }

// The list reversed, each line and arc turned to run the other way.
Item* reversedCopy(const Item* list) {
  Item* out = nullptr;
  for (const Item* at = list; at; at = at->next) {
    Item* copy = copyItem(at);
    if (LineItem* line = asLine(copy)) reverseLineItem(*line);
    prependItem(&out, copy);
  }
  return out;
}

void scaleList(Item* list, float k) { transformItemList(Transform2D{0.0f, 0.0f, k, 0.0f, 0.0f, k}, list); }

// Splits the arc item in place at the middle of its length: the first half
// stays, the second half follows it.
void splitAtMiddle(LineItem& line) {
  const float half = 0.5f * line.geometry.length;
  const SegmentGeom second = segmentPiece(line.geometry, half, line.geometry.length);
  line.geometry = segmentPiece(line.geometry, 0.0f, half);
  LineItem* rest = static_cast<LineItem*>(copyItem(&line));
  rest->geometry = second;
  rest->next = line.next;
  line.next = rest;
}

// The chain as a vector of its items (the links are rebuilt by the caller).
std::vector<Item*> chainItems(Item* chain) {
  std::vector<Item*> items;
  for (Item* at = chain; at; at = at->next) items.push_back(at);
  return items;
}

Item* linkItems(const std::vector<Item*>& items) {
  Item* head = nullptr;
  Item* tail = nullptr;
  for (Item* item : items) {
    item->next = nullptr;
    appendWithTail(item, &head, &tail);
  }
  return head;
}

float pieceLength(const Item* item) {
  const LineItem* line = asLine(item);
  return line ? line->geometry.length : 0.0f;
}

// The marker between two parts of the chain that come close: the run from
// the first to the second is left alone when it holds a marker already (for
// runs of more than two items one not next to either end); otherwise the
// marker goes after the item half-way along the run's length; where that
// item does not run on smoothly into the next, it is cut in two first and
// the marker goes between its halves, so that no cut falls on a corner.
void insertSplitMarker(std::vector<Item*>& items, const Item* first, const Item* second) {
  size_t i = 0, j = 0;
  for (size_t k = 0; k < items.size(); ++k) {
    if (items[k] == first) i = k;
    if (items[k] == second) j = k;
  }
  if (i > j) std::swap(i, j);
  size_t runItems = 0;
  float runLength = 0.0f;
  for (size_t k = i; k <= j; ++k)
    if (!isMarker(items[k])) ++runItems, runLength += pieceLength(items[k]);
  for (size_t k = i + 1; k < j; ++k) {
    if (!isMarker(items[k])) continue;
    if (runItems <= 2 || (k != i + 1 && k + 1 != j)) return;
  }
  size_t at = i;
  float walked = 0.0f;
  for (size_t k = i; k <= j; ++k) {
    if (isMarker(items[k])) continue;
    at = k;
    walked += pieceLength(items[k]);
    if (walked >= runLength / 2.0f) break;
  }
  if (at + 1 < items.size()) {
    const LineItem* next = asLine(items[at + 1]);
    LineItem* line = asLine(items[at]);
    if (line && next && !isMarker(next)) {
      Point2D endTangent, startTangent;
      segmentEndTangent(line->geometry, endTangent);
      segmentTangentAt(next->geometry, next->geometry.start, startTangent);
      if (dot(endTangent, startTangent) < 0.9999f && line->geometry.length > kPointTolerance) {
        splitAtMiddle(*line);  // the second half follows it in the chain
        Item* rest = line->next;
        items.insert(items.begin() + static_cast<std::ptrdiff_t>(at) + 1, rest);
      }
    }
  }
  items.insert(items.begin() + static_cast<std::ptrdiff_t>(at) + 1, splitMarker());
}

// Step 2 of a chain: a marker between parts whose boxes meet within the
// width and whose lines come within the width of each other.
void markCloseChainParts(std::vector<Item*>& items, float w) {
  const size_t n = items.size();
  std::vector<BoundingBox> boxes(n);
  for (size_t k = 0; k < n; ++k) {
    if (const LineItem* line = asLine(items[k])) segmentBox(line->geometry, &boxes[k]);
    const float grow = 0.5f * (w + kPointTolerance);
    boxes[k].xmin -= grow, boxes[k].ymin -= grow, boxes[k].xmax += grow, boxes[k].ymax += grow;
  }
  std::vector<std::pair<const Item*, const Item*>> close;
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 1; j < n; ++j) {
      const LineItem* a = asLine(items[i]);
      const LineItem* b = asLine(items[j]);
      if (!a || !b || !boxesOverlap(boxes[i], boxes[j])) continue;
      // The chain's own closing point is no approach.
      if (i == 0 && j == n - 1 && pointDistance(itemStart(a), itemEnd(b)) < kPointTolerance) continue;
      if (linesTouchWithin(*a, *b, w)) close.emplace_back(items[i], items[j]);
    }
  // The pieces are linked as the chain until the markers are in.
  for (const auto& [a, b] : close) insertSplitMarker(items, a, b);
}

// Step 3: arcs of more than half a turn are cut in two.
void splitLongArcs(std::vector<Item*>& items) {
  std::vector<Item*> out;
  for (Item* item : items) {
    LineItem* line = asLine(item);
    out.push_back(item);
    if (!line || isMarker(line) || isStraight(line->geometry) || line->geometry.radius <= kPointTolerance ||
        std::fabs(line->geometry.sweep) <= std::numbers::pi_v<float>)
      continue;
    splitAtMiddle(*line);
    out.push_back(splitMarker());
    out.push_back(line->next);
    line->next = nullptr;
  }
  items = std::move(out);
}

BoundingBox chainBox(const std::vector<Item*>& items) {
  BoundingBox box;
  for (const Item* item : items) {
    if (isMarker(item)) continue;
    for (Point2D p : {itemStart(item), itemEnd(item)}) addPointToBox(p, &box);
  }
  return box;
}

// Step 4: a nearly closed chain is cut in halves, a long one every 500.
void cutLongOrClosedChain(std::vector<Item*>& items, float w, float gap) {
  int n = 0;
  for (const Item* item : items) n += isMarker(item) ? 0 : 1;
  const BoundingBox box = chainBox(items);
  const float size = (box.xmax - box.xmin) + (box.ymax - box.ymin);
  int every = kChainCutEvery;
  if (w < size && w > gap && n < kMostChainItems) every = (n + 1) / 2;
  if (every <= 0 || every >= n) return;
  std::vector<Item*> out;
  int run = 0;
  for (size_t k = 0; k < items.size(); ++k) {
    out.push_back(items[k]);
    if (isMarker(items[k])) {
      run = 0;
      continue;
    }
    if (++run == every && k + 1 < items.size() && !isMarker(items[k + 1])) {
      out.push_back(splitMarker());
      run = 0;
    }
  }
  items = std::move(out);
}

void numberOutline(Item* outline) {
  const int16_t count = countItems(outline);
  const int16_t step = count < 300 ? 100 : 10;
  int16_t number = 0;
  for (Item* at = outline; at; at = at->next) {
    at->typeCode = kOutlineLineType;
    number = static_cast<int16_t>(number + step);
    at->number = number;
  }
}

// The outline wrapped as an outline group: SECTION "P<count>", the items, END.
Item* outlineGroup(int16_t cls, int16_t number, int16_t count, Item* outline) {
  numberOutline(outline);
  SectionItem* section = newSectionItem();
  section->number = number;
  section->typeCode = cls;
  section->name.fill(' ');
  char digits[12];
  std::snprintf(digits, sizeof digits, "%d", count);
  section->name[0] = 'P';
  for (size_t i = 0; digits[i] && i + 1 < section->name.size(); ++i) section->name[i + 1] = digits[i];
  section->fillMode = kOutlinePieceFillMode;
  section->strokeWidth = 0.0f;
  Item* head = section;
  appendItemChain(outline, &head);
  Item* end = nullptr;
  newItem(&end, static_cast<int32_t>(ItemKind::End));
  appendItem(&head, end);
  return head;
}

Item* offsetSide(const Item* piece, float h, bool sharp) {
  Item* side = copyItemList(piece);
  if (offsetOpenList(h, sharp ? kOffsetSharpCorners : kOffsetRoundCorners, 0, &side) != kOffsetDone) {
    freeItemList(&side);
    return nullptr;
  }
  return side;
}

// The groups of the flat list from `from` (a SECTION) to its END.
Item* groupEnd(Item* from) {
  int depth = 0;
  for (Item* at = from; at; at = at->next) {
    if (at->kind == ItemKind::Section) ++depth;
    if (at->kind == ItemKind::End && --depth == 0) return at;
  }
  return nullptr;
}

// Outlines the lines of the group's items (between the SECTION and its END)
// and replaces the items by the outline groups.
void outlineGroupItems(SectionItem* group, Item* end, float w, int m) {
  Item* items = group->next;
  group->next = end;
  // Cut the items off at the END.
  for (Item* at = items; at; at = at->next)
    if (at->next == end) {
      at->next = nullptr;
      break;
    }
  if (items == end) items = nullptr;
  int16_t number = 0, count = 0;
  Item* result = nullptr;
  Item* chain = nullptr;
  auto flush = [&] {
    if (!chain) return;
    approximateBeziers(nullptr, &chain);
    appendItemChain(outlineStrokeChain(w, m, group->typeCode, &number, &count, chain), &result);
    chain = nullptr;
  };
  while (items) {
    Item* item = items;
    items = items->next;
    item->next = nullptr;
    const bool path = isLineKind(item->kind) && item->typeCode < kSplitMarkerType;
    if (!path) {
      if (item->kind == ItemKind::End || item->kind == ItemKind::Section) flush();
      freeItem(&item);
      continue;
    }
    Item* last = nullptr;
    if (chain) lastItem(chain, &last);
    if (last && pointDistance(itemEnd(last), itemStart(item)) >= kPointTolerance) flush();
    appendItem(&chain, item);
  }
  flush();
  if (result) {
    Item* tail = nullptr;
    lastItem(result, &tail);
    tail->next = end;
    group->next = result;
  }
}

}  // namespace

Item* capShape(int shape, Point2D a, Point2D b) {
  const float d = pointDistance(a, b);
  if (shape == kCapRound && d > kPointTolerance) {
    LineItem* arc = newItemOf<LineItem>();
    arc->typeCode = kOutlineLineType;
    SegmentGeom& g = arc->geometry;
    g.start = a;
    g.end = b;
    g.centre = midPoint(a, b);
    g.radius = d / 2.0f;
    g.sweep = std::numbers::pi_v<float>;
    g.length = std::numbers::pi_v<float> * g.radius;
    return arc;
  }
  if (shape == kCapSquare && d > kPointTolerance) {
    // Outward: to the right of a -> b (the outline runs counterclockwise).
    const Point2D along = (b - a) / d;
    const Point2D out = Point2D{along.y, -along.x} * (d / 2.0f);
    Item* list = straightPiece(a, a + out);
    appendItem(&list, straightPiece(a + out, b + out));
    appendItem(&list, straightPiece(b + out, b));
    return list;
  }
  return straightPiece(a, b);
}

void straightenFullArcs(Item* list) {
  for (Item* at = list; at; at = at->next) {
    LineItem* line = asLine(at);
    if (!line || isStraight(line->geometry) || line->geometry.radius <= 0.0f ||
        std::fabs(line->geometry.sweep) <= kFullArcSweep)
      continue;
    segmentFromPoints(line->geometry.start, line->geometry.end, &line->geometry);
  }
}

void closeOutlineWithCaps(int shape, Item** left, Item* right) {
  if (!*left || !right) {
    freeItemList(left);
    freeItemList(&right);
    return;
  }
  Item* leftLast = nullptr;
  Item* rightLast = nullptr;
  lastItem(*left, &leftLast);
  lastItem(right, &rightLast);
  const Point2D leftStart = itemStart(*left), leftEnd = itemEnd(leftLast);
  const Point2D rightStart = itemStart(right), rightEnd = itemEnd(rightLast);
  if (pointDistance(leftStart, rightStart) < kPointTolerance || pointDistance(leftEnd, rightEnd) < kPointTolerance) {
    freeItemList(left);
    freeItemList(&right);
    return;
  }
  appendItemChain(capShape(shape, leftEnd, rightStart), left);
  appendItemChain(right, left);
  appendItemChain(capShape(shape > 0 ? shape : kCapStraight, rightEnd, leftStart), left);
}

Item* outlineStrokePiece(float w, int m, int16_t cls, int16_t number, int16_t count, const Item* piece,
                         bool* failed) {
  *failed = false;
  const float h = w / 2.0f;
  const int shape = (m - 1) / 3;
  const bool sharp = (m - 1) % 3 == 0;
  Item* left = offsetSide(piece, h, sharp);
  if (!left) return nullptr;
  Item* reversed = reversedCopy(piece);
  Item* right = offsetSide(reversed, h, sharp);
  freeItemList(&reversed);
  if (!right) {
    freeItemList(&left);
    return nullptr;
  }
  Item *leftLast = nullptr, *rightLast = nullptr;
  lastItem(left, &leftLast);
  lastItem(right, &rightLast);
  const Point2D ls = itemStart(left), le = itemEnd(leftLast), rs = itemStart(right), re = itemEnd(rightLast);
  const float reach = 1.05f * w + kPointTolerance;
  if ((pointDistance(ls, rs) < kPointTolerance && pointDistance(le, re) < kPointTolerance) ||
      pointDistance(le, rs) > reach || pointDistance(re, ls) > reach) {
    freeItemList(&left);
    freeItemList(&right);
    *failed = true;
    return nullptr;
  }
  straightenFullArcs(left);
  straightenFullArcs(right);
  if (pointDistance(ls, rs) < kPointTolerance || pointDistance(le, re) < kPointTolerance) {
    // The sides meet: a piece shorter than its width becomes a dot.
    freeItemList(&left);
    freeItemList(&right);
    LineItem* dot = newItemOf<LineItem>();
    circleSegment(&dot->geometry, midPoint(rs, re), h);
    dot->geometry.sweep = 2.0f * std::numbers::pi_v<float>;
    return outlineGroup(cls, number, count, dot);
  }
  closeOutlineWithCaps(shape, &left, right);
  if (!left) {
    *failed = true;
    return nullptr;
  }
  return outlineGroup(cls, number, count, left);
}

Item* outlineStrokeChain(float w, int m, int16_t cls, int16_t* number, int16_t* count, Item* chain) {
  if (!chain) return nullptr;
  for (Item* at = chain; at; at = at->next)
    if (at->typeCode == kSplitMarkerType) at->typeCode = kOutlineLineType;
  Item* last = nullptr;
  lastItem(chain, &last);
  const float gap = pointDistance(itemStart(chain), itemEnd(last));
  std::vector<Item*> items = chainItems(chain);
  markCloseChainParts(items, w);
  splitLongArcs(items);
  cutLongOrClosedChain(items, w, gap);
  // The parts between the markers, markers dropped.
  std::vector<std::vector<Item*>> parts(1);
  for (Item* item : items) {
    if (isMarker(item)) {
      freeItem(&item);
      parts.emplace_back();
    } else {
      parts.back().push_back(item);
    }
  }
  const size_t attemptsAllowed = items.size() + 1;
  size_t attempts = 0;
  Item* result = nullptr;
  for (size_t p = 0; p < parts.size(); ++p) {
    if (parts[p].empty()) continue;
    Item* piece = linkItems(parts[p]);
    bool failed = false;
    ++attempts;
    Item* group = outlineStrokePiece(w, m, cls, static_cast<int16_t>(*number + 10),
                                     static_cast<int16_t>(*count + 1), piece, &failed);
    if (group) {
      *number = static_cast<int16_t>(*number + 10);
      *count = static_cast<int16_t>(*count + 1);
      appendItemChain(group, &result);
    }
    if (failed && parts[p].size() > 1 && attempts < attemptsAllowed) {
      // Cut the part in the middle and try both halves.
      const size_t half = (parts[p].size() - 1) / 2 + 1;
      std::vector<Item*> second(parts[p].begin() + static_cast<std::ptrdiff_t>(half), parts[p].end());
      parts[p].resize(half);
      parts.insert(parts.begin() + static_cast<std::ptrdiff_t>(p) + 1, second);
      // The links of the halves are made again when each is taken.
      for (Item* item : parts[p]) item->next = nullptr;
      --p;
      continue;
    }
    freeItemList(&piece);
  }
  return result;
}

void outlineWideStrokeGroups(Item** list) {
  for (Item* at = *list; at; at = at->next) {
    if (!isStrokeGroup(at)) continue;
    auto* group = static_cast<SectionItem*>(at);
    Item* end = groupEnd(group);
    if (!end) return;
    float w = group->strokeWidth;
    int m = group->fillMode;
    group->fillMode = 10;
    group->strokeWidth = 0.0f;
    float k = 1.0f;
    if (w < 0.1f) {
      k = w < 0.0001f ? 1000.0f : 0.1f / w;
      w = 0.1f;
    }
    // Directly nested one-item groups at the start give their class and go.
    while (SectionItem* nested = asSection(group->next)) {
      if (nested->typeCode >= 1001 && nested->typeCode <= 1999) group->typeCode = nested->typeCode;
      Item* nestedEnd = groupEnd(nested);
      if (!nestedEnd || nested->next == nestedEnd || nested->next->next != nestedEnd) break;
      Item* only = nested->next;
      only->next = nestedEnd->next;
      Item* drop = nested;
      group->next = only;
      nested->next = nestedEnd;
      nestedEnd->next = nullptr;
      freeItemList(&drop);
      if (only == end) break;
    }
    SectionItem* outlined = group;
    Item* outlinedEnd = end;
    if (m >= 10) {
      m -= 10;
      // A copy of the group after its END is the one outlined.
      Item* after = end->next;
      end->next = nullptr;
      Item* copy = copyItemList(group);
      end->next = copy;
      Item* copyEnd = nullptr;
      lastItem(copy, &copyEnd);
      copyEnd->next = after;
      outlined = static_cast<SectionItem*>(copy);
      outlined->number = static_cast<int16_t>(group->number + 1);
      size_t last = outlined->name.size();
      while (last > 0 && outlined->name[last - 1] == ' ') --last;
      if (last < outlined->name.size()) outlined->name[last] = 'S';
      outlinedEnd = copyEnd;
    }
    Item* after = outlinedEnd->next;
    outlinedEnd->next = nullptr;
    if (k > 1.0f) scaleList(outlined, k);
    outlineGroupItems(outlined, outlinedEnd, w, m);
    if (k > 1.0f) scaleList(outlined, 1.0f / k);
    outlinedEnd->next = after;
    at = outlinedEnd;
  }
}

}  // namespace engine
