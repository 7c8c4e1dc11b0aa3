// Print sections of faces: their names, numbers and limit, and clip edges.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/item.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "fold/faces/face_print_sections.h"
#include "fold/model/face.h"
#include "fold/solver/fold_check.h"

namespace fold {
namespace {

// Record names are padded with blanks, so the text is cut at the first one; a name without blanks
// is kept whole, because find then gives npos. The node must have a record, which the tests assert
// before calling.
std::string nameOf(const engine::ItemTreeNode* node) {
  std::string name(node->record->name.begin(), node->record->name.end());
  return name.substr(0, name.find(' '));
}

// Each side counts for itself: two filings on the first side take 100 and 101, and the back side
// starts again at 100. The "X" each node arrives with gives way to F and its place on that side,
// while the class and margin mode passed in end up in the record.
TEST(FacePrintSections, SidesAreNamedAndNumberedInTurn) {
  Face face;
  EXPECT_EQ(fileFaceGraphicSection(engine::newNamedSectionNode("X"), 1005, 10, kFirstPrintSide, &face), 100);
  EXPECT_EQ(fileFaceGraphicSection(engine::newNamedSectionNode("X"), 1006, 10, kFirstPrintSide, &face), 101);
  EXPECT_EQ(fileFaceGraphicSection(engine::newNamedSectionNode("X"), 1007, 10, kBackPrintSide, &face), 100);
  ASSERT_NE(face.printSection, nullptr);
  ASSERT_NE(face.backPrintSection, nullptr);
  const engine::ItemTreeNode* first = engine::findSectionNode(face.printSection, 100);
  const engine::ItemTreeNode* second = engine::findSectionNode(face.printSection, 101);
  ASSERT_TRUE(first && second && first->record && second->record);
  EXPECT_EQ(nameOf(first), "F1");
  EXPECT_EQ(nameOf(second), "F2");
  EXPECT_EQ(first->record->sectionClass, 1005);
  EXPECT_EQ(second->record->marginMode, 10);
  const engine::ItemTreeNode* back = engine::findSectionNode(face.backPrintSection, 100);
  ASSERT_TRUE(back && back->record);
  EXPECT_EQ(nameOf(back), "F1");

  Face background;
  // A graphic for no side still goes into the face's printSection tree, but under number 90, below
  // the 100 at which the numbered graphics begin, and with the name BG.
  EXPECT_EQ(fileFaceGraphicSection(engine::newNamedSectionNode("X"), 1005, 10, kNoPrintSide, &background), 90);
  const engine::ItemTreeNode* bg = engine::findSectionNode(background.printSection, 90);
  ASSERT_TRUE(bg && bg->record);
  EXPECT_EQ(nameOf(bg), "BG");

  // Past 289.99 the side is full.
  Face full;
  // A null node is accepted and still uses up a number, here 100.
  EXPECT_EQ(fileFaceGraphicSection(nullptr, 1005, 10, kFirstPrintSide, &full), 100);
  engine::ItemTreeNode* last = engine::newNamedSectionNode("X");
  // Placing one section by hand at the last allowed number fills the side without filing every
  // graphic before it. The following call finds no number left and throws FoldFault.
  engine::defineSection(last, "F28900", kLastFaceGraphicNumber, full.printSection);
  EXPECT_THROW((void)fileFaceGraphicSection(nullptr, 1005, 10, kFirstPrintSide, &full), FoldFault);

  // The faces are locals and their section trees are released by hand, for both sides of each
  // face.
  for (Face* f : {&face, &background, &full}) {
    engine::freeItemTree(&f->printSection);
    engine::freeItemTree(&f->backPrintSection);
  }
}

// An ordinary line of type 1 is changed to type 14 and the new edge gets 14 too, while the piece
// of type 99 keeps its type.
TEST(FacePrintSections, ClipEdgesTakeTheClipLineType) {
  engine::Item* outline = engine::makeLine({0, 0}, {10, 0});
  outline->typeCode = 1;
  engine::Item* kept = engine::makeLine({10, 0}, {10, 5});
  kept->typeCode = 99;
  engine::appendItem(&outline, kept);
  // The two lines leave a gap from (10, 5) back to (0, 0). The added edge closes it as the third
  // item, with length sqrt(10 x 10 + 5 x 5) = 11.18.
  addClipEdge({10, 5}, {0, 0}, &outline);
  ASSERT_EQ(engine::countItems(outline), 3);
  EXPECT_EQ(outline->typeCode, 14);
  EXPECT_EQ(outline->next->typeCode, 99);
  const engine::LineItem* edge = engine::asLine(outline->next->next);
  EXPECT_EQ(edge->typeCode, 14);
  EXPECT_NEAR(edge->geometry.length, std::sqrt(125.0f), 1e-4f);
  engine::freeItemList(&outline);
}

}  // namespace
}  // namespace fold
