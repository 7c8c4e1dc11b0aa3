// The 3D seam: what the core answers without the fold library, and the
// table the fold library installs taking the calls over.
#include "engine/context/scene_operations.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/context/workspace.h"
#include "platform/status_codes.h"

namespace engine {
namespace {
namespace scene_operations_test {

// Every operation with the failure value it answers without the fold library.
struct BuiltIn {
  const char* name;
  // True when the call gave its failure value. Operations that return nothing always give true, so
  // for them only the status check in the test can fail.
  std::function<bool()> answersItsFailure;
};

// Lists the operations as calls with a null workspace and view, each compared with its own failure
// value. The caller must clear the status before each call and read it afterwards, since the
// lambdas look only at the result.
std::vector<BuiltIn> builtInAnswers() {
  // The plot transform's lambda keeps its own copy of this and checks that ox is still 1, so a
  // refused call must not overwrite its output.
  Transform2D transform{1, 2, 3, 4, 5, 6};
  return {
      {"deleteMate", [] { return deleteMate(nullptr, nullptr, 1) == kMateFailed; }},
      {"glueFaces", [] { return glueFaces(nullptr, nullptr, 1, 2) == kMateFailed; }},
      {"unglueFaces", [] { return unglueFaces(nullptr, nullptr, 1) == kMateFailed; }},
      {"mateAllDesigns", [] { return mateAllDesigns(nullptr, nullptr) == kMateFailed; }},
      {"setBaseFace", [] { return setBaseFace(nullptr, nullptr, 1, 2) == 1; }},
      {"saveFoldedState", [] { saveFoldedState(nullptr, nullptr, true); return true; }},
      {"restoreFoldedDesigns", [] { return restoreFoldedDesigns(nullptr, nullptr, false) == nullptr; }},
      {"loadDesignInto3D", [] { return loadDesignInto3D(nullptr, nullptr, nullptr) == nullptr; }},
      {"get3DPlotTransform",
       [transform]() mutable { return !get3DPlotTransform(nullptr, nullptr, &transform) && transform.ox == 1; }},
      {"zoomViewToFit", [] { zoomViewToFit(nullptr, nullptr, 100, 50, 0.1f); return true; }},
  };
}

TEST(SceneOperations, WithoutTheFoldLibraryEveryOperationRefusesWithUICSYS) {
  for (const BuiltIn& op : builtInAnswers()) {
    // Cleared on each round, or the UICSYS left by the previous operation would let this one pass.
    engineStatus().statusCode.clear();
    EXPECT_TRUE(op.answersItsFailure()) << op.name;
    EXPECT_EQ(engineStatus().statusCode, status::UICSYS) << op.name;
  }
}

// Record of the calls that reach the table's functions. Those lambdas capture nothing, so they
// write to this static list, which outlives a test and has to be cleared at the start.
std::vector<std::string>& calls() {
  static std::vector<std::string> made;
  return made;
}

TEST(SceneOperations, TheTableOfTheWorkspacesServicesTakesTheCallsItFills) {
  calls().clear();
  EngineServices services;
  // A reference, so the entries set below land in the services the workspace is built from.
  SceneOperations& fold = services.scene;
  fold.glueFaces = [](EngineContext*, EngineView*, int32_t first, int32_t second) {
    calls().push_back("glue " + std::to_string(first) + " " + std::to_string(second));
    return 0;
  };
  fold.zoomViewToFit = [](EngineContext*, EngineView*, int32_t width, int32_t height, float) {
    calls().push_back("zoom " + std::to_string(width) + "x" + std::to_string(height));
  };
  EngineContext workspace{services};
  engineStatus().statusCode.clear();
  EXPECT_EQ(glueFaces(&workspace, nullptr, 3, 4), 0);
  zoomViewToFit(&workspace, nullptr, 640, 480, 0.0f);
  EXPECT_EQ(calls(), (std::vector<std::string>{"glue 3 4", "zoom 640x480"}));
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
  // What the table leaves empty keeps its refusal.
  EXPECT_EQ(deleteMate(&workspace, nullptr, 1), kMateFailed);
  // The status was still blank after the two served calls, so this UICSYS comes from deleteMate
  // alone.
  EXPECT_EQ(engineStatus().statusCode, status::UICSYS);

  // A workspace of other services does not reach the table.
  EngineContext other{builtinServices()};
  engineStatus().statusCode.clear();
  EXPECT_EQ(glueFaces(&other, nullptr, 3, 4), kMateFailed);
  // Still the glue and the zoom from before: the refused call added no third entry.
  EXPECT_EQ(calls().size(), 2u);
}

}  // namespace scene_operations_test
}  // namespace
}  // namespace engine
