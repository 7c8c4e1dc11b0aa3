#pragma once
// The placement of copied, moved or transformed items from a command's
// options: scale (SCAle, STRetch), mirroring (NEGate, negative factors,
// ABOUTLINE), rotation (ROTate), the base point (ABOut, FROm), the offset (BY,
// BYX, BYY, BYANGLE with BYLENGTH and PICKUP) and the target point
// (POSition), combined into one transform. Mirroring and rotation act in the
// order they were typed. Lengths are read with the current unit scale.
#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"
#include "engine/base/transform2d.h"
#include "engine/session/engine_globals.h"

namespace engine {

struct Placement {
  Transform2D transform;
  Point2D from;    // FROm's point, or (0, 0)
  Point2D base;    // the fixed point of scaling, mirroring and rotation
  Point2D offset;  // the translation added last
  Point2D target;  // POSition's point, from + offset, or (0, 0)
};

// Composes a counter-clockwise rotation by theta about the base after what
// the transform already does.
void rotateAboutBase(Transform2D& transform, Point2D base, float theta);

// The geometry of the line or arc (or, when allowed, construction item)
// named by the number entry and text entry of the parsed command: "UILINV",
// "UILNEX", "UILDAT" or the section lookup's status on failure.
[[nodiscard]] bool getLineOrArcParam(EngineGlobals& g, int numberEntry, int textEntry, bool allowConstruction,
                                     SegmentGeom& out, bool& isConstruction);

// The placement of the command's options with the unit scale given. Stops
// at the first failure (the result holds what was computed so far):
// "UIKABO", "UIKPOS", "UIDVAL", "UILSIZ", "UIDIVZ", "UIDMIS" and those of
// the line lookup. A target line (TOLine, TOLINEOFF) is not supported yet and
// is refused with "UIKCON".
[[nodiscard]] bool getPositionArgs(EngineGlobals& g, float unitScale, Placement& out);
// getPositionArgs, then with POSition the transform's origin shifted so that
// the from point lands exactly on POSition's point.
[[nodiscard]] bool getPlacementPoint(EngineGlobals& g, float unitScale, Transform2D& transform);

}  // namespace engine
