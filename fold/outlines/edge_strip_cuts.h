#pragma once
// Narrow strips cut off faces along straight runs of perforation-like lines
// of their outlines (line types 3, 103 and 105), so that the folded model
// can show each strip as a face of its own: the run, its inward offset by
// the run's mean item length, and the two short sides between them make
// the strip; the face keeps what is left.
//
// Lines made here (the offsets and the strips' short sides) have line type
// 14 on layer 0.
#include <cstdint>

namespace engine {
struct Chain;
struct Item;
}  // namespace engine

namespace fold {

// Cuts the line or arc into n equal pieces in place (the item stays the
// first, the others follow it); nothing for n below 2 or other kinds.
void splitItemEqually(engine::Item* item, int n);

// Splits the line or arc into n = int(length / limit) + 1 equal pieces in
// place when it is longer than the limit: the item stays the first piece,
// the others follow it. Shorter items, and other kinds, stay whole.
void subdivideItem(float limit, engine::Item* item);

// For each face chain of the list (each a closed outline): its runs of
// more than 4 items of types 3, 103 or 105 (each later item longer than 0.3,
// shorter than 26, continuing the one before it smoothly) that offset
// inward into one straight item inside the face become strips. Neighbouring
// runs' ends and offsets are joined at their corners; a strip is kept when
// the face covers more than 60 % of it (the part inside the face when that
// is smaller than the strip). Each strip is appended to the list as a new
// chain (code 0); the face chain keeps its outline without the strips.
void cutEdgeStrips(engine::Chain* chains);

}  // namespace fold
