// The printed sides of the graphics walk over two faces side by side: a
// margin-section line crossing both is cut at their shared edge, a back-side
// section files on the back-print sections, lines outside margin sections
// and texts lying on no face are dropped, and the background class is
// reported only by face finding's walk.
#include "fold/faces/face_graphics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/chained_string.h"
#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/segment_items.h"
#include "engine/images/image_registry.h"
#include "engine/images/raster_image.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "fold/model/face.h"
#include "fold/outlines/design_section_walk.h"
#include "testkit/geometry_kit.h"

namespace fold {
namespace {
namespace face_graphics_test {

using engine::ItemTreeNode;
using engine::Point2D;

// Callers must use the returned node, not assume it is the one created here: defineSection may
// hand back a node, and that one then gets the class and margin mode. The new node is used only
// when defineSection returns null.
ItemTreeNode* section(const char* name, int16_t number, int16_t sectionClass, int16_t marginMode,
                      ItemTreeNode* parent) {
  ItemTreeNode* node = engine::newNamedSectionNode(name);
  ItemTreeNode* defined = engine::defineSection(node, name, number, parent);
  ItemTreeNode* s = defined ? defined : node;
  s->record->sectionClass = sectionClass;
  s->record->marginMode = marginMode;
  return s;
}

void addLine(ItemTreeNode* s, int16_t type, Point2D p, Point2D q) {
  engine::Item* list = nullptr;
  engine::appendLineItem(type, p, q, &list);
  // Integer division rounds down, so the line takes the next hundred above the section's last
  // number: 200 and 250 both give 300. The number has to be set before the line is filed.
  list->number = int16_t(100 * (engine::lastItemNumber(s) / 100 + 1));
  engine::addItemToSection(list, s, nullptr);
}

struct Filed {
  int16_t sectionClass;
  std::vector<std::pair<Point2D, Point2D>> lines;
};

// The graphic sections of a face side with their lines, in order.
std::vector<Filed> filed(const ItemTreeNode* side) {
  // A null side yields an empty vector, so a face without print sections can be compared like any
  // other.
  std::vector<Filed> out;
  if (!side) return out;
  walkDesignSection(side, [&](const engine::SectionEntry& entry, int) {
    // The side's own root opens no record. Each section below it does, and a line goes to the
    // record opened last, so the result follows walk order and does not show nesting.
    if (entry.section && entry.section != side) out.push_back({entry.section->record->sectionClass, {}});
    if (const engine::LineItem* l = engine::asLine(entry.item)) {
      // Filed lines are expected to carry type 14 whatever type the design gave them; the
      // fixture's artwork goes in as types 2 and 1.
      EXPECT_EQ(l->typeCode, 14);
      if (out.empty())
        ADD_FAILURE() << "a line outside the graphic sections";
      else
        out.back().lines.push_back({l->geometry.start, l->geometry.end});
    }
  });
  return out;
}

// The tests pass only the left face to the walk and then look at both, so the right face is
// reached through nextFace. The fixture owns the design tree, the outlines and the print sections
// that the walk hangs on the faces.
class FaceGraphics : public ::testing::Test {
 protected:
  void SetUp() override {
    left.outline = testkit::rectangle(0, 0, 10, 10);
    right.outline = testkit::rectangle(10, 0, 20, 10);
    left.nextFace = &right;
    root = engine::newNamedSectionNode("D");
    // A cut outside margin sections; artwork across both faces; a back-side
    // section with artwork on the left face; a background section.
    addLine(root, 1, {1, 1}, {19, 1});
    ItemTreeNode* art = section("ART", 200, 1005, 1, root);
    // Runs from x = 5 to x = 15 so that it straddles the shared edge at x = 10 and must end up as
    // one piece on each face.
    addLine(art, 2, {5, 5}, {15, 5});
    ItemTreeNode* back = section("BACK", 300, 17, 0, root);
    // The margin mode is on this inner section, while the enclosing back-side section has 0. Its
    // line spans x 2 to 4, wholly on the left face, so the right face should get no back print.
    ItemTreeNode* backArt = section("INK", 100, 1006, 1, back);
    addLine(backArt, 1, {2, 2}, {4, 2});
    (void)section("BG", 400, 1007, 10, root);
  }
  // Also called in the middle of a test, followed by SetUp. SetUp does not reset the print
  // sections, so they have to be cleared here or a second pass would start with the first pass's
  // results.
  void TearDown() override {
    for (Face* f : {&left, &right}) {
      engine::freeItemList(&f->outline);
      engine::freeItemTree(&f->printSection);
      engine::freeItemTree(&f->backPrintSection);
    }
    engine::freeItemTree(&root);
    engine::clearImageRegistry();  // the pictures' entries
  }
  Face left, right;
  ItemTreeNode* root = nullptr;
};

TEST_F(FaceGraphics, PrintedSidesFileArtworkOnTheFacesItCrosses) {
  struct Case {
    int mode;
    int16_t printClass;
  };
  // Both modes must file the same artwork; only the reported background class differs, 1007
  // against 0.
  for (const Case c : {Case{kPrintedSide, 1007}, Case{kPrintedPartSide, 0}}) {
    SCOPED_TRACE(c.mode);
    // Starting from -1 tells a class of 0 written by the walk from a variable it never touched.
    int16_t printClass = -1, backPrintClass = -1;
    ASSERT_TRUE(collectFaceGraphics(root, &left, c.mode, &printClass, &backPrintClass));
    EXPECT_EQ(printClass, c.printClass);
    EXPECT_EQ(backPrintClass, 0);

    const std::vector<Filed> l = filed(left.printSection), r = filed(right.printSection);
    // One section and one line per face also shows that the root's cut at y = 1 was left out,
    // since it crosses both faces too.
    ASSERT_EQ(l.size(), 1u);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(l[0].sectionClass, 1005);
    ASSERT_EQ(l[0].lines.size(), 1u);
    ASSERT_EQ(r[0].lines.size(), 1u);
    // The artwork is cut where the faces meet, at x = 10.
    const float xs[] = {l[0].lines[0].first.x, l[0].lines[0].second.x, r[0].lines[0].first.x,
                        r[0].lines[0].second.x};
    // Taking the smaller and larger x of each piece keeps the check independent of the direction
    // in which a cut piece runs.
    EXPECT_NEAR(std::min(xs[0], xs[1]), 5.0f, engine::kPointTolerance);
    EXPECT_NEAR(std::max(xs[0], xs[1]), 10.0f, engine::kPointTolerance);
    EXPECT_NEAR(std::min(xs[2], xs[3]), 10.0f, engine::kPointTolerance);
    EXPECT_NEAR(std::max(xs[2], xs[3]), 15.0f, engine::kPointTolerance);

    const std::vector<Filed> lb = filed(left.backPrintSection);
    ASSERT_EQ(lb.size(), 1u);
    // The class is that of the inner artwork section, not the 17 of the back-side section around
    // it.
    EXPECT_EQ(lb[0].sectionClass, 1006);
    ASSERT_EQ(lb[0].lines.size(), 1u);
    EXPECT_NEAR(lb[0].lines[0].first.y, 2.0f, engine::kPointTolerance);
    EXPECT_EQ(right.backPrintSection, nullptr);
    // Rebuilds both faces and the design so the next mode starts clean. After the last pass this
    // leaves a fresh fixture for the framework's own TearDown.
    TearDown();
    SetUp();
  }
}

TEST_F(FaceGraphics, ABackgroundInsideTheBackSideIsTheBackPrintClass) {
  // 300 is the number SetUp gave the back-side section.
  ItemTreeNode* back = engine::findSectionNode(root, 300);
  ASSERT_NE(back, nullptr);
  (void)section("BG2", 200, 1008, 10, back);
  int16_t printClass = -1, backPrintClass = -1;
  ASSERT_TRUE(collectFaceGraphics(root, &left, kPrintedSide, &printClass, &backPrintClass));
  // The two backgrounds are kept apart by where they lie: the one directly under the root gives
  // 1007, the one inside the back side gives 1008.
  EXPECT_EQ(printClass, 1007);
  EXPECT_EQ(backPrintClass, 1008);
  // A mode of 4 is refused with false.
  EXPECT_FALSE(collectFaceGraphics(root, &left, 4, &printClass, &backPrintClass));
}

TEST_F(FaceGraphics, ATextOffEveryFaceIsDropped) {
  // Replaces SetUp's design so that the text is the only thing that could create a print section.
  engine::freeItemTree(&root);
  root = engine::newNamedSectionNode("D");
  engine::TextItem* text = engine::newItemOf<engine::TextItem>(engine::ItemKind::Text);
  text->number = 100;
  text->placement.size = 2.0f;
  // The faces together cover x 0 to 20 and y 0 to 10, so (50, 50) is clear of both.
  text->placement.position = {50.0f, 50.0f};
  engine::packStdString("AB", &text->text);
  engine::addItemToSection(text, root, nullptr);
  int16_t printClass = -1, backPrintClass = -1;
  // Dropping the text is not a failure: the call still returns true, and the faces get no section
  // at all rather than an empty one.
  ASSERT_TRUE(collectFaceGraphics(root, &left, kPrintedSide, &printClass, &backPrintClass));
  EXPECT_EQ(left.printSection, nullptr);
  EXPECT_EQ(right.printSection, nullptr);
}

TEST_F(FaceGraphics, EachLineOfATextIsPlacedOnItsOwn) {
  engine::freeItemTree(&root);
  root = engine::newNamedSectionNode("D");
  engine::TextItem* text = engine::newItemOf<engine::TextItem>(engine::ItemKind::Text);
  text->number = 100;
  text->placement.size = 1.0f;
  text->placement.position = {2.0f, 6.0f};
  engine::packStdString("AB{NL}CD", &text->text);
  engine::addItemToSection(text, root, nullptr);
  int16_t printClass = -1, backPrintClass = -1;
  ASSERT_TRUE(collectFaceGraphics(root, &left, kPrintedSide, &printClass, &backPrintClass));
  // One run a line, the second below the first; no "{NL}" drawn.
  const std::vector<Filed> runs = filed(left.printSection);
  ASSERT_EQ(runs.size(), 2u);
  // Returns the largest or smallest x or y over both ends of a run's lines. The start values of
  // -1e9 and 1e9 lie beyond any coordinate used here, so the first end replaces them.
  auto span = [](const Filed& f, bool high, bool inX) {
    float v = high ? -1e9f : 1e9f;
    for (const auto& [p, q] : f.lines)
      for (Point2D e : {p, q}) v = high ? std::max(v, inX ? e.x : e.y) : std::min(v, inX ? e.x : e.y);
    return v;
  };
  // With y growing upwards, the top of the second run must lie under the bottom of the first, so
  // the runs may not even overlap.
  EXPECT_LT(span(runs[1], true, false), span(runs[0], false, false));
  for (const Filed& f : runs) EXPECT_LT(span(f, true, true) - span(f, false, true), 2.5f);  // two characters
  EXPECT_EQ(right.printSection, nullptr);
}

TEST_F(FaceGraphics, ATextMeasuredInTheWorkspacesFontsIsSplitWhereItStands) {
  // Measured and split in the workspace's fonts, each line of a text on the
  // first side lands where the text stands.
  engine::freeItemTree(&root);
  root = engine::newNamedSectionNode("D");
  engine::TextItem* text = engine::newItemOf<engine::TextItem>(engine::ItemKind::Text);
  text->number = 100;
  text->placement.size = 1.0f;
  text->placement.position = {2.0f, 6.0f};
  engine::packStdString("AB{NL}CD", &text->text);
  engine::addItemToSection(text, root, nullptr);
  engine::EngineContext workspace{engine::engineServices()};
  // The workspace has to be constructed before the walk measures text with it, and is released
  // only after the last check.
  engine::constructWorkspace(&workspace);
  int16_t printClass = -1, backPrintClass = -1;
  ASSERT_TRUE(collectFaceGraphics(&workspace, root, &left, kPrintedSide, &printClass, &backPrintClass));
  const std::vector<Filed> runs = filed(left.printSection);
  ASSERT_EQ(runs.size(), 2u);
  // The text starts at x = 2 and two characters of size 1 stay under 2.5 wide, so strokes should
  // end before 4.5; the limits leave half a unit on each side. The second line must therefore
  // start back at the left, not continue after the first.
  for (const Filed& f : runs)
    for (const auto& [p, q] : f.lines)
      for (Point2D e : {p, q}) EXPECT_TRUE(e.x > 1.5f && e.x < 5.0f) << e.x;
  EXPECT_EQ(right.printSection, nullptr);
  engine::releaseWorkspace(&workspace);
}

// The number of image sections (class 992) of a face side.
int imageSections(const ItemTreeNode* side) {
  int n = 0;
  if (side)
    walkDesignSection(side, [&](const engine::SectionEntry& entry, int) {
      if (entry.section && entry.section->record && entry.section->record->sectionClass == 992) ++n;
    });
  return n;
}

engine::ImageItem* pictureAt(float x, float y) {
  engine::ImageItem* picture = engine::newRasterImage(20, 20, 24, 254, 2);
  picture->pixels->pixelsValid = true;
  // The corners go row by row, not round the square: lower left, lower right, upper left, upper
  // right, each side 2 long.
  picture->corners = {Point2D{x, y}, Point2D{x + 2, y}, Point2D{x, y + 2}, Point2D{x + 2, y + 2}};
  picture->cornerSwitch = 1;
  return picture;
}

TEST_F(FaceGraphics, PicturesGoToTheFacesTheirClipOutlinesCover) {
  // A picture alone over the left face, and an image section whose outline
  // (clockwise, a picture's width across x 12..18) lies on the right face.
  engine::ImageItem* alone = pictureAt(2, 2);
  alone->number = 500;
  engine::addItemToSection(alone, root, nullptr);
  ItemTreeNode* pic = section("PIC", 600, 992, 0, root);
  const Point2D c[] = {{12, 2}, {12, 8}, {18, 8}, {18, 2}};
  // The modulo closes the outline: for k = 3 the line runs from (18, 2) back to (12, 2).
  for (int k = 0; k < 4; ++k) addLine(pic, 1, c[k], c[(k + 1) % 4]);
  // Covers x 14 to 16 and y 4 to 6, inside the outline of 12 to 18 by 2 to 8.
  engine::ImageItem* framed = pictureAt(14, 4);
  framed->number = 500;
  engine::addItemToSection(framed, pic, nullptr);
  int16_t printClass = -1, backPrintClass = -1;
  ASSERT_TRUE(collectFaceGraphics(root, &left, kPrintedSide, &printClass, &backPrintClass));
  // The lone picture was filed straight under the root, yet it too arrives in a section of class
  // 992.
  EXPECT_EQ(imageSections(left.printSection), 1);
  EXPECT_EQ(imageSections(right.printSection), 1);
}

}  // namespace face_graphics_test
}  // namespace
}  // namespace fold
