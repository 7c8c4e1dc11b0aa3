#pragma once
// Flat views of a hardware mesh for its classification: the outline of the
// whole mesh seen along y (in the plane of x and z), its vertical cross-
// section at one x (in the plane of y and z), the sorting of an outline's
// straight lines into strips (horizontal runs, vertical runs, facing pairs),
// the left-to-right spans of two lists, and the cutting of lines where
// others cross them.
//
// Every list returned is the caller's.
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/base/frame3d.h"
#include "engine/base/segment_geom.h"
#include "fold/hardware/shape_tests.h"

namespace engine {
struct Item;
}

namespace fold {

struct Mesh;

// The most polygons a mesh may have for its outline to be taken.
inline constexpr int kMostOutlinePolygons = 21999;

// The closed outline of the mesh seen along its y axis: its feature edges,
// duplicates dropped and cut where they cross, their outer loop, or when it
// has none or it falls short of the edges' box an outline traced with a
// circle; merged and closed. Null for an empty mesh, one of more than 21999
// polygons, or when no outline reaches the box.
[[nodiscard]] engine::Item* meshOutline(const Mesh* mesh);

// Lines longer than 1 cut where another line crosses them more than 0.15
// from both their ends; the pieces are appended to the list. At most eight
// rounds.
void splitAtJunctions(engine::Item** list);

// The vertical cross-section of the mesh at x = crossX between zMin and
// zMax: straight lines (line type 14) in (y, z), closed into its outer
// loop, counterclockwise. With `boxOnly` the section's box as four lines.
// Null, with *box untouched, when nothing was cut.
[[nodiscard]] engine::Item* getVertXsec(const Mesh* mesh, float crossX, float zMin, float zMax, bool boxOnly,
                                        engine::BoundingBox* box);

// The straight lines of an outline sorted into strips.
struct SectionLines {
  ItemLists horizontal;  // runs along the main direction, in crossing order
  ItemLists vertical;    // upright runs, in x order
  ItemLists pairA;       // facing pairs: first sides
  ItemLists pairB;       // and second sides
  void clear();
};

// Groups the lines of the outline longer than min(4, 0.06 x the box's z
// extent) by direction, joins collinear ones, places the groups as
// horizontal (parallel to the dominant direction), vertical (upright) or
// side groups (nearly upright, merged into the vertical runs), splits them
// into strip lists by where they cross a reference line through the box's
// middle, keeps the horizontal ones running across more than 0.35 of the
// box width, and finds the outer facing pair. Returns the number of
// horizontal lists. The outline's line types are used as marks.
int classifySectionLines(engine::Item* outline, const engine::Box3D& box, SectionLines* lines);

// For each list a straight segment from the item end of smallest x to the
// item end of largest x.
void spanLines(const engine::Item* first, const engine::Item* second, engine::SegmentGeom* firstSpan,
               engine::SegmentGeom* secondSpan);

}  // namespace fold
