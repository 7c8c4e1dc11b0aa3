#include "engine/dimensions/text_placement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/base/chained_string.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/points.h"
#include "engine/session/engine_globals.h"
#include "testkit/expect_geometry.h"
#include "tests/engine/dimensions/text_fixtures.h"

namespace engine {
namespace {
namespace text_placement_test {

using testing_text::makeDimension;

// Size 2.5, head size class 0: arrow unit 2.5, arrow length G = 5.5, text
// margin H = 4. The text "{V} mm" of the value 100 shows as "100 mm":
// without a font 6.41 sizes wide (16.025) and 1.7 sizes high (4.25).
constexpr float kArrow = 5.5f;
constexpr float kMargin = 4.0f;
constexpr float kHalfText = 16.025f / 2.0f;

DimensionItem distance(float length, Point2D text, int16_t placement = 0) {
  DimensionItem dim = makeDimension(5, {0, 0}, {length, 0}, {0, -10}, {length, -10}, text, "{V} mm");
  dim.value = 100.0f;
  dim.settings[2] = placement;
  dim.offsets = {-1.0f, -1.0f};  // the extents before placement
  return dim;
}

struct Status {
  Status() { engineGlobals().statusCode.clear(); }
  ~Status() { engineGlobals().statusCode.clear(); }
  std::string take() {
    platform::StatusWord& code = engineGlobals().statusCode;
    std::string text = code.isBlank() ? "" : std::string(code.text.data(), 6);
    code.clear();
    return text;
  }
};

TEST(TextPlacement, ExtentsStatusesAndModes) {
  struct Case {
    const char* what;
    float length;
    Point2D text;
    int16_t placement;
    int mode;
    const char* status;
    float extent1, extent2;
  };
  const Case cases[] = {
      {"centred between far arrows: each arrow runs to the block", 100, {50, 0}, 0, 0, "",
       50 - kHalfText, 50 - kHalfText},
      {"off-centre", 100, {30, 0}, 0, 0, "", 30 - kHalfText, 70 - kHalfText},
      {"on point 1", 100, {0, 0}, 0, 0, "UITOVL", -1, -1},
      {"on point 1, quiet: placed on", 100, {0, 0}, 0, kQuietPlacement, "",
       (100 - kHalfText) / 2, (100 - kHalfText) / 2},
      {"arrows too close: they go outside", 20, {10, 0}, 0, 0, "", -kArrow, -kArrow},
      {"arrows too close, text beside the line: halves", 20, {10, 0}, 1, 0, "", 10, 10},
      {"text at the second end", 100, {50, 0}, 2, 0, "", kArrow, kArrow},
      {"beyond point 2", 100, {115, 0}, 0, 0, "", -kArrow, -(15 - kHalfText)},
      {"before point 1", 100, {-15, 0}, 0, 0, "", -(15 - kHalfText), -kArrow},
      {"beyond point 2, close to the arrowhead", 100, {109, 0}, 0, 0, "UIAOVL", -kArrow,
       -(9 - kHalfText)},
      {"beyond point 2, close to the arrowhead, quiet", 100, {109, 0}, 0, kQuietPlacement, "",
       -kArrow, -kMargin},
      {"beyond point 2 with the extension missing the block", 100, {110, 20}, 0, 0, "UITOVL", -1,
       -1},
      {"off the line between the arrows", 100, {50, 20}, 0, 0, "UITOVL", -1, -1},
  };
  for (const Case& c : cases) {
    Status status;
    DimensionItem dim = distance(c.length, c.text, c.placement);
    placeTextItem(nullptr, dim, c.mode, {}, -1.0f, 0.0f, 0.0f);
    EXPECT_EQ(status.take(), c.status) << c.what;
    EXPECT_NEAR(dim.offsets[0], c.extent1, testkit::kChainedTolerance) << c.what;
    EXPECT_NEAR(dim.offsets[1], c.extent2, testkit::kChainedTolerance) << c.what;
  }
}

TEST(TextPlacement, TheTextIsExpandedAndMeasured) {
  Status status;
  DimensionItem dim = distance(100, {50, 0});
  placeTextItem(nullptr, dim, 0, {}, -1.0f, 0.0f, 0.0f);
  EXPECT_NEAR(dim.placement.width, 16.025f, testkit::kComputedTolerance);
  EXPECT_NEAR(dim.placement.height, 4.25f, testkit::kComputedTolerance);

  // 130 characters and a value field: the shown text would pass 132.
  DimensionItem longText = makeDimension(5, {0, 0}, {100, 0}, {}, {}, {50, 0},
                                         std::string(127, 'x') + "{V}");
  longText.value = 100.0f;
  longText.offsets = {-1.0f, -1.0f};
  placeTextItem(nullptr, longText, kQuietPlacement, {}, -1.0f, 0.0f, 0.0f);
  EXPECT_EQ(status.take(), "UITBUF");
  EXPECT_EQ(longText.offsets[0], -1.0f);
}

TEST(TextPlacement, RebuildingWorksRoundWhatDoesNotFit) {
  testing_text::Workspace w;
  w.ws.rebuilding = 1;
  Status status;
  DimensionItem dim = distance(100, {110, 20});
  placeTextItem(&w.ws, dim, 0, {}, -1.0f, 0.0f, 0.0f);
  EXPECT_EQ(status.take(), "");
  EXPECT_NEAR(dim.offsets[0], -kArrow, testkit::kComputedTolerance);
  EXPECT_NEAR(dim.offsets[1], -kMargin, testkit::kComputedTolerance);  // nothing met: the margin
}

TEST(TextPlacement, AnAngleTextIsPlacedAlongItsArc) {
  // Legs along +x and +y, arc of radius 50; the text on the arc's middle,
  // laid along its tangent, so the two runs are equal.
  Status status;
  const float r = 50.0f;
  const float m = r * std::sqrt(0.5f);
  DimensionItem dim = makeDimension(6, {r, 0}, {0, r}, {10, 0}, {0, 10}, {m, m}, "100 mm");
  dim.value = 100.0f;
  dim.placement.angle = 3.0f * kQuarterTurn / 2.0f;
  placeTextItem(nullptr, dim, 0, {0, 0}, r, 0.0f, kQuarterTurn);
  EXPECT_EQ(status.take(), "");
  const float inside = r * std::asin(kHalfText / r);
  EXPECT_NEAR(dim.offsets[0], r * kQuarterTurn / 2.0f - inside, 2e-3f);
  EXPECT_NEAR(dim.offsets[1], dim.offsets[0], testkit::kChainedTolerance);

  // Text before the first arrow: the arc is extended back from it, and the
  // arrow stands outside with a line from it to the text.
  DimensionItem before = dim;
  polarPoint({0, 0}, r, -0.5f, before.placement.position);
  before.placement.angle = kQuarterTurn - 0.5f;
  placeTextItem(nullptr, before, 0, {0, 0}, r, 0.0f, kQuarterTurn);
  EXPECT_EQ(status.take(), "");
  EXPECT_NEAR(before.offsets[0], -(r * 0.5f - r * std::asin(kHalfText / r)), 2e-3f);
  EXPECT_NEAR(before.offsets[1], -kArrow, testkit::kComputedTolerance);

  // An arc of no size is worked along its chord: finite extents.
  DimensionItem point = dim;
  placeTextItem(nullptr, point, kQuietPlacement, {0, 0}, 0.0f, 0.0f, kQuarterTurn);
  EXPECT_TRUE(std::isfinite(point.offsets[0]) && std::isfinite(point.offsets[1]));
}

TEST(TextPlacement, UprightTextsAfterATransform) {
  Status status;
  // A half turn reads upright again without placing anything.
  DimensionItem turned = distance(100, {50, 0});
  turned.placement.angle = kHalfTurn;
  uprightDimensionText(nullptr, turned);
  EXPECT_EQ(turned.placement.angle, 0.0f);
  EXPECT_EQ(turned.offsets[0], -1.0f);

  // A turned text that fits at angle 0 takes the new placement.
  DimensionItem fits = distance(100, {50, 0});
  fits.placement.angle = 0.3f;
  uprightDimensionText(nullptr, fits);
  EXPECT_EQ(fits.placement.angle, 0.0f);
  EXPECT_NEAR(fits.offsets[0], 50 - kHalfText, testkit::kChainedTolerance);

  // One that does not fit stays as it was, and no status is left.
  DimensionItem covers = distance(100, {0, 0});
  covers.placement.angle = 0.3f;
  uprightDimensionText(nullptr, covers);
  EXPECT_EQ(covers.placement.angle, 0.3f);
  EXPECT_EQ(covers.offsets[0], -1.0f);
  EXPECT_EQ(status.take(), "");

  // Other kinds: upright when the size exceeds |width - height|.
  DimensionItem radius = makeDimension(7, {0, 0}, {10, 0}, {0, 0}, {0, 0}, {5, 0});
  radius.placement.angle = 0.3f;
  radius.placement.width = 4.0f;
  radius.placement.height = 3.0f;
  uprightDimensionText(nullptr, radius);
  EXPECT_EQ(radius.placement.angle, 0.0f);
  radius.placement.angle = 0.3f;
  radius.placement.width = 10.0f;
  uprightDimensionText(nullptr, radius);
  EXPECT_EQ(radius.placement.angle, 0.3f);
}

TEST(TextItems, MadeAsTheListsOnlyItemAndMeasured) {
  Item* list = nullptr;
  makeTextItem(nullptr, 0.0f, 1.0f, "old", {}, {}, 1, &list);
  TextPlacement triple;
  triple.size = 2.0f;
  triple.angle = 0.5f;
  triple.slant = 0.1f;
  makeTextItem(nullptr, 0.5f, 1.0f, "ab{NL}c", {3, 4}, triple, 41, &list);
  ASSERT_NE(asText(list), nullptr);
  EXPECT_EQ(list->next, nullptr);
  const TextItem& text = *asText(list);
  EXPECT_EQ(text.number, 0);
  EXPECT_EQ(text.typeCode, 41);
  EXPECT_EQ(text.justification, 6);
  EXPECT_EQ(text.placement.angle, 0.5f);
  EXPECT_EQ(text.placement.slant, 0.1f);
  EXPECT_EQ(text.placement.position.x, 3.0f);
  EXPECT_EQ(stringToStd(text.text), "ab{NL}c");
  EXPECT_NEAR(text.placement.width, 2.41f * 2.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(text.placement.height, 3.2f * 2.0f, testkit::kRoundingTolerance);
  freeItemList(&list);
}

}  // namespace text_placement_test
}  // namespace
}  // namespace engine
