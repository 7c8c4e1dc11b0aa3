#pragma once
// The MATE command that records a mate of the 3D scene as a MATE item in
// the flat design it lies on: the mate's kind, name and position, the line
// it is placed by, its width and length, its parameters, the label font and
// the layer it goes to. The texts are built here and nowhere else; they run
// in the design's own workspace as logged geometry commands.
//
// The name, the parameter text and the font name stand inside quotes of
// the command; the references and position expressions stand bare. A field
// holding a quote, a ';' or a control code (a line end among them) would
// change what the command does, so no command is made from it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/point2d.h"

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

// The room of one MATE command, its end included.
inline constexpr std::size_t kMateCommandCapacity = 4096;

// Answers of formatMateCommand.
inline constexpr int32_t kMateCommandMade = 0;
inline constexpr int32_t kMateCommandTooLong = 11;
inline constexpr int32_t kMateCommandUnsafe = 12;

struct MateCommandFields {
  std::string_view reference;  // the line a side-A hinge mate hangs on; else empty
  int16_t kind = 0;
  std::string_view name;      // "Mate" and a number
  std::string_view control1;  // the mate's position
  std::string_view atText;    // the direction text; empty for none
  bool reverse = false;
  std::string_view lengthText;  // " LENGTH ..." as the caller built it, or empty
  float width = 0.0f;           // scene units
  std::string_view param;       // the parameter text, or empty
  std::string_view font;        // the workspace's current font
  int32_t side = 1;             // the board side (WSIDE)
  std::string_view itemRef;     // the reference of the layer the item goes to
};

// Composes, piece by piece:
//   "MATE %s LN %d DESC '%s' CONTROL1 %s" (reference, kind, name, control1);
//   " AT %s" for kinds below 4 and kinds 8 and 10, else " CONTROL2 %s", when
//   the AT text is not empty;
//   " WIDTH " and the width as a length of the workspace ("*#M" or "*#I");
//   the length text; " REVERSE" when asked; " PARAM '%s'" with a parameter
//   text (which with 10 more characters must stay within 4,095);
//   " FONT 'TTF R' '%s'"; " SIZE 0.06*#I WSIDE %d KEEP 1 0 ITEMREF %s".
// kMateCommandMade with the command in *out; kMateCommandTooLong when a
// piece would not fit the capacity (counting the end), kMateCommandUnsafe
// for a field that cannot stand in the command; *out is empty then.
int32_t formatMateCommand(const engine::EngineContext* workspace, const MateCommandFields& fields,
                          std::string* out, std::size_t capacity = kMateCommandCapacity);

// Which point of a line (its start, midpoint and end) a mate is measured
// from: "START" when the start is strictly nearer to the point than both
// the end and the midpoint, else "END" when the end is not farther than the
// midpoint, else "MIDPT"; that point goes into *chosen when given.
std::string_view nearestLineEnd(engine::Point2D start, engine::Point2D middle, engine::Point2D end,
                                engine::Point2D point, engine::Point2D* chosen = nullptr);

}  // namespace fold
