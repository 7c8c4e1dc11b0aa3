// Window moves and resizes snapping to their neighbours, to a spacing, to a
// grid step and to their own old edges, and the command texts they write.
#include "engine/item_commands/window_alignment.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/geometry/item_list.h"
#include "window_fixture.h"

namespace engine {
namespace {
namespace window_alignment_test {

using testing::WindowWorkspace;

struct Drag {
  WindowWorkspace& ws;
  WindowDragInfo record;
  ItemListEntry* selection = nullptr;
  Drag(WindowWorkspace& w, int16_t window, Point2D press, float gapX = 0, float step = 0, float tolerance = 1)
      : ws(w) {
    selection = ws.select({window});
    EXPECT_EQ(beginWindowDrag(&ws.workspace, ws.view.get(), selection, press, tolerance, step, gapX, 0, &record),
              1);
  }
  ~Drag() {
    endWindowDrag(ws.view.get(), &record);
    releaseItemList(&selection);
  }
  std::string command(Point2D cursor, float tolerance = 1, Item** feedback = nullptr) {
    std::string text;
    windowDragStep(&ws.workspace, ws.view.get(), nullptr, cursor, tolerance, "", "", &record, &text, feedback);
    return text;
  }
};

TEST(WindowAlignment, SnapToStepAndGapTexts) {
  EXPECT_FLOAT_EQ(snapToStep(0.5f, 5.0f, 52.1f), 52.1f);
  EXPECT_FLOAT_EQ(snapToStep(0.5f, 5.0f, 49.8f), 50.0f);
  EXPECT_FLOAT_EQ(snapToStep(0.5f, 5.0f, -49.8f), -50.0f);
  EXPECT_FLOAT_EQ(snapToStep(0.5f, 5.0f, 2.4f), 2.4f);
  EXPECT_EQ(signedGapText('+', 10.0f, 1.0f), "+10*#M");
  EXPECT_EQ(signedGapText('-', 12.7f, 25.4f), "-0.5*#I");
  EXPECT_EQ(signedGapText('+', 0.005f, 1.0f), "");
}

TEST(WindowAlignment, MoveSnapsToANeighboursRightEdge) {
  WindowWorkspace ws;
  ws.fileWindow(100, {0, 50, 0, 40});
  ws.fileWindow(200, {90, 150, 5, 60});
  Drag drag(ws, 100, {25, 20});
  // The right edges 0.2 apart, the boxes overlapping in y; the bottoms 0.1.
  Item* feedback = nullptr;
  EXPECT_EQ(drag.command({125.2f, 24.9f}, 1.0f, &feedback),
            "TRANS (:,1) GROUP BY XORD(HANDLEPT((:,2),9))-XORD(HANDLEPT((:,1),9)),"
            "YORD(HANDLEPT((:,2),7))-YORD(HANDLEPT((:,1),7))");
  // The outline lies exactly on the neighbour's right and top edges.
  const LineItem* first = asLine(feedback);
  ASSERT_NE(first, nullptr);
  EXPECT_FLOAT_EQ(first->geometry.start.x, 100.0f);
  EXPECT_FLOAT_EQ(first->geometry.start.y, 5.0f);
  EXPECT_EQ(first->typeCode, 14);
  int count = 0;
  for (const Item* i = feedback; i; i = i->next) ++count;
  EXPECT_EQ(count, 6);  // four sides and the two guides
  freeItemList(&feedback);
}

TEST(WindowAlignment, AFarNeighbourGivesThePlainOffset) {
  WindowWorkspace ws;
  ws.fileWindow(100, {0, 50, 0, 40});
  ws.fileWindow(200, {0, 50, 200, 240});
  Drag drag(ws, 100, {25, 20});
  EXPECT_EQ(drag.command({28, 20}), "TRANS (:,1) GROUP BY 3.000*#M,0.000*#M");
}

TEST(WindowAlignment, AGapRelationWinsWithTheSpacingText) {
  WindowWorkspace ws;
  ws.fileWindow(100, {0, 50, 0, 40});
  ws.fileWindow(200, {-60, -10, 100, 140});
  Drag drag(ws, 100, {25, 20}, 10.0f);
  Item* feedback = nullptr;
  EXPECT_EQ(drag.command({25.1f, 20}, 1.0f, &feedback),
            "TRANS (:,1) GROUP BY XORD(HANDLEPT((:,2),9))+10*#M-XORD(HANDLEPT((:,1),7)),0.000*#M");
  // The spacing guide runs from the neighbour's edge to the new edge, with
  // its two arrowheads.
  int count = 0;
  for (const Item* i = feedback; i; i = i->next) ++count;
  EXPECT_EQ(count, 4 + 1 + 4);
  freeItemList(&feedback);
}

TEST(WindowAlignment, EqualOffsetsPreferOverlappingBoxes) {
  WindowWorkspace ws;
  ws.fileWindow(100, {0, 50, 0, 40});
  ws.fileWindow(200, {60, 110, 500, 540});  // left edge 10 off, far away in y
  ws.fileWindow(300, {-40, 10, 10, 30});    // right edge 10 off, overlapping in y
  Drag drag(ws, 100, {25, 20});
  // Moving 10.3 right: the far neighbour's left edge (W's right edge on it)
  // and the near one's right edge (W's left edge on it) are both 0.3 away.
  const std::string text = drag.command({35.3f, 20});
  const std::string expected = "TRANS (:,1) GROUP BY XORD(HANDLEPT((:,3),9))-XORD(HANDLEPT((:,1),7)),";
  EXPECT_EQ(text.substr(0, expected.size()), expected);
}

TEST(WindowAlignment, ItemWindowResizeByTheGridStep) {
  WindowWorkspace ws;
  ws.fileWindow(100, {0, 40, 0, 30});
  Drag drag(ws, 100, {40, 15}, 0, 5.0f, 0.5f);
  ASSERT_EQ(drag.record.handle, 3);
  EXPECT_EQ(drag.command({52.1f, 15}, 0.5f), "CHANGE (:,1) TO WINDOW HANDLEPT((:,1),1) 52.1*#M,YORD(HANDLEPT((:,1),9))");
  EXPECT_EQ(drag.command({49.8f, 15}, 0.5f), "CHANGE (:,1) TO WINDOW HANDLEPT((:,1),1) 50*#M,YORD(HANDLEPT((:,1),9))");
  // Its own old edge attracts the moving edge.
  EXPECT_EQ(drag.command({40.3f, 15}, 0.5f),
            "CHANGE (:,1) TO WINDOW HANDLEPT((:,1),1) XORD(HANDLEPT((:,1),9)),YORD(HANDLEPT((:,1),9))");
}

TEST(WindowAlignment, ItemWindowResizeByTheTopEdge) {
  WindowWorkspace ws;
  ws.fileWindow(100, {0, 40, 0, 30});
  ws.fileWindow(200, {60, 100, 0, 52});
  Drag drag(ws, 100, {20, 30});
  ASSERT_EQ(drag.record.handle, 4);
  EXPECT_EQ(drag.command({20, 51.6f}),
            "CHANGE (:,1) TO WINDOW HANDLEPT((:,1),9) XORD(HANDLEPT((:,1),1)),YORD(HANDLEPT((:,2),1))");
}

TEST(WindowAlignment, SectionResizeNamesBorderEndsAndDependentLists) {
  WindowWorkspace ws;
  ws.panel("ASM1", 1000, {0, 100, 0, 60}, {10, 90, 10, 50});
  ws.add(WindowWorkspace::line(100, 80, 30, 88, 30));
  ws.add(WindowWorkspace::line(300, 48, 30, 52, 30));
  {
    Drag drag(ws, 1000, {100, 30});
    ASSERT_EQ(drag.record.handle, 3);
    Item* feedback = nullptr;
    EXPECT_EQ(drag.command({123, 30}, 1.0f, &feedback),
              "FILEWIN (:,10) UPDATE WINDOW END(:ASM1:BORDER,3) 123*#M,YORD(END(:ASM1:BORDER,1))"
              " DCENX (:,3) DTOX (:,1)");
    // The outline, the width text and the two dependents moved by 23 and 11.5.
    float xs[2] = {0, 0};
    int lines = 0;
    for (const Item* i = feedback; i; i = i->next)
      if (const LineItem* l = asLine(i); l && l->typeCode == 1 && lines < 2) xs[lines++] = l->geometry.start.x;
    EXPECT_FLOAT_EQ(xs[0], 48.0f + 11.5f);
    EXPECT_FLOAT_EQ(xs[1], 80.0f + 23.0f);
    freeItemList(&feedback);
  }
  // Without dependents the command carries none of the options.
  WindowWorkspace bare;
  bare.panel("ASM1", 1000, {0, 100, 0, 60}, {10, 90, 10, 50});
  Drag drag(bare, 1000, {0, 30});
  ASSERT_EQ(drag.record.handle, 2);
  EXPECT_EQ(drag.command({-20, 30}),
            "FILEWIN (:,10) UPDATE WINDOW END(:ASM1:BORDER,2) -20*#M,YORD(END(:ASM1:BORDER,4))");
}

TEST(WindowAlignment, ASectionNameThatWouldEndAReferenceGetsNoCommand) {
  // A name that would close "END(:...:BORDER,k)" early (and add a reference
  // of its own), a quote or a control byte: the drag still shows its
  // outline, but writes no command.
  for (const char* name : {"P),(:,1", "P'Q", "P\"Q", "P\x01"}) {
    WindowWorkspace ws;
    ItemTreeNode* panel = ws.addLayer(name, 1000, 910);
    ws.rectangle(ws.addLayer("BORDER", 100, 0, panel), 0, 0, 100, 60);
    ws.rectangle(ws.addLayer("WSIZE1", 200, 0, panel), 10, 10, 90, 50);
    Drag drag(ws, 1000, {100, 30});
    ASSERT_EQ(drag.record.handle, 3) << name;
    Item* feedback = nullptr;
    EXPECT_EQ(drag.command({123, 30}, 1.0f, &feedback), "") << name;
    EXPECT_NE(feedback, nullptr) << name;
    freeItemList(&feedback);
  }
  // The same panel under a plain name gets its command.
  WindowWorkspace ws;
  ItemTreeNode* panel = ws.addLayer("PQ", 1000, 910);
  ws.rectangle(ws.addLayer("BORDER", 100, 0, panel), 0, 0, 100, 60);
  ws.rectangle(ws.addLayer("WSIZE1", 200, 0, panel), 10, 10, 90, 50);
  Drag drag(ws, 1000, {100, 30});
  EXPECT_EQ(drag.command({123, 30}), "FILEWIN (:,10) UPDATE WINDOW END(:PQ:BORDER,3) 123*#M,YORD(END(:PQ:BORDER,1))");
}

TEST(WindowAlignment, SectionMoveSnapsToAFileWindowsInnerFrame) {
  WindowWorkspace ws;
  ws.panel("ASM1", 1000, {0, 100, 0, 60}, {10, 90, 10, 50});
  // A page window whose inner frame (margins 5 left, 5 right, 8 top, 4
  // bottom) starts at (205, 4).
  ws.fileWindow(100, {200, 400, 0, 300}, {5, 5, 8, 4});
  Drag drag(ws, 1000, {50, 30});
  EXPECT_EQ(drag.command({255.4f, 34.2f}),
            "TRANS (:,10) GROUP BY XORD(HANDLEPT((:,1),7))+5*#M-XORD(END(:ASM1:BORDER,4)),"
            "YORD(HANDLEPT((:,1),7))+4*#M-YORD(END(:ASM1:BORDER,4))");
}

}  // namespace window_alignment_test
}  // namespace
}  // namespace engine
