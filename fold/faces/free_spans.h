#pragma once
// The free spans of a folded design: the widest gaps between its upright
// panels, for placing an object (a shelf, a product) between them.
//
// The panels are kept as lists of disjoint intervals of one axis, merged
// as they come (insertInterval): up to 20 intervals, ascending.
#include <cstdint>
#include <vector>

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct SceneDesign;

struct Interval {
  float start = 0.0f;
  float end = 0.0f;
};

inline constexpr int kMaxIntervals = 20;

// [a, b] into the list: every interval with start < b + 0.005 and end >
// a - 0.005 overlaps it; the first of them becomes the union of them all
// and [a, b], the others go. Without an overlap, [a, b] is inserted after
// the last interval starting below a, unless the list already holds 20.
void insertInterval(float a, float b, std::vector<Interval>* list);

// Looks at the design's thin upright faces whose 3D box reaches below
// caliper + height and above 2 caliper + height (thin: 0.05235987 z extent +
// 1.5 caliper + 0.005 at least its x or its y extent): a face thinner in x
// adds its x interval to the first list, else its y interval to the second.
// When most faces whose frames lie along the axes (within 0.0541052) turn
// by the same rotation from their snapped frames, every face frame is
// composed with that rotation and the faces looked at again. When both
// lists hold more than one interval, out[0], out[1] get the widest gap of
// the first list (the end before it and the start after it), out[2],
// out[3] that of the second, and the answer is 1; else 2 when the frames
// were turned, 0 when not.
int32_t findFreeSpans(engine::EngineContext* workspace, SceneDesign* design, float height, float out[4]);

}  // namespace fold
