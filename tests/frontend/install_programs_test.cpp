// The installation ships the command programs the application runs by name:
// the start-up program, the check after a design is opened and the program
// after a restored design is first shown. Each runs from the installation's
// search path; a name the installation lacks fails.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/engine_lock.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "frontend/command_runner.h"
#include "frontend/engine_start.h"
#include "testkit/scoped_env.h"
#include "testkit/scratch_folder.h"

namespace engine {
namespace {
namespace install_programs_test {

class InstallPrograms : public ::testing::Test {
 protected:
  std::string folder = testkit::testScratchFolder("zrz-install-").string();
  testkit::ScopedEnv config{"XDG_CONFIG_HOME", folder.c_str()};
  testkit::ScopedEnv data{"ZOREZA_DATA_DIR", folder.c_str()};
  testkit::ScopedEnv root{"GUIROOTDIR", folder.c_str()};
  testkit::ScopedEnv search{"CRVSEARCH", ZOREZA_INSTALL_DIR};
};

TEST_F(InstallPrograms, TheProgramsTheApplicationRunsByNameAreShipped) {
  std::string message;
  ASSERT_TRUE(startEngine(message)) << message;
  EXPECT_EQ(engineRunStartupCommand(), 1);
  EngineContext workspace{engine::engineServices()};
  constructWorkspace(&workspace);
  initWorkspace(&workspace);
  EngineViewPtr view(newEngineView());
  initEngineView(view.get());
  EXPECT_EQ(engineRunCommand(&workspace, view.get(), nullptr, "EXE DESIMPCHECK"), 1);
  EXPECT_EQ(engineRunCommand(&workspace, view.get(), nullptr, "EXE TRVNIXPOSTRESTORE"), 1);
  EXPECT_EQ(engineRunCommand(&workspace, view.get(), nullptr, "EXE NOSUCHPROGRAM"), 0);
  view.reset();
  releaseWorkspace(&workspace);
  stopEngine();
}

}  // namespace install_programs_test
}  // namespace
}  // namespace engine
