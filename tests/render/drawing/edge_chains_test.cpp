// Traced edge paths joined, extended and dropped.
#include "render/drawing/edge_chains.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "engine/base/item.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/sections/boxes.h"

namespace render {
namespace {
namespace edge_chains_test {

// A chain of lines through the points, appended to the list.
EdgeChain* addChain(EdgeChain** list, std::initializer_list<engine::Point2D> points) {
  auto* chain = new EdgeChain();
  engine::Item* first = nullptr;
  engine::Item** tail = &first;
  const engine::Point2D* p = points.begin();
  for (const engine::Point2D* q = p + 1; q != points.end(); ++p, ++q) {
    *tail = engine::makeLine(*p, *q);
    tail = &(*tail)->next;
  }
  chain->items.reset(first);
  engine::itemListBox(chain->items.get(), &chain->box);
  EdgeChain** slot = list;
  while (*slot) slot = &(*slot)->next;
  *slot = chain;
  return chain;
}

int countChains(const EdgeChain* list) {
  int n = 0;
  for (; list; list = list->next) ++n;
  return n;
}

// One path ending at (0, 0) going right and one starting at (0.3, 0) going
// right become one path from (-10, 0) to (10, 0).
TEST(JoinEdgePaths, TwoPathsRunningOnAreJoinedInModeOne) {
  EdgeChain* list = nullptr;
  addChain(&list, {{-10, 0}, {0, 0}});
  addChain(&list, {{0.3f, 0}, {10, 0}});
  joinEdgePaths(&list, 1);
  ASSERT_EQ(countChains(list), 1);
  EXPECT_NEAR(engine::itemListLength(list->items.get()), 20.0f, 1e-3f);
  EXPECT_NEAR(list->box.xmin, -10.0f, 1e-4f);
  EXPECT_NEAR(list->box.xmax, 10.0f, 1e-4f);
  freeEdgeChains(&list);
}

// A 2-unit path far from everything is dropped in mode 2, kept in mode 1.
TEST(JoinEdgePaths, AShortLonePathIsDroppedOnlyInModeTwo) {
  for (int mode : {1, 2}) {
    EdgeChain* list = nullptr;
    addChain(&list, {{0, 0}, {2, 0}});
    addChain(&list, {{100, 100}, {100, 150}});
    joinEdgePaths(&list, mode);
    EXPECT_EQ(countChains(list), mode == 1 ? 2 : 1) << mode;
    freeEdgeChains(&list);
  }
}

// A path ending 2 short of another one across its way is extended to it.
TEST(JoinEdgePaths, APathEndingShortOfAnotherIsExtendedToTheCrossing) {
  EdgeChain* list = nullptr;
  addChain(&list, {{0, -20}, {0, 20}});
  EdgeChain* shortOne = addChain(&list, {{-30, 0}, {-2, 0}});
  joinEdgePaths(&list, 1);
  ASSERT_EQ(countChains(list), 2);
  EXPECT_NEAR(engine::itemListLength(shortOne->items.get()), 30.0f, 1e-3f);
  freeEdgeChains(&list);
}

// A path whose start runs back along another for 8 units, 0.2 from it, has
// that run cut off: the rest starts on the other path.
TEST(JoinEdgePaths, AStartRunningBackAlongAnotherPathIsCutOff) {
  EdgeChain* list = nullptr;
  addChain(&list, {{0, 0}, {20, 0}});
  EdgeChain* hook = addChain(&list, {{10, 0.2f}, {2, 0.2f}, {2, 10}});
  joinEdgePaths(&list, 1);
  ASSERT_EQ(countChains(list), 2);
  ASSERT_NE(hook->items, nullptr);
  EXPECT_EQ(hook->items->next, nullptr);
  EXPECT_NEAR(engine::itemListLength(hook->items.get()), 10.0f, 1e-3f);
  EXPECT_NEAR(hook->box.ymin, 0.0f, 1e-4f);
  freeEdgeChains(&list);
}

}  // namespace edge_chains_test
}  // namespace
}  // namespace render
