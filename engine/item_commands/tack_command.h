#pragma once
// TACK: tacks (short interruptions that hold a part or waste in the sheet)
// spread along the cutting lines of the view's current section. Each run of
// lines (a nested section, or the section itself when it has none) gets
// tacks about one STEp apart, on the segments that suit them best; each line
// then carries its tacks as a bridge layout of one kind (TACKTYPE plus ten
// times the side: 1 LEFt, 2 RIGht) and width WIDth. A closed loop left with
// two tacks that face each other has them moved to 0.2 of their intervals,
// or, on a single closed line, gets a third.
#include <vector>

#include "engine/base/item.h"
#include "engine/dispatch/dispatcher.h"

namespace engine {

// Parameters of one spreading.
struct TackSpread {
  float step = 0.0f;
  int16_t tackType = 0;
  float preferred = 25.4f;  // segments shorter than this score by their length
  float shortest = 12.7f;   // shorter segments take no tack
};

// One segment of a run: its length, the line type field (the tack type once
// a tack is placed on it) and its tack count.
struct TackEntry {
  float length = 0.0f;
  int16_t lineType = 0;
  int16_t count = 0;
};

// The entries of the lines, in order, after spreading tacks along runs of
// them: runs[i] holds the lengths and line types of run i's lines.
std::vector<TackEntry> spreadTacks(const TackSpread& spread, const std::vector<std::vector<TackEntry>>& runs);

// The command handler.
void tackCommand(const CommandCall& call);

}  // namespace engine
