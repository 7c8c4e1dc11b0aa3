#pragma once
// "ORIgin": moves the origin of the design to the placement the position
// options give (P). Every item is transformed in place by the inverse of P;
// when the design is drawn in a view, the view's display transforms take P
// first, and its current position and direction and the windows of its
// selection filter are mapped by the inverse, so that nothing moves on the
// screen. The position symbols are drawn at the new origin when the view
// shows them.
#include "engine/dispatch/dispatcher.h"

namespace engine {

void originCommand(const CommandCall& call);

}  // namespace engine
