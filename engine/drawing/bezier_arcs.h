#pragma once
// Conversions between cubic Beziers and circular arcs. Much of the engine
// works on lines and arcs only, so Beziers are approximated by chains of arcs
// within a tolerance; the other way, arcs and lines become Beziers whose
// handles follow the arc.
//
// Arc pieces made from a Bezier take its line type, pointage and marker
// byte; on request they get bridges by the workspace's automatic bridging.
#include <cstdint>

#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"

namespace engine {

struct EngineContext;

// Default tolerance of a Bezier's arc approximation.
constexpr float kBezierArcTolerance = 0.0635f;

// Tolerance modes of approximateBeziersTol.
constexpr int kBezierToleranceFixed = 0;    // the tolerance as given
constexpr int kBezierToleranceChord = 1;    // scaled down for chords below 6
constexpr int kBezierToleranceBulge = 2;    // as 1; flat curves by their bulge

// approximateBeziersTol with mode 0 (and the mode given) and the default
// tolerance.
void approximateBeziers(EngineContext* workspace, Item** list);
void approximateBeziersMode(EngineContext* workspace, int mode, Item** list);
// Replaces every BEZIER item of the list in place by its arc chain (no
// bridges) and frees it; other items stay where they are. A Bezier whose
// chain is empty is simply removed.
void approximateBeziersTol(EngineContext* workspace, int mode, float tolerance, Item** list);
// The tolerance approximateBeziersTol uses for one Bezier: mode 0 the
// tolerance; mode 2 for a chord above 0.6 with a bulge below a tenth of it
// max(0.01, 2 T bulge / chord); otherwise max(0.01, T chord / 6) for chords
// below 6, else T.
float bezierApproximationTolerance(int mode, float tolerance, const BezierItem& curve);

// A new list (stored through out) of line and arc items approximating the
// cubic P0..P3 within the tolerance: the curve is cut into ever more pieces
// of equal parameter step until the pieces meet without kinks and, for up to
// three pieces, follow the end tangents. A curve without usable end
// tangents becomes one straight line. With bridges and a workspace, the
// piece counts follow the workspace's bridge counts and the pieces get
// centred bridges; without bridges, a user line type whose definition has
// an alternate type draws every piece but the middle one in that type. The
// workspace may be null.
void bezierToArcs(EngineContext* workspace, float tolerance, bool bridges, int16_t pointage, int16_t lineType,
                  uint8_t marker, Point2D p0, Point2D p1, Point2D p2, Point2D p3, Item** out);

// The inner control points of a cubic that follows the arc (a slightly
// longer handle than the classic 4/3 tan(sweep/4) rule, turned a little
// inward for large sweeps).
void arcBezierHandles(const SegmentGeom& arc, Point2D& p1, Point2D& p2);

// Replaces the list by a new one: arcs become one BEZIER each, or one per
// quarter turn for larger sweeps (stopped by a pending status); arcs and
// Beziers whose handles lie on their chord become straight lines; every
// other item is copied. The old list is freed.
void arcsToBeziers(Item** list);

// The BEZIER form of a line or arc item: number, line type, pointage and
// marker copied; an arc's handles by arcBezierHandles, a line's at 0.35 and
// 0.65 of its length.
void bezierFromSegmentItem(const LineItem& line, BezierItem& out);

// Makes the template one cubic from the list's start to its end, its
// handles those of the first and last items stretched by the list's length
// over theirs. Returns the end point. An empty list leaves the template.
Point2D bezierSpanningList(const Item* list, BezierItem& curve);

// Four linked BEZIER items for the ellipse inscribed in the box with the
// corners p and q, counterclockwise from its left point: the line type,
// pointage 0, marker 0, number 0.
Item* ellipseAsBeziers(Point2D p, Point2D q, int16_t lineType);

// A new BEZIER item (line type 14, pointage 0) numbered counter * 100; the
// counter goes up by one.
void newBezierItem(Point2D p0, Point2D p1, Point2D p2, Point2D p3, BezierItem** out, int& counter);
// A new straight line p to q (line type 14) numbered counter * 100 with the
// counter going up by one; nothing (out null) when p and q coincide.
void newLineItemNumbered(Point2D p, Point2D q, LineItem** out, int& counter);

}  // namespace engine
