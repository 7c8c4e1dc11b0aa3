#include "engine/layers/part_names.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/context/view.h"
#include "engine/layers/board_record.h"
#include "engine/layers/parts_table.h"
#include "tests/engine/layers/layers_fixture.h"

namespace engine {
namespace {

// A canvas "JOBS.XCQ" of a design part 1, a named layout part 2 and an
// unnamed layout part 3.
struct NamedCanvas : testing::LayerWorkspace {
  NamedCanvas() {
    workspace.mode = 1;
    workspace.fileTitle = "JOBS.XCQ";
    defineGroups("STDR.P1.");
    defineGroups("STDR.P2.");
    defineGroups("STDR.P3.");
    setNumber("STDR.NPARTS", 3);
    workspace.partCount = 3;
    setText("STDR.P1.NAME$", "Carton");
    setText("STDR.P1.FNAME$", "carton.xrq");
    setNumber("STDR.P2.TYPE", 4);
    setText("STDR.P2.NAME$", "Sheet A");
    setText("STDR.P2.FNAME$", "ignored.xrq");
    setNumber("STDR.P3.TYPE", 4);
  }
};

TEST(PartNames, APartsFileIsResolvedBesideTheCanvasOrIsTheCanvasItself) {
  NamedCanvas ws;
  ws.workspace.filePath = "C:\\JOBS\\C1.XCQ";
  ws.setText("STDR.P3.FNAME$", "/data/lid.xrq");
  struct Case {
    int part;
    bool resolve;
    bool found;
    const char* file;
  };
  for (const Case& c :
       {Case{1, true, true, "C:\\JOBS\\carton.xrq"}, Case{1, false, true, "carton.xrq"},
        Case{3, true, true, "/data/lid.xrq"}, Case{2, true, true, "C:\\JOBS\\JOBS_Sheet A.MFG"},
        Case{5, true, false, "C:\\JOBS\\C1.XCQ"}, Case{0, true, true, "C:\\JOBS\\C1.XCQ"}}) {
    SCOPED_TRACE(c.part);
    std::string file;
    EXPECT_EQ(getPartFileName(&ws.workspace, c.part, c.resolve, file), c.found);
    EXPECT_EQ(file, c.file);
  }
}

TEST(PartNames, ALayoutPartAnswersItsManufacturingFile) {
  NamedCanvas ws;
  struct Case {
    int part;
    bool named;
    const char* name;
    const char* file;
  };
  const Case cases[] = {
      {1, true, "Carton", "carton.xrq"},
      {2, true, "Sheet A", "JOBS_Sheet A.MFG"},
      {3, false, "", ""},
  };
  for (const Case& c : cases) {
    std::string name = "x", file = "y";
    BoardRecord board;
    board.code = "old";
    EXPECT_EQ(getPartNames(&ws.workspace, c.part, name, &board, &file), c.named) << c.part;
    EXPECT_EQ(name, c.name) << c.part;
    EXPECT_EQ(file, c.file) << c.part;
    EXPECT_EQ(board.code, "") << c.part;  // emptied: the part has no board
  }
  std::string out = "kept";
  EXPECT_FALSE(mfgFileNameOfPart(&ws.workspace, 1, out));
  EXPECT_FALSE(mfgFileNameOfPart(nullptr, 2, out));
  EXPECT_EQ(out, "kept");
  ws.workspace.fileTitle = "jobs.mfg";
  ASSERT_TRUE(mfgFileNameOfPart(&ws.workspace, 2, out));
  EXPECT_EQ(out, "jobs_Sheet A.MFG");
}

// Making a design part current redraws the whole view; leaving or making a
// layout part current pushes its sheet's box.
TEST(PartNames, SelectingAPartMakesItCurrentAndRedrawsWhatChanged) {
  NamedCanvas ws;
  EngineContext* w = &ws.workspace;
  w->parts[2].box = BoundingBox{0, 100, 0, 50};
  w->parts[2].boxStale = 0;
  w->selectedPart = 3;
  EngineView view;
  view.changeRegion = std::make_unique<ViewChangeRegion>();
  EXPECT_FALSE(selectPart(w, &view, 1));
  EXPECT_EQ(w->currentPartNumber, 1);
  EXPECT_EQ(w->selectedPart, -1);
  float current = 0.0f;
  ASSERT_EQ(getNumberVariable(ws.variables(), "STDR.IPART", current), 1);
  EXPECT_EQ(current, 1.0f);
  EXPECT_EQ(view.changeRegion->full, 1);

  *view.changeRegion = ViewChangeRegion{};
  (void)selectPart(w, &view, 2);
  ASSERT_EQ(view.changeRegion->boxes.size(), 1u);
  EXPECT_EQ(view.changeRegion->boxes[0].xmax, 100.0f);
  EXPECT_EQ(view.changeRegion->full, 0);
  // Leaving the layout for the other layout part (without a box) pushes
  // the sheet left.
  *view.changeRegion = ViewChangeRegion{};
  (void)selectPart(w, &view, 3);
  EXPECT_EQ(view.changeRegion->boxes.size(), 1u);
  EXPECT_EQ(w->currentPartNumber, 3);
  EXPECT_FALSE(selectPart(nullptr, &view, 1));
}

}  // namespace
}  // namespace engine
