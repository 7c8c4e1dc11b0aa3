#pragma once
// The engine's 2D affine transform: the placement of an external section or
// image, the transform of a section cursor or view, and the argument of every
// move, rotation, scaling and mirroring. A point (x, y) maps to
// (a x + b y + ox, c x + d y + oy). Arithmetic is in 32-bit floats unless an
// operation says double.
#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"
#include "engine/base/transform2d.h"

namespace engine {

// What analyseTransform finds: the singular values of the 2 by 2 part (major,
// and minor signed like the determinant) and a class: 0 similarity, 1 unequal
// scales, 2 degenerate (then direction holds the direction that survives).
struct TransformAnalysis {
  Transform2D transform;
  float majorScale = 0.0f;
  float minorScale = 0.0f;
  float fixedValue = 0.0f;  // always 0.0508
  float directionX = 0.0f;
  float directionY = 0.0f;
  int classCode = 0;
};

// Building.
void initIdentityTransform();
// The shared identity value set by initIdentityTransform.
const Transform2D& sharedIdentityTransform();
void rotationTransform(double angle, Transform2D& out);
// As rotationTransform with single-precision cos and sin.
void rotationTransformF(float angle, Transform2D& out);
// Rotation by the angle and scaling by s about the point p.
void rotationAboutPoint(float angle, float s, Point2D p, Transform2D& out);
// Mode 1 mirrors x, 2 mirrors y, 3 both (a half turn), 0 is the identity.
void mirrorTransform(int mode, Transform2D& out);
void mirrorXTransform(Transform2D& out);
void mirrorYTransform(Transform2D& out);
// A turn by the angle scaled by k, without offset: {0, 0, c, -s, s, c} with
// c = k cos(angle) and s = k sin(angle) (cos and sin in double); mirrored in x
// with the flag: {0, 0, -c, s, s, c}.
void scaledRotationTransform(float k, float angle, bool mirror, Transform2D& out);
// Multiplies the 2 by 2 part by k; the offset stays.
void scaleTransform(float k, Transform2D& t);
// out = outer after inner (out may be either argument).
void composeTransform(const Transform2D& inner, const Transform2D& outer, Transform2D& out);
// The inverse; a transform with abs(det) below 1e-8 gives the identity.
void invertTransform(const Transform2D& t, Transform2D& out);

// Applying.
void transformPoint(Point2D p, const Transform2D& t, Point2D& out);
// The point whose image is p; t must be invertible.
void untransformPoint(Point2D p, const Transform2D& t, Point2D& out);
// An angle of 1e10 or more marks an absent angle and stays.
void transformAngle(const Transform2D& t, float& angle);
// Maps a segment; an arc keeps its sweep's size and flips its sign under a
// mirror. Returns the new length.
float transformSegment(const Transform2D& t, SegmentGeom& s);
float untransformSegment(const Transform2D& t, SegmentGeom& s);
// Swaps start and end; an arc also negates its sweep.
void reverseSegment(SegmentGeom& s);

// Classifying.
float transformDeterminant(const Transform2D& t);
// sqrt(abs(det)): how lengths grow under a similarity transform.
float transformScale(const Transform2D& t);
bool transformMirrors(const Transform2D& t);
// The turn of the x axis in degrees, reduced to (-180, 180], with mirrored
// transforms measured as a mirror in y followed by the turn.
void transformAngleAndMirror(const Transform2D& t, bool& mirrored, float& degrees);
// Offset below the point tolerance, a = d = 1 and c = 0 exactly (b is not
// compared).
bool isIdentityTransform(const Transform2D& t);
// Offset below the point tolerance, a, d within 1e-4 of 1 and b within 1e-4
// of 0 (c is not compared).
bool isNearIdentity(const Transform2D& t);
bool isPureMirrorX(const Transform2D& t);
bool isAxisAlignedUnequal(const Transform2D& t);
bool isUnequalScale(const Transform2D& t);
void analyseTransform(const Transform2D& t, TransformAnalysis& out);

// The views' own forms of the operations above.
inline void copyTransformValue(const Transform2D& from, Transform2D& to) { to = from; }
inline Transform2D makeLinearTransform(float a, float b, float c, float d) {
  return {0.0f, 0.0f, a, b, c, d};
}
inline void applyTransformValue(Point2D p, const Transform2D& t, Point2D& out) {
  transformPoint(p, t, out);
}
double transformScaleD(const Transform2D& t);
inline void translateTransformValue(Transform2D& t, Point2D v) {
  t.ox += v.x;
  t.oy += v.y;
}
inline void scaleTransformValue(float k, Transform2D& t) { scaleTransform(k, t); }
inline void setIdentityTransformValue(Transform2D& t) { t = identityTransform(); }

}  // namespace engine
