#pragma once
// The picked answers of PROmpt: a loop between two picked items (LOOp), a
// selection of items picked one by one or by windows (SELection), and the
// item ends inside a window (TRANSPT). Each adds item references to the
// answer line; points are digitised in the graphics window through the
// screen-event read (waitForPickAtPrompt, fast_keys.h) and items picked
// within the screen cursor tolerance over the view's scale.
//
// Item references are written "(path,n.nn)", separated by blanks.
#include <string>

#include "frontend/fast_keys.h"

namespace engine {

struct EngineGlobals;

// At most this many items a pick collects ("UIRERR" beyond).
inline constexpr int kPickedItemLimit = 799;

// LOOp: two items picked; when both lie in one section and are not the same
// pick, the path along the items from the first pick to the second is
// traced, drawn marked (the marked lines are cleared first) and becomes the
// engine's loop table's one entry (the chain a later DRAG BEZIERs fits), its
// ends the arc echo's fixed points, and both
// references go into the answer (the later pick first when the path runs
// backwards). A second pick that hits nothing adds nothing; different
// sections, the same pick twice or no path: "UIRERR".
bool loopPick(EngineGlobals& g, const PickTarget& target, std::string& answer);
// SELection: items picked until Tab (or a cancel); a miss (or a pick of class 798) opens
// a window at its point whose second corner is digitised, and every item
// inside it is taken. With CHAIN a picked line or arc brings its chain.
bool selectionPick(EngineGlobals& g, const PickTarget& target, std::string& answer);
// TRANSPT: two corners; lines and arcs with both ends in the box (widened by
// 0.005) and other items meeting it are taken whole into the answer; a line
// or arc with one end in it gives "START" or "END" and its reference in
// `ends`, and joins the marked lines (view_marks.h).
bool windowEndPick(EngineGlobals& g, const PickTarget& target, std::string& answer, std::string& ends);

}  // namespace engine
