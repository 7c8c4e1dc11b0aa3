#include "frontend/load_entry.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "frontend/command_runner.h"
#include "engine/workspace/workspace_load.h"
#include "testkit/icode_writer.h"
#include "testkit/sample_designs.h"
#include "testkit/scratch_folder.h"

namespace engine {
namespace {
namespace load_entry_test {

class LoadEntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    constructWorkspace(&workspace);
    initWorkspace(&workspace);
  }
  void TearDown() override { releaseWorkspace(&workspace); }
  int load(const std::string& path) {
    return engineLoadWorkspaceFile(0, path, "", &workspace, WorkspaceLoadRequest{}, outcome);
  }
  static std::string lastError() {
    const StatusBuffer& b = engineLastErrorCode();
    return std::string(b.data(), b.size());
  }
  std::filesystem::path folder = testkit::testScratchFolder("zrz-load-");
  EngineContext workspace{engine::engineServices()};
  LoadEntryOutcome outcome;
};

TEST_F(LoadEntryTest, ADesignLoadsAndTheContextIsEmptyAfter) {
  const std::string path = (folder / "CARTON.XRQ").string();
  testkit::writeFileBytes(path, testkit::writeSampleCarton());
  EXPECT_EQ(load(path), 1);
  EXPECT_NE(workspace.root, nullptr);
  EXPECT_EQ(lastError()[0], ' ');
  EXPECT_EQ(outcome.errorCode[0], '\0');
  EXPECT_EQ(currentWorkspace(), nullptr);
  EXPECT_EQ(currentView(), nullptr);
}

TEST_F(LoadEntryTest, AMissingFileFailsWithItsCodeInTheLastErrorBuffer) {
  EXPECT_EQ(load((folder / "NONE.XRQ").string()), 0);
  EXPECT_EQ(lastError(), "UFANEX");
  EXPECT_EQ(outcome.errorCode[0], '\0');  // not one of the codes handed back by name
}

TEST_F(LoadEntryTest, ACutDesignFailsAtItsEnd) {
  std::vector<uint8_t> bytes = testkit::writeSampleCarton();
  bytes.resize(bytes.size() / 2);  // the address tables point past the end
  const std::string path = (folder / "HALF.XRQ").string();
  testkit::writeFileBytes(path, bytes);
  EXPECT_EQ(load(path), 0);
  EXPECT_EQ(lastError(), "UIFEOF");
  EXPECT_EQ(outcome.errorCode[0], '\0');
}

}  // namespace load_entry_test
}  // namespace
}  // namespace engine
