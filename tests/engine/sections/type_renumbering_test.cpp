#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/drawing/colour_merge.h"
#include "engine/sections/type_renumbering.h"
#include "tree_fixture.h"

namespace engine {
namespace {
namespace type_renumbering_test {

using testing::TreeWorkspace;

Item* textOfFont(int16_t number, int16_t font) {
  auto* text = newItemOf<TextItem>();
  text->number = number;
  text->typeCode = font;
  return text;
}

TEST(TypeRenumbering, TwoStepsSwapFonts) {
  TreeWorkspace w;
  w.add(textOfFont(100, 3));
  ItemTreeNode* inner = w.addSection("INNER", 200);
  w.add(textOfFont(100, 5), inner);
  w.add(textOfFont(300, 7));
  std::array<int16_t, 80> map;
  map.fill(kNoTypeMapping);
  map[3] = 5;
  map[5] = 3;
  remapTextFonts(map, w.root());
  remapTextFonts(map, w.root());
  std::vector<int> fonts;
  forEachTreeItem(w.root(), [&](Item& item) { fonts.push_back(item.typeCode); });
  EXPECT_EQ(fonts, (std::vector<int>{5, 3, 7}));
}

TEST(TypeRenumbering, SectionClasses) {
  TreeWorkspace w;
  ItemTreeNode* group = w.addSection("G", 100);
  group->record->sectionClass = 1002;
  ItemTreeNode* nested = w.addSection("H", 100, group);
  nested->record->sectionClass = 1002;
  EXPECT_TRUE(sectionClassUsed(w.root(), 1002));
  EXPECT_FALSE(sectionClassUsed(w.root(), 1003));
  remapSectionClass(w.root(), 1002, 1005);
  EXPECT_EQ(group->record->sectionClass, 1005);
  EXPECT_EQ(nested->record->sectionClass, 1005);
  w.root()->record->sectionClass = 1009;
  EXPECT_FALSE(sectionClassUsed(w.root(), 1009)) << "the root itself is not below the root";
  EXPECT_TRUE(treeUsesSectionClass(w.root(), 1009));
}

MergeColourEntry colour(double c, double m, double y, double k, std::string name = "") {
  return {std::move(name), {c, m, y, k}};
}

// n distinct existing colours.
std::vector<MergeColourEntry> existingColours(int n) {
  std::vector<MergeColourEntry> entries;
  for (int i = 0; i < n; ++i) entries.push_back(colour(i * 2.0, 100 - i, (i * 7) % 100, (i * 3) % 60));
  return entries;
}

TEST(ColourMerge, EqualColourIsSharedAndTakesAName) {
  TreeWorkspace w;
  std::vector<MergeColourEntry> entries = existingColours(38);
  entries.push_back(colour(50, 50, 0, 0, "New"));
  entries.push_back(entries[4]);  // equal to destination colour 5
  entries.back().name = "Five";
  std::vector<int> map;
  const int count = mergeColourList(&w.workspace, {}, entries, 38, 40, map, engine::engineStatus().statusCode);
  EXPECT_EQ(map, (std::vector<int>{38, 4}));
  EXPECT_EQ(count, 39);
  EXPECT_EQ(entries[4].name, "Five");
  InkPercent inks;
  std::string name;
  ASSERT_TRUE(getCmykColour(&w.workspace, 39, inks, engine::engineStatus().statusCode, &name));
  EXPECT_EQ(name, "New");
  EXPECT_FALSE(getCmykColour(&w.workspace, 1, inks, engine::engineStatus().statusCode)) << "only appended colours are written";
}

TEST(ColourMerge, ToleranceGrowsWithTheTable) {
  TreeWorkspace w;
  for (int existing : {40, 60}) {
    std::vector<MergeColourEntry> entries = existingColours(existing);
    MergeColourEntry near = entries[10];
    near.inks.cyan += 0.5;
    entries.push_back(near);
    std::vector<int> map;
    mergeColourList(&w.workspace, {}, entries, existing, existing + 1, map, engine::engineStatus().statusCode);
    if (existing == 40)
      EXPECT_EQ(map[0], 40) << "within 0.1 percent below 50 colours";
    else
      EXPECT_EQ(map[0], 10) << "within 3 percent and one step from 50 colours";
  }
}

TEST(ColourMerge, UnusedColourIsNotAdded) {
  TreeWorkspace w;
  ItemTreeNode* group = w.addSection("G", 100);
  group->record->sectionClass = 1002;
  std::vector<MergeColourEntry> entries = existingColours(3);
  entries.push_back(colour(1, 2, 3, 4));   // source colour 1: no section of class 1001
  entries.push_back(colour(5, 60, 7, 8));  // source colour 2: used
  std::vector<int> map;
  const int count = mergeColourList(&w.workspace, [&](int c) { return treeUsesSectionClass(w.root(), c); },
                                    entries, 3, 5, map, engine::engineStatus().statusCode);
  EXPECT_EQ(map, (std::vector<int>{-1, 3}));
  EXPECT_EQ(count, 4);
}

}  // namespace type_renumbering_test
}  // namespace
}  // namespace engine
