#pragma once
// Layout helpers of dimensions: the arrow unit and arrow length that follow
// from the text size and head-size class, where a DISTANCE text stands off
// its line and the leader that then joins it to the line, the text position
// on such a leader, and keeping an extension line's outer end off its line
// end. The explosion for output reads the layout through these.
#include "engine/base/item.h"
#include "engine/base/point2d.h"

namespace engine {

// The arrow unit: the text size scaled by the head-size class.
float dimensionArrowUnit(const DimensionItem& dim);
// The arrow length: 2.2 arrow units.
float dimensionArrowLength(const DimensionItem& dim);

// Only for DISTANCE: the text position lies farther than half the text
// height from the line through points 1 and 2.
bool isTextOffLine(const DimensionItem& dim);
// Half the text block's extent along point 1 to point 2; 0 when the text's
// justification is a corner one.
float halfTextAlongLine(const DimensionItem& dim);
// Where a DISTANCE text goes on a 45 degree leader from the middle of the
// line when an arrow stands outside (some extent negative); the middle of
// the line (moved on by c for text placement 0) otherwise. c: half the
// text's extent along the line.
Point2D leaderTextPosition(const DimensionItem& dim, Point2D anchor, float c);
// For a DISTANCE text off its line: three line items (the dimension line,
// the leader from its middle toward the text, the shoulder beside the text)
// in the font's line type (20 for fonts above 40); null otherwise. The
// caller owns the list.
Item* distanceLeaderItems(const DimensionItem& dim);
// Moves point along the unit direction so that its offset from base along it
// is at least length, keeping its side.
void enforceMinimumOffset(Point2D base, Point2D direction, float length, Point2D& point);

}  // namespace engine
