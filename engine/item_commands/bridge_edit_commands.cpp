/*
 * Edits the bridges or nicks of one line, or of a section made up of lines, by turning a layout
 * into lists of positions and widths, changing the lists and writing them back.
 * editBridgesAndNicks reads the target and options first, then removes, then adds, so a move is
 * both steps on one WorkingSet. It works on copies until the end, so an early return leaves the
 * stored items as they were. A single line goes back through storeWorkingSet; a path goes through
 * applyPathPositions. Positions are centres measured from the start of the line or path.
 */
#include "engine/item_commands/bridge_edit_commands.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "engine/base/bridge_codes.h"
#include "engine/base/bridge_layout.h"
#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/command_params/command_filter.h"
#include "engine/command_params/item_params.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/diemaking/nick_spreading.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/drawing/workspace_bridges.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/segments.h"
#include "engine/geometry/transform.h"
#include "engine/geometry_commands/merge_commands.h"
#include "engine/kernel/list_measures.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/session/engine_globals.h"
#include "engine/session/parsed_command_state.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr float kEdgeTolerance = kPointTolerance;
constexpr int kMaxPathNicks = 1000;

int option(std::string_view spelling) { return optionKeywordNumber(spelling); }
bool given(std::string_view spelling) { return optionGivenBySpelling(engineGlobals(), spelling); }
bool failed() { return !engineStatus().statusCode.isBlank(); }
// Returns nothing, so a void function can set the status and leave in one statement, "return
// fail(...)".
void fail(const platform::StatusCode& code) { engineStatus().statusCode.set(code); }

bool isRubberLine(const Item* item) {
  return item && item->kind == ItemKind::Line && (item->typeCode == 220 || item->typeCode == 221);
}

// One half of a layout (the bridges or the nicks) as the edit works on it.
struct WorkingSet {
  // Runs parallel to widths: entry i of both describes one element, so an insert or erase must be
  // made in both.
  std::vector<float> positions;
  std::vector<float> widths;
  // Checked where elements are added; storeWorkingSet applies the layout's own capacity instead.
  size_t limit = 0;
};

// Appends to the set, so it expects an empty one. For bridges the count is that of the positions
// stored for the mode, which is why the edit makes the positions explicit beforehand. Widths come
// out per element even when the layout keeps one common width.
void loadWorkingSet(const BridgeLayout& layout, bool nick, WorkingSet& set) {
  const int count = nick ? layout.nickCount : storedBridgePositions(layout.mode, layout.bridgeCount);
  for (int k = 0; k < count; ++k) {
    const auto i = size_t(k);
    set.positions.push_back(nick ? layout.nickPositions[i] : layout.bridgePositions[i]);
    const float own = nick ? layout.nickWidths[i] : layout.bridgeWidths[i];
    set.widths.push_back(layout.perWidth ? own : nick ? layout.nickWidth : layout.bridgeWidth);
  }
}

void storeWorkingSet(const WorkingSet& set, bool nick, BridgeLayout& layout) {
  // What exceeds the layout's arrays is cut off here without a status, so callers that must refuse
  // an overflow test the count earlier.
  const size_t count = std::min(set.positions.size(), nick ? size_t(kMaxLayoutNicks) : size_t(kMaxLayoutBridges));
  for (size_t i = 0; i < count; ++i) {
    (nick ? layout.nickPositions[i] : layout.bridgePositions[i]) = set.positions[i];
    (nick ? layout.nickWidths[i] : layout.bridgeWidths[i]) = set.widths[i];
  }
  if (nick) {
    layout.nickCount = int16_t(count);
  } else {
    layout.bridgeCount = int16_t(count);
    // An emptied half of bridges also loses its mode; with bridges left, the mode is the caller's
    // business.
    if (count == 0) layout.mode = 0;
  }
}

// Every element gets its own width: the bridges explicit, each kept element
// with the common width of its half before the edit.
void switchToOwnWidths(float length, float oldBridgeWidth, float oldNickWidth, BridgeLayout& layout) {
  makeBridgePositionsExplicit(length, layout);
  for (int k = 0; k < layout.bridgeCount && k < kMaxLayoutBridges; ++k) layout.bridgeWidths[size_t(k)] = oldBridgeWidth;
  for (int k = 0; k < layout.nickCount && k < kMaxLayoutNicks; ++k) layout.nickWidths[size_t(k)] = oldNickWidth;
  // The flag covers both halves of the layout, so bridge and nick widths are both filled above
  // even though the edit concerns one of them.
  layout.perWidth = 1;
}

// The stored items of a path section in item-number order.
std::vector<Item*> pathItems(ItemTreeNode* section) {
  std::vector<Item*> out;
  // Walks by item number, and the pointers returned are the stored items themselves, not copies.
  for (int n = itemNumberAtOrAfter(section, 1); n < kNoItemNumber; n = nextItemNumber(section, n)) {
    const SectionEntry entry = findEntry(section, int16_t(n));
    out.push_back(entry.item);  // a nested section stands as a null entry
  }
  return out;
}

// Shares the positions of a path over its lines: each line receives the
// nicks (or bridges) that overlap it by more than the edge tolerance,
// measured from its own start.
void applyPathPositions(EngineContext* workspace, const SectionCursor& cursor, const BridgeLayout& edited, bool nick,
                        std::vector<float> positions, float width, bool groupsPlaced) {
  std::vector<Item*> items = pathItems(cursor.section);
  if (items.empty()) return;
  float total = 0.0f;
  for (Item* item : items) total += itemLength(item);
  const LineItem* first = asLine(items.front());
  const LineItem* last = asLine(items.back());
  // A path counts as closed when its first line starts where its last line ends, within the
  // tolerance.
  const bool closed = first && last && length(first->geometry.start - last->geometry.end) < kEdgeTolerance;
  // On a closed path an element lying across the start also covers the end, so it is entered a
  // second time one path length further on. With total 100, width 4 and a first nick at 1, it
  // spans -1 to 3; the copy at 101 spans 99 to 103 and so reaches the last line too. The last nick
  // must lie before 95.2, or the copy would crowd it.
  if (closed && groupsPlaced && !positions.empty() && positions.size() < size_t(kMaxPathNicks) &&
      positions.front() < width / 2 - kEdgeTolerance && positions.back() < total - 1.2f * width)
    positions.push_back(positions.front() + total);
  const size_t limit = nick ? kMaxLayoutNicks : kMaxLayoutBridges;
  float e = 0.0f;
  for (Item* item : items) {
    const float f = e + itemLength(item);
    LineItem* line = asLine(item);
    if (line) {
      std::vector<float> own;
      // An element across a joint goes to both lines. With width 4 and lines from 0 to 50 and 50
      // to 80, a nick at 49 becomes 49 on the first line and -1 on the second, so a stored
      // position can lie outside its line.
      for (float x : positions)
        if (x - width / 2 < f - kEdgeTolerance && x + width / 2 > e + kEdgeTolerance && own.size() < limit)
          own.push_back(x - e);
      BridgeLayout layout;
      lineBridgeLayout(line, layout);
      // A line that had elements but receives none must still be written, or its old ones would
      // stay. Lines with neither are left alone.
      const bool had = nick ? layout.nickCount > 0 : layout.bridgeCount > 0;
      if (!own.empty() || had) {
        if (!nick) makeBridgePositionsExplicit(line->geometry.length, layout);
        WorkingSet set;
        set.positions = own;
        set.widths.assign(own.size(), width);
        storeWorkingSet(set, nick, layout);
        if (nick) {
          layout.nickSide = edited.nickSide;
          layout.nickWidth = width;
        } else {
          layout.sideCode = edited.sideCode;
          layout.bridgeWidth = width;
          // Mode 3 goes with listed positions. For an empty list storeWorkingSet has just set mode
          // 0, which must stand.
          if (!own.empty()) layout.mode = 3;
        }
        Item* copy = copyItem(line);
        copy->next = nullptr;
        setLineBridges(&layout, asLine(copy));
        // putBackChangedItem takes the copy over when it succeeds; on a refusal the copy still
        // belongs to this function.
        if (!putBackChangedItem(copy, cursor)) freeItem(&copy);
      }
    }
    // Advances for items that are not lines as well, so that later lines keep their true distance
    // along the path.
    e = f;
  }
  (void)workspace;
}

// Whether the die layout section exists (its copies of design lines would
// have to follow the edit). The status stays as it was.
bool dieLayoutExists(EngineContext* workspace) {
  if (!workspace || !workspace->root) return false;
  SectionCursor root;
  setSectionCursor(workspace, workspace->root, &root);
  SectionCursor found;
  // The lookup reports a missing section through the shared status, which would otherwise make the
  // whole edit look failed.
  const platform::StatusWord before = engineStatus().statusCode;
  resolveSectionPath(":L1", 3, root, &found);
  const bool exists = engineStatus().statusCode.isBlank() && found.section != nullptr;
  engineStatus().statusCode = before;
  return exists;
}

enum class EditKind { kAdd, kDelete, kMove };

}  // namespace

void editBridgesAndNicks(CommandCode code) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = currentWorkspace();
  if (!workspace || !currentView()) return fail(status::UWSCUR);
  const bool nick = code == commandCodeOf("NICKADD") || code == commandCodeOf("NICKDEL") ||
                    code == commandCodeOf("NICKMOVE");
  // Any code that is neither an add nor a delete is treated as a move.
  const EditKind kind = code == commandCodeOf("BRIADD") || code == commandCodeOf("NICKADD")   ? EditKind::kAdd
                        : code == commandCodeOf("BRIDEL") || code == commandCodeOf("NICKDEL") ? EditKind::kDelete
                                                                                              : EditKind::kMove;
  const float unit = currentUnitScale();

  // The target: one line, or the lines of a named section.
  const ParameterSlot& lead = parameterSlot(g, kLeadingArgument);
  if (!optionPresent(g, kLeadingArgument) || lead.numberCount == 0) return fail(status::UIDMIS);
  Item* fetched = nullptr;
  SectionCursor cursor;
  if (!getItemParam(g, lead.firstNumber, lead.textCount > 0 ? lead.firstText : 0, false, fetched, cursor)) {
    // A failed fetch may already have filled the pointer, and nothing owns it yet.
    freeItem(&fetched);
    return;
  }
  // From here the fetched item has an owner, so the many early returns below need no freeing of
  // their own.
  ItemListPtr working(fetched);
  ItemTreeNode* pathSection = nullptr;
  ItemListPtr pathCopy;
  if (working->kind == ItemKind::Section) {
    pathSection = findSectionNode(cursor.section, working->number);
    if (!pathSection) return fail(status::UILDAT);
    Item** tail = pathCopy.head();
    for (Item* item : pathItems(pathSection)) {
      // The null test catches nested sections, which pathItems returns as null entries. One item
      // of another kind refuses the whole path.
      if (!item || item->kind != ItemKind::Line) return fail(status::UILDAT);
      *tail = copyItem(item);
      (*tail)->next = nullptr;
      tail = &(*tail)->next;
    }
    if (!pathCopy) return fail(status::UILDAT);
  }
  const Item* list = pathSection ? pathCopy.get() : working.get();

  // Options.
  int16_t times = 1, timesSecond = 0;
  float step = 0.0f, pitch = 0.0f, offsetA = 0.0f, offsetB = 0.0f;
  Point2D corner{};
  const bool timesGiven = given("TIMes");
  const bool stepGiven = given("STEp");
  if (timesGiven) {
    const ParameterSlot& slot = parameterSlot(g, option("TIMes"));
    if (!numberToCount(g, slot.firstNumber, times)) return;
    if (slot.numberCount >= 2 && !numberToCount(g, slot.firstNumber + 1, timesSecond)) return;
  }
  if (stepGiven) {
    const ParameterSlot& slot = parameterSlot(g, option("STEp"));
    if (!getLengthValue(g, slot.firstNumber, unit, step)) return;
    if (slot.numberCount >= 2 && !getLengthValue(g, slot.firstNumber + 1, unit, pitch)) return;
  }
  if (given("CORner") && !getPointParam(g, option("CORner"), unit, corner)) return;
  const bool offsetGiven = given("OFFset");
  const bool offset2Given = given("OFFSET2");
  if (offsetGiven && !getLengthParam(g, option("OFFset"), unit, offsetA)) return;
  if (offset2Given) {
    if (!getLengthParam(g, option("OFFSET2"), unit, offsetB)) return;
  } else {
    // With OFFset alone the same distance applies at both ends; with neither option both stay 0.
    offsetB = offsetA;
  }
  const bool all = given("ALL");
  const bool oneUp = given("ONEUP");

  // Copies in a die layout are not followed by this edition.
  const bool throughPlacement = cursor.depth > 0;
  if (throughPlacement && !oneUp && pathSection) return fail(status::UILINC);
  // ONEUP has opposite effects in the two cases. For a line reached through a placement, leaving
  // it out means that the copies follow; for a line reached directly, giving it does. Either way
  // the edit is refused when a die layout exists.
  const bool layoutCopiesFollow = throughPlacement ? !oneUp : oneUp;
  if (layoutCopiesFollow && dieLayoutExists(workspace))
    return fail(status::UICSYS);

  const float pathLength = itemListLength(list);
  const bool adds = kind != EditKind::kDelete;
  // A move both adds and removes, so it passes through both halves of the checks and steps below.
  const bool removes = kind != EditKind::kAdd;
  const Item* firstItem = list;
  const LineItem* firstLine = asLine(const_cast<Item*>(firstItem));

  // Removal point.
  Point2D from{};
  // With ALL there is no single element to find, so FROm is not asked for.
  if (removes && !all) {
    if (!given("FROm")) return fail(status::UIDMIS);
    if (!getPointParam(g, option("FROm"), unit, from)) return;
  }
  // New position.
  Point2D position{};
  if (adds) {
    if (given("POSition")) {
      if (!getPointParam(g, option("POSition"), unit, position)) return;
    } else if (offsetGiven || offset2Given) {
      // OFFset counts from the start and OFFSET2 from the end: on a length of 200, OFFSET2 30
      // alone gives 170. If both are given, the start offset decides.
      const float d = offsetGiven ? offsetA : pathLength - offsetB;
      if (pathSection) pointAtDistanceOnList(list, d, &position);
      else pointAtDistanceOnSegment(firstLine->geometry, d, position);
    } else if (nick) {
      if (pathSection) pointAtDistanceOnList(list, pathLength / 2, &position);
      else itemMidpoint(*firstItem, position);
    } else {
      return fail(status::UIDMIS);
    }
  }
  if (!firstLine) return fail(status::UILDAT);

  // Widths and sides.
  BridgeLayout layout;
  // For a path the layout keeps its defaults; the layouts of its lines are read in
  // applyPathPositions.
  if (!pathSection) lineBridgeLayout(firstItem, layout);
  const bool rubber = !pathSection && isRubberLine(firstItem);
  const bool mirrored = cursor.hasTransform && transformMirrors(cursor.transform);
  // Through a mirroring placement the left seen by the user is the right of the stored line, so
  // the codes are swapped before they are stored.
  const int16_t nickLeft = mirrored ? 1 : 0, nickRight = mirrored ? 0 : 1;
  const int16_t sideLeft = mirrored ? 2 : 1, sideRight = mirrored ? 1 : 2;
  float& common = nick ? layout.nickWidth : layout.bridgeWidth;
  // Saved before takeWidth can write through the reference common, since switchToOwnWidths needs
  // the widths that applied before the edit.
  const float oldBridgeWidth = layout.bridgeWidth, oldNickWidth = layout.nickWidth;
  const bool hasElements = nick ? layout.nickCount > 0 : layout.bridgeCount > 0;
  bool widened = false;
  float newWidth = common;
  // Decides whom a new width concerns. With bridges of 6 and a new one of 8, the old ones keep 6
  // and the layout changes to widths per element. With ALL the common width becomes 8, and widened
  // makes the adding step look for neighbours now too close. Without elements, or for a delete,
  // the common width is simply set.
  auto takeWidth = [&](float w, bool widenFromNothing) {
    const float old = common;
    if (!adds || !hasElements) common = w;
    if (all) {
      if (widenFromNothing || old > 0.0f) widened = w > old;
      if (std::fabs(w - old) > kEdgeTolerance && hasElements) common = w;
    } else if (!layout.perWidth && std::fabs(w - old) > kEdgeTolerance && hasElements) {
      switchToOwnWidths(pathLength, oldBridgeWidth, oldNickWidth, layout);
    }
    newWidth = w;
  };
  if (given("WIDth")) {
    float w = 0.0f;
    if (!getLengthParam(g, option("WIDth"), unit, w)) return;
    takeWidth(w, true);
    if (rubber) {
      float nw = 1.0f;
      if (given("NICKWIDTH") && !getLengthParam(g, option("NICKWIDTH"), unit, nw)) return;
      // On a rubber line WIDth sets the nick width too: to NICKWIDTH if that is given, otherwise
      // to 1.
      layout.nickWidth = nw;
    }
  } else if (given("NICKWIDTH")) {
    float w = 0.0f;
    if (!getLengthParam(g, option("NICKWIDTH"), unit, w)) return;
    takeWidth(w, false);
  } else if (adds) {
    // With no width given, existing elements lend theirs. For a first element a bridge can take a
    // default from the length, whereas a nick has none and must be refused.
    if (!hasElements) {
      if (nick) return fail(status::UIDMIS);
      layout.sideCode = 0;
      layout.bridgeWidth = bridgeWidthForLength(workspace, pathLength);
    }
    // Reads the default chosen just above too, because common refers to the layout's own field.
    newWidth = common;
  }
  if (nick) {
    // Done before loadWorkingSet, so the old nicks do not enter the working set.
    if (given("REPrint")) layout.nickCount = 0;
    if (given("NICKRIGHT")) layout.nickSide = nickRight;
    else if (given("NICKLEFT")) layout.nickSide = nickLeft;
    else if (mirrored && (layout.nickSide == 0 || layout.nickSide == 1)) layout.nickSide = int16_t(1 - layout.nickSide);
  } else {
    // Below 30 the code holds the side in its tens and the tack type in its units: 12 is side 1
    // with type 2, and RIGht on an unmirrored line makes it 22. From 30 up the whole number is the
    // type and the side counts as 0.
    const int16_t old = layout.sideCode;
    int16_t type = old >= 30 ? old : int16_t(old % 10);
    if (given("TACKTYPE") && !getSignedIntParam(g, option("TACKTYPE"), 1.0f, type)) return;
    const int16_t side = rubber                ? int16_t(0)
                         : given("LEFt")       ? sideLeft
                         : given("RIGht")      ? sideRight
                         : given("TWOSIDED")   ? int16_t(0)
                         : old >= 30           ? int16_t(0)
                                               : int16_t(old / 10);
    layout.sideCode = int16_t(side * 10 + type);
    // Must come before loadWorkingSet, which reads stored positions and would miss bridges
    // described by a mode alone.
    makeBridgePositionsExplicit(pathLength, layout);
  }

  WorkingSet set;
  set.limit = nick ? (pathSection ? size_t(kMaxPathNicks) : size_t(kMaxLayoutNicks)) : size_t(kMaxLayoutBridges);
  loadWorkingSet(layout, nick, set);

  // Where the new element goes along the line or path.
  float t = 0.0f;
  // A second number in STEp or TIMes, together with an offset, asks for nicks spread in groups
  // over the whole length instead of one group at a point.
  const bool distributed = nick && (offsetGiven || offset2Given) &&
                           ((stepGiven && parameterSlot(g, option("STEp")).numberCount >= 2) ||
                            (timesGiven && parameterSlot(g, option("TIMes")).numberCount >= 2));
  if (adds) {
    if (pathSection) {
      Point2D nearest;
      nearestItemInList(list, position, &nearest, &t);
    } else {
      Point2D foot;
      float offset = 0.0f;
      projectPointOnSegment(position, firstLine->geometry, foot, t, offset);
    }
    // Sets how far the centre may lie from the ends. A bridge of width 6 on a length of 100 may be
    // centred from -3 to 103. A nick placed by point gets the tolerance alone. A nonzero OFFset
    // makes the margin negative, so a nick of width 4 must be centred between 2 and 98.
    const float margin = !nick ? newWidth / 2 : (!offsetGiven || offsetA == 0.0f) ? kEdgeTolerance : -newWidth / 2;
    if (rubber) {
      // A rubber line pulls the element in instead of refusing it. The min and max keep the bounds
      // in order for std::clamp on short lines: length 4 with margin 3 gives 1 to 3.
      t = std::clamp(t, std::min(margin, pathLength - margin), std::max(margin, pathLength - margin));
    } else if (!distributed && (t < -margin || t > pathLength + margin)) {
      return fail(status::UIRERR);
    }
  }

  // Removing.
  if (removes) {
    if (all) {
      set.positions.clear();
      set.widths.clear();
    } else if (!set.positions.empty()) {
      // FROm need not hit an element: its foot on the line is compared with the centres and the
      // nearest goes. On a tie the earlier one is taken.
      Point2D foot;
      float f = 0.0f, offset = 0.0f;
      projectPointOnSegment(from, firstLine->geometry, foot, f, offset);
      size_t best = 0;
      for (size_t i = 1; i < set.positions.size(); ++i)
        if (std::fabs(set.positions[i] - f) < std::fabs(set.positions[best] - f)) best = i;
      // With widths per element, a moved element is put back with the width it had.
      if (layout.perWidth) newWidth = set.widths[best];
      set.positions.erase(set.positions.begin() + std::ptrdiff_t(best));
      set.widths.erase(set.widths.begin() + std::ptrdiff_t(best));
    }
  }

  // Adding.
  NickSpread spread;
  if (adds) {
    const float u = newWidth;
    WorkingSet kept;
    kept.limit = set.limit;
    for (size_t i = 0; i < set.positions.size(); ++i) {
      const float p = set.positions[i];
      // The new element displaces those whose centres lie within 1.25 widths of t. With width 6
      // and t at 50, one at 44 is dropped and one at 42 stays.
      if (std::fabs(p - t) < 1.25f * u) continue;
      // After a widening, elements beyond t must also keep 1.25 widths from the last one kept,
      // except while that is just the line's first element; the final sweep below tests that pair
      // as well.
      if (widened && p > t && !kept.positions.empty() &&
          !(kept.positions.size() == 1 && kept.positions.front() == set.positions.front()) &&
          p - kept.positions.back() < 1.25f * u)
        continue;
      kept.positions.push_back(p);
      kept.widths.push_back(set.widths[i]);
    }
    // TIMes 0 or a negative number counts as 1.
    const int n = std::max<int>(times, 1);
    if (kept.positions.size() + size_t(n) > set.limit) return fail(status::UIDVAL);
    // The search relies on ascending positions, and inserting at this index keeps them so.
    const size_t at = size_t(std::upper_bound(kept.positions.begin(), kept.positions.end(), t) - kept.positions.begin());
    std::vector<float> fresh;
    if (distributed) {
      NickSpreadRequest request;
      request.startOffset = offsetA;
      request.endOffset = offsetB;
      // CORner is read as a point but carries two lengths here: x is the clearance and y the
      // radius.
      request.cornerClearance = corner.x;
      request.cornerRadius = corner.y;
      request.perGroup = n;
      request.width = u;
      request.avoidJoints = given("CP");
      request.spacing = step;
      request.pitch = pitch;
      request.groups = timesSecond;
      spreadNicksAlongPath(list, request, spread);
      fresh = spread.positions;
      // A spread lays out the line or path afresh, so the elements kept so far are discarded.
      kept.positions.clear();
      kept.widths.clear();
      // The number of nicks is known only after the spreading, hence a second test of the limit.
      if (fresh.size() > set.limit) return fail(status::UIDVAL);
    } else {
      float centre = t;
      // Shifts a single element so that it lies wholly on the line: width 6 and t at 1 give 3. One
      // wider than the line keeps its centre.
      if (!pathSection && n == 1 && u < pathLength + kEdgeTolerance)
        centre = std::clamp(centre, u / 2, pathLength - u / 2);
      // Centres the group on the position: three at step 10 around 50 give 40, 50 and 60, and two
      // give 45 and 55.
      for (int k = 0; k < n; ++k) fresh.push_back(centre + (float(k) - float(n - 1) / 2) * step);
    }
    const size_t insertAt = distributed ? 0 : at;
    kept.positions.insert(kept.positions.begin() + std::ptrdiff_t(insertAt), fresh.begin(), fresh.end());
    kept.widths.insert(kept.widths.begin() + std::ptrdiff_t(insertAt), fresh.size(), u);
    if (widened) {
      // Goes from the end to the start and drops the earlier one of a pair that is too close. The
      // later one moves down into its index and is compared next with its new neighbour. With
      // width 8 the room is 10, so 10, 18 and 40 become 18 and 40.
      for (size_t i = kept.positions.size(); i-- > 1;) {
        if (i >= kept.positions.size()) continue;
        const float gap = kept.positions[i] - kept.positions[i - 1];
        // With widths per element the room is 1.25 times the mean of the two widths.
        const float room = layout.perWidth ? 0.625f * (kept.widths[i] + kept.widths[i - 1]) : 1.25f * u;
        if (gap < room) {
          kept.positions.erase(kept.positions.begin() + std::ptrdiff_t(i - 1));
          kept.widths.erase(kept.widths.begin() + std::ptrdiff_t(i - 1));
        }
      }
    }
    set = std::move(kept);
  }

  if (pathSection) {
    SectionCursor pathCursor = cursor;
    // The lines have to be put back into the path section itself, not into the section that holds
    // it.
    pathCursor.section = pathSection;
    const float width = nick ? layout.nickWidth : layout.bridgeWidth;
    applyPathPositions(workspace, pathCursor, layout, nick, set.positions, width, distributed && spread.groupsPlaced > 0);
    return;
  }
  storeWorkingSet(set, nick, layout);
  // Ownership leaves the smart pointer here because putBackChangedItem may take the item; a
  // refused one is freed by hand.
  Item* copy = working.release();
  copy->next = nullptr;
  setLineBridges(&layout, asLine(copy));
  if (!putBackChangedItem(copy, cursor)) freeItem(&copy);
}

namespace {

void bridgeEditCommand(const CommandCall& call) {
  const CommandCode code = call.command;
  // Tested before the shared body runs, which does not look at SPLIT. Deletes and moves pass on
  // regardless of it.
  if ((code == commandCodeOf("BRIADD") || code == commandCodeOf("NICKADD")) && given("SPLIT"))
    return fail(status::UICSYS);
  editBridgesAndNicks(code);
}

}  // namespace

void addBridgeEditCommandHandlers(CommandHandlers& table) {
  // One handler serves the six words; it passes the command code on, and the body tells them apart
  // by that.
  for (const char* word : {"BRIADD", "BRIDEL", "BRIMOVE", "NICKADD", "NICKDEL", "NICKMOVE"})
    table.set(handlerSlot(commandCodeOf(word)), &bridgeEditCommand);
}

}  // namespace engine
