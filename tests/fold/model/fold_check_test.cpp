// The fold checks and their fault: the checks raise the fold engine's one
// fault, 0xE0000001 with its label; the front end's guard is its boundary,
// logging it and answering the entry's failure; the records a builder held
// while it unwound are back with their owners.
#include "fold/model/fold_check.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/mate.h"
#include "fold/model/scene_design.h"
#include "frontend/exception_log.h"
#include "tests/fold/model_fixture.h"

namespace fold {
namespace {
namespace fold_check_test {

namespace fs = std::filesystem;
using testing::lines;

TEST(FoldChecks, AnIndexOutsideItsCountRaisesTheFault) {
  struct Case {
    int64_t index, count;
    bool raises;
  } cases[] = {{0, 0, true}, {-1, 5, true}, {5, 5, true}, {4, 5, false}, {0, 1, false}};
  for (const Case& c : cases) {
    if (c.raises) {
      EXPECT_THROW(indexCheck(c.index, c.count, "maxpt"), FoldFault) << c.index << " of " << c.count;
    } else {
      EXPECT_NO_THROW(indexCheck(c.index, c.count, "maxpt")) << c.index << " of " << c.count;
    }
  }
}

TEST(FoldChecks, AConditionThatHoldsRaisesTheFaultWithItsCodeAndLabel) {
  EXPECT_NO_THROW(foldCheck(false, "splittr1"));
  try {
    foldCheck(true, "splittr1");
    FAIL() << "no fault";
  } catch (const FoldFault& fault) {
    EXPECT_EQ(fault.code(), 0xE0000001u);
    EXPECT_STREQ(fault.label(), "splittr1");
  }
}

// Builds a design the way the fold model's builders do: what it takes is held
// by owners until the design is handed over, so a fault on the way releases
// it all. faultAt: the face count at which a check fails (-1: none).
SceneDesign* buildDesign(int faultAt) {
  DesignListPtr design(newDesign3D());
  for (int i = 0; i < 3; ++i) {
    Face* face = testing::appendNewFace(&design->faces);
    face->innerItems = lines(2);
    face->holes = testing::loopOfLines();
    foldCheck(i == faultAt, "faceout");
  }
  FoldListPtr folds(newFold());
  folds->lineItems = lines(1);
  folds->name = copyText("F1");
  MateListPtr mates(newMate());
  mates->items = lines(1);
  mates->description = copyText("tab");
  indexCheck(faultAt < 0 ? 0 : 3, 3, "maxpt");
  design->folds = folds.release();
  design->mates = mates.release();
  return design.release();
}

struct InUse {
  int64_t faces = faceFreeList().inUse();
  int64_t folds = foldFreeList().inUse();
  int64_t mates = mateFreeList().inUse();
  bool operator==(const InUse&) const = default;
};

std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(FoldChecks, TheFrontEndsGuardIsTheBoundaryAndNothingTakenIsLeftBehind) {
  const fs::path root = fs::temp_directory_path() / ("fold_fault_" + std::to_string(::getpid()));
  const fs::path log = root / "Common" / "logs" / "VAVExceptionLog.txt";
  fs::remove_all(root);
  fs::create_directories(log.parent_path());
  ::setenv("VADADEDEZ", root.c_str(), 1);
  engine::CommandCrashRecord record;
  const InUse before;

  for (int faultAt : {0, 2, 3}) {  // while the faces are made, and after
    auto build = [&] {
      DesignListPtr design(buildDesign(faultAt));
      return 1;
    };
    EXPECT_EQ(engine::runGuardedEntry(record, engine::kGlueFacesEntry, build, [] { return 99; }), 99)
        << faultAt;
    EXPECT_EQ(record.exceptionCode, kFoldFaultCode);
    EXPECT_STREQ(record.entryName, "iGlueFaces");
    EXPECT_TRUE(InUse{} == before) << faultAt;
  }
  // A build that passes its checks hands the design over.
  EXPECT_EQ(engine::runGuardedEntry(
                record, engine::kGlueFacesEntry,
                [] {
                  DesignListPtr design(buildDesign(-1));
                  return design->mates ? 1 : 0;
                },
                [] { return 99; }),
            1);
  EXPECT_TRUE(InUse{} == before);

  const std::string text = readAll(log);
  EXPECT_NE(text.find("Debug Message: Trying to do a Mate\nException Code: E0000001\n"), std::string::npos)
      << text;
  ::unsetenv("VADADEDEZ");
  fs::remove_all(root);
}

}  // namespace fold_check_test
}  // namespace
}  // namespace fold
