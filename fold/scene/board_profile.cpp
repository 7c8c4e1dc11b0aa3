/*
 * Builds the board's cross section as a list of line items, from the bottom up. The caliper and
 * the flute heights first give the liner thickness, or a squeeze when the flutes are too tall. One
 * pass over the layers then raises a running height by a liner and a flute at a time, adding the
 * lines as it goes. The flute layers must be completed before the repeat width and heights are
 * read.
 */
#include "fold/scene/board_profile.h"

#include <algorithm>
#include <cmath>

#include "engine/base/item.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "fold/model/scene_design.h"
#include "fold/scene/fold_utilities.h"

namespace fold {

namespace {

constexpr float kTolerance = 0.005f;
constexpr int kMostRuns = 4000;

void addLine(engine::Item** list, engine::Point2D a, engine::Point2D b) {
  engine::LineItem* line = engine::makeLine(a, b);
  line->typeCode = 1;
  engine::appendItem(list, line);
}

}  // namespace

engine::Item* drawBoardProfile(SceneDesign* design) {
  if (!design || !(design->caliper > kTolerance)) return nullptr;
  ensureFluteLayers(design);
  const float caliper = design->caliper;
  float width = fluteRepeatLength(design);
  if (!(width > kTolerance)) width = 2.5f * caliper;
  float flutes = 0.0f;
  for (const FluteLayer& layer : design->fluteLayers) flutes += layer.height;
  const float liners = static_cast<float>(design->fluteLayers.size() + 1);
  // With caliper 4 and one flute of height 3, two liners share the remaining 1, so lines lie at 0,
  // 0.5, 3.5 and 4.
  const float liner = std::max(0.0f, (caliper - flutes) / liners);
  // Flutes of 5 in a caliper of 4 leave no liner and are scaled by 0.8 to fit.
  const float squeeze = flutes > caliper ? caliper / flutes : 1.0f;

  engine::Item* list = nullptr;
  float y = 0.0f;
  addLine(&list, {0.0f, 0.0f}, {width, 0.0f});
  for (const FluteLayer& layer : design->fluteLayers) {
    y += liner;
    if (liner > kTolerance) addLine(&list, {0.0f, y}, {width, y});
    const float low = y;
    const float high = y + layer.height * squeeze;
    const float pitch = layer.period > kTolerance ? layer.period : width;
    // Each run spans half a pitch. The small subtraction keeps rounding from adding an empty run
    // at the end.
    const int runs = std::min(kMostRuns, static_cast<int>(std::ceil(2.0f * width / pitch - 1e-4f)));
    for (int k = 0; k < runs; ++k) {
      const float x0 = static_cast<float>(k) * pitch / 2.0f;
      const float x1 = std::min(width, x0 + pitch / 2.0f);
      const bool rising = k % 2 == 0;
      const float y1 = rising ? high : low;
      const float y0 = rising ? low : high;
      // The last run is cut at the width with its slope kept: for width 9 and pitch 4 it goes from
      // 8 to 9 and rises half way.
      const float t = (x1 - x0) / (pitch / 2.0f);
      addLine(&list, {x0, y0}, {x1, y0 + (y1 - y0) * t});
    }
    y = high;
    if (liner > kTolerance) addLine(&list, {0.0f, y}, {width, y});
  }
  addLine(&list, {0.0f, caliper}, {width, caliper});
  return list;
}

}  // namespace fold
