#pragma once
// Labels of a lofted solid: where each label goes on the body and the
// outline of its artwork.
//
// A solid design carries its labels as artwork sections drawn beside the
// profile. Once the sections are in the scene workspace, raised to their
// heights on the solid, the labels are sorted (sortSolidLabels) and placed
// (classifySolidLabels): on the top or bottom cap, on the front or back of
// the body, round the body, or as a sleeve. labelWrapsAround compares a
// label's width with the body round it, measured from the front triangle of
// each band (findFrontTriangle).
//
// All of this reads the model's sections with their loft vertices and
// triangles, which must still be present.
#include <cstdint>

#include "engine/base/transform2d.h"
#include "engine/geometry/item_list.h"

namespace engine {
struct EngineContext;
struct Item;
struct ItemTreeNode;
}  // namespace engine

namespace fold {

struct SceneDesign;
struct SolidLabel;
struct SolidModel;
struct SolidSection;

// The loft triangle of the section's band (the band above it) nearest the
// axis on the front (low y) side, or on the back side without front; -1
// when the band has no triangle on that side.
int32_t findFrontTriangle(const SceneDesign& design, const SolidSection& section, bool front);
// Whether the label is at least as wide as the body round it, over the bands
// its height reaches; false when none of them has a front triangle.
bool labelWrapsAround(const SceneDesign& design, const SolidLabel& label);
// Numbers the labels 1, 2, ... in list order, sets each height to the
// centre y of its section's box plus the base offset, and orders the list by
// height; side labels beside each other (their boxes overlapping by more
// than 0.5 in y) go by the x of their centre after the label transform.
void sortSolidLabels(const engine::Transform2D& labelTransform, float base, float topHeight,
                     SolidLabel** labels);
// Gives each label below the sleeve kind its placement by its height; drops
// a back label that follows a back label (its section tree freed) and moves
// a leading bottom label to the end of the list.
void classifySolidLabels(const SceneDesign& design, SolidModel* model, float topHeight);
// Whether two labels' section boxes overlap in y by more than 0.5.
bool labelsOverlapInHeight(const SolidLabel& a, const SolidLabel& b);

// A new closed, counterclockwise item list: the outer boundary of the
// label's lines, arcs, curves and pictures (pictures inside an image frame
// section excepted), or the rectangle of its section's box when they have
// none. The workspace gives the curve approximation settings.
engine::ItemListPtr labelOutline(engine::EngineContext* workspace, const SolidLabel& label);
// Merges labels whose outlines overlap: the smaller one (by outline area)
// goes into the larger one's section as a sub-section "MERG" and its ordinal,
// under a holder section "H" made for the pair unless one of them already
// holds merged labels; the absorbed label leaves the list. Labels whose boxes
// overlap but whose outlines do not stay apart.
void mergeOverlappingLabels(engine::EngineContext* workspace, SolidModel* model);

// The signed area of a closed list of lines and arcs (positive
// counterclockwise).
float outlineArea(const engine::Item* outline);
// Whether the outline fills at least 0.95 of its box.
bool outlineIsRectangular(const engine::Item* outline);

}  // namespace fold
