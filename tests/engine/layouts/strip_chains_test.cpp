// Loose strip lines filed as chain sections of a manufacturing workspace.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/geometry/item_list.h"
#include "engine/layouts/manufacturing_sections.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "tests/engine/sections/tree_fixture.h"

namespace engine {
namespace {
namespace strip_chains_test {

using testing::TreeWorkspace;

// Cuts trailing blanks so that a padded section name compares equal to a plain literal; a name of
// blanks alone becomes empty.
std::string trimmed(const ItemTreeNode* node) {
  std::string name = testing::nameOf(node);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

// "NAME@number/class/items" for each section directly in the section.
std::vector<std::string> sections(const ItemTreeNode* section) {
  std::vector<std::string> out;
  forEachEntry(section, [&](const SectionEntry& e) {
    // Loose items of the outer section are left out of the list, so a test that puts items beside
    // sections sees the sections alone.
    if (!e.section) return;
    int items = 0;
    // Counts direct items only; a section nested one level deeper adds 0.
    forEachEntry(e.section, [&](const SectionEntry& inner) { items += inner.item ? 1 : 0; });
    out.push_back(trimmed(e.section) + "@" + std::to_string(e.number()) + "/" +
                  std::to_string(e.section->record->sectionClass) + "/" + std::to_string(items));
  });
  return out;
}

// Three runs: two joined lines, one line, one line of another type.
Item* looseLines() {
  // The second line starts at (10,0), where the first ends, so these two join. The third starts at
  // (50,0) and touches neither, and the fourth differs in type as well as in place.
  Item* list = nullptr;
  appendItem(&list, testkit::line({0, 0}, {10, 0}, 1));
  appendItem(&list, testkit::line({10, 0}, {10, 10}, 1));
  appendItem(&list, testkit::line({50, 0}, {60, 0}, 1));
  appendItem(&list, testkit::line({100, 0}, {110, 0}, 5));
  return list;
}

TEST(StripChains, ChainsBecomeNumberedSectionsOfU1) {
  TreeWorkspace w;
  fileStripChains(&w.workspace, looseLines());
  ItemTreeNode* runs = lookupSection(&w.workspace, w.root(), "STRIP:U1");
  ASSERT_NE(runs, nullptr);
  EXPECT_EQ(sections(lookupSection(&w.workspace, w.root(), "STRIP")),
            (std::vector<std::string>{"GEOM@100/0/0", "U1@200/0/0"}));
  // Entry numbers go up by ten and the name carries a tenth of the number: 10 gives AS1, 30 gives
  // AS3. Only the run of two lines gets section class 1000; the single lines stay at 0.
  EXPECT_EQ(sections(runs), (std::vector<std::string>{"AS1@10/1000/2", "AS2@20/0/1", "AS3@30/0/1"}));
  // Line type 1 became 93; the others kept theirs.
  const Item* first = nullptr;
  // The guard keeps the first of the two lines; without it the last one visited would be checked.
  forEachEntry(lookupSection(&w.workspace, runs, "AS1"), [&](const SectionEntry& e) {
    if (!first) first = e.item;
  });
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->typeCode, 93);
  const Item* other = nullptr;
  forEachEntry(lookupSection(&w.workspace, runs, "AS3"), [&](const SectionEntry& e) { other = e.item; });
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->typeCode, 5);
}

TEST(StripChains, NumberingGoesOnAfterU1sLastEntry) {
  TreeWorkspace w;
  ItemTreeNode* strip = w.addSection("STRIP", 400);
  w.addSection("GEOM", 100, strip);
  ItemTreeNode* runs = w.addSection("U1", 200, strip);
  // The line at 100 is U1's last entry, so the new section goes to 110 and is named AS11, from 110
  // / 10. The line itself is missing from the expected list because sections() skips plain items.
  w.add(testing::numberedLine(100), runs);
  Item* one = nullptr;
  appendItem(&one, testkit::line({0, 0}, {1, 0}, 1));
  fileStripChains(&w.workspace, one);
  EXPECT_EQ(sections(lookupSection(&w.workspace, w.root(), "STRIP:U1")),
            (std::vector<std::string>{"AS11@110/0/1"}));
}

}  // namespace strip_chains_test
}  // namespace
}  // namespace engine
