#pragma once
// Geometry of placeholder rectangles: a rectangle taken from listed items,
// outlines with their small corner pieces squared off, and the straight
// extent of a region along a direction.
#include <cstdint>

#include "engine/base/item.h"

namespace engine {

// One placeholder being placed: the wanted and default sizes, how it is
// anchored and fitted, what was found, and its rectangle.
struct PlaceholderRecord {
  PlaceholderRecord() = default;
  PlaceholderRecord(const PlaceholderRecord&) = delete;
  PlaceholderRecord& operator=(const PlaceholderRecord&) = delete;

  float wantedWidth = 0.0f;
  float wantedHeight = 0.0f;
  float defaultWidth = 10.0f;
  float defaultHeight = 10.0f;
  int16_t anchor = 0;   // column = anchor mod 3, row = anchor div 3; 4 centres
  int16_t fitMode = 0;  // 2 keep the default aspect, 3 width open, 4 height open
  float foundWidth = 0.0f;
  float foundHeight = 0.0f;
  float foundScale = 0.0f;
  float angle = 0.0f;         // direction of the rectangle's first side
  Item* rectangle = nullptr;  // owned
  uint8_t fromSelection = 0;  // the rectangle came from the listed items
};

// Frees the record's rectangle.
void releasePlaceholderRecord(PlaceholderRecord& record);

// 1 when the items (nothing but straight lines and section markers, exactly
// four lines) form one closed chain whose corners are right angles (dot
// products of the unit tangents within 1e-5): the record then holds a copy
// made counterclockwise, starting at the side that runs the way the first
// listed line does (within 0.9), its angle that side's direction, and
// fromSelection is set. 0 otherwise, the record unchanged.
int rectangleFromItems(PlaceholderRecord& record, const Item* items);

// Straightens the corners of an outline: long sides (over 5, spanning more
// than 51 % of the outline along their own direction) that follow each
// other are extended to the crossing of their lines when it lies beyond the
// middle of the first and within the limit of the first's end and before
// the second's start, and the small pieces between them (every end within
// the limit of one of the two lines) go. The outline is then merged and
// closed (0.005).
void squareOffCorners(float limit, Item** outline);

// The straight extent of a region seen along the direction: the region
// turned by the angle, the span from the largest start to the smallest end
// of its straight items that run in -x; the width of its turned box when
// that span is 0.005 or less (or there are none).
float regionExtentInDirection(float angle, const Item* region);

}  // namespace engine
