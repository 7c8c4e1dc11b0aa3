#pragma once
// Wire frames of folded faces and the edges of solid models.
//
// In wire-frame display, and while the edges picture is made, every face of
// a folded design is drawn as lines: its outline, its creases and bends and,
// for board shown with its thickness (the scene's thickness switch on and a
// caliper above 0.1), both surfaces and the edges across the thickness.
// Normally the lines are drawn in their colours: the outline black (grey
// 0xBFBFBF for a faded design, magenta 0xFF00FF for a highlighted face while
// the mate preview shows), creases and bends in the view's colour of their
// line type. While the scene's making-edges-bitmap flag is set the lines
// are drawn instead as numbered paths, runs of segments that join on the
// screen, each drawn in the colour whose red, green and blue bytes are the
// low three bytes of its number; the numbers come from the scene's path
// counter, which runs on across faces and solids, and the paths go in front
// of the scene's path list (fold/model/scene3d.h: EdgePath). Solid
// models add their sharp edges and silhouettes as such paths only.
//
// Lines are moved toward the eye by a fraction of the eye vector that grows
// with the field of view: 0.0006 per radian, creases and bends 0.0002 more;
// no polygon offset is used. Points reach OpenGL as (x, z, -y).
//
// Across the thickness, an outline corner always gets its edge; along a
// smooth outline (turning less than about 23 degrees) only where the side
// wall is seen edge-on from the camera.
//
// The face's thick layout is the display node's (fold/model/display_node.h);
// thin faces are drawn from a copy of their outline items mapped onto the
// face. The lines of a face mapped through curve sections, which this
// edition cannot map, are left out.
#include <cstdint>
#include <vector>

#include "engine/base/frame3d.h"

namespace engine {
struct Camera;
struct EngineView;
struct Item;
}  // namespace engine

namespace fold {
struct Face;
struct Scene3D;
struct SceneDesign;
}  // namespace fold

namespace render {

// The colour of a line type in the view: the pen's colour, black or white
// instead when it equals the background of the view's camera. This edition
// has no colour tables of views, so every pen's colour is black.
std::uint32_t lineColorInView(const engine::EngineView* view, std::int16_t lineType);

// A line of a face's wire frame in the face's coordinates, with its type.
struct WireLine {
  engine::Point3D a;
  engine::Point3D b;
  std::int16_t type = 1;
};
// The two line sets of a face: its outline, and its creases, bends and the
// edges across its thickness (line type 1).
struct WireSets {
  std::vector<WireLine> outline;
  std::vector<WireLine> bends;
};
// The lines drawWireFrameFace draws for the face: the camera and frame
// decide the edges across the thickness along smooth outlines.
WireSets faceWireLines(const fold::Scene3D& scene, const engine::Camera* camera, const fold::SceneDesign* design,
                       const fold::Face* face, const engine::Frame3D* frame);

// One face; nothing without a view. With a frame (and camera) the lines are
// carried through the frame and moved toward the eye; the edges picture
// needs both to project its paths.
void drawWireFrameFace(fold::Scene3D& scene, const engine::EngineView* view, const engine::Camera* camera,
                       const fold::SceneDesign* design, const fold::Face* face, const engine::Frame3D* frame,
                       bool highlight);

// The sharp edges and silhouettes of the design's solid model as numbered
// paths; only while the edges picture is made, and only with a camera.
// Mode 1 keeps every edge, back faces included.
void drawWireFrameSolidEdges(fold::Scene3D& scene, const engine::Camera* camera, const fold::SceneDesign* design,
                             const engine::Frame3D* frame, int mode);

}  // namespace render
