#pragma once
// Finding the faces and mates of a bottom or top closure: the face across a
// fold in a given direction, the mate of a face near a point, and the
// closure mate a copy of the same design holds on the face under a point.
//
// Face centres are the centres of the boxes of the faces' outlines. Nothing
// here allocates or changes the records it is given, except the segment and
// flag it fills.
#include "engine/base/point2d.h"

namespace engine {
struct EngineContext;
struct Item;
}  // namespace engine

namespace fold {

struct Face;
struct Fold;
struct Mate;
struct SceneDesign;

// The face joined to `face` by a fold of the folding order that lies most
// in the direction (dot of the unit vector between the centres above 0.3,
// scored by dot x distance); *fold that fold, segment[0..1] its line
// widened to every fold between the same two faces within 0.02 of it.
// Null when none lies that way.
Face* findFaceAcrossFold(const SceneDesign* design, const Face* face, engine::Point2D direction, Fold** fold,
                         engine::Point2D segment[2]);

// The mate of the face whose anchor lies within caliper x 2.5 + 3 of the
// point (nearest), else whose closed chain holds the point (nearest), else,
// with `items`, the last whose anchor the items' region holds (*fallback
// set). Connected mates whose partner is not on `other` are passed over.
Mate* findMateNearPoint(const SceneDesign* design, const Face* face, const engine::Item* items, const Face* other,
                        engine::Point2D point, bool* fallback);

// The closure mate a copy of the design's source (with a closure analysis)
// holds on its face under the point; null when none.
Mate* findCopyClosureMate(engine::EngineContext* workspace, const SceneDesign* design, engine::Point2D point);

}  // namespace fold
