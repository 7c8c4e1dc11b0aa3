#pragma once
// The kind and fit measures of one hardware design of the 3D scene. A
// design with a "HARDWARE" section is read from it; a plain 3D model used
// as hardware is classified from its shape: its meshes are merged, its
// side outline (seen along y) is sorted into vertical runs, main-direction
// lines and facing pairs, and the shape tests decide the kind; the grip
// side is turned to the left, and the rails and the cross-section at the
// rail are measured.
#include "engine/base/frame3d.h"

namespace engine {
struct EngineContext;
}

namespace fold {

struct HardwareFit;
struct SceneDesign;

// Results of analyseHardwareProperties besides 1 (success).
inline constexpr int kHardwareNoKindFound = 9;        // two or more vertical runs
inline constexpr int kHardwareMeshTooLarge = 20;      // more than 21999 polygons
inline constexpr int kHardwareNoOutline = 21;
inline constexpr int kHardwareTooFewRuns = 22;        // no kind, fewer than two vertical runs
inline constexpr int kHardwareGripSideUnknown = 23;
inline constexpr int kHardwareNoCrossSection = 24;

// Fills the fit for the design (the second design, when given, widens the
// extents of a read design). A classified design and `placement` may be
// turned (a half turn about z, `flipped`; a peg hook also about its rail).
// Returns 1 or one of the codes above; on failure the fit holds what was
// found before the failing step.
int analyseHardwareProperties(engine::EngineContext* workspace, SceneDesign* design, SceneDesign* second,
                              engine::Frame3D* placement, HardwareFit* fit);

}  // namespace fold
