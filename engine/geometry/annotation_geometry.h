#pragma once
// Small geometry of annotations: turning an angle towards a reference, and
// the summary of the lines of a paragraph that PARAGraph compares.
#include <array>
#include <cstdint>

#include "engine/base/item.h"
#include "engine/base/point2d.h"

namespace engine {

// x turned by pi (normalised) when it differs from y by more than the
// tolerance and x + pi lies within the tolerance of y.
float flipAngleTowards(float x, float y, float tolerance);

// The lines of one paragraph as they are met. Difference flags set here:
// 1 angle, 2 size, 3 font, 5 slant, 6 width scale, 7 expansion, 9
// justification.
struct ParagraphSummary {
  int32_t count = 0;
  Point2D firstPosition;
  float size = 0.0f;
  float angle = 0.0f;
  float slant = 0.0f;
  int16_t font = 0;
  int16_t justification = 0;
  float widthScale = 0.0f;
  float expand = 0.0f;
  float widest = 0.0f;
  float lineHeight = 0.0f;
  Point2D offset;        // of the current line from the first, at the first's justification
  float lineSpacing = 0.0f;
  std::array<uint8_t, 10> differs{};
};

void accumulateParagraphLine(const TextItem& line, ParagraphSummary* summary);

}  // namespace engine
