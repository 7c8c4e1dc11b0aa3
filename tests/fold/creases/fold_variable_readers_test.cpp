// Readers of the designs' fold variables: prefixes, the count of designs,
// the fold-key search with stored suffixes, long-item keys and resolving a
// key to its item.
#include "fold/creases/fold_variable_readers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"
#include "engine/walks/item_walk.h"
#include "fold/scene/fold_sections.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace fold_variable_readers_test {

// Writes fold variables into the workspace's store by hand, then calls the readers and checks what
// they find, move or delete. The small helpers define and fill the names, and later fixtures in
// this file build on them by adding design sections with numbered lines, so that a stored key such
// as (UNFOLDED:D1,1.02) has an item to lead to. A key whose item was never inserted counts as
// dead. The tests share the engine's status code as well as the store: some require it blank after
// failed lookups, others clear it when they finish.
class FoldVariableReaders : public testing::SceneFixture {
 protected:
  engine::VariableWorkspace* store() { return &ws()->variables.store; }
  // A name has to be defined before it can be given a value, so both steps are checked. A failing
  // ASSERT leaves only this helper, not the calling test, which runs on with the variable unset;
  // the name is printed to show which one failed.
  void number(const std::string& name, float value) {
    ASSERT_NE(engine::defineVariable(store(), engine::engineStatus().statusCode, name), 0) << name;
    ASSERT_EQ(engine::setNumberVariable(store(), engine::engineStatus().statusCode, name, value), 1) << name;
  }
  void text(const std::string& name, const char* value) {
    ASSERT_NE(engine::defineVariable(store(), engine::engineStatus().statusCode, name), 0) << name;
    ASSERT_EQ(engine::setStringVariable(store(), engine::engineStatus().statusCode, name, value), 1) << name;
  }
  // Defines a name ending in a dot and gives it no value. The tests do this before they add
  // members below it, for example FOLDA.D2. before FOLDA.D2.NFOLDS.
  void group(const char* name) {
    ASSERT_NE(engine::defineVariable(store(), engine::engineStatus().statusCode, name), 0) << name;
  }
};

TEST_F(FoldVariableReaders, PrefixesSuffixesAndTheCountOfDesigns) {
  // Design 1 has the bare prefix; from design 2 on the number becomes part of it.
  EXPECT_EQ(makeFoldVarPrefix(1), "FOLDA.");
  EXPECT_EQ(makeFoldVarPrefix(2) + "A3", "FOLDA.D2.A3");
  EXPECT_STREQ(foldLinkSuffix(1), "I");
  EXPECT_STREQ(foldLinkSuffix(2), "LI");
  EXPECT_STREQ(foldLinkSuffix(7), "MI");
  // The count is 1 even for an empty store, so it cannot tell a missing first design from one
  // without folds.
  EXPECT_EQ(countFoldDesigns(ws()), 1);  // no fold variables
  group("FOLDA.");
  group("FOLDA.D2.");
  group("FOLDA.D4.");
  // Zero folds still make a design count. D2 is therefore included, while the missing D3 ends the
  // count before D4 and its two folds: the result is 2.
  number("FOLDA.D2.NFOLDS", 0);
  number("FOLDA.D4.NFOLDS", 2);  // after a gap: not counted
  EXPECT_EQ(countFoldDesigns(ws()), 2);
  // Probing for names that do not exist must leave no error behind in the shared status.
  EXPECT_TRUE(engine::engineStatus().statusCode.isBlank());
}

TEST_F(FoldVariableReaders, FoldKeysMatchStoredSuffixesAndLongItemsNeedADesignWithoutFolds) {
  group("FOLDA.");
  group("FOLDA.D2.");
  group("FOLDA.D3.");
  number("FOLDA.NFOLDS", 2);
  text("FOLDA.I1$", "(:O1,1.01)");
  text("FOLDA.I2$", "(:O1,1.02)#4");
  number("FOLDA.D2.NFOLDS", 3);
  text("FOLDA.D2.I3$", "(:O1,1.02)");
  number("FOLDA.D3.NFOLDS", 0);
  text("FOLDA.D3.LI1$", "(:O1,2.00)");

  // The key is stored twice: as entry 2 of design 1, with #4 behind it, and as entry 3 of design
  // 2. Index and fold count come from the first match, so they are 2 and 2, not the 3 and 3 of
  // design 2; the second match gives only its design number.
  FoldKeyMatch m = findFoldKey(ws(), "(:O1,1.02)", 2);
  EXPECT_EQ(m.index, 2);
  EXPECT_EQ(m.firstDesign, 1);
  EXPECT_EQ(m.foldCount, 2);
  EXPECT_EQ(m.secondDesign, 2);
  m = findFoldKey(ws(), "(:O1,1.02)#9", 1);  // a suffixed key matches whole texts only
  EXPECT_EQ(m.index, 0);
  EXPECT_EQ(m.firstDesign, 0);
  m = findFoldKey(ws(), "(:O1,1.02)#4", 1);
  EXPECT_EQ(m.index, 2);
  EXPECT_EQ(findFoldKey(ws(), "(:O1,9.99)", 1).index, 0);

  // Design 3 has no folds and holds the key in its LI list, so its number comes back. Zero means
  // that no design was found.
  EXPECT_EQ(findDesignByLongItem(ws(), "(:O1,2.00)"), 3);
  EXPECT_EQ(findDesignByLongItem(ws(), "(:O1,1.01)"), 0);  // only in an I list
}

TEST_F(FoldVariableReaders, KeysResolveToTheirItemOrToNothing) {
  ASSERT_TRUE(initFoldSectionTree(ws(), false));
  SceneDesign* design = addDesign(1);
  ASSERT_NE(addDesignSection(ws(), design), nullptr);
  engine::Item* line = engine::makeLine({0, 0}, {1, 0});
  // Item number 102 is written 1.02 in a key: the hundreds stand before the point and the last two
  // digits behind it. Key 1.03 below asks for item 103, which is not in the section.
  line->number = 102;
  engine::insertItemInSection(ws(), line, design->section, nullptr);

  engine::ItemTreeNode* node = resolveItemKey(ws(), "(UNFOLDED:D1,1.02)");
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(resolveItemKey(ws(), "(UNFOLDED:D1,1.03)"), nullptr);
  EXPECT_EQ(resolveItemKey(ws(), "(,1.02)"), nullptr);      // comma second
  EXPECT_EQ(resolveItemKey(ws(), "(UNFOLDED:D1)"), nullptr);  // no comma
  EXPECT_EQ(resolveItemKey(ws(), "(UNFOLDED:D1,x)"), nullptr);
  EXPECT_EQ(resolveItemKey(ws(), ""), nullptr);
  // An overlong section name must end as a plain "not found", just like the malformed keys above,
  // with the status still blank.
  EXPECT_EQ(resolveItemKey(ws(), "(" + std::string(560, 'A') + ",1.02)"), nullptr);
  EXPECT_TRUE(engine::engineStatus().statusCode.isBlank());
}

}  // namespace fold_variable_readers_test
}  // namespace
}  // namespace fold

namespace fold {
namespace {
namespace fold_variable_readers_test {

class FoldLinkPurge : public FoldVariableReaders {};

TEST_F(FoldLinkPurge, ADeadEntryGoesAndTheOthersMoveDownWithTheirAnglesAndOrders) {
  ASSERT_TRUE(initFoldSectionTree(ws(), false));
  SceneDesign* design = addDesign(1);
  ASSERT_NE(addDesignSection(ws(), design), nullptr);
  // Number 102 is left out on purpose: the second key below then has no item and is the one dead
  // entry.
  for (int16_t n : {101, 103, 104, 105}) {
    engine::Item* line = engine::makeLine({0, 0}, {1, 0});
    line->number = n;
    engine::insertItemInSection(ws(), line, design->section, nullptr);
  }
  group("FOLDA.");
  group("FOLDA.D2.");
  number("FOLDA.D2.NFOLDS", 5);
  // The fourth key carries a suffix. It must still resolve to item 104, and the suffix must
  // survive the move to another slot.
  const char* keys[] = {"(UNFOLDED:D1,1.01)", "(UNFOLDED:D1,1.02)", "(UNFOLDED:D1,1.03)",
                        "(UNFOLDED:D1,1.04)#2", "(UNFOLDED:D1,1.05)"};
  // Angle and order are derived from the entry number, so each value shows which entry it came
  // from: entry 3 starts with angle 30 and order 3.
  for (int k = 1; k <= 5; ++k) {
    text("FOLDA.D2.I" + std::to_string(k) + "$", keys[k - 1]);
    number("FOLDA.D2.A" + std::to_string(k), float(10 * k));
    number("FOLDA.D2.O" + std::to_string(k), float(k));
  }
  number("FOLDA.D2.HIDE", 1);
  const int designs[] = {2};
  purgeFoldLinks(ws(), 0, designs, 1, true);

  // Old entry numbers by new slot. Slot 2 must now hold the third key with angle 30 and order 3;
  // the orders move along unchanged and are not renumbered to close the gap.
  const int kept[] = {1, 3, 4, 5};
  for (int k = 1; k <= 4; ++k) {
    std::string stored;
    ASSERT_EQ(engine::getStringVariableStd(store(), engine::engineStatus().statusCode,
                                           "FOLDA.D2.I" + std::to_string(k) + "$", stored),
              1)
        << k;
    EXPECT_EQ(stored, keys[kept[k - 1] - 1]);
    float angle = 0, order = 0;
    EXPECT_EQ(engine::getNumberVariable(store(), engine::engineStatus().statusCode,
                                        "FOLDA.D2.A" + std::to_string(k), angle),
              1);
    EXPECT_EQ(engine::getNumberVariable(store(), engine::engineStatus().statusCode,
                                        "FOLDA.D2.O" + std::to_string(k), order),
              1);
    EXPECT_EQ(angle, float(10 * kept[k - 1]));
    EXPECT_EQ(order, float(kept[k - 1]));
  }
  // After the shift the last slot must be deleted, or the fifth entry would be there twice, in
  // slots 4 and 5.
  EXPECT_FALSE(engine::isVariableDefined(store(), engine::engineStatus().statusCode, "FOLDA.D2.I5$"));
  EXPECT_FALSE(engine::isVariableDefined(store(), engine::engineStatus().statusCode, "FOLDA.D2.A5"));
  EXPECT_FALSE(engine::isVariableDefined(store(), engine::engineStatus().statusCode, "FOLDA.D2.HIDE"));
  // The status code is not tied to a workspace, and other tests here expect it blank, so it is
  // cleared before this one ends.
  engine::engineStatus().statusCode.clear();
}

}  // namespace fold_variable_readers_test
}  // namespace
}  // namespace fold

namespace fold {
namespace {
namespace fold_variable_readers_test {

TEST_F(FoldLinkPurge, LinksGiveTheirPartAndPurgingAPartKeepsOnlyItsLiveLinks) {
  ASSERT_TRUE(initFoldSectionTree(ws(), false));
  engine::ItemTreeNode* sheet = engine::defineSection(engine::newNamedSectionNode(""), "S1", 10, ws()->root);
  engine::ItemTreeNode* part3 = engine::defineSection(engine::newNamedSectionNode(""), "P3", 30, sheet);
  engine::ItemTreeNode* part4 = engine::defineSection(engine::newNamedSectionNode(""), "P4", 40, sheet);
  // Both parts get an item 101, so the links to 1.01 are live in either part and differ only in
  // the part they name.
  for (engine::ItemTreeNode* section : {part3, part4}) {
    engine::Item* line = engine::makeLine({0, 0}, {1, 0});
    line->number = 101;
    engine::insertItemInSection(ws(), line, section, nullptr);
  }
  group("FOLDA.");
  number("FOLDA.NFOLDS", 3);
  text("FOLDA.I1$", "(S1:P3,1.09)");  // dead: skipped
  text("FOLDA.I2$", "(S1:P3,1.01)");
  text("FOLDA.I3$", "(S1:P4,1.01)");
  // The first entry is dead, so the answer comes from the second, which names P3. Design 2 has no
  // links at all and gives -1.
  EXPECT_EQ(getLinkedPartNumber(ws(), 1), 3);
  EXPECT_EQ(getLinkedPartNumber(ws(), 2), -1);

  purgeLinksToPart(ws(), 3);  // strict: the dead link and part 4's go
  std::string stored;
  // The one link left moves from slot 2 down to slot 1, and the slots behind it are removed.
  ASSERT_EQ(engine::getStringVariableStd(store(), engine::engineStatus().statusCode, "FOLDA.I1$", stored), 1);
  EXPECT_EQ(stored, "(S1:P3,1.01)");
  EXPECT_FALSE(engine::isVariableDefined(store(), engine::engineStatus().statusCode, "FOLDA.I2$"));
  EXPECT_FALSE(engine::isVariableDefined(store(), engine::engineStatus().statusCode, "FOLDA.I3$"));
  engine::engineStatus().statusCode.clear();
}

}  // namespace fold_variable_readers_test
}  // namespace
}  // namespace fold

namespace fold {
namespace {
namespace fold_variable_readers_test {

// A crease line of a design section reached by an item walk: its key, its
// fold kind from the kind lists or its line type, its saved angle and the
// variables naming it.
class FoldLineKeys : public FoldVariableReaders {
 protected:
  void SetUp() override {
    // GoogleTest does not call a base fixture's SetUp from an override, so it is called here,
    // before anything else uses the workspace.
    FoldVariableReaders::SetUp();
    ASSERT_TRUE(initFoldSectionTree(ws(), false));
    SceneDesign* design = addDesign(1);
    section = addDesignSection(ws(), design);
    ASSERT_NE(section, nullptr);
    for (int16_t n : {101, 102}) {
      engine::Item* line = engine::makeLine({0, 0}, {1, float(n)});
      line->number = n;
      line->typeCode = 2;  // a crease
      engine::insertItemInSection(ws(), line, section, nullptr);
    }
    group("FOLDA.");
    group("FOLDA.D2.");
    number("FOLDA.NFOLDS", 0);
    number("FOLDA.D2.NFOLDS", 3);
    text("FOLDA.D2.I3$", "(UNFOLDED:D1,1.02)#1");
    number("FOLDA.D2.A3", 30.0f);
  }
  // Runs the check on the item numbered `number`, reached by a walk.
  template <typename Check>
  void atItem(int16_t number, Check check) {
    engine::ItemWalk* walk = nullptr;
    engine::startItemWalkDefault(ws(), section, nullptr, 0.0f, engine::Transform2D{}, &walk);
    engine::Item* item = nullptr;
    // The marks handed out for sections and ends are freed here; the section's own lines are not.
    // Breaking out at the wanted line leaves the walk standing on it, which the check needs
    // because the key is made from walk and item together. If the walk runs out first, item is
    // null and the assertion below reports the number.
    while ((item = engine::nextWalkItem(&walk)) != nullptr) {
      if (item->kind == engine::ItemKind::Section || item->kind == engine::ItemKind::End) {
        engine::freeItem(&item);  // the walk's own section and end marks
        continue;
      }
      if (item->number == number) break;
    }
    ASSERT_NE(item, nullptr) << number;
    check(walk, item);
    engine::endItemWalk(&walk);
  }
  engine::ItemTreeNode* section = nullptr;
};

TEST_F(FoldLineKeys, KeysFindTheirDesignAndKindAndTheSavedAngle) {
  atItem(102, [&](engine::ItemWalk* walk, engine::Item* item) {
    std::string key;
    const FoldKeyMatch match = makeFoldKey(ws(), walk, item, &key);
    EXPECT_EQ(key, "(UNFOLDED:D1,1.02)");
    EXPECT_EQ(match.index, 3);  // the stored suffix does not count
    EXPECT_EQ(match.firstDesign, 2);
    EXPECT_EQ(match.foldCount, 3);
    // A normal crease has code 0 and its design's angle; a reverse crease
    // reports it negated.
    FoldLineInfo info = getFoldLineInfo(ws(), walk, item);
    EXPECT_EQ(info.kind, 0);
    EXPECT_TRUE(info.hasAngle);
    EXPECT_EQ(info.angle, 30.0f);
    // The type is changed on the item itself, so it is set back to 2 before the next case.
    item->typeCode = 8;
    info = getFoldLineInfo(ws(), walk, item);
    EXPECT_EQ(info.kind, 0);
    EXPECT_EQ(info.angle, -30.0f);
    item->typeCode = 2;
    // Listed as a v-notch tear: code 5, no angle.
    number("FOLDA.NTEARV", 1);
    group("FOLDA.TEARV.");
    text("FOLDA.TEARV.I1$", "(UNFOLDED:D1,1.02)");
    int count = 0, kind = 0;
    // The result is the entry's place in the list, while count comes from NTEARV. The kind is 6
    // here but getFoldLineInfo reports 5 for the same line, so the two numbers must not be mixed.
    // The listing also outranks the saved angle: A3 is still 30, yet no angle is reported.
    EXPECT_EQ(findFoldKind(ws(), 6, key, &count, &kind), 1);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(kind, 6);
    info = getFoldLineInfo(ws(), walk, item);
    EXPECT_EQ(info.kind, 5);
    EXPECT_FALSE(info.hasAngle);
  });
  // A plain cut line with no key stored breaks.
  EXPECT_EQ(defaultFoldKind(ws(), 1), 2);
  // Only a line type is passed here, no key. Type 2 gives 5, whereas the same type gave 0 above
  // for a line whose key a design lists.
  EXPECT_EQ(defaultFoldKind(ws(), 2), 5);
  EXPECT_TRUE(engine::engineStatus().statusCode.isBlank());
}

// A crease only in a kind's item list reports 8000 and is named with it; the
// long items that hold its key are named after it, at most four names.
TEST_F(FoldLineKeys, MembersOfAKindsItemListAndLongItemsAreNamed) {
  group("FOLDA.KNOCK.");
  text("FOLDA.KNOCK.S1$", "UNFOLDED:D1,1.01");
  text("FOLDA.LI1$", "(UNFOLDED:D1,1.01)");
  text("FOLDA.LI2$", "(UNFOLDED:D1,1.01)");
  text("FOLDA.D2.LI1$", "(UNFOLDED:D1,1.01)");
  // With the kind's own name this would be a fifth name, so it is the one that the limit of four
  // leaves out.
  text("FOLDA.D2.MI1$", "(UNFOLDED:D1,1.01)");
  atItem(101, [&](engine::ItemWalk* walk, engine::Item* item) {
    int count = 0, kind = 0;
    EXPECT_EQ(findFoldKind(ws(), 1, "(UNFOLDED:D1,1.01)", &count, &kind), kFoldKindListMember);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(getFoldLineInfo(ws(), walk, item).kind, 1);
    int design = -1;
    std::vector<std::string> names;
    EXPECT_EQ(collectFoldLineRefs(ws(), walk, item, &design, &names), 4);
    // The first name is built with 8000 in place of an entry number; no variable of that name was
    // defined. The long items follow, design 1 before design 2.
    EXPECT_EQ(names, (std::vector<std::string>{"FOLDA.KNOCK.I8000$", "FOLDA.LI1$", "FOLDA.LI2$", "FOLDA.D2.LI1$"}));
    EXPECT_EQ(design, 1);
  });
  EXPECT_EQ(toggleFoldKindItem(ws(), 1, "(UNFOLDED:D1,1.02)", 0), 0);
  // A kind without a list starts one with the key.
  EXPECT_EQ(toggleFoldKindItem(ws(), 3, "(UNFOLDED:D1,1.02)", 1), 0);
  std::string started;
  ASSERT_EQ(
      engine::getStringVariableStd(store(), engine::engineStatus().statusCode, "FOLDA.TEAR.S1$", started), 1);
  EXPECT_EQ(started, "(UNFOLDED:D1,1.02)");
  EXPECT_EQ(toggleFoldKindItem(ws(), 3, "(UNFOLDED:D1,1.02)", 0), 1);
  EXPECT_NE(getNamedSectionElements(ws(), "(UNFOLDED:D1,1.02)"), nullptr);
  EXPECT_EQ(getNamedSectionElements(ws(), "(UNFOLDED:D1,1.09)"), nullptr);
  engine::engineStatus().statusCode.clear();
}

}  // namespace fold_variable_readers_test
}  // namespace
}  // namespace fold
