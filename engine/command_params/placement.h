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
// the line lookup. With a target line (TOLine, TOLINEOFF) the transform is
// moved last so that the from point lands on the point found on that line.
// The point on the line TOLINEOFF (else TOLine) refers to, reached from the
// from point along the guide of AT (an angle), BYX, BYY, TOX or TOY; with
// TOLINEOFF the line is first offset by its second number x unitFactor.
// "UIDVAL" for an AT angle beyond 4 pi, "UIDMIS" without a guide, "UILINV",
// "UILNEX", "UILDAT" for the reference, "UILSIZ" for an offset beyond
// 1,000,000, "UIKNON" when the offset leaves no line, "UILCON" without a hit.
[[nodiscard]] bool positionToLine(EngineGlobals& g, float unitFactor, bool rebuilding, Point2D from,
                                  Point2D& target);

[[nodiscard]] bool getPositionArgs(EngineGlobals& g, float unitScale, Placement& out);
// getPositionArgs, then with POSition the transform's origin shifted so that
// the from point lands exactly on POSition's point.
[[nodiscard]] bool getPlacementPoint(EngineGlobals& g, float unitScale, Transform2D& transform);

}  // namespace engine
