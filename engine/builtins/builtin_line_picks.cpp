// The line, nick and strip-point family of the built-in functions: the
// construction line under a line, the item picked at a point of the view,
// the division pick, the extreme point of an arc or curve in a direction,
// the address of a nested section, the next end point along a strip of
// connected rules and the table of nick widths of the die lines.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/bridge_layout.h"
#include "engine/base/item.h"
#include "engine/base/item_filter.h"
#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"
#include "engine/base/tolerances.h"
#include "engine/builtins/anchor_references.h"
#include "engine/builtins/builtin_evaluator.h"
#include "engine/builtins/builtin_families.h"
#include "engine/builtins/builtin_stacks.h"
#include "engine/command_params/item_params.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/filters/built_filters.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"
#include "engine/geometry/transform.h"
#include "engine/scan/item_picking.h"
#include "engine/scan/loop_table.h"
#include "engine/scan/pick_aperture.h"
#include "engine/sections/boxes.h"
#include "engine/sections/item_reference_text.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/session/number_format.h"
#include "engine/walks/connected_ends.h"
#include "engine/walks/item_walk.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

constexpr float kTolerance = kPointTolerance;
constexpr float kQuarter = 1.5707964f;
constexpr float kDegree = 0.01745329f;
constexpr int kMaxNickWidths = 100;
constexpr int kPickModeAll = 5;

// "(path,n.nn)"; without a path "(n.nn)" when parenthesised, else "n.nn".
std::string itemRefText(EngineGlobals& g, const std::string& path, int16_t number, bool parenthesise) {
  char text[kBuiltinTextLimit];
  int16_t length = 0;
  appendItemRefText(text, length, path, number, parenthesise, g.statusCode);
  return std::string(text, static_cast<size_t>(std::max<int16_t>(length, 0)));
}

void pushResultText(EngineGlobals& g, const std::string& text) {
  (void)pushBuiltinText(g, text.c_str(), static_cast<int>(text.size()));
}

// The pick radius in design units: the screen aperture over the scale of
// the view's transform.
float viewPickRadius(const EngineView& view) {
  const float scale = transformScale(view.transform);
  return scale > 0.0f ? pickApertureSetting() / scale : pickApertureSetting();
}

// LINECon, LINEPcon: the first construction line or circle that the line
// lies on, from the workspace's section (LINECon) or the view's section
// through its selection filter (LINEPcon).
void constructionLineUnder(EngineGlobals& g, bool viewSection) {
  if (!haveArguments(g, 1, 1)) return;
  EngineContext* workspace = currentWorkspace();
  if (!workspace) return (void)g.statusCode.set(status::UWSCUR);
  ItemPtr item = popItemRef(g);
  if (!item) return;
  const LineItem* line = asLine(item.get());
  if (!line) return (void)g.statusCode.set(status::UILDAT);
  const SegmentGeom kept = line->geometry;
  item.reset();

  SectionCursor start = workspace->currentSection;
  ItemFilter all;
  initItemFilter(&all);
  const ItemFilter* filter = &all;
  if (viewSection) {
    EngineView* view = currentView();
    if (!view) {
      resetItemFilter(&all);
      return (void)g.statusCode.set(status::UIPNOC);
    }
    start = view->sectionCursor;
    filter = &view->filter;
  }
  ItemPtrOf<LineItem> window(newItemOf<LineItem>());
  window->geometry = kept;
  ItemWalk* walk = nullptr;
  startItemWalk(start, window.get(), kTolerance, filter, false, identityTransform(), true, &walk);
  std::string found;
  while (Item* met = walk ? nextWalkItem(&walk) : nullptr) {
    const ConItem* con = asCon(met);
    bool passes = false;
    if (con) {
      SegmentGeom s;
      conToSegment(*con, &s);
      Point2D foot;
      float along = 0.0f, offsetStart = 0.0f, offsetEnd = 0.0f;
      projectPointOnSegment(kept.start, s, foot, along, offsetStart);
      projectPointOnSegment(kept.end, s, foot, along, offsetEnd);
      const float d = std::fabs(kept.radius - s.radius);
      passes = std::fabs(offsetStart) < kTolerance && std::fabs(offsetEnd) < kTolerance && d < 0.5f;
      if (passes && kept.length > kTolerance) {
        const float ratio = kept.radius / kept.length;
        passes = d <= ratio * ratio * 0.02f;
      }
    }
    if (passes) {
      std::string path;
      walkPathText(walk, &path);
      found = itemRefText(g, path, con->number, true);
      freeItem(&met);
      break;
    }
    freeItem(&met);
  }
  if (walk) endItemWalk(&walk);
  resetItemFilter(&all);
  if (found.empty()) {
    g.statusCode.set(status::WILNON);
    g.statusCode.clear();
  }
  if (g.statusCode.isBlank()) pushResultText(g, found);
}

void lineConValue(EngineGlobals& g, int) {
  constructionLineUnder(g, false);
}
void linePconValue(EngineGlobals& g, int) {
  constructionLineUnder(g, true);
}

// NEARPlot: the reference text of the item picked at the point in the view.
void nearPlotValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 2, 0)) return;
  const float s = userUnitScale();
  const Point2D p{numberSlot(g, 1) * s, numberSlot(g) * s};
  dropNumbers(g, 2);
  EngineView* view = currentView();
  if (!view) return (void)g.statusCode.set(status::UIPNOC);
  PickResult pick;
  resetPickResult(&pick);
  const float r = viewPickRadius(*view);
  pickItemsAtPoint(view->sectionCursor, p, 0, 0, kPickModeAll, r, &pick);
  g.statusCode.clear();
  const std::string text = pick.best ? itemRefText(g, pick.bestPath, pick.best->number, true) : std::string();
  freePickResult(&pick);
  pushResultText(g, text);
}

// DIVNEAR, DIVPlot: the division reference " DIV(ref,t)" of the given item
// (or of the item picked) at the parameter of its point nearest the point.
void divisionPointValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 3, 0)) return;
  const float m = numberSlot(g);
  dropNumbers(g, 1);
  ItemPtr given;
  std::string givenPath;
  if (m != 0.0f) {
    if (!haveArguments(g, 3, 1)) return;
    std::string path;
    int16_t number = 0;
    if (!popItemReference(g, path, number)) return;
    given = lookupReferencedItem(g, path, number);
    if (!given) {
      if (g.statusCode.isBlank()) g.statusCode.set(status::UILNEX);
      return;
    }
    const ItemKind k = given->kind;
    if (k != ItemKind::Line && k != ItemKind::Con && k != ItemKind::Bezier) {
      return (void)g.statusCode.set(status::UILDAT);
    }
    givenPath = itemRefText(g, path, number, false);
  }
  if (!haveArguments(g, 2, 0)) return;
  const float s = userUnitScale();
  const Point2D p{numberSlot(g, 1) * s, numberSlot(g) * s};
  dropNumbers(g, 2);
  EngineView* view = currentView();
  if (!view) return (void)g.statusCode.set(status::UIPNOC);
  pushResultText(g, std::string());
  if (!g.statusCode.isBlank()) return;

  const Item* target = given.get();
  std::string reference = givenPath;
  PickResult pick;
  resetPickResult(&pick);
  if (!target) {
    pickItemsAtPoint(view->sectionCursor, p, 0, 0, kPickModeAll, viewPickRadius(*view), &pick);
    g.statusCode.clear();
    if (pick.best) {
      target = pick.best.get();
      reference = itemRefText(g, pick.bestPath, pick.best->number, false);
    }
  }
  if (target) {
    float t = 0.0f;
    if (const ConItem* con = asCon(target)) {
      SegmentGeom seg;
      conToSegment(*con, &seg);
      Point2D foot;
      float along = 0.0f, offset = 0.0f;
      projectPointOnSegment(p, seg, foot, along, offset);
      t = seg.length > 0.0f ? along / seg.length : 0.0f;
    } else if (const BezierItem* b = asBezier(target)) {
      const Point2D control[4] = {b->start, b->control1, b->control2, b->end};
      Point2D q;
      nearestPointOnBezier(p, 0.0001f, control, &t, &q);
    } else if (const LineItem* line = asLine(target)) {
      Point2D q;
      float along = 0.0f, distance = 0.0f;
      nearestPointOnItem(p, *line, &q, &along, &distance);
      t = line->geometry.length > 0.0f ? along / line->geometry.length : 0.0f;
    }
    t = std::clamp(t, 0.0f, 1.0f);
    const std::string text = " DIV(" + reference + "," + formattedNumber(t, 'D', 0, 6) + ")";
    replaceTopText(g, text);
  } else {
    g.statusCode.set(status::WILNON);
  }
  freePickResult(&pick);
  if (g.statusCode == status::WILNON) g.statusCode.clear();
}

// RADIAL: the point of an arc, circle or curve furthest in the direction
// of n quarter turns.
void radialValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 2, 1)) return;
  const int n = roundedWhole(numberSlot(g));
  dropNumbers(g, 1);
  ItemPtr item = popItemRef(g);
  if (!item) return;
  const float angle = static_cast<float>(n) * kQuarter;
  const Point2D u{std::cos(angle), std::sin(angle)};
  if (const BezierItem* b = asBezier(item.get())) {
    const Point2D points[4] = {b->control1, b->control2, b->start, b->end};
    Point2D best = points[0];
    for (const Point2D& q : points)
      if (dotProduct(q, u) > dotProduct(best, u)) best = q;
    (void)pushPoint(g, best, userUnitScale());
    return;
  }
  SegmentGeom s;
  if (const ConItem* con = asCon(item.get())) {
    conToSegment(*con, &s);
  } else if (const LineItem* line = asLine(item.get())) {
    s = line->geometry;
  } else {
    return (void)g.statusCode.set(status::UILARC);
  }
  if (s.radius < 0.0f) return (void)g.statusCode.set(status::UILARC);
  const float r = std::fabs(s.radius);
  (void)pushPoint(g, {s.centre.x + r * u.x, s.centre.y + r * u.y}, userUnitScale());
}

// CORner: where the end tangents of an arc meet. The reference falls back
// to the item before a missing number; such an item, or a line too short
// to have a corner, gives its end point.
void cornerValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 1, 1)) return;
  std::string path;
  int16_t number = 0;
  if (!popItemReference(g, path, number)) return;
  Item* found = nullptr;
  if (!resolveItemReference(g, path, number, true, found) || !found) {
    if (g.statusCode.isBlank()) g.statusCode.set(status::UILNEX);
    return;
  }
  ItemPtr item(found);
  const LineItem* line = asLine(item.get());
  if (!line) return (void)g.statusCode.set(status::UILDAT);
  const SegmentGeom& s = line->geometry;
  if (line->number != number || s.length < kTolerance) {
    (void)pushPoint(g, s.end, userUnitScale());
    return;
  }
  if (s.radius < 0.0f) return (void)g.statusCode.set(status::UILARC);
  if (std::fabs(s.sweep) > 2.827433f) return (void)g.statusCode.set(status::UILCON);
  Point2D corner;
  arcTangentCorner(s, corner);
  (void)pushPoint(g, corner, userUnitScale());
}

// ANCHORREF: the point as an expression on the geometry, costed against
// the extent of the referenced item.
void anchorReferenceValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 3, 1)) return;
  const float s = userUnitScale();
  const Point2D p{numberSlot(g, 1) * s, numberSlot(g) * s};
  dropNumbers(g, 2);
  ItemPtr item = popItemRef(g);
  if (!item) return;
  BoundingBox box;
  itemBox(item.get(), &box);
  item.reset();
  if (box.xmin >= 1e10f) return (void)g.statusCode.set(status::UIDREF);
  EngineView* view = currentView();
  std::string text;
  Point2D anchor;
  (void)anchorReferenceText(view ? &view->filter : nullptr, 0, 1, &box, p, false, &text, &anchor);
  pushResultText(g, text);
}

// SECADDR: ":" and the path, from the workspace root, of the section a
// section item stands for.
void sectionAddressValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 1, 1)) return;
  EngineContext* workspace = currentWorkspace();
  if (!workspace) return (void)g.statusCode.set(status::UWSCUR);
  const std::string path = copyTopTextUpper(g);
  if (!g.statusCode.isBlank()) return;
  EngineView* view = currentView();
  const SectionCursor base = view ? view->sectionCursor : workspace->currentSection;
  SectionCursor holder;
  findSectionFrom(path.c_str(), static_cast<int>(path.size()), base, &holder);
  if (!g.statusCode.isBlank()) return;
  if (!holder.section) return (void)g.statusCode.set(status::UILNEX);
  ItemPtr item = popItemRef(g);
  if (!item) return;
  const SectionItem* section = asSection(item.get());
  if (!section) return (void)g.statusCode.set(status::UILSEC);
  std::string name;
  for (char c : section->name)
    if (static_cast<unsigned char>(c) >= '!') name.push_back(c);
  SectionCursor target;
  resolveSectionPath(name.c_str(), static_cast<int>(name.size()), holder, &target);
  if (!g.statusCode.isBlank()) return;
  if (!target.section) return (void)g.statusCode.set(status::UILNEX);
  SectionCursor root;
  setSectionCursor(workspace, workspace->root, &root);
  std::string relative;
  relativeSectionPath(target, root, &relative);
  pushResultText(g, ":" + relative);
}

// STRIPPT: along the strip of rules connected to (x, y), the next end point
// in the direction of the angle.
void stripPointValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 3, 1)) return;
  const float a = numberSlot(g) * kDegree;
  dropNumbers(g, 1);
  std::string path;
  if (!popTextC(g, true, path)) return;
  EngineContext* workspace = currentWorkspace();
  if (!workspace) return (void)g.statusCode.set(status::UWSCUR);
  EngineView* view = currentView();
  const SectionCursor base = view ? view->sectionCursor : workspace->currentSection;
  SectionCursor section;
  findSectionFrom(path.c_str(), static_cast<int>(path.size()), base, &section);
  if (!g.statusCode.isBlank()) return;
  if (!section.section) return (void)g.statusCode.set(status::UILNEX);
  const float s = userUnitScale();
  std::vector<Point2D> points{{numberSlot(g, 1) * s, numberSlot(g) * s}};
  collectConnectedEnds(section, points);
  const Point2D u{std::cos(a), std::sin(a)};
  for (bool exchanged = true; exchanged;) {
    exchanged = false;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
      if (dotProduct(points[i], u) - dotProduct(points[i + 1], u) > 0.001f) {
        std::swap(points[i], points[i + 1]);
        exchanged = true;
      }
    }
  }
  const Point2D r = points.size() > 1 ? points[1] : points[0];
  numberSlot(g, 1) = r.x / s;
  numberSlot(g) = r.y / s;
}

// The nick widths of the die lines, ascending, with their counts.
struct NickWidthTable {
  int count = 0;
  float width[kMaxNickWidths]{};
  int32_t nicks[kMaxNickWidths]{};
  void add(float w, int32_t n) {
    if (n <= 0) return;
    for (int i = 0; i < count; ++i)
      if (std::fabs(width[i] - w) <= 0.001f) {
        nicks[i] += n;
        return;
      }
    if (count >= kMaxNickWidths) return;
    int at = 0;
    while (at < count && width[at] < w) ++at;
    for (int i = count; i > at; --i) {
      width[i] = width[i - 1];
      nicks[i] = nicks[i - 1];
    }
    width[at] = w;
    nicks[at] = n;
    ++count;
  }
};

float nickWidthAt(const BridgeLayout& l, int i) {
  return l.perWidth ? l.nickWidths[static_cast<size_t>(i)] : l.nickWidth;
}

void buildNickWidthTable(EngineContext* workspace, NickWidthTable& table) {
  ItemFilter filter;
  initViewRangeFilter("0..2,1000..", "1,4,7,93..94,96", &filter);
  SectionCursor root;
  setSectionCursor(workspace, workspace->root, &root);
  ItemWalk* walk = nullptr;
  startItemWalk(root, nullptr, kTolerance, &filter, false, identityTransform(), true, &walk);
  bool lastNickAtEnd = false;
  bool previousLine = false;
  Point2D previousEnd{};
  while (Item* item = walk ? nextWalkItem(&walk) : nullptr) {
    const LineItem* line = asLine(item);
    if (!line) {
      previousLine = false;
      lastNickAtEnd = false;
      freeItem(&item);
      continue;
    }
    BridgeLayout layout;
    lineBridgeLayout(line, layout);
    const int nicks = std::min<int>(layout.nickCount, kMaxLayoutNicks);
    const SegmentGeom& s = line->geometry;
    bool thisEndNick = false;
    if (nicks > 0 && line->bridges) {
      const float firstStart = layout.nickPositions[0] - 0.5f * nickWidthAt(layout, 0);
      const bool joined = previousLine && lastNickAtEnd && pointsCoincideValue(previousEnd, s.start) &&
                          std::fabs(firstStart) <= kTolerance;
      const int skip = joined ? 1 : 0;
      if (layout.perWidth) {
        for (int i = skip; i < nicks; ++i) table.add(layout.nickWidths[static_cast<size_t>(i)], 1);
      } else {
        table.add(layout.nickWidth, nicks - skip);
      }
      const float lastEnd =
          layout.nickPositions[static_cast<size_t>(nicks - 1)] + 0.5f * nickWidthAt(layout, nicks - 1);
      thisEndNick = std::fabs(lastEnd - s.length) <= kTolerance;
    }
    previousLine = true;
    lastNickAtEnd = thisEndNick;
    previousEnd = s.end;
    freeItem(&item);
  }
  if (walk) endItemWalk(&walk);
  resetItemFilter(&filter);
}

// NTHNICKN, NTHNICKW: the count or the width of the n-th nick width.
void nickWidthEntry(EngineGlobals& g, bool widthWanted) {
  if (!haveArguments(g, 1, 0)) return;
  EngineContext* workspace = currentWorkspace();
  if (!workspace) return (void)g.statusCode.set(status::UWSCUR);
  const int n = truncatedWhole(numberSlot(g));
  NickWidthTable table;
  buildNickWidthTable(workspace, table);
  // A place below the first has no entry, as one beyond the last.
  if (n < 1 || table.count < n) {
    numberSlot(g) = 0.0f;
    return (void)g.statusCode.set(status::UIDVAL);
  }
  const size_t i = static_cast<size_t>(n - 1);
  numberSlot(g) = widthWanted ? table.width[i] / userUnitScale() : static_cast<float>(table.nicks[i]);
}

void nthNickCountValue(EngineGlobals& g, int) {
  nickWidthEntry(g, false);
}
void nthNickWidthValue(EngineGlobals& g, int) {
  nickWidthEntry(g, true);
}

}  // namespace

void addLinePickFunctions(BuiltinFunctions& table) {
  static constexpr struct {
    const char* keyword;
    BuiltinFunction member;
  } kMembers[] = {
      {"LINECon", lineConValue},        {"LINEPcon", linePconValue},     {"NEARPlot", nearPlotValue},
      {"DIVNEAR", divisionPointValue},  {"DIVPlot", divisionPointValue}, {"RADIAL", radialValue},
      {"SECADDR", sectionAddressValue}, {"STRIPPT", stripPointValue},    {"NTHNICKN", nthNickCountValue},
      {"NTHNICKW", nthNickWidthValue},  {"CORner", cornerValue},         {"ANCHORREF", anchorReferenceValue},
  };
  for (const auto& m : kMembers) table.set(builtinCodeOf(m.keyword), m.member);
}

}  // namespace engine
