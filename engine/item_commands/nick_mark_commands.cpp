/*
 * Draws short marker lines square to existing rules and stores them as new items of the current
 * view. NICK fetches one item, turns an offset or a picked position into a distance along it and
 * builds a single line there. TICK gathers the rules of a target section, compares them pair by
 * pair, adds a line at joints where the tangents nearly agree and then takes away those that sit
 * on a corner. Both commands hand their lines to storeMarksInView, which leaves the list it is
 * given empty.
 */
#include "engine/item_commands/nick_mark_commands.h"

#include <cmath>
#include <string_view>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/command_params/command_filter.h"
#include "engine/command_params/item_params.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/segments.h"
#include "engine/geometry_commands/item_frame.h"
#include "engine/report_commands/target_section.h"
#include "engine/sections/section_tree.h"
#include "engine/session/engine_globals.h"
#include "engine/session/parsed_command_state.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr float kMarkLength = 1.5875f;   // 1/16 inch
constexpr float kNickOffset = 3.175f;    // 1/8 inch
constexpr float kNickReach = 0.0508f;    // 0.002 inch
constexpr float kTickAngle = 10.0f;      // degrees
constexpr int16_t kNickMarkType = 17;
constexpr int16_t kTickType = 12;
constexpr int16_t kMarkPointage = 2;

int option(std::string_view spelling) { return optionKeywordNumber(spelling); }
bool given(std::string_view spelling) { return optionGivenBySpelling(engineGlobals(), spelling); }

LineItem* markLine(Point2D a, Point2D b, int16_t type) {
  LineItem* mark = newItemOf<LineItem>();
  mark->typeCode = type;
  mark->pointage = kMarkPointage;
  mark->geometry = straightSegment(a, b);
  return mark;
}

// Each mark becomes a new item at the view's next number, in order.
void storeMarksInView(std::vector<LineItem*>& marks) {
  // Marks are owned by this list until passed to storeNewItem. A mark whose storing fails is
  // stepped over as already handed on, and only the marks after it are freed below: with a failure
  // at index 2 of 5, indexes 3 and 4 are freed.
  size_t i = 0;
  for (; i < marks.size(); ++i) {
    if (!storeNewItem(nullptr, true, marks[i], 0, false)) {
      ++i;
      break;
    }
  }
  for (; i < marks.size(); ++i) {
    Item* rest = marks[i];
    freeItem(&rest);
  }
  marks.clear();
}

// NICK accepts these line types alone and returns without a mark for another type.
bool marksRule(int16_t type) { return type == 1 || type == 93 || type == 94 || type == 96; }

void nickCommand(const CommandCall&) {
  EngineGlobals& g = engineGlobals();
  if (!currentWorkspace() || !currentView()) return engineStatus().statusCode.set(status::UWSCUR);
  const float unit = currentUnitScale();
  float markLength = kMarkLength;
  float offset = kNickOffset;
  if (given("LENgth") && !getLengthParam(g, option("LENgth"), unit, markLength)) return;
  if (given("OFFset") && !getLengthParam(g, option("OFFset"), unit, offset)) return;
  const ParameterSlot& lead = parameterSlot(g, kLeadingArgument);
  if (!optionPresent(g, kLeadingArgument) || lead.numberCount == 0) return;
  Item* fetched = nullptr;
  SectionCursor cursor;
  if (!getItemParam(g, lead.firstNumber, lead.textCount > 0 ? lead.firstText : 0, false, fetched, cursor)) {
    // The pointer may have been filled before the fetch failed, so it is freed here; after a
    // success the ItemListPtr below owns it.
    freeItem(&fetched);
    return;
  }
  ItemListPtr item(fetched);
  if (!isLineKind(item->kind) || !marksRule(item->typeCode)) return;
  const float itemLen = itemLength(item.get());
  float d = 0.0f;
  if (given("POSition")) {
    Point2D position;
    if (!getPointParam(g, option("POSition"), unit, position)) return;
    Point2D nearest;
    float along = 0.0f, distance = 0.0f;
    nearestPointOnItem(position, *item, &nearest, &along, &distance);
    // A position more than 0.0508 away from the item marks nothing.
    if (distance > kNickReach) return;
    // The default offset does not count here: without OFFset the nick falls on the nearest point
    // itself.
    d = along + (given("OFFset") ? offset : 0.0f);
  } else {
    // A negative offset counts back from the end: on an item 100 long, -5 gives 95, while 5 stays
    // 5.
    d = offset < 0.0f ? offset + itemLen : offset;
  }
  // Has to come before the division below, which turns the distance into a fraction of the item's
  // length.
  if (itemLen <= 0.0f) return;
  CurveForm form;
  itemToCurve(*item, form);
  CurveFrame frame;
  evalCurveFrame(form, d / itemLen, frame);
  // The tangent turned a quarter round and scaled to half the mark: tangent (1, 0) and length
  // 1.5875 give (0, 0.79375), so the two ends lie 1.5875 apart with the point midway.
  const Point2D across{-frame.tangent.y * markLength / 2, frame.tangent.x * markLength / 2};
  std::vector<LineItem*> marks{markLine(frame.point + across, frame.point - across, kNickMarkType)};
  storeMarksInView(marks);
}

// ---- TICK ----

struct TickRun {
  // Two tangents form a corner when their dot product lies strictly between -cosLimit and
  // cosLimit; the default 10 degrees gives about 0.985.
  float cosLimit = 1.0f;
  float length = kMarkLength;
  std::vector<LineItem*> ticks;
};

// The lines, arcs and Beziers of the section and of the plain groups inside
// it (tool sections of class 3..999 and outline sections of class 1000..1999
// with a margin are left out).
void collectPathItems(ItemTreeNode* section, std::vector<Item*>& out) {
  // The list receives pointers to the section's own items, not copies, so those items must stay
  // alive while the joints are worked out.
  forEachEntry(section, [&](const SectionEntry& entry) {
    if (entry.item) {
      // An item no longer than the tolerance would have both ends at the same joint, so it is left
      // out.
      if (isLineKind(entry.item->kind) && itemLength(entry.item) > kPointTolerance) out.push_back(entry.item);
    } else if (entry.section) {
      const SectionRecord* record = entry.section->record;
      // A section without a record counts as class 0 and is therefore entered.
      const int cls = record ? record->sectionClass : 0;
      const bool skipped = (cls >= 3 && cls <= 999) || (cls >= 1000 && cls <= 1999 && record->marginMode > 0);
      if (!skipped && entry.section->kind == kSectionNode) collectPathItems(entry.section, out);
    }
  });
}

bool tickAt(const TickRun& run, Point2D p) {
  // A tick runs equally far to both sides of its joint, so its midpoint gives the joint back.
  for (const LineItem* t : run.ticks)
    if (length((t->geometry.start + t->geometry.end) * 0.5f - p) < kPointTolerance) return true;
  return false;
}

// The tangents of the two items at a shared point: a at parameter ta, b at tb.
float jointDot(const Item& a, float ta, const Item& b, float tb, Point2D& u, Point2D& v) {
  itemTangentAt(a, ta, u);
  itemTangentAt(b, tb, v);
  return dot(u, v);
}

// The points the two items share, with each one's parameter there.
struct SharedEnd {
  Point2D point;
  float ta, tb;
};
std::vector<SharedEnd> sharedEnds(const Item& a, const Item& b) {
  const Point2D as = curveItemStart(a), ae = curveItemEnd(a);
  const Point2D bs = curveItemStart(b), be = curveItemEnd(b);
  std::vector<SharedEnd> shared;
  // Each test can add an entry, so two items that meet at both ends yield two joints. The
  // parameters are 0 at an item's start and 1 at its end.
  if (length(as - bs) < kPointTolerance) shared.push_back({as, 0.0f, 0.0f});
  if (length(as - be) < kPointTolerance) shared.push_back({as, 0.0f, 1.0f});
  if (length(ae - bs) < kPointTolerance) shared.push_back({ae, 1.0f, 0.0f});
  if (length(ae - be) < kPointTolerance) shared.push_back({ae, 1.0f, 1.0f});
  return shared;
}

void makeJointTick(TickRun& run, const Item& a, float ta, const Item& b, float tb, Point2D at) {
  Point2D u, v;
  const float d = jointDot(a, ta, b, tb, u, v);
  if (d < run.cosLimit && d > -run.cosLimit) return;
  // A negative product means the items were drawn towards or away from each other at the joint, so
  // one tangent is reversed before averaging; otherwise the two would nearly cancel out.
  Point2D dir = d >= 0.0f ? (u + v) * 0.5f : (u - v) * 0.5f;
  const float size = length(dir);
  if (size < kPointTolerance) return;
  dir = dir * (1.0f / size);
  // Several pairs can meet at one point, and only the first of them leaves a tick there.
  if (tickAt(run, at)) return;
  const Point2D across{-dir.y * run.length / 2, dir.x * run.length / 2};
  // Put in front, so the last tick made is the first one stored and numbered.
  run.ticks.insert(run.ticks.begin(), markLine(at + across, at - across, kTickType));
}

// Works in two passes over the same pairs, adding ticks first and removing some after, and stores
// what remains only at the end, when the gathered items are no longer needed.
void tickCommand(const CommandCall&) {
  EngineGlobals& g = engineGlobals();
  TickRun run;
  float angle = kTickAngle * 0.01745329f;
  if (given("AT") && !getAngleParam(g, option("AT"), 1.0f, angle)) return;
  if (given("LENgth") && !getLengthParam(g, option("LENgth"), currentUnitScale(), run.length)) return;
  SectionCursor target;
  if (!getTargetSection(g, true, target)) return;
  run.cosLimit = std::cos(angle);
  std::vector<Item*> items;
  collectPathItems(target.section, items);
  releaseTargetSection(target);
  // The joints where two different rules run on into each other.
  for (size_t i = 0; i < items.size(); ++i) {
    for (size_t j = i + 1; j < items.size(); ++j) {
      const Item& a = *items[i];
      const Item& b = *items[j];
      if (a.typeCode == b.typeCode) continue;
      for (const SharedEnd& e : sharedEnds(a, b)) makeJointTick(run, a, e.ta, b, e.tb, e.point);
    }
  }
  // Ticks left on a real corner of any two items go again.
  if (!run.ticks.empty()) {
    // This pass also looks at pairs of equal line type, which the first pass skips, so a third
    // item that turns off at a joint removes the tick there.
    for (size_t i = 0; i < items.size(); ++i) {
      for (size_t j = i + 1; j < items.size(); ++j) {
        const Item& a = *items[i];
        const Item& b = *items[j];
        // Items with the same start and the same end, such as a line and an arc over it, do not
        // count as a corner of each other.
        if (length(curveItemStart(a) - curveItemStart(b)) < kPointTolerance &&
            length(curveItemEnd(a) - curveItemEnd(b)) < kPointTolerance)
          continue;
        for (const SharedEnd& e : sharedEnds(a, b)) {
          Point2D u, v;
          const float d = jointDot(a, e.ta, b, e.tb, u, v);
          if (!(d > -run.cosLimit && d < run.cosLimit)) continue;
          for (size_t k = 0; k < run.ticks.size(); ++k) {
            const LineItem* t = run.ticks[k];
            if (length((t->geometry.start + t->geometry.end) * 0.5f - e.point) < kPointTolerance) {
              Item* gone = run.ticks[k];
              freeItem(&gone);
              run.ticks.erase(run.ticks.begin() + std::ptrdiff_t(k));
              // The erase shifts the later ticks down, so the search stops here; tickAt has kept a
              // second tick from this point.
              break;
            }
          }
        }
      }
    }
  }
  storeMarksInView(run.ticks);
}

}  // namespace

void addNickMarkCommandHandlers(CommandHandlers& table) {
  table.set(handlerSlot(commandCodeOf("NICK")), &nickCommand);
  table.set(handlerSlot(commandCodeOf("TICK")), &tickCommand);
}

}  // namespace engine
