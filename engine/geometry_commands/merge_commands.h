#pragma once
// The merge commands: one existing item, named by ITEMREF, rebuilt between
// two given points and put back under its own number:
//   MERGEARC  ITEMREF r FROm p TO q RADius r [NEAr] | THRough t   an arc
//   MERGEBEZ  ITEMREF r FROm p TO q CONTROL1 c1 CONTROL2 c2       a Bezier
//   MERGELINE ITEMREF r n1,n2 FROm p TO q   a straight line taking the line
//             type and pointage of the longest of the item and the items
//             n1 and n2 of its section (ties keep the earlier)
// and MERGESECT FROm p items: the listed lines and Beziers ordered into a
// chain from p ("UKFEND" when they are not end to end), its first and last
// pieces joined at their corner and put back in their sections.
//
// The rebuilt item replaces the old one in its section (the old state kept
// for undo first); a failure leaves the design as it was.
//
// Also here, for the other commands that rebuild items in place: the arc
// step shared with ADJUSTARC, the Bezier-to-line step, and putting a
// changed item back.
#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"
#include "engine/context/cursor.h"

namespace engine {

struct CommandHandlers;

struct CommandCall;

inline constexpr int kOptionControl1 = 47;
inline constexpr int kOptionControl2 = 48;

void mergeArc(const CommandCall& call);
void mergeBezier(const CommandCall& call);
void mergeLine(const CommandCall& call);
void mergeSections(const CommandCall& call);

// The item (a line or Bezier) becomes the arc from `from` to `to`: with
// RADius r (times the unit scale; positive counterclockwise, negative
// clockwise, the centre on the side of the shorter arc unless NEAr) or
// THRough. "UILCON" when the chord is longer than the diameter, "UIDMIS"
// without either option. A Bezier is made a line first; bridges are laid out
// again for the new length. False with the status set (the item unchanged
// but for that conversion).
[[nodiscard]] bool rebuildMergedArc(Point2D from, Point2D to, Item** item);
// A Bezier becomes a LINE item (number, line type, pointage and subtype
// kept) straight between its ends; other kinds are left as they are.
void bezierToLine(Item** item);
// A LINE becomes the Bezier that follows it (bezierFromSegmentItem); a
// Bezier is left; other kinds give false.
[[nodiscard]] bool lineToBezier(Item** item);
// Gives a line new geometry and lays its bridges out again for the new
// length.
void setLineGeometry(LineItem* line, const SegmentGeom& geometry);
// Keeps the old state of the item's number for undo, replaces it in the
// cursor's section and draws it. False (the item still the caller's) when
// there is no such entry.
[[nodiscard]] bool putBackChangedItem(Item* item, const SectionCursor& cursor);
// Stores a merge command's rebuilt item at the ITEMREF place under its own
// number; the item is taken (freed on failure).
[[nodiscard]] bool storeMergedItem(Item* item);

void addMergeCommandHandlers(CommandHandlers& table);

}  // namespace engine
