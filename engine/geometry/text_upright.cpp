/*
 * Settles the justification before the angle, because the quarter-turn test needs the angle as it
 * came in.
 */
#include "engine/geometry/text_upright.h"

#include <cmath>

#include "engine/geometry/points.h"

namespace engine {

void uprightTextBlock(TextPlacement& block, int16_t& justification) {
  if (std::fabs(block.angle) > 1.5708064f) justification = static_cast<int16_t>(8 - justification);
  const bool halfTurn = std::fabs(std::fabs(block.angle) - kHalfTurn) < kAngleTolerance;
  // 8 - 4 is 4, so the flip above leaves centred text centred.
  const bool centredAndLarge =
      justification == 4 && block.size > std::fabs(block.width - block.height);
  if (halfTurn || centredAndLarge) block.angle = 0.0f;
}

}  // namespace engine
