#pragma once
// OPTion: shows and switches twenty on/off settings of the engine, the
// current workspace, the current view and the text screen. The statement's
// value is 4 * setting + action (setting 0 none, 1..20 in the order of the
// keyword table; action 0 show, 1 OFF, 2 ON). Showing without a setting
// lists nine of them; a setting named alone shows only itself, when it has a
// text. QUIck, DEBug, MPLOT, ECHo, BEZIER, COLORMAP, SKIPMAIN and UPFULLSEC
// take the new state even when named alone, which switches them off.
// Settings of a workspace or view that is not there are passed over.
#include "engine/dispatch/dispatcher.h"

namespace engine {

void optionCommand(const CommandCall& call);

}  // namespace engine
