#include <gtest/gtest.h>

#include "engine/context/workspace.h"
#include "engine/walks/walk_rules.h"
#include "tests/engine/layers/layers_fixture.h"

namespace engine {
namespace {
namespace item_type_pairs_test {

// Type 1 lists the layers at 2.00 and 5.00, type 2 the one at 12.00; the
// main design "S" at 1.00 belongs to no type. One line in each.
struct TypedLayers : testing::LayerWorkspace {
  TypedLayers() {
    workspace.mode = 1;
    for (auto [name, n] : {std::pair{"S", int16_t(100)}, {"O1", int16_t(200)}, {"O2", int16_t(500)},
                           {"O3", int16_t(1200)}}) {
      addLayer(name, n);
    }
    setNumber("TYPES.NITEMS", 2);
    setNumber("TYPES.I1.ID", 1);
    setText("TYPES.I1.OV$", "2 5");
    setNumber("TYPES.I2.ID", 2);
    setText("TYPES.I2.OV$", "12");
  }
  ItemTreeNode* lineIn(const char* layer, int16_t n) { return add(testing::numberedLine(n), section(layer)); }
};

TEST(ItemTypePairs, ItemsOfDifferentTypesAreTold) {
  TypedLayers ws;
  ItemTreeNode* main = ws.lineIn("S", 110);
  ItemTreeNode* first = ws.lineIn("O1", 210);
  ItemTreeNode* second = ws.lineIn("O2", 510);
  ItemTreeNode* lid = ws.lineIn("O3", 1210);
  EXPECT_FALSE(itemsInDifferentTypes(&ws.workspace, first, second));  // both of type 1
  EXPECT_TRUE(itemsInDifferentTypes(&ws.workspace, first, lid));
  EXPECT_TRUE(itemsInDifferentTypes(&ws.workspace, main, first));  // only one of them typed
  EXPECT_FALSE(itemsInDifferentTypes(&ws.workspace, first, ws.lineIn("O1", 220)));  // one section
  ws.workspace.mode = 0;
  EXPECT_FALSE(itemsInDifferentTypes(&ws.workspace, first, lid));
}

}  // namespace item_type_pairs_test
}  // namespace
}  // namespace engine
