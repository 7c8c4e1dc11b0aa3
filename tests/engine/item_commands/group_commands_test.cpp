// Grouping, list copies into a section, deleting groups and embedded files,
// and the undo records of copies, through command text on a written design.
#include "engine/base/engine_status.h"
#include "engine/item_commands/group_commands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/base/chained_string.h"
#include "engine/context/workspace_services.h"
#include "engine/geometry/item_list.h"
#include "engine/item_commands/list_copy.h"
#include "engine/layers/parts_table.h"
#include "engine/session/engine_state.h"
#include "engine/undo_commands/undo_commands.h"
#include "engine/variables/variable_access.h"
#include "engine/images/image_registry.h"
#include "engine/images/raster_image.h"
#include "item_fixture.h"
#include "testkit/expect_geometry.h"
#include "testkit/command_services.h"

namespace engine {
namespace {
namespace group_commands_test {

using GroupTest = ItemCommandTest;

std::string nameOf(const ItemTreeNode* section) {
  std::string name(section->record->name.data(), section->record->name.size());
  return name.substr(0, name.find_last_not_of(' ') + 1);
}

TEST_F(GroupTest, GroupMovesTheSelectionIntoANamedSectionAtTheNextNumber) {
  load(sample(), 2000, 100);
  ASSERT_EQ(run("GROUP 1..3 SNAME PANEL"), "");
  ItemTreeNode* group = findSectionNode(top(), 2000);
  ASSERT_NE(group, nullptr);
  ASSERT_NE(group->record, nullptr);
  EXPECT_EQ(nameOf(group), "PANEL");
  EXPECT_EQ(group->record->sectionClass, 1000);
  // The items keep their numbers inside the group and leave the section.
  EXPECT_EQ(numbers(group), (std::vector<int>{100, 200, 300}));
  EXPECT_FALSE(hasEntry(top(), 100));
  EXPECT_EQ(view->viewItemNumber, 2100);
  // The same name again is made unique.
  ASSERT_EQ(run("GROUP 4 SNAME PANEL"), "");
  EXPECT_NE(nameOf(findSectionNode(top(), 2100)), "PANEL");
  // Nothing selected: refused, nothing made.
  EXPECT_EQ(run("GROUP"), "UIKMSL");
  EXPECT_FALSE(hasEntry(top(), 2200));
}

// One selected section is reused as the group: it takes the class, and the
// new name only when that ends in a character up to "9". Items moved into a
// new group are numbered again from 1.00 by the step for their count.
TEST_F(GroupTest, OneSelectedSectionIsTheGroupAndItemsAreNumberedAgain) {
  load(sample(), 2000, 100);
  ASSERT_EQ(run("GROUP 10 SNAME PANEL CLASS 7"), "");
  EXPECT_EQ(nameOf(child("A")), "A");
  EXPECT_EQ(child("A")->record->sectionClass, 1007);
  EXPECT_FALSE(hasEntry(top(), 2000));
  ASSERT_EQ(run("GROUP 11 SNAME PANEL2"), "");
  ASSERT_NE(findSectionNode(top(), 1100), nullptr);
  EXPECT_EQ(nameOf(findSectionNode(top(), 1100)), "PANEL2");
  EXPECT_EQ(findSectionNode(top(), 1100)->record->sectionClass, 1000);
  ASSERT_EQ(run("GROUP 5..7"), "");
  ItemTreeNode* group = findSectionNode(top(), 2000);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(numbers(group), (std::vector<int>{100, 200, 300}));
  EXPECT_FLOAT_EQ(lineAt(group, 100)->geometry.start.x, 5.0f);
}

// A picture moved into a group, or replaced by its transformed copy, keeps
// its data and its one registry use: the copy takes the use the original
// gives back.
TEST_F(GroupTest, PicturesMovedOrReplacedKeepTheirData) {
  const struct {
    const char* command;
    int section;  // where the picture ends up (0: the top section)
    int number;
  } cases[] = {{"GROUP 15", 2000, 100}, {"TRANSFORM 15 REVERSE BY 5,0", 0, 1500}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    load(sample(), 2000, 100);
    ImageItem* image = newRasterImage(4, 4, 8, 100, 2);
    ASSERT_NE(image, nullptr);
    image->pixels->pixelsValid = true;
    image->pixels->pixels[5] = 77;
    registerImage(false, *image);
    image->number = 1500;
    insertItemInSection(&workspace, image, top(), nullptr);
    const std::shared_ptr<ImagePixels> picture = image->pixels;
    ASSERT_EQ(picture->useCount, 1);
    ASSERT_EQ(run(c.command), "");
    ItemTreeNode* holder = c.section ? findSectionNode(top(), static_cast<int16_t>(c.section)) : top();
    ASSERT_NE(holder, nullptr);
    ImageItem* moved = asImage(findItem(holder, static_cast<int16_t>(c.number)));
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->pixels, picture);
    EXPECT_TRUE(picture->pixelsValid);
    ASSERT_EQ(picture->pixels.size(), 16u);
    EXPECT_EQ(picture->pixels[5], 77);
    EXPECT_EQ(sharedEntry(*moved), picture.get());
    EXPECT_GE(picture->useCount, 1);
  }
}

bool touches(const LineItem* a, const LineItem* b) {
  auto same = [](Point2D p, Point2D q) { return std::fabs(p.x - q.x) < 1e-4f && std::fabs(p.y - q.y) < 1e-4f; };
  const SegmentGeom& s = a->geometry;
  const SegmentGeom& t = b->geometry;
  return same(s.end, t.start) || same(s.end, t.end) || same(s.start, t.start) || same(s.start, t.end);
}

TEST_F(GroupTest, ChainedGroupIsClass1000OnlyForOneChain) {
  testkit::DesignWriter d("TOP");
  d.number(100);
  // Items 1..4: a closed square written out of order; 5: a line far off;
  // 6..8: three lines of a second outline.
  d.items().moveTo(0, 0).lineTo(1, 0).moveTo(0, 1).lineTo(0, 0).moveTo(1, 0).lineTo(1, 1).moveTo(1, 1).lineTo(0, 1);
  d.items().moveTo(5, 5).lineTo(6, 5);
  d.items().moveTo(10, 0).lineTo(11, 0).lineTo(11, 1).lineTo(10, 1);
  load(d, 2000, 100);
  ASSERT_EQ(run("GROUP 1..4 ITEMREF 20 SC 0"), "");
  ItemTreeNode* square = findSectionNode(top(), 2000);
  ASSERT_NE(square, nullptr);
  EXPECT_EQ(square->record->sectionClass, 1000);
  // Chain order: each line meets the one before it.
  const std::vector<int> inSquare = numbers(square);
  ASSERT_EQ(inSquare.size(), 4u);
  for (size_t i = 1; i < inSquare.size(); ++i)
    EXPECT_TRUE(touches(lineAt(square, inSquare[i - 1]), lineAt(square, inSquare[i]))) << i;
  // Two separate pieces: two chains, class 0.
  ASSERT_EQ(run("GROUP 5..8 ITEMREF 21 SC 0"), "");
  EXPECT_EQ(findSectionNode(top(), 2100)->record->sectionClass, 0);
  // "CLAss" gives the class as it stands.
  ASSERT_EQ(run("GROUP 20 ITEMREF 22 CLASS 7"), "");
  EXPECT_EQ(findSectionNode(top(), 2200)->record->sectionClass, 7);
  // A taken number is refused.
  EXPECT_EQ(run("GROUP 21 ITEMREF 22"), "UILEXT");
}

TEST_F(GroupTest, ItemRefGroupsGiveBridgeSetsFreshNumbers) {
  testkit::DesignWriter d("TOP");
  d.number(100);
  d.items().moveTo(0, 0).lineTo(1, 0);
  d.open("SETA", 1000);
  d.open("B3", 500);
  d.number(100);
  d.items().moveTo(0, 0).lineTo(1, 0);
  d.close();
  d.close();
  d.open("SETB", 1100);
  d.open("B1", 100);
  d.number(100);
  d.items().moveTo(0, 0).lineTo(1, 0);
  d.close();
  d.open("B2", 200);
  d.number(100);
  d.items().moveTo(0, 1).lineTo(1, 1);
  d.close();
  d.close();
  load(d, 2000, 100);
  child("SETA")->record->sectionClass = 909;
  child("SETB")->record->sectionClass = 909;
  // The largest number after "B" of an item 5.00 of a bridge set is 3.
  EXPECT_EQ(nextBridgeSetNumber(&workspace), 4);
  ASSERT_EQ(run("DUPLICATE 11 ITEMREF 20"), "");
  ItemTreeNode* group = findSectionNode(top(), 2000);
  ASSERT_NE(group, nullptr);
  ItemTreeNode* copied = child("SETB", group);
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->record->sectionClass, 909);
  EXPECT_NE(child("B4", copied), nullptr);
  EXPECT_NE(child("B5", copied), nullptr);
  EXPECT_EQ(child("B1", copied), nullptr);
  // The source set is left as it was.
  EXPECT_NE(child("B1", child("SETB")), nullptr);
}

TEST_F(GroupTest, DuplicatedHardwareStartsWithoutItsSettings) {
  testkit::DesignWriter d("TOP");
  d.open("HW", 1000);
  d.open("PARAMS", 600);
  d.number(100);
  d.items().text(0, 0, 6, "BOLT 12 5");
  d.close();
  d.close();
  load(d, 2000, 100);
  child("HW")->record->sectionClass = 907;
  auto firstText = [&](ItemTreeNode* hardware) {
    ItemTreeNode* parameters = child("PARAMS", hardware);
    if (parameters == nullptr) return std::string("(no PARAMS)");
    const std::vector<int> inside = numbers(parameters);
    if (inside.empty()) return std::string("(empty)");
    const TextItem* text = asText(findItem(parameters, static_cast<int16_t>(inside[0])));
    return text != nullptr ? stringToStd(text->text) : std::string("(no text)");
  };
  ASSERT_EQ(run("DUPLICATE 10 ITEMREF 20"), "");
  ItemTreeNode* group = findSectionNode(top(), 2000);
  ASSERT_NE(group, nullptr);
  ItemTreeNode* copied = child("HW", group);
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(firstText(copied), "BOLT 0");
  EXPECT_EQ(firstText(child("HW")), "BOLT 12 5");
}

TEST_F(GroupTest, CopiedHardwareWithAFileRecountsTheHardwareParts) {
  // HW is a complete hardware record named HINGE that names its file; part 1
  // is the HINGE hardware part, part 2 another one.
  testkit::DesignWriter d("TOP");
  d.open("HW", 1000);
  d.open("L1", 100);
  d.number(100);
  d.items().moveTo(0, 0).lineTo(5, 0);
  d.close();
  d.open("NAME1", 300);
  d.number(100);
  d.items().text(0, 0, 6, "HINGE");
  d.close();
  d.open("SIDE1", 400);
  d.close();
  d.open("TEXTA", 500);
  d.close();
  d.open("HWFNAME", 600);
  d.number(100);
  d.items().text(0, 0, 6, "hinge.xrq");
  d.close();
  d.close();
  load(d, 2000, 100);
  child("HW")->record->sectionClass = 907;
  auto define = [&](const std::string& name) {
    for (size_t dot = name.find('.'); dot != std::string::npos; dot = name.find('.', dot + 1))
      defineVariable(&workspace.variables.store, engine::engineStatus().statusCode, name.substr(0, dot + 1));
  };
  define("STDR.P1.X");
  define("STDR.P2.X");
  ASSERT_EQ(
      setNumberVariable(&workspace.variables.store, engine::engineStatus().statusCode, "STDR.NPARTS", 2), 1);
  for (int part : {1, 2}) {
    const std::string prefix = "STDR.P" + std::to_string(part);
    ASSERT_EQ(
        setNumberVariable(&workspace.variables.store, engine::engineStatus().statusCode, prefix + ".TYPE", 5),
        1);
    ASSERT_EQ(setStringVariable(&workspace.variables.store, engine::engineStatus().statusCode,
                                prefix + ".NAME$", part == 1 ? "HINGE" : "CLIP"),
              1);
  }
  workspace.partCount = 2;
  ASSERT_EQ(run("DUPLICATE 10 ITEMREF 20"), "");
  // The source and its copy both count for part 1.
  EXPECT_EQ(getPartCopyCount(&workspace, 1), 2);
  EXPECT_EQ(getPartCopyCount(&workspace, 2), 1);
}

TEST_F(GroupTest, ListCopyWithoutItemRefGoesInAtTheNextNumber) {
  load(sample(), 2000, 100);
  // Copies of sections of class 1..99 arrive as class 0.
  child("C")->record->sectionClass = 42;
  ASSERT_EQ(run("DUPLICATE 1,12 GROUP"), "");
  const LineItem* line = lineAt(top(), 2000);
  ASSERT_NE(line, nullptr);
  EXPECT_FLOAT_EQ(line->geometry.start.x, 1.0f);
  ItemTreeNode* section = findSectionNode(top(), 2100);
  ASSERT_NE(section, nullptr);
  ASSERT_NE(section->record, nullptr);
  EXPECT_EQ(section->record->sectionClass, 0);
  EXPECT_NE(nameOf(section), "C");  // made unique beside the source
  EXPECT_EQ(numbers(section), (std::vector<int>{100}));
  // The sources stay.
  EXPECT_NE(lineAt(top(), 100), nullptr);
}

TEST(KeepDimensionsHorizontal, TurnedTextsReadUprightAgainAtTheTopLevelOnly) {
  const float half = 3.14159265f;
  const struct {
    float angle;
    float upright;
  } cases[] = {{0.0f, 0.0f}, {half, 0.0f}, {0.75f * half, -0.25f * half}, {-0.5f * half, 0.5f * half},
               {0.5f * half, 0.5f * half}, {0.25f * half, 0.25f * half}};
  for (const auto& c : cases) {
    Item* list = nullptr;
    Item* item = nullptr;
    ASSERT_TRUE(newItem(&item, static_cast<int32_t>(ItemKind::Distance)));
    asDimension(item)->placement.angle = c.angle;
    appendItem(&list, item);
    // The same inside a section is left alone.
    Item* section = nullptr;
    ASSERT_TRUE(newItem(&section, static_cast<int32_t>(ItemKind::Section)));
    appendItem(&list, section);
    Item* inner = copyItem(item);
    appendItem(&list, inner);
    Item* end = nullptr;
    ASSERT_TRUE(newItem(&end, static_cast<int32_t>(ItemKind::End)));
    appendItem(&list, end);
    keepDimensionsHorizontal(list);
    EXPECT_NEAR(std::cos(asDimension(item)->placement.angle), std::cos(c.upright),
                testkit::kRoundingTolerance)
        << c.angle;
    EXPECT_NEAR(std::sin(asDimension(item)->placement.angle), std::sin(c.upright),
                testkit::kRoundingTolerance)
        << c.angle;
    EXPECT_FLOAT_EQ(asDimension(inner)->placement.angle, c.angle);
    freeItemList(&list);
  }
}

TEST_F(GroupTest, DeleteGroupDeletesSelectedSectionsWhole) {
  load(sample());
  ASSERT_EQ(run("DELETE 1..11 GROUP"), "");
  // Sections A and B go with their items; lines and C stay.
  EXPECT_EQ(numbers(top()), (std::vector<int>{100, 200, 300, 400, 500, 600, 700, 800, 1200}));
  EXPECT_EQ(run("DELETE GROUP"), "UIKMSL");
}

TEST_F(GroupTest, DeleteEmbedRemovesTheSectionsOfThatFileAndItsWorkspace) {
  load(sample());
  auto external = [&](int number) {
    Item* item = nullptr;
    newItem(&item, static_cast<int32_t>(ItemKind::Section));
    item->number = static_cast<int16_t>(number);
    SectionItem* section = asSection(item);
    section->name = {'P', 'A', 'R', 'T', ' ', ' ', ' ', ' ', ' ', ' '};
    section->external = 1;
    std::snprintf(section->fileName.data(), section->fileName.size(), "part.xrq");
    insertItemInSection(&workspace, item, top(), nullptr);
  };
  external(2000);
  external(2100);
  ASSERT_NE(findWorkspaceByName(&workspace, "part.xrq"), nullptr);
  ASSERT_EQ(findSectionNode(top(), 2000)->kind, kExternalNode);
  EXPECT_EQ(run("DELETE EMBED 'other.xrq'"), "UFANEX");
  ASSERT_EQ(run("DELETE EMBED 'part.xrq'"), "");
  EXPECT_FALSE(hasEntry(top(), 2000));
  EXPECT_FALSE(hasEntry(top(), 2100));
  EXPECT_EQ(findWorkspaceByName(&workspace, "part.xrq"), nullptr);
  EXPECT_EQ(numbers(top()).size(), 11u);
}

TEST_F(GroupTest, CopiesAndTransformsAreTakenBackByUndo) {
  testkit::addCommandHandlers(engine::addUndoCommandHandlers);
  const int wasStarted = engineInitialised();
  setEngineInitialised(1);
  load(sample(), 2000, 100);
  ASSERT_EQ(run("BEGINUNDO"), "");
  ASSERT_EQ(run("LOGGEOM 'COPY 1..2 BY 10,0'"), "");
  ASSERT_EQ(run("ENDUNDO"), "");
  ASSERT_NE(lineAt(top(), 2100), nullptr);
  ASSERT_EQ(run("UNDO"), "");
  EXPECT_FALSE(hasEntry(top(), 2000));
  EXPECT_FALSE(hasEntry(top(), 2100));
  // A transform puts back the items it replaced.
  ASSERT_EQ(run("BEGINUNDO"), "");
  ASSERT_EQ(run("LOGGEOM 'TRANSFORM 3 BY 0,10'"), "");
  ASSERT_EQ(run("ENDUNDO"), "");
  ASSERT_FLOAT_EQ(lineAt(top(), 300)->geometry.start.y, 10.0f);
  ASSERT_EQ(run("UNDO"), "");
  ASSERT_NE(lineAt(top(), 300), nullptr);
  EXPECT_FLOAT_EQ(lineAt(top(), 300)->geometry.start.y, 0.0f);
  setEngineInitialised(wasStarted);
}


TEST_F(GroupTest, AGroupedTransformMovesSectionsWholeAndUndoPutsThemBack) {
  testkit::addCommandHandlers(engine::addUndoCommandHandlers);
  const int wasStarted = engineInitialised();
  setEngineInitialised(1);
  load(sample(), 2000, 100);
  const std::vector<int> before = numbers(top());
  ASSERT_EQ(run("BEGINUNDO"), "");
  ASSERT_EQ(run("LOGGEOM 'TRANSFORM 10..11 GROUP BY 5,0'"), "");
  ASSERT_EQ(run("ENDUNDO"), "");
  // The sections keep their names, their numbers and their items' numbers;
  // only the geometry moved.
  EXPECT_EQ(numbers(top()), before);
  ItemTreeNode* a = child("A");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->firstNumber, 1000);
  EXPECT_EQ(numbers(a), (std::vector<int>{100, 200}));
  EXPECT_FLOAT_EQ(lineAt(a, 200)->geometry.start.x, 5.0f);
  EXPECT_FLOAT_EQ(lineAt(a, 200)->geometry.start.y, 6.0f);
  ASSERT_NE(child("B"), nullptr);
  EXPECT_FLOAT_EQ(lineAt(child("B"), 100)->geometry.end.x, 6.0f);
  EXPECT_FLOAT_EQ(lineAt(child("C"), 100)->geometry.start.x, 0.0f) << "outside the range";
  EXPECT_GT(view->viewItemNumber, 1200) << "new items still go after the last";
  ASSERT_EQ(run("UNDO"), "");
  EXPECT_EQ(numbers(top()), before);
  ASSERT_NE(child("A"), nullptr);
  EXPECT_EQ(numbers(child("A")), (std::vector<int>{100, 200}));
  EXPECT_FLOAT_EQ(lineAt(child("A"), 200)->geometry.start.x, 0.0f);
  setEngineInitialised(wasStarted);
}

}  // namespace group_commands_test
}  // namespace
}  // namespace engine
