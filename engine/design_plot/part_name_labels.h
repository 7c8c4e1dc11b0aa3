#pragma once
// The name of a canvas part fitted into its label area in the current font:
// scaled down to fit, shortened with "..." when it cannot be legible.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/bounding_box.h"

namespace engine {

struct EngineContext;

// ---- the name label of a part ----

inline constexpr float kPartNameHeight = 6.38f;
inline constexpr float kPartNameLeastHeight = 2.61f;
// Names longer than this are shortened with "..." when they do not fit.
inline constexpr size_t kPartNameShortLength = 32;

// A part name fitted into an area: the font, the text height, the centre and
// the measured width and height, in this order.
struct PartNameLabel {
  int32_t fontNumber = 0;
  float height = 0.0f;
  float cx = 0.0f, cy = 0.0f;
  float width = 0.0f, textHeight = 0.0f;
};

// Part n's name measured in the current font at 6.38 high and scaled down to
// fit the area, centred in it (textBox). A name that would have to be lower
// than 2.61 loses 4 characters at a time for a "..." ending while it is
// longer than 32 characters; a name that fits after shortening and is still
// longer than 32 is cut once more (the label keeps the measures before that
// cut). False without a name, or when a name of 32 characters or fewer
// cannot be made legible.
bool fitPartNameLabel(EngineContext* workspace, int n, std::string* name, PartNameLabel* label,
                      BoundingBox* textBox, const BoundingBox& area);

}  // namespace engine
