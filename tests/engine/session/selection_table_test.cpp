// The selection table's path pool: paths stored once and shared, and the
// 9,600-character limit that counts the separator before each new path.
#include <gtest/gtest.h>

#include <string>

#include "engine/session/engine_globals.h"
#include "engine/session/selection_table.h"

namespace engine {
namespace {
namespace selection_table_test {

class SelectionPoolTest : public ::testing::Test {
 protected:
  void SetUp() override { engineGlobals().statusCode.clear(); }
  // The status code sits in the process-wide engineGlobals(), so it is cleared before and after a
  // test; a leftover UITBUF would otherwise show up in the next one.
  void TearDown() override {
    resetSelectionTable(table);
    engineGlobals().statusCode.clear();
  }
  SelectionTable table;
};

TEST_F(SelectionPoolTest, TheSeparatorCountsAgainstTheLimit) {
  table.sectionText = std::string(9590, 'a');
  int16_t start = 0, end = 0;
  // 9,590 stored characters, one separator and 10 new ones make 9,601, one over the limit. The
  // 9-character path below ends exactly on 9,600.
  EXPECT_FALSE(selectionPathPosition(table, std::string(10, 'b'), start, end));
  EXPECT_EQ(engineGlobals().statusCode.str(), "UITBUF");
  EXPECT_EQ(table.sectionText.size(), 9590u);  // nothing stored
  engineGlobals().statusCode.clear();
  ASSERT_TRUE(selectionPathPosition(table, std::string(9, 'c'), start, end));
  EXPECT_EQ(table.sectionText.size(), 9600u);
  // start is a zero-based offset just past the separator at index 9590, and end is one past the
  // last character: 9600 - 9591 = 9.
  EXPECT_EQ(start, 9591);
  EXPECT_EQ(end, 9600);
  EXPECT_EQ(table.sectionText[9590], '|');
}

TEST_F(SelectionPoolTest, EntriesOfOnePathShareItsText) {
  ASSERT_TRUE(addItemToSelection(table, "S1", 100, false, nullptr));
  ASSERT_TRUE(addItemToSelection(table, "S2", 100, false, nullptr));
  // The path repeats but the item number is new, so an entry is added while the text stays as it
  // is.
  ASSERT_TRUE(addItemToSelection(table, "S1", 300, false, nullptr));
  EXPECT_EQ(table.sectionText, "S1|S2");
  ASSERT_EQ(table.entries.size(), 3u);
  EXPECT_EQ(table.entries[2].pathStart, table.entries[0].pathStart);
  EXPECT_EQ(selectionEntryPath(table, table.entries[1]), "S2");
}

}  // namespace selection_table_test
}  // namespace
}  // namespace engine
