#pragma once
// Outline and fold geometry the closure code shares: an outline split where
// it narrows to a neck, and on which side of its face's hinge fold an outline
// item runs.
#include <cstdint>

namespace engine {
struct Item;
}  // namespace engine

namespace fold {

struct Face;
struct SceneDesign;

// The closed outline in the slot is split where it narrows below 2 mm: it is
// offset 1 inwards, each loop that comes out offset 1 back, and when there
// are two or more loops whose lengths add up to the outline's within 6
// percent, the loops joined into one list replace it. An outline with a gap
// between consecutive items, or one without a neck, stays.
void splitOutlineAtNecks(engine::Item** outline);

// Whether the item's end lies nearer than its start to the middle of the
// face's hinge fold (the last fold of kind 7 of the design's folds that has
// the face as a face); false when the face has none.
bool endsTowardHingeFold(const SceneDesign* design, const Face* face, const engine::Item* item);

}  // namespace fold
