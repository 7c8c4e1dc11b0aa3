// The snap settings group: its rows in their stored order with their
// built-in values, and the tolerance and switches the tools read from it.
#include <gtest/gtest.h>

#include <iterator>

#include "defaults/startup_app_groups.h"

namespace {
namespace startup_snap_options_test {

using defaults::CStartupSnapOptions;

// Rows are reached by their number, both here and in the accessors' row constants, so the order of
// the keys is part of what is checked: a row put in or moved would shift the meaning of those
// after it.
TEST(StartupSnapOptions, RowsInStoredOrderWithTheirBuiltInValues) {
  CStartupSnapOptions group;
  EXPECT_EQ(group.GetName(), u"Snap Options");
  EXPECT_EQ(group.parent, nullptr);
  const char16_t* keys[] = {
      u"SnapTolerance", u"AngleMain",     u"AngleZoom",       u"LengthMainInch", u"LengthMainMM",  u"LengthZoomInch",
      u"LengthZoomMM",  u"AngleRefAllAxes", u"UseSnap",       u"FreeHandGeom",   u"FreeHandAnno",  u"SnapEndPoint",
      u"SnapIntersect", u"SnapFreeCoord", u"SnapMiddlePoint", u"SnapToSolids",   u"SnapToCartons", u"AutoExtend",
      u"DraftAssist",   u"MOExtend",      u"MOTangent",       u"MONormal",       u"MOHorizVert",   u"AutoHorizVert",
      u"MONumberExt",   u"MONumberClick", u"SnapAnnPos"};
  // Has to hold before the loop, which uses one index for both lists.
  ASSERT_EQ(group.children.size(), std::size(keys));
  for (std::size_t i = 0; i < std::size(keys); ++i) {
    const auto* value = dynamic_cast<const defaults::CCADDefault*>(group.children[i].get());
    ASSERT_NE(value, nullptr) << i;
    EXPECT_EQ(value->fileKey, keys[i]) << i;
  }
  EXPECT_EQ(group.SnapTolerance(), 5);
  EXPECT_TRUE(group.UseSnap());
  EXPECT_TRUE(group.AutoExtend());
  // Row 1 is "AngleMain" and row 3 "LengthMainInch" in the list above.
  EXPECT_FLOAT_EQ(defaults::FloatAt(group, 1), 5.0f);
  EXPECT_FLOAT_EQ(defaults::FloatAt(group, 3), 1.5875f);
  EXPECT_FALSE(defaults::BoolAt(group, defaults::snap_rows::kDraftAssist));
  EXPECT_TRUE(defaults::BoolAt(group, defaults::snap_rows::kSnapAnnPos));
}

TEST(StartupSnapOptions, ChangedValuesAreReadBackAndANegativeToleranceIsNone) {
  CStartupSnapOptions group(nullptr, u"Snap");
  EXPECT_EQ(group.GetName(), u"Snap");
  auto* tolerance =
      dynamic_cast<defaults::CIntegerDefault*>(group.children[defaults::snap_rows::kSnapTolerance].get());
  auto* extend = dynamic_cast<defaults::CBooleanDefault*>(group.children[defaults::snap_rows::kAutoExtend].get());
  ASSERT_NE(tolerance, nullptr);
  ASSERT_NE(extend, nullptr);
  // The rows are changed directly, without telling the group. The accessors must therefore read
  // the row at each call and keep no copy.
  tolerance->valueWord = 9;
  extend->valueWord = 0;
  EXPECT_EQ(group.SnapTolerance(), 9);
  EXPECT_FALSE(group.AutoExtend());
  // Stored as the unsigned word 0xFFFFFFFC. The accessor has to read it as signed and raise it to
  // 0; taken as unsigned it would be a tolerance of 4294967292.
  tolerance->valueWord = static_cast<std::uint32_t>(-4);
  EXPECT_EQ(group.SnapTolerance(), 0);
}

}  // namespace startup_snap_options_test
}  // namespace
