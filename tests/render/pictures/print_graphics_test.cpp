// Outline loops and print artwork made ready for face images: fragments of
// outline loops dropped, arcs of artwork groups turned into Bezier curves,
// and the graphics of a face sorted into covering fills, inner graphics,
// marks on its edge and images.
#include "render/pictures/print_graphics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/images/raster_image.h"
#include "engine/kernel/loops.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"

namespace render {
namespace {
namespace print_graphics_test {

using engine::Item;
using engine::ItemTreeNode;

// Builds small loops and section trees by hand and checks three preparations for face images:
// cleaning outline loops, turning arcs into Bezier curves, and sorting the graphics of a face. The
// loop test stands alone; the other two share the Artwork fixture, where section() hangs nodes in
// the workspace tree and add() files items under the numbers the tests later look up. The sorting
// test grows one tree step by step, so its later counts rest on the insertions made before them.
engine::Loop* loopOf(Item* items) {
  engine::Loop* loop = engine::newLoop();
  loop->items = items;
  return loop;
}

TEST(OutlineLoops, FragmentsGoAndUntouchedLoopsKeepTheirItems) {
  // Two items lying on each other, a square whose bottom is in two
  // continuing pieces, and a loop starting where the first one ends.
  Item* overlapping = nullptr;
  engine::appendItem(&overlapping, testkit::line({0, 0}, {10, 0}, testkit::kMadeLineType));
  // Runs back over the first line, so this loop ends at (0, 0), next to the start of the third
  // loop.
  engine::appendItem(&overlapping, testkit::line({10, 0}, {0, 0}, testkit::kMadeLineType));
  Item* square = nullptr;
  engine::appendItem(&square, testkit::line({20, 0}, {25, 0}, testkit::kMadeLineType));
  // Continues the piece before it in a straight line. The two could be merged into one side, yet
  // the count of 5 below shows that they stay apart when no fragment is dropped.
  engine::appendItem(&square, testkit::line({25, 0}, {30, 0}, testkit::kMadeLineType));
  engine::appendItem(&square, testkit::line({30, 0}, {30, 10}, testkit::kMadeLineType));
  engine::appendItem(&square, testkit::line({30, 10}, {20, 10}, testkit::kMadeLineType));
  engine::appendItem(&square, testkit::line({20, 10}, {20, 0}, testkit::kMadeLineType));
  engine::Loop* first = loopOf(overlapping);
  engine::Loop* second = loopOf(square);
  // Starts 0.01 beside the end of the first loop, so the two points have to be matched with a
  // tolerance, not by equality.
  engine::Loop* third = loopOf(testkit::line({0.01f, 0}, {5, 5}, testkit::kMadeLineType));
  first->next = second;
  second->next = third;
  cleanOutlineLoops(first);
  EXPECT_EQ(engine::countItems(first->items), 1) << "one of the two items lying on each other";
  EXPECT_EQ(engine::countItems(second->items), 5) << "merging alone changes nothing";
  EXPECT_EQ(third->items, nullptr) << "the loop starting at the first loop's end was taken in";
  // The three loops are still linked, the emptied third one included, so the head is enough to
  // free them.
  engine::freeLoopList(&first);
}

class Artwork : public ::testing::Test {
 protected:
  // The engine status is reached through a global function and outlasts a single test, so it is
  // cleared both here and in TearDown().
  void SetUp() override {
    engine::engineStatus().statusCode.clear();
    workspace.root = engine::newNamedSectionNode("");
  }
  void TearDown() override {
    engine::freeItemTree(&workspace.root);
    engine::engineStatus().statusCode.clear();
  }
  // A null parent means the workspace root. The class is set on the record once the section is
  // defined, and stays 0 for an ordinary group.
  ItemTreeNode* section(ItemTreeNode* parent, const char* name, int16_t number, int16_t cls = 0) {
    ItemTreeNode* s = engine::defineSection(engine::newNamedSectionNode(nullptr), name, number,
                                            parent ? parent : workspace.root);
    s->record->sectionClass = cls;
    return s;
  }
  // Takes a linked list apart and files its items one by one, numbered on from the last entry in
  // steps of 100: two items in an empty section get 100 and 200. The next pointer is read before
  // it is cleared, or the rest of the list would be lost.
  void add(ItemTreeNode* in, Item* items) {
    int16_t number = static_cast<int16_t>(engine::lastEntryNumber(in) + 100);
    while (items) {
      Item* item = items;
      items = items->next;
      item->next = nullptr;
      item->number = number;
      number = static_cast<int16_t>(number + 100);
      engine::insertItemInSection(&workspace, item, in, nullptr);
    }
  }
  // Counts through the whole subtree. Arcs are line items with a radius of 0 or more, so the kind
  // is tested before the cast, and asking for arcs of another kind gives 0.
  static int countKind(const ItemTreeNode* in, engine::ItemKind kind, bool arcs = false) {
    int n = 0;
    engine::forEachItemBelow(in, [&](const Item* item) {
      const bool arc = item->kind == engine::ItemKind::Line &&
                       static_cast<const engine::LineItem*>(item)->geometry.radius >= 0.0f;
      n += item->kind == kind && (!arcs || arc);
    });
    return n;
  }
  engine::EngineContext workspace{engine::engineServices()};
};

TEST_F(Artwork, ArcsOfArtworkGroupsBecomeBezierCurvesAndOtherGroupsStay) {
  ItemTreeNode* art = section(nullptr, "ART", 100);
  ItemTreeNode* withArc = section(art, "G1", 100);
  add(withArc, testkit::arcWithEnds({0, 0}, 4, {4, 0}, {0, 4}, float(M_PI / 2), testkit::kMadeLineType));
  add(withArc, testkit::line({0, 4}, {0, 0}, testkit::kMadeLineType));
  ItemTreeNode* plain = section(art, "G2", 200);
  add(plain, testkit::line({0, 0}, {1, 0}, testkit::kMadeLineType));
  // Remembered before the conversion, so that comparing pointers afterwards shows the group
  // without arcs was not rebuilt.
  const Item* kept = engine::findItem(plain, 100);
  ItemTreeNode* image = section(art, "I", 300, 992);
  // The arc lies one level deeper here than in G1, inside entry 100 of the group.
  ItemTreeNode* mark = section(image, "M", 100);
  add(mark, testkit::arcWithEnds({0, 0}, 2, {2, 0}, {0, 2}, float(M_PI / 2), testkit::kMadeLineType));
  PrintArtworkEntry entry;
  entry.sections[1] = art;
  convertPrintArcs(&workspace, &entry, 1);
  EXPECT_EQ(countKind(withArc, engine::ItemKind::Line, true), 0);
  EXPECT_EQ(countKind(withArc, engine::ItemKind::Bezier), 1) << "a quarter turn is one curve";
  EXPECT_EQ(countKind(withArc, engine::ItemKind::Line), 1);
  EXPECT_EQ(engine::findItem(withArc, 100)->kind, engine::ItemKind::Bezier) << "numbered from the group's start";
  EXPECT_EQ(engine::findItem(plain, 100), kept);
  EXPECT_EQ(countKind(mark, engine::ItemKind::Bezier), 1) << "a group of class 992 by its entry 1.00";
}

TEST_F(Artwork, FaceGraphicsAreSortedIntoCoveringFillsInnerGraphicsEdgeMarksAndImages) {
  Item* outline = testkit::rectangle(0, 0, 10, 10, testkit::kMadeLineType);
  ItemTreeNode* print = section(nullptr, "P", 100);
  // A fill of class 1005 over the whole face, and a small mark in its corner.
  add(section(print, "F", 100, 1005), testkit::rectangle(-1, -1, 11, 11, testkit::kMadeLineType));
  // Shares the corner (0, 0) and parts of two sides with the face outline, which makes it a mark
  // on the edge and not inner graphics.
  add(section(print, "K", 200), testkit::rectangle(0, 0, 0.5f, 0.5f, testkit::kMadeLineType));
  FaceGraphicsRegion region;
  region.outline = outline;
  region.sections[0] = print;
  FaceGraphicsClass result;
  // Starting values no count can have, so a 0 below proves that the call wrote it.
  std::int32_t inner = -1, covering = -1, fixed = -1, scaled = -1;
  float smallest = 100;
  classifyFaceGraphics(&result, region, &inner, &covering, &fixed, &scaled, &smallest, 0);
  EXPECT_EQ(covering, 1);
  EXPECT_EQ(inner, 0) << "the mark on the edge does not count";
  EXPECT_EQ(result.kind, 1005);
  // The fill measures 12 x 12 = 144, but only the 10 x 10 inside the face counts; the box ends at
  // 10 for the same reason.
  EXPECT_NEAR(result.area, 100, testkit::kChainedTolerance);
  EXPECT_EQ(result.box.xmax, 10);
  // An image group: its outline 1.00 inside the face, its image 2.00.
  ItemTreeNode* group = section(print, "I", 300, 992);
  add(section(group, "O", 100), testkit::rectangle(2, 2, 8, 8, testkit::kMadeLineType));
  auto* image = engine::newItemOf<engine::ImageItem>();
  image->rows = 4;
  // The bottom edge runs from x = 2 to 10 and the side from y = 2 to 6, so the expected 8 / 4 = 2
  // differs from the 4 / 4 = 1 the side would give.
  image->corners = {engine::Point2D{2, 2}, engine::Point2D{10, 2}, engine::Point2D{2, 6}, engine::Point2D{10, 6}};
  image->number = 200;
  engine::insertItemInSection(&workspace, image, group, nullptr);
  classifyFaceGraphics(&result, region, &inner, &covering, &fixed, &scaled, &smallest, 0);
  EXPECT_EQ(scaled, 1);
  EXPECT_EQ(fixed, 0);
  EXPECT_FLOAT_EQ(smallest, 2.0f) << "the bottom edge of 8 over 4 pixel rows";
  // The fill of class 1005 is still in the tree, but with the image present the kind is no longer
  // taken from it.
  EXPECT_EQ(result.kind, 1);
  // Kept at its own size with stored data: a fixed image.
  image->mode = 1;
  image->pixels = std::make_shared<engine::ImagePixels>();
  image->pixels->storedData = {1, 2, 3};
  classifyFaceGraphics(&result, region, &inner, &covering, &fixed, &scaled, &smallest, 0);
  EXPECT_EQ(fixed, 1);
  EXPECT_EQ(scaled, 0);
  // A line inside the face is inner graphics; the other section has none.
  add(print, testkit::line({3, 5}, {7, 5}, testkit::kMadeLineType));
  classifyFaceGraphics(&result, region, &inner, &covering, &fixed, &scaled, &smallest, 0);
  EXPECT_EQ(inner, 1);
  // Index 1 picks a section slot of the region that was never filled. The zeros also show that
  // counts start afresh with each call instead of adding up.
  classifyFaceGraphics(&result, region, &inner, &covering, &fixed, &scaled, &smallest, 1);
  EXPECT_EQ(inner + covering + fixed + scaled, 0);
  EXPECT_EQ(result.kind, 0);
  // The outline was never filed in the tree, so TearDown() does not free it.
  engine::freeItemList(&outline);
}

}  // namespace print_graphics_test
}  // namespace
}  // namespace render
