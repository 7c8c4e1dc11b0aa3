#pragma once
// Small services of the 3D drawers and tools: where a design starts, a
// point on the visible surface of a face, how far a mate line lies from
// the board's middle, and the polygons of a mesh as chains of lines (in
// the mesh's plane or in the picture).
//
// Ownership: the line chains are the caller's (engine::freeItemList).
#include <cstdint>

#include "engine/base/frame3d.h"
#include "engine/base/point2d.h"

namespace engine {
struct Camera;
struct EngineContext;
struct EngineView;
struct Item;
struct StyleSet;
}  // namespace engine

namespace fold {
struct Face;
struct Mate;
struct Mesh;
struct Scene3D;
struct SceneDesign;
}  // namespace fold

namespace render {

struct ToolMarker;

// The translation of the design's frame for a design with a solid model,
// else that of its base face's frame (the origin without a base face).
engine::Point3D designOrigin(const fold::SceneDesign* design);

// Half the design's caliper, 0 for mates of kinds 4, 5 and 8; negated for
// a mate on side 1.
float mateSurfaceOffset(const fold::SceneDesign* design, const fold::Mate* mate);

// A point of the face lifted onto its surface on the side given by the
// sign: the point given, else the start of the face's first outline item,
// else the centre of its outline section's box, mapped into the design's
// space with its normal. The lift is half the caliper for a face drawn with
// both surfaces (1e-4 otherwise), turned round when the side sign and the
// side the eye looks at (the sign of (point - eye) . normal) differ.
// Answers the lift; the point goes to `point` when given.
float faceSurfacePoint(const engine::Camera& camera, const fold::SceneDesign* design, const fold::Face* face,
                       float sideSign, const engine::Point2D* at, engine::Point3D* normal,
                       engine::Point3D* point);

// The mesh's vertices at the index positions first .. end - 1 as a closed
// chain of straight lines through their (x, y), each line keeping the z of
// its start and end in its geometry's centre (x and y), which a straight
// line does not use otherwise. Null for fewer than two vertices or
// positions outside the mesh's index list.
engine::Item* meshPolygonLines(const fold::Mesh* mesh, std::int32_t first, std::int32_t end);
// The same vertices projected into the camera's picture (through the view
// frame when given), y negated.
engine::Item* projectedPolygonLines(const engine::Camera& camera, const fold::Mesh* mesh,
                                    const engine::Frame3D* viewFrame, std::int32_t first, std::int32_t end);

// Where a tool's marker lies on its face (the second face for kind 7):
// with f = max(2, d) (d half its depth; half its length for kinds above 3
// other than 5 and 7 when `narrow` is set), the points f to either side of
// its anchor across its direction are mapped onto the face. The anchor's
// world point (its 3D anchor when it has more than one override) and
// normal, the unit direction from the first side point to the second and
// the unit across (direction x normal) go out. The four corners (when
// asked for) lie c across each side point (c half its width, 0.9 of that
// when narrow); kinds above 3 move both side points with an overriding 3D
// anchor; kind 3 takes its 3D anchor and direction and puts the second side
// point 2f along that direction. False without a face.
bool faceMarkerGeometry(const ToolMarker& marker, engine::Point3D* world, engine::Point3D* normal,
                        engine::Point3D* across, engine::Point3D* direction, bool narrow,
                        engine::Point3D* corners);

// The dashed guide lines of the scene's measuring line, in picture
// coordinates, for u model units a pixel: in extend mode (2) the line
// from P1 back by the picture's diagonal and the line from 20 pixels
// beyond P2 on by the diagonal (nothing while P1 and P2 lie 0.01 or less
// apart); otherwise the line from P2 to P3. Each is cut into dashes of 4u
// with gaps of 4u from its start (as many whole pairs as fit); a line too
// short for one pair stays whole. The list is the caller's.
engine::Item* dashedGuideLines(const fold::Scene3D& scene, const engine::Camera& camera, float unitsPerPixel);

// Replaces each run of straight lines of one line type whose inner ends lie
// within the tolerance of the run's chord by that chord. With axisOnly an
// axis-parallel line longer than 0.7 joins only a run whose chord is
// axis-parallel too; without it a long, nearly axis-parallel chord that
// replaced more than one line is parted again at the far end of its
// longest line when that line is longer than 0.7 of the chord.
void mergeCollinearLines(engine::Item** list, float tolerance, bool axisOnly);

// The colour a wire frame shows the item in: the colour-cube colour of its
// pen in the style set (the application's, null: none); an item that would
// vanish on the camera's background is black when it is white, else white.
std::uint32_t wireframeItemColour(const engine::EngineView* view, const engine::Item* item,
                                  engine::StyleSet* styles);

// Installs the picture files the design's board names (outside, inside,
// edge: slots 1 to 3) as its board pictures. 1 when every named picture
// was installed (or none was named); else the last failure (0 for a name
// that is no file).
int loadBoardTextures(engine::EngineContext* workspace, fold::SceneDesign* design);

}  // namespace render
