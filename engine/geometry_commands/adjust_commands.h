#pragma once
// Commands that change existing lines, arcs and Beziers in place, keeping
// their item numbers (each is kept for undo before it changes, replaced in
// its section and drawn again):
//   ADJUST n HORizontal   the item becomes horizontal at its mean y (or
//                         vertical at its mean x when it is steeper), and
//                         the lines and Beziers of the workspace that met
//                         its old ends follow them
//   ADJUST WINdow a,b EXTend p   ends strictly inside the window move to
//                         p's x (a window taller than wide) or p's y, in the
//                         view's section; runs of items wholly inside that
//                         follow each other end to end become one straight
//                         line numbered as their first item
//   ADJUST n [THRough p | EXTend p [COOrd c]]   the item is replaced by the
//                         straight line between its ends, the arc through p,
//                         or a Bezier (its control point at the end nearer c
//                         moved to p)
//   ADJUSTARC n THRough p | RADius r [NEAr]     an arc between its own ends
//   ADJUSTBEZ n CONTROL1 p | CONTROL2 p         one control point moved (a
//                         line becomes the Bezier that follows it first)
//   STRAIGHT n            the straight line between its ends
// The item is named by the command's first number (and first text, a section
// path from the view's section).
#include "engine/base/item.h"

namespace engine {

struct CommandHandlers;

struct CommandCall;

inline constexpr int kOptionHorizontal = 131;
inline constexpr int kOptionExtend = 101;
inline constexpr int kOptionCoord = 50;
inline constexpr int kOptionCorner = 52;
inline constexpr int kOptionWindow = 291;

void adjustItems(const CommandCall& call);
void straightenToAxis();
void stretchInWindow();
void adjustArc(const CommandCall& call);
void adjustBezier(const CommandCall& call);
void straightenItem(const CommandCall& call);

void addAdjustCommandHandlers(CommandHandlers& table);

}  // namespace engine
