#pragma once
// Labelled line types: a line type 41..79 may carry a label, kept in the
// workspace's variables "TYPES.NTYPE" (the number of entries) and, for entry
// i, "TYPES.TP<i>.TCODE" (the line type) and "TYPES.TP<i>.LABEL$". When such
// a line, arc or Bezier is drawn for output, a label of the form
// "( <count> , <distance> )" replaces it by that many parallel lines the
// distance apart (one kept in place for an odd count); any other label is
// written along it, as many times as fit (at most 100), centred on the line
// or above it. The line is not yet cut under centred labels: the region
// split that would do it is not in this edition's kernel.
//
// The label texts take their height, gap and placement from the engine's
// display settings (labelHeight, labelGap, labelRotate, labelAbove).
#include <string>
#include <string_view>

#include "engine/base/item.h"
#include "engine/geometry/item_list.h"

namespace engine {

struct EngineContext;

// The length of the label of the item's line type, the text in out; 0 when
// not enabled, outside line types 41..79 or without an entry.
int lineTypeLabelText(bool enabled, EngineContext* workspace, const Item* item, std::string& out);

// Whether the label is a count and a distance, "( %d , %f )".
bool countAndDistanceLabel(std::string_view label, int& count, float& distance);

// The parallel copies of a count-and-distance label: for an odd count a copy
// of the item first, then pairs at +(i - f) x d and -(i - f) x d to the right
// of travel for i = 1 .. count / 2, f = 0.5 for an even count and 0 for an
// odd one.
ItemListPtr parallelLabelLines(EngineContext* workspace, const Item* item, int count, float distance);

// Where n labels of width w with gap g go along a length L: their count,
// the gap used and the distance of the first label's start from the start.
struct LabelSpacing {
  int count = 0;
  float gap = 0.0f;
  float first = 0.0f;
};
LabelSpacing labelSpacing(float length, float width, float gap);

// The labels placed along the item as text items (justification 4, or 7
// when above), turned to the line's direction with rotate (never upside
// down); null when the text does not fit even after shrinking (by 0.25 down
// to a height of 1, with shrink).
ItemListPtr placeLabelsAlongItem(EngineContext* workspace, const Item* item, const std::string& text, float height,
                                 float gap, bool rotate, bool above, bool shrink);

// For a labelled line, arc or Bezier: a count-and-distance label replaces the
// item (freed and nulled, *replaced set) by the returned lines; another label
// leaves the item and returns the labels. Null when the item has no label
// (the item is left alone).
ItemListPtr expandLabelledLine(bool enabled, EngineContext* workspace, Item** item, bool* replaced);

// Appends the name of a text justification 0..8: "Top" or "Bottom" and a
// blank by the row, "Left" or "Right" by the column, "Center" for 4 alone.
void appendJustificationName(int justification, std::string& out);

}  // namespace engine
