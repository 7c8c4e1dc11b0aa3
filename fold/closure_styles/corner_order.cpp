// The folds of a corner in order round its point, and bend samples moved
// into a frame.
#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/base/frame3d.h"
#include "engine/base/point2d.h"
#include "engine/base/vectors.h"
#include "engine/geometry/points.h"
#include "fold/closure_styles/fold_corners.h"
#include "fold/model/fold.h"

namespace fold {

namespace {

// True for angles half a turn apart within 1e-5 radians, in either order: 0.5 and 3.6415927 match.
bool opposite(float a, float b) {
  return std::fabs(std::fabs(a - b) - 3.1415927f) < 1e-5f;
}

}  // namespace

// Sorts by the angle at which each fold leaves the corner and moves its end flag along. Face slots
// are not moved, so fillCornerFaces belongs after this call.
void sortCornerFolds(FoldCorner* corners, int32_t count) {
  for (int32_t c = 0; c < count; ++c) {
    FoldCorner& corner = corners[c];
    const int32_t n = corner.foldCount < kCornerFoldSlots ? corner.foldCount : kCornerFoldSlots;
    std::array<float, kCornerFoldSlots> angles{};
    for (int32_t j = 0; j < n; ++j) {
      const Fold* f = corner.folds[static_cast<size_t>(j)];
      // An empty slot keeps angle 0 and is still sorted with the rest.
      if (!f) continue;
      const bool endAtCorner =
          engine::hypotLength(f->start - corner.point) > engine::hypotLength(f->end - corner.point);
      corner.endFlags[static_cast<size_t>(j)] = endAtCorner ? 1 : 0;
      float length = 0.0f;
      if (endAtCorner)
        engine::polarBetween(f->end, f->start, length, angles[static_cast<size_t>(j)]);
      else
        engine::polarBetween(f->start, f->end, length, angles[static_cast<size_t>(j)]);
    }
    // Swapping only on a strictly greater angle keeps equal folds in their order and lets the
    // passes come to an end.
    for (bool swapped = true; swapped;) {
      swapped = false;
      for (int32_t j = 0; j + 1 < n; ++j) {
        const auto a = static_cast<size_t>(j), b = static_cast<size_t>(j + 1);
        if (angles[a] > angles[b]) {
          std::swap(angles[a], angles[b]);
          std::swap(corner.folds[a], corner.folds[b]);
          std::swap(corner.endFlags[a], corner.endFlags[b]);
          swapped = true;
        }
      }
    }
    // Once sorted, opposite folds sit two slots apart, as with 0, 90, 180 and 270 degrees.
    corner.cross =
        corner.foldCount == 4 && opposite(angles[0], angles[2]) && opposite(angles[1], angles[3]) ? 1 : 0;
  }
}

void transformBendSamples(const engine::Frame3D& frame, BendSample* samples, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    BendSample& s = samples[i];
    engine::transformPoint3D(s.point, frame, &s.point);
    // Vectors have their own transform because a shift of the frame's origin must not alter them.
    engine::transformVector3D(s.first, frame, &s.first);
    engine::transformVector3D(s.second, frame, &s.second);
  }
}

}  // namespace fold
