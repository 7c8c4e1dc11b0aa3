// The order of the draw list: see-through entries far to near after the
// opaque ones.
#include "render/designs/draw_list.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/context/camera.h"
#include "fold/model/fold_check.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "render/designs/designs_pass.h"
#include "render/state/comb_sort.h"
#include "tests/fold/scene_fixture.h"

namespace render {
namespace {
namespace draw_list_test {

// Most checks compare the list as a row of distances, so depths() copies them out in entry order
// and a failure prints the whole order. The camera is left at its defaults unless a test changes
// it.
struct DrawList : fold::testing::SceneFixture {
  std::vector<float> depths(const std::vector<DrawEntry>& entries) {
    std::vector<float> out;
    for (const DrawEntry& e : entries) out.push_back(e.distance);
    return out;
  }
  engine::Camera camera;
};

TEST_F(DrawList, TheTransparencySwitchSortsEverythingFarToNear) {
  fold::SceneDesign* design = addDesign(1);
  std::vector<DrawEntry> entries;
  for (float d : {1.0f, 5.0f, 3.0f, 4.0f, 2.0f}) entries.push_back({design, nullptr, d, 0});
  // The design is opaque, so the order 5, 4, 3, 2, 1 can come only from this switch; the next test
  // shows that without it opaque entries stay as they were.
  camera.transparencyMode = 1;
  sortDrawList(scene(), camera, entries.data(), entries.size());
  EXPECT_EQ(depths(entries), (std::vector<float>{5, 4, 3, 2, 1}));
}

TEST_F(DrawList, SeeThroughEntriesComeAfterTheOpaqueOnesAndNothingSeeThroughKeepsTheOrder) {
  fold::SceneDesign* opaque = addDesign(1);
  fold::SceneDesign* clear = addDesign(1);
  // The distances all differ, so each one identifies its entry in the checks below: 9 and 2 are
  // the clear design's, 1, 7 and 3 the opaque one's.
  std::vector<DrawEntry> entries{{clear, nullptr, 9, 0}, {opaque, nullptr, 1, 0}, {clear, nullptr, 2, 0},
                                 {opaque, nullptr, 7, 0}, {opaque, nullptr, 3, 0}};
  const std::vector<DrawEntry> before = entries;
  sortDrawList(scene(), camera, entries.data(), entries.size());
  EXPECT_EQ(depths(entries), depths(before));  // nothing can be seen through
  clear->transparency = 50.0f;
  sortDrawList(scene(), camera, entries.data(), entries.size());
  // Each group is sorted far to near on its own: 7, 3, 1, then 9, 2. The entry at 9 is the
  // farthest of all and still follows the opaque ones.
  EXPECT_EQ(depths(entries), (std::vector<float>{7, 3, 1, 9, 2}));
  for (size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(entries[i].design, i < 3 ? opaque : clear) << i;
}

// The camera looks along +x: an entry's depth is its centre's x.
engine::Camera cameraAlongX() {
  // A quarter turn about z with no translation, so depths count from the world origin and a centre
  // at x = 0.5 has depth 0.5.
  engine::Camera camera;
  camera.viewFrame.rotation = {{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}};
  camera.viewFrame.translation = {};
  return camera;
}

TEST_F(DrawList, EveryFaceIsListedAtItsCentresDepthAndTheNearestIsLessTheRadius) {
  std::vector<DrawEntry> entries(4);
  std::int32_t count = 0;
  const engine::Camera along = cameraAlongX();
  // With nothing listed the nearest depth stays at the large value 1e10, so callers must not take
  // it for a real distance.
  EXPECT_EQ(collectDrawList(ws(), along, entries.data(), &count, 4, {}), 1e10f);  // no designs
  EXPECT_EQ(count, 0);
  fold::SceneDesign* design = addDesign(3);  // unit squares from x = 0, 1, 2
  DrawListRequest kind1;
  kind1.drawingKind = 1;
  const float nearest = collectDrawList(ws(), along, entries.data(), &count, 4, kind1);
  ASSERT_EQ(count, 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(entries[static_cast<size_t>(i)].design, design);
    EXPECT_NE(entries[static_cast<size_t>(i)].face, nullptr);
    EXPECT_NEAR(entries[static_cast<size_t>(i)].distance, i + 0.5f, 1e-4f) << i;
  }
  // The square's node reaches its corners: radius sqrt(1/2).
  EXPECT_NEAR(nearest, 0.5f - std::sqrt(0.5f), 1e-4f);
  float near = 0.0f;
  // The far end is the last centre plus the radius, 2.5 + 0.707 = 3.207. The near end is 0.5 -
  // 0.707 = -0.207, negative because the first face's sphere reaches behind the origin.
  EXPECT_NEAR(designDepthRange(along, design, false, engine::Frame3D{}, &near), 2.5f + std::sqrt(0.5f), 1e-4f);
  EXPECT_NEAR(near, nearest, 1e-6f);
}

TEST_F(DrawList, AHiddenDesignIsLeftOutAndAnOverrunIsTheFoldFault) {
  fold::SceneDesign* shown = addDesign(2);
  fold::SceneDesign* hidden = addDesign(2);
  hidden->state[fold::kStateHidden] = 1;
  scene().showInvisible = 0;
  std::vector<DrawEntry> entries(3);
  std::int32_t count = 0;
  (void)collectDrawList(ws(), cameraAlongX(), entries.data(), &count, 3, {});
  ASSERT_EQ(count, 2);
  EXPECT_EQ(entries[0].design, shown);
  EXPECT_EQ(entries[1].design, shown);
  // Shown again, the second design brings the total to four faces for three places.
  hidden->state[fold::kStateHidden] = 0;
  count = 0;
  entries[2].design = nullptr;
  try {
    (void)collectDrawList(ws(), cameraAlongX(), entries.data(), &count, 3, {});
    ADD_FAILURE() << "four entries fit in three";
  } catch (const fold::FoldFault& fault) {
    EXPECT_STREQ(fault.label(), "nsortdes");
  }
  // The count survives the throw, so the three entries that fitted are still counted.
  EXPECT_EQ(count, 3);  // nothing beyond the capacity
}

// The comb sort against the standard sort over a spread of lengths and
// orders, within count + 1 passes.
TEST(CombSort, SortsEveryOrderWithinCountPlusOnePasses) {
  for (std::size_t n = 0; n < 40; ++n)
    for (unsigned seed = 1; seed < 6; ++seed) {
      std::vector<int> values(n);
      unsigned x = seed * 2654435761u;
      // Unsigned overflow wraps, so each seed gives the same values on every run. The shift leaves
      // 12 bits and the remainder 0 to 16, so longer arrays are bound to hold duplicates.
      for (int& v : values) v = static_cast<int>((x = x * 1103515245u + 12345u) >> 20) % 17;
      std::vector<int> expected = values;
      std::sort(expected.begin(), expected.end());
      const std::size_t passes = combSortFibonacci(values.data(), n, [](int a, int b) { return a < b; });
      EXPECT_EQ(values, expected) << n << " " << seed;
      // The bound also covers the empty array, which may take one pass at most.
      EXPECT_LE(passes, n + 1);
    }
}

}  // namespace draw_list_test
}  // namespace
}  // namespace render
