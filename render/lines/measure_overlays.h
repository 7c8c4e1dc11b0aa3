#pragma once
// The ruler and the flat measure of the 3D view drawn with the scene: their
// points are 2D points of the view plane, placed 0.45 x the camera distance
// in front of the eye so that they stay flat on the screen whatever the
// scene does; their lines are queued as screen lines drawn in front of
// everything, and the text they are labelled with (the scene's overlay
// text) is drawn at once as filled glyphs 11 pixels high.
#include <cstdint>
#include <vector>

#include "engine/base/frame3d.h"
#include "engine/base/point2d.h"

namespace engine {
struct Camera;
struct EngineContext;
struct EngineView;
}  // namespace engine

namespace fold {
struct Scene3D;
}  // namespace fold

namespace render {

struct RenderState;
struct WndData;

inline constexpr std::uint32_t kMeasureOverlayColour = 0x006400;
inline constexpr std::uint32_t kMeasureTextColour = 0x00FF00;
// The least width of the ruler's and the flat measure's lines, in pixels.
inline constexpr float kMeasureLinePixels = 1.2f;
// The length of a dash of the ruler's guide lines and of the gap after it,
// in pixels, and how far beyond the ruler's end the continued guide starts.
inline constexpr float kGuideDashPixels = 4.0f;
inline constexpr float kGuideStartPixels = 20.0f;

// An overlay point of the view plane as a scene point: the view-space point
// (x, 0.45 x distance, y) carried into the scene by the camera's frame.
engine::Point3D overlayPointToWorld(const engine::Camera& camera, const engine::Point2D& point);

// The dashes of a guide line from `from` along the unit direction over the
// length (view-plane units): dashes of kGuideDashPixels with gaps as long,
// measured with the pixel size; at most 2000.
struct GuideDash {
  engine::Point2D start;
  engine::Point2D end;
};
std::int32_t guideDashes(const engine::Point2D& from, const engine::Point2D& direction, float length,
                         float pixel, GuideDash* out, std::int32_t capacity);

// The dashes of the scene's ruler guide (none while its guide setting is 0)
// for the pixel size: with setting 2 and a ruler longer than 0.01, the
// ruler's line continued from 20 pixels beyond its end over the viewport's
// diagonal (width x height pixels), and from its start backwards over the
// same length; with any other setting, the line from its end to its label
// point.
std::vector<GuideDash> rulerGuideDashes(const fold::Scene3D& scene, float pixel, std::int32_t width,
                                        std::int32_t height);

// The ruler (nothing when its ends coincide): its line at least 1.2 pixels
// wide (its width over the pixel size), its guide lines while its guide
// setting is on (setting 2 continues the ruler from 20 pixels beyond each
// end over the viewport's diagonal; any other setting runs from its end to
// its label point), and the overlay text at its label point. The camera is
// the window's close-up camera in a close-up, else the view's. Answers the
// number of lines queued.
std::int32_t drawRulerOverlay(RenderState& state, engine::EngineContext* workspace, engine::EngineView* view,
                              const WndData* window);
// The flat measure: its first line, its second unless both lines are the
// same, and the overlay text at its label point. Answers the lines queued.
std::int32_t drawFlatMeasureOverlay(RenderState& state, engine::EngineContext* workspace, engine::EngineView* view,
                                    const WndData* window);

}  // namespace render
