#pragma once
// What the commands that make two items meet share (INTersect, the blends
// and chamfers, TRIM): the items named by the leading references, read as
// copies with their sections, the move of an end of a line or arc onto a
// point with its bridges laid out again, and putting a changed copy back
// with the undo notes on both sides of the change.
#include <cstdint>

#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/context/cursor.h"

namespace engine {

struct EngineContext;

// Options of these commands, by option number.
inline constexpr int kOptionBlend = 10;
inline constexpr int kOptionLast = 145;
inline constexpr int kOptionOffset = 179;

// A copy of a stored item and the section it came from; the copy is freed
// with the record unless it was handed on.
struct NamedCopy {
  Item* item = nullptr;
  SectionCursor cursor;
  NamedCopy() = default;
  NamedCopy(const NamedCopy&) = delete;
  NamedCopy& operator=(const NamedCopy&) = delete;
  ~NamedCopy() { freeItem(&item); }
};

// How many item references the leading list holds after its first
// skipNumbers numbers (a radius before the references).
int leadingItemCount(int skipNumbers = 0);
// The k-th (from 1) leading item reference after skipNumbers numbers, as a
// copy in its section's own coordinates: "UIDMIS" when there is none, the
// item readers' codes ("UILINV", "UILNEX", "UISWRT" when forWriting and the
// section is read-only). The kind is not checked.
[[nodiscard]] bool readLeadingItem(int k, int skipNumbers, bool forWriting, NamedCopy* out);

// Moves the end (atStart false) or the start of a line or arc onto the
// point: a line takes the chord as its length, an arc keeps its centre,
// radius and turning sense and takes the sweep between its new ends. The
// bridges are laid out again from the old length (mode 2 for the end, 3 for
// the start).
void moveLineEndTo(LineItem& line, bool atStart, Point2D point);

// The stored item of the copy's number is kept as old for undo, replaced by
// the copy and drawn, and the copy recorded as new. The copy is taken (freed
// when the section has no such entry; false then).
bool putBackNoted(Item* item, const SectionCursor& cursor);

}  // namespace engine
