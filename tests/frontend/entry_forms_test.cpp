/*
 * Runs small lambdas through the entry frame and checks the state before, during and after the
 * call. The frame takes the engine lock, makes a workspace and view current as the form says,
 * calls the target, may move the status code to the last-error buffer, then puts the context back
 * and frees the lock. Exceptions and fold faults have to leave by the same closing steps. Status
 * word, error buffer and current context are shared by the whole process, so the fixture resets
 * them around the tests. The last cases cover the value adapters and the part numbering.
 */
#include "frontend/entry_forms.h"

#include <gtest/gtest.h>

#include <future>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "engine/base/engine_status.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/layers/parts_table.h"
#include "engine/session/engine_globals.h"
#include "engine/variables/variable_access.h"
#include "fold/model/fold_check.h"
#include "fold/model/scene3d.h"
#include "frontend/command_runner.h"

namespace engine {
namespace {
namespace entry_forms_test {

class EntryFormsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    constructWorkspace(&workspace);
    constructWorkspace(&outer);
    view.reset(newEngineView());
    engineGlobals().statusCode.clear();
    engineGlobals().pendingStatusCode.clear();
    clearEngineLastError();
  }
  void TearDown() override {
    // The cases leave codes in the engine's status word on purpose; the next
    // test starts from a clean word.
    engineGlobals().statusCode.clear();
    engineGlobals().pendingStatusCode.clear();
    clearEngineLastError();
    // The current pair may still point at this fixture's objects when a case has failed or kept
    // it, so it is dropped before view and workspaces are released.
    setCurrentContext(nullptr, nullptr);
    workspace.scene3d = nullptr;
    view.reset();
    releaseWorkspace(&workspace);
    releaseWorkspace(&outer);
  }
  // A code is taken as exactly six characters, blanks included, not up to a terminator.
  static std::string lastError() { return std::string(engineLastErrorCode().data(), 6); }
  // Whether another thread can take the engine lock now.
  static bool lockIsFree() {
    // The try must come from another thread: the thread that holds a lock learns nothing by trying
    // it again. launch::async forces a new thread, where a deferred task would run on the caller.
    return std::async(std::launch::async, [] {
             const bool taken = engineLock().try_lock();
             if (taken) engineLock().unlock();
             return taken;
           }).get();
  }
  EngineContext workspace{engine::engineServices()};
  EngineContext outer{engine::engineServices()};
  EngineViewPtr view;
};

TEST_F(EntryFormsTest, TheContextFormsSetThePairAroundTheTargetAndPutTheDefaultBack) {
  EngineContext* seen = nullptr;
  EngineView* seenView = nullptr;
  bool lockedInside = false;
  const int result = callEntry(kContext, &workspace, view.get(), [&] {
    seen = currentWorkspace();
    seenView = currentView();
    lockedInside = !lockIsFree();
    return 7;
  });
  EXPECT_EQ(result, 7);
  EXPECT_EQ(seen, &workspace);
  EXPECT_EQ(seenView, view.get());
  EXPECT_TRUE(lockedInside);
  EXPECT_EQ(currentWorkspace(), nullptr);
  EXPECT_EQ(currentView(), nullptr);
  EXPECT_TRUE(lockIsFree());
}

TEST_F(EntryFormsTest, TheStackFormPutsBackWhateverWasCurrentBefore) {
  setCurrentContext(&outer, nullptr);
  callEntry(kContextStack, &workspace, view.get(), [&] { EXPECT_EQ(currentWorkspace(), &workspace); });
  EXPECT_EQ(currentWorkspace(), &outer);
  EXPECT_EQ(currentContextDepth(), 0);
}

TEST_F(EntryFormsTest, TheLockIsReleasedAndTheDefaultContextRestoredWhenAnExceptionPassesThrough) {
  // An exception skips the normal return, so the frame has to undo lock and context while the
  // stack unwinds. A lock left held would block the next entry from another thread.
  const auto throwing = [] { throw std::runtime_error("target failed"); };
  EXPECT_THROW(callEntry(kContext, &workspace, view.get(), throwing), std::runtime_error);
  EXPECT_TRUE(lockIsFree());
  EXPECT_EQ(currentWorkspace(), nullptr);
  setCurrentContext(&outer, nullptr);
  EXPECT_THROW(callEntry(kContextStack, &workspace, view.get(), throwing), std::runtime_error);
  EXPECT_TRUE(lockIsFree());
  EXPECT_EQ(currentWorkspace(), &outer);
}

// The fold engine's fault ends in the frame: the entry answers its failure
// value, "NICODW" is in the last-error buffer (taken by the frame for the
// error-code forms), the frame closes as on any path, and the application
// log names the step and the entry once for a fault met twice in a row.
TEST_F(EntryFormsTest, TheFoldFaultBecomesTheEntrysStatusAndOneLogLine) {
  std::ostringstream log;
  // The log stream is pointed at a local buffer and must get its own back before that buffer goes
  // out of scope.
  std::streambuf* const saved = std::clog.rdbuf(log.rdbuf());
  const auto faulting = [] {
    fold::foldCheck(true, "faceout");
    return 7;
  };
  EXPECT_EQ(callEntry(kContext, &workspace, view.get(), faulting), 0);
  EXPECT_EQ(lastError(), "NICODW");
  EXPECT_TRUE(engineGlobals().statusCode.isBlank());
  EXPECT_EQ(currentWorkspace(), nullptr);
  EXPECT_TRUE(lockIsFree());
  // The buffer is emptied so that the second check can only see the code of the second call.
  clearEngineLastError();
  EXPECT_EQ(callEntry(kContextErrorCode, &workspace, view.get(), faulting), 0);
  EXPECT_EQ(lastError(), "NICODW");
  EXPECT_TRUE(engineGlobals().statusCode.isBlank());

  fold::newScene3D(&workspace.scene3d);
  setCurrentContext(&outer, nullptr);
  // The scene made above is needed, or the target would not be called. A fault answers the same
  // value as a scene that is not there, here -1. The lambda names its return type because a body
  // that only throws would give void.
  EXPECT_EQ(callSceneEntry(kContextStack, &workspace, view.get(), -1,
                           [](fold::Scene3D*) -> int { throw fold::FoldFault("splittr1"); }),
            -1);
  EXPECT_EQ(currentWorkspace(), &outer);
  EXPECT_EQ(currentContextDepth(), 0);
  freeScene3D(&workspace.scene3d);
  // Other exceptions are not the fold engine's: they pass on.
  EXPECT_THROW(callEntry(kLocked, nullptr, nullptr, [] { throw std::runtime_error("x"); }),
               std::runtime_error);
  EXPECT_TRUE(lockIsFree());
  std::clog.rdbuf(saved);

  // Three faults give two lines: the two faceout faults came in a row from the same place.
  // TestBody is the method in which googletest puts the body of a test.
  EXPECT_EQ(log.str(),
            "Zoreza: 3D fault faceout (E0000001) in TestBody\n"
            "Zoreza: 3D fault splittr1 (E0000001) in TestBody\n");
}

TEST_F(EntryFormsTest, ASceneEntryWithoutASceneAnswersNoneAndLeavesTheDefaultContext) {
  bool called = false;
  EXPECT_EQ(callSceneEntry(kContext, &workspace, view.get(), 0, [&](fold::Scene3D*) { return called = true, 5; }), 0);
  EXPECT_FALSE(called);
  EXPECT_EQ(currentWorkspace(), nullptr);
  EXPECT_TRUE(lockIsFree());

  fold::newScene3D(&workspace.scene3d);
  fold::Scene3D* given = nullptr;
  EXPECT_EQ(callSceneEntry(kContext, &workspace, view.get(), 0, [&](fold::Scene3D* s) { return given = s, 5; }), 5);
  EXPECT_EQ(given, fold::sceneOf(&workspace));
  EXPECT_EQ(currentFoldState(), nullptr);
  freeScene3D(&workspace.scene3d);
}

TEST_F(EntryFormsTest, TheKeepFlagLeavesThePairCurrentUntilTheCallerRestoresIt) {
  // False leaves the pair current, yet the lock is freed all the same. The second call, with true,
  // brings the default back.
  callEntryKeeping(kContext, &workspace, view.get(), false, [] {});
  EXPECT_EQ(currentWorkspace(), &workspace);
  EXPECT_EQ(currentView(), view.get());
  EXPECT_TRUE(lockIsFree());
  callEntryKeeping(kContext, &workspace, view.get(), true, [] {});
  EXPECT_EQ(currentWorkspace(), nullptr);
}

TEST_F(EntryFormsTest, TheErrorCodeFormsTakeTheSecondaryCodeAfterTheCall) {
  // When both codes are set the pending one wins: the buffer gets NICODW, not UIDVAL, and both
  // words are blank afterwards.
  callEntry(kContextErrorCode, &workspace, view.get(), [] {
    engineGlobals().statusCode.set("UIDVAL");
    engineGlobals().pendingStatusCode.set("NICODW");
  });
  EXPECT_EQ(lastError(), "NICODW");
  EXPECT_TRUE(engineGlobals().statusCode.isBlank());
  EXPECT_TRUE(engineGlobals().pendingStatusCode.isBlank());

  // A form without the error take leaves the code for the caller.
  callEntry(kLocked, nullptr, nullptr, [] { engineGlobals().statusCode.set("UIDVAL"); });
  EXPECT_EQ(lastError(), "NICODW");
  EXPECT_EQ(engineGlobals().statusCode.str(), "UIDVAL");
}

TEST_F(EntryFormsTest, AStatusAsTruthValueCountsWarningsAsSuccess) {
  struct Case {
    const char* status;
    int32_t truth;
    char bufferFirst;
  };
  // A code starting with W is a warning: it counts as true and does not reach the buffer. The
  // error comes last, so its code cannot be taken for a result of the other cases.
  for (const Case& c : {Case{"      ", 1, ' '}, Case{"WLNPAR", 1, ' '}, Case{"UIDVAL", 0, 'U'}}) {
    SCOPED_TRACE(c.status);
    engineGlobals().statusCode.set(c.status);
    EXPECT_EQ(takeStatusAsTruthValue(), c.truth);
    EXPECT_EQ(engineLastErrorCode()[0], c.bufferFirst);
    EXPECT_TRUE(engineGlobals().statusCode.isBlank());
  }
}

TEST(EntryAdapters, TruthValuesKeepTheLowByteAndAnglesUseTheSinglePrecisionFactor) {
  // Only the low byte counts, and it is not reduced to 0 or 1: 0x100 gives 0 and 0x1FF gives 0xFF.
  EXPECT_EQ(truthValueOfByte(0x100), 0);
  EXPECT_EQ(truthValueOfByte(0x1FF), 0xFF);
  EXPECT_FALSE(isTruthValueTrue(0x200));
  EXPECT_TRUE(isTruthValueTrue(1));
  EXPECT_EQ(kRadiansPerDegree, 0.01745329f);
  EXPECT_FLOAT_EQ(radiansFromDegrees(90.0f), 90.0f * 0.01745329f);
  EXPECT_FLOAT_EQ(degreesFromRadians(0.01745329f * 30.0f), 30.0f);
  // Widening keeps the sign: a 16-bit -1 stays -1 and does not become 65535.
  EXPECT_EQ(widenPartNumber(int16_t(-1)), -1);
}

// A canvas of parts 1..5 with parts 2 and 4 deleted.
class PartOrdinalsTest : public EntryFormsTest {
 protected:
  void SetUp() override {
    EntryFormsTest::SetUp();
    workspace.mode = 1;
    VariableStore* vars = &workspace.variables.store;
    defineVariable(vars, engine::engineStatus().statusCode, "STDR.");
    ASSERT_EQ(setNumberVariable(vars, engine::engineStatus().statusCode, "STDR.NPARTS", 5.0f), 1);
    // The count agrees with STDR.NPARTS set above: both say five parts, and deleted parts still
    // count towards it.
    workspace.partCount = 5;
    setPartDeleted(&workspace, 2, true);
    setPartDeleted(&workspace, 4, true);
  }
};

TEST_F(PartOrdinalsTest, OrdinalsCountUndeletedPartsOnly) {
  struct Case {
    int ordinal;
    int part;
  };
  // Past the undeleted parts the answer is the highest part number.
  for (const Case& c : {Case{1, 1}, Case{2, 3}, Case{3, 5}, Case{4, 5}, Case{9, 5}, Case{0, 0}, Case{-1, -1}}) {
    SCOPED_TRACE(c.ordinal);
    EXPECT_EQ(partNumberOfOrdinal(&workspace, c.ordinal), c.part);
  }
  EXPECT_EQ(ordinalOfPartNumber(&workspace, 3), 2);
  EXPECT_EQ(ordinalOfPartNumber(&workspace, 4), 2);  // the undeleted parts up to it
  EXPECT_EQ(ordinalOfPartNumber(&workspace, 5), 3);
  EXPECT_EQ(ordinalOfPartNumber(&workspace, -1), -1);
  EXPECT_EQ(partNumberOfOrdinal(&outer, 1), 0);  // no parts
  EXPECT_EQ(partNumberOfOrdinal(nullptr, 1), 0);
}

}  // namespace entry_forms_test
}  // namespace
}  // namespace engine
