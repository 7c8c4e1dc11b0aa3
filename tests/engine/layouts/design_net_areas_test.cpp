// The net and bridged-hole areas of a design, in square user units, and the
// item limit of the design information dialog.
#include <gtest/gtest.h>

#include "engine/context/current_context.h"
#include "engine/geometry/line_items.h"
#include "engine/layouts/design_extents.h"
#include "tests/engine/sections/tree_fixture.h"

namespace engine {
namespace {
namespace design_net_areas_test {

// A square of side 100 from the origin, each side cut into `pieces` lines.
void square(testing::TreeWorkspace& tree, int pieces) {
  const Point2D corners[] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}};
  int16_t number = 1;
  for (int side = 0; side < 4; ++side) {
    const Point2D a = corners[side], b = corners[side + 1];
    for (int k = 0; k < pieces; ++k) {
      const float t0 = float(k) / float(pieces), t1 = float(k + 1) / float(pieces);
      LineItem* line = makeLine({a.x + (b.x - a.x) * t0, a.y + (b.y - a.y) * t0},
                                {a.x + (b.x - a.x) * t1, a.y + (b.y - a.y) * t1});
      line->typeCode = 1;
      line->number = number++;
      tree.add(line);
    }
  }
}

TEST(DesignNetAreas, SquareUserUnitsAndTheItemLimit) {
  testing::TreeWorkspace tree;
  CurrentContextScope scope{&tree.workspace, nullptr};
  tree.workspace.unitFactor = 25.4f;  // an inch design
  square(tree, 1001);  // 4004 outline items
  float net = -1.0f, bridged = -1.0f;
  EXPECT_EQ(designNetAreas(&tree.workspace, kNetAreaItemLimit, &net, &bridged), 0);
  EXPECT_EQ(net, 0.0f);
  EXPECT_EQ(bridged, 0.0f);
  ASSERT_EQ(designNetAreas(&tree.workspace, 0, &net, &bridged), 1);
  EXPECT_NEAR(net, 10000.0f / (25.4f * 25.4f), 1e-3f);
  EXPECT_EQ(bridged, 0.0f);
  EXPECT_NEAR(designExtentValue(&tree.workspace, kExtentLoopNetArea, nullptr), net, 1e-4f);
}

}  // namespace design_net_areas_test
}  // namespace
}  // namespace engine
