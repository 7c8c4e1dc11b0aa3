#pragma once
// The faces of a folded design as the design view sees them: the face under
// a point of the flat design, and the flat outline of a face (or of the base
// faces of all designs) to draw or hit-test there.
//
// Points and outlines are in design coordinates: while the scene has a
// design the point is mirrored in x for a design seen from its other side
// (the workspace's side transform, fold/scene/scene_lookups.h), and so are
// the outlines.
#include "engine/base/item.h"
#include "engine/base/point2d.h"

namespace engine {
struct EngineContext;
}

namespace fold {
struct Face;
struct SceneDesign;

// Whether the face holds bend lines (items of line type 101 or 102) in its
// shown outline (its display copy, else its outline) or its inner items.
bool faceHasType101Items(const SceneDesign* design, const Face* face);

// The list without items of line type 101 and 102, with copies of the
// shown outlines (bend lines left out) of every other
// face of the design that holds bend lines and whose outline box lies within
// the face's appended; when something was appended the list is chained
// again. The list is consumed; the caller owns the result.
engine::Item* addInnerFaceOutlines(const SceneDesign* design, const Face* face, engine::Item* list);

// The face under the point: the searched designs are all of the scene but
// copy-group members when design is null or the scene's first design, else
// that design alone; of the faces (not sub-faces) whose outline holds the
// point strictly inside, the one of the narrowest box. A face with bend
// lines counts only when it encloses another such face, against its outline
// with the inner faces' outlines added. False (both outs null) when none.
bool pickFaceAt(engine::EngineContext* workspace, SceneDesign* design, engine::Point2D point,
                SceneDesign** designOut, Face** faceOut);

// A new list with the face's flat outline prepared by addInnerFaceOutlines,
// or, when the design is the scene's first design, the base-face outlines of
// it and of every later design that is not a copy-group member; marker
// lines (line type 99) left out, mirrored for a design seen from its other
// side. Sets the scene's outline flag. The caller frees the list.
engine::Item* faceOutlineForView(engine::EngineContext* workspace, SceneDesign* design, const Face* face);

}  // namespace fold
