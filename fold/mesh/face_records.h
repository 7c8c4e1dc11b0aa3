#pragma once
// The records of a face drawn with its bends (FaceRecord, display_node.h),
// made from the pieces splitEdgeFolds cuts the face into and the table of
// their distinct points.
//
// buildFaceQuads: one face record per facet of a bend strip. A strip
// (piece kind 2 to 4) of 11 or 12 elements, 10 of them profile segments
// (the strip's two ends cut at the profile's six stations, elements on the
// profile layer), has five facets: facet k runs from station k to station
// k + 1 of the profile that leaves the fold to the matching stations of the
// profile that comes back. Its record holds the facet's two triangles
// (counter-clockwise, as the strip runs), the fold of the list whose line
// passes nearest the middle of the strip's fold side (-1 when no fold has
// a line, or none comes within 3), second fold -1, the fold side's line
// type, the foot of that middle on the fold's line (the middle itself
// without a fold) with the unit normal into the face there, and the
// facet's station k. A point of a facet without a record yet maps to it.
// More records than the capacity raise the fold fault "facequadn".
//
// buildHoleRecords: a point of the face that lies inside a bend strip
// without belonging to a facet (a slit's end reaching into a strip, a
// point of a strip's corner part of kind 3) gets a hole record placing it
// across the strip of the fold of a facet record next to it: the foot on
// the fold's line, its normal, the line type there (206 where the outline
// has a bend line of layer 1 through the foot) and the profile position
// k + (d - w_k) / (w_(k+1) - w_k) of its distance d from the line among
// the profile's stations w0 .. w5 (k the highest station below d, 4 on the
// line itself). Only points nearer the line than w5 - 0.005 and on the
// face's side of the fold are placed. Slit points come from the last
// piece when it is not a corner part: every point of the outline where a
// slit (line type 99) begins or ends. Their record is tied to the fold of
// the facet record whose fold's line passes nearest the last slit point.
// The profile is the partial-cut profile for line types 4 and 9, the
// fold's own profile for 108 and 109 and for curved folds, bends of kind 2
// (206) and folds of kind 5, else the crease profile. The fold fault:
// "holerecn" when the records would pass the capacity or the work arrays,
// "holerecf" for a record whose fold index is outside the fold list,
// "holerecv" for a slit point missing from the table.
#include <array>
#include <cstdint>
#include <functional>

#include "engine/base/item.h"
#include "engine/base/point2d.h"

namespace engine {
struct Chain;
struct EngineContext;
}  // namespace engine

namespace fold {

struct FaceRecord;
struct Fold;
struct SceneDesign;

// The distinct points of a face's mesh.
struct RecordVertexTable {
  const engine::Point2D* points = nullptr;
  int32_t count = 0;
};

// The first and second stored points within 0.005 of p (-1 when none).
void findVertexPair(const RecordVertexTable& table, engine::Point2D p, int32_t* first, int32_t* second);

int32_t buildFaceQuads(const engine::Chain* pieces, const RecordVertexTable& table, Fold* const* folds,
                       int32_t foldCount, int32_t capacity, FaceRecord* records, int32_t* vertexMap);

// What buildHoleRecords reads of the face's mesh: its facet records, the
// vertex map (one entry per table point), its fold list and profiles.
struct HoleRecordMesh {
  const FaceRecord* faceRecords = nullptr;
  int32_t faceRecordCount = 0;
  int32_t* vertexMap = nullptr;
  Fold* const* folds = nullptr;
  int32_t foldCount = 0;
  std::array<float, 6> creaseProfile{};
  std::array<float, 6> partialCutProfile{};
  // The profile stations of the fold (its own profile).
  std::function<std::array<float, 6>(int16_t lineType, const Fold* fold)> foldProfile;
  // Whether the fold is curved (curved folds use their own profile).
  std::function<bool(const Fold* fold)> curvedFold;
};

// Returns the number of hole records; nothing is made without corner
// parts (kind 3) among the pieces. `loopCount` (the face's hole and inner
// loops) sizes the work arrays.
int32_t buildHoleRecords(const HoleRecordMesh& mesh, const engine::Chain* pieces,
                         const RecordVertexTable& table, int32_t capacity, int32_t loopCount,
                         const engine::Item* outline, FaceRecord* records);

// The profile stations of the line type at the fold: its edge offsets
// (fold/creases/bend_profiles.h) ascending, else the strip width
// (getFoldStripWidth) in five even steps.
std::array<float, 6> foldProfileStations(engine::EngineContext* workspace, const SceneDesign* design,
                                         int16_t lineType, const Fold* fold);

// Whether p lies on the face's side of the fold: left of the outline
// element nearest to the fold line's point nearest p (the outline runs
// counter-clockwise), or on it.
bool liesInsideFoldEdge(const engine::Item* outline, const Fold* fold, engine::Point2D p);

}  // namespace fold
