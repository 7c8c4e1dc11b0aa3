#pragma once
// Small clean-ups on item lists and loop lists shared by face finding, the
// sorting of a design into fold parts and face re-solving: duplicate loops,
// tiny pieces and small gaps of an outline, pieces lying on long cut lines,
// short kinks of fold lines and tiny cut stubs between a fold line and a cut.
// Each runs with its own fixed tolerances (design units).
//
// Line types used: 1 cut, 99 a piece marked as lying on a long cut, and the
// fold line types (engine::isFoldableLineType). Lists belong to the caller;
// items removed from them are freed.
#include <vector>

#include "engine/geometry/item_list.h"

namespace engine {
struct EngineContext;
struct ItemTreeNode;
struct Loop;
}  // namespace engine

namespace fold {

struct Face;
struct SceneDesign;

// For every pair of loops (i before j) whose boxes overlap, when every start
// point of i's items lies on j (0.005) the one with the smaller length of
// fold-type items is freed with its items (j on a tie).
void dropDuplicateLoops(engine::Loop** loops);

// Items shorter than 0.007 are freed; then every item but a full circle has
// its end moved onto the start of the next item (the first for the last)
// when the gap between them is above 0 and below the gap size; nearly
// straight arcs become lines.
void closeSmallGaps(engine::Item** list, float gap);

// For every line of the list longer than 25, the items of the section list
// whose middle lies within 0.005 of it are counted (not the line itself or a
// copy of it); with more than 20, those
// whose middle and both ends lie within 0.005 of it become line type 99.
// When any item was marked, the section list keeps only its cuts. Returns
// whether any was marked.
bool markOverlaidCuts(const engine::Item* list, engine::Item** sectionItems);
// The pieces markOverlaidCuts marks, for items held elsewhere (a section
// tree): one flag per item, in order. Nothing is changed.
std::vector<bool> findOverlaidPieces(const engine::Item* list, const std::vector<const engine::Item*>& items);

// Short kinks of every fold's line items: at a joint turning sharply (the
// directions' dot product below 0.7), the first item (length b) is marked
// when min(3b, 0.4c) <= 5 and 3b <= c (c the second's length). Marked items
// after the first are removed, the neighbours meeting at the removed item's
// middle (a removed last item leaves the one before ending at its end).
void removeFoldKinks(SceneDesign* design);
// The same on one list of fold line items.
void removeKinksFromList(engine::Item** list);

// Two passes over the list read as a ring (first reversed, then in its own
// direction): a fold item followed by a cut shorter than 0.07 and another
// cut is made to meet that other cut where its line crosses it (at a station
// between its length - 0.025 and length + 0.005, within 0.005 of its line);
// the short cut is freed.
void trimCutStubs(engine::Item** list);

// Outline items covered by cuts become cuts: for every cut of every loop
// whose middle lies on an outline item q that is no cut, when three times
// the cut's length c exceeds q's length d: a q longer than c + 0.005 is
// split once, at the foot of the cut's start on it (or of its end) when that
// foot lies more than 0.03 from both of q's ends, and q becomes the piece
// nearest the middle; a q shorter than c - 0.03 has every outline item (not
// a cut) with both ends on the cut made a cut. Then q is a cut.
void typeCutsOnOutline(engine::Loop* loops, engine::Item* outline);

// Notches where a short plain line (line type 14, of a length strictly
// between x - 0.005 and 2x) leaves the outline between a cut and a line of
// type 0 in the list (read as a ring): S is its end beside the cut's side
// (its start when the cut comes before it), T its other end, and Q the
// outline point nearest to the point 0.02 from S against its normal (t.y,
// -t.x) there. With Q more than 0.01 from S, the outline is cut back to run
// between S and Q and closed over T by two lines of type 102 (S, ..., Q, T,
// S when the cut came first, else Q, ..., S, T, Q), and the line and its
// neighbour on the type-0 side are made to meet at Q.
void addCutNotches(float x, engine::Item** list, engine::Item** outline);

// Whether a hole loop touching the section may stay apart from it (true)
// rather than be merged into it (false). Element starts are classified
// against the section (0.03): none inside is true; one outside, or none on
// the boundary, false. A loop thinner than c x its length x the caliper (in
// area; c 0.2 with an element of line type 102, else 0.5 on fluted or thick
// board, else 0.78) is true. Otherwise, at the boundary start P nearest the
// section's items: no element ending there is true; the nearest section
// item being a line of type 206 on layer 1 is false; else the corner at P
// is flattened along that item's tangent t there: the element ending at P
// ends at P - g t, a copy of it runs on to P + g t where the next element
// starts (g = 0.015, negated when t runs against the loop there), the loop's
// tree rebuilt when it had one, and the answer is false.
bool flattenHoleCorner(const SceneDesign* design, const engine::ItemTreeNode* section, engine::Loop* loop);

// Outline pieces of a fold line type shorter than 0.3 are taken into a
// straight cut (line type 1 or 261) that continues them (directions' dot
// product above 0.999; the next piece, else the one before): the cut is
// stretched over the piece and the piece dropped. When anything changed an
// outline held by its section is numbered there again (its items then
// being the section's), and the faces of the design's copies at the same
// place take the new outline. Returns whether the outline changed.
bool absorbShortFoldPieces(engine::EngineContext* workspace, SceneDesign* design, Face* face);

// The loops of b lying along the stretch of the outline that an open loop
// of a (its ends apart) runs between become one loop of b running along
// the outline from that loop's start to its end: the loops of b whose
// start and end fall within the stretch (0.005), in order along it, with
// the outline's own pieces filling the gaps before, between and after them.
// An open loop is passed over when b holds a loop without items, or a loop
// of b already spans its stretch (within 0.06 at both ends), or its end
// comes before its start along the outline. The new items go to the first
// loop taken (a new loop when none was; the others are freed), which goes
// back into b; the loops of a are left as they are.
void closeLoopsAlongOutline(const engine::Loop* a, const engine::Item* outline, engine::Loop** b);

// The open piece (taken over) joins the loop in place of the shorter of the
// loop's two stretches between the points nearest the piece's ends, tied to
// them by cuts (line type 1) where it stops short (0.005); run the other way
// when the stretch it replaces runs from its end to its start. A loop with a
// tree has it rebuilt.
void absorbLoop(engine::Loop* loop, engine::ItemListPtr&& piece);

// The loops whose first item is an open outline piece (line type 80) are
// taken out of the list, joined into continuous pieces and closed within
// 0.005. Each piece goes to the loop of the list nearest its ends (the
// nearer of its start and its last item's end), among those whose boxes
// overlap the piece's box grown by b = 2 x clamp(0.03 x caliper, 0.08,
// 0.36) + 0.02, when that loop lies within b (absorbLoop); otherwise it
// becomes a cut (line type 1) and an open loop of its own at the end of the
// list.
void mergeOpenPieceLoops(const SceneDesign* design, engine::Loop** loops);

}  // namespace fold
