#include "engine/layers/part_stamps.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/engine_status.h"
#include "engine/context/workspace.h"
#include "engine/parser/parser_state.h"
#include "engine/session/engine_globals.h"
#include "engine/variables/variable_access.h"
#include "engine/variables/variable_globals.h"

namespace engine {
namespace {
namespace part_stamps_test {

TEST(PartStamps, PartNumberOfPath) {
  const struct {
    const char* path;
    int part;
  } cases[] = {
      {":S1:P3:L1", 3}, {":S12:P12", 12}, {":S:P12", 0},  // after ":S" three characters are skipped
       {":A:P3", 3}, {":P3", 0},  // the first component is not a part
      {":S1:Q3", 0},    {":S1:P", 0},   {":S1:P0", 0}, {":S1:PX3", 0}, {"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(partNumberOfPath(c.path), c.part) << c.path;
}

TEST(PartStamps, TouchingAPartStampsItsTimeVariable) {
  EngineContext workspace{engine::engineServices()};
  constructWorkspace(&workspace);
  defineVariable(&workspace.variables.store, engine::engineStatus().statusCode, "STDR.");
  defineVariable(&workspace.variables.store, engine::engineStatus().statusCode, "STDR.P2.");
  workspace.partCount = 2;
  touchPartTime(&workspace, 2);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
  std::string stamp;
  ASSERT_EQ(getStringVariableStd(&workspace.variables.store, engine::engineStatus().statusCode,
                                 "STDR.P2.TIME$", stamp),
            1);
  EXPECT_GT(std::stoll(stamp), 1600000000LL);
  EXPECT_EQ(workspace.modificationTime, 0);
  touchPartTime(&workspace, 3);  // no such part: nothing
  EXPECT_NE(getStringVariableStd(&workspace.variables.store, engine::engineStatus().statusCode,
                                 "STDR.P3.TIME$", stamp),
            1);
  touchPartTime(&workspace, 0);  // the design outside every part
  EXPECT_GT(workspace.modificationTime, 1600000000LL);
  EXPECT_EQ(workspace.parts[2].outlineStale, 2);  // refreshed later
  releaseWorkspace(&workspace);
}

// While the parts' values are read or composed no stamp is written.
TEST(PartStamps, NoStampsInPartGeometryMode) {
  EngineContext workspace{engine::engineServices()};
  constructWorkspace(&workspace);
  defineVariable(&workspace.variables.store, engine::engineStatus().statusCode, "STDR.");
  defineVariable(&workspace.variables.store, engine::engineStatus().statusCode, "STDR.P1.");
  workspace.partCount = 1;
  for (int16_t mode : {1, 2}) {
    variableGlobals().partGeometryMode = mode;
    touchPartTime(&workspace, 1);
    touchPartTime(&workspace, 0);
  }
  variableGlobals().partGeometryMode = 0;
  std::string stamp;
  EXPECT_NE(getStringVariableStd(&workspace.variables.store, engine::engineStatus().statusCode,
                                 "STDR.P1.TIME$", stamp),
            1);
  EXPECT_EQ(workspace.modificationTime, 0);
  EXPECT_EQ(workspace.parts[1].outlineStale, 0);
  releaseWorkspace(&workspace);
}

// The stamps of a command, read from a clock the test sets.
TEST(PartStamps, CommandStampsByModeWithOneClockReading) {
  static int readings = 0;
  setPartStampClock([]() -> long long { return 1700000000LL + readings++; });
  EngineContext workspace{engine::engineServices()};
  constructWorkspace(&workspace);
  VariableWorkspace* store = &workspace.variables.store;
  platform::StatusWord& status = engineStatus().statusCode;
  defineVariable(store, status, "STDR.");
  for (const char* group : {"STDR.P1.", "STDR.P2.", "STDR.P3."}) defineVariable(store, status, group);
  workspace.partCount = 3;
  auto stamp = [&](int part) {
    std::string text;
    return getStringVariableStd(store, status, "STDR.P" + std::to_string(part) + ".TIME$", text) == 1 ? text
                                                                                                   : "-";
  };
  // Mode 0 without item-reference arguments writes nothing.
  ReferenceRecording& r = engineGlobals().references;
  clearReferenceRecording(r);
  stampPartTimes(&workspace, 0);
  EXPECT_EQ(stamp(1) + stamp(2) + stamp(3), "---");
  EXPECT_EQ(workspace.modificationTime, 0);
  // One reference on :S1:P2 stamps part 2 only.
  setCommandLine("COPY (:S1:P2,3)");
  noteItemReferenceSpan(r, 6, 15);
  stampPartTimes(&workspace, 0);
  EXPECT_EQ(stamp(1) + " " + stamp(2) + " " + stamp(3), "- 1700000000 -");
  clearReferenceRecording(r);
  // Mode 1: the workspace and every part at the same time.
  stampPartTimes(&workspace, 1);
  EXPECT_EQ(stamp(1) + " " + stamp(2) + " " + stamp(3), "1700000001 1700000001 1700000001");
  EXPECT_EQ(workspace.modificationTime, 1700000001LL);
  // A part name stamps its part; an empty one the workspace.
  stampPartTime(&workspace, "P3");
  EXPECT_EQ(stamp(3), "1700000002");
  stampPartTime(&workspace, "");
  EXPECT_EQ(workspace.modificationTime, 1700000003LL);
  setPartStampClock(nullptr);
  releaseWorkspace(&workspace);
}

}  // namespace part_stamps_test
}  // namespace
}  // namespace engine
