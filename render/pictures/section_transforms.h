#pragma once
// Transforming the items of a section in place, as the texture-part
// pictures need them: the artwork of a part is brought into the picture's
// coordinates before it is rendered.
//
// Section by section (the section and every section nested in it):
// - arcs become cubic Bezier curves (one for an arc of less than 1.05
//   quarter turns, else the whole part of sweep / quarter turn + 0.95 equal
//   ones; a piece whose chord is shorter than 0.005, or whose control points
//   lie on the chord within 0.005, becomes a straight line), which are then
//   transformed;
// - texts are transformed through three points (the reference point, one
//   along the baseline at height x width factor, one up the text along its
//   slant): the new angle is the transformed baseline's, the new height the
//   up vector's component across it, the slant atan2 (along, across), the
//   width factor baseline length / new height, and the character spacing
//   scales with the height;
// - every other item is transformed by its kind's rule;
// - a closed outline (class 991 or 1001 to 1999, holding no texts,
//   arrows, dimensions or items of kind 12 and above) whose items enclose a
//   negative area afterwards is reversed, so that it keeps its orientation;
// - the items go back into the section under new numbers after its last
//   entry, below 29,900; pictures keep their pixel data throughout.
#include "engine/base/transform2d.h"

namespace engine {
struct EngineContext;
struct Item;
struct ItemTreeNode;
}  // namespace engine

namespace render {

// Applies the transform to every item of the section and of the sections
// nested in it; boxes are made again up to the root.
void transformSectionItems(engine::EngineContext* workspace, const engine::Transform2D& transform,
                           engine::ItemTreeNode* section);

// The arc (a line item with a radius) as Bezier curves and straight lines
// by the rule above, linked in order and carrying the arc's header fields;
// null for a straight line item. The arc is left alone.
engine::Item* arcAsBeziers(const engine::Item* arc);

// The signed area the items enclose (lines, arcs and Bezier curves taken
// as one closed run): positive counter-clockwise.
float signedItemArea(const engine::Item* list);

}  // namespace render
