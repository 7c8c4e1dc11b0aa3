// The order of the draw list: see-through entries far to near after the
// opaque ones.
#include "render/designs/draw_list.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/context/camera.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "render/designs/designs_pass.h"
#include "render/state/comb_sort.h"
#include "tests/fold/scene_fixture.h"

namespace render {
namespace {
namespace draw_list_test {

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
  camera.transparencyMode = 1;
  sortDrawList(scene(), camera, entries.data(), entries.size());
  EXPECT_EQ(depths(entries), (std::vector<float>{5, 4, 3, 2, 1}));
}

TEST_F(DrawList, SeeThroughEntriesComeAfterTheOpaqueOnesAndNothingSeeThroughKeepsTheOrder) {
  fold::SceneDesign* opaque = addDesign(1);
  fold::SceneDesign* clear = addDesign(1);
  std::vector<DrawEntry> entries{{clear, nullptr, 9, 0}, {opaque, nullptr, 1, 0}, {clear, nullptr, 2, 0},
                                 {opaque, nullptr, 7, 0}, {opaque, nullptr, 3, 0}};
  const std::vector<DrawEntry> before = entries;
  sortDrawList(scene(), camera, entries.data(), entries.size());
  EXPECT_EQ(depths(entries), depths(before));  // nothing can be seen through
  clear->transparency = 50.0f;
  sortDrawList(scene(), camera, entries.data(), entries.size());
  EXPECT_EQ(depths(entries), (std::vector<float>{7, 3, 1, 9, 2}));
  for (size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(entries[i].design, i < 3 ? opaque : clear) << i;
}

// The comb sort against the standard sort over a spread of lengths and
// orders, within count + 1 passes.
TEST(CombSort, SortsEveryOrderWithinCountPlusOnePasses) {
  for (std::size_t n = 0; n < 40; ++n)
    for (unsigned seed = 1; seed < 6; ++seed) {
      std::vector<int> values(n);
      unsigned x = seed * 2654435761u;
      for (int& v : values) v = static_cast<int>((x = x * 1103515245u + 12345u) >> 20) % 17;
      std::vector<int> expected = values;
      std::sort(expected.begin(), expected.end());
      const std::size_t passes = combSortFibonacci(values.data(), n, [](int a, int b) { return a < b; });
      EXPECT_EQ(values, expected) << n << " " << seed;
      EXPECT_LE(passes, n + 1);
    }
}

}  // namespace draw_list_test
}  // namespace
}  // namespace render
