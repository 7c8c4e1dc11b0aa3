#include "ui/views/fold_angle_slider.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "frontend/app_entries.h"
#include "pal/qt_wnd/system_colors.h"
#include "ui/app/ui_helpers.h"

namespace views {
namespace {

// Zone messages of the limit kinds.
constexpr UINT kZoneMessageKindA = 29797;
constexpr UINT kZoneMessageFixed = 29798;
constexpr UINT kZoneMessageOther = 20533;
// The screen width the slider lengths derive from, at most.
constexpr int kMaxLayoutWidth = 1400;
// The free middle of a partial scale, in scroll arrows.
constexpr int kMiddleArrows = 6;
// A limit this close to the integer toward zero counts as that integer.
constexpr float kIntegerSlack = 0.005f;
// The magnitude limit of the value box's number format.
constexpr double kValueLimit = 100.0;

bool nearIntegerTowardZero(float limit, float* integer) {
  const float toward = std::trunc(limit);
  *integer = toward;
  return std::fabs(limit - toward) < kIntegerSlack;
}

// A limit's place on the 0..360 circle of positions.
int circlePlace(float limit) {
  int place = static_cast<int>(std::trunc(limit));
  if (limit < 0.0f) place += 360;
  return place;
}

}  // namespace

// ---- CSlider ----

bool CSlider::Create(CPoint&, CSliderTool* owner, CWnd* parent) {
  if (parent == nullptr) return false;
  owner_ = owner;
  FillValueList();
  return false;
}

void CSlider::showValue(float value) {
  // Unpadded, so that the trailing zero decimals are dropped.
  std::string text = engine::engineFormatNumber(value, 'D', 2, 0, kValueLimit);
  const size_t first = text.find_first_not_of(' ');
  valueText_ = first == std::string::npos ? std::string() : text.substr(first);
}

void CSlider::SetValue(float value) {
  showValue(value);
  movePosition(PositionOfValue(value));
}

void CSlider::ApplyBoxValue(float value) {
  SetValue(value);
  if (owner_) owner_->OnSliderChanged(this, value);
}

void CSlider::CommitPosition(int position) {
  const float value = ValueOfPosition(position);
  showValue(value);
  movePosition(position);
  if (owner_) owner_->OnSliderChanged(this, value);
}

void CSlider::TrackPosition(int position) {
  const float value = ValueOfPosition(position);
  showValue(value);
  movePosition(position);
  if (owner_) owner_->OnSliderTracking(this, value);
}

// ---- the fold-angle scale ----

std::string FoldLimitText(float limit) {
  float integer = 0.0f;
  if (nearIntegerTowardZero(limit, &integer)) return std::to_string(static_cast<int>(integer));
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(limit));
  return text;
}

FoldAngleZones FoldAngleZonesOf(float lower, float upper, int scrollWidth, int minMiddle, bool noZones) {
  FoldAngleZones zones;
  if (noZones) return zones;
  int d = 0;
  int e = 360;
  if (upper - lower != 360.0f) {
    d = circlePlace(lower);
    e = circlePlace(upper);
  }
  zones.left = static_cast<int>(static_cast<float>(d) * static_cast<float>(scrollWidth) / 360.0f + 0.5f);
  zones.right = static_cast<int>(static_cast<float>(360 - e) * static_cast<float>(scrollWidth) / 360.0f + 0.5f);
  const int middle = scrollWidth - zones.left - zones.right;
  if (middle >= minMiddle) return zones;
  const int k = (minMiddle - middle) / 2;
  if (zones.left > 0 && zones.right > 0) {
    if (zones.left > k && zones.right > k) {
      zones.left -= k;
      zones.right -= k;
    } else if (zones.left <= k && zones.right > 2 * k) {
      zones.right -= 2 * k;
    } else {
      zones.left -= 2 * k;
    }
  } else if (zones.left > 0) {
    zones.left -= 2 * k;
  } else if (zones.right > 0) {
    zones.right -= 2 * k;
  }
  zones.left = std::max(zones.left, 0);
  zones.right = std::max(zones.right, 0);
  return zones;
}

int CFoldAngSlider::FullScrollWidth() {
  const int screen = pal::GetSystemMetrics(pal::SM_CXSCREEN);
  const int w = screen > 0 ? std::min(screen, kMaxLayoutWidth) : kMaxLayoutWidth;
  return w / 3;
}

int CFoldAngSlider::GetMin() {
  float integer = 0.0f;
  if (nearIntegerTowardZero(lower_, &integer)) return static_cast<int>(integer);
  return static_cast<int>(std::floor(lower_));
}

int CFoldAngSlider::GetMax() {
  float integer = 0.0f;
  if (nearIntegerTowardZero(upper_, &integer)) return static_cast<int>(integer);
  return static_cast<int>(std::ceil(upper_));
}

float CFoldAngSlider::ValueOfPosition(int position) {
  if (partial_) return CSlider::ValueOfPosition(position);
  if (position <= 180) return static_cast<float>(position);
  if (position < 360) return static_cast<float>(position - 360);
  return kMinusZeroAngle;
}

int CFoldAngSlider::PositionOfValue(float value) {
  if (partial_) return CSlider::PositionOfValue(value);
  return static_cast<int>(value >= 0.0f ? value : value + 360.0f);
}

float CFoldAngSlider::clamp(float value) const { return std::min(std::max(value, lower_), upper_); }

void CFoldAngSlider::FillValueList() {
  valueList_.clear();
  for (const float angle : {0.0f, 90.0f, 180.0f, -90.0f})
    if (angle >= lower_ && angle <= upper_) valueList_.push_back(FoldLimitText(angle));
  if (kMinusZeroAngle >= lower_ && kMinusZeroAngle <= upper_) valueList_.push_back("-0");
}

void CFoldAngSlider::ApplyBoxValue(float value) {
  const float angle = clamp(value);
  if (CSliderTool* owner = GetOwner()) owner->OnSliderChanged(this, angle);
  if (angle != value)
    SetValue(angle);
  else
    movePosition(PositionOfValue(angle));
}

void CFoldAngSlider::CommitPosition(int position) {
  const float angle = clamp(ValueOfPosition(position));
  showValue(angle);
  movePosition(position);
  if (CSliderTool* owner = GetOwner()) owner->OnSliderChanged(this, angle);
}

void CFoldAngSlider::TrackPosition(int position) {
  const float angle = clamp(ValueOfPosition(position));
  showValue(angle);
  movePosition(position);
  if (CSliderTool* owner = GetOwner()) owner->OnSliderTracking(this, angle);
}

UINT CFoldAngSlider::ZoneMessage() const {
  if (kind_ == kFoldLimitKindA) return kZoneMessageKindA;
  if (kind_ == kFoldLimitFixed) return kZoneMessageFixed;
  return kZoneMessageOther;
}

void CFoldAngSlider::SetLimits(float lower, float upper, int kind, int iconState, bool noZones) {
  if (lower < 0.0f && upper == 0.0f) upper = kMinusZeroAngle;
  lower_ = lower;
  upper_ = upper;
  kind_ = kind;
  SetConstraintIcon(iconState);
  partial_ = upper - lower != 360.0f;
  const int arrow = pal::GetSystemMetrics(pal::SM_CXVSCROLL);
  zones_ = FoldAngleZonesOf(lower, upper, FullScrollWidth(), kMiddleArrows * arrow, noZones);
  if (IsLocked()) {
    Enable(false);
    FillValueList();
    return;
  }
  Enable(true);
  leftLabel_ = zones_.left < 1 && !noZones ? "0" : FoldLimitText(lower);
  rightLabel_ = zones_.right < 1 && !noZones ? "-0" : FoldLimitText(upper);
  FillValueList();
}

}  // namespace views
