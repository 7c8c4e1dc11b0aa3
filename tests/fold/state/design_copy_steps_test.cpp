// Whether the animation steps saved in a workspace name piece designs of
// the scene: each series of steps ends at its first step without a time,
// and a step's design number counts only when it names a piece design.
#include <gtest/gtest.h>

#include <string>

#include "engine/context/workspace.h"
#include "engine/variables/variable_access.h"
#include "fold/model/scene_design.h"
#include "fold/state/restored_animations.h"
#include "platform/status_word.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace design_copy_steps_test {

using testing::SceneFixture;

class PieceDesignSteps : public SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    engine::constructWorkspace(&source);
    addDesign(1);
    addDesign(1)->pieceIndex = 1;  // design 2 is a piece
  }
  void TearDown() override { engine::releaseWorkspace(&source); }

  void step(const std::string& prefix, const char* firstKey) {
    platform::StatusWord status;
    engine::VariableWorkspace* store = &source.variables.store;
    (void)engine::defineVariable(store, status, "ANIM.");
    (void)engine::defineVariable(store, status, prefix);
    ASSERT_EQ(engine::setNumberVariable(store, status, prefix + "TIME", 3.0f), 1);
    if (firstKey) ASSERT_EQ(engine::setStringVariableStd(store, status, prefix + "T1$", firstKey), 1);
  }

  engine::EngineContext source{engine::engineServices()};
};

TEST_F(PieceDesignSteps, StepsCountByTheDesignTheyName) {
  EXPECT_EQ(countPieceDesignSteps(ws(), &source), 0);  // no steps
  EXPECT_EQ(countPieceDesignSteps(ws(), nullptr), 0);
  step("ANIM.U2.", "2 1 0 0 0 1 0 0 0 1 0 0 0 0");
  EXPECT_EQ(countPieceDesignSteps(ws(), &source), 0) << "step 1 has no time: the series ends before step 2";
  step("ANIM.U1.", nullptr);
  EXPECT_EQ(countPieceDesignSteps(ws(), &source), 2) << "step 2 names piece design 2";
}

TEST_F(PieceDesignSteps, TextsThatNameNoPieceCountOne) {
  struct Case {
    const char* key;
    int32_t expected;
  } cases[] = {{"abc", 1}, {"1 1 0 0", 1}, {"9 1 0 0", 1}, {"0", 1}, {"2 0.5", 2}};
  for (const Case& c : cases) {
    platform::StatusWord status;
    (void)engine::deleteVariable(&source.variables.store, status, "ANIM.");
    step("ANIM.R1.", c.key);
    EXPECT_EQ(countPieceDesignSteps(ws(), &source), c.expected) << c.key;
  }
}

}  // namespace design_copy_steps_test
}  // namespace
}  // namespace fold
