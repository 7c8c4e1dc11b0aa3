// The section tree of the folded model, and designs and faces bound to
// their sections by name.
#include "fold/scene/fold_sections.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/item_filter.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "engine/variables/variable_access.h"
#include "fold/model/fold_check.h"
#include "fold/model/scene_designs.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace fold_sections_test {

using engine::ItemTreeNode;
using engine::Point2D;

// Adds short ways to look up and build sections. Section numbers are stored in hundredths, so 200
// stands for 2.00 and 10 for 0.10. Paths name one level after another, separated by colons.
class FoldSections : public testing::SceneFixture {
 protected:
  ItemTreeNode* find(ItemTreeNode* section, const char* path) {
    return engine::lookupSection(ws(), section, path);
  }
  ItemTreeNode* make(const char* name, int16_t number, ItemTreeNode* parent) {
    return engine::defineSection(engine::newNamedSectionNode(""), name, number, parent);
  }
  // A face section with an OUTSIDE holding the polygon's lines, numbered
  // from 1.00.
  void addFaceSection(ItemTreeNode* design, int k, const std::vector<Point2D>& points, int16_t lastType = 1) {
    char name[16];
    std::snprintf(name, sizeof name, "FACE%d", k);
    ItemTreeNode* face = make(name, int16_t(10 * k), design);
    ItemTreeNode* outside = make("OUTSIDE", 100, face);
    // Each line joins two neighbouring points, so n points give n - 1 lines; five points make a
    // closed square of four. The count starts at 1, so the lines are given the numbers 101, 102
    // and so on.
    for (size_t i = 1; i < points.size(); ++i) {
      engine::Item* line = engine::makeLine(points[i - 1], points[i]);
      line->number = int16_t(100 + i);
      // The last line alone gets lastType. Passing 99 there yields an outline that is closed by
      // its coordinates but ends in an open element.
      line->typeCode = i + 1 == points.size() ? lastType : 1;
      engine::insertItemInSection(ws(), line, outside, nullptr);
    }
    make("PRINT", 300, face);
  }
};

// Passing true gives a tree that already holds UNFOLDED:D1. The call also makes the root the
// current section and stores UNFOLDED as the scene section, which the later binding calls start
// from.
TEST_F(FoldSections, NewTreeHasFoldedAndUnfolded) {
  ASSERT_TRUE(initFoldSectionTree(ws(), true));
  ItemTreeNode* root = ws()->root;
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(ws()->currentSection.section, root);
  EXPECT_EQ(ws()->status, 1);
  EXPECT_EQ(engine::sectionNumberByPath(ws(), "FOLDED"), 200);
  EXPECT_EQ(engine::sectionNumberByPath(ws(), "UNFOLDED"), 300);
  EXPECT_EQ(engine::sectionNumberByPath(ws(), "UNFOLDED:D1"), 10);
  EXPECT_EQ(scene().sceneSection, find(root, "UNFOLDED"));
  EXPECT_TRUE(
      engine::isVariableDefined(&ws()->variables.store, engine::engineStatus().statusCode, "FOLD.NBASES"));
  // An existing root is never replaced: the call returns false and leaves the tree alone.
  EXPECT_FALSE(initFoldSectionTree(ws(), false));  // a tree is there already
  EXPECT_EQ(ws()->root, root);
}

// A design's section name and number come from its one-based position in the scene: position 3
// gives D3 with number 30. Binding goes by the same position, so a design can end up with another
// section once the list changes.
TEST_F(FoldSections, DesignSectionsFollowThePositionsInTheScene) {
  ASSERT_TRUE(initFoldSectionTree(ws(), false));
  SceneDesign* designs[3];
  for (SceneDesign*& d : designs) {
    d = addDesign(1);
    ASSERT_NE(addDesignSection(ws(), d), nullptr);
  }
  EXPECT_EQ(engine::sectionNumberByPath(ws(), "UNFOLDED:D1"), 10);
  EXPECT_EQ(engine::sectionNumberByPath(ws(), "UNFOLDED:D2"), 20);
  EXPECT_EQ(engine::sectionNumberByPath(ws(), "UNFOLDED:D3"), 30);
  // The middle design leaves the scene: the third is second now and binds
  // to "D2".
  ItemTreeNode* d2 = designs[1]->section;
  scene().designs->nextDesign = designs[2];
  // Cutting the link first keeps the third design out of the list that freeDesignList is given.
  designs[1]->nextDesign = nullptr;
  freeDesignList(designs[1], kFreeDesignsOnly);
  designs[2]->section = nullptr;
  // With the stored section gone, bindDesignSections has to find UNFOLDED from the root again
  // before it can look for the designs below it.
  scene().sceneSection = nullptr;
  bindDesignSections(ws());
  EXPECT_EQ(scene().sceneSection, find(ws()->root, "UNFOLDED"));
  EXPECT_EQ(designs[2]->section, d2);
  bindDesignSection(ws(), designs[0]);
  EXPECT_EQ(designs[0]->section, find(scene().sceneSection, "D1"));
}

// The lowest number present decides the step. Starting at 10, the sections count in tens, so 20 is
// followed by 30; starting at 1 they count in ones, so 2 is followed by 3. A null section gives
// 10, the number of a first design.
TEST_F(FoldSections, NextDesignNumberByTheLowestNumber) {
  ItemTreeNode* root = engine::newNamedSectionNode("");
  ItemTreeNode* tenths = make("UNFOLDED", 300, root);
  make("D1", 10, tenths);
  make("D2", 20, tenths);
  EXPECT_EQ(nextDesignSectionNumber(tenths), 30);
  ItemTreeNode* hundredths = make("OTHER", 400, root);
  make("D1", 1, hundredths);
  make("D2", 2, hundredths);
  EXPECT_EQ(nextDesignSectionNumber(hundredths), 3);
  EXPECT_EQ(nextDesignSectionNumber(nullptr), 10);
  // This root was never put into the workspace, so the test has to free it itself.
  engine::freeItemTree(&root);
}

// Binding fills the section pointers of each face by name and derives outlineState from the items:
// 1 for a closed outline, 2 for one with an open element or a gap. The design's own section is
// bound on the way.
TEST_F(FoldSections, FaceSectionsBoundWithOutlineStates) {
  ASSERT_TRUE(initFoldSectionTree(ws(), true));
  SceneDesign* design = addDesign(2);
  ItemTreeNode* d1 = find(scene().sceneSection, "D1");
  addFaceSection(d1, 1, {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}});
  addFaceSection(d1, 2, {{1, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 0}}, 99);  // closes with an open element
  bindFaceSections(ws(), design);
  EXPECT_EQ(design->section, d1);
  Face* first = design->faces;
  Face* second = first->nextFace;
  EXPECT_EQ(first->faceSection, find(d1, "FACE1"));
  EXPECT_EQ(first->outlineSection, find(d1, "FACE1:OUTSIDE"));
  EXPECT_EQ(engine::countItems(first->outline), 4);
  EXPECT_EQ(first->outlineState, 1);
  EXPECT_EQ(second->outlineState, 2);
  // addFaceSection makes OUTSIDE and PRINT below a face. Sections that do not exist simply stay
  // null and are no fault, unlike a missing FACE section.
  EXPECT_NE(first->printSection, nullptr);
  EXPECT_EQ(first->insideSection, nullptr);
  EXPECT_EQ(first->backPrintSection, nullptr);
  // A gap between two elements also gives state 2.
  engine::asLine(engine::findItem(find(d1, "FACE1:OUTSIDE"), 103))->geometry.start = {1.5f, 1};
  bindFaceSections(ws(), design);
  EXPECT_EQ(first->outlineState, 2);
  // Only this pointer is cleared, and rebindFaceSections finds the section again by the face's
  // position in the design.
  second->faceSection = nullptr;
  rebindFaceSections(ws(), design);
  EXPECT_EQ(second->faceSection, find(d1, "FACE2"));
}

// Print nodes can be held by a face while they hang in no tree. Attaching gives them their names
// and their fixed numbers, 300 for PRINT and 400 for BACKPRINT, below the face section.
TEST_F(FoldSections, PrintNodesGoBackUnderTheirFace) {
  ws()->root = engine::newNamedSectionNode("");
  Face face;
  face.faceSection = make("FACE1", 10, ws()->root);
  face.printSection = engine::newNamedSectionNode("");
  face.backPrintSection = engine::newNamedSectionNode("");
  attachPrintSections(ws(), &face);
  EXPECT_EQ(find(face.faceSection, "PRINT"), face.printSection);
  EXPECT_EQ(find(face.faceSection, "BACKPRINT"), face.backPrintSection);
  EXPECT_EQ(face.printSection->firstNumber, 300);
  EXPECT_EQ(face.backPrintSection->firstNumber, 400);
  // Already there: nothing changes.
  attachPrintSections(ws(), &face);
  EXPECT_EQ(find(face.faceSection, "PRINT"), face.printSection);
  // A FACE section that has its own PRINT keeps it; the spare node stays out.
  Face other;
  other.faceSection = make("FACE2", 20, ws()->root);
  ItemTreeNode* own = make("PRINT", 300, other.faceSection);
  other.printSection = engine::newNamedSectionNode("");
  attachPrintSections(ws(), &other);
  EXPECT_EQ(find(other.faceSection, "PRINT"), own);
  // The null parent shows that the spare node was not taken into the tree. It therefore still
  // belongs to the test, which frees it.
  EXPECT_EQ(other.printSection->parent, nullptr);
  engine::freeItemTree(&other.printSection);
}

// The design has two faces but its section holds FACE1 alone, so binding throws a FoldFault.
// Callers can tell where it came from by the label "bindface".
TEST_F(FoldSections, MissingFaceSectionIsAFoldFault) {
  ASSERT_TRUE(initFoldSectionTree(ws(), true));
  SceneDesign* design = addDesign(2);
  addFaceSection(find(scene().sceneSection, "D1"), 1, {{0, 0}, {1, 0}, {1, 1}, {0, 0}});
  try {
    bindFaceSections(ws(), design);
    // Reached only if nothing was thrown. ADD_FAILURE records the failure without leaving the
    // test, so the second case below still runs.
    ADD_FAILURE() << "no fault for a missing FACE2";
  } catch (const FoldFault& fault) {
    EXPECT_STREQ(fault.label(), "bindface");
  }
  // A design without its "D%d" section faults as well.
  SceneDesign* lost = addDesign(1);
  try {
    bindFaceSections(ws(), lost);
    ADD_FAILURE() << "no fault for a missing design section";
  } catch (const FoldFault& fault) {
    EXPECT_STREQ(fault.label(), "bindface");
  }
}

// Storing needs three things: a configuration list in the scene, a design whose sourceWorkspace
// matches, and a current section, which is set by hand here because initFoldSectionTree is not
// used.
TEST_F(FoldSections, ThumbnailItemsCopiedIntoTheirDesignSection) {
  ws()->root = engine::newNamedSectionNode("");
  ws()->currentSection.workspace = ws();
  ws()->currentSection.section = ws()->root;
  SceneDesign* design = addDesign(1);
  design->sourceWorkspace = ws();
  engine::Item* a = engine::makeLine({0, 0}, {1, 0});
  engine::Item* b = engine::makeLine({0, 0}, {0, 1});
  // Without configurations nothing is stored.
  EXPECT_EQ(storeThumbnailItems(ws(), ws(), -3, design, {a, b}), nullptr);
  scene().configurations.push_back(DesignConfigurations{design, {}});
  // The null entry is skipped and uses up no number: a becomes 100 and b becomes 101, with nothing
  // at 102.
  ItemTreeNode* section = storeThumbnailItems(ws(), ws(), -3, design, {a, nullptr, b});
  ASSERT_NE(section, nullptr);
  EXPECT_EQ(section, childNamed(find(ws()->root, "THUMB"), "D-3"));
  EXPECT_EQ(engine::sectionNumberByPath(ws(), "THUMB"), 29300);
  EXPECT_EQ(find(ws()->root, "THUMB")->record->sectionClass, 99);
  // Negative thumbnail numbers sort before positive ones. Both values seen here fit 99 + n: -3
  // gives 96, and 1 gives 100 further down.
  EXPECT_EQ(section->firstNumber, 96);
  EXPECT_NE(engine::findItem(section, 100), nullptr);
  EXPECT_NE(engine::findItem(section, 101), nullptr);
  EXPECT_EQ(engine::findItem(section, 102), nullptr);
  // Stored again: emptied first.
  section = storeThumbnailItems(ws(), ws(), -3, design, {b});
  EXPECT_EQ(section, childNamed(find(ws()->root, "THUMB"), "D-3"));
  EXPECT_EQ(section->firstNumber, 96);
  EXPECT_NE(engine::findItem(section, 100), nullptr);
  EXPECT_EQ(engine::findItem(section, 101), nullptr);
  section = storeThumbnailItems(ws(), ws(), 1, design, {b});
  EXPECT_EQ(section, childNamed(find(ws()->root, "THUMB"), "D1"));
  EXPECT_EQ(section->firstNumber, 100);
  // A design from another workspace is left alone.
  design->sourceWorkspace = nullptr;
  EXPECT_EQ(storeThumbnailItems(ws(), ws(), 2, design, {b}), nullptr);
  // The sections hold copies, which is why b could be stored several times and both lines are
  // still the test's to free.
  engine::freeItem(&a);
  engine::freeItem(&b);
}

// Small closed outlines next to a larger one are removed, while a section whose outline has a gap
// is neither measured nor removed. For a section that holds items directly, the result says
// instead whether those items leave a gap.
TEST_F(FoldSections, OnlyTheLargestFaceSectionIsKept) {
  ws()->root = engine::newNamedSectionNode("");
  auto square = [&](ItemTreeNode* parent, const char* name, int16_t number, float size, float gap) {
    ItemTreeNode* node = make(name, number, parent);
    const Point2D corners[] = {{0, 0}, {size, 0}, {size, size}, {0, size}};
    // The modulo leads the fourth side back to the first corner, so the square closes when gap is
    // 0.
    for (int i = 0; i < 4; ++i) {
      Point2D end = corners[(i + 1) % 4];
      // Just the end of the second side is pulled back. With size 2 and gap 0.5 it stops at (2,
      // 1.5), while the third side still starts at (2, 2).
      if (i == 1) end.y -= gap;  // the third side does not start there
      engine::Item* line = engine::makeLine(corners[i], end);
      line->number = int16_t(100 + i);
      engine::insertItemInSection(ws(), line, node, nullptr);
    }
  };
  ItemTreeNode* part = make("P1", 100, ws()->root);
  square(part, "F1", 10, 1.0f, 0);
  square(part, "F2", 20, 0.1f, 0);     // area 0.01
  square(part, "F3", 30, 2.0f, 0.5f);  // a gap of 0.5: passed over
  EXPECT_TRUE(keepLargestFaceSection(part, 0.1f));
  EXPECT_NE(find(part, "F1"), nullptr);
  EXPECT_EQ(find(part, "F2"), nullptr);
  EXPECT_NE(find(part, "F3"), nullptr);
  // Two real faces: both stay.
  ItemTreeNode* two = make("P2", 200, ws()->root);
  square(two, "F1", 10, 1.0f, 0);
  // This square has an area of 0.25. Unlike the one of 0.01 above, it is large enough to stay
  // beside the larger face.
  square(two, "F2", 20, 0.5f, 0);
  EXPECT_TRUE(keepLargestFaceSection(two, 0.1f));
  EXPECT_NE(find(two, "F2"), nullptr);
  // Plain items: whether they leave a gap.
  ItemTreeNode* plain = make("P3", 300, ws()->root);
  square(plain, "G1", 10, 1.0f, 0);
  EXPECT_FALSE(keepLargestFaceSection(find(plain, "G1"), 0.1f));
}

// The item-number ranges of the filter's item category, in order.
std::vector<std::pair<int16_t, int16_t>> itemRanges(const engine::ItemFilter& filter) {
  // A filter without an item category gives a null head and so an empty list. The order of the
  // chain is kept, because the cases below check where a range was inserted and not just that it
  // is there.
  std::vector<std::pair<int16_t, int16_t>> out;
  for (const engine::RangeNode* r = engine::findFilterCategory(&filter, engine::kCatItems); r;
       r = r->nextRange)
    out.emplace_back(r->low, r->high);
  return out;
}

TEST_F(FoldSections, PartFiltersHoldThePartsSectionsAndWidenToItsPrintsAndSolids) {
  // A part without a type of its own is made of every top-level section:
  // FOLDED 2.00, UNFOLDED 3.00, a front print, a back print and a solid.
  ASSERT_TRUE(initFoldSectionTree(ws(), false));
  ItemTreeNode* root = ws()->root;
  make("FRONT", 1000, root)->record->sectionClass = 8;
  make("BACK", 1100, root)->record->sectionClass = 17;
  make("SOLID", 1200, root)->record->sectionClass = 19;
  using Ranges = std::vector<std::pair<int16_t, int16_t>>;

  engine::ItemFilter part;
  engine::initItemFilter(&part);
  // Puts an old range into the category first, so the next check shows that makePartItemFilter
  // replaces the content and does not add to it.
  engine::setFilterCategoryValue(engine::kCatItems, 5, &part);
  makePartItemFilter(ws(), 1, &part);
  EXPECT_EQ(itemRanges(part), (Ranges{{200, 200}, {300, 300}, {1000, 1000}, {1100, 1100}, {1200, 1200}}));
  EXPECT_EQ(part.texts, 1);
  // Part 0 matches no sections, so the ranges of part 1 must be gone and the category empty.
  makePartItemFilter(ws(), 0, &part);
  EXPECT_TRUE(itemRanges(part).empty());

  struct Case {
    const char* what;
    Ranges selected;
    int32_t mode;
    Ranges expected;
  };
  // An added range goes right after the first matching place and not at the end: the back print
  // 1100 comes between 1000 and 300, and so does the solid 1200. A solid that a range already
  // covers, as 1200 in 1100 to 1250, is not added again.
  const Case cases[] = {
      {"front print only: the back print joins",
       {{1000, 1000}, {300, 300}},
       kPartRangesPrints,
       {{1000, 1000}, {1100, 1100}, {300, 300}}},
      {"back print only: the front print joins",
       {{1100, 1100}},
       kPartRangesPrints,
       {{1100, 1100}, {1000, 1000}}},
      {"both prints", {{1000, 1000}, {1100, 1100}}, kPartRangesPrints, {{1000, 1000}, {1100, 1100}}},
      {"no print", {{200, 200}}, kPartRangesPrints, {{200, 200}}},
      {"a solid outside the ranges",
       {{1000, 1000}, {300, 300}},
       kPartRangesSolids,
       {{1000, 1000}, {1200, 1200}, {300, 300}}},
      {"a solid inside a range", {{1100, 1250}}, kPartRangesSolids, {{1100, 1250}}},
      {"no ranges at all", {}, kPartRangesSolids, {{1200, 1200}}},
  };
  for (const Case& c : cases) {
    engine::ItemFilter selection;
    engine::initItemFilter(&selection);
    // For the case without ranges the chain stays null and is handed over like that, so the
    // widening has to cope with a filter that has no item ranges.
    engine::RangeNode* chain = nullptr;
    for (const auto& [low, high] : c.selected)
      engine::appendToRangeChain(&chain, engine::newCategoryRange(engine::kCatItems, low, high));
    engine::appendFilterCategory(&selection, chain);
    engine::ItemFilter out;
    engine::initItemFilter(&out);
    addPartSectionRanges(ws(), &selection, 1, c.mode, &out);
    EXPECT_EQ(itemRanges(out), c.expected) << c.what;
    // The result must be built from its own range nodes. Widening the selection itself would
    // change what the user selected, and both filters are reset separately below.
    EXPECT_EQ(itemRanges(selection), c.selected) << c.what << ": the selection is left as it was";
    engine::resetItemFilter(&selection);
    engine::resetItemFilter(&out);
  }
  engine::resetItemFilter(&part);
}

// The background is a copy of the outline under PRINT:BG, with the lines set to type 14 except
// those of type 99, which keep their type. Pieces that continue each other in a straight line are
// merged.
TEST_F(FoldSections, ThePrintBackgroundIsTheFaceOutlineRetyped) {
  ASSERT_TRUE(initFoldSectionTree(ws(), false));
  ItemTreeNode* design = make("D1", 10, ws()->root);
  Face face;
  face.faceSection = make("FACE1", 10, design);
  // A square whose bottom side is drawn in two pieces and whose left side
  // is a line of type 99, and a loose line off the square.
  const Point2D corners[][2] = {{{0, 0}, {1, 0}}, {{1, 0}, {2, 0}}, {{2, 0}, {2, 2}},
                                {{2, 2}, {0, 2}}, {{0, 2}, {0, 0}}, {{5, 5}, {6, 5}}};
  // slot points at the link to fill next, so lines are appended in order without a special case
  // for the first one.
  engine::Item** slot = &face.outline;
  // c has to be a reference: its address is compared with that of corners[4] to give the left side
  // type 99. A copy would never match.
  for (const auto& c : corners) {
    *slot = engine::makeLine(c[0], c[1]);
    (*slot)->typeCode = &c == &corners[4] ? 99 : 2;
    slot = &(*slot)->next;
  }
  struct Case {
    int16_t outlineState;
    int items;  // the pieces of the bottom merged; the loose line only
                // kept while the outline is not split
  };
  // Six lines with the two bottom pieces merged leave 5; with state 2 the loose line goes too and
  // 4 remain. Going back to state 0 must give 5 again, which shows that the face's own outline was
  // not cut down by the pass before.
  for (const Case c : {Case{0, 5}, Case{2, 4}, Case{0, 5}}) {
    face.outlineState = c.outlineState;
    // On the first pass the face has no print section, so the call also creates PRINT below the
    // face section and stores it in the face. Later passes find it there.
    ASSERT_TRUE(makeFacePrintBackground(ws(), &face));
    ASSERT_NE(face.printSection, nullptr);
    EXPECT_EQ(find(face.faceSection, "PRINT"), face.printSection);
    ItemTreeNode* bg = find(face.printSection, "BG");
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->firstNumber, 90);
    EXPECT_EQ(bg->record->sectionClass, 999);
    EXPECT_EQ(bg->record->marginMode, 10);
    engine::Item* items = nullptr;
    engine::collectItemNodes(bg, &items);
    int count = 0, kept = 0;
    for (engine::Item* item = items; item; item = item->next, ++count) {
      if (item->typeCode == 99)
        ++kept;
      else
        EXPECT_EQ(item->typeCode, 14);
    }
    EXPECT_EQ(count, c.items) << c.outlineState;
    EXPECT_EQ(kept, 1) << c.outlineState;
    // BG must be the single entry below PRINT after each pass. A second one would mean that the
    // old background had been left beside the new one.
    EXPECT_EQ(engine::countEntriesBetween(face.printSection, 0, 30000), 1)
        << "one background, rebuilt in place";
  }
  engine::freeItemList(&face.outline);

  // This face has no section to put a print into and just a single line as its outline. The call
  // reports false and builds nothing.
  Face loose;
  loose.outline = engine::makeLine({0, 0}, {1, 0});
  EXPECT_FALSE(makeFacePrintBackground(ws(), &loose));
  engine::freeItemList(&loose.outline);
}

// Each face of the design gets an outline node holding a copy of its
// outline, as a face found in a flat design has.
void giveOutlineNodes(SceneDesign* design) {
  for (Face* face = design->faces; face; face = face->nextFace) {
    // The node is built from a copy, so face->outline remains a separate list and is not taken
    // apart when the tree takes in the items.
    engine::Item* copy = engine::copyItemList(face->outline);
    engine::buildItemTree(&copy, 0, &face->outlineSection);
  }
}

// addDesignSections does the whole job for one design: the D section, a FACE section per face with
// its outline moved below it as OUTSIDE, the print background and the design count. Each round
// adds one design to the same tree, so numbering has to go on from the earlier ones.
TEST_F(FoldSections, DesignsAddedOneByOneGetTheirSectionsAndFaces) {
  ASSERT_TRUE(initFoldSectionTree(ws(), false));
  const int16_t expected[] = {10, 20, 30};
  for (int n = 1; n <= 3; ++n) {
    SceneDesign* design = addDesign(2);
    giveOutlineNodes(design);
    // A design of two faces has a fold between them, so folds is set here. The marker 7 is a
    // leftover value that the call must put back to 0.
    design->folds->lineItems = engine::makeLine({1, 0}, {1, 1});
    engine::asLine(design->folds->lineItems)->marker = 7;
    addDesignSections(ws(), design, nullptr);
    EXPECT_EQ(scene().designCount, n);
    char name[8];
    std::snprintf(name, sizeof name, "D%d", n);
    ItemTreeNode* section = find(scene().sceneSection, name);
    ASSERT_NE(section, nullptr) << name;
    EXPECT_EQ(design->section, section);
    EXPECT_EQ(section->firstNumber, expected[n - 1]);
    Face* second = design->faces->nextFace;
    EXPECT_EQ(second->faceSection, find(section, "FACE2"));
    EXPECT_EQ(find(section, "FACE2")->firstNumber, 20);
    EXPECT_EQ(second->outlineSection, find(section, "FACE2:OUTSIDE"));
    EXPECT_EQ(engine::countItems(second->outline), 4);
    EXPECT_EQ(second->outlineState, 1);
    EXPECT_NE(find(section, "FACE2:PRINT:BG"), nullptr);  // the print background
    EXPECT_EQ(engine::asLine(design->folds->lineItems)->marker, 0);
  }
}

// A spare node handed in with the first design is not copied but becomes UNFOLDED itself, with
// number 300, and the scene section points at that same node.
TEST_F(FoldSections, TheFirstDesignTakesTheSpareNodeAsUnfolded) {
  ws()->root = engine::newNamedSectionNode("");
  ItemTreeNode* spare = engine::newNamedSectionNode("");
  // Gives the spare some content, so that the checks at the end can tell an emptied node from one
  // that was merely renamed.
  engine::insertItemInSection(ws(), engine::makeLine({0, 0}, {1, 0}), spare, nullptr);
  SceneDesign* design = addDesign(1);
  giveOutlineNodes(design);
  addDesignSections(ws(), design, spare);
  EXPECT_EQ(scene().sceneSection, spare);
  EXPECT_EQ(find(ws()->root, "UNFOLDED"), spare);
  EXPECT_EQ(spare->firstNumber, 300);
  ASSERT_NE(design->section, nullptr);
  EXPECT_EQ(design->section->firstNumber, 10);  // the spare's line went with its content
  // The last number is 10, the number of D1, so nothing from the old content is left behind it.
  EXPECT_EQ(engine::lastEntryNumber(spare), 10);
}

// The entry X with number 1 makes this an UNFOLDED that counts in ones, so the number 60 passed in
// is followed by 61. The existing node is kept and renamed from D7 to D1 to fit the design's
// position.
TEST_F(FoldSections, RenumberingByTheLowestNumberOfUnfolded) {
  ASSERT_TRUE(initFoldSectionTree(ws(), false));
  make("X", 1, scene().sceneSection);  // lowest number 0.01
  SceneDesign* design = addDesign(1);
  design->section = make("D7", 50, scene().sceneSection);
  makeDesignSections(ws(), design, 1, 60, false);
  EXPECT_EQ(find(scene().sceneSection, "D7"), nullptr);
  ASSERT_EQ(find(scene().sceneSection, "D1"), design->section);
  EXPECT_EQ(design->section->firstNumber, 61);
  EXPECT_EQ(scene().designCount, 1);
}

// sourcePosition is a one-based position in the scene. Rebinding a copy finds its own section and,
// if the position names another design, that design's section as well.
TEST_F(FoldSections, ACopyRebindsItsSourcesSectionToo) {
  ASSERT_TRUE(initFoldSectionTree(ws(), false));
  SceneDesign* source = addDesign(1);
  SceneDesign* copy = addDesign(1);
  ASSERT_NE(addDesignSection(ws(), source), nullptr);
  ASSERT_NE(addDesignSection(ws(), copy), nullptr);
  ItemTreeNode* d1 = source->section;
  ItemTreeNode* d2 = copy->section;
  // Both pointers are cleared so that a correct value afterwards can come only from the lookup by
  // name.
  source->section = nullptr;
  copy->section = nullptr;
  copy->sourcePosition = 2;  // itself: the source is left alone
  rebindCopiedDesignSection(ws(), copy);
  EXPECT_EQ(copy->section, d2);
  EXPECT_EQ(source->section, nullptr);
  copy->sourcePosition = 1;
  rebindCopiedDesignSection(ws(), copy);
  EXPECT_EQ(source->section, d1);
}

// The faces of a copy live in the section of the design at its source
// position; an emptied section sends the walk one design back (the copy
// keeps the lowered position) down to position 1, never past the scene's
// current design; a position beyond the list or none gives its own.
TEST_F(FoldSections, ADesignSectionIsFoundByWalkingBackFromTheSourcePosition) {
  ASSERT_TRUE(initFoldSectionTree(ws(), false));
  SceneDesign* d[4];
  for (SceneDesign*& design : d) {
    design = addDesign(1);
    ASSERT_NE(addDesignSection(ws(), design), nullptr);
  }
  auto fill = [&](SceneDesign* design) {
    engine::insertItemInSection(ws(), engine::makeLine({0, 0}, {1, 0}), design->section, nullptr);
  };
  // The first two sections get an item and the other two stay empty. Whether a section is empty
  // decides if the walk stops there.
  fill(d[0]);
  fill(d[1]);
  struct Case {
    const char* what;
    int32_t position;
    bool emptySecond;
    bool current;
    ItemTreeNode* expected;
    int32_t kept;
  };
  // The expected nodes are read once, here. That works because the loop below empties and refills
  // sections in place and so keeps the nodes themselves.
  const Case cases[] = {
      {"no source position: its own", 0, false, false, d[3]->section, 0},
      {"a filled source", 2, false, false, d[1]->section, 2},
      {"beyond the list: its own", 9, false, false, d[3]->section, 9},
      {"an emptied source: one back", 2, true, false, d[0]->section, 1},
      {"an empty section at 3 walks to 1", 3, true, false, d[0]->section, 1},
      {"the current design does not walk", 3, true, true, d[2]->section, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one tree, so each sets the second section to the state it needs. Filling it
    // only when it is empty avoids piling up lines.
    if (c.emptySecond) {
      engine::clearItemNode(d[1]->section);
    } else if (engine::isNodeEmpty(d[1]->section)) {
      fill(d[1]);
    }
    // With the copy as the current design, position 3 is returned although that section is empty.
    // Otherwise the same start goes from 3 over the emptied 2 to 1, and sourcePosition is left at
    // 1.
    scene().currentDesign = c.current ? d[3] : nullptr;
    // The design is its own master here, so a position of 0 really means that there is no source;
    // the master's position is tried separately after the loop.
    d[3]->masterDesign = d[3];
    d[3]->sourcePosition = c.position;
    EXPECT_EQ(getDesignSection(ws(), d[3]), c.expected);
    EXPECT_EQ(d[3]->sourcePosition, c.kept);
  }
  // A copy made without a source position starts from its master's.
  d[3]->sourcePosition = 0;
  d[3]->masterDesign = d[0];
  EXPECT_EQ(getDesignSection(ws(), d[3]), d[0]->section);
  // The position taken from the master serves the lookup alone and is not written back to the
  // copy.
  EXPECT_EQ(d[3]->sourcePosition, 0);
  scene().currentDesign = nullptr;
  // Faces of a copy with an empty own section are bound in its source's.
  engine::ItemTreeNode* face = make("FACE1", 10, d[0]->section);
  d[3]->sourcePosition = 1;
  rebindFaceSections(ws(), d[3]);
  EXPECT_EQ(d[3]->faces->faceSection, face);
  // Looking for faces in the source must not move the copy itself: it stays bound to D4, the
  // section of its own position.
  EXPECT_EQ(d[3]->section, find(scene().sceneSection, "D4"));
}

}  // namespace fold_sections_test
}  // namespace
}  // namespace fold
