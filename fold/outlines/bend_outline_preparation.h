#pragma once
// A face's outline made ready to be cut with its bends: straight runs
// across a change of line type merged, the face's inside lines replaced,
// the outline split where chains and markers end on it, holes tied to the
// outline by split points to their left, and chains split across slot
// mouths.
#include "engine/geometry/item_list.h"

namespace engine {
struct Chain;
struct EngineContext;
struct Item;
struct Loop;
}  // namespace engine

namespace fold {

struct Face;
struct SceneDesign;

// Only for a face whose display outline (its outline without one) holds a
// line of type 103: each item of the outline that continues straight into
// the next (tangents' dot above 0.9, the joint within 0.01 of the line
// between their far ends) across a change of class (2, 3, else 103) to a
// next item of type 2, 3 or 103 becomes that straight line (taking the next
// item's type when its own class was 103), and is tried again with its new
// neighbour. When anything merged and the face has no display outline, it
// gets a copy of its outline as one.
void mergeStraightTypeRuns(Face* face, engine::Item** outline);

// The list becomes the face's inside lines: numbered into its inside
// section (emptied first) when it has one, and handed to the copies of the
// design; else the old lines are freed and the list takes their place.
void setFaceInsideLines(engine::EngineContext* workspace, const SceneDesign* design, Face* face,
                        engine::ItemListPtr list);

// The outline item nearest to each chain's first item's end and last
// item's start is split at the foot there, unless it lies within 0.1 of an
// end of that item.
void splitOutlineAtChainEnds(const engine::Chain* chains, engine::Item* outline);

// For each hole: from the start point with the least x of its items, a ray
// 30 to the left; its nearest crossing (more than 0.005 left) with the items
// of the outer loops that reach there splits that item (unless within 0.005
// of its ends). The zero-length lines at the split points, for the caller.
[[nodiscard]] engine::ItemListPtr splitHolesToLeft(const engine::Loop* holes, engine::Loop* outer);

// Each chain item that a marker point lies on (its nearest point on the
// chain coinciding with the marker) is split there, unless the marker lies
// within 0.005 of one of its ends.
void splitChainsAtMarkers(const engine::Item* markers, engine::Chain* chains);

// Each slot strip (a chain of code 5 of at least 5 items with exactly two
// half-ends: an item whose next item ends on its line at twice its length
// from its start, or anywhere on it when the chain has a line of type 105)
// is cut along its centre line: the items between the ends offset sideways
// by the shorter half-end, from the first half-end's end to the second's.
// The chain keeps the part from after the first half-end to the second,
// closed by the centre line reversed; a new chain (code 5, the old box),
// after it, the rest closed by the centre line. For each centre-line item
// after the first, a line from the foot of its start on the side items to
// that point mirrored through its start goes to *lines.
void splitSlotStrips(engine::Chain* chains, engine::Item** lines);

// At most 10 passes while a pass changes something: a chain (code 0 or
// below) where a cut c runs straight on (dot above 0.98) into a line n of
// type 105, their lengths comparable (c above 0.4 n, n above 0.1 c), and
// whose line of type 14 ending nearest c's end (nearer than 0.35 n) runs
// against c (dot below -0.98), is split into two chains across the slot's
// mouth: from n to that line, and the rest, each closed by a line between
// c's end and that line's end. The new chain follows the old one.
void splitAtSlotMouths(engine::Chain* chains);

}  // namespace fold
