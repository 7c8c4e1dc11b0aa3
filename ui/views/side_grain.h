#pragma once
// Side and grain changes of a workspace. Each change is one undo step of its
// own, run line by line through the application's command runner without an
// error flag, so a failing line shows the command error and the next line
// still runs.
//
//   SetWorkspaceSide     "SIDE side backside [NEGATE]"
//   ReverseWorkspaceSide "SIDE side [NEGATE]"
//   RotateDesignForGrain "GRAIN grain [part] [ROTATE [angle]]"
//
// A change that would leave the design as it is runs nothing, unless the
// NEGATE (or ROTATE) form asks for it regardless.
#include <string>
#include <vector>

#include "pal/qt_wnd/afx.h"

namespace engine {
struct EngineContext;
struct EngineView;
}  // namespace engine
namespace documents {
class CQNDoc;
}

namespace views {

// The lines of each change (empty when nothing is to run).
std::vector<std::string> SideLines(engine::EngineContext* workspace, int side, int backSide, bool negate);
std::vector<std::string> ReverseSideLines(engine::EngineContext* workspace, int side, bool negate);
std::vector<std::string> GrainLines(engine::EngineContext* workspace, int grain, bool rotate, int angle);

void SetWorkspaceSide(engine::EngineContext* workspace, engine::EngineView* view, int side, int backSide,
                      bool negate);
// True when the lines ran (the caller marks its document modified).
bool ReverseWorkspaceSide(engine::EngineContext* workspace, engine::EngineView* view, int side, bool negate);
bool RotateDesignForGrain(engine::EngineContext* workspace, engine::EngineView* view, int grain, bool rotate,
                          int angle);

// Carries out a document's grain and side decisions (installed for the
// documents). With a view, the main frame's stage bar turns the grain with
// rotation and then changes the side, as its buttons do; without one (a
// document made with no application) the grain turns to the other code
// with rotation, or else the side and die side are negated, on the
// document's own workspace and output object.
void ApplyDocumentGrainAndSide(documents::CQNDoc& doc, CView* view, bool rotate, bool flip);

}  // namespace views
