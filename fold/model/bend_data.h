#pragma once
// The bend record of a bending fold and the ribs of curve entries: its bend ends, each a row of bend
// points along the bent crease, with the directions of the ribs that leave
// every point across the faces on either side and the 3D positions and rib
// directions the bend geometry writes for the fold's current angle.
//
// The fold owns its record (Fold::bendData) and frees it with itself; the
// record owns its ends' element lists and point arrays. Curve entries of the
// faces refer to the ends (CurveEntry::endA, endB) and own nothing of them.
#include <array>
#include <cstdint>

#include "engine/base/frame3d.h"
#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"

namespace engine {
struct Item;
}  // namespace engine

namespace fold {

struct Face;

struct BendPoint {
  engine::Point2D position;    // on the flat design
  engine::Point2D ribFirst;    // unit, towards its rib partner as seen from the fold's first face
  engine::Point2D ribSecond;   // the same from its second face
  engine::Point3D position3D;  // written by the bend geometry
  engine::Point3D rib3DFirst;  // the 3D rib directions on either side
  engine::Point3D rib3DSecond;
  engine::Point3D normalFirst;  // the 3D side normals of the piece from this point
  engine::Point3D normalSecond;
};

struct BendEnd;
struct Fold;

// Where a bend end meets the bend end of another fold across a curved face
// (both ends bound one curve entry of it). Each of the two ends holds the
// junction, seen from its own side; nothing is owned.
struct BendJunction {
  Fold* fold = nullptr;    // the fold across the face
  BendEnd* end = nullptr;  // its bend end
  Face* face = nullptr;    // the face between the two bends
  uint8_t reversed = 0;    // this end's line runs reversed in the entry
  uint8_t otherReversed = 0;
};

inline constexpr int kMaxBendJunctions = 6;

struct BendEnd {
  BendEnd() = default;
  BendEnd(const BendEnd&) = delete;
  BendEnd& operator=(const BendEnd&) = delete;

  engine::Item* elements = nullptr;  // owned
  engine::Point2D chordStart;
  engine::Point2D chordEnd;
  int32_t pointCount = 0;
  BendPoint* points = nullptr;  // owned array of pointCount
  int32_t junctionCount = 0;
  std::array<BendJunction, kMaxBendJunctions> junctions{};
};

// A straight rib across a curve entry of a face (CurveEntry::ribs, an array
// the entry owns): from a bend point of side A to one of side B, or to the
// far edge of the strip when the entry has one bend end.
struct Rib {
  BendPoint* start = nullptr;
  BendPoint* end = nullptr;  // none for a one-sided entry
  engine::SegmentGeom segment;
};

inline constexpr int kMaxBendEnds = 3;

struct BendData {
  BendData() = default;
  BendData(const BendData&) = delete;
  BendData& operator=(const BendData&) = delete;

  int32_t endCount = 0;
  std::array<BendEnd, kMaxBendEnds> ends{};
  Face* nearFace = nullptr;  // the face whose rib directions are the first ones
  int16_t rebuild = 0;       // 1: the fold's angle changed; the bend is computed again
};

// A record of `endCount` ends of the given point counts (points zeroed).
BendData* newBendData(int32_t endCount, const int32_t* pointCounts);
// Frees the record with its ends' elements and points and clears the slot.
void freeBendData(BendData** slot);

}  // namespace fold
