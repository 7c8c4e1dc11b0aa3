#pragma once
// LTLABEL: a leader label (a text with an arrow to a spot of the design) as
// a new numbered group "LTL" of class 906 in the view's section, laid out by
// buildLeaderLabel from the command's options: POSition (the text) and TO
// (the arrow tip) required, BORDER, LONG, EXTLEN, CMYK, FCMYK, HEADSIZE,
// SWIDth, HEADTYPE, and the text attributes SIZe, ORIent, SLAnt, FONt.
#include "engine/dispatch/dispatcher.h"

namespace engine {

inline constexpr int16_t kLeaderLabelClass = 906;

void leaderLabelCommand(const CommandCall& call);

}  // namespace engine
