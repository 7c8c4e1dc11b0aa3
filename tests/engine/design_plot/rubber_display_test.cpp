// The ejection rubber on the screen: pieces filled in their type's or
// group's colour, the cover's grey, sheet outlines drawn as items, and the
// pieces' group numbers.
#include "engine/design_plot/rubber_display.h"
#include "engine/diemaking/rubber_numbering.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/engine_status.h"
#include "engine/geometry/line_items.h"
#include "tests/engine/design_plot/overlay_fixture.h"

namespace engine {
namespace {
namespace rubber_display_test {

class RubberDisplay : public testing::ScreenOverlayTest {
 protected:
  // A closed square piece lo..hi named `name` under the section.
  ItemTreeNode* piece(ItemTreeNode* section, const char* name, int16_t n, float lo, float hi) {
    return rectangle(section, name, n, lo, lo, hi, hi);
  }
  ItemTreeNode* rectangle(ItemTreeNode* section, const char* name, int16_t n, float x0, float y0, float x1,
                          float y1) {
    ItemTreeNode* p = t.addSection(name, n, section);
    const Point2D c[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    for (int k = 0; k < 4; ++k) {
      LineItem* side = makeLine(c[k], c[(k + 1) % 4]);
      side->typeCode = 1;
      side->number = static_cast<int16_t>(100 * (k + 1));
      t.add(side, p);
    }
    return p;
  }
};

TEST_F(RubberDisplay, PiecesAreFilledInTheirTypesColourOrTheDefault) {
  RubberDisplayOptions options;
  EXPECT_EQ(fillRubberPieces(&t.workspace, view.get(), plot.get(), identityTransform(), options, kRubberArea), 0);
  ItemTreeNode* rubber = t.addSection("RUBBER", 100);
  ItemTreeNode* type1 = t.addSection("RT1", 100, rubber);
  ItemTreeNode* type2 = t.addSection("RT2", 200, rubber);
  t.addSection("OTHER", 300, rubber);  // not a type section
  piece(type1, "R1N1", 100, 10, 20);
  piece(type1, "R2N2", 200, 30, 40);
  piece(type1, "R3N3", 300, 500, 510);  // outside the view
  piece(type2, "R4N0", 100, 60, 70);
  setNumber("RUBT.R1.COLOR", static_cast<float>(0x00FF00));
  EXPECT_EQ(fillRubberPieces(&t.workspace, view.get(), plot.get(), identityTransform(), options, kRubberArea), 3);
  EXPECT_EQ(dc.count("FillPath"), 4);  // the first fill twice
  EXPECT_EQ(brushes(0x00FF00), 3);
  EXPECT_EQ(brushes(kRubberDefaultColour), 1);  // type 2 has no colour

  // Coloured by group: group 16 takes group 1's colour.
  EXPECT_EQ(rubberGroupColour(16), rubberGroupColour(1));
  EXPECT_EQ(rubberGroupColour(1), 0x0000FFu);
  dc.clear();
  options.colourByGroup = true;
  fillRubberPieces(&t.workspace, view.get(), plot.get(), identityTransform(), options, kRubberArea);
  EXPECT_EQ(brushes(rubberGroupColour(1)), 2);
  EXPECT_EQ(brushes(rubberGroupColour(2)), 1);
  EXPECT_EQ(brushes(kRubberDefaultColour), 1);  // group 0 keeps its type's colour

  // The workspace's highlighted group stands out whatever the colouring.
  dc.clear();
  t.workspace.highlightedRubber = 2;
  fillRubberPieces(&t.workspace, view.get(), plot.get(), identityTransform(), options, kRubberArea);
  EXPECT_EQ(brushes(kRubberHighlightColour), 1);
  EXPECT_EQ(brushes(rubberGroupColour(2)), 0);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
}

TEST_F(RubberDisplay, TheCoverIsGreyWithoutATypeOfProfileThreeAndNumbersAreWrittenOnGroupedPieces) {
  RubberDisplayOptions options;
  ItemTreeNode* cover = t.addSection("COVER", 100, t.addSection("RCOVER", 100));
  piece(cover, "R1N2", 100, 10, 20);
  piece(cover, "R2N0", 200, 30, 40);   // no group: no number
  piece(cover, "R3N1", 300, 500, 510);  // outside
  EXPECT_EQ(fillRubberPieces(&t.workspace, view.get(), plot.get(), identityTransform(), options, kRubberCoverArea),
            2);
  EXPECT_EQ(brushes(kRubberCoverDefaultColour), 3);  // the first fill twice
  EXPECT_EQ(rubberTypeColour(&t.workspace, kRubberCoverArea, 0), kRubberCoverDefaultColour);
  setNumber("RUBT.R1.PROFIL", 1);
  setNumber("RUBT.R2.PROFIL", 3);
  setNumber("RUBT.R2.COLOR", static_cast<float>(0x123456));
  EXPECT_EQ(rubberTypeColour(&t.workspace, kRubberCoverArea, 0), 0x123456u);

  EXPECT_EQ(labelRubberPieces(&t.workspace, view.get(), plot.get(), identityTransform(), options, kRubberCoverArea),
            1);
  EXPECT_EQ(labelRubberPieces(&t.workspace, view.get(), plot.get(), identityTransform(), options, kRubberArea), 0);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
}

TEST_F(RubberDisplay, SheetOutlinesAreDrawnAsItemsAndLayoutSheetsTakeTheirTypeFromTheName) {
  RubberDisplayOptions options;
  ItemTreeNode* sheet = t.addSection("S1RT2", 100, t.addSection("RLAYOUT", 100));
  piece(sheet, "SHEET", 100, 5, 95);
  piece(sheet, "R1N1", 200, 10, 20);
  setNumber("RUBT.R2.COLOR", static_cast<float>(0x00AA00));
  EXPECT_EQ(fillRubberPieces(&t.workspace, view.get(), plot.get(), identityTransform(), options, kRubberLayoutArea),
            1);
  EXPECT_EQ(brushes(0x00AA00), 2);  // after the sheet's outline the first fill is drawn twice
  EXPECT_GT(lines(), 0);
}

TEST(RubberNames, GroupMarksAndNumbersKeepThePiecesLetter) {
  EXPECT_EQ(markedPieceName("R4N2B", 7), "R4Z7B     ");
  EXPECT_EQ(numberedPieceName("R4Z7B     ", 3), "R4N3B     ");
  EXPECT_EQ(markedPieceName("R5", 3), "R5Z3      ");
  EXPECT_EQ(numberedPieceName("R5Z3", 12), "R5N12     ");
}

std::string pieceName(ItemTreeNode* node) {
  std::string name(node->record->name.data(), kSectionNameLength);
  return name.substr(0, name.find_last_not_of(' ') + 1);
}

TEST_F(RubberDisplay, PiecesOfTheSameShapeAreNumberedAlikeLargestFirst) {
  ItemTreeNode* rubber = t.addSection("RUBBER", 100);
  ItemTreeNode* type1 = t.addSection("RT1", 100, rubber);
  ItemTreeNode* type2 = t.addSection("RT2", 200, rubber);
  ItemTreeNode* a = rectangle(type1, "R1", 100, 0, 0, 40, 10);
  ItemTreeNode* b = rectangle(type1, "R2N5", 200, 50, 50, 90, 60);   // a's shape, moved
  ItemTreeNode* c = rectangle(type1, "R3", 300, 0, 20, 10, 60);      // turned: another box
  ItemTreeNode* d = rectangle(type1, "R4", 400, 0, 70, 60, 80);      // the largest
  ItemTreeNode* e = rectangle(type2, "R5", 100, 0, 0, 5, 5);
  EXPECT_TRUE(ensureRubberNumbering(&t.workspace));
  // Ordered by their larger side, the first found of two equal ones last.
  EXPECT_EQ(pieceName(d), "R4N1");
  EXPECT_EQ(pieceName(c), "R3N2");
  EXPECT_EQ(pieceName(a), "R1N3");
  EXPECT_EQ(pieceName(b), "R2N3");
  EXPECT_EQ(pieceName(e), "R5N4") << "the next type numbers on";
  EXPECT_FALSE(ensureRubberNumbering(&t.workspace)) << "every piece has its number";
}

}  // namespace rubber_display_test
}  // namespace
}  // namespace engine
