#pragma once
// Simplifying chains of short segments: runs of consecutive lines and arcs
// are replaced by one line or arc wherever the replacement stays within a
// tolerance and its joints with the neighbouring segments stay acceptable.
// Two modes: the gap mode smooths finished outlines in design units; the
// fitting mode works on freshly fitted pixel chains, where segments of line
// type 82 are marked as poorly fitted and may be replaced more readily.
#include <cstdint>

#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"

namespace engine {

inline constexpr int kGapMode = 0;
inline constexpr int kFittingMode = 1;
// One unit of tolerance of a chain in design units: a three-hundredth of an
// inch.
inline constexpr float kDesignChainScale = 0.08466667f;
inline constexpr int16_t kPoorlyFittedType = 82;
inline constexpr int16_t kFittedType = 14;

struct FitContext {
  Item* chain = nullptr;  // lines and arcs (LINE items), owned by the caller
  int32_t pointCount = 0;
  float scale = 1.0f;
  float cornerLow = -1.56f;
  float cornerHigh = 3.5f;
  float resolution = 0.0f;
  Item* result = nullptr;
};

void setCornerLimits(FitContext& context);

// The arc from start to end whose sweep is twice the turn at the middle point
// (the turn first scaled by 1 - flattening when that is positive); straight
// when the turn's sine is below 1e-5, or when the turn passes about 96 degrees
// and either its radius exceeds one of the two half-chords or the turn passes
// about 143 degrees.
SegmentGeom arcFromThreePoints(Point2D start, Point2D middle, Point2D end, float flattening);
// An arc becomes the straight line between its ends when it is nearly flat
// (length^2 / radius < 8 factor scale, with |sweep| < pi or length < 14 scale)
// or its radius is below 1.2 scale.
void straightenIfFlat(float scale, float factor, SegmentGeom& s);

// The turn from the end of the first segment into the start of the second,
// 0 (straight on) .. pi (reversal).
float jointTurn(const SegmentGeom& first, const SegmentGeom& second);
// Short segments weigh their joints less: 1 when both are at least 6 scale
// long, down to 0.25.
float lengthWeight(const FitContext& context, const SegmentGeom& first, const SegmentGeom& second);
// lengthWeight x turn < limit; the turn is handed out when asked.
bool isSmoothJoint(const FitContext& context, const SegmentGeom& first, const SegmentGeom& second, float limit,
                   float* turn = nullptr);

// One pass over the context's chain; the number of replacements made.
int simplifyChain(int mode, float tolerance, FitContext& context);
// The progressive gap-mode passes for a gap: design-unit scale and corner
// limits, segments shorter than 0.005 dropped, then tolerances 0.32 gap,
// 0.8 gap and gap (or 2% of the chain's length) as far as they stay below
// that 2%.
void smoothItemList(float gap, FitContext& context);

}  // namespace engine
