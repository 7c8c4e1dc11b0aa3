#pragma once
// The curves of curved folds divided into points for bending: a face bends
// along a curve drawn as a fixed number of points (at least 4), spread
// along the curve by length but never fewer than one segment per item, the
// points of a sub-fold matching those of its main fold.
//
// A fold's curves (Fold::curves) hold the main curve and the further curves
// of its sub-folds; folds with a group role (Fold::groupRole) of 1 and 3
// are main curved folds, 2 and 4 sub-folds (4: placed through its main
// fold, not divided here). A curve's items are the part of the fold's
// joined line (its line items without one) between the curve's ends.
//
// Too many segments for the points wanted, and a point index outside the
// point array, are broken internal checks: the fold fault "nsegs", "npta"
// or "nptb" (fold/model/fold_check.h).
#include <cstdint>

#include "engine/base/point2d.h"

namespace engine {
struct EngineContext;
struct Item;
}  // namespace engine

namespace fold {

struct FoldCurve;
struct SceneDesign;

// Mode 1 divides the further curves of the main curved folds of the
// design's fold list; mode 2 those of every fold of its fold and hinge-fold
// lists but sub-folds of role 4 (and of a main fold of role 1 only its main
// curve, its construction lines of line type 99 deleted first), and puts
// every line of those folds on layer 0. A further curve's pieces become the
// fold's divided curve; with mode 1 its joined line takes a copy of them.
void divideCurvedFolds(SceneDesign* design, int32_t mode);

// Divides the items (in place: short items are absorbed first) into the
// curve's wanted count of segments, at least 4, and writes its points.
// A main curve that needs more segments than that is redrawn as straight
// lines through the points it already has (when it has any); a further curve
// is counted again with longer segments (up to 1.61051 times). Returns the
// straight pieces through the new points (the caller owns them).
engine::Item* divideCurveItems(FoldCurve* curve, engine::Item** items, bool mainCurve);

// The curved-fold set-up of a design: its curves divided (modes 1 and 2),
// each further curve's wanted count set to its point count, and every sub-
// fold given the part of its main fold's joined line between its ends as
// its divided curve and its main fold's points between them as its curve;
// then the fold ends are trimmed (fold/creases/fold_end_trims.h).
void prepareCurvedFolds(engine::EngineContext* workspace, SceneDesign* design);

// Removes the items of the list shorter than maxLength (items of line types
// 3 and 14 never absorb): a short first item takes over its successor of
// the same line type (not 99); a later short item B is absorbed by the
// shorter of its neighbours A and C of its line type (C on a tie; A when B
// is last), whose end moves to B's far end. A move is made only when the
// old joint lies within the tolerance of the moved item; nothing happens
// where B and C do not meet (their ends farther apart than the tolerance).
void absorbShortItems(float maxLength, float tolerance, engine::Item** list);

}  // namespace fold
