#pragma once
// Turning a transformed text back to reading direction.
#include <cstdint>

#include "engine/base/item.h"

namespace engine {

// A text turned beyond a quarter turn either way takes the opposite
// justification (8 - j); its angle becomes 0 when it stands at a half turn,
// or when it is centred (4) and its size exceeds the difference of its width
// and height.
void uprightTextBlock(TextPlacement& block, int16_t& justification);

}  // namespace engine
