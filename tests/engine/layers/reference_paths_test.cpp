// Part numbers, layers and groups read from section paths and item
// references, and the numbers of new top-level sections.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/layers/reference_paths.h"
#include "engine/sections/section_cursor.h"
#include "tests/engine/layers/layers_fixture.h"

namespace engine {
namespace {
namespace reference_paths_test {

using engine::testing::LayerWorkspace;

// The prefix is the offset at which the part field should start, and the field is its length. In
// ":S:U:P12:U1" the "P" stands at offset 5 and "P12" is 3 characters long. The prefix is reported
// without a part too, as 5 for ":S:U:U4", while a path under ":S:D" gives 0. Five digits are still
// read as a part number, seven are not.
TEST(ReferencePaths, PartFieldAfterTheLayersUserSection) {
  struct Case {
    const char* path;
    int part, prefix, field;
  };
  const Case cases[] = {
      {":S:U:P12:U1", 12, 5, 3},  {":O3:P2", 2, 4, 2},          {":S:D:P3", 0, 0, 0},
      {":S:U:U4", 0, 5, 0},       {":S:U:P1234567:X", 0, 5, 0},  {":S:U:P12345", 12345, 5, 6},
      {":O12:P7:U1", 7, 5, 2},    {":O2:P", 0, 4, 1},             {"", 0, 4, 0},
  };
  for (const Case& c : cases) {
    // Both start at -1, a value no row expects, so a prefix that was not written would show.
    int prefix = -1, field = -1;
    EXPECT_EQ(parsePartRef(c.path, prefix, field), c.part) << c.path;
    EXPECT_EQ(prefix, c.prefix) << c.path;
    // The field length is compared just for rows with a part, so the last number of the other rows
    // is not checked.
    if (c.part > 0) {
      EXPECT_EQ(field, c.field) << c.path;
    }
  }
}

TEST(ReferencePaths, LayersGroupsAndSectionNameNumbers) {
  EXPECT_EQ(layerOfPath(":O12:P3"), 12);
  EXPECT_EQ(layerOfPath(":S:U:P3"), 0);
  EXPECT_EQ(layerOfPath(":s:U"), 0);
  EXPECT_EQ(layerOfPath(":OX"), 0);
  EXPECT_EQ(groupOfPath(":O2:P3:U4"), 4);
  EXPECT_EQ(groupOfPath(":S:U:P3:U1"), 1);
  // Part 0 is no part, so the "U4" behind it gives no group either.
  EXPECT_EQ(groupOfPath(":S:U:P0:U4"), 0);
  EXPECT_EQ(groupOfPath(":O2:P3:X4"), 0);
  EXPECT_EQ(groupOfPath(":O2:P3"), 0);
  // The first run of digits counts, and just the first nine characters are looked at: "ABCDEFG12"
  // gives 12, "ABCDEFGH12" loses its 2 and gives 1, and in "ABCDEFGHI1" the digit is the tenth
  // character and gives 0. A leading blank also gives 0.
  const std::pair<const char*, int> names[] = {{"P5", 5},        {"O12", 12}, {"LAYER3", 3}, {"A1B2", 1},
                                               {"S", 0},         {"", 0},     {" P5", 0},    {"P5 X7", 5},
                                               {"ABCDEFGH12", 1}, {"ABCDEFG12", 12}, {"ABCDEFGHI1", 0}};
  for (const auto& [name, number] : names) EXPECT_EQ(sectionNameNumber(name), number) << name;
}

TEST(ReferencePaths, ItemReferencesGiveTheirPartGroupAndRanges) {
  int16_t group = -1;
  std::string rest;
  EXPECT_EQ(partOfItemRef("(:O2:P7:U3,1)", group, rest), 7);
  EXPECT_EQ(group, 3);
  EXPECT_EQ(rest, "U3");
  EXPECT_EQ(partOfItemRef("(:S:U:P5:U1,1)", group, rest), 5);
  EXPECT_EQ(group, 1);
  EXPECT_EQ(rest, "U1");
  // The group and rest still hold 1 and "U1" from the call before, so this shows that a reference
  // without a group resets both.
  EXPECT_EQ(partOfItemRef("(:S:U:P5,1)", group, rest), 5);
  EXPECT_EQ(group, 0);
  EXPECT_EQ(rest, "");
  EXPECT_EQ(partOfItemRef("(:S:U)", group, rest), 0);

  // The path is what stands between the opening bracket and the last comma, so of two number
  // fields the first stays in it. Without a comma the result is empty.
  EXPECT_EQ(pathOfItemRef("(:S:U:P3:U1,1,4..7)"), ":S:U:P3:U1,1");
  EXPECT_EQ(pathOfItemRef("(:S:U:P3,2)"), ":S:U:P3");
  EXPECT_EQ(pathOfItemRef("(,"), "");
  EXPECT_EQ(pathOfItemRef("(:S:U)"), "");

  ItemRanges ranges;
  EXPECT_EQ(parseItemRanges("(:S:U:P3:U1,1,4..7)", ranges), 1);
  EXPECT_EQ(ranges.lower, (std::vector<int>{1, 4}));
  EXPECT_EQ(ranges.upper, (std::vector<int>{1, 7}));
  EXPECT_EQ(parseItemRanges("(:S:U)", ranges), 0);
  EXPECT_EQ(ranges.count(), 0u);
  // Fields that cannot be read keep their place as 0..0: "..5" and "x" do so, and 9 becomes 9..9.
  // The result is 0 although three ranges are stored, so it does not tell whether the list is
  // empty.
  EXPECT_EQ(parseItemRanges("(:S:U,..5,x,9)", ranges), 0);
  EXPECT_EQ(ranges.lower, (std::vector<int>{0, 0, 9}));
  EXPECT_EQ(ranges.upper, (std::vector<int>{0, 0, 9}));
}

// A reference holds at most 300 ranges: the 300th is kept, the 301st not.
TEST(ReferencePaths, RangesStopAtTheirLimit) {
  // Range i runs from i to i + 1000, so the last one kept must be 300..1300 for both counts;
  // 301..1301 would show that the limit had slipped.
  for (const int count : {300, 301}) {
    std::string reference = "(:S:U:P1";
    for (int i = 1; i <= count; ++i) reference += "," + std::to_string(i) + ".." + std::to_string(i + 1000);
    reference += ")";
    ItemRanges ranges;
    EXPECT_EQ(parseItemRanges(reference, ranges), 1);
    ASSERT_EQ(ranges.count(), kItemRangeLimit) << count;
    EXPECT_EQ(ranges.lower.back(), 300);
    EXPECT_EQ(ranges.upper.back(), 1300);
  }
}

TEST(ReferencePaths, CommonPartOfASelection) {
  LayerWorkspace w;
  ItemTreeNode* s = w.addSection("S", 100);
  ItemTreeNode* user = w.addSection("U", 200, s);
  ItemTreeNode* design = w.addSection("D", 100, s);
  w.addSection("P2", 100, user);
  w.addSection("P3", 200, user);
  auto cursor = [&](const char* path) {
    SectionCursor c;
    setSectionCursor(&w.workspace, w.section(path), &c);
    return c;
  };
  EXPECT_EQ(commonPartOfList({}), -1);
  EXPECT_EQ(commonPartOfList({cursor(":S:U:P2"), cursor(":S:U:P2")}), 2);
  EXPECT_EQ(commonPartOfList({cursor(":S:U:P2"), cursor(":S:U:P3")}), -1);
  EXPECT_EQ(commonPartOfList({cursor(":S:U:P2"), cursor(":S:D")}), -1);
  // Sections outside the parts agree on part 0, which differs from -1, the answer for a mixed or
  // empty selection.
  EXPECT_EQ(commonPartOfList({cursor(":S:D"), cursor(":S:U")}), 0);
  (void)design;
}

TEST(ReferencePaths, SectionPathOfAReferencedSection) {
  LayerWorkspace w;
  ItemTreeNode* s = w.addSection("S", 100);
  ItemTreeNode* user = w.addSection("U", 200, s);
  ItemTreeNode* part = w.addSection("P3", 100, user);
  w.addSection("U1", 150, part);
  w.add(testing::numberedLine(300), w.section(":S:U:P3"));
  // Numbers in a reference are written in whole units and stored in hundredths: 1.5 finds the
  // section numbered 150, and 3 below finds the line numbered 300.
  EXPECT_EQ(sectionPathOfItemRef(&w.workspace, "(:S:U:P3,1.5)"), ":S:U:P3:U1");
  EXPECT_EQ(sectionPathOfItemRef(&w.workspace, "(:S:U:P3,3)"), "");  // a line, no section
  EXPECT_EQ(sectionPathOfItemRef(&w.workspace, "(:S:U:P4,1.5)"), "");
  EXPECT_EQ(sectionPathOfItemRef(&w.workspace, "(:S:U:P3,x)"), "");
  EXPECT_EQ(sectionPathOfItemRef(nullptr, "(:S:U:P3,1.5)"), "");
}

TEST(ReferencePaths, NewTopLevelSectionNumbers) {
  LayerWorkspace w;
  EXPECT_EQ(newRootSectionNumber(&w.workspace, 1), 100);
  EXPECT_EQ(newRootSectionNumber(&w.workspace, 12), 100);
  w.addLayer("A", 100, 12);
  w.addLayer("B", 200, 1);
  w.addLayer("C", 29100, 17);
  // 291.00 lies above 290.00 and does not count.
  EXPECT_EQ(newRootSectionNumber(&w.workspace, 1), 300);
  // B at 200 is not counted for 12: the answer is 100 past A, which was added with 12.
  EXPECT_EQ(newRootSectionNumber(&w.workspace, 12), 200);
  w.addLayer("D", 250, 17);
  // The step of 100 is added to the highest number as it stands, without rounding: 250 gives 350,
  // not 300.
  EXPECT_EQ(newRootSectionNumber(&w.workspace, 17), 350);
  EXPECT_EQ(newRootSectionNumber(&w.workspace, 5), 350);
}

}  // namespace reference_paths_test
}  // namespace
}  // namespace engine
