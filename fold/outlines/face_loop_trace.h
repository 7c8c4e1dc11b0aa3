#pragma once
// One loop of a face traced through a section by the face finder: the path
// from a start point and direction (both turn sides when asked, the longer
// kept), a clockwise or missing result looked for again as the outline
// around the start, then the loop judged (its orientation, whether it runs
// along a doubled crease) or dropped (too small, turning back on itself, a
// single item run back over). The face finder traces with the gap 0.127
// and, when nothing was found, 0.0127.
//
// The record names its section (a reference) and owns its two results.
#include <cstdint>

#include "engine/base/point2d.h"

namespace engine {
struct Item;
struct ItemTreeNode;
}  // namespace engine

namespace fold {

struct FaceLoopTrace {
  FaceLoopTrace() = default;
  FaceLoopTrace(const FaceLoopTrace&) = delete;
  FaceLoopTrace& operator=(const FaceLoopTrace&) = delete;
  ~FaceLoopTrace();

  // What is asked.
  const engine::ItemTreeNode* section = nullptr;  // ref
  engine::Point2D start;
  float angle = 0.0f;              // radians
  bool bothSides = false;          // trace with either turn side, keep the longer
  bool positiveLoops = false;      // the orientation flag is read the other way
  bool singleArcLoops = false;     // one arc turning by more than 3 pi / 2 is a loop

  // What was found.
  engine::Item* loop = nullptr;       // owned: the loop kept
  engine::Item* setAside = nullptr;   // owned: a longer earlier loop moved aside
  int16_t clockwise = 0;              // 1 when the last loop runs clockwise (reversed for positiveLoops)
  bool retraced = false;              // the outline search gave the loop
  bool alongCrease = false;           // the loop runs both ways along a crease
};

// Traces one loop into the record (see above) with the gap; true when a
// loop was kept. The loop becomes the record's loop; when the record held
// one already, the longer of the two by more than 0.1 is moved aside.
[[nodiscard]] bool traceFaceLoop(float gap, FaceLoopTrace* trace);

}  // namespace fold
