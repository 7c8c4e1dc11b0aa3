#pragma once
// The camera of a 3D view and the 3D settings an output object keeps with it.
//
// A Camera says from where and how a view looks at a workspace's 3D scene:
// the target point and the eye's distance from it, the azimuth, elevation
// and roll (radians), the field of view, the perspective switch, the
// picture size, the background colour (0x00BBGGRR) and the transparency
// mode, and the world-to-view frame derived from the angles. Azimuth 0 puts
// the eye on the -y side of the target looking along +y; a positive
// elevation puts it above. The view frame maps points as row vectors
// (p' = p·R + t, engine/base/frame3d.h): view x to the right, view y along
// the line of sight, view z up, and the eye at the origin.
//
// Every change of the angles, the eye or the target is followed by
// updateCameraMatrix before the camera is used for drawing or picking;
// updateCameraEye places the eye from the target, distance and angles.
//
// Each output object holds one camera with the rest of its 3D settings
// (View3DSettings, EngineView::view3d); the renderer's drag keeps a copy of
// it while it runs. A camera owns nothing.
#include <array>
#include <cstdint>

#include "engine/base/frame3d.h"

namespace engine {

// 30 degrees: the default azimuth, elevation and field of view.
inline constexpr float kDefaultCameraAngle = 0.5235988f;

struct Camera {
  int32_t pictureWidth = 0;  // pixels
  int32_t pictureHeight = 0;
  float distance = 0.0f;                    // eye to target; 0 while the camera has not been placed ("PDIST")
  float azimuth = kDefaultCameraAngle;      // turn of the eye about z ("VANGLE")
  float elevation = kDefaultCameraAngle;    // height angle above the x-y plane ("VELEV")
  float roll = 0.0f;                        // turn about the line of sight ("ROLL")
  float fieldOfView = kDefaultCameraAngle;  // the full opening angle ("FOVIEW")
  float baseFieldOfView = kDefaultCameraAngle;  // the field of view before zoom adjustments
  float zoomBaseDistance = 0.0f;                // the dolly distance: where a close zoom started; 0 without one
  Point3D eye;                                  // "VPTX", "VPTY", "VPTZ"
  Point3D target;                               // the view centre ("VCENX", "VCENY", "VCENZ")
  Frame3D viewFrame = kZeroFrame3D;             // world to view
  int16_t perspectiveOn = 1;                    // 1 perspective projection, 0 parallel ("PERSP")
  int16_t transparencyMode = 0;                 // "TRANSP"
  uint32_t backgroundColour = 0xFFFFFF;         // "BCOLOR"
};

// Every field zero, then azimuth, elevation and both fields of view 30
// degrees, perspective on and a white background: what a new camera holds.
void resetCamera(Camera* camera);
// The eye at the camera's distance from the target in the direction of its
// azimuth and elevation, computed in double precision:
//   eye = target + distance·(−sin a·cos e, −cos a·cos e, sin e).
void updateCameraEye(Camera* camera);
// The view frame from the angles (single-precision trigonometry): the
// rotation A·Q with A = [[ca, ce·sa, se·sa], [−sa, ce·ca, se·ca], [0, −se, ce]]
// and the roll Q = [[cr, 0, sr], [0, 1, 0], [−sr, 0, cr]] (rows), and the
// translation that takes the eye to the origin.
void updateCameraMatrix(Camera* camera);

// The drag record of a view that follows its camera: where the drag
// started in the window (dragStartX below 0: no valid record; 0 is set by
// the fold-angle tools) and the camera's eye, target, field of view and view
// frame then, the zoom factor of the drag so far, the millisecond clock at
// the start or the last spinning step, the flag the view's fit sets for a
// weak perspective (cleared by a new drag and by the zooms) and the flag a
// field-of-view zoom sets while the camera holds a dolly distance.
struct ViewZoomRecord {
  int32_t dragStartX = -1;
  int32_t dragStartY = -1;
  Point3D dragEye;
  Point3D dragTarget;
  float dragFieldOfView = 0.0f;
  Frame3D dragFrame;
  float zoomFactor = 1.0f;
  uint32_t lastStepTime = 0;
  int16_t lowPerspective = 0;
  int16_t dollyActive = 0;
};

// An output object's 3D settings: the display switches read from the fold
// variables (thickness, graphics, wire frame and the rest) with their two
// values, the camera, the angles last saved (azimuth, elevation, roll), the
// zoom record, the zoom flag word (cleared once the per-frame field of view
// of an animation has been prepared), the perspective amount the view's
// tools set and the high-resolution switch.
struct View3DSettings {
  std::array<int16_t, 12> displayFlags{};
  std::array<float, 2> displayValues{};
  Camera camera;
  std::array<float, 3> savedAngles{};
  ViewZoomRecord zoom;
  int32_t zoomFlag = 0;
  float perspectiveAmount = 0.0f;
  bool highResolution = false;
};

}  // namespace engine
