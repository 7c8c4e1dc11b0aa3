#include "engine/layers/part_names.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/layers/board_record.h"
#include "engine/layers/parts_table.h"
#include "tests/engine/layers/layers_fixture.h"

namespace engine {
namespace {
namespace part_names_test {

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

}  // namespace part_names_test
}  // namespace
}  // namespace engine
