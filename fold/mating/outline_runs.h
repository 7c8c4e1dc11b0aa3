#pragma once
// Tidying the element lists of face outlines before they are measured:
// short straight pieces that together form one straight run, and pieces of a
// straight side interrupted by a small step, are joined. Both work in place
// on a list of lines and arcs; removed elements are freed.
#include "engine/base/item.h"

namespace fold {

// Joins neighbouring straight elements that are both shorter than length,
// whose lengths differ by less than tolerance and whose joint lies within
// tolerance of the chord from the first one's start to the second one's end:
// the pair becomes one line along that chord (the first element keeps it).
void tidyShortElements(engine::Item** list, float tolerance, float length);

// Joins the pieces of a straight run of an outline of length L whose width is
// about W: where an element N is followed by a left turn of more than 0.25
// (cross product of the unit tangents) and a later element E continues N's
// line beyond N's end (both of E's ends project beyond N's length, E's end
// further, each within 6 percent of its distance along the line from it),
// and every element between keeps its end and midpoint within 0.1 L + W of
// N's line, the elements between are dropped and N's end and E's start meet
// half-way. When anything was joined the list is merged and closed with
// tolerance 0.01.
void mergeCollinearPieces(float length, float width, engine::Item** list);

}  // namespace fold
