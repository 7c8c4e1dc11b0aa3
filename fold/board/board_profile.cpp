/*
 * Works out a board's flute layers, the length after which they repeat together, and the pitches
 * that fit that length. ensureFluteLayers makes up layers from the caliper and the flute name when
 * the design's own are unusable; computeFlutePitches reads whatever layers are there and stores
 * its results in the design. Neither calls the other, so pitches of made-up layers need
 * ensureFluteLayers to run first.
 */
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

// The design must not be null: this function and fluteRepeatLength read it without a test.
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

float repeatLengthOf(const std::vector<float>& periods) {
  float m = 0.0f;
  for (float period : periods) m = std::max(m, period);
  if (!(m > 0.0f)) return 0.0f;
  float best = m, bestScore = 1e30f;
  for (int k = 1; k <= 10; ++k) {
    const float length = static_cast<float>(k) * m;
    float worst = 0.0f;
    for (float period : periods) {
      if (!(period > 0.0f)) continue;
      const float repeats = std::trunc(length / period + 0.5f);
      worst = std::max(worst, std::fabs(repeats * period - length) / length);
    }
    // The charge on k prefers a short repeat to a slightly better fit. For periods 7 and 5, k = 1
    // scores 0.288 and k = 5 (length 35, seven flutes of 5) scores 0.01; k = 10 fits as well but
    // scores 0.02, so the result is 35.
    const float score = 0.002f * static_cast<float>(k) + worst;
    if (score < bestScore) {
      bestScore = score;
      best = length;
    }
  }
  return best;
}

float fluteRepeatLength(const SceneDesign* design) {
  std::vector<float> periods;
  for (const FluteLayer& layer : design->fluteLayers) periods.push_back(layer.period);
  return repeatLengthOf(periods);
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
  // The old layer count has to be read before the clear below.
  const bool two = twoLetterFluteName(design) || design->fluteLayers.size() > 1;
  const float c = design->caliper;
  design->fluteLayers.clear();
  if (two) {
    design->fluteLayers.push_back({kPitchPerHeight * 0.4f * c, 0.4f * c});
    design->fluteLayers.push_back({kPitchPerHeight * 0.6f * c, 0.6f * c});
    // Three first pitches equal two second ones: caliper 4 gives pitches 4 and 6, hence 12.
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
      // Periods 7 and 4.6 repeat best at 14, so the second layer gets three flutes of 14 / 3 =
      // 4.667.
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
