#pragma once
// Panel rows of a flat design for automatic erection: which faces of one
// design form the row of body panels of a tube, and which of them are the
// main panel, the panel opposite it, its two side panels, the extra panels
// beyond the sides and the end flaps. One row record is filled for rows
// running along x (panels between folds parallel to y) and one for rows
// along y. Everything is measured on the flat design: face boxes, fold
// lines and the straight items of the face outlines.
#include <array>
#include <cstdint>

#include "engine/base/point2d.h"

namespace engine {
struct EngineContext;
struct ItemFilter;
}  // namespace engine

namespace fold {

struct Face;
struct Fold;
struct SceneDesign;

inline constexpr int kPanelRowSlots = 20;
// A candidate row takes at most this many faces.
inline constexpr int kPanelRowCandidateLimit = 14;

// A face with folds of the row's kind on both sides of its interior point.
struct PanelRowSeed {
  Face* face = nullptr;
  engine::Point2D interior;
  Fold* before = nullptr;
  Fold* after = nullptr;
};

struct PanelRow {
  std::array<PanelRowSeed, kPanelRowSlots> seeds{};
  int32_t seedCount = 0;
  // The chosen row, ordered along its direction.
  std::array<Face*, kPanelRowSlots> faces{};
  // The outer start edge, the folds between consecutive faces and the outer
  // end edge, measured along the direction (count + 1 of them).
  std::array<float, kPanelRowSlots + 1> positions{};
  std::array<float, kPanelRowSlots> widths{};
  float score = 0.0f;  // width plus height of the union of the row's face boxes
  int32_t count = 0;   // 0: no row
  // Face indices of the roles; -1 when absent.
  int32_t main = -1;
  int32_t opposite = -1;
  int32_t sideBefore = -1;
  int32_t sideAfter = -1;
  int32_t extraBefore = -1;
  int32_t extraAfter = -1;
  int32_t endBefore = -1;
  int32_t endAfter = -1;
  int32_t reservedRole = -1;
  uint8_t ambiguousSide = 0;      // a flap lies beyond a side with at least 80 % of its width
  uint8_t symmetricOpposite = 0;  // both candidates for the opposite panel are alike
  uint8_t startInset = 0;         // the first (last) edge came from an inset straight piece
  uint8_t endInset = 0;
  uint8_t slanted = 0;  // built from slanted folds that meet at the apex
  engine::Point2D apex;
};

// The whole analysis of one design: both records cleared and filled (rows[0]
// along x, rows[1] along y). T is the board thickness, H the flap-width
// limit. With a workspace a panel's boundary must also be matched by the
// design's boundary lines widened by the board thickness; the closure
// analysis passes none.
void analysePanelRows(engine::EngineContext* workspace, int32_t designNumber, const engine::ItemFilter* filter,
                      float thickness, float flapLimit, SceneDesign* design, PanelRow rows[2]);

// 4 when the smallest of main, opposite, sideBefore and sideAfter is face 0,
// else 0.
int32_t rowEndIndex(const PanelRow& row);

// The flap-width limit of a board thickness: 8 T clamped to 12.7 .. 50.
float panelFlapLimit(float thickness);

}  // namespace fold
