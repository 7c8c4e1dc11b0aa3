#pragma once
// Bend regions: the chains of fold lines drawn as bends turned into a
// closed outline round each chain, five parallel strips across its width
// and cross lines at the chain's vertices; and the small queries the bend
// split makes before it builds them.
//
// makeBendRegions first prunes the chains, in list order: a bend (206) and
// a chain too short for its width go; a chain whose ends come near other
// chains is cut back at those ends by bendEndOverlap, or goes when little
// would be left. Each remaining chain is offset into six lines across its
// width (two only, at the full width either side, when the chains would
// draw more than 10000 vertices); the region outline runs along the outer
// two and across the ends. In the normal mode the five strips between
// neighbouring offset lines are closed chains (the inner lines stop 0.05
// short of open ends, with small corner patches filling the gap), and a
// cross line runs over the offsets at the chain's start and at every item
// end. A region whose outline crosses an earlier one is dropped whole.
#include <cstdint>

#include "engine/base/point2d.h"

namespace engine {
struct Chain;
struct Item;
struct Loop;
}  // namespace engine

namespace fold {

struct Face;
struct Fold;
struct SceneDesign;

inline constexpr float kBendRegionVertexBudget = 10000.0f;

// The region loops of the chains (each with its item tree; null when the
// list is empty). The chains are consumed: *chains becomes the cross-line
// chains. *strips is emptied and receives the strip chains. Without
// fullWidth every width is capped by bendWidthCap of the caliper.
engine::Loop* makeBendRegions(const SceneDesign* design, bool fullWidth, engine::Chain** chains,
                              engine::Chain** strips);

// How far the chain must be shortened at the end point so that its strip
// (width) keeps clear of the other chain's strip (otherWidth); 0.025 is
// always added.
float bendEndOverlap(const engine::Chain* chain, engine::Point2D end, float width, const engine::Chain* other,
                     float otherWidth);

// The shortest run longer than 0.4 of consecutive fold-type elements along
// the fold lines of the folds round the face, at most 1.5; *angled is set
// when one of those folds has a preset angle.
float shortestFoldRun(const SceneDesign* design, const Face* face, bool* angled);

// The fold whose line comes nearest the point, when nearer than 3.
Fold* nearestFoldToPoint(const SceneDesign* design, engine::Point2D point);

// Whether the list holds at least 30 slot lines (line types 103 and 105).
bool hasManySlotLines(const engine::Item* list);

}  // namespace fold
