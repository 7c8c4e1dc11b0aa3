// The geometric item family of the built-in functions: the handle points of
// the box of an item list, the crossing of two items or of two offset items,
// and the transfer of a point between two reference pairs. Points are pushed
// as x then y, divided by the unit scale; an item's own geometry is taken
// from a private copy freed on every path.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/base/item.h"
#include "engine/base/item_filter.h"
#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/builtins/builtin_evaluator.h"
#include "engine/builtins/builtin_families.h"
#include "engine/builtins/builtin_stacks.h"
#include "engine/builtins/frame_points.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/design_geometry/intersection_constructions.h"
#include "engine/filters/built_filters.h"
#include "engine/geometry/element_offsets.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_intersection.h"
#include "engine/layers/part_handles.h"
#include "engine/scan/item_reference_readers.h"
#include "engine/scan/item_refs.h"
#include "engine/scan/item_scan.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_names.h"
#include "platform/status_codes.h"

namespace engine {

bool frameRelativePoint(EngineContext* workspace, Point2D point, Point2D* out) {
  if (!workspace || !workspace->root) return false;
  ItemTreeNode* inner = lookupSection(workspace, workspace->root, ":BLKFRAME:FRAME:INNER");
  if (!inner) return false;
  const BoundingBox& b = inner->box;
  *out = {point.x - (b.xmin + 0.5f * (b.xmax - b.xmin)), point.y - b.ymin};
  return true;
}

namespace {

constexpr float kTolerance = kPointTolerance;
constexpr int kLastSegmentMode = 5;
constexpr int kSegmentNumbers = 9;
// HANDLE1 in a tooling workspace takes the rules of these types.
constexpr int32_t kToolingWorkspaceMode = 6;

// The segment an item stands for in a crossing: a line's own, a
// construction item's (unbounded); a Bezier only as a curve.
struct CrossingOperand {
  ItemPtr item;
  SegmentGeom segment;
  bool unbounded = false;
  bool curve = false;
};

bool operandOf(EngineGlobals& g, ItemPtr item, CrossingOperand* out) {
  out->item = std::move(item);
  if (const LineItem* line = asLine(out->item.get())) {
    out->segment = line->geometry;
    return true;
  }
  if (const ConItem* con = asCon(out->item.get())) {
    (void)conToSegment(*con, &out->segment);
    out->unbounded = true;
    return true;
  }
  if (asBezier(out->item.get())) {
    out->curve = true;
    return true;
  }
  g.statusCode.set(status::UILDAT);
  return false;
}

// Nine numbers in the construction-segment form: start, end, centre,
// radius, length, sweep (the last on top), in internal units.
SegmentGeom popSegmentNumbers(EngineGlobals& g) {
  SegmentGeom s;
  const auto at = [&](int k) { return numberSlot(g, kSegmentNumbers - 1 - k); };
  s.start = {at(0), at(1)};
  s.end = {at(2), at(3)};
  s.centre = {at(4), at(5)};
  s.radius = at(6);
  s.length = at(7);
  s.sweep = at(8);
  dropNumbers(g, kSegmentNumbers);
  return s;
}

LineItem* lineOfSegment(const SegmentGeom& s) {
  LineItem* line = makeLine(s.start, s.end);
  line->geometry = s;
  return line;
}

bool isArc(const SegmentGeom& s) {
  return s.radius > 0.0f;
}

// How far the search for an extended crossing reaches along an item.
float crossingReach(const SegmentGeom& s) {
  return isArc(s) ? s.radius * 1.5f : s.length + 3.0f;
}

// INTERsect, CINTERsect: the n-th crossing of two items.
void intersectionValue(EngineGlobals& g, int code) {
  static const int kSegments = builtinCodeOf("CINTERsect");
  const bool segments = code == kSegments;
  if (!haveArguments(g, segments ? 2 * kSegmentNumbers + 1 : 3, segments ? 0 : 2)) return;
  const int n = roundedWhole(numberSlot(g));
  dropNumbers(g, 1);
  CrossingOperand a, b;
  if (segments) {
    b.segment = popSegmentNumbers(g);
    a.segment = popSegmentNumbers(g);
    a.unbounded = b.unbounded = true;
  } else {
    ItemPtr second = popItemRef(g);
    if (!second) return;
    ItemPtr first = popItemRef(g);
    if (!first) return;
    if (!operandOf(g, std::move(first), &a) || !operandOf(g, std::move(second), &b)) return;
  }
  Point2D crossing;
  if (a.curve || b.curve || n > kLastSegmentMode) {
    if (segments) {
      a.item.reset(lineOfSegment(a.segment));
      b.item.reset(lineOfSegment(b.segment));
    }
    (void)itemIntersectionPoint(*a.item, *b.item, n, crossing);
    const EngineContext* workspace = currentWorkspace();
    const bool extended = workspace && (workspace->status & 0xff00) != 0;
    if (!segments && !g.statusCode.isBlank() && extended && !a.curve && !b.curve) {
      g.statusCode.clear();
      const float reach = std::min(crossingReach(a.segment), crossingReach(b.segment)) + 1.0f;
      Point2D hit1, hit2;
      if (intersectSegmentsEx(a.segment, b.segment, kTolerance, reach, false, hit1, hit2) > 0) {
        crossing = hit1;
      } else {
        segmentIntersectionChoice(a.segment, b.segment, true, true, 0, crossing);
      }
    }
  } else {
    segmentIntersectionChoice(a.segment, b.segment, a.unbounded, b.unbounded, n, crossing);
  }
  if (g.statusCode.isBlank()) (void)pushPoint(g, crossing, userUnitScale());
}

// The segment of a line or construction item for INTOFFSET; "UILDAT" for
// other kinds.
bool offsetOperand(EngineGlobals& g, ItemPtr item, CrossingOperand* out) {
  if (!item) return false;
  if (!operandOf(g, std::move(item), out)) return false;
  if (out->curve) {
    g.statusCode.set(status::UILDAT);
    return false;
  }
  return true;
}

// The segment moved sideways by d; false when nothing is left of it.
bool offsetSegment(const SegmentGeom& s, float d, SegmentGeom* out) {
  ItemPtr own(lineOfSegment(s));
  LineItem* moved = offsetElement(*static_cast<LineItem*>(own.get()), d, false, kTolerance, nullptr, nullptr);
  if (!moved) return false;
  *out = moved->geometry;
  ItemPtr gone(moved);
  return true;
}

// INTOFFSET, INTOFFSET2: the crossing of two items each moved sideways.
void offsetIntersectionValue(EngineGlobals& g, int code) {
  static const int kNumbered = builtinCodeOf("INTOFFSET2");
  const bool numbered = code == kNumbered;
  if (!haveArguments(g, numbered ? 5 : 4, 2)) return;
  int n = 0;
  if (numbered) {
    n = roundedWhole(numberSlot(g));
    dropNumbers(g, 1);
  }
  const float scale = builtinUnitScale();
  const float offsetB = numberSlot(g) * scale;
  const float offsetA = numberSlot(g, 1) * scale;
  dropNumbers(g, 2);
  ItemPtr second = popItemRef(g);
  if (!second) return;
  ItemPtr first = popItemRef(g);
  if (!first) return;
  CrossingOperand a, b;
  if (!offsetOperand(g, std::move(second), &b) || !offsetOperand(g, std::move(first), &a)) return;
  SegmentGeom sa, sb;
  if (!offsetSegment(a.segment, offsetA, &sa) || !offsetSegment(b.segment, offsetB, &sb))
    return (void)g.statusCode.set(status::UIKNON);
  Point2D crossing;
  if (n > 0) {
    segmentIntersectionChoice(sa, sb, a.unbounded, b.unbounded, n, crossing);
  } else {
    Point2D hit1, hit2;
    if (intersectSegmentsEx(sa, sb, kTolerance, kTolerance, false, hit1, hit2) > 0) {
      crossing = hit1;
    } else {
      segmentIntersectionChoice(sa, sb, true, true, 0, crossing);
      if (!g.statusCode.isBlank()) {
        g.statusCode.clear();
        g.statusCode.set(status::UILINT);
      }
    }
  }
  if (g.statusCode.isBlank()) (void)pushPoint(g, crossing, userUnitScale());
}

// ALIGNOSCAL: P3 carried from the pair P1, P2 onto the pair Q1, Q2, its
// part along the pair scaled by the ratio of their lengths, its part
// across it kept.
void alignScaleValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 10, 0)) return;
  const auto point = [&](int k) { return Point2D{numberSlot(g, 9 - 2 * k), numberSlot(g, 8 - 2 * k)}; };
  const Point2D p1 = point(0), p2 = point(1), p3 = point(2), q1 = point(3), q2 = point(4);
  dropNumbers(g, 10);
  const auto unit = [](Point2D from, Point2D to, float* length) {
    const Point2D d = to - from;
    *length = hypotLength(d);
    return *length < kTolerance ? Point2D{} : Point2D{d.x / *length, d.y / *length};
  };
  float lengthP = 0.0f, lengthQ = 0.0f;
  const Point2D dirP = unit(p1, p2, &lengthP), dirQ = unit(q1, q2, &lengthQ);
  Point2D result = q1;
  if (!(lengthP < kTolerance / userUnitScale()) && !(lengthQ < kTolerance)) {
    const float r = lengthQ / lengthP;
    const Point2D v = p3 - p1;
    const float along = dot(v, dirP);
    const float across = v.x * -dirP.y + v.y * dirP.x;
    result = {q1.x + dirQ.x * along * r - dirQ.y * across, q1.y + dirQ.y * along * r + dirQ.x * across};
  }
  if (pushNumber(g, result.x)) (void)pushNumber(g, result.y);
}

// The item-list text of HANDLE as the list reader takes it: upper-cased,
// trailing blanks and a trailing "LEV... 0..." pair of words dropped.
std::string handleListText(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const auto trim = [&] {
    while (!text.empty() && text.back() == ' ') text.pop_back();
  };
  trim();
  const size_t last = text.find_last_of(' ');
  if (last != std::string::npos && last + 1 < text.size() && text[last + 1] == '0') {
    std::string head = text.substr(0, last);
    while (!head.empty() && head.back() == ' ') head.pop_back();
    const size_t before = head.find_last_of(' ');
    const size_t word = before == std::string::npos ? 0 : before + 1;
    if (head.compare(word, 3, "LEV") == 0) {
      text = head.substr(0, word);
      trim();
    }
  }
  return text;
}

// HANDLE, HANDLE1: handle h of the box of the items an item-list text
// names; (0, 0) when it names none.
void handleValue(EngineGlobals& g, int code) {
  static const int kRules = builtinCodeOf("HANDLE1");
  if (!haveArguments(g, 1, 1)) return;
  const std::string text = handleListText(copyTopText(g));
  --g.parsed.textCount;
  EngineContext* workspace = currentWorkspace();
  if (!workspace) return (void)g.statusCode.set(status::UWSCUR);
  ItemFilter filter;
  initItemFilter(&filter);
  setAllFilterFlags(&filter);
  if (code == kRules) {
    if (workspace->mode == kToolingWorkspaceMode) makeLineTypeSpanFilter(true, &filter);
    else initRangeFilter("100..", "1", &filter);
  }
  ItemListEntry* list = nullptr;
  (void)parseItemListText(workspace, text, &list, false, false);
  BoundingBox box;
  for (ItemListEntry* entry = list; entry && g.statusCode.isBlank(); entry = entry->next) {
    ItemListEntry* next = entry->next;
    entry->next = nullptr;
    ItemScan* scan = nullptr;
    startItemScan(entry->cursor, &filter, entry, false, identityTransform(), 2, &scan);
    entry->next = next;
    for (Item* item = nullptr; scan;) {
      nextScanItem(&scan, &item);
      if (!item) break;
      ItemPtr own(item);
      if (item->kind == ItemKind::End || item->kind == ItemKind::Section) continue;
      BoundingBox b;
      itemBoxOf(workspace, item, true, &b);
      unionBox(b, &box);
    }
    if (scan) endItemScan(&scan);
  }
  releaseItemList(&list);
  resetItemFilter(&filter);
  const int h = roundedWhole(numberSlot(g));
  dropNumbers(g, 1);
  if (g.statusCode.isBlank()) (void)pushPoint(g, boxHandlePoint(box, h), userUnitScale());
}

}  // namespace

void addGeometricItemFunctions(BuiltinFunctions& table) {
  static constexpr struct {
    const char* keyword;
    BuiltinFunction member;
  } kMembers[] = {
      {"INTERsect", intersectionValue},       {"CINTERsect", intersectionValue}, {"INTOFFSET", offsetIntersectionValue},
      {"INTOFFSET2", offsetIntersectionValue}, {"ALIGNOSCAL", alignScaleValue},  {"HANDLE", handleValue},
      {"HANDLE1", handleValue},
  };
  for (const auto& m : kMembers) table.set(builtinCodeOf(m.keyword), m.member);
}

}  // namespace engine
