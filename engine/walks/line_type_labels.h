#pragma once
// Label texts along lines of user line types: a line type whose LABEL$
// member holds a text has that text written along its pattern chains when
// the output asks for labels. A label text of the form "( n , d )" asks
// instead for n parallel copies of the chain spaced d apart.
//
// The label texts are TEXT items (centred, along the chain, kept upright),
// spaced evenly along the chain, at most 100 per chain. Unless the labels are
// set not to cut the line, the chain is cut away under each label's box.
//
// The two label switches and the label text settings are process-wide
// settings of the engine; a user interface that offers them writes them
// here.
#include <string>

#include "engine/base/item.h"

namespace engine {

struct EngineContext;
struct ItemWalk;

struct LineLabelSettings {
  bool outputUnexpanded = false;  // labelled lines are output unexpanded with their base types
  bool labelsDoNotCut = false;    // labels leave the line whole
  float textSize = 2.5f;          // label text size in design units
  float spacing = 100.0f;         // one label per this length of chain
  float margin = 0.5f;            // clear room round a label's text
};
LineLabelSettings& lineLabelSettings();

inline constexpr int kMaxLabelsPerChain = 100;

// The LABEL$ text of the chain's line type when labelMode is not 0 and the
// type is a user type (41..79); its length (0 for none).
int lineTypeLabel(int labelMode, EngineContext* workspace, const Item* chain, std::string* out);

// Labels of the chain in the slot. A parallel-copies text replaces the chain
// by its copies and answers null; any other text answers the label texts,
// and with the mask flag on (and labels set to cut) the chain is cut away
// under them. The slot's chain stays owned by the caller.
Item* placeLineTypeLabels(int labelMode, ItemWalk* walk, bool mask, Item** chainSlot);

// Removes the parts of the line and arc pieces that lie inside the label
// texts' boxes.
void maskPiecesUnderLabels(const Item* labels, Item** pieces);

}  // namespace engine
