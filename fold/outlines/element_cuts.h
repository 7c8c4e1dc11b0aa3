#pragma once
// Small cutting steps on the element lists of the face finder and the strip
// and hole code: an element split at a point, a list's elements split where
// chains start on them, an outline cut at a point (the other point of the
// cut telling which pass of the outline is meant), a stretch of a list
// marked as cut line where another list runs along it, and an outline
// notch that runs into a hole's bend strip taken out with the chains and
// small loops around it.
//
// Lists, chains and loops belong to the caller; elements taken out of them
// are freed, pieces cut off are handed back. Points meet within 0.005.
#include "engine/base/point2d.h"
#include "engine/geometry/item_list.h"

namespace engine {
struct Chain;
struct Item;
struct Loop;
}  // namespace engine

namespace fold {

// Splits the line, arc or Bezier at its point nearest to p: the element
// keeps the part up to the point and the new second part, linked after it,
// is returned.
engine::Item* splitElementAt(engine::Item* element, engine::Point2D p);

// Every element start of every chain (linked through next) that lies on an
// element of the list more than 0.005 from that element's ends splits that
// element there.
void splitAtChainStarts(const engine::Chain* chains, engine::Item* list);

// The most touches of one point that a cut takes; more raise the fold
// fault "cutoutl".
inline constexpr int kMaxCutTouches = 10;

// Cuts *list at p and returns the rest from p on (*list keeps the part
// before it). Where p touches the list more than once, the touch nearest
// along the list to a touch of `other` (or to the element nearest to it
// when it touches nowhere) is taken, wrapping round a closed list; where p
// touches nowhere, its nearest element. An element whose foot of p lies
// more than 0.005 from its ends is split there; else the cut falls before
// the element (foot in its first half) or after it. With p at the list's
// start the whole list is returned and *list becomes empty.
[[nodiscard]] engine::ItemListPtr cutOutlineBetween(engine::Point2D p, engine::Point2D other, engine::Item** list);

// Where the list runs along `other`: `other` is split at the list's two
// ends (when they lie on it away from its element ends), its elements from
// the one nearest to the point 0.1 along the list to the one nearest to the
// point 0.1 before the list's end become line type 1, and continuing
// elements of `other` are merged (0.005, bridges joined).
void markStretchAsCut(const engine::Item* list, engine::Item* other);

// Takes out of *outline every element with a successor whose midpoint lies
// inside or on the closed strip (0.005), with that successor; the extra
// chains and the loops of four elements that pass within 0.024 of the
// midpoint are freed and taken out of their lists. The gap is closed
// between the elements before and after the pair (round the list's ends):
// the one of the two facing ends that lies nearer to the strip stays and
// the other element is moved onto it.
void subtractHoleStrip(const engine::Item* strip, engine::Chain** extraChains, engine::Loop** loops,
                       engine::Item** outline);

}  // namespace fold
