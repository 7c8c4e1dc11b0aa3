// The variables section of a design comes back as the workspace's
// variables; a design without it, or with records nested deeper than a
// name can reach, is refused.
#include "restore_fixture.h"

#include <limits>

#include "engine/base/engine_status.h"
#include "engine/variables/variable_access.h"
#include "engine/variables/variable_name.h"

namespace restoretest {
namespace {
namespace stored_variables_test {

using testkit::groupVariable;
using testkit::numberVariable;
using testkit::textVariable;

class StoredVariablesTest : public RestoreTest {
 protected:
  std::string restoreVariables(testkit::SectionSpec variables) {
    testkit::DesignWriter d("TOP");
    d.items().moveTo(0, 0).lineTo(1, 0);
    return restore(testkit::writeDesignWorkspace(d, {std::move(variables)}));
  }
  engine::VariableStore* store() { return &workspace.variables.store; }
  float number(const char* name) {
    float v = -1.0f;
    EXPECT_EQ(engine::getNumberVariable(store(), engine::engineStatus().statusCode, name, v), 1) << name;
    return v;
  }
  std::string text(const char* name) {
    std::string v;
    EXPECT_EQ(engine::getStringVariableStd(store(), engine::engineStatus().statusCode, name, v), 1) << name;
    return v;
  }
  int members(const char* group) {
    const engine::VariableCell* cell = engine::lookupVariableByText(
        store(), engine::engineStatus().statusCode, engine::parserState(), group);
    return cell ? engine::countTableEntries(cell->members) : -1;
  }
};

TEST_F(StoredVariablesTest, GroupsNumbersAndLongTextsComeBack) {
  const std::string long300(300, 'x');
  ASSERT_EQ(restoreVariables(testkit::variablesSection(
                {groupVariable("A.", {numberVariable("B", 2.5f), textVariable("C$", long300)}),
                 groupVariable("TYPES.", {groupVariable("TP1.", {numberVariable("TCODE", 41), textVariable("NAME$", "Cut")})}),
                 textVariable("EMPTY$", "")})),
            "");
  EXPECT_EQ(number("A.B"), 2.5f);
  EXPECT_EQ(text("A.C$"), long300);
  EXPECT_EQ(members("A."), 2);
  EXPECT_EQ(number("TYPES.TP1.TCODE"), 41.0f);
  EXPECT_EQ(text("TYPES.TP1.NAME$"), "Cut");
  EXPECT_TRUE(engine::isVariableDefined(store(), engine::engineStatus().statusCode, "EMPTY$"));
  EXPECT_EQ(text("EMPTY$"), "");
  // Three top-level variables took three top-level cells.
  EXPECT_EQ(store()->topLevelCounter, engine::kTopLevelCellStart + 3);
}

// The writer counts the second piece of A.C$ as a member: the group record
// says 3, and the number after the group is still read at the top level.
TEST_F(StoredVariablesTest, ContinuationPiecesCountAsMembersOfTopLevelGroups) {
  const std::string long300(300, 'y');
  ASSERT_EQ(restoreVariables(testkit::variablesSection(
                {groupVariable("A.", {numberVariable("B", 1), textVariable("C$", long300)}), numberVariable("D", 4)})),
            "");
  EXPECT_EQ(text("A.C$"), long300);
  EXPECT_EQ(number("D"), 4.0f);
  EXPECT_EQ(members("A."), 2);
}

TEST_F(StoredVariablesTest, TopLevelVariablesInAnyOrderAreFoundByName) {
  std::vector<testkit::StoredVariable> vars;
  // More than one table block, stored in falling key order.
  for (int i = 40; i >= 1; --i) vars.push_back(numberVariable("V" + std::to_string(i), static_cast<float>(i)));
  ASSERT_EQ(restoreVariables(testkit::variablesSection(vars)), "");
  for (int i = 1; i <= 40; ++i) EXPECT_EQ(number(("V" + std::to_string(i)).c_str()), static_cast<float>(i));
  std::int32_t previous = 0;
  for (const engine::VariableTableBlock* b = store()->root.first(); b; b = b->next.get())
    for (int i = 0; i < b->count; ++i) {
      EXPECT_GT(b->keys[static_cast<size_t>(i)], previous);
      previous = b->keys[static_cast<size_t>(i)];
    }
}

TEST_F(StoredVariablesTest, RestoreReplacesTheWorkspacesVariables) {
  ASSERT_EQ(engine::defineVariable(store(), engine::engineStatus().statusCode, "OLD"), 1);
  ASSERT_EQ(restoreVariables(testkit::variablesSection({numberVariable("NEW", 1)})), "");
  EXPECT_FALSE(engine::isVariableDefined(store(), engine::engineStatus().statusCode, "OLD"));
  EXPECT_EQ(number("NEW"), 1.0f);
}

// Before the variables were read, a design without them restored as if
// nothing were missing.
TEST_F(StoredVariablesTest, DesignWithoutVariablesSectionIsRefused) {
  testkit::DesignWriter d("TOP");
  d.items().moveTo(0, 0).lineTo(1, 0);
  testkit::ContainerSpec spec;
  spec.designs.push_back({"", d.sections(), {}});
  EXPECT_EQ(restore(testkit::writeContainer(spec)), "ATABLE");
}

// Group records nested one inside the other, each with one member.
testkit::SectionSpec nestedGroups(int depth) {
  std::vector<std::vector<std::uint8_t>> records;
  for (int i = 0; i < depth; ++i) records.push_back(testkit::groupRecord(testkit::packedNamePart("G."), 1));
  records.push_back(testkit::numberRecord(testkit::packedNamePart("N"), 1));
  return testkit::variableRecordsSection(std::move(records));
}

TEST_F(StoredVariablesTest, NestingIsBoundedByTheSixPartsOfAName) {
  // Five groups and a number: the deepest name of six parts.
  ASSERT_EQ(restoreVariables(nestedGroups(5)), "");
  EXPECT_EQ(number("G.G.G.G.G.N"), 1.0f);
  EXPECT_EQ(restoreVariables(nestedGroups(6)), "NICODW");
}

// About 400 KB of nested group records: the search for the code page and
// the reader walk them without recursion and refuse them.
TEST_F(StoredVariablesTest, DeeplyNestedGroupsAreRefusedWithoutExhaustingTheStack) {
  EXPECT_EQ(restoreVariables(nestedGroups(400 * 1024 / 6)), "NICODW");
}

// A record's name word is negated and searched for as a table key: a word
// that no name packs to, the smallest integer among them, is refused before.
TEST_F(StoredVariablesTest, WordsThatNoNamePacksToAreRefused) {
  constexpr std::int32_t kLargest = engine::kLargestPackedPart;
  for (const std::int32_t word : {std::numeric_limits<std::int32_t>::min(), -kLargest - 1, kLargest + 1,
                                  std::numeric_limits<std::int32_t>::max()})
    EXPECT_EQ(restoreVariables(testkit::variableRecordsSection({testkit::numberRecord(word, 1)})), "NICODW") << word;
  ASSERT_EQ(restoreVariables(testkit::variableRecordsSection({testkit::numberRecord(testkit::packedNamePart("Z9999Z"), 7)})),
            "");
  EXPECT_EQ(number("Z9999Z"), 7.0f);
}

// Records are found by skipping the zeros at page ends; a text record that
// starts 8 bytes before a page end and runs over it is corrupt.
TEST_F(StoredVariablesTest, RecordCrossingAPageEndIsRefused) {
  testkit::SectionSpec crossing{14, [](testkit::IcodeWriter& w) {
                                  w.nextPage();
                                  for (int i = 0; i < 127; ++i) w.placeRun(testkit::numberRecord(testkit::packedNamePart("N"), 1));
                                  w.placeRun(testkit::textRecord(testkit::packedNamePart("T$"), "0123456789"));
                                }};
  EXPECT_EQ(restoreVariables(crossing), "NICODW");
}

}  // namespace stored_variables_test
}  // namespace
}  // namespace restoretest
