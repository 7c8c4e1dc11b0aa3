// The design view's geometry manager on the sample carton in the running
// program: each edit one undo step of the engine with its logged line, the
// selection kept in the step, a failing body still closing the step, the
// lines' texts, and the view closing cleanly after an edit drew.
#include <gtest/gtest.h>

#include <string>

#include "engine/context/workspace.h"
#include "engine/undo/undo_records.h"
#include "testkit/sample_designs.h"
#include "tests/ui/tools/carton_view.h"
#include "ui/app/ui_helpers.h"
#include "ui/viewcore/geometry_mgr.h"
#include "ui/views/des_geometry_mgr.h"

namespace tools_test {
namespace {
namespace geometry_mgr_test {

int groupCount(engine::EngineContext* workspace) {
  int n = 0;
  for (engine::UndoGroup* g = engine::newestUndoGroup(workspace); g; g = g->next) ++n;
  return n;
}

// The carton with its sections outside any layer section, as these edits
// name them ("(:CUT,3)").
class GeometryManager : public CartonView {
 protected:
  GeometryManager() {
    designFile_ = folder_ + "/CARTON.XRQ";
    testkit::writeFileBytes(designFile_, testkit::writeCartonInTopSections());
  }
};

TEST(GeometryLines, QuotingDoublesApostrophesAndLeavesAnEmptyLineEmpty) {
  struct Case {
    const char* line;
    bool quoted;
    const char* text;
  };
  const Case cases[] = {
      {"a'b", true, "'a''b'"},
      {"", true, ""},
      {"CHANGE (:CUT,1) TO 'x'", true, "'CHANGE (:CUT,1) TO ''x'''"},
      {"DEL (:CUT,1)\nDEL ALL", false, ""},  // a line that could split the command
  };
  for (const Case& c : cases) {
    std::string quoted;
    EXPECT_EQ(QuoteGeometryLine(c.line, quoted), c.quoted) << c.line;
    if (c.quoted) {
      EXPECT_EQ(quoted, c.text) << c.line;
    }
  }
}

TEST_F(GeometryManager, ExecuteGivesTheLineTypeItsPointSizeOrAngle) {
  struct Case {
    int type, size;
    const char* part;
  };
  const Case cases[] = {
      {1, 255, " poi 1.5"},          // the stored 255 is 1.5 points
      {1, 3, " poi 3"},
      {12, 3, " poi 0"},             // a line type without a point size (class 2)
      {268, 3, " vangle 45.00 bridge 0"},  // a bevel type: the angle in the number format
  };
  for (const Case& c : cases) EXPECT_EQ(views::LineSizePart(c.type, c.size, 45.0), c.part) << c.type;
}

TEST_F(GeometryManager, AnEditIsOneUndoStepWithItsLoggedLineAndTheSelection) {
  engine::EngineContext* workspace = view_->GetWorkspace();
  const int before = groupCount(workspace);
  // The selection (the carton's title, item 1 of the top section) is kept
  // with the step.
  view_->GetSelection()->SelectByText("1", nullptr);
  ASSERT_FALSE(view_->GetSelection()->IsEmpty());
  int error = -1;
  EXPECT_EQ(view_->RunUndoableGeometry("DELete (:CUT,3)", 1, 0, &error), 1);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(groupCount(workspace), before + 1);
  engine::UndoGroup* step = engine::newestUndoGroup(workspace);
  ASSERT_NE(step, nullptr);
  ASSERT_NE(step->records, nullptr);
  EXPECT_EQ(step->records->commandText, "DELete (:CUT,3)");
  ASSERT_EQ(step->selectionTexts.size(), 1u);
  EXPECT_EQ(step->selectionTexts[0], "(:CARTON,1.00)");
  EXPECT_TRUE(boxes().empty());
  // The view closes with the fixture: the deletion drew nothing that waits
  // for a device context that is gone.
}

TEST_F(GeometryManager, AFailingBodyStillClosesTheStepAndSaysWhy) {
  engine::EngineContext* workspace = view_->GetWorkspace();
  int error = 0;
  // Texts are not made in this edition: the engine refuses the line.
  EXPECT_EQ(view_->RunUndoableGeometry("TEXt (0,0) 'a'", 1, 0, &error), 0);
  EXPECT_EQ(error, 1);
  EXPECT_TRUE(boxes().empty()) << "with an error flag nothing shows";
  EXPECT_EQ(workspace->undo.recording, 0) << "endundo ran";
  // Without an error flag the command error shows the line, without its
  // "loggeom".
  EXPECT_EQ(view_->RunUndoableWithItems("TEXt (0,0) 'a'", 0, 1), 0);
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_NE(boxes()[0].find("'TEXt (0,0) ''a'''"), std::string::npos) << boxes()[0];
  EXPECT_EQ(boxes()[0].find("loggeom"), std::string::npos) << boxes()[0];
  EXPECT_EQ(workspace->undo.recording, 0);
  // The next edit opens a step of its own again.
  const int before = groupCount(workspace);
  EXPECT_EQ(view_->RunUndoableGeometry("DELete (:CUT,4)", 1, 0, &error), 1);
  EXPECT_EQ(groupCount(workspace), before + 1);
}

TEST_F(GeometryManager, WithoutALayerSectionNoItemCommandRuns) {
  // The carton's items lie in named sections, not in the layer sections
  // new items go to: no reference is announced and nothing runs.
  std::string reference = "x";
  EXPECT_EQ(view_->LogItemCommand(&reference, nullptr, "DELete (:CUT,3)", 0), 0);
  EXPECT_TRUE(reference.empty());
  EXPECT_EQ(view_->RunUndoable("DELete (:CUT,3)", 0, 0), 0);
  EXPECT_TRUE(boxes().empty());
}

}  // namespace geometry_mgr_test
}  // namespace
}  // namespace tools_test
