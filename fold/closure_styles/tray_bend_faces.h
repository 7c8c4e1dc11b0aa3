#pragma once
// The bend faces of a tray's glued corners. When a tray with glued
// four-fold corners is erected, each glue flap bends along a diagonal near
// its corner: addTolvinTrayBends cuts that diagonal into every qualifying
// flap of one closure (once, when the closure's fold groups are made),
// splitting the flap into the flap and a new bend face joined by a new fold
// of line type 206, and records the bend faces in the closure entry; every
// copy of the design follows. checkTolvinOutsideFlap decides whether a
// corner's flap lies outside the tray wall.
//
// Both work on the design's own records; nothing here owns what it touches.
#include <cstdint>

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct FoldGroup;
struct SceneDesign;

// Line type of the bend line and of the fold it becomes.
inline constexpr int32_t kTrayBendLineType = 206;
// Number base the cut flap's outline items are numbered from.
inline constexpr int32_t kTrayFlapNumberBase = 29900;
// Starting (and largest) tray bend angle, degrees.
inline constexpr float kTrayBendAngleStart = 40.0f;

// Cuts the bend faces of closure `closureIndex` of the design's five-fold
// closure block; nothing without a block or for an index beyond it.
void addTolvinTrayBends(engine::EngineContext* workspace, SceneDesign* design, int32_t closureIndex);

// Writes the group's flap-outside flag (0 or 1).
void checkTolvinOutsideFlap(const SceneDesign* design, FoldGroup* group);

}  // namespace fold
