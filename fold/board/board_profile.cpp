#include "fold/board/board_profile.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "fold/model/scene_design.h"

namespace fold {

namespace {

constexpr float kTolerance = engine::kPointTolerance;
constexpr int kMostRuns = 4000;

void addLine(engine::Item** list, engine::Point2D a, engine::Point2D b) {
  engine::LineItem* line = engine::makeLine(a, b);
  line->typeCode = 1;
  engine::appendItem(list, line);
}

}  // namespace

engine::ItemListPtr drawBoardProfile(SceneDesign* design) {
  if (!design || !(design->caliper > kTolerance)) return nullptr;
  ensureFluteLayers(design);
  const float caliper = design->caliper;
  float width = fluteRepeatLength(design);
  if (!(width > kTolerance)) width = 2.5f * caliper;
  float flutes = 0.0f;
  for (const FluteLayer& layer : design->fluteLayers) flutes += layer.height;
  const float liners = static_cast<float>(design->fluteLayers.size() + 1);
  const float liner = std::max(0.0f, (caliper - flutes) / liners);
  const float squeeze = flutes > caliper ? caliper / flutes : 1.0f;

  engine::ItemListPtr profile;
  engine::Item** list = profile.head();
  float y = 0.0f;
  addLine(list, {0.0f, 0.0f}, {width, 0.0f});
  for (const FluteLayer& layer : design->fluteLayers) {
    y += liner;
    if (liner > kTolerance) addLine(list, {0.0f, y}, {width, y});
    const float low = y;
    const float high = y + layer.height * squeeze;
    const float pitch = layer.period > kTolerance ? layer.period : width;
    const int runs = std::min(kMostRuns, static_cast<int>(std::ceil(2.0f * width / pitch - 1e-4f)));
    for (int k = 0; k < runs; ++k) {
      const float x0 = static_cast<float>(k) * pitch / 2.0f;
      const float x1 = std::min(width, x0 + pitch / 2.0f);
      const bool rising = k % 2 == 0;
      const float y1 = rising ? high : low;
      const float y0 = rising ? low : high;
      const float t = (x1 - x0) / (pitch / 2.0f);
      addLine(list, {x0, y0}, {x1, y0 + (y1 - y0) * t});
    }
    y = high;
    if (liner > kTolerance) addLine(list, {0.0f, y}, {width, y});
  }
  addLine(list, {0.0f, caliper}, {width, caliper});
  return profile;
}

float maxFlutePeriod(const SceneDesign* design) {
  float largest = 0.0f;
  for (const FluteLayer& layer : design->fluteLayers) largest = std::max(largest, layer.period);
  return largest;
}

bool boardHasFlutes(const SceneDesign* design) {
  if (!design) return false;
  std::string_view name = design->fluteName;
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  return !name.empty() || !design->fluteLayers.empty();
}

float fluteRepeatLength(const SceneDesign* design) {
  const float m = maxFlutePeriod(design);
  if (!(m > 0.0f)) return 0.0f;
  float best = m, bestScore = 1e30f;
  for (int k = 1; k <= 10; ++k) {
    const float length = static_cast<float>(k) * m;
    float worst = 0.0f;
    for (const FluteLayer& layer : design->fluteLayers) {
      if (!(layer.period > 0.0f)) continue;
      const float repeats = std::trunc(length / layer.period + 0.5f);
      worst = std::max(worst, std::fabs(repeats * layer.period - length) / length);
    }
    const float score = 0.002f * static_cast<float>(k) + worst;
    if (score < bestScore) {
      bestScore = score;
      best = length;
    }
  }
  return best;
}

namespace {

bool twoLetterFluteName(const SceneDesign* design) {
  std::string_view name = design->fluteName;
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
  return name.size() == 2;
}

constexpr float kFluteTolerance = engine::kPointTolerance;
constexpr float kPitchPerHeight = 2.5f;

}  // namespace

void ensureFluteLayers(SceneDesign* design) {
  if (!design) return;
  bool complete = !design->fluteLayers.empty();
  for (const FluteLayer& layer : design->fluteLayers) complete = complete && layer.height >= kFluteTolerance;
  if (complete) return;
  const bool two = twoLetterFluteName(design) || design->fluteLayers.size() > 1;
  const float c = design->caliper;
  design->fluteLayers.clear();
  if (two) {
    design->fluteLayers.push_back({kPitchPerHeight * 0.4f * c, 0.4f * c});
    design->fluteLayers.push_back({kPitchPerHeight * 0.6f * c, 0.6f * c});
    design->basePitch = 3.0f * design->fluteLayers.front().period;
  } else {
    design->fluteLayers.push_back({kPitchPerHeight * c, c});
    design->basePitch = design->fluteLayers.front().period;
  }
}

void computeFlutePitches(SceneDesign* design) {
  if (!design) return;
  if (!design->fluteLayers.empty()) {
    design->basePitch = maxFlutePeriod(design);
    const float repeat = fluteRepeatLength(design);
    const auto pitch = [repeat](float period) {
      if (!(period > 0.0f)) return 0.0f;
      const float flutes = std::trunc(repeat / period + 0.5f);
      return flutes > 0.0f ? repeat / flutes : period;
    };
    design->outsidePitch = pitch(design->fluteLayers.front().period);
    design->insidePitch = pitch(design->fluteLayers.back().period);
    return;
  }
  std::string_view name = design->fluteName;
  if (name.empty()) return;
  design->basePitch = kPitchPerHeight * design->caliper * (name.size() == 2 ? 0.6f : 1.0f);
}

}  // namespace fold
