#pragma once
// A face drawn with its edge folds (bend mode 1): the tessellation filled
// from the face's outline split into bend strips and the flat area
// (buildFacePieceMesh), with the records of the strips.
//
// splitOutlineWithBends fills a new tessellation from its outline copy (the
// face's outline when it has none):
// - points: the distinct points of the split outline, then those of the
//   pieces; the vertex count doubles with the thickness shown;
// - triangles: the pieces' (flat area and strips), as top and bottom
//   triangles, and with the thickness the edge quads of the split outline
//   (each item from the point its start lies on);
// - bend lines: the fold side of every strip;
// - face records: one per strip facet (buildFaceQuads), tied to the fold of
//   the tessellation's fold list nearest the strip; room for 20 and five
//   per strip; then the hole records of the points placed across a strip
//   (buildHoleRecords), room for one per point; the vertex map gives every
//   point its record (-1 none).
// The outline copy becomes the split outline. The design is marked: its
// outline mode becomes 1 and its bend-points state word 1, so the display
// points its faces share are made again after the next placement.
//
// Interim: where a strip's end would leave the face (a short cut beside
// the end of a fold the strip's end does not take in), the face is drawn
// with the plain bend strips (splitOutlineIntoBendStrips, bend_split.h).
// No element lies on a curved fold and partial cuts count as
// folds (the design's fold classes are not kept in this edition); holes
// and inside lines are not fitted into the pieces; the strips lie in the
// face's plane.
namespace engine {
struct EngineContext;
}

namespace fold {

struct Face;
struct FaceTessellation;
struct SceneDesign;

// False, with the tessellation untouched, when the pieces' triangles do
// not make the face (a triangle turned over, or their areas not adding up
// to the face's); the caller then draws the face with plain bend strips.
bool splitOutlineWithBends(engine::EngineContext* workspace, SceneDesign* design, const Face* face,
                           FaceTessellation* t, bool thick, bool allEdges);

}  // namespace fold
