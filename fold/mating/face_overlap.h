#pragma once
// Where two faces of the folded scene lie over each other: one face's
// region (its inner items when it has them, else its outline) carried
// through world space into the other face's flat coordinates and cut by
// that face's region.
#include "engine/base/transform2d.h"
#include "engine/geometry/item_list.h"

namespace engine {
struct Item;
struct Loop;
}  // namespace engine

namespace fold {
struct Face;

// The flat transform from the face's coordinates into the target face's
// (the two frames composed, the third axis dropped).
engine::Transform2D faceToFaceTransform(const Face* face, const Face* target);
// The face's region carried into the target's coordinates (reversed when
// the transform mirrors it); null without one.
engine::ItemListPtr carriedFaceRegion(const Face* face, const Face* target);
// The loops of the overlap of two regions, each a closed item list, which
// it takes over (and frees); null when they do not overlap.
engine::Loop* regionOverlapLoops(engine::ItemListPtr&& a, engine::ItemListPtr&& b);
// The loops of the overlap of the two regions in the target's coordinates;
// null when they do not overlap.
engine::Loop* faceOverlapLoops(const Face* face, const Face* target);

}  // namespace fold
