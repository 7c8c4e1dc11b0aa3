// Which designs of a copy group show once a saved fold state is back: the
// copied design or its copies.
#include <gtest/gtest.h>

#include <vector>

#include "engine/context/workspace.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "fold/state/fold_state_restore.h"

namespace fold {
namespace {
namespace copy_visibility_test {

// A master with two copies in a copy group, and a design of its own after
// them; the hidden flags given in that order, and as they come out.
TEST(CopyVisibility, TheMasterOrItsCopiesShow) {
  const struct {
    const char* what;
    std::vector<int16_t> hidden, settled;
  } cases[] = {
      {"hidden master, a copy shows: kept", {1, 1, 0, 1}, {1, 1, 0, 1}},
      {"hidden master, hidden copies: the master shows", {1, 1, 1, 1}, {0, 1, 1, 1}},
      {"master and copies show: the copies go", {0, 0, 0, 0}, {0, 1, 1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine::EngineContext workspace{engine::engineServices()};
    engine::constructWorkspace(&workspace);
    newScene3D(&workspace.scene3d);
    std::vector<SceneDesign*> designs;
    for (int k = 0; k < 4; ++k) {
      SceneDesign* design = newDesign3D();
      design->masterDesign = design;
      design->state[kStateHidden] = c.hidden[size_t(k)];
      appendSceneDesign(&workspace, design);
      designs.push_back(design);
    }
    for (int k : {1, 2}) {
      designs[size_t(k)]->masterDesign = designs[0];
      designs[size_t(k)]->state[kStateCopyGroup] = 1;
    }
    settleCopyVisibility(&workspace);
    std::vector<int16_t> settled;
    for (const SceneDesign* design : designs) settled.push_back(design->state[kStateHidden]);
    EXPECT_EQ(settled, c.settled);
    engine::releaseWorkspace(&workspace);
  }
}

}  // namespace copy_visibility_test
}  // namespace
}  // namespace fold
