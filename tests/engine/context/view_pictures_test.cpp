// Pictures of views: with nothing to draw the calls say so rather than hand
// out an empty picture.
#include "engine/context/view_pictures.h"

#include <gtest/gtest.h>

#include "engine/base/engine_status.h"
#include "engine/context/current_context.h"
#include "engine/context/cursor.h"
#include "testkit/expect_geometry.h"

namespace {
namespace view_pictures_test {

TEST(ViewPictures, WithoutASectionNoPictureIsMadeAndTheContextIsKept) {
  engine::engineStatus().statusCode.clear();
  auto* before = engine::currentWorkspace();
  engine::SectionCursor cursor;
  engine::Transform2D t = engine::identityTransform();
  EXPECT_EQ(engine::plotToImage(nullptr, cursor, nullptr, t, {0, 10, 0, 10}, 64, 32, 0x00FFFFFF), nullptr);
  EXPECT_EQ(engine::engineStatus().statusCode.str(), "UPLINI");
  EXPECT_EQ(engine::currentWorkspace(), before);
  EXPECT_EQ(engine::plotOutputKind().kind, 0);
  EXPECT_NEAR(t.a, 31.0f / 10.0f,
              testkit::kRoundingTolerance);  // fitted all the same: (32 - 1) / 10 for both axes
  engine::engineStatus().statusCode.clear();
}

}  // namespace view_pictures_test
}  // namespace
