/*
 * Reads the leading item references of a command as private copies, moves an end of a line or arc,
 * and puts a changed copy back with its undo note. A caller reads into a NamedCopy, edits that
 * item, then hands it over with the same cursor, so the change lands in the section it came from.
 * Failures of the readers show in the engine's status code.
 */
#include "engine/geometry_commands/corner_items.h"

#include <cmath>
#include <algorithm>

#include "engine/base/bridge_layout.h"
#include "engine/base/engine_status.h"
#include "engine/command_params/item_params.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"
#include "engine/geometry_commands/merge_commands.h"
#include "engine/session/engine_globals.h"
#include "engine/undo/change_notices.h"
#include "platform/status_codes.h"

namespace engine {

int leadingItemCount(int skipNumbers) {
  const EngineGlobals& g = engineGlobals();
  if (!optionPresent(g, kLeadingArgument)) return 0;
  return std::max(0, parameterSlot(g, kLeadingArgument).numberCount - skipNumbers);
}

bool readLeadingItem(int k, int skipNumbers, bool forWriting, NamedCopy* out) {
  EngineGlobals& g = engineGlobals();
  freeItem(&out->item);
  if (k < 1 || k > leadingItemCount(skipNumbers)) {
    g.statusCode.set(status::UIDMIS);
    return false;
  }
  // A reference is a section text and an item number.
  const ParameterSlot& slot = parameterSlot(g, kLeadingArgument);
  // With one number skipped and k = 2, the entry is firstNumber + 2. Texts are not shifted, since
  // a skipped number brings no section text; text entry 0 stands for a reference without one.
  const int numberEntry = slot.firstNumber + skipNumbers + k - 1;
  const int textEntry = slot.textCount >= k ? slot.firstText + k - 1 : 0;
  if (!getItemParam(g, numberEntry, textEntry, forWriting, out->item, out->cursor)) {
    freeItem(&out->item);
    return false;
  }
  return true;
}

void moveLineEndTo(LineItem& line, bool atStart, Point2D point) {
  SegmentGeom& s = line.geometry;
  // Taken before the end moves, because distributeBridges needs the old length as well as the new
  // geometry.
  const float previous = s.length;
  (atStart ? s.start : s.end) = point;
  if (isStraight(s)) {
    s.length = pointDistance(s.start, s.end);
  } else {
    arcSweepFromPoints(s.sweep < 0.0f ? -1.0f : 1.0f, s);
    s.length = std::fabs(s.sweep * s.radius);
  }
  if (line.bridges || line.bridgeMode) distributeBridges(atStart ? 3 : 2, previous, line);
}

bool putBackNoted(Item* item, const SectionCursor& cursor) {
  // Read first, because the item is handed over by the next call and must not be touched
  // afterwards.
  const int16_t number = item->number;
  if (!putBackChangedItem(item, cursor)) {
    freeItem(&item);
    return false;
  }
  if (EngineContext* workspace = currentWorkspace()) noteElementChanged(workspace, cursor.section, number);
  return true;
}

}  // namespace engine
