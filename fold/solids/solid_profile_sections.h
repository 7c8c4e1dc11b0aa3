#pragma once
// The cross sections between the drawn ones: after the drawn sections sit
// on the profile, a section is added at every vertex of side B between
// them, below the first and up to the top, each a scaled copy of a
// neighbour or a blend of both; then the heights are made relative to the
// profile's bottom, the outlines oriented counterclockwise, tessellated,
// and the top closed with a point section.
#include <cstdint>

#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/geometry/item_list.h"

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct SolidSection;

// What chooseIntermediateShape found at a distance on side B.
struct IntermediateShape {
  float localWidth = 0.0f;  // of the profile at the distance
  float localCentre = 0.0f;
  float lowerWidth = 0.0f;
  float lowerCentre = 0.0f;
  float upperWidth = 0.0f;
  float upperCentre = 0.0f;
  engine::Point2D profilePoint;  // on side B
  float distanceOnSideA = 0.0f;  // of its partner
  bool equalsLowerWidth = false;
};

// Inserts the sections between and beyond the drawn ones (the list is in
// increasing distanceOnSideB) and finishes every section for the loft (u is
// the loft's step length). baseOffset receives minus the lowest y of side B.
void addIntermediateSections(engine::EngineContext* workspace, engine::Item* sideA, engine::Item* sideB,
                             float u, bool fullWrap, SolidSection** sections, float* baseOffset);
// A new section at the distance on side B shaped after the lower and upper
// sections (the same one below the first or above the last); null when no
// shape fits there.
SolidSection* makeIntermediateSection(engine::EngineContext* workspace, const engine::Item* sideB,
                                      const engine::Item* sideA, const SolidSection* lower,
                                      const SolidSection* upper, float distance);
// 0 no shape, 1 a scaled copy of the lower outline, 2 of the upper one, 3 a
// blend of both; the record is filled on the way.
int32_t chooseIntermediateShape(engine::EngineContext* workspace, const engine::Item* sideB,
                                const engine::Item* sideA, const SolidSection* lower,
                                const SolidSection* upper, float distance, IntermediateShape* out);
// Distances along side B of every section's point (edgeX, height); endMatch
// set when side B's last crossing at that height lies within 0.01 of edgeX.
void measureSectionsOnSide(const engine::Item* sideB, SolidSection* sections);
// The leftmost and rightmost x where the outline meets the horizontal line
// at y; false when it does not.
bool sectionSpanAtHeight(engine::EngineContext* workspace, float y, const engine::Item* outline, float* left,
                         float* right);
// A new outline between the two: a weighs 1 - t, b weighs t.
engine::ItemListPtr blendSectionOutlines(const engine::Item* a, const engine::Item* b, float t);
// Cuts every arc of the list into pieces turning by at most 0.3 radians.
void splitArcsByAngle(engine::Item* list);
// A new list: the part of the closed list from its point nearest p to its
// point nearest q, in the list's direction.
engine::ItemListPtr subListBetweenPoints(const engine::Item* closed, engine::Point2D p, engine::Point2D q);

}  // namespace fold
