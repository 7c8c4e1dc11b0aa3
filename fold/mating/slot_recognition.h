#pragma once
// Slot recognition: whether a hole of a face is a slot the tab-into-slot tool
// can fit a tab into (a long narrow rectangle, a slot with rounded ends, a
// round or square hole), and its measures: centre, direction, the width
// along the direction, the depth across it and a second width. A slot one
// of whose sides is a fold line takes its depth from the board, and a flap
// hanging into it from a nearly flat fold shortens it. Lengths in mm, in the
// face's flat coordinates.
#include <cstdint>

#include "engine/base/item.h"
#include "engine/base/point2d.h"

namespace fold {

struct SceneDesign;

// Results of recogniseSlot.
inline constexpr int32_t kNoSlot = 0;
inline constexpr int32_t kSlot = 1;
inline constexpr int32_t kSlotShortened = 2;  // a flap hanging into it shortened its depth

// Decides for one hole loop (its list of lines and arcs, tidied in place)
// whether it is a slot and measures it. The design gives the caliper, faces
// and folds (may be null: caliper 0, no folds).
int32_t recogniseSlot(const SceneDesign* design, engine::Item** slot, engine::Point2D* centre,
                      engine::Point2D* direction, float* width, float* depth, float* secondWidth);

// True when the element is an arc (radius above 0.005) passing through one of
// the four axis points of its circle (0, 90, 180, 270 degrees) more than
// 0.005 from either end, giving the last such point in that order; else the
// element's midpoint and false.
bool arcQuadrantPoint(const engine::Item& element, engine::Point2D* point);

// The depth of a slot whose side foldElement is a fold line: 1 when it lies
// in the board range (0.8 caliper + 0.005, 4 caliper + 10), else 0; 2 when a
// face hanging into the slot from a nearly flat fold (170 degrees or more)
// shortened it, the centre then moving away from the fold by half the
// flap's depth.
int32_t adjustSlotDepthAtFold(const SceneDesign* design, const engine::Item* slot,
                              const engine::Item& foldElement, engine::Point2D* centre,
                              engine::Point2D direction, float width, float* depth);

// Strips the shoulders of a tab outline: when the second and second-last
// elements lie on one line parallel to the chord, close to it against the
// tip, the first two and last two elements are removed and the point
// half-way between the shoulders given. False, nothing changed, otherwise.
bool trimTabShoulders(engine::Item** tab, engine::Point2D* point);

}  // namespace fold
