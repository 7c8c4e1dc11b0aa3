#pragma once
// The statements that set what later commands of the workspace and view
// start from: LDEfault (the line type and pointage of new lines), PICKUP
// (the pick-up reference that pasting places by), POINTSEL (the points the
// point selection offers) and SNAPPOINT (labelled snap points of the view).
#include "engine/dispatch/dispatcher.h"

namespace engine {

// TYPe (a count) and POIntage replace the workspace's line defaults; with
// neither the current defaults are written ("  Current defaults:", then the
// type and the pointage, 1.5 points showing as 255). "UWSCUR" without a
// workspace.
void lineDefaultsCommand(const CommandCall& call);

// ROTate sets the pick-up angle; else STRetch the two stretch factors (as
// given, not scaled); else the position options ("UIDMIS" when they fail)
// give the from and target points (with POSition or TOLine) or the base
// point and the offset.
void pickUpCommand(const CommandCall& call);

// The four point-selection flags become the presence of ENDPT, MIDPT, DIVPT
// and OFFset; OFFset's length (current unit scale) is kept with them.
void pointSelectionCommand(const CommandCall& call);

// With POSition and a label (up to 132 characters): a text item of the
// type (TYPe, else the workspace's line type) at the point is added to the
// view's snap points and drawn at once while the view has a plot and its
// display is on. Without either, the view's snap points are dropped.
void snapPointCommand(const CommandCall& call);

}  // namespace engine
