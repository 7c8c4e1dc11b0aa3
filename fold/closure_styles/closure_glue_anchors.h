#pragma once
// The glue of a design's closures: each two-group closure's two glue mates
// ("Glue1" and "Glue2", each with its partner on the panel it is glued to)
// and the glue regions measured on them; where a closure fold meets the
// edge of a face; and the glue inset of a curved face.
namespace engine {
struct EngineContext;
struct Point2D;
}  // namespace engine

namespace fold {

struct ClosureRecord;
struct Face;
struct Fold;
struct SceneDesign;

// Adds the glue mates the closure lacks (kinds 1 to 3 only) and measures
// its glue regions again. A glue mate lies on the face its glue fold shares
// with group 2's slot 14 fold (15 when 14 is empty for the second), its
// glue area the face's outline offset inwards by a fifth of its box width;
// its partner lies on the glued face with the glue area moved along x by
// the difference of the two faces' box edges. Mates already on those faces
// are kept.
void makeClosureGlueMates(SceneDesign* design, ClosureRecord* closure);
// makeClosureGlueMates for every closure of every design of the scene.
void makeSceneGlueMates(engine::EngineContext* workspace);
// The middle of the stretch of the fold line that the fold's other face's
// outline spans (centre), and the point of the face's edge along the fold
// line nearest to it (anchor). False without a fold, a face or an edge.
bool closureFoldAnchor(const Fold* fold, const Face* face, engine::Point2D* centre, engine::Point2D* anchor);
// The glue inset of a curved face: a quarter of the closure's corner glue
// width for four-corner closures; else the glue width times 0.5 when the
// face's curve data holds exactly two folds, one playing role 14, else times
// 0.2. The closure is the one of the face's first curve fold, else of its
// second; 0 when there is none.
[[nodiscard]] float closureGlueInset(const SceneDesign* design, const Face* face);

}  // namespace fold
