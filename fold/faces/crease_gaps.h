#pragma once
// Two small geometry routines of fitting creases to the outline of a part:
// whether a short straight piece between two points is crossed by an item of
// the part, and the lengthening of an open chain at both of its ends.
//
// Items are lines, arcs and Beziers in design coordinates; the section's
// items are only read; the chain is changed in place.
namespace engine {
struct Item;
struct Point2D;
}  // namespace engine

namespace fold {

// True when the straight segment p..q (at least 0.005 long) is crossed by a
// line or arc of the list lying in the box of the two points grown by 0.02,
// at a distance from p between -0.02 and the segment's length less 0.02.
bool segmentCrossesItems(engine::Point2D p, engine::Point2D q, const engine::Item* sectionItems);

// Unless the chain is closed (its first start on its last end within 0.005),
// moves the first item's start back by the distance along its own line or
// circle and the last item's end forward by the distance.
void extendChainEnds(float distance, engine::Item* first);

}  // namespace fold
