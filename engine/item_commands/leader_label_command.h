#pragma once
// LTLABEL: a leader label (a text with an arrow to a spot of the design) as
// a new numbered group "LTL" of class 906 in the view's section, laid out by
// buildLeaderLabel from the command's options: POSition (the text) and TO
// (the arrow tip) required, BORDER, LONG, EXTLEN, CMYK, FCMYK, HEADSIZE,
// SWIDth, HEADTYPE, and the text attributes SIZe, ORIent, SLAnt, FONt.
#include "engine/dispatch/dispatcher.h"

namespace engine {

inline constexpr int16_t kLeaderLabelClass = 906;

struct EngineContext;
struct ItemTreeNode;

void leaderLabelCommand(const CommandCall& call);

// What CHAnge does to a selected label, from the command's options: TO
// points its arrows at a new tip (the rest kept); else POSition moves its
// text there (moveLeaderLabelText); else the label is built again with the
// options given over its own settings (rebuildLeaderLabel). Kept for undo
// and noted as changed; false when nothing changed (a point that does not
// read changes nothing and leaves no status).
bool changeLeaderLabel(EngineContext* workspace, ItemTreeNode* label);
// The label built again from its text, tip and settings with BORDER, LONG,
// HEADSIZE, HEADTYPE (0..30000), CMYK, FCMYK (named "-": no fill), SWIDth,
// EXTLEN and the text attributes with FONt over them; the anchor chosen
// again for the tip. False, the label untouched, without a text or an arrow.
bool rebuildLeaderLabel(EngineContext* workspace, ItemTreeNode* label);

}  // namespace engine
