// The board record read from a design's board variables, or from the
// current part's in a canvas, and the design measurements of the geometry
// information: loop areas with holes, bridged holes, rule lengths, boxes and
// the line-type legend.
#include "frontend/board_info_entries.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/bridge_set.h"
#include "frontend/design_measure_entries.h"
#include "tests/engine/layers/layers_fixture.h"

namespace engine {
namespace {
namespace board_info_entries_test {

TEST(BoardInfoEntries, ReadsTheDesignsBoardTrimmedAndCut) {
  testing::LayerWorkspace ws;
  ws.setNumber("DBREC.BOARD.KEYID", 42);
  ws.setNumber("DBREC.BOARD.STATUS", 1);
  ws.setNumber("DBREC.BOARD.L1ID", 7);
  ws.setText("BOARD.BRD$", "  C-FLUTE 32  ");
  ws.setText("BOARD.BDD$", "Brown kraft");
  ws.setText("BOARD.TST$", "ECT32XYZ");  // longer than the field
  ws.setNumber("BOARD.CAL", 3.9f);
  ws.setNumber("BOARD.WGHARA", 500000.0f);
  ws.setText("BRD.LIN1.BRD$", "K200");
  ws.setNumber("BRD.LIN1.COLOR", 3);
  ws.setText("BRD.MED2.FLU$", "B");
  ws.setText("BRD.OIMG$", "kraft.png");
  ws.setNumber("BRD.WOPT", 2);

  BoardInfoRecord r;
  ASSERT_EQ(engineReadBoardInfo(&ws.workspace, r), 0);
  EXPECT_EQ(r.keyId, 42);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.code, "C-FLUTE 32");
  EXPECT_EQ(r.description, "Brown kraft");
  EXPECT_EQ(r.testCode, "ECT32X");  // 6 characters and the terminator
  EXPECT_FLOAT_EQ(r.calliper, 3.9f);
  EXPECT_FLOAT_EQ(r.weightPerArea, 500000.0f);
  EXPECT_EQ(r.liners[0].id, 7);
  EXPECT_EQ(r.liners[0].code, "K200");
  EXPECT_EQ(r.liners[0].colour, 3);
  EXPECT_EQ(r.liners[1].colour, -1);  // a missing colour
  EXPECT_EQ(r.mediums[1].flute, "B");
  EXPECT_EQ(r.outsideImage, "kraft.png");
  EXPECT_EQ(r.edgeOption, 2);
  EXPECT_TRUE(BoardInfoHasPapers(r));
}

TEST(BoardInfoEntries, ACanvasPartReadsUnderItsRecordPrefix) {
  testing::LayerWorkspace ws;
  ws.workspace.mode = 1;
  ws.setNumber("STDR.NPARTS", 2);
  ws.setNumber("STDR.IPART", 2);
  ws.setText("BOARD.BRD$", "DESIGN");
  ws.setNumber("DB2.BOARD.KEYID", 5);
  ws.setNumber("DB2.BOARD.STATUS", 0);
  ws.setText("DB2.BOARD.BRD$", "PART TWO");
  ws.setText("DB2.BRD.LIN1.BRD$", "T150");

  BoardInfoRecord r;
  ASSERT_EQ(engineReadBoardInfo(&ws.workspace, r), 0);
  EXPECT_EQ(r.keyId, 5);
  EXPECT_EQ(r.code, "PART TWO");
  EXPECT_EQ(r.liners[0].code, "T150");
}

// A design without a database record (the sample carton) reads as an empty
// board: the record is made first, so its key and status exist.
TEST(BoardInfoEntries, ADesignWithoutItsRecordReadsAsAnEmptyBoard) {
  testing::LayerWorkspace ws;
  ws.setText("BOARD.BRD$", "X");
  BoardInfoRecord r;
  r.liners[2].id = 77;
  EXPECT_EQ(engineReadBoardInfo(&ws.workspace, r), 0);
  EXPECT_EQ(r.keyId, 0);
  EXPECT_EQ(r.code, "X");
  EXPECT_EQ(r.liners[2].id, 0);  // the made record holds the id, as 0
  EXPECT_EQ(r.outsideColour, -1);
  EXPECT_FALSE(BoardInfoHasPapers(r));
  EXPECT_EQ(engineReadBoardInfo(nullptr, r), 1);
}

// A 100 x 50 outline of cut lines with a 10 x 10 hole (its bottom side
// bridged when asked) and a 100 long crease across.
struct MeasuredDesign : testing::LayerWorkspace {
  explicit MeasuredDesign(bool bridgedHole) {
    int n = 100;
    auto line = [&](float x1, float y1, float x2, float y2, int type) {
      auto* item = newItemOf<LineItem>();
      item->number = int16_t(n);
      n += 100;
      item->typeCode = int16_t(type);
      item->geometry.start = {x1, y1};
      item->geometry.end = {x2, y2};
      item->geometry.length = std::hypot(x2 - x1, y2 - y1);
      add(item);
      return item;
    };
    line(0, 0, 100, 0, 1);
    line(100, 0, 100, 50, 1);
    line(0, 50, 100, 50, 1);  // reversed: joined end to end either way
    line(0, 50, 0, 0, 1);
    LineItem* bottom = line(40, 20, 50, 20, 1);
    line(50, 20, 50, 30, 1);
    line(50, 30, 40, 30, 1);
    line(40, 30, 40, 20, 1);
    line(0, 40, 100, 40, 2);
    if (bridgedHole) {
      auto* set = new BridgeSet;
      set->refCount = 1;
      set->bridgeMode = 1;
      set->bridgeCount = 2;
      bottom->bridgeMode = 1;
      bottom->bridges = set;
    }
  }
};

TEST(DesignMeasureEntries, LoopAreasSubtractHolesAndTellBridgedOnes) {
  MeasuredDesign ws(true);
  float gross = 0, net = 0;
  engineDesignLoopAreas(&ws.workspace, nullptr, 0, gross, net);
  EXPECT_NEAR(gross, 5000.0f, 0.01f);
  EXPECT_NEAR(net, 4900.0f, 0.01f);
  float lessUnbridged = 0, bridged = 0;
  ASSERT_TRUE(engineBridgedHoleAreas(&ws.workspace, nullptr, 0, lessUnbridged, bridged));
  EXPECT_NEAR(lessUnbridged, 5000.0f, 0.01f);
  EXPECT_NEAR(bridged, 100.0f, 0.01f);
  // Over the item limit the bridged areas are refused.
  EXPECT_FALSE(engineBridgedHoleAreas(&ws.workspace, nullptr, 4, lessUnbridged, bridged));
  EXPECT_EQ(bridged, 0.0f);
}

TEST(DesignMeasureEntries, LengthsBoxesAndLegendByLineType) {
  MeasuredDesign ws(false);
  EXPECT_NEAR(engineLineTypeLength(&ws.workspace, nullptr, "1"), 340.0f, 0.01f);
  EXPECT_NEAR(engineLineTypeLength(&ws.workspace, nullptr, "2"), 100.0f, 0.01f);
  EXPECT_NEAR(engineLineTypeLength(&ws.workspace, nullptr, "1..9,13"), 440.0f, 0.01f);
  BoundingBox box;
  engineLineTypeBox(&ws.workspace, nullptr, "1", box);
  EXPECT_FLOAT_EQ(box.xmax - box.xmin, 100.0f);
  EXPECT_FLOAT_EQ(box.ymax - box.ymin, 50.0f);
  engineLineTypeBox(&ws.workspace, nullptr, "300", box);
  EXPECT_FLOAT_EQ(box.xmin, 0.0f);  // none: a zero box
  EXPECT_FLOAT_EQ(box.xmax, 0.0f);

  ws.setText("TYPES.TP1.NAME$", "Cut");
  const auto rows = engineBuildLineTypeLegend(&ws.workspace, nullptr, false);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].name, "Cut");
  EXPECT_NEAR(rows[0].length, 340.0f, 0.01f);
  EXPECT_EQ(rows[1].name, "type 2");
}

TEST(DesignMeasureEntries, LineTypeListsReadRangesAndSkipRubbish) {
  const auto list = parseLineTypeList("1..9,13,x,223..224");
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0], std::make_pair(1, 9));
  EXPECT_EQ(list[1], std::make_pair(13, 13));
  EXPECT_EQ(list[2], std::make_pair(223, 224));
}

}  // namespace board_info_entries_test
}  // namespace
}  // namespace engine
