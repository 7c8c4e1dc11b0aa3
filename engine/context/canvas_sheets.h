#pragma once
// Canvas records the screen plot reads: the sheets a canvas lays its parts
// out on (held by the workspace) and the layout a canvas view shows (held by
// the view). The sheets' attached items and the layout's pictures are owned
// by their records.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/base/transform2d.h"
#include "engine/geometry/item_list.h"

namespace engine {

struct DibSection;

// One sheet: its box in design coordinates, the two kind flags (a sheet of
// the first or of the second kind, else another sheet), the placement of
// its node, the items attached to it and its frame flags.
struct CanvasSheet {
  BoundingBox box{};
  uint8_t firstKind = 0;
  uint8_t secondKind = 0;
  Transform2D placement{0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f};  // the identity
  ItemListPtr items;
  uint8_t frameFlags = 0;
};

// The extra vertical distance kept between an item of the lower line type
// and one of the upper line type when layout profiles are brought together.
struct LineTypeClearance {
  int16_t lower = 0;
  int16_t upper = 0;
  float distance = 0.0f;
};

// The sheets of a canvas, first sheet first, and whether their outlines are
// shown.
struct CanvasSheetList {
  std::vector<CanvasSheet> sheets;
  uint8_t showOutlines = 0;
};

// The layout a canvas view shows: the parts laid out, the strip of six
// pictures (each pictureWidth device units wide with a margin round it) at
// the layout's device position, and whether the pictures are shown.
struct ViewLayoutRecord {
  std::vector<int32_t> parts;
  int32_t pictureWidth = 0;
  int32_t pictureMargin = 0;
  uint8_t showPictures = 0;
  int32_t deviceX = 0;
  int32_t deviceY = 0;
  std::array<std::shared_ptr<const DibSection>, 6> pictures{};
};

}  // namespace engine
