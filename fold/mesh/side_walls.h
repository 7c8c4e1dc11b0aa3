#pragma once
// What the renderer needs beyond a face's polygon to draw the board's
// thickness: the side-wall tables of every face of a design (which outline
// edges meet smoothly and which at corners, and the vertices along the
// walls), the texture coordinate along a side wall, whether two designs are
// folded alike so that they may share display data, the point lookup in the
// box tree of an outline's points, and whether a picture is still used as
// print artwork by the 3D scene.
//
// The side walls are the edges drawn across the board (the edge quads of a
// face's tessellation, each with its two outline points and their partners
// on the second surface). The grain runs along y for a design whose grain
// word is 2, else along x.
#include <cstdint>
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/base/point2d.h"
#include "fold/outlines/loop_merging.h"

namespace engine {
struct EngineContext;
struct ImageItem;
}  // namespace engine

namespace fold {

struct Face;
struct FaceTessellation;
struct SceneDesign;
struct SideWallTables;

// One edge of a face polygon: its outline points, their partners on the
// second surface, and its class (2 and above are side-wall edges; 3 and
// above stand alone).
struct PolygonEdge {
  int32_t start;
  int32_t end;
  int32_t startSecond;
  int32_t endSecond;
  int32_t edgeClass;
};

// The tables of a polygon of `pointCount` points (and as many partners);
// edgeMode and grain as the design's. An index outside its table raises the
// fold fault ("edgeptd" .. "edgeptm").
SideWallTables* makeSideWallTables(const engine::Point2D* points, int32_t pointCount,
                                   const std::vector<PolygonEdge>& edges, int16_t edgeMode, int16_t grain);
// Fills the side-wall tables of every face of the design that has a
// tessellation (its edge quads as class-2 edges); nothing when the first
// face's tessellation has them already.
void buildSideWallTables(engine::EngineContext* workspace, SceneDesign* design);

// The length after which the design's edge texture repeats: its own edge
// texture length, else the repeat length of its flute layers; 0 when it has
// neither.
float edgeTextureRepeat(const SceneDesign* design);

// The texture coordinate along the side wall from a to b of a face of the
// design: the length |ab|, the direction along the texture and u (in texture
// repeats). Above edge mode 1, u runs along the face outline (false);
// otherwise along the grain, true when the edge runs across it.
bool sideWallTexCoord(const SceneDesign* design, const FaceTessellation* polygon, engine::Point2D a,
                      engine::Point2D b, float* length, float* direction, float* u);

// Whether two designs are folded alike, so that they may share display
// data: folds paired in list order within 1e-5 of each other's angle and
// layer placement, paired curved faces with equal curve data
// (curveParamsEqual of display_release.h), and the same base face.
bool sameFoldState(const SceneDesign* design, const SceneDesign* other);

// The index of a point of the tree (loop_merging.h) that coincides with the
// given one, from the node down; -1 when none. The hits are recorded in the
// tree's first two free hit places; with the tree's allHits both children
// are searched.
int32_t pointTreeLookup(PointBoxTree* tree, int32_t node, engine::Point2D point);

// Whether a design of the workspace's scene (a source design) shows the
// picture among the print images of its section's entry 0.05; false without
// a workspace.
bool isImageUsedIn3D(const engine::EngineContext* workspace, const engine::ImageItem* image);

}  // namespace fold
