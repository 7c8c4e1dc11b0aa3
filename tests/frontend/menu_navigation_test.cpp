// Menu screens: moving the current field with the keys, check boxes and
// radio buttons, the top row and the read-out table's limit.
#include "frontend/menu_navigation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/session/engine_globals.h"
#include "engine/session/menu_entries.h"
#include "engine/session/text_screen.h"
#include "engine/variables/variable_table.h"
#include "platform/status_codes.h"

namespace engine {
namespace {
namespace menu_navigation_test {

class MenuNavigationTest : public ::testing::Test {
 protected:
  void SetUp() override { engineGlobals().statusCode.clear(); }
  void TearDown() override { engineGlobals().statusCode.clear(); }
  MenuEntry& add(int32_t kind, int row, int column, int length) {
    auto e = std::make_unique<MenuEntry>();
    e->kind = kind;
    e->row = static_cast<int16_t>(row);
    e->column = static_cast<int16_t>(column);
    e->textLength = static_cast<int16_t>(length);
    e->enabled = 1;
    MenuEntry& ref = *e;
    form.entries[static_cast<size_t>(++form.entryCount)] = std::move(e);
    return ref;
  }
  // The keys as a reader, then Enter.
  EditorKeyReader keys(std::string text) {
    queue = std::move(text);
    return [this]() -> uint8_t {
      if (queue.empty()) return 3;
      const auto k = static_cast<uint8_t>(queue.front());
      queue.erase(0, 1);
      return k;
    };
  }
  MenuForm form;
  std::string queue;
};

TEST_F(MenuNavigationTest, MovesGoToTheNearestFieldInTheKeysDirection) {
  add(kEntryButton, 2, 1, 6);     // 0
  add(kEntryButton, 2, 20, 6);    // 1
  add(kEntryPrompt, 3, 150, 6);   // 2: the next row, 149 columns away
  add(kEntryButton, 4, 1, 6);     // 3: two rows down, same column
  add(kEntryButton, 5, 18, 6);    // 4
  const std::vector<MenuTarget> t = menuTargets(form);
  struct Case {
    int from;
    uint8_t key;
    int to;
  };
  for (const Case& c : {Case{0, 28, 1}, Case{1, 28, -1}, Case{1, 8, 0}, Case{0, 8, -1},
                        // The nearer row beats a column distance up to 200.
                        Case{0, 10, 2}, Case{2, 10, 3}, Case{3, 31, 2}, Case{1, 10, 2}, Case{3, 10, 4},
                        Case{0, 31, -1}}) {
    EXPECT_EQ(moveFieldSelection(t, c.from, c.key), c.to) << c.from << " key " << int(c.key);
  }
}

TEST_F(MenuNavigationTest, EnterSetsCheckBoxesAndRadioButtons) {
  VariableStore store;
  initVariableStore(store);
  platform::StatusWord status;
  const int32_t cell = allocateCell(store, status);
  ASSERT_TRUE(status.isBlank());
  MenuEntry& box = add(kEntryCheckBox, 2, 1, 8);
  box.cell = cell;
  box.choice = 1;
  MenuEntry& group = add(kEntryRadioGroup, 3, 1, 0);
  for (int m = 0; m < 3; ++m) {
    auto member = std::make_unique<MenuMember>();
    member->position = 3 | ((1 + 10 * m) << 16);
    member->length = 6;
    member->enabled = 1;
    group.members.push_back(std::move(member));
  }
  add(kEntryButton, 4, 1, 4).enabled = 0;
  int current = 0;
  uint8_t key = 0;
  // Enter on a check box whose value is 1 stores 0.
  EXPECT_EQ(navigateMenuByKeys(form, &store, keys("\x03"), current, key), kNavigationValueSet);
  EXPECT_EQ(box.choice, 0);
  EXPECT_EQ(getCellNumber(store, cell), 0.0f);
  EXPECT_EQ(navigateMenuByKeys(form, &store, keys("?"), current, key), kNavigationValueSet);
  EXPECT_EQ(box.choice, 0);
  // Down to the group's first button, right to its second: Enter takes 2.
  EXPECT_EQ(navigateMenuByKeys(form, &store, keys("\x0a\x1c\x03"), current, key), kNavigationValueSet);
  EXPECT_EQ(group.choice, 2);
  // A field that cannot be chosen asks for another move; any other key ends.
  EXPECT_EQ(navigateMenuByKeys(form, &store, keys("\x0a\x03"), current, key), kNavigationMoveAgain);
  EXPECT_EQ(navigateMenuByKeys(form, &store, keys("x"), current, key), kNavigationNothing);
  EXPECT_EQ(key, 'x');
  releaseVariableStore(store);
}

TEST_F(MenuNavigationTest, TheTopRowCutsALongTitleAndPlacesItsItems) {
  std::vector<BarItem> none;
  std::string row;
  ASSERT_TRUE(layoutMenuTitleRow(engineGlobals(), std::string(40, 'T'), 0, 0, 31, none, row));
  EXPECT_EQ(row, std::string(29, 'T') + "~}");
  std::vector<BarItem> items{{"Help"}, {"Next"}, {"Quit", true}, {"Off", false, false}};
  ASSERT_TRUE(layoutMenuTitleRow(engineGlobals(), "Box", 0, 0, 40, items, row));
  // From the right: the right-side item, then the others from the highest
  // number down; the title centred in what is left.
  EXPECT_EQ(row, "{     Box        ~Help ~Next \\Off 'Quit}");
  EXPECT_EQ(items[2].column, 36);
  EXPECT_FALSE(layoutMenuTitleRow(engineGlobals(), "Box", 0, 0, 8, items, row));
  EXPECT_EQ(engineGlobals().statusCode, status::UIDROW);
}

TEST_F(MenuNavigationTest, TheReadoutTableHoldsSixteenFields) {
  RubberBandState band;
  for (int i = 0; i < kReadoutCapacity; ++i) EXPECT_TRUE(addReadoutField(band, ReadoutField{}));
  EXPECT_FALSE(addReadoutField(band, ReadoutField{}));
  EXPECT_EQ(band.readouts.size(), 16u);
  clearReadoutFields(band);
  EXPECT_TRUE(band.readouts.empty());
}

}  // namespace menu_navigation_test
}  // namespace
}  // namespace engine
