// The fold-angle slider: the scale of the limits (ends, labels, zones and
// their message, the lock), the mapping of positions to angles on the full
// circle, the value list, and the clamping of typed and dragged values
// before the owner hears them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/views/fold_angle_slider.h"

namespace {

using views::CFoldAngSlider;
using views::CSlider;

struct Owner : views::CSliderTool {
  int GetCommandId() override { return 0; }
  int GetLevel() override { return 0; }
  int IsFinished() override { return 0; }
  void ShowControls(int) override {}
  void DrawToolFeedback(CDC*) override {}
  int PrepareDrag() override { return 1; }
  void AfterFeedback() override {}
  int WantsSnapFeedback() override { return 0; }
  void OnSliderChanged(CSlider*, float value) override { changed.push_back(value); }
  void OnSliderTracking(CSlider*, float value) override { tracked.push_back(value); }
  std::vector<float> changed;
  std::vector<float> tracked;
};

TEST(FoldAngleSlider, TheFullCircleMapsPositionsToAnglesBothWays) {
  CFoldAngSlider slider;
  slider.SetLimits(-180.0f, 180.0f, views::kFoldLimitFree, 0, false);
  EXPECT_EQ(slider.GetMin(), -180);
  EXPECT_EQ(slider.GetMax(), 180);
  EXPECT_EQ(slider.GetLeftLabel(), "0");
  EXPECT_EQ(slider.GetRightLabel(), "-0");
  EXPECT_TRUE(slider.IsSameAsEnabled());
  EXPECT_EQ(slider.Zones().left, 0);
  EXPECT_EQ(slider.Zones().right, 0);
  const struct {
    int position;
    float angle;
  } cases[] = {{0, 0.0f}, {90, 90.0f}, {180, 180.0f}, {181, -179.0f}, {270, -90.0f}, {359, -1.0f},
               {360, -0.00001f}};
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(slider.ValueOfPosition(c.position), c.angle) << c.position;
    if (c.position < 360) {
      EXPECT_EQ(slider.PositionOfValue(c.angle), c.position) << c.position;
    }
  }
  // "-0" shows as 0 in the value box.
  Owner owner;
  slider.SetOwner(&owner);
  slider.CommitPosition(360);
  EXPECT_EQ(slider.ValueText(), "0");
  ASSERT_EQ(owner.changed.size(), 1u);
  EXPECT_FLOAT_EQ(owner.changed[0], -0.00001f);
  EXPECT_EQ(slider.ValueList(), (std::vector<std::string>{"0", "90", "180", "-90", "-0"}));
}

TEST(FoldAngleSlider, LimitsGiveEndsLabelsZonesAndTheirMessage) {
  const int s = CFoldAngSlider::FullScrollWidth();
  const struct {
    float lower, upper;
    int kind;
    int min, max;
    const char* left;
    const char* right;
    int zoneLeft, zoneRight;  // before shrinking to keep the middle free
    std::vector<std::string> list;
    UINT message;
  } cases[] = {
      {0.0f, 90.0f, 0, 0, 90, "0", "90", 0, static_cast<int>(270.0f * s / 360.0f + 0.5f), {"0", "90"}, 20533},
      {-90.0f, 0.0f, 1, -90, 0, "-90", "-0", static_cast<int>(270.0f * s / 360.0f + 0.5f), 0, {"-90", "-0"},
       29797},
      {45.5f, 120.0f, 3, 45, 120, "45.50", "120", static_cast<int>(45.0f * s / 360.0f + 0.5f),
       static_cast<int>(240.0f * s / 360.0f + 0.5f), {"90"}, 29798},
      {-90.003f, 90.003f, 2, -90, 90, "-90", "90", static_cast<int>(270.0f * s / 360.0f + 0.5f),
       static_cast<int>(270.0f * s / 360.0f + 0.5f), {"0", "90", "-90", "-0"}, 20533},
  };
  for (const auto& c : cases) {
    CFoldAngSlider slider;
    slider.SetLimits(c.lower, c.upper, c.kind, 0, false);
    const std::string at = std::to_string(c.lower) + ".." + std::to_string(c.upper);
    EXPECT_EQ(slider.GetMin(), c.min) << at;
    EXPECT_EQ(slider.GetMax(), c.max) << at;
    EXPECT_EQ(slider.GetLeftLabel(), c.left) << at;
    EXPECT_EQ(slider.GetRightLabel(), c.right) << at;
    EXPECT_FALSE(slider.IsSameAsEnabled()) << at;
    EXPECT_LE(slider.Zones().left, c.zoneLeft) << at;
    EXPECT_LE(slider.Zones().right, c.zoneRight) << at;
    EXPECT_EQ(slider.Zones().left == 0, c.zoneLeft == 0) << at;
    EXPECT_EQ(slider.Zones().right == 0, c.zoneRight == 0) << at;
    EXPECT_EQ(slider.ValueList(), c.list) << at;
    EXPECT_EQ(slider.ZoneMessage(), c.message) << at;
    EXPECT_TRUE(slider.IsEnabled()) << at;
  }
  // The upper limit 0 with a negative lower one is "-0".
  CFoldAngSlider slider;
  slider.SetLimits(-90.0f, 0.0f, 0, 0, false);
  EXPECT_FLOAT_EQ(slider.Upper(), -0.00001f);
  // Equal limits lock the slider.
  slider.SetLimits(30.0f, 30.0f, 3, 0, false);
  EXPECT_TRUE(slider.IsLocked());
  EXPECT_FALSE(slider.IsEnabled());
}

TEST(FoldAngleSlider, ZonesShrinkToKeepTheMiddleFree) {
  // Both zones shrink by k when each is wider than k.
  const views::FoldAngleZones both = views::FoldAngleZonesOf(-10.0f, 10.0f, 360, 120, false);
  // d = 350 and e = 10 give zones of 350 each and a middle of -340, so
  // k = 230 and each zone shrinks to 120.
  EXPECT_EQ(both.left, 120);
  EXPECT_EQ(both.right, 120);
  // One zone: it alone shrinks by 2k.
  const views::FoldAngleZones one = views::FoldAngleZonesOf(0.0f, 30.0f, 360, 120, false);
  // zr = 330, middle 30, k = 45: 330 - 90.
  EXPECT_EQ(one.left, 0);
  EXPECT_EQ(one.right, 240);
  const views::FoldAngleZones none = views::FoldAngleZonesOf(0.0f, 30.0f, 360, 120, true);
  EXPECT_EQ(none.left + none.right, 0);
}

TEST(FoldAngleSlider, TypedAndDraggedValuesAreClampedToTheLimits) {
  Owner owner;
  CFoldAngSlider slider;
  slider.SetOwner(&owner);
  slider.SetLimits(-180.0f, 180.0f, 0, 0, false);
  slider.ApplyBoxValue(200.0f);
  ASSERT_EQ(owner.changed.size(), 1u);
  EXPECT_FLOAT_EQ(owner.changed[0], 180.0f);
  EXPECT_EQ(slider.Position(), 180);
  EXPECT_EQ(slider.ValueText(), "180");

  slider.SetLimits(0.0f, 90.0f, 0, 0, false);
  slider.TrackPosition(120);
  ASSERT_EQ(owner.tracked.size(), 1u);
  EXPECT_FLOAT_EQ(owner.tracked[0], 90.0f);
  slider.ApplyBoxValue(45.0f);
  EXPECT_FLOAT_EQ(owner.changed.back(), 45.0f);
  EXPECT_EQ(slider.Position(), 45);
}

}  // namespace
