// Clip outlines of a face's pictures refilled with the face's own outline,
// directly and when a face is added to a folded design.
#include "fold/faces/clip_sections.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "fold/faces/added_faces.h"
#include "fold/model/face.h"
#include "fold/model/scene_design.h"
#include "fold/scene/fold_sections.h"
#include "testkit/geometry_kit.h"

namespace fold {
namespace {
namespace clip_sections_test {

using engine::Item;
using engine::ItemTreeNode;
using engine::LineItem;
using engine::Point2D;

// Gathers the section's lines in the order the tree walk meets them, skipping items that are not
// lines. The pointers are borrowed from the tree, so the list has to be built again after a
// refill.
std::vector<const LineItem*> linesIn(ItemTreeNode* section) {
  std::vector<const LineItem*> lines;
  engine::forEachItemBelow(section, [&](const Item* item) {
    if (const LineItem* line = engine::asLine(item)) lines.push_back(line);
  });
  return lines;
}

// The items are numbered 100, 200, 300 and so on in list order. Subtype 3 and marker 1 differ from
// the zeros expectOutline demands, so a refill that copied them unchanged would fail there.
Item* square(float x0, float y0, float x1, float y1) {
  Item* list = testkit::rectangle(x0, y0, x1, y1, {.subtype = 3, .marker = 1});
  int16_t number = 100;
  for (Item* item = list; item != nullptr; item = item->next, number = int16_t(number + 100))
    item->number = number;
  return list;
}

class ClipSections : public ::testing::Test {
 protected:
  // The root has to exist before any test calls sub with it as the parent.
  void SetUp() override {
    ws.root = engine::newNamedSectionNode("");
    ws.currentSection.workspace = &ws;
    ws.currentSection.section = ws.root;
  }
  // Goes on with the node defineSection returns, not the one handed in, and sets the class on that
  // node's record.
  ItemTreeNode* sub(ItemTreeNode* parent, const char* name, int16_t number, int16_t cls = 0) {
    ItemTreeNode* node = engine::defineSection(engine::newNamedSectionNode(name), name, number, parent);
    node->record->sectionClass = cls;
    return node;
  }
  // A picture section "F%d" as face finding files one: its clip outline
  // (a 100 x 100 square of line type 14) and, at 2.00, what stands for the
  // picture.
  ItemTreeNode* pictureSection(ItemTreeNode* side, const char* name, int16_t number) {
    ItemTreeNode* node = sub(side, name, number);
    ItemTreeNode* clip = sub(node, "CLIP", 100, 991);
    Item* outline = square(0, 0, 100, 100);
    for (Item* i = outline; i; i = i->next) {
      i->typeCode = 14;
      i->subtype = 0;
      engine::asLine(i)->marker = 0;
    }
    // Each item is cut from the chain before it is inserted, so next is read first; otherwise the
    // rest of the outline would be lost.
    while (outline) {
      Item* next = outline->next;
      outline->next = nullptr;
      engine::insertItemInSection(&ws, outline, clip, nullptr);
      outline = next;
    }
    // One of the clip's lines also has number 200 but type 14, so a later check for type 1 tells
    // the picture's line from the clip's.
    engine::insertItemInSection(&ws, testkit::line({20, 20}, {80, 80}, {.number = 200}), node, nullptr);
    node->record->sectionClass = engine::kClassImageFrame;
    return node;
  }
  // Compares start points only, in walk order from (x0, y0) by way of (x1, y0), so a right shape
  // that starts at another corner or runs the other way fails.
  static void expectOutline(ItemTreeNode* clip, float x0, float y0, float x1, float y1, const char* what) {
    const std::vector<const LineItem*> lines = linesIn(clip);
    // Stops here on a wrong count, since the loop below indexes four lines. The assertion leaves
    // only this helper; the calling test runs on.
    ASSERT_EQ(lines.size(), 4u) << what;
    const Point2D corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_NEAR(lines[i]->geometry.start.x, corners[i].x, engine::kPointTolerance) << what << i;
      EXPECT_NEAR(lines[i]->geometry.start.y, corners[i].y, engine::kPointTolerance) << what << i;
      EXPECT_EQ(lines[i]->typeCode, 14) << what;
      EXPECT_EQ(lines[i]->subtype, 0) << what;
      EXPECT_EQ(lines[i]->marker, 0) << what;
      // Numbers must rise strictly along the outline, whatever their values or step.
      if (i > 0) EXPECT_GT(lines[i]->number, lines[i - 1]->number) << what;
    }
  }
  // Declared before the reference below, which is bound to *owned; members are initialised in
  // declaration order.
  engine::WorkspacePtr owned = engine::makeWorkspace(engine::engineServices());
  engine::EngineContext& ws = *owned;
};

TEST_F(ClipSections, EachPictureOfTheSideIsClippedToTheFace) {
  ItemTreeNode* faceSection = sub(ws.root, "FACE1", 10);
  Face face;
  face.outline = square(10, 10, 40, 30);
  face.printSection = sub(faceSection, "PRINT", 300);
  face.backPrintSection = sub(faceSection, "BACKPRINT", 400);
  ItemTreeNode* first = pictureSection(face.printSection, "F1", 100);
  // Stands between two picture sections, so the check on F3 also shows that a section without a
  // clip does not end the pass.
  ItemTreeNode* plain = sub(face.printSection, "F2", 101);
  engine::insertItemInSection(&ws, testkit::line({1, 1}, {2, 2}, {.number = 100}), plain, nullptr);
  ItemTreeNode* second = pictureSection(face.printSection, "F3", 102);
  ItemTreeNode* back = pictureSection(face.backPrintSection, "F1", 100);

  // Side 0 refills the clips under printSection, and side 1 those under backPrintSection.
  fillClipSections(&ws, &face, 0);
  expectOutline(childNamed(first, "CLIP"), 10, 10, 40, 30, "F1");
  expectOutline(childNamed(second, "CLIP"), 10, 10, 40, 30, "F3");
  EXPECT_EQ(engine::findItem(first, 200)->typeCode, 1) << "the picture stays";
  EXPECT_EQ(linesIn(plain).size(), 1u) << "a section without a clip is left";
  expectOutline(childNamed(back, "CLIP"), 0, 0, 100, 100, "the back untouched");
  for (const Item* i = face.outline; i; i = i->next) EXPECT_EQ(i->typeCode, 1) << "the outline is copied";

  fillClipSections(&ws, &face, 1);
  expectOutline(childNamed(back, "CLIP"), 10, 10, 40, 30, "back");

  // Without an outline, or without the section, nothing changes.
  Face bare;
  // Shares the print section but has no outline, so the clips must keep the 10 to 40 by 10 to 30
  // rectangle from the first fill.
  bare.printSection = face.printSection;
  engine::freeItemList(&face.outline);
  // A different size from the earlier outline, so a refill by mistake would show as a 5 x 5 clip.
  face.outline = square(0, 0, 5, 5);
  fillClipSections(&ws, &bare, 0);
  expectOutline(childNamed(first, "CLIP"), 10, 10, 40, 30, "no outline");
  Face noSection;
  noSection.outline = face.outline;
  fillClipSections(&ws, &noSection, 0);
  // The outline is only borrowed from face, so it is let go before face's list is freed.
  noSection.outline = nullptr;
  engine::freeItemList(&face.outline);
}

// A face added to a design takes the pictures over it with their clip
// outlines made its own; the pictures it was given keep theirs.
TEST_F(ClipSections, AnAddedFaceClipsItsPicturesToItself) {
  SceneDesign design;
  design.section = sub(ws.root, "D1", 10);
  // Not defined under the workspace root, so the test frees this tree itself at the end.
  ItemTreeNode* given = engine::newNamedSectionNode("PRINT");
  ItemTreeNode* source = pictureSection(given, "F1", 100);
  Face* face = addGussetFace(&ws, &design, square(10, 10, 30, 30), given, nullptr, false);
  ASSERT_NE(face, nullptr);
  ASSERT_NE(face->printSection, nullptr);
  ItemTreeNode* copied = childNamed(face->printSection, "F1");
  ASSERT_NE(copied, nullptr);
  expectOutline(childNamed(copied, "CLIP"), 10, 10, 30, 30, "the new face's");
  // Still 100 x 100, which shows that the face's clip was refilled in a copy and not in the given
  // tree.
  expectOutline(childNamed(source, "CLIP"), 0, 0, 100, 100, "the given one's");
  // The print section must also be found by name under the face's own section, not just through
  // the pointer.
  EXPECT_EQ(engine::lookupSection(&ws, face->faceSection, "PRINT"), face->printSection);
  freeFaceList(&design.faces);
  engine::freeItemTree(&given);
}

}  // namespace clip_sections_test
}  // namespace
}  // namespace fold
