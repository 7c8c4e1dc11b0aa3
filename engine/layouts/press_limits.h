#pragma once
// The largest sheet that both presses of a layout accept, with the margins
// they require, and small tools of outline work: arcs turned into chords and
// straight lines appended to a list.
//
// Press settings are number variables of the layout workspace in its units:
// "DPRS." (the die-cutting press) and "PPRS." (the printing press), each with
// the members "MAXW", "MAXH", "TOP", "LEFT", "BOTTOM", "RIGHT".

namespace engine {

struct EngineContext;
struct Item;

struct PressLimits {
  float maxWidth = 0.0f;
  float maxHeight = 0.0f;
  float top = 0.0f;
  float left = 0.0f;
  float bottom = 0.0f;
  float right = 0.0f;
};

// The smaller maximum and the larger margin of each pair, times the unit
// scale. False when a "DPRS." member is missing or the width or height comes
// out at most 0.005 (a missing printing-press maximum counts 0).
bool readPressSheetLimits(EngineContext* layout, PressLimits* limits);

// Each arc of the list (radius above 0) becomes chords whose ends lie on the
// arc at equal angles: trunc(|sweep| / (2 acos(1 - t / r)) + 0.95) of them,
// a single line when that is 1 or less or when t >= r. Lines stay.
void flattenArcs(float tolerance, Item** list);

// The closed bleed loops of a design made one region: a single closed loop
// is only turned counter-clockwise; several are each turned so and joined
// with the design outline inset by the largest of 12.5, 10.5, ... 0.5 whose
// inset holds a point inside every loop (the outline itself when none
// does). The list becomes the region's lines, of the first loop's line type.
void makeBleedRegion(EngineContext* workspace, const Item* designOutline, Item** loops);

// A straight line from (x1, y1) to (x2, y2), line type 1 and pointage 2,
// appended at the end of the list.
void appendLine(float x1, float y1, float x2, float y2, Item** list);

}  // namespace engine
