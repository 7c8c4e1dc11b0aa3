// The snap settings group: its values in their stored order and the
// built-in values the tools read from a freshly built group.
#include "defaults/startup_snap_options.h"

#include <gtest/gtest.h>

namespace {

using defaults::CStartupSnapOptions;

TEST(StartupSnapOptions, ValuesInStoredOrderWithTheirBuiltInValues) {
  CStartupSnapOptions group;
  EXPECT_EQ(group.GetName(), u"");
  EXPECT_EQ(group.parent, nullptr);
  const char16_t* keys[] = {
      u"SnapTolerance",  u"AngleMain",       u"AngleZoom",       u"LengthMainMM", u"LengthZoomMM", u"LengthMainInch",
      u"LengthZoomInch", u"AngleRefAllAxes", u"UseSnap",         u"FreeHandGeom", u"FreeHandAnno", u"SnapEndPoint",
      u"SnapIntersect",  u"SnapFreeCoord",   u"SnapMiddlePoint", u"SnapAnnPos",   u"SnapToSolids", u"SnapToCartons",
      u"AutoExtend",     u"DraftAssist",     u"AutoHorizVert"};
  ASSERT_EQ(group.children.size(), std::size(keys));
  ASSERT_EQ(group.children.size(), static_cast<std::size_t>(defaults::kSnapOptionCount));
  for (std::size_t i = 0; i < std::size(keys); ++i) {
    const auto* value = dynamic_cast<const defaults::CCADDefault*>(group.children[i].get());
    ASSERT_NE(value, nullptr) << i;
    EXPECT_EQ(value->fileKey, keys[i]) << i;
  }

  EXPECT_EQ(group.SnapTolerance(), 5);
  EXPECT_TRUE(group.UseSnap());
  EXPECT_TRUE(group.AutoExtend());
  EXPECT_FALSE(group.Switch(defaults::kSnapDraftAssist));
  EXPECT_FALSE(group.Switch(defaults::kSnapTolerance));  // not a switch
  EXPECT_FLOAT_EQ(group.Number(defaults::kSnapTolerance), 5.0f);
  EXPECT_FLOAT_EQ(group.Number(defaults::kSnapUseSnap), 1.0f);
  EXPECT_FLOAT_EQ(group.Number(99), 0.0f);
  EXPECT_EQ(group.children[defaults::kSnapTolerance]->GetLabelId(), 22039);
  EXPECT_EQ(group.children[defaults::kSnapUseSnap]->GetLabelId(), 22045);
}

TEST(StartupSnapOptions, ChangedValuesAreReadBackAndANegativeToleranceIsNone) {
  CStartupSnapOptions group(nullptr, u"Snap");
  EXPECT_EQ(group.GetName(), u"Snap");
  auto* tolerance = dynamic_cast<defaults::CIntegerDefault*>(group.children[defaults::kSnapTolerance].get());
  auto* extend = dynamic_cast<defaults::CBooleanDefault*>(group.children[defaults::kSnapAutoExtend].get());
  ASSERT_NE(tolerance, nullptr);
  ASSERT_NE(extend, nullptr);
  tolerance->valueWord = 9;
  extend->valueWord = 0;
  EXPECT_EQ(group.SnapTolerance(), 9);
  EXPECT_FALSE(group.AutoExtend());
  tolerance->valueWord = static_cast<std::uint32_t>(-4);
  EXPECT_EQ(group.SnapTolerance(), 0);
}

}  // namespace
