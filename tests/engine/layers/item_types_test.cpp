/*
 * Checks the item type list that a workspace keeps in its "TYPES." variables: the list round trip,
 * the split count, membership of section numbers, names, and the layer that fits a type. Each test
 * builds its own TypedDesign, calls the engine on it and compares the results or the variables
 * left behind. Some calls take a type's position in the list and others its id, so the fixture's
 * ids 3 and 7 differ from the positions 1 and 2.
 */
#include "engine/base/engine_status.h"
#include "engine/layers/item_types.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/context/workspace.h"
#include "engine/layers/layer_table.h"
#include "engine/layers/overlay_lists.h"
#include "tests/engine/layers/layers_fixture.h"

namespace engine {
namespace {
namespace item_types_test {

using testing::LayerWorkspace;

std::string text(LayerWorkspace& ws, const std::string& name) {
  std::string out;
  return getStringVariableStd(ws.variables(), engine::engineStatus().statusCode, name, out) ? out : "<none>";
}

// A missing variable reads as -1, so the checks below that expect -1 mean "not there"; a stored -1
// would look the same.
float number(LayerWorkspace& ws, const std::string& name) {
  float value = -1;
  return getNumberVariable(ws.variables(), engine::engineStatus().statusCode, name, value) ? value : -1;
}

// Two item types: "Box" (id 3) with sections 2.00 and 5.00, "Lid" (id 7)
// with 12.00; the root holds those sections as layers 1, 2 and 3.
struct TypedDesign : LayerWorkspace {
  // Section numbers are in hundredths: 200, 500 and 1200 are the "2", "5" and "12" of the lists.
  TypedDesign() {
    addLayer("S", 100);
    addLayer("O1", 200);
    addLayer("O2", 500);
    addLayer("O3", 1200);
    setNumber("TYPES.NITEMS", 2);
    setNumber("TYPES.I1.ID", 3);
    setText("TYPES.I1.NAME$", "Box");
    setText("TYPES.I1.OV$", "2 5");
    setNumber("TYPES.I2.ID", 7);
    setText("TYPES.I2.NAME$", "Lid");
    setText("TYPES.I2.OV$", "12");
  }
};

TEST(ItemTypes, ReadAndWrittenAsAList) {
  TypedDesign ws;
  ItemTypeEntry* list = nullptr;
  ASSERT_EQ(readItemTypes(&ws.workspace, &list), 2);
  ASSERT_NE(list, nullptr);
  ASSERT_NE(list->next, nullptr);
  EXPECT_EQ(list->id, 3);
  EXPECT_EQ(list->name, "Box");
  EXPECT_EQ(list->overlay, "2 5");
  EXPECT_EQ(list->next->name, "Lid");
  EXPECT_EQ(list->next->next, nullptr);

  // One type fewer, renamed; the current type 7 is gone, so the first id
  // becomes current.
  ws.setNumber("TYPES.CITEM", 7);
  // Passing the link itself lets the free set it to null, so the first entry does not point at a
  // freed one.
  freeItemTypeList(&list->next);
  setItemTypeName(list, std::string(70, 'x').c_str());
  EXPECT_EQ(list->name.size(), 60u);
  list->overlay = "2 5 13";
  EXPECT_EQ(writeItemTypes(&ws.workspace, list), 1);
  freeItemTypeList(&list);
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(number(ws, "TYPES.NITEMS"), 1);
  EXPECT_EQ(text(ws, "TYPES.I1.NAME$"), std::string(60, 'x'));
  EXPECT_EQ(text(ws, "TYPES.I1.OV$"), "2 5 13");
  // Writing one entry also removes the variables of the old second one.
  EXPECT_EQ(text(ws, "TYPES.I2.NAME$"), "<none>");
  EXPECT_EQ(number(ws, "TYPES.CITEM"), 3);

  EXPECT_EQ(readItemTypes(nullptr, &list), 0);
  EXPECT_EQ(list, nullptr);
  ItemTypeEntry* fresh = newItemTypeEntry();
  EXPECT_EQ(fresh->id, 0);
  EXPECT_TRUE(fresh->name.empty());
  setItemTypeName(fresh, nullptr);
  EXPECT_TRUE(fresh->name.empty());
  freeItemTypeList(&fresh);
}

TEST(ItemTypes, CountsAbove100ContinueInTheSecondVariable) {
  TypedDesign ws;
  // The first variable stops at 100 and the second holds the full 120; a count of 4 removes the
  // second again.
  setItemTypeCount(&ws.workspace, 120);
  EXPECT_EQ(number(ws, "TYPES.NITEMS"), 100);
  EXPECT_EQ(number(ws, "TYPES.NITEM2"), 120);
  EXPECT_EQ(itemTypeCount(&ws.workspace), 120);
  setItemTypeCount(&ws.workspace, 4);
  EXPECT_EQ(number(ws, "TYPES.NITEM2"), -1);
  setCurrentItemType(&ws.workspace, 101);
  EXPECT_EQ(number(ws, "TYPES.CITEM"), 100);
  EXPECT_EQ(currentItemType(&ws.workspace), 101);
}

TEST(ItemTypes, MembershipOfSections) {
  TypedDesign ws;
  int16_t count = 0;
  EXPECT_TRUE(hasItemTypes(&ws.workspace, &count));
  EXPECT_EQ(count, 2);
  struct Case {
    int16_t number;
    int type;
    bool listed;
  };
  // The type is a position here: 1 is "Box", 2 is "Lid". Number 510 belongs to section 5.00, so
  // "5" covers it. Positions 0 and 3 lie outside the list and restrict nothing.
  for (const Case& c : {Case{500, 1, true}, Case{510, 1, true}, Case{1200, 1, false}, Case{1200, 2, true},
                        Case{500, 0, true}, Case{500, 3, true}}) {
    EXPECT_EQ(itemTypeHasNumber(&ws.workspace, c.number, c.type), c.listed) << c.number << " " << c.type;
  }
  EXPECT_TRUE(itemTypeHasNumber(nullptr, 500, 2));

  // The last argument is an id here, not a position: 3 is "Box".
  addNumberToItemType(&ws.workspace, 1200, 3);
  addNumberToItemType(&ws.workspace, 500, 3);  // listed already
  addNumberToItemType(&ws.workspace, 200, 9);  // no such type
  EXPECT_EQ(text(ws, "TYPES.I1.OV$"), "2 5 12");
  EXPECT_EQ(text(ws, "TYPES.I2.OV$"), "12");
}

TEST(ItemTypes, NamesOfTypesAndParts) {
  TypedDesign ws;
  ws.workspace.fileTitle = "CARTON.XRQ";
  std::string name;
  // The result is the length of the name. Position 5 is past the list, so the file title without
  // its extension is used.
  EXPECT_EQ(itemTypeDisplayName(&ws.workspace, 2, &name), 3);
  EXPECT_EQ(name, "Lid");
  EXPECT_EQ(itemTypeDisplayName(&ws.workspace, 5, &name), 6);
  EXPECT_EQ(name, "CARTON");

  bool own = false;
  // Here 7 is the id of "Lid"; 4 matches no id and gets the title with the number.
  EXPECT_EQ(partTypeName(&ws.workspace, 7, &own, &name), 3);
  EXPECT_TRUE(own);
  EXPECT_EQ(name, "Lid");
  partTypeName(&ws.workspace, 4, &own, &name);
  EXPECT_FALSE(own);
  EXPECT_EQ(name, "CARTON:4");

  // A long title is cut so that the title, the colon and the part number
  // keep within 60 characters.
  ws.workspace.fileTitle = std::string(70, 'T') + ".mfg";
  name.clear();
  defaultTypeName(&ws.workspace, 123, &name);
  // The ending ":123" takes 4 of the 60 characters, which leaves 56 for the title.
  EXPECT_EQ(name, std::string(56, 'T') + ":123");
  name = "kept";
  defaultTypeName(&ws.workspace, 1, &name);
  EXPECT_EQ(name, "kept");
}

TEST(ItemTypes, LayerOfATypeOnASide) {
  TypedDesign ws;
  LayerTable table;
  table.count = 3;
  table.classes[1] = 8;   // section 2.00
  table.classes[2] = 16;  // section 5.00
  table.classes[3] = 16;  // section 12.00, not listed by "Box"
  bool busy = false;
  EXPECT_EQ(layerOfItemType(&ws.workspace, table, 3, 0, 16, &busy), 2);
  EXPECT_FALSE(busy);
  EXPECT_EQ(layerOfItemType(&ws.workspace, table, 3, 0, 8, &busy), 1);
  // Layer 2 is the one layer that fits both "Box" and class 16; with it locked the answer is 0,
  // and busy tells this from no match.
  ws.workspace.overlayLocks[2] = 1;
  EXPECT_EQ(layerOfItemType(&ws.workspace, table, 3, 1, 16, &busy), 0);
  EXPECT_TRUE(busy);
  EXPECT_EQ(layerOfItemType(&ws.workspace, table, 9, 0, 16, &busy), 0);
}

}  // namespace item_types_test
}  // namespace
}  // namespace engine
