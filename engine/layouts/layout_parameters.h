#pragma once
// The layout parameters of a manufacturing workspace: the "LAYP." variables
// (one-up and order entries, quantities, inks, press sheet limits, die and
// board rates) and the sheet variables of "LAY." that feed its layout record;
// loading the record from them, the nesting sheet the limits make, and
// writing the variables back from the record.
#include <vector>

#include "engine/layouts/layout_record.h"

namespace engine {

struct EngineContext;

// Fills the workspace's record from its variables: the defaults stored, the
// bleed and gutter switches read, the one-ups and order items matched to
// their entries, their settings, quantities and inks read, the current
// quantity selected, the cost centres loaded with the run worked out; when
// the entries did not match the record, the variables are written again. 1
// when the record is complete, 0 when reading the cost centres failed and no
// centres are remembered.
int loadLayoutRecord(EngineContext* workspace, int options, int defaultOptimiseMax, int defaultUpCountOption,
                     float defaultOverrun, float defaultMaxOverrun, float defaultBleedX, float defaultBleedY,
                     float defaultInkWeight, int defaultColourCount);
// The press sheet limits, margins, run, alignment and the die and board
// rates; the nesting sheet when all rates exist. 1 when "LAYP.SHT.MAXW",
// "LAYP.SHT.MAXH", "LAYP.DIE.CMM", "LAYP.DIE.CSQM" and "LAYP.BRDC" all exist.
int readLayoutSheetParameters(EngineContext* workspace);
// Each one-up's and order item's 0-based entry number among "LAYP.AROT.FN%d$"
// and "LAYP.ORD.I%d." (-1: none); 0 when the entry count equals the order
// item count and every order item matched, else 1.
int matchLayoutParameterItems(EngineContext* workspace, std::vector<int>& oneUpEntries,
                              std::vector<int>& itemEntries);
// The auto-rotation of the one-ups and the order settings, targets and
// partner tables of the order items, from their entries or the defaults.
void readLayoutOrderSettings(EngineContext* workspace, const std::vector<int>& oneUpEntries,
                             const std::vector<int>& itemEntries);
// The quantity count, the up-count and maximum-overrun options, the colour
// count and the inks (at most 10; names cut to 51 characters).
void readLayoutQuantitiesAndInks(EngineContext* workspace);
// The nesting sheet of the record's limits, margins and alignment.
void deriveNestingSheet(LayoutRecord& layout);
// A cleared one-up that may be rotated.
OneUpRecord newOneUpRecord();
// Rewrites the layout parameters, quantity layouts, cost centres and nest
// records from the record; entries beyond the record's counts go. The sheet
// variables stay. Clears the record's built flag.
void saveLayoutParameters(EngineContext* workspace);

}  // namespace engine
