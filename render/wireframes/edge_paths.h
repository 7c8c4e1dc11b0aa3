#pragma once
// The records of the edges picture's paths, the sorted point lists of its
// pixel work, and the clipping of a line to a face's outline.
//
// Ownership: newline3d and newpath give new records to the caller (freed
// with their path list, fold::freeEdgePaths); sortPointList relinks the
// caller's records and keeps none.
#include <cstdint>

#include "engine/base/frame3d.h"

namespace fold {
struct EdgePath;
struct EdgePathNode;
struct Face;
struct Scene3D;
}  // namespace fold

namespace render {

// A new 3D line record (points zero, no item, no next) or a new path record
// (no line, count 0, number 0, no next); null with "Out of memory" reported
// when memory is short.
fold::EdgePathNode* newline3d();
fold::EdgePath* newpath();

// A record of a point list: its key and the next record.
struct PointListRecord {
  float key = 0.0f;
  PointListRecord* next = nullptr;
};
// Sorts the list ascending by key (the comb sort of render/state/comb_sort.h
// on an array of the records; a list of more than 10 whose first key exceeds
// its last is reversed first) and relinks it; the count goes to *count.
// False, the list unchanged and the scene's renderOutOfMemory flag set, when
// the array cannot be had.
bool sortPointList(fold::Scene3D* scene, PointListRecord** head, std::int32_t* count);

// Where the line through the point along the direction (scene coordinates)
// meets the face's outline: the point and direction are taken into the
// face's plane, and the line becomes the segment of half length L (the
// outline box's width plus height) about the point. 1: it crosses the
// outline, *minimum and *maximum the first and last crossing measured along
// the direction from the point; 2: it crosses nothing but passes within the
// tolerance (above 0) of the start of some outline items, whose positions
// give the range; 0: neither, with 1e10 and -1e10.
int clipLineToFace(const engine::Point3D& point, const engine::Point3D& direction, const fold::Face& face,
                   float tolerance, float* minimum, float* maximum);

}  // namespace render
