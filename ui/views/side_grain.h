#pragma once
// A document's grain and side decisions carried out, with or without a view.
// The workspace-level side and grain changes themselves belong to the
// geometry manager (ui/viewcore/geometry_mgr.h); their names are also known
// here.
#include <string>
#include <vector>

#include "pal/qt_wnd/afx.h"
#include "ui/viewcore/geometry_mgr.h"

namespace documents {
class CQNDoc;
}

namespace views {

using ::GrainLines;
using ::ReverseSideLines;
using ::ReverseWorkspaceSide;
using ::RotateDesignForGrain;
using ::SetWorkspaceSide;
using ::SideLines;

// Carries out a document's grain and side decisions (installed for the
// documents). With a view, the main frame's stage bar turns the grain with
// rotation and then changes the side, as its buttons do; without one (a
// document made with no application) the grain turns to the other code
// with rotation, or else the side and die side are negated, on the
// document's own workspace and output object.
void ApplyDocumentGrainAndSide(documents::CQNDoc& doc, CView* view, bool rotate, bool flip);

}  // namespace views
