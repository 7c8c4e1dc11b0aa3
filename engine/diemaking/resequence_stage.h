#pragma once
// Resequencing: the lines of a design put into an order fit for a cutting
// or plotting machine. Lines that continue each other are cut in one go,
// the tool travels as little as possible between runs, and runs are
// grouped. It runs as the processing stage "RESEQ" (kind 15) of item scans
// and directly on a list of items.
//
// The stage collects the lines and Beziers of the scanned section (other
// kinds are dropped). In chain mode the lines are joined into paths that
// meet at nodes; in unit mode (the command's "TOP" option) every top-level
// item and every nested section is one path whose contents keep their
// order. When the scanned section closes, the nodes where an odd number of
// path ends meet are paired by pen-up links (nearest first while many are
// left, then the least travel over every order of the last eight), and the
// paths are walked once each from a start node ("NEAr" chooses between the
// two ends of a single open run), never cutting off what is still to be
// walked. The output is one blank-named section; in chain mode each
// connected run goes into a section "LINES<n>" of at most 100 items (a
// longer single path stays whole).
#include <cstdint>

#include "engine/base/item.h"
#include "engine/scan/scan_filter_nodes.h"

namespace engine {

inline constexpr int16_t kStageResequence = 15;

// The line written when the walk reaches a dead end.
inline constexpr const char* kResequenceProblem = "*** Problem in RESEQ process.";

// Stage start: unit mode when the command gives "TOP", reversing allowed.
void startResequenceStage(ScanFilterNode* stage);
// SECTION, END, lines and Beziers as the stage collects them; at the END
// that closes the scanned section the paths are ordered and given out
// ("WILNON" when no line came). scale: the workspace's unit scale, which
// the "NEAr" point is given in.
void resequenceStageItem(ScanFilterNode* stage, const Item* item, float scale);
// Frees what the stage still holds.
void endResequenceStage(ScanFilterNode* stage);

// Resequences the list (taken over; the result holds copies): mode 0 chain
// mode without sections, 1 with its "LINES" sections, 2 unit mode with the
// units' sections, 3 chain mode keeping every line's direction, 4 unit mode
// keeping directions, without sections.
void resequenceItems(int mode, float scale, Item** list);
// The list taken apart by line type (types 273 and up go with 0), lines and
// Beziers only (others are freed); each type in turn resequenced in chain
// mode without sections.
void resequenceByLineType(float scale, Item** list);

}  // namespace engine
