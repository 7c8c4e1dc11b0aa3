// The shortcut tables: which item a command or a name finds, the stored
// flags and key cut to their bytes, and the three tables' fixed names.
#include <gtest/gtest.h>

#include "defaults/shortcut_tables.h"

namespace {
namespace shortcut_tables_test {

using defaults::CShortcutItem;
using defaults::CShortcutTable;

void addShortcut(CShortcutTable& table, const std::u16string& name, std::int32_t command, std::int32_t flags,
                 std::int32_t key) {
  auto& item = dynamic_cast<CShortcutItem&>(*table.AddItem(name));
  auto set = [&](size_t row, std::int32_t value) {
    dynamic_cast<defaults::CIntegerDefault&>(*item.children[row]).valueWord = static_cast<std::uint32_t>(value);
  };
  set(CShortcutItem::kVirtKey, flags);
  set(CShortcutItem::kShortCut, key);
  set(CShortcutItem::kCommandId, command);
}

TEST(ShortcutTables, ACommandFindsItsItemAndANameOnlyAnItemWithoutCommand) {
  CShortcutTable table;
  EXPECT_EQ(table.GetName(), u"Shortcut Table");
  addShortcut(table, u"Zoom all", 0, 0x01, 'Z');
  addShortcut(table, u"Pan", 25866, 0x109, 0x10050);  // bits above the flags' byte and the key's word
  addShortcut(table, u"Pan again", 25866, 0x01, 'Q');
  addShortcut(table, u"Measure", 25603, 0x01, 'M');
  struct Case {
    std::u16string name;
    std::int32_t command;
    std::int32_t status;
    std::uint8_t flags;
    std::uint16_t key;
  } cases[] = {
      {u"anything", 25866, 0, 0x09, 0x0050},  // the first of two items with the id, cut to its bytes
      {u" \tZoom all\r\n", 4711, 0, 0x01, 'Z'},  // trimmed, found by name
      {u"Measure", 4711, -1, 0, 0},               // an item with a command is never found by name
      {u"zoom all", 4711, -1, 0, 0},              // names are case-sensitive
      {u"whatever", 0, 0, 0x01, 'Z'},             // command 0 finds the first item without a command
  };
  for (const Case& c : cases) {
    std::uint8_t flags = 0xFF;
    std::uint16_t key = 0xFFFF;
    EXPECT_EQ(table.FindShortcut(c.name, c.command, flags, key), c.status);
    EXPECT_EQ(flags, c.flags);
    EXPECT_EQ(key, c.key);
  }
  table.ClearShortcuts();
  EXPECT_TRUE(table.children.empty());
  table.ClearShortcuts();  // empty: nothing happens
}

TEST(ShortcutTables, TheThreeTablesHaveFixedNamesAndNestedTablesArePlain) {
  defaults::CDesShortcutTable design(nullptr, u"Anything");
  EXPECT_EQ(design.GetName(), u"Design Shortcuts");
  EXPECT_EQ(design.GetDisplayNameId(), 22634);
  EXPECT_TRUE(design.inUse && design.changed && design.loaded);
  EXPECT_EQ(defaults::CMfgShortcutTable().GetName(), u"Mfg Shortcuts");
  EXPECT_EQ(defaults::C3DShortcutTable().GetDisplayNameId(), 22636);
  auto* nested = design.AddSubTable(u"Mine");
  ASSERT_NE(nested, nullptr);
  EXPECT_EQ(typeid(*nested), typeid(CShortcutTable));
  EXPECT_EQ(nested->GetName(), u"Mine");
  defaults::CShortcuts folder;
  ASSERT_EQ(folder.children.size(), 3u);
  EXPECT_EQ(folder.children[0]->GetName(), u"Design Shortcuts");
  EXPECT_EQ(folder.children[2]->GetName(), u"3D Shortcuts");
}

}  // namespace shortcut_tables_test
}  // namespace
