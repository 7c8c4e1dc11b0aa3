// The standard sections of a manufacturing workspace.
#include "engine/base/engine_status.h"
#include "engine/layouts/manufacturing_sections.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/context/workspace.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"
#include "tests/engine/sections/tree_fixture.h"

namespace engine {
namespace {
namespace manufacturing_sections_test {

using testing::TreeWorkspace;

// Strips the blanks a stored name may end in, so that it compares equal to a plain literal such as
// "DIE"; a name of blanks only comes out empty.
std::string trimmedName(const ItemTreeNode* node) {
  std::string name = testing::nameOf(node);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

// "NAME@number" for each entry directly in the section, items as "@number".
std::vector<std::string> entries(const ItemTreeNode* section) {
  std::vector<std::string> out;
  forEachEntry(section, [&](const SectionEntry& e) {
    // A null e.section marks an item, which leaves the name empty: an item at 7.00 reads "@700", a
    // section there "GEOM@700".
    out.push_back((e.section ? trimmedName(e.section) : std::string()) + "@" + std::to_string(e.number()));
  });
  return out;
}

// The whole tree below the section, one line per section with its class.
void dump(const ItemTreeNode* section, const std::string& path, std::vector<std::string>* out) {
  forEachEntry(section, [&](const SectionEntry& e) {
    // The path grows by one step per level, so a line names its entry completely, as in
    // ":DIE@300:GEOM@100".
    const std::string here =
        path + ":" + (e.section ? trimmedName(e.section) : "#") + "@" + std::to_string(e.number());
    // The class goes on the output line only, not into the path handed to the next level.
    out->push_back(here + (e.section ? "/" + std::to_string(e.section->record->sectionClass) : ""));
    // A section's line is pushed before those of its contents, so two equal dumps mean equal
    // names, numbers, classes, nesting and order. What an item holds is not recorded, only its
    // number.
    if (e.section) dump(e.section, here, out);
  });
}

// Looks only at direct children and returns the first with the trimmed name, or null when there is
// none. The callback returns true to go on and false to stop.
ItemTreeNode* child(ItemTreeNode* parent, const char* name) {
  ItemTreeNode* found = nullptr;
  forEachSectionEntry(parent, [&](ItemTreeNode* c) {
    if (trimmedName(c) != name) return true;
    found = c;
    return false;
  });
  return found;
}

// A variable that cannot be read gives -99, which none of the expected counters equals, so a
// missing counter cannot pass for one that is 0.
float number(EngineContext& ws, const char* name) {
  float v = -1.0f;
  return getNumberVariable(&ws.variables.store, engine::engineStatus().statusCode, name, v) == 1 ? v : -99.0f;
}

TEST(ManufacturingSections, AnEmptyWorkspaceGetsEveryStandardSectionAndCounter) {
  TreeWorkspace t;
  ensureManufacturingSections(&t.workspace, engineStatus().statusCode);
  EXPECT_EQ(entries(t.root()),
            (std::vector<std::string>{"SHEET@100",      "L1@200",        "DIE@300",       "STRIP@400",
                                      "FSTRIP@500",     "MSTRIP@600",    "GUILL@700",     "VARNISH@800",
                                      "FINGERS@900",    "RUBBER@1000",   "RLAYOUT@1100",  "RCOVER@1200",
                                      "BLANK@1300",     "USER1@1400",    "USER2@1500",    "USER3@1600",
                                      "RULEPATH@1700",  "BLKFRAME@1800", "BLKLTOOL@1900", "BLKUTOOL@2000",
                                      "BLKPUSHER@2100", "COUNTER@2200",  "STATNUM@2300"}));
  // The same six sections are expected in three places: the top "DIE" and the "DIE" inside the
  // "STRIPOUT" of both "FSTRIP" and "MSTRIP".
  const std::vector<std::string> dieSet{"RHOLE@100", "GEOM@200", "FIXED@300",
                                        "BAL@400",   "HAN@500",  "NAM@600"};
  EXPECT_EQ(entries(child(t.root(), "DIE")), dieSet);
  ItemTreeNode* fstrip = child(t.root(), "FSTRIP");
  EXPECT_EQ(entries(fstrip),
            (std::vector<std::string>{"CARRY@100", "CARRYOUT@200", "STRIPIN@300", "STRIPOUT@400"}));
  ItemTreeNode* fstripOut = child(fstrip, "STRIPOUT");
  EXPECT_EQ(entries(fstripOut), (std::vector<std::string>{"DIE@100", "MH@200", "MOUNT@300"}));
  EXPECT_EQ(entries(child(fstripOut, "DIE")), dieSet);
  EXPECT_EQ(entries(child(fstripOut, "MH")), (std::vector<std::string>{"EASYSET@100"}));
  ItemTreeNode* mstrip = child(t.root(), "MSTRIP");
  EXPECT_EQ(entries(mstrip),
            (std::vector<std::string>{"GEOM@100", "AIRH@200", "STRIPIN@300", "STRIPOUT@400"}));
  // The name "GEOM" occurs in many sections; here the class is checked as well, because the one in
  // "MSTRIP" gets a class of its own.
  EXPECT_EQ(child(mstrip, "GEOM")->record->sectionClass, kStripGeometryClass);
  ItemTreeNode* mstripOut = child(mstrip, "STRIPOUT");
  EXPECT_EQ(entries(mstripOut), (std::vector<std::string>{"GUL@100", "DIE@200"}));
  EXPECT_EQ(entries(child(mstripOut, "DIE")), dieSet);
  ItemTreeNode* guillotine = child(t.root(), "GUILL");
  EXPECT_EQ(entries(guillotine), (std::vector<std::string>{"GEOM@100", "UPPER@200", "LOWER@300"}));
  // The tools of "GUILL" have a shorter "DIE" than the set above, with "FIXED" at 2.00 instead of
  // 3.00.
  for (const char* side : {"UPPER", "LOWER"}) {
    ItemTreeNode* tool = child(guillotine, side);
    EXPECT_EQ(entries(tool), (std::vector<std::string>{"DIE@100", "MH@200", "NAM@300"})) << side;
    EXPECT_EQ(entries(child(tool, "DIE")), (std::vector<std::string>{"GEOM@100", "FIXED@200"})) << side;
  }
  for (const char* holder : {"RUBBER", "RCOVER", "COUNTER"})
    EXPECT_EQ(entries(child(t.root(), holder)), (std::vector<std::string>{"GEOM@100"})) << holder;
  // The defaults are not uniform: "LAY.CSHT" and "LAY.NSHTS" start at 1, the other three at 0.
  EXPECT_EQ(number(t.workspace, "TYPES.NTYPE"), 0.0f);
  EXPECT_EQ(number(t.workspace, "LAY.CSHT"), 1.0f);
  EXPECT_EQ(number(t.workspace, "LAY.N1UPS"), 0.0f);
  EXPECT_EQ(number(t.workspace, "LAY.BLEEDL"), 0.0f);
  EXPECT_EQ(number(t.workspace, "LAY.NSHTS"), 1.0f);
}

// Builds a workspace that is partly filled and partly misnumbered, to show that existing sections
// are moved rather than replaced, that missing ones are added, and that a repeated call is
// harmless to the structure.
TEST(ManufacturingSections, MisplacedSectionsMoveBackWithTheirContentsAndASecondRunChangesNothing) {
  TreeWorkspace t;
  // "DIE" at 5.00 holding a line and its own "GEOM"; an item at 3.00; no
  // "STRIP"; a defined counter; "MSTRIP" with a "GEOM" of class 5 at 2.00.
  ItemTreeNode* die = t.addSection("DIE", 500);
  t.add(testing::numberedLine(700), die);
  t.addSection("GEOM", 100, die);
  // This item occupies the number that "DIE" has to move to.
  t.add(testing::numberedLine(300));
  ItemTreeNode* mstrip = t.addSection("MSTRIP", 900);
  ItemTreeNode* geometry = t.addSection("GEOM", 200, mstrip);
  // Set by hand as a marker: if the section were made anew or its class reset, the 5 would be gone
  // at the end.
  geometry->record->sectionClass = 5;
  (void)defineVariable(&t.workspace.variables.store, engine::engineStatus().statusCode, "LAY.");
  (void)defineVariable(&t.workspace.variables.store, engine::engineStatus().statusCode, "LAY.N1UPS");
  (void)setNumberVariable(&t.workspace.variables.store, engine::engineStatus().statusCode, "LAY.N1UPS",
                          12.0f);

  ensureManufacturingSections(&t.workspace, engineStatus().statusCode);
  const std::vector<std::string> top = entries(t.root());
  // An assertion that ends the test, since entries up to index 17 are read below: 17 fixed
  // sections from "SHEET" to "RULEPATH", then the item.
  ASSERT_GE(top.size(), 18u);
  // The item that stood at 3.00 was moved up by the "DIE", then again by
  // each fixed section inserted below it, and ends after them.
  EXPECT_EQ(std::vector<std::string>(top.begin(), top.begin() + 3),
            (std::vector<std::string>{"SHEET@100", "L1@200", "DIE@300"}));
  EXPECT_EQ(top[3], "STRIP@400");
  EXPECT_EQ(top[16], "RULEPATH@1700");
  // The item went from 300 to 400 for "DIE", to 500 for "STRIP" and so on, until "RULEPATH" at
  // 1700 pushed it to 1800.
  EXPECT_EQ(top[17], "@1800");
  // Comparing the pointers proves that the node itself was moved, with its contents, and not
  // rebuilt under the same name.
  EXPECT_EQ(child(t.root(), "DIE"), die);
  // "GEOM" already stood at 1.00 and the line keeps 7.00. The five missing sections follow the
  // last entry, from 800 to 1200, instead of taking the numbers 200 to 600 they get in an empty
  // "DIE".
  EXPECT_EQ(entries(die), (std::vector<std::string>{"GEOM@100", "@700", "RHOLE@800", "FIXED@900", "BAL@1000",
                                                    "HAN@1100", "NAM@1200"}));
  EXPECT_EQ(child(t.root(), "MSTRIP"), mstrip);
  EXPECT_EQ(child(mstrip, "GEOM"), geometry);
  // Moved from 2.00 to its standard 1.00, keeping its node and its class.
  EXPECT_EQ(geometry->firstNumber, 100);
  EXPECT_EQ(geometry->record->sectionClass, 5);
  // A counter that is already defined keeps its value; only a missing one, like "LAY.NSHTS" below,
  // gets the default.
  EXPECT_EQ(number(t.workspace, "LAY.N1UPS"), 12.0f);
  EXPECT_EQ(number(t.workspace, "LAY.NSHTS"), 1.0f);

  // Dumps the tree around a second call. Any section added twice or renumbered would make the two
  // lists differ.
  std::vector<std::string> before;
  dump(t.root(), "", &before);
  ensureManufacturingSections(&t.workspace, engineStatus().statusCode);
  std::vector<std::string> after;
  dump(t.root(), "", &after);
  EXPECT_EQ(after, before);
}

// "NEW" wants 300, which "A" holds. From there the entries are renumbered 400, 500, 600, so the
// item leaves 350 for 500 and "B" even goes down from 700 to 600, while the item at 29500 stays.
TEST(ManufacturingSections, InsertingAtATakenNumberMovesTheEntriesUpWholeNumbersApart) {
  TreeWorkspace t;
  t.add(testing::numberedLine(100));
  t.addSection("A", 300);
  t.add(testing::numberedLine(350));
  t.addSection("B", 700);
  t.add(testing::numberedLine(29500));
  insertSectionAt(t.root(), newNamedSectionNode(""), "NEW", 300);
  EXPECT_EQ(entries(t.root()),
            (std::vector<std::string>{"@100", "NEW@300", "A@400", "@500", "B@600", "@29500"}));
  // Renumbering must leave the link from a section to its parent intact.
  EXPECT_EQ(child(t.root(), "B")->record->parentSection, t.root());
  // A free number moves nothing.
  insertSectionAt(t.root(), newNamedSectionNode(""), "FREE", 200);
  // Six entries plus the new one; 200 sorts between 100 and 300, hence index 1.
  EXPECT_EQ(entries(t.root()).size(), 7u);
  EXPECT_EQ(entries(t.root())[1], "FREE@200");
}

TEST(ManufacturingSections, ResetNamedSectionEmptiesOrAppends) {
  TreeWorkspace t;
  ItemTreeNode* kept = t.addSection("HW", 200);
  t.add(testing::numberedLine(100), kept);
  t.add(testing::numberedLine(450));
  // The pointer is taken again from the return value and checked against a lookup by name, so the
  // test does not depend on the old node surviving the reset.
  kept = resetNamedSection(&t.workspace, t.root(), "HW");
  ASSERT_EQ(kept, child(t.root(), "HW"));
  EXPECT_TRUE(entries(kept).empty());
  ItemTreeNode* made = resetNamedSection(&t.workspace, t.root(), "NEWONE");
  ASSERT_NE(made, nullptr);
  // The last entry is the item at 4.50, and a new section goes one whole number after it: 450 +
  // 100 = 550.
  EXPECT_EQ(made->firstNumber, 550);
  // Without a workspace the call must simply return; there is nothing to compare, so reaching the
  // end is the check.
  ensureManufacturingSections(nullptr, engineStatus().statusCode);
}

}  // namespace manufacturing_sections_test
}  // namespace
}  // namespace engine
