// The placements of a layout part measured by the placed parts' outlines.
#include "engine/layouts/layout_placements.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/design_geometry/design_outline.h"
#include "engine/filters/range_lists.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/fill_clip.h"
#include "engine/layers/layout_parts.h"
#include "engine/layers/parts_table.h"
#include "engine/layouts/design_extents.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"
#include "platform/status_codes.h"
#include "testkit/expect_geometry.h"
#include "tests/engine/walks/walk_fixture.h"
#include "testkit/command_services.h"

namespace engine {
namespace {
namespace layout_placements_test {

using testing::TreeWorkspace;

// Layout part 4 in the container ":O2" with the placements N1P1 (part 1 as
// it is, stored box 0..1 x 0..1) and N2P1 (part 1 mirrored in x and moved
// right by 100).
struct Layout : TreeWorkspace {
  // placement() adds its sections here, so a derived fixture can point it at another layout for a
  // while.
  ItemTreeNode* layout = nullptr;
  std::vector<ItemTreeNode*> placements;
  Layout() {
    workspace.mode = 1;
    workspace.partCount = 4;
    ItemTreeNode* container = addSection("O2", 200);
    container->record->sectionClass = kPartsContainerClass;
    ItemTreeNode* p4 = addSection("P4", 100, container);
    layout = addSection("LAYOUT", 200, p4);
    // With a = -1 and ox = 100 a point x lands on 100 - x, so the outline's 5..15 becomes 85..95.
    Transform2D mirrored = identityTransform();
    mirrored.a = -1;
    mirrored.ox = 100;
    placements.push_back(placement("N1P1", 100, identityTransform()));
    placements.push_back(placement("N2P1", 200, mirrored));
  }
  // The reference item always has number 200 inside its placement section; setPlaced and the box
  // checks find it by that number.
  ItemTreeNode* placement(const char* name, int16_t n, const Transform2D& t) {
    ItemTreeNode* section = addSection(name, n, layout);
    auto* ref = static_cast<SectionItem*>(newNamedSectionItem("REF", 200));
    ref->external = 1;
    ref->fileName[0] = 'x';
    ref->partNumber = 1;
    ref->placement = t;
    // The unit box is much smaller than the cached outline, so a test can tell which of the two
    // was used.
    ref->box = BoundingBox{0, 1, 0, 1};
    add(ref, section);
    return section;
  }
  // Part 1's cached outline: a counterclockwise 10 x 20 rectangle from (5, 0).
  void cacheOutline() { workspace.parts[1].outline = boxToItemList(BoundingBox{5, 15, 0, 20}).release(); }
};

TEST(LayoutPlacements, WithoutACachedOutlineTheStoredBoxIsListed) {
  Layout l;
  // Part 1 has neither a cached outline nor geometry in this fixture, so the box stored with the
  // placement is all there is to list.
  std::vector<PlacementEntry> entries = listPlacements(&l.workspace, 4);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].part, 1);
  EXPECT_FLOAT_EQ(entries[0].box.xmax, l.placements[0]->box.xmax);
  l.cacheOutline();
  entries = listPlacements(&l.workspace, 4);
  EXPECT_FLOAT_EQ(entries[0].box.xmin, 5);
  // The centre is the middle of the new box, 0..20 in y.
  EXPECT_FLOAT_EQ(entries[0].centre.y, 10);
  EXPECT_FLOAT_EQ(entries[1].box.xmin, 85);  // mirrored: -15 + 100
  EXPECT_FLOAT_EQ(entries[1].box.xmax, 95);
  EXPECT_TRUE(listPlacements(&l.workspace, 3).empty());
}

// A layout lists at most 300 placements: all of 300, the first 300 of 301.
TEST(LayoutPlacements, ListsStopAtThreeHundredPlacements) {
  for (const int count : {300, 301}) {
    Layout l;
    // The fixture already holds two placements, so counting starts at 3 and ends with exactly
    // count of them. The step of 10 keeps the section numbers distinct and above the 200 of N2P1.
    for (int i = 3; i <= count; ++i) l.placement(("N" + std::to_string(i) + "P1").c_str(), int16_t(200 + i * 10), identityTransform());
    const std::vector<PlacementEntry> entries = listPlacements(&l.workspace, 4);
    EXPECT_EQ(entries.size(), size_t(kMaxListedPlacements)) << count;
  }
}

TEST(LayoutPlacements, PlacedOutlinesKeepTheirDirectionAndSetTheBoxes) {
  Layout l;
  l.cacheOutline();
  std::vector<Item*> outlines;
  std::vector<int> parts;
  // The outlines come back as copies in placed position, one for each placement, and the caller
  // has to free them.
  refreshPlacementOutlineBoxes(&l.workspace, l.placements, outlines, &parts);
  ASSERT_EQ(outlines.size(), 2u);
  EXPECT_EQ(parts, (std::vector<int>{1, 1}));
  // The loop takes the pointers by reference because freeItemList needs the address of the list
  // pointer.
  for (Item*& outline : outlines) {
    ASSERT_NE(outline, nullptr);
    // Mirroring alone would turn the 10 x 20 outline clockwise and give -200, so the mirrored copy
    // must have been reversed.
    EXPECT_NEAR(itemListSignedArea(outline), 200.0,
                testkit::kChainedTolerance);  // counterclockwise, mirrored or not
    freeItemList(&outline);
  }
  EXPECT_FLOAT_EQ(l.placements[1]->box.xmin, 85);
  // The box is set on the reference item inside the placement as well as on the placement section.
  EXPECT_FLOAT_EQ(findSectionNode(l.placements[1], 200)->box.xmax, 95);
  EXPECT_NEAR(layoutOutlineArea(&l.workspace, 4), 400.0, testkit::kChainedTolerance);
}

TEST(LayoutPlacements, BoxesOfThePlacementsOfOnePartAreRefreshed) {
  Layout l;
  EXPECT_TRUE(refreshPlacementBoxes(&l.workspace, l.placements, 1).empty());  // no shape: nothing changes
  l.cacheOutline();
  // The result holds positions in the vector passed in, not section numbers.
  EXPECT_EQ(refreshPlacementBoxes(&l.workspace, l.placements, 1), (std::vector<int>{0, 1}));
  EXPECT_FLOAT_EQ(l.placements[0]->box.ymax, 20);
  EXPECT_FLOAT_EQ(l.placements[1]->box.xmin, 85);
  // No placement refers to part 2, so nothing is refreshed.
  EXPECT_TRUE(refreshPlacementBoxes(&l.workspace, l.placements, 2).empty());
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
}

// A job of master sheet 4 (3 copies, two placements of part 5) and sheet 6
// (1 copy, one placement of part 5); job quantity 2, part 5 ten copies.
struct Job : Layout {
  ItemTreeNode* second = nullptr;
  Job() {
    workspace.partCount = 6;
    // Only the part number in the reference changes; the sections keep names such as N1P1, so the
    // name no longer tells the placed part.
    for (ItemTreeNode* p : placements) setPlaced(p, 5);
    ItemTreeNode* container = lookupSection(&workspace, workspace.root, "O2");
    ItemTreeNode* p6 = addSection("P6", 200, container);
    second = addSection("LAYOUT", 200, p6);
    // placement() always adds to the member layout, so that is pointed at the second sheet for one
    // call and then put back.
    ItemTreeNode* saved = layout;
    layout = second;
    setPlaced(placement("N1P5", 100, identityTransform()), 5);
    layout = saved;
    set("STDR.P4.NSHEET", 2);
    set("STDR.P4.ROTYP", 0);
    set("STDR.P4.JBQ", 2);
    set("STDR.P4.NCOPY", 3);
    set("STDR.P6.MASTER", 4);
    set("STDR.P6.NCOPY", 1);
    set("STDR.P5.NCOPY", 10);
  }
  static void setPlaced(ItemTreeNode* placement, int16_t part) {
    // Item 200 is the reference that placement() made; the lookup result is used unchecked, so
    // this suits only sections built there.
    findItemByNumber(placement, 200)->record->ref->partNumber = part;
  }
  void set(const std::string& name, float value) {
    // The groups are defined from the outside in, each with its closing dot: STDR. and then
    // STDR.P4. before the variable itself.
    for (size_t dot = name.find('.'); dot != std::string::npos; dot = name.find('.', dot + 1))
      defineVariable(&workspace.variables.store, engine::engineStatus().statusCode, name.substr(0, dot + 1));
    defineVariable(&workspace.variables.store, engine::engineStatus().statusCode, name);
    ASSERT_EQ(setNumberVariable(&workspace.variables.store, engine::engineStatus().statusCode, name, value),
              1);
  }
};

// Part 1 a 10 x 20 board with a 2 x 2 hole, part 3 a 100 x 100 board, each
// in its part section; layout part 4 places part 1 twice.
struct PlacedDesigns : Job {
  // The base constructor has already pointed the placements at part 5, so they are set back to
  // part 1 here.
  PlacedDesigns() {
    ItemTreeNode* user = addSection("U", 100, addSection("S", 50));
    ItemTreeNode* p1 = addSection("P1", 100, user);
    square(p1, 0, 0, 10, 20, 100);
    // The hole's lines start at number 500 because the outline's four lines use 100 to 400 in the
    // same section.
    square(p1, 4, 4, 6, 6, 500);
    square(addSection("P3", 300, user), 0, 0, 100, 100, 100);
    for (ItemTreeNode* p : placements) setPlaced(p, 1);
  }
  void square(ItemTreeNode* into, float x0, float y0, float x1, float y1, int16_t first) {
    const Point2D corners[] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    // The remainder leads the fourth line back to the first corner, which closes the loop.
    for (int i = 0; i < 4; ++i) {
      LineItem* line = makeLine(corners[i], corners[(i + 1) % 4]);
      line->typeCode = 1;
      line->number = static_cast<int16_t>(first + 100 * i);
      add(line, into);
    }
  }
};

// The rule length of the part selected in the current workspace: ten times
// its number; the evaluation of part 3 fails.
bool ruleLengthOfSelectedPart(const char* text, float* value) {
  // The function gets no workspace, so it depends on the caller having made the workspace current
  // and selected the part beforehand.
  const int part = getCurrentPart(currentWorkspace());
  if (std::string(text) != "#LENRULE" || part == 3) return false;
  *value = 10.0f * static_cast<float>(part);
  return true;
}

TEST(LayoutPlacements, PlacedAreaAndRuleLengthSumThePlacedDesignsOneByOne) {
  PlacedDesigns d;
  // No part is selected at the start, so the later checks can show that the selection used for
  // each design is put back.
  d.workspace.selectedPart = -1;
  EXPECT_NEAR(layoutPlacedArea(&d.workspace, 4), 2 * 196.0, 0.01);  // net area: the hole is not board
  EXPECT_EQ(d.workspace.selectedPart, -1);
  EXPECT_EQ(layoutPlacedArea(&d.workspace, 3), 0.0);  // no layout, no placements

  // The services are shared beyond this fixture, so the function is taken out again below;
  // otherwise later tests would evaluate rule lengths with it.
  testkit::editServices([](engine::EngineServices& s) { s.numberText = &ruleLengthOfSelectedPart; });
  // Part 1 answers 10 and is placed twice.
  EXPECT_NEAR(layoutRuleLength(&d.workspace, 4), 20.0, 1e-6);
  PlacedDesigns::setPlaced(d.placements[1], 3);  // fails: adds nothing
  EXPECT_NEAR(layoutRuleLength(&d.workspace, 4), 10.0, 1e-6);
  // Part 3 still counts with its full 100 x 100, since the area does not come from the evaluation
  // that fails for it: 200 - 4 + 10000.
  EXPECT_NEAR(layoutPlacedArea(&d.workspace, 4), 196.0 + 10000.0, 0.01);
  testkit::editServices([](engine::EngineServices& s) { s.numberText = nullptr; });
  EXPECT_EQ(d.workspace.selectedPart, -1);
  // No workspace was current before, and measuring must leave it so.
  EXPECT_EQ(currentWorkspace(), nullptr);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
}

TEST(DesignExtents, LoopAreasOfTheCurrentPartOrOfWhatTheCurrentLayoutPlaces) {
  PlacedDesigns d;
  d.workspace.selectedPart = 1;
  EXPECT_NEAR(designExtentValue(&d.workspace, kExtentOuterArea, nullptr), 200.0, 0.01);
  EXPECT_NEAR(designExtentValue(&d.workspace, kExtentNetArea, nullptr), 196.0, 0.01);
  // An area is divided by the square of the unit factor: 196 / 4 = 49.
  d.workspace.unitFactor = 2;  // areas in user units
  EXPECT_NEAR(designExtentValue(&d.workspace, kExtentNetArea, nullptr), 49.0, 0.01);
  d.workspace.unitFactor = 1;
  // The current layout part sums its placements (two of part 1).
  d.set("STDR.P4.TYPE", kPartTypeLayout);
  d.workspace.selectedPart = 4;
  float net = 0;
  // For a layout the outer area is returned and the net area comes through the pointer, 2 x 200
  // and 2 x 196.
  EXPECT_NEAR(designExtentValue(&d.workspace, kExtentOuterArea, &net), 400.0, 0.01);
  EXPECT_NEAR(net, 392.0, 0.01);
  EXPECT_EQ(d.workspace.selectedPart, 4);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
  // A kind this edition does not measure says so.
  EXPECT_EQ(designExtentValue(&d.workspace, 1, nullptr), 0.0f);
  EXPECT_TRUE(engineStatus().statusCode == status::UICSYS);
  // The status outlives this test, and others expect it to be blank.
  engineStatus().statusCode.clear();
}

// The outline handed back belongs to the caller, who frees it before the pointer is used for the
// next call.
TEST(DesignExtents, PartAreaFromItsClosedOutline) {
  PlacedDesigns d;
  float area = 0, net = 0;
  Item* outline = nullptr;
  ASSERT_TRUE(partAreaAndLength(&d.workspace, 1, &area, &net, &outline));
  EXPECT_NEAR(area, 200.0f, 0.01f);
  EXPECT_NEAR(net, 196.0f, 0.01f) << "less the 2 x 2 hole";
  EXPECT_NEAR(itemListLength(outline), 60.0f + 8.0f, 0.01f) << "both loops' items";
  freeItemList(&outline);
  ASSERT_TRUE(partAreaAndLength(&d.workspace, 3, &area, &net, &outline));
  EXPECT_NEAR(area, 10000.0f, 0.1f);
  freeItemList(&outline);
  // An open run 30 long beside the square of part 3 (400 long): more than
  // 2% of the outline stays open.
  ItemTreeNode* user = lookupSection(&d.workspace, lookupSection(&d.workspace, d.workspace.root, "S"), "U");
  ItemTreeNode* p3 = user ? lookupSection(&d.workspace, user, "P3") : nullptr;
  ASSERT_NE(p3, nullptr);
  // Three segments of 10 each with the fourth side left out, so this run can never close into a
  // loop.
  const Point2D run[] = {{200, 0}, {210, 0}, {210, 10}, {200, 10}};
  for (int i = 0; i < 3; ++i) {
    LineItem* line = makeLine(run[i], run[i + 1]);
    line->typeCode = 1;
    // These numbers lie above the 100 to 400 of the square's lines in the same section.
    line->number = static_cast<int16_t>(2000 + 100 * i);
    d.add(line, p3);
  }
  // The 30 open units are about 7 percent of the 430 in the section, well over the limit.
  EXPECT_FALSE(partAreaAndLength(&d.workspace, 3, &area, &net, &outline));
  // The outline is released after the failed call as well, since failure alone does not say that
  // the pointer is null.
  freeItemList(&outline);
  // A 3D workspace answers the design extent of its parts, and no outline.
  d.workspace.mode = k3DWorkspaceMode;
  EXPECT_FALSE(partAreaAndLength(&d.workspace, 1, &area, &net, &outline));
  EXPECT_EQ(outline, nullptr);
  engineStatus().statusCode.clear();
  EXPECT_FALSE(partAreaAndLength(nullptr, 1, &area, &net, &outline));
}

// The two functions use their flag in opposite ways: for listLayoutPartQuantities true means this
// one sheet, for countPlacedParts true means the whole job.
TEST(LayoutPlacements, QuantitiesOfAJobAndOfOneSheet) {
  Job j;
  std::vector<PartQuantity> all = listLayoutPartQuantities(&j.workspace, 4, false);
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].part, 5);
  // The job quantity times the part's copies, 2 x 10; it stays the same when only one sheet is
  // listed.
  EXPECT_EQ(all[0].required, 20);
  EXPECT_EQ(all[0].placed, 7);  // 2 x 3 + 1 x 1
  std::vector<PartQuantity> one = listLayoutPartQuantities(&j.workspace, 4, true);
  ASSERT_EQ(one.size(), 1u);
  // For a single sheet the placements are not multiplied by its three copies.
  EXPECT_EQ(one[0].placed, 2);
  EXPECT_EQ(one[0].required, 20);
  std::vector<int> parts, counts;
  EXPECT_EQ(countPlacedParts(&j.workspace, 4, true, parts, counts), 1);
  // Two placements on sheet 4 and one on sheet 6, again without the sheets' copies.
  EXPECT_EQ(counts, (std::vector<int>{3}));
  EXPECT_EQ(countPlacedParts(&j.workspace, 6, false, parts, counts), 1);
  EXPECT_EQ(counts, (std::vector<int>{1}));
  // Without nesting settings there are no quantities; outside a job nothing
  // is counted, placements or not.
  j.set("STDR.P4.NSHEET", 0);
  // Both links have to go: NSHEET makes sheet 4 the master of a job, and MASTER ties sheet 6 to
  // it.
  j.set("STDR.P6.MASTER", 0);
  EXPECT_EQ(countPlacedParts(&j.workspace, 4, false, parts, counts), 0);
  EXPECT_TRUE(listLayoutPartQuantities(&j.workspace, 4, false).empty());
}

TEST(LayoutPlacements, OrientationOfADesignsPlacementsIsTakenModuloHalfATurn) {
  TreeWorkspace content;
  setWorkspaceFileName(&content.workspace, "C:/designs/Box.XRQ");
  content.add(makeLine({0, 0}, {10, 10}));
  TreeWorkspace sheet;
  auto place = [&](const char* name, int16_t n, float degrees, bool mirror, ItemTreeNode* into = nullptr) {
    Transform2D t;
    rotationAboutPoint(degrees * 0.01745329f, 1.0f, Point2D{0, 0}, t);
    // Negating a and c flips the sign of the determinant, which makes the rotation a mirrored one.
    if (mirror) {
      t.a = -t.a;
      t.c = -t.c;
    }
    testing::makeExternal(sheet.addSection(name, n, into), &content.workspace, t);
  };
  // 0 and 180 degrees are the same direction modulo half a turn, so the pair counts as unmixed
  // with angle 0.
  place("A", 100, 0, false);
  place("B", 200, 180, false);
  SectionCursor cursor;
  setSectionCursor(&sheet.workspace, sheet.root(), &cursor);
  // The file name matches whatever its case, and further down the bare name without the folder is
  // enough.
  PlacementOrientation o = designPlacementOrientation(cursor, "c:/designs/box.xrq");
  EXPECT_EQ(o.count, 2);
  EXPECT_FALSE(o.mixedRotation);
  EXPECT_FALSE(o.mirrored);
  EXPECT_NEAR(o.angle, 0.0f, testkit::kChainedTolerance);
  EXPECT_EQ(designPlacementOrientation(cursor, "other.xrq").count, 0);
  // A quarter turn and a mirrored copy inside a plain section.
  ItemTreeNode* group = sheet.addSection("G", 300);
  place("C", 100, 90, false, group);
  place("D", 200, 90, true, group);
  o = designPlacementOrientation(cursor, "Box.xrq");
  // The count includes the two placements nested in the group.
  EXPECT_EQ(o.count, 4);
  EXPECT_TRUE(o.mixedMirror);
  EXPECT_FALSE(o.mixedRotation);  // inside the group both turn alike
  // This one sits beside A and B in the same section and is a quarter turn off them, which is what
  // makes the rotation mixed.
  place("E", 400, 90, false);
  o = designPlacementOrientation(cursor, "Box.xrq");
  EXPECT_TRUE(o.mixedRotation);
}

}  // namespace layout_placements_test
}  // namespace
}  // namespace engine

namespace engine {
namespace {
namespace layout_placements_test {

TEST(LayoutPlacements, TheLayoutBoxIsThatOfItsCuttingAndCreasingLines) {
  Layout l;
  float w = -1, h = -1;
  BoundingBox box;
  LineItem* rule = makeLine({-10, -5}, {30, 20});
  rule->typeCode = 1;
  rule->number = 50;
  l.add(rule, l.layout);
  // If this line were counted, xmin would be -100 instead of -10.
  LineItem* other = makeLine({-100, -100}, {-90, -90});
  other->typeCode = 34;  // outside the generic types 1..19
  other->number = 60;
  l.add(other, l.layout);
  ASSERT_TRUE(layoutBox(&l.workspace, 4, w, h, &box));
  EXPECT_FLOAT_EQ(box.xmin, -10);
  // The width runs from -10 to 30 and the height from -5 to 20.
  EXPECT_FLOAT_EQ(w, 40);
  EXPECT_FLOAT_EQ(h, 25);
  EXPECT_FALSE(layoutBox(&l.workspace, 3, w, h, &box));  // no part section
  // On failure the sizes are set to 0, so the 40 of the previous call does not linger.
  EXPECT_FLOAT_EQ(w, 0);
}

}  // namespace layout_placements_test
}  // namespace
}  // namespace engine
