// Shortcut texts, the canvas commands merged into the design menu, the
// command-shortcut lists and the accelerator entries a kind's menu and
// shortcut table give.
#include <gtest/gtest.h>

#include "defaults/shortcut_tables.h"
#include "pal/qt_test/app_fixture.h"
#include "pal/resources/lingpak_loader.h"
#include "pal/resources/resource_chain.h"
#include "ui/app/shortcut_keys.h"

namespace {
namespace shortcut_keys_test {

// Builds small menus and shortcut tables in memory and checks what the shortcut functions make of
// them: key texts, merged menus, list rows and accelerator entries. The helpers addPopup and
// addShortcut supply the input; a command is then tied to its shortcut either by its id or by its
// menu text. The menus are freed by hand at the end of a test. One test also puts a string into
// the global resource chain and must take it out again.
struct Shortcuts : pal_test::App {
  static void SetUpTestSuite() { ASSERT_TRUE(pal::res::loadResourceLibrary(ZOREZA_LINGPAK_DIR, "en").loaded); }
};

// Note which child takes what: kVirtKey holds the modifier flags and kShortCut the key itself. A
// command of 0 leaves the item to be found by its name alone. The casts are to references, so a
// child of another type throws instead of being skipped.
void addShortcut(defaults::CShortcutTable& table, const std::u16string& name, std::int32_t command, BYTE flags,
                 WORD key) {
  auto& item = dynamic_cast<defaults::CShortcutItem&>(*table.AddItem(name));
  dynamic_cast<defaults::CIntegerDefault&>(*item.children[defaults::CShortcutItem::kVirtKey]).valueWord = flags;
  dynamic_cast<defaults::CIntegerDefault&>(*item.children[defaults::CShortcutItem::kShortCut]).valueWord = key;
  dynamic_cast<defaults::CIntegerDefault&>(*item.children[defaults::CShortcutItem::kCommandId]).valueWord =
      static_cast<std::uint32_t>(command);
}

// A popup of the menu with the items (id 0: a separator).
void addPopup(CMenu& menu, const std::string& title, const std::vector<std::pair<UINT, std::string>>& items) {
  CMenu popup;
  // An ASSERT in a helper leaves only the helper; the calling test goes on without this popup.
  ASSERT_TRUE(popup.CreatePopupMenu());
  for (const auto& [id, text] : items) popup.AppendMenu(id == 0 ? MF_SEPARATOR : MF_STRING, id, text);
  // Detach gives the handle up to the parent menu. Without it the local CMenu would destroy the
  // popup on leaving this function.
  menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(popup.Detach()), title);
}

TEST_F(Shortcuts, TheTextNamesTheModifiersInOrderAndTheKeyByItsOwnName) {
  struct Case {
    BYTE flags;
    WORD key;
    const char* text;
  } cases[] = {
      {FVIRTKEY | FCONTROL | FALT | FSHIFT, 0x74, "Ctrl+Alt+Shift+F5"},
      {FVIRTKEY, 0x2E, "Delete"},        {FVIRTKEY, 0x25, "Left"},      {FVIRTKEY | FSHIFT, 0x22, "Shift+Page Down"},
      {FVIRTKEY, 0x64, "Num 4"},         {FVIRTKEY | FCONTROL, 'Q', "Ctrl+Q"},
      {FCONTROL, 'Q', ""} /* no virtual-key flag */, {FVIRTKEY, 0, ""},
      {FVIRTKEY | FALT, 0xE5, "Alt+"} /* a key without a name: the prefixes alone */,
  };
  // The flags choose the prefixes in the fixed order Ctrl, Alt, Shift, so 0x74 with all three
  // reads "Ctrl+Alt+Shift+F5". A missing virtual-key flag or a key of 0 gives no text at all. Both
  // functions must agree, as they take the same flags and key in different forms.
  for (const Case& c : cases) {
    EXPECT_EQ(FormatShortcutKeyText(c.flags, c.key), c.text) << int(c.flags) << " " << c.key;
    ACCEL entry;
    entry.fVirt = c.flags;
    entry.key = c.key;
    EXPECT_EQ(FormatAccelKeyText(entry), c.text);
  }
}

TEST_F(Shortcuts, CanvasOnlyCommandsJoinTheDesignMenuInTheirOwnPopup) {
  CMenu design;
  ASSERT_TRUE(design.CreateMenu());
  addPopup(design, "&File", {{57601, "&Open...\tCtrl+O"}, {57602, "&Close"}});
  CMenu canvas;
  ASSERT_TRUE(canvas.CreateMenu());
  // Of this popup only 57602 is new to the design menu, as its text differs there; 57601 matches
  // in id and text.
  addPopup(canvas, "&File", {{57601, "&Open...\tCtrl+O"}, {57602, "Close canvas"}, {0, ""}});
  // The first two items differ only in where the "&" stands and count as one. So the merged popup
  // gets two items: 57602 and a single 29001.
  addPopup(canvas, "&Parts", {{29001, "Add &part"}, {29001, "Add p&art"}, {29002, ""}});
  // The last argument decides whether the "&" is ignored: "Close" matches "&Close" with true and
  // not with false. The id must match in either case.
  EXPECT_TRUE(MenuHasCommand(design, 57602, "&Close", false));
  EXPECT_FALSE(MenuHasCommand(design, 57602, "Close", false));
  EXPECT_TRUE(MenuHasCommand(design, 57602, "Close", true));
  EXPECT_FALSE(MenuHasCommand(design, 57603, "&Close", false));

  CMenu popup;
  ASSERT_TRUE(popup.CreatePopupMenu());
  MergeCanvasMenuCommands(canvas, design, popup);
  // The original File popup plus the added one at position 1.
  ASSERT_EQ(design.GetMenuItemCount(), 2);
  std::string title;
  design.GetMenuString(1, title, MF_BYPOSITION);
  EXPECT_EQ(title, "Canvas elements");
  CMenu* added = design.GetSubMenu(1);
  ASSERT_NE(added, nullptr);
  ASSERT_EQ(added->GetMenuItemCount(), 2) << "same id and text stays out, a textless command too, a twin once";
  EXPECT_EQ(added->GetMenuItemID(0), 57602u) << "the same command under another text joins";
  EXPECT_EQ(added->GetMenuItemID(1), 29001u);

  // Nothing canvas-only: no popup.
  CMenu plain;
  ASSERT_TRUE(plain.CreateMenu());
  addPopup(plain, "&File", {{57601, "&Open...\tCtrl+O"}});
  CMenu empty;
  ASSERT_TRUE(empty.CreatePopupMenu());
  CMenu sameCanvas;
  ASSERT_TRUE(sameCanvas.CreateMenu());
  addPopup(sameCanvas, "&File", {{57601, "&Open...\tCtrl+O"}});
  MergeCanvasMenuCommands(sameCanvas, plain, empty);
  EXPECT_EQ(plain.GetMenuItemCount(), 1);
  // The merged popup is missing from this list because it now hangs in the design menu. The unused
  // one was never attached and has to be destroyed on its own.
  for (CMenu* menu : {&design, &canvas, &plain, &empty, &sameCanvas}) menu->DestroyMenu();
}

TEST_F(Shortcuts, TheListHoldsPopupsIndentedAndCommandsWithTheirShortcuts) {
  // The prompt expected below is the part before the line break.
  pal::res::resourceChain().program.strings[31401] = "Zoom to the whole design\nZoom all";
  CMenu menu;
  ASSERT_TRUE(menu.CreateMenu());
  addPopup(menu, "&View", {{31401, "Zoom &all\tF5"}, {0, ""}, {31402, "&Pan"}});
  addPopup(menu, "Send", {{31403, "Mail"}});
  defaults::CShortcutTable table;
  // This item has no command id, so it can reach 31402 only through its name: "Pan" against the
  // menu's "&Pan". The next item is the reverse case, with a name that fits nothing and the id
  // 31401.
  addShortcut(table, u"Pan", 0, FVIRTKEY | FCONTROL, 'P');
  addShortcut(table, u"other", 31401, FVIRTKEY, 0x74);
  std::vector<CUiShortcutItem> list;
  CollectMenuShortcuts(menu, table, list);
  // One row for the View popup and two for its commands; the separator gives none.
  ASSERT_EQ(list.size(), 3u) << "the Send popup is left out";
  EXPECT_EQ(list[0].menuText, "View");
  EXPECT_EQ(list[0].popup, 1);
  EXPECT_EQ(list[0].commandId, 0);
  EXPECT_EQ(list[0].prompt, "");
  EXPECT_EQ(list[1].menuText, "Zoom all");
  EXPECT_EQ(list[1].displayText, "   Zoom all");
  EXPECT_EQ(list[1].prompt, "Zoom to the whole design");
  EXPECT_EQ(list[1].keyText, "F5");
  EXPECT_EQ(list[1].commandId, 31401);
  EXPECT_EQ(list[2].keyText, "Ctrl+P") << "found by its name";
  EXPECT_EQ(list[2].flags, FVIRTKEY | FCONTROL);
  EXPECT_EQ(list[2].key, 'P');

  const std::vector<ACCEL> entries = AccelEntriesOfMenu(menu, table);
  ASSERT_EQ(entries.size(), 2u) << "commands without a shortcut have no entry";
  EXPECT_EQ(entries[0].cmd, 31401);
  EXPECT_EQ(entries[0].key, 0x74);
  // The entries follow the menu, not the table, where Pan was added first.
  EXPECT_EQ(entries[1].cmd, 31402);
  EXPECT_EQ(entries[1].fVirt, FVIRTKEY | FCONTROL);
  menu.DestroyMenu();
  pal::res::resourceChain().program.strings.erase(31401);
}

TEST_F(Shortcuts, OnlyTheKindsTemplatesHaveTables) {
  for (UINT id : {12678u, 152u, 12680u, 12681u, 12682u}) EXPECT_NE(GetAccelTableForTemplate(id), nullptr) << id;
  EXPECT_EQ(GetAccelTableForTemplate(12678), GetAccelTableForTemplate(152)) << "design and canvas share one";
  EXPECT_EQ(GetAccelTableForTemplate(12681), GetAccelTableForTemplate(12682));
  EXPECT_EQ(GetAccelTableForTemplate(112), nullptr);
  // A template without a table gives an empty text rather than an error.
  EXPECT_EQ(GetCommandShortcutText(112, 57601), "");
}

}  // namespace shortcut_keys_test
}  // namespace
