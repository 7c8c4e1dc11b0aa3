/*
 * Turns the fields of a mate into one line of command text, and names the point of a line that
 * lies nearest to a position. Every text field is checked before anything is composed, then the
 * pieces are appended in order to one buffer that remembers whether they fitted. The result
 * reaches the caller only when nothing was dropped, so a partial command never gets out.
 */
#include "fold/mates/mate_command.h"

#include <cstdio>

#include "engine/base/vectors.h"
#include "engine/layers/part_handles.h"
#include "fold/mates/mate_labels.h"

namespace fold {

namespace {

// Kinds whose direction text is an AT expression: the flat and hinge
// pairs; the tab and slot kinds take a second control point instead.
bool takesAtText(int16_t kind) { return kind < 4 || kind == 8 || kind == 10; }

// The command grows piece by piece inside its room.
struct CommandText {
  std::string text;
  std::size_t capacity;
  bool fits = true;
  void add(std::string_view piece) {
    if (!fits) return;
    // One character stays reserved for the end: a capacity of 4096 takes at most 4095 characters.
    // After the first refusal later pieces are refused too, even short ones, so the text never has
    // a gap.
    if (text.size() + piece.size() + 1 > capacity) {
      fits = false;
      return;
    }
    text.append(piece);
  }
};

}  // namespace

int32_t formatMateCommand(const engine::EngineContext* workspace, const MateCommandFields& f, std::string* out,
                          std::size_t capacity) {
  if (out) out->clear();
  for (std::string_view field : {f.reference, f.name, f.control1, f.atText, f.lengthText, f.param, f.font,
                                 f.itemRef})
    if (!isCommandFieldSafe(field)) return kMateCommandUnsafe;
  CommandText c{std::string(), capacity};
  char number[32];
  std::snprintf(number, sizeof number, "%d", static_cast<int>(f.kind));
  c.add("MATE ");
  c.add(f.reference);
  c.add(" LN ");
  c.add(number);
  c.add(" DESC '");
  c.add(f.name);
  c.add("' CONTROL1 ");
  c.add(f.control1);
  if (!f.atText.empty()) {
    c.add(takesAtText(f.kind) ? " AT " : " CONTROL2 ");
    c.add(f.atText);
  }
  c.add(" WIDTH ");
  c.add(engine::formatCommandLength(workspace, f.width, false));
  c.add(f.lengthText);
  if (f.reverse) c.add(" REVERSE");
  if (!f.param.empty()) {
    // This limit is fixed and does not follow the capacity argument: 4085 characters still pass,
    // 4086 do not.
    if (f.param.size() + 10 > kMateCommandCapacity - 1) c.fits = false;
    c.add(" PARAM '");
    c.add(f.param);
    c.add("'");
  }
  c.add(" FONT 'TTF R' '");
  c.add(f.font);
  c.add("'");
  std::snprintf(number, sizeof number, "%d", static_cast<int>(f.side));
  c.add(" SIZE 0.06*#I WSIDE ");
  c.add(number);
  c.add(" KEEP 1 0 ITEMREF ");
  c.add(f.itemRef);
  if (!c.fits) return kMateCommandTooLong;
  if (out) *out = std::move(c.text);
  return kMateCommandMade;
}

std::string_view nearestLineEnd(engine::Point2D start, engine::Point2D middle, engine::Point2D end,
                                engine::Point2D point, engine::Point2D* chosen) {
  const float toStart = engine::length(point - start);
  const float toMiddle = engine::length(point - middle);
  const float toEnd = engine::length(point - end);
  // Ties go against the start: distances of 2 to the start, 2 to the middle and 5 to the end give
  // MIDPT.
  if (toStart < toEnd && toStart < toMiddle) {
    if (chosen) *chosen = start;
    return "START";
  }
  if (toEnd <= toMiddle) {
    if (chosen) *chosen = end;
    return "END";
  }
  if (chosen) *chosen = middle;
  return "MIDPT";
}

}  // namespace fold
