#pragma once
// Layout helpers of dimensions: the arrow unit and arrow length that follow
// from the text size and head-size class, where a DISTANCE text stands off
// its line and the leader that then joins it to the line, the text position
// on such a leader, and keeping an extension line's outer end off its line
// end. The explosion for output reads the layout through these.
#include "engine/base/item.h"
#include "engine/base/point2d.h"

namespace engine {

struct EngineContext;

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

// Layout modes: 1 a new dimension, 2 a refresh before output, 3 after a
// transform. These modes take no command options: everything comes from the
// dimension's own fields and the workspace's defaults.
inline constexpr int kLayoutNew = 1;
inline constexpr int kLayoutRefresh = 2;
inline constexpr int kLayoutTransformed = 3;

// Lays the dimension out in place: the text measured again and centred
// (but on a refresh), a text that does not fit put outside with the arrows,
// an angle's arc through its text, a radius's leader and runs, extension
// lines kept at least half a text size long and, for new dimensions (and
// angles with a default extension length), fitted to the geometry around
// them. firstEndPlain / secondEndPlain: no geometry to extend from at that
// end. Returns false with the status set when the layout is impossible
// ("UICZER" arrows too small, "UIRCEN" arc too close to its centre, "UIRSML"
// radius too small, "UITBUF"); while the workspace is being rebuilt those
// problems fall back to a usable layout instead.
bool layoutDimension(EngineContext* workspace, DimensionItem& dim, int mode, bool extensionUpdate,
                     bool firstEndPlain, bool secondEndPlain);
// The gap kept between an extension line and the geometry: the workspace's
// default, or half the text size when that is below 0.005.
float extensionGap(const EngineContext* workspace, float textSize);
// A radius or diameter drawn from its centre along the unit direction d with
// radius r: the text projected onto the radial line through point 2, point 1
// on the far side and the runs beside the text.
void layoutRadiusFromCentre(DimensionItem& dim, Point2D d, float r);

}  // namespace engine
