#pragma once
// Arcs and Bézier curves of item lists turned into chains of straight lines,
// as the folding engine, the renderer and the hardware code draw, mesh and
// intersect outlines: the piece counts of one element (three counting
// rules), the in-place tessellation of a list and a tessellated copy of a
// list with a bound on its size.
//
// Kinds: a line item (kind 1) is an arc when its radius is positive and a
// straight line otherwise; a Bézier is kind 11. Pieces are new straight
// lines with the line type (typeCode) and the layer (subtype) of the element
// they replace. Other kinds stay in place.
#include <cstdint>

#include "engine/base/item.h"
#include "engine/geometry/item_list.h"

namespace fold {

// The fine counting rule with factor f: a Bézier is counted from its control
// points (bezierPieceCountFor with 0.25); a line or arc of radius at most
// 0.1 is one piece; otherwise int(|sweep| x (2f^2 + 0.5) x (r'c + 2)) + 1
// with r' = sqrt(radius) (0.4 r' + 6 above 10) and c = 4 when fine and the
// radius is below 75, (200 - radius) x 0.0216 + 1.3 when fine up to 200,
// 1.3 otherwise.
int32_t arcPieceCount(bool fine, float factor, const engine::Item* item);
// Pieces of about one step: a Bézier from its control points with the step
// as factor; a straight line 1; an arc with q = radius / step: q above 60
// the smaller of the fine count (0.5) and int(|length / (60 step)| x
// (sqrt(60) + 0.3)) + 1, else int(|sweep| x (sqrt(q) + 0.3)) + 1.
int32_t arcPieceCountByStep(float step, const engine::Item* item);
// The coarse count n (not fine, factor f), raised for a long element of a
// list of the given extent: when n >= 2 and the element's length L is at
// least half the extent, m = int(min(2, L / 50, 2.01 L / extent) x n) is
// taken when n < m < 15.
int32_t arcPieceCountForExtent(float factor, float extent, const engine::Item* item);
// Pieces of a cubic from its control points: with the chord o = |P3 - P0|,
// t and u are the distances of P1 and P2 from the chord's line when o > 1,
// else |P1 - P0| and |P3 - P2|; 1 + floor(0.5 sqrt((t + o / 2 + u) / l)).
int32_t bezierPieceCountFor(const engine::BezierItem& curve, float factor);

// Replaces every arc and Bézier of the list (and every straight line that
// the rule cuts into more than one piece) by straight pieces; the head may
// change. a < 0 counts with the fine rule and factor b, a > 0 by step a,
// a = 0 for the list's extent (the larger side of its box, 100 when empty)
// with factor b. An arc is always replaced (one piece: its chord). Piece i
// ends at the curve point at i / n, the last at the element's own end.
void tessellateArcsTol(engine::Item** head, float a, float b);
// tessellateArcsTol(head, a, 0.5).
void tessellateArcs(engine::Item** head, float a);

// A copy of the list tessellated with (a, b); a copy of more than 800 items
// is freed and made again with (0.3, 0.5), then with (0.8, 0.5), and the
// last copy is returned whatever its size. The caller owns the copy.
[[nodiscard]] engine::ItemListPtr tessellateCopyStep(float a, float b, const engine::Item* list);
// tessellateCopyStep(tolerance, 0.5, list).
[[nodiscard]] engine::ItemListPtr tessellateCopy(float tolerance, const engine::Item* list);

}  // namespace fold
