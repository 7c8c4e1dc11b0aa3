// Print sections of faces: their names, numbers and limit, and clip edges.
#include "fold/faces/face_print_sections.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/base/item.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/segment_items.h"
#include "engine/images/image_registry.h"
#include "engine/images/raster_image.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/loops.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "fold/model/face.h"
#include "fold/model/fold_check.h"
#include "fold/outlines/design_section_walk.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"

namespace fold {
namespace {
namespace face_print_sections_test {

using engine::Item;
using engine::Point2D;

// Record names are padded with blanks, so the name is cut at the first one: "F1" followed by
// blanks gives "F1". Without a blank, find returns npos and substr keeps the whole name.
std::string nameOf(const engine::ItemTreeNode* node) {
  std::string name(node->record->name.begin(), node->record->name.end());
  return name.substr(0, name.find(' '));
}

TEST(FacePrintSections, SidesAreNamedAndNumberedInTurn) {
  Face face;
  // The nodes go in as "X" and come back renamed, so the name is set by the filing. The number
  // continues within one side: the second call gets 101, while the first on the back side starts
  // at 100 again.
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
  // The class and the margin mode are the second and third arguments, stored on the record as
  // given.
  EXPECT_EQ(first->record->sectionClass, 1005);
  EXPECT_EQ(second->record->marginMode, 10);
  const engine::ItemTreeNode* back = engine::findSectionNode(face.backPrintSection, 100);
  ASSERT_TRUE(back && back->record);
  EXPECT_EQ(nameOf(back), "F1");

  Face background;
  // Without a print side the section still goes into printSection, but at the fixed number 90 and
  // named BG, below the 100 where the numbered ones begin.
  EXPECT_EQ(fileFaceGraphicSection(engine::newNamedSectionNode("X"), 1005, 10, kNoPrintSide, &background),
            90);
  const engine::ItemTreeNode* bg = engine::findSectionNode(background.printSection, 90);
  ASSERT_TRUE(bg && bg->record);
  EXPECT_EQ(nameOf(bg), "BG");

  // Past 289.99 the side is full.
  Face full;
  EXPECT_EQ(fileFaceGraphicSection(nullptr, 1005, 10, kFirstPrintSide, &full), 100);
  engine::ItemTreeNode* last = engine::newNamedSectionNode("X");
  // Only 100 and the last number are taken, yet the next filing throws: numbering goes on from the
  // highest number and does not fill the gap at 101.
  engine::defineSection(last, "F28900", kLastFaceGraphicNumber, full.printSection);
  EXPECT_THROW((void)fileFaceGraphicSection(nullptr, 1005, 10, kFirstPrintSide, &full), FoldFault);

  // Freeing the two trees of each face also covers the nodes filed above, which the test does not
  // free one by one.
  for (Face* f : {&face, &background, &full}) {
    engine::freeItemTree(&f->printSection);
    engine::freeItemTree(&f->backPrintSection);
  }
}

TEST(FacePrintSections, ClipEdgesTakeTheClipLineType) {
  engine::Item* outline = engine::makeLine({0, 0}, {10, 0});
  outline->typeCode = 1;
  engine::Item* kept = engine::makeLine({10, 0}, {10, 5});
  kept->typeCode = 99;
  engine::appendItem(&outline, kept);
  // The new edge runs from (10, 5) back to (0, 0) and closes the triangle. It is appended last,
  // and the type 1 line already in the list turns to 14 as well, while the line of type 99 keeps
  // its type.
  addClipEdge({10, 5}, {0, 0}, &outline);
  ASSERT_EQ(engine::countItems(outline), 3);
  EXPECT_EQ(outline->typeCode, 14);
  EXPECT_EQ(outline->next->typeCode, 99);
  const engine::LineItem* edge = engine::asLine(outline->next->next);
  EXPECT_EQ(edge->typeCode, 14);
  // The edge spans 10 by 5, so its length is the root of 100 + 25.
  EXPECT_NEAR(edge->geometry.length, std::sqrt(125.0f), testkit::kComputedTolerance);
  engine::freeItemList(&outline);
}

TEST(FacePrintSections, AFaceIsSplitByARegion) {
  // The face 0..10 x 0..10 against regions, areas by hand: one over its
  // right part (5..15 x 2..8: 5 x 6 inside), the same drawn out of order
  // (a gap between its pieces: its loop is found first), one around the
  // whole face (the face itself), one beside it (nothing); and, with the
  // face's own outline given out of order, the right part again.
  const struct {
    const char* what;
    bool scrambledRegion, scrambledOutline;
    std::vector<Point2D> region;
    double area;
    int loops;
  } cases[] = {
      {"over its right part", false, false, {{5, 2}, {15, 2}, {15, 8}, {5, 8}}, 30.0, 1},
      {"a region with a gap", true, false, {{5, 2}, {15, 2}, {15, 8}, {5, 8}}, 30.0, 1},
      {"around it", false, false, {{-1, -1}, {11, -1}, {11, 11}, {-1, 11}}, 100.0, 1},
      {"beside it", false, false, {{20, 0}, {30, 0}, {30, 10}, {20, 10}}, 0.0, 0},
      {"an outline with a gap", false, true, {{5, 2}, {15, 2}, {15, 8}, {5, 8}}, 30.0, 1},
  };
  for (const auto& c : cases) {
    Face face;
    face.outline = testkit::polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    // testkit::polygon is given its points as a braced list, so the four corners are spelled out;
    // a region in the table needs four points.
    Item* region = testkit::polygon({c.region[0], c.region[1], c.region[2], c.region[3]});
    // Out of order: the second piece moved to the end.
    auto scramble = [](Item** list) {
      // Pieces 1 2 3 4 become 1 3 4 2. Piece 1 of the face ends at (10, 0) but is now followed by
      // one starting at (10, 10), which is the gap. The list must hold at least two pieces.
      Item* second = (*list)->next;
      (*list)->next = second->next;
      second->next = nullptr;
      engine::appendItem(list, second);
    };
    if (c.scrambledRegion) scramble(&region);
    if (c.scrambledOutline) scramble(&face.outline);
    // Checks the setup itself: a gap must exist exactly in the scrambled cases, or those rows
    // would repeat the plain ones unnoticed.
    ASSERT_EQ(engine::chainHasGap(region) || engine::chainHasGap(face.outline),
              c.scrambledRegion || c.scrambledOutline);
    engine::Loop* loops = nullptr;
    splitFaceByRegion(&face, region, false, 0, &loops);
    int count = 0;
    double area = 0.0;
    // The areas are signed, so a loop running the wrong way round would lower the sum and fail
    // even with the right shape. With no loops the sum stays 0, as the region beside the face
    // expects.
    for (const engine::Loop* l = loops; l; l = l->next, ++count) area += engine::itemListSignedArea(l->items);
    EXPECT_EQ(count, c.loops) << c.what;
    EXPECT_NEAR(area, c.area, testkit::kChainedTolerance) << c.what;
    engine::freeLoopList(&loops);
    engine::freeItemList(&region);
    engine::freeItemList(&face.outline);
  }
}

// Two faces 10 x 10 side by side (x 0..10 and 10..20); a third face far
// off carries the interior mark.
class ImageClipping : public ::testing::Test {
 protected:
  void SetUp() override {
    // The image registry is shared by the whole process, so it is emptied before and after each
    // test to keep pictures of one test out of the next.
    engine::clearImageRegistry();
    for (Face* f : {&left, &right, &marked}) {
      // The marked face starts at x 5 and so covers 5 to 15, half of each neighbour. Only its mark
      // can keep a picture off it, not its place.
      const float x0 = f == &left ? 0.0f : f == &right ? 10.0f : 5.0f;
      const Point2D c[] = {{x0, 0}, {x0 + 10, 0}, {x0 + 10, 10}, {x0, 10}};
      // The corners run counterclockwise, and (k + 1) % 4 joins the last one back to the first, so
      // the outline is closed.
      for (int k = 0; k < 4; ++k) engine::appendLineItem(1, c[k], c[(k + 1) % 4], &f->outline);
    }
    marked.faceMark = 1;  // lies over both, but is an interior face
    // The tests pass only &left; the other two faces are reached through nextFace.
    left.nextFace = &right;
    right.nextFace = &marked;
  }
  void TearDown() override {
    for (Face* f : {&left, &right, &marked}) {
      // The faces are members of the fixture, so only the lists and trees hanging from them are
      // freed, not the faces.
      engine::freeItemList(&f->outline);
      engine::freeItemTree(&f->printSection);
      engine::freeItemTree(&f->backPrintSection);
    }
    // freeItem takes the address of an Item pointer, and picture is an ImageItem pointer, hence
    // the local copy.
    Item* p = picture;
    engine::freeItem(&p);
    engine::clearImageRegistry();
  }
  // A picture of w x h pixels at 0.1 per pixel with its bottom-left corner
  // at (x, y).
  void makePicture(int w, int h, float x, float y) {
    picture = engine::newRasterImage(w, h, 24, 254, 2);
    // Marks the pixels as decoded. The test of a picture that does not decode turns this off again
    // and leaves only stored bytes.
    picture->pixels->pixelsValid = true;
    const float pw = 0.1f * float(w), ph = 0.1f * float(h);
    // Corner order is bottom left, bottom right, top left, top right, not a walk around the box.
    // 100 x 60 pixels at (5, 2) give 10 x 6 units, so the last corner is (15, 8).
    picture->corners = {Point2D{x, y}, Point2D{x + pw, y}, Point2D{x, y + ph}, Point2D{x + pw, y + ph}};
    picture->cornerSwitch = 1;
  }

  // One picture section as the walk found it, with its clip and its image. The picture pointer is
  // borrowed from the face's tree and ends with that tree in TearDown.
  struct Shown {
    std::string name;
    int16_t sectionClass = 0;
    std::string clipName;
    int16_t clipClass = 0;
    engine::BoundingBox clipBox;
    const engine::ImageItem* picture = nullptr;
  };
  // The image sections filed on a face side.
  static std::vector<Shown> shown(const engine::ItemTreeNode* side) {
    std::vector<Shown> out;
    if (!side) return out;
    // The walk gives one flat run of entries, so a class 992 section opens a new Shown and
    // whatever follows belongs to the latest one. This relies on a section being visited before
    // its contents; the out.empty() tests skip anything met before the first picture section.
    walkDesignSection(side, [&](const engine::SectionEntry& entry, int) {
      const engine::SectionRecord* record = entry.section ? entry.section->record : nullptr;
      if (record && record->sectionClass == 992) {
        out.push_back({nameOf(entry.section), record->sectionClass});
      } else if (record && !out.empty()) {
        // The clip name is kept with its blanks, unlike the section name, so tests compare it at
        // full width.
        out.back().clipName = std::string(record->name.begin(), record->name.end());
        out.back().clipClass = record->sectionClass;
      } else if (entry.item && !out.empty() && engine::isLineKind(entry.item->kind)) {
        engine::BoundingBox b;
        engine::itemListBox(entry.item, &b);
        auto& box = out.back().clipBox;
        // The clip box grows line by line from a default BoundingBox, which must be an empty one
        // that the first line replaces; starting from zeros would pull in the origin.
        box = {std::min(box.xmin, b.xmin), std::max(box.xmax, b.xmax), std::min(box.ymin, b.ymin),
               std::max(box.ymax, b.ymax)};
      } else if (entry.item && entry.item->kind == engine::ItemKind::Image && !out.empty()) {
        EXPECT_EQ(entry.item->number, 200);
        out.back().picture = static_cast<const engine::ImageItem*>(entry.item);
      }
    });
    return out;
  }

  Face left, right, marked;
  // Made by makePicture and freed in TearDown. clipImageToFaces takes it by reference, so the
  // fixture keeps it and tests can compare its pixels with those filed on the faces.
  engine::ImageItem* picture = nullptr;
};

TEST_F(ImageClipping, APictureAcrossTwoFacesIsCroppedToEach) {
  makePicture(100, 60, 5, 2);  // x 5..15, y 2..8
  // With no outline given, the picture's own box is what gets cut. It meets the left face over x 5
  // to 10 and the right one over 10 to 15.
  clipImageToFaces(*picture, nullptr, kFirstPrintSide, &left);
  for (Face* f : {&left, &right}) {
    SCOPED_TRACE(f == &left ? "left" : "right");
    const std::vector<Shown> s = shown(f->printSection);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].name, "F1");
    EXPECT_EQ(s[0].sectionClass, 992);
    EXPECT_EQ(s[0].clipName, "CLIP      ");
    EXPECT_EQ(s[0].clipClass, 991);
    const float x0 = f == &left ? 5.0f : 10.0f;
    EXPECT_NEAR(s[0].clipBox.xmin, x0, engine::kPointTolerance);
    EXPECT_NEAR(s[0].clipBox.xmax, x0 + 5.0f, engine::kPointTolerance);
    EXPECT_NEAR(s[0].clipBox.ymin, 2.0f, engine::kPointTolerance);
    EXPECT_NEAR(s[0].clipBox.ymax, 8.0f, engine::kPointTolerance);
    ASSERT_NE(s[0].picture, nullptr);
    // Each part is 5 units wide at 0.1 per pixel, so 50 of the 100 columns; y 2 to 8 lies inside
    // both faces, so all 60 rows stay.
    EXPECT_EQ(s[0].picture->pixels->width, 50);  // half of the columns each
    EXPECT_EQ(s[0].picture->pixels->height, 60);
    // A cropped picture needs pixels of its own; cutting the shared ones would change the source
    // picture and the other face's part.
    EXPECT_NE(s[0].picture->pixels, picture->pixels);
  }
  // The marked face overlaps the whole picture, so an empty side here shows that the mark is
  // obeyed.
  EXPECT_EQ(marked.printSection, nullptr);
}

TEST_F(ImageClipping, AClockwiseOutlineInsideOneFaceKeepsTheWholePicture) {
  makePicture(20, 20, 1, 1);  // x 1..3, y 1..3
  Item* outline = nullptr;
  // The outline equals the picture's box but runs the other way round from the face. The clip must
  // still come out as x 1 to 3, not as an empty part.
  const Point2D c[] = {{1, 1}, {1, 3}, {3, 3}, {3, 1}};  // clockwise
  for (int k = 0; k < 4; ++k) engine::appendLineItem(1, c[k], c[(k + 1) % 4], &outline);
  clipImageToFaces(*picture, outline, kBackPrintSide, &left);
  const std::vector<Shown> s = shown(left.backPrintSection);
  ASSERT_EQ(s.size(), 1u);
  EXPECT_NEAR(s[0].clipBox.xmin, 1.0f, engine::kPointTolerance);
  EXPECT_NEAR(s[0].clipBox.xmax, 3.0f, engine::kPointTolerance);
  ASSERT_NE(s[0].picture, nullptr);
  EXPECT_EQ(s[0].picture->pixels, picture->pixels);  // uncropped: the picture shared
  // Only the side asked for is filled: the left face's print side stays null, as do both sides of
  // the right face, which the picture does not reach.
  EXPECT_EQ(left.printSection, nullptr);
  EXPECT_EQ(right.backPrintSection, nullptr);
  EXPECT_EQ(right.printSection, nullptr);
}

TEST_F(ImageClipping, AFaceWhosePartMissesThePictureGetsNothing) {
  makePicture(20, 20, 6, 4);  // x 6..8, on the left face only
  Item* outline = nullptr;
  const Point2D c[] = {{5, 2}, {15, 2}, {15, 8}, {5, 8}};  // over both faces
  for (int k = 0; k < 4; ++k) engine::appendLineItem(1, c[k], c[(k + 1) % 4], &outline);
  clipImageToFaces(*picture, outline, kFirstPrintSide, &left);
  EXPECT_EQ(shown(left.printSection).size(), 1u);
  // The outline does meet the right face, over x 10 to 15, but the picture ends at x 8. The side
  // must stay null, so not even an empty section or a lone clip may be filed.
  EXPECT_EQ(right.printSection, nullptr);
}

TEST_F(ImageClipping, APictureThatDoesNotDecodeIsShownWholeOnEachFace) {
  makePicture(100, 60, 5, 2);
  // Both steps are needed: with pixelsValid off and the pixel bytes gone, the three stored bytes
  // are the only source left, and they give no image to cut.
  picture->pixels->pixelsValid = false;  // stored bytes only, and they do not decode
  picture->pixels->pixels.clear();
  picture->pixels->storedKind = 3;
  picture->pixels->storedData = {1, 2, 3};
  picture->pixels->storedSize = 3;
  clipImageToFaces(*picture, nullptr, kFirstPrintSide, &left);
  for (Face* f : {&left, &right}) {
    const std::vector<Shown> s = shown(f->printSection);
    ASSERT_EQ(s.size(), 1u);
    ASSERT_NE(s[0].picture, nullptr);
    // 100 columns, not the 50 of the cropped case: each face gets the picture at full size instead
    // of losing it.
    EXPECT_EQ(s[0].picture->columns, 100);
  }
}

}  // namespace face_print_sections_test
}  // namespace
}  // namespace fold
