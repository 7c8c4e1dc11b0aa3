#pragma once
// The board edge of a face drawn with its thickness: the side-wall strip of
// a face (its vertices on both surfaces and the normals across the wall),
// the texture coordinates of its edge quads (u along the edge in texture
// repeats, v through the board from 1 on the first surface to 0 on the
// second), the texture span of one edge, and the coarse outline a large
// face is measured by.
//
// The strip follows the face's side-wall tables (side_walls.h): its m
// points are the tables' vertices, first on the first surface, then on the
// second. Texture lengths are the design's (edgeTextureRepeat); mapping modes
// 0 and 1 run along the grain, higher modes along the outline.
#include <cstdint>

#include "engine/base/frame3d.h"

namespace fold {

struct Face;
struct FaceDisplayNode;
struct FaceTessellation;
struct SceneDesign;

// Writes 2m vertices and 2m normals (three floats each) for the face's m
// side-wall points: vertex number v below the points per layer n comes from
// designVertices, else from extraVertices at v - n. Normals point out of the
// wall; smooth joints share one normal weighted by the two edges' lengths; a
// given frame turns them. False without side-wall tables.
bool makeFaceEdgeStrip(const Face* face, const FaceDisplayNode* node, const float* designVertices,
                       const float* extraVertices, const engine::Frame3D* frame, float* vertices, float* normals);
// The texture span (u0, u1) of the edge from vertex index to nextIndex of
// the mesh (numbers past a surface count as their outline point); with wrap
// u0 is cut to its fraction. 1 for a degenerate span (0, 0.0004), else 0.
int32_t edgeTextureSpan(const SceneDesign* design, const FaceTessellation* mesh, int32_t quadKind, int32_t index,
                        int32_t nextIndex, bool wrap, float* u0, float* u1);
// The (u, v) pairs of the corners of every edge and bend quad of the face,
// written at coordinates[2 (offset + p)] for side-wall point p on the first
// surface and at offset + p + m on the second (the n-th edge quad is the
// n-th side-wall edge).
void fillEdgeTextureCoords(const SceneDesign* design, const FaceDisplayNode* node, int32_t offset,
                           float* coordinates);
// Makes the fit outline of a large flat face (a mesh of more than 100
// vertices) once: its outline merged within 0.1, as cut lines. Whether the
// face has one.
bool makeFaceFitOutline(Face* face);

}  // namespace fold
