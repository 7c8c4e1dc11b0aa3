#include "engine/geometry_commands/adjust_commands.h"

#include <cmath>
#include <vector>

#include "engine/base/bridge_layout.h"
#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/command_params/item_params.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/drawing/bezier_arcs.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/segments.h"
#include "engine/geometry_commands/implied_drawing.h"
#include "engine/geometry_commands/merge_commands.h"
#include "engine/kernel/list_split.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_tree.h"
#include "engine/session/engine_globals.h"
#include "engine/undo/undo_records.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr float kTolerance = kPointTolerance;
constexpr float kTwoPi = 6.28318531f;

EngineGlobals& globals() { return engineGlobals(); }
bool has(int option) { return optionPresent(globals(), option); }
bool statusBlank() { return engineStatus().statusCode.isBlank(); }
void setStatus(platform::StatusCode code) { engineStatus().statusCode.set(code); }
bool near(Point2D a, Point2D b) {
  return hypotLength(b - a) <= kTolerance;
}

// The item the command names (a copy) and its section.
struct NamedItem {
  Item* item = nullptr;
  SectionCursor cursor;
  ~NamedItem() { freeItem(&item); }
  // Hands the item back to its section; the item is gone either way.
  void putBack() {
    Item* changed = item;
    item = nullptr;
    if (!putBackChangedItem(changed, cursor)) freeItem(&changed);
  }
};

bool fetchNamedItem(NamedItem* named) {
  EngineGlobals& g = globals();
  if (!currentWorkspace() || !currentView()) {
    setStatus(status::UWSCUR);
    return false;
  }
  const ParameterSlot& slot = parameterSlot(g, kLeadingArgument);
  if (!optionPresent(g, kLeadingArgument) || slot.numberCount == 0) {
    setStatus(status::UIDMIS);
    return false;
  }
  const int text = slot.textCount > 0 ? slot.firstText : 0;
  return getItemParam(g, slot.firstNumber, text, true, named->item, named->cursor);
}

bool isLineOrBezier(const Item* item) { return item && (item->kind == ItemKind::Line || item->kind == ItemKind::Bezier); }

// Sets the item's ends by the kernel's rules for lines, arcs and Beziers; a line's bridges are laid out again for its new length.
void moveItemEnds(Point2D start, Point2D end, Item* item) {
  const float previous = asLine(item) ? asLine(item)->geometry.length : 0.0f;
  setItemEnds(start, end, *item);
  if (LineItem* line = asLine(item); line && (line->bridges || line->bridgeMode))
    distributeBridges(1, previous, *line);
}

// A new LINE item carrying the item's number, type, pointage and subtype.
LineItem* lineLike(const Item* item, int16_t pointage) {
  LineItem* line = newItemOf<LineItem>();
  line->number = item->number;
  line->typeCode = item->typeCode;
  line->subtype = item->subtype;
  line->pointage = pointage;
  return line;
}

int16_t pointageOf(const Item* item) {
  if (const LineItem* line = asLine(item)) return line->pointage;
  if (item->kind == ItemKind::Bezier) return static_cast<const BezierItem*>(item)->pointage;
  return 0;
}

bool isFullCircle(const LineItem* line) {
  return line->geometry.radius >= 0.0f && near(line->geometry.start, line->geometry.end) &&
         std::fabs(line->geometry.sweep) > kTolerance;
}

}  // namespace

// ---------------------------------------------------------------- STRAIGHT

void straightenItem(const CommandCall&) {
  NamedItem named;
  if (!fetchNamedItem(&named)) return;
  if (!isLineOrBezier(named.item)) return setStatus(status::UILDAT);
  bezierToLine(&named.item);
  LineItem* line = asLine(named.item);
  setLineGeometry(line, straightSegment(line->geometry.start, line->geometry.end));
  named.putBack();
}

// ---------------------------------------------------------------- ADJUSTARC

void adjustArc(const CommandCall&) {
  NamedItem named;
  if (!fetchNamedItem(&named)) return;
  if (!isLineOrBezier(named.item)) return setStatus(status::UILDAT);
  EngineGlobals& g = globals();
  const float unit = currentUnitScale();
  if (LineItem* line = asLine(named.item); line && isFullCircle(line)) {
    SegmentGeom geometry = line->geometry;
    if (has(kOptionThrough)) {
      Point2D through;
      if (!getPointParam(g, kOptionThrough, unit, through)) return;
      geometry.start = geometry.end = through;
      geometry.radius = hypotLength(through - geometry.centre);
      geometry.sweep = geometry.sweep < 0.0f ? -kTwoPi : kTwoPi;
      geometry.length = kTwoPi * geometry.radius;
    } else if (has(kOptionRadius)) {
      float r = 0.0f;
      if (!getLengthParam(g, kOptionRadius, unit, r)) return;
      r = std::fabs(r);
      const float old = hypotLength(geometry.start - geometry.centre);
      Point2D direction{1.0f, 0.0f};
      if (old > 0.0f)
        direction = {(geometry.start.x - geometry.centre.x) / old, (geometry.start.y - geometry.centre.y) / old};
      geometry.start = geometry.end = {geometry.centre.x + r * direction.x, geometry.centre.y + r * direction.y};
      geometry.radius = r;
      geometry.length = r * std::fabs(geometry.sweep);
    } else {
      return setStatus(status::UIDMIS);
    }
    setLineGeometry(line, geometry);
    return named.putBack();
  }
  const Point2D start = curveItemStart(*named.item);
  const Point2D end = curveItemEnd(*named.item);
  if (has(kOptionThrough)) {
    Point2D through;
    if (!getPointParam(g, kOptionThrough, unit, through)) return;
    SegmentGeom arc;
    arcThroughThreePoints(start, through, end, arc);
    if (arc.radius < 0.0f) return setStatus(status::UILCON);
    bezierToLine(&named.item);
    setLineGeometry(asLine(named.item), arc);
  } else if (!has(kOptionRadius)) {
    return setStatus(status::UIDMIS);
  } else if (!rebuildMergedArc(start, end, &named.item)) {
    return;
  }
  named.putBack();
}

// ---------------------------------------------------------------- ADJUSTBEZ

void adjustBezier(const CommandCall&) {
  if (!has(kOptionControl1) && !has(kOptionControl2)) return setStatus(status::UIDMIS);
  NamedItem named;
  if (!fetchNamedItem(&named)) return;
  if (!isLineOrBezier(named.item) || !lineToBezier(&named.item)) return setStatus(status::UILDAT);
  const int option = has(kOptionControl1) ? kOptionControl1 : kOptionControl2;
  Point2D point;
  if (!getPointParam(globals(), option, currentUnitScale(), point)) return;
  BezierItem* curve = static_cast<BezierItem*>(named.item);
  (option == kOptionControl1 ? curve->control1 : curve->control2) = point;
  named.putBack();
}

// ---------------------------------------------------------------- ADJUST

void straightenToAxis() {
  NamedItem named;
  if (!fetchNamedItem(&named)) return;
  const Point2D oldStart = curveItemStart(*named.item);
  const Point2D oldEnd = curveItemEnd(*named.item);
  if (near(oldStart, oldEnd)) return;
  LineItem* line = asLine(named.item);
  if (!line) {
    line = lineLike(named.item, 0);
    freeItem(&named.item);
    named.item = line;
  }
  const float dx = oldEnd.x - oldStart.x;
  const float dy = oldEnd.y - oldStart.y;
  Point2D newStart = oldStart;
  Point2D newEnd = oldEnd;
  if (std::fabs(dx) >= std::fabs(dy)) {
    newStart.y = newEnd.y = (oldStart.y + oldEnd.y) / 2.0f;
  } else {
    newStart.x = newEnd.x = (oldStart.x + oldEnd.x) / 2.0f;
  }
  setLineGeometry(line, straightSegment(newStart, newEnd));
  const int16_t own = named.item->number;
  const SectionCursor cursor = named.cursor;
  named.putBack();
  if (!statusBlank()) return;
  // The lines and Beziers of the workspace that met the old ends follow
  // them (sections placed from other files are not entered).
  struct Neighbour {
    ItemTreeNode* section;
    int16_t number;
  };
  std::vector<Neighbour> neighbours;
  auto collect = [&](auto&& self, ItemTreeNode* section) -> void {
    forEachEntry(section, [&](const SectionEntry& entry) {
      if (entry.section) {
        if (entry.section->record && !entry.section->record->ref) self(self, entry.section);
        return;
      }
      const Item* item = entry.item;
      if (!isLineOrBezier(item) || (section == cursor.section && item->number == own)) return;
      const Point2D s = curveItemStart(*item);
      const Point2D e = curveItemEnd(*item);
      if (near(s, oldStart) || near(s, oldEnd) || near(e, oldStart) || near(e, oldEnd))
        neighbours.push_back({section, item->number});
    });
  };
  EngineContext* workspace = currentWorkspace();
  collect(collect, cursor.depth == 0 && workspace->root ? workspace->root : cursor.section);
  auto moved = [&](Point2D p) { return near(p, oldStart) ? newStart : near(p, oldEnd) ? newEnd : p; };
  for (const Neighbour& neighbour : neighbours) {
    SectionCursor at;
    initSectionCursor(neighbour.section, &at);
    Item* item = nullptr;
    if (!getItemByNumber(at, neighbour.number, &item).isBlank() || !item) {
      engineStatus().statusCode.clear();
      continue;
    }
    moveItemEnds(moved(curveItemStart(*item)), moved(curveItemEnd(*item)), item);
    if (!putBackChangedItem(item, at)) freeItem(&item);
  }
}

void stretchInWindow() {
  EngineGlobals& g = globals();
  EngineView* view = currentView();
  EngineContext* workspace = currentWorkspace();
  if (!workspace || !view) return setStatus(status::UWSCUR);
  if (!has(kOptionExtend)) return setStatus(status::UIDMIS);
  const float unit = currentUnitScale();
  Point2D low;
  Point2D high;
  Point2D target;
  if (!getRectangleParam(g, kOptionWindow, unit, true, low, high) ||
      !getPointParam(g, kOptionExtend, unit, target))
    return;
  const bool alongX = high.y - low.y > high.x - low.x;  // a tall window moves x
  auto inside = [&](Point2D p) { return p.x > low.x && p.x < high.x && p.y > low.y && p.y < high.y; };
  auto moved = [&](Point2D p) {
    if (!inside(p)) return p;
    return alongX ? Point2D{target.x, p.y} : Point2D{p.x, target.y};
  };
  const SectionCursor cursor = view->targetCursor;
  struct Visited {
    int16_t number;
    Point2D start;
    Point2D end;
    bool wholly;
  };
  std::vector<Visited> visited;
  forEachEntry(cursor.section, [&](const SectionEntry& entry) {
    const Item* item = entry.item;
    if (!isLineOrBezier(item)) return;
    const Point2D s = curveItemStart(*item);
    const Point2D e = curveItemEnd(*item);
    if (inside(s) || inside(e)) visited.push_back({item->number, s, e, inside(s) && inside(e)});
  });
  // Runs of items wholly inside that follow each other end to end become
  // one straight line numbered as their first item.
  std::vector<std::vector<Visited>> runs;
  for (size_t i = 0; i < visited.size(); ++i) {
    const Visited& v = visited[i];
    if (!v.wholly) continue;
    if (!runs.empty() && i > 0 && visited[i - 1].wholly && runs.back().back().number == visited[i - 1].number &&
        near(visited[i - 1].end, v.start))
      runs.back().push_back(v);
    else
      runs.push_back({v});
  }
  for (const Visited& v : visited) {
    if (v.wholly) continue;
    Item* item = nullptr;
    if (!getItemByNumber(cursor, v.number, &item).isBlank() || !item) {
      engineStatus().statusCode.clear();
      continue;
    }
    moveItemEnds(moved(v.start), moved(v.end), item);
    if (!putBackChangedItem(item, cursor)) freeItem(&item);
  }
  for (const std::vector<Visited>& run : runs) {
    Item* first = nullptr;
    if (!getItemByNumber(cursor, run.front().number, &first).isBlank() || !first) {
      engineStatus().statusCode.clear();
      continue;
    }
    if (!asLine(first)) {
      LineItem* line = lineLike(first, 0);
      freeItem(&first);
      first = line;
    }
    setLineGeometry(asLine(first), straightSegment(moved(run.front().start), moved(run.back().end)));
    for (size_t k = 1; k < run.size(); ++k) {
      Item* old = findItem(cursor.section, run[k].number);
      if (!old) continue;
      saveElementGraphic(workspace, cursor, *old);
      deleteItemByNumber(cursor.section, run[k].number);
    }
    if (!putBackChangedItem(first, cursor)) freeItem(&first);
  }
}

void adjustItems(const CommandCall& call) {
  if (has(kOptionHorizontal)) return straightenToAxis();
  if (has(kOptionWindow)) return stretchInWindow();
  const ParameterSlot& slot = parameterSlot(globals(), kLeadingArgument);
  if (!optionPresent(globals(), kLeadingArgument) || slot.numberCount == 0) return setStatus(status::UICCOD);
  if (has(kOptionCorner)) return setStatus(status::UIRERR);  // a corner needs two items
  (void)call;
  NamedItem named;
  if (!fetchNamedItem(&named)) return;
  if (!isLineOrBezier(named.item)) return setStatus(status::UILDAT);
  const Point2D start = curveItemStart(*named.item);
  const Point2D end = curveItemEnd(*named.item);
  if (near(start, end)) return setStatus(status::UILCIR);
  EngineGlobals& g = globals();
  const float unit = currentUnitScale();
  if (has(kOptionExtend)) {
    // A Bezier between the ends: the item's own curve, or the one that
    // follows a line.
    if (!lineToBezier(&named.item)) return setStatus(status::UILDAT);
    BezierItem* curve = static_cast<BezierItem*>(named.item);
    if (has(kOptionCoord)) {
      Point2D extend;
      Point2D coord;
      if (!getPointParam(g, kOptionExtend, unit, extend) || !getPointParam(g, kOptionCoord, unit, coord)) return;
      (hypotLength(start - coord) <= hypotLength(end - coord) ? curve->control1 : curve->control2) = extend;
    }
    return named.putBack();
  }
  if (named.item->kind == ItemKind::Bezier) {
    LineItem* line = lineLike(named.item, pointageOf(named.item));
    freeItem(&named.item);
    named.item = line;
  }
  LineItem* line = asLine(named.item);
  SegmentGeom geometry = straightSegment(start, end);
  if (has(kOptionThrough)) {
    Point2D through;
    if (!getPointParam(g, kOptionThrough, unit, through)) return;
    SegmentGeom arc;
    arcThroughThreePoints(start, through, end, arc);
    if (arc.radius > 0.0f && arc.length * arc.length / arc.radius >= kTolerance) geometry = arc;
  }
  setLineGeometry(line, geometry);
  named.putBack();
}

void addAdjustCommandHandlers(CommandHandlers& table) {
  table.set(handlerSlot(commandCodeOf("ADJUST")), &adjustItems);
  table.set(handlerSlot(commandCodeOf("ADJUSTARC")), &adjustArc);
  table.set(handlerSlot(commandCodeOf("ADJUSTBEZ")), &adjustBezier);
  table.set(handlerSlot(commandCodeOf("STRAIGHT")), &straightenItem);
}

}  // namespace engine
