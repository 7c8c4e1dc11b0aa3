#pragma once
// The display mesh of a face drawn with its edge folds: the outline split
// into the flat area and bend strips (splitEdgeFolds), one table of the
// distinct 2D points of the outline and the pieces, and the pieces'
// triangles as indices into it.
//
// buildFacePieceMesh works on a copy of the face's outline, turned to run
// counter-clockwise:
// - the shortest fold run round the face (shortestFoldRun) bounds the
//   edge folds kept; the pieces come from splitEdgeFolds (mode 0);
// - the table is seeded with the start of every element of the working
//   outline, in order, then takes the start of every piece element not yet
//   in it (points within 0.005 are one). Its room is max(w + 8, q + 12,
//   w + q) for w piece elements and q outline elements: an empty outline,
//   or more points than that, raises the fold fault "facemeshv";
// - the triangles (triangulateFacePieces) have room for two per piece
//   element;
// - the vertex count is the point count, twice that with the board's
//   thickness shown; counts past the 16-bit fields raise the fold fault
//   "facemeshn".
// The outline copy, as the split left it (with the strips' station
// vertices), stays in the mesh for the side walls, and the pieces for the
// records made from them; copies of the pieces as loops (the strips, the
// flat area) stay for the regions of the face's cut edges.
#include <cstdint>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "fold/mesh/edge_fold_runs.h"

namespace engine {
struct Chain;
struct EngineContext;
struct Loop;
}  // namespace engine

namespace fold {

struct Face;
struct SceneDesign;

struct FacePieceMesh {
  FacePieceMesh() = default;
  FacePieceMesh(const FacePieceMesh&) = delete;
  FacePieceMesh& operator=(const FacePieceMesh&) = delete;
  ~FacePieceMesh();

  std::vector<engine::Point2D> points;  // the outline's element starts first
  std::vector<int32_t> triangles;       // three indices into points each
  std::vector<int16_t> pieceKinds;      // per piece: 0 flat, 2 bend strip
  engine::Item* outline = nullptr;      // owned: the working outline after the split
  engine::Chain* pieces = nullptr;      // owned: the strips, then the flat area
  // Owned: copies of the pieces as loops (the strips, the flat area).
  engine::Loop* stripLoops = nullptr;
  engine::Loop* flatLoops = nullptr;
  int16_t pointCount = 0;
  int16_t vertexCount = 0;  // twice the point count with the thickness shown
  int16_t outlineCount = 0;
  int16_t triangleCount = 0;
};

// Fills the mesh (emptied first) from a copy of the outline given (the
// face's own when null).
void buildFacePieceMesh(engine::EngineContext* workspace, const SceneDesign* design, const Face* face,
                        bool thick, const EdgeFoldClasses& classes, FacePieceMesh* mesh,
                        const engine::Item* outline = nullptr);

}  // namespace fold
