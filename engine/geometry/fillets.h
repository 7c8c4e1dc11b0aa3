#pragma once
// Fillets: the circular arc of a given radius that blends the corner where
// one segment runs into the next, tangent to both, with the two segments
// trimmed back to the tangent points. Three constructions (line-line,
// line-arc, arc-arc) on SegmentGeoms, one entry that picks between them and
// one for line items.
//
// The first segment ends at the corner and the second starts there; arcs
// take part through their circles. Failures are reported through the
// caller's status word: "UILCON" when no fillet fits, "WILNBL" (a warning)
// when the segments already continue each other. A construction does
// nothing while the status word holds a code, and one that fails leaves
// both inputs exactly as they were.
#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"
#include "platform/status_word.h"

namespace engine {

// Segments, radii and arc lengths below this cannot take part in a fillet.
inline constexpr float kFilletMinimum = 0.1f;

// Line l1 ending at the corner and line l2 starting there.
void filletLines(float r, SegmentGeom& l1, SegmentGeom& l2, SegmentGeom& arc, platform::StatusWord& status);
// Line l ending at the corner and arc a starting there.
void filletLineArc(float r, SegmentGeom& l, SegmentGeom& a, SegmentGeom& arc, platform::StatusWord& status);
// Arc a1 ending at the corner and arc a2 starting there.
void filletArcs(float r, SegmentGeom& a1, SegmentGeom& a2, SegmentGeom& arc, platform::StatusWord& status);

// Picks the construction for the two segments (an arc followed by a line is
// blended as the reversed pair, and the blend comes back in travel order),
// leaving the construction's status in the status word.
void filletSegmentPair(SegmentGeom& s1, SegmentGeom& s2, float r, SegmentGeom& arc, platform::StatusWord& status);
// filletSegmentPair; returns true when the fillet was made; on any failure,
// the warning included, the status word is cleared again and false is
// returned.
[[nodiscard]] bool filletSegments(SegmentGeom& s1, SegmentGeom& s2, float r, SegmentGeom& arc,
                                  platform::StatusWord& status);

// The fillet of two line items. arc starts as the zero-length segment at p.
// mode 0 blends two straight lines, 1 a line and an arc (either first),
// others two arcs. In mode 1 an arc first is blended as the reversed pair;
// after a success an item whose keep flag is set stays reversed (and its
// flag is cleared), the other is turned back, and the blend runs reversed
// too. Returns true when the status word is blank afterwards.
[[nodiscard]] bool filletItems(LineItem& item1, LineItem& item2, bool& keepReversed1, bool& keepReversed2,
                               Point2D p, float r, int mode, SegmentGeom& arc, platform::StatusWord& status);

}  // namespace engine
