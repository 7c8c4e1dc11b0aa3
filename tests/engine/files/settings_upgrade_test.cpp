// Older settings of a restored workspace are upgraded: tack line types
// become bridge layouts on their lines, tack variables move into "TACK.",
// and user line types get unique names.
#include "restore_fixture.h"

#include "engine/base/engine_status.h"
#include "engine/base/bridge_set.h"
#include "engine/files/settings_upgrade.h"
#include "engine/variables/variable_access.h"
#include "testkit/line_type_defs.h"

namespace restoretest {
namespace {
namespace settings_upgrade_test {

using testkit::groupVariable;
using testkit::numberVariable;
using testkit::StoredVariable;
using testkit::textVariable;

TEST(TackBevelClass, ClassesAndSideFlag) {
  struct Case {
    const char* what;
    float a, b, left, right;
    int bevelClass, sideFlag;
  };
  // The angle is atan2((b - |a|) / 2, longer offset). In the first row (2.778125 - 1.190625) / 2 =
  // 0.79375 over 0.79375 gives 45 degrees, class 3; 0.1 over 1 is about 6 degrees, class 1; 0.5
  // over 1 is about 27 degrees, class 2. The side flag is 1 when the shorter offset is more than
  // half the longer, as 0.6 is of 1.
  const Case cases[] = {
      {"defaults in mm: 45 degrees", 1.190625f, 2.778125f, 0.0f, 0.79375f, 3, 0},
      {"below 15 degrees", 1.0f, 1.2f, 0.0f, 1.0f, 1, 0},
      {"below 38 degrees", 1.0f, 2.0f, 1.0f, 0.6f, 2, 1},
      {"the top width counts without its sign", -1.0f, 2.0f, 1.0f, 0.0f, 2, 0},
      {"longer offset below 0.005", 1.0f, 3.0f, 0.004f, 0.003f, 0, 0},
      {"equal offsets are balanced", 1.0f, 5.0f, 1.0f, 1.0f, 3, 1},
  };
  for (const Case& c : cases) {
    const engine::TackBevel bevel = engine::tackBevelClass(c.a, c.b, c.left, c.right);
    EXPECT_EQ(bevel.bevelClass, c.bevelClass) << c.what;
    EXPECT_EQ(bevel.sideFlag, c.sideFlag) << c.what;
  }
}

// k is the place in TYPES., counted from 1, and has to match the position in the list handed to
// restoreTypes.
StoredVariable lineType(int k, std::vector<StoredVariable> members) {
  return groupVariable("TP" + std::to_string(k) + ".", std::move(members));
}
// The group has no name yet, so it has to go through withNumber before it is stored. GENTP is the
// type code that lines of this type take over in the upgrade.
StoredVariable tackType(int code, float left, float right, float width) {
  return groupVariable("", {numberVariable("GENTP", 5), numberVariable("TACKBR", 2), numberVariable("TACKL", left),
                            numberVariable("TACKR", right), numberVariable("TCODE", static_cast<float>(code)),
                            numberVariable("WIDTH", width)});
}

// Writes a small design with stored variables, restores it and reads the outcome from the
// workspace. The upgrade of tack types and names runs within the restore, so most tests check
// right after restoreTypes; others then call a single upgrade step themselves.
class SettingsUpgradeTest : public RestoreTest {
 protected:
  // A design of one line per code, with the given line types and further
  // variables.
  std::string restoreTypes(std::vector<StoredVariable> types, std::vector<int> lineCodes,
                           std::vector<StoredVariable> more = {textVariable("UNI$", "MM")}) {
    testkit::DesignWriter d("TOP");
    d.number(100);
    d.items().byteAttr(233, 1);
    for (size_t i = 0; i < lineCodes.size(); ++i) {
      d.items().byteAttr(232, lineCodes[i]);
      // Line i runs from (0, i) to (10, i), so the lines stay apart and lines() gives them back in
      // the order of lineCodes.
      d.items().moveTo(0, static_cast<float>(i)).lineTo(10, static_cast<float>(i));
    }
    StoredVariable typesGroup = groupVariable("TYPES.", std::move(types));
    // The size is taken before NTYPE itself is added, so it counts the types alone: three types
    // give 3.
    typesGroup.members.push_back(numberVariable("NTYPE", static_cast<float>(typesGroup.members.size())));
    more.push_back(typesGroup);
    return restore(testkit::writeDesignWorkspace(d, {testkit::variablesSection(more)}));
  }
  engine::VariableStore* store() { return &workspace.variables.store; }
  // A failed read is recorded and the test goes on, with -1 as the likely sign of it in later
  // comparisons.
  float number(const std::string& name) {
    float v = -1.0f;
    EXPECT_EQ(engine::getNumberVariable(store(), engine::engineStatus().statusCode, name, v), 1) << name;
    return v;
  }
  // Unlike number(), this does not check the result of the lookup, so a missing name is not
  // reported here.
  std::string text(const std::string& name) {
    std::string v;
    engine::getStringVariableStd(store(), engine::engineStatus().statusCode, name, v);
    return v;
  }
  // Type code and bridge count of each line, in number order.
  std::vector<std::pair<int, int>> lines() {
    std::vector<std::pair<int, int>> out;
    engine::walkSectionTree(workspace.root, [&](const engine::SectionEntry& entry, int) {
      if (const auto* line = engine::asLine(entry.item))
        out.emplace_back(line->typeCode, line->bridges ? line->bridges->bridgeCount : -1);
    });
    return out;
  }
};

StoredVariable withNumber(StoredVariable group, int k) {
  group.name = "TP" + std::to_string(k) + ".";
  return group;
}

TEST_F(SettingsUpgradeTest, TackTypesBecomeBridgeLayoutsAndKeptTypesMoveDown) {
  ASSERT_EQ(restoreTypes({lineType(1, {numberVariable("TCODE", 41), textVariable("NAME$", "Cut")}),
                          withNumber(tackType(42, 2, 1, 1), 2),
                          lineType(3, {numberVariable("TCODE", 43), textVariable("NAME$", "Crease")})},
                         {41, 42, 43, 12}),
            "");
  EXPECT_EQ(number("TYPES.NTYPE"), 2.0f);
  EXPECT_EQ(text("TYPES.TP2.NAME$"), "Crease");
  EXPECT_EQ(number("TYPES.TP2.TCODE"), 42.0f);
  EXPECT_FALSE(engine::isVariableDefined(store(), engine::engineStatus().statusCode, "TYPES.TP3."));
  // The tack line takes GENTP and bevel code 11 (side 1, atan2(0.5, 2) below 15 degrees).
  EXPECT_EQ(lines(), (std::vector<std::pair<int, int>>{{41, -1}, {5, 11}, {42, -1}, {12, -1}}));
  engine::walkSectionTree(workspace.root, [&](const engine::SectionEntry& entry, int) {
    const auto* line = engine::asLine(entry.item);
    if (line && line->bridges) {
      // The bridge is narrower than the stored width by 0.3556, so a width of 1 gives 0.6444.
      EXPECT_FLOAT_EQ(line->bridges->bridgeWidth, 1.0f - 0.3556f);
    }
  });
  // The tack settings came with it.
  EXPECT_EQ(number("TACK.DIE.TKDIS"), 254.0f);
  EXPECT_EQ(number("TACK.BLK.INTR.TYPE"), 3.0f);
}

TEST_F(SettingsUpgradeTest, SidesOfTackTypes) {
  // The bevel code is ten times the side plus the class. With offsets 2 and 1 the shorter is not
  // more than half the longer, so the side is 1 for the longer left and the code 10 + 1 = 11. With
  // 2 and 1.5 the side is 0 and the code is 1.
  struct Case {
    const char* what;
    float left, right, width;
    int bevelCode;
  };
  // Class 1 in all: atan2((2 - |width|) / 2, longer) stays below 15 degrees.
  const Case cases[] = {
      {"shorter not more than half the longer, left longer", 2, 1, 1.5f, 11},
      {"shorter more than half the longer", 2, 1.5f, 1.5f, 1},
      {"negative width swaps side 1 to 2", 2, 1, -1.5f, 21},
      {"negative width leaves side 0", 2, 1.5f, -1.5f, 1},
      {"right longer", 1, 2, 1.5f, 21},
      // Bevel code 0: a layout without bridges, so no set is stored.
      {"longer below 0.005", 0.004f, 0, 1.5f, -1},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(restoreTypes({withNumber(tackType(41, c.left, c.right, c.width), 1)}, {41}), "") << c.what;
    ASSERT_EQ(lines().size(), 1u);
    EXPECT_EQ(lines()[0].second, c.bevelCode) << c.what;
  }
}

TEST_F(SettingsUpgradeTest, WithoutTackTypesNothingChanges) {
  // The only type has code 44 although its place would give 41, which shows that codes are not
  // renumbered when no tack type is removed.
  ASSERT_EQ(restoreTypes({lineType(1, {numberVariable("TCODE", 44)})}, {44}), "");
  EXPECT_EQ(number("TYPES.TP1.TCODE"), 44.0f);
  EXPECT_EQ(lines()[0].first, 44);
  EXPECT_FALSE(engine::isVariableDefined(store(), engine::engineStatus().statusCode, "TACK."));
}

TEST_F(SettingsUpgradeTest, TackSettingsFromOldNamesAndDefaults) {
  // Inches: the distance defaults to 254 / 25.4.
  ASSERT_EQ(restoreTypes({}, {}, {textVariable("UNI$", "IN"), groupVariable("FSTR.", {groupVariable("TACK.", {numberVariable("IND", 3)})})}),
            "");
  // Called directly, because a restore without tack types does not convert these settings.
  engine::convertTackSettings(&workspace);
  EXPECT_FLOAT_EQ(number("TACK.DIE.TKDIS"), 10.0f);
  // The old FSTR.TACK.IND value of 3 goes to both STRIP distances as it stands, with no change of
  // unit, and the old name is gone afterwards.
  EXPECT_EQ(number("TACK.STRIP.INTR.TKDIS"), 3.0f);
  EXPECT_EQ(number("TACK.STRIP.AHOLE.TKDIS"), 3.0f);
  // A default given in millimetres and turned into inches: 1.190625 / 25.4 = 0.046875.
  EXPECT_FLOAT_EQ(number("TACK.BLK.EXTR.TWID"), 1.190625f / 25.4f);
  EXPECT_EQ(number("TACK.DIE.TYPE"), 3.0f);
  EXPECT_FALSE(engine::isVariableDefined(store(), engine::engineStatus().statusCode, "FSTR.TACK.IND"));
  // A second conversion changes nothing: "TACK." is defined.
  ASSERT_EQ(engine::setNumberVariable(store(), engine::engineStatus().statusCode, "TACK.DIE.TKDIS", 7), 1);
  engine::convertTackSettings(&workspace);
  EXPECT_EQ(number("TACK.DIE.TKDIS"), 7.0f);
}

TEST_F(SettingsUpgradeTest, MillimetresAndMode4) {
  ASSERT_EQ(restoreTypes({}, {}), "");
  // Mode 4 has to be tried first: once the settings are defined, a further conversion does
  // nothing, and the two modes could not be told apart.
  workspace.mode = 4;
  engine::convertTackSettings(&workspace);
  EXPECT_FALSE(engine::isVariableDefined(store(), engine::engineStatus().statusCode, "TACK."));
  workspace.mode = 0;
  engine::convertTackSettings(&workspace);
  EXPECT_EQ(number("TACK.DIE.TKDIS"), 254.0f);
}

TEST_F(SettingsUpgradeTest, EqualNamesGetCopyNamesFromTheLaterToTheEarlier) {
  auto named = [](int k, const std::string& name) {
    return lineType(k, {numberVariable("TCODE", static_cast<float>(40 + k)), textVariable("NAME$", name)});
  };
  ASSERT_EQ(restoreTypes({named(1, "Cut"), named(2, "Cut"), named(3, "Copy1 of Cut"), named(4, "Cut"), named(5, "")},
                         {}),
            "");
  // The names are settled from the last type to the first. TP4 keeps Cut and TP3 keeps its own
  // name; TP2 then finds both Cut and Copy1 taken and gets Copy2, and TP1 gets Copy3. The empty
  // name is left alone.
  EXPECT_EQ(text("TYPES.TP4.NAME$"), "Cut");
  EXPECT_EQ(text("TYPES.TP3.NAME$"), "Copy1 of Cut");
  EXPECT_EQ(text("TYPES.TP2.NAME$"), "Copy2 of Cut");
  EXPECT_EQ(text("TYPES.TP1.NAME$"), "Copy3 of Cut");
  EXPECT_EQ(text("TYPES.TP5.NAME$"), "");
}

TEST_F(SettingsUpgradeTest, CompactingKeepsTheUsedTypesRenumberedFrom41) {
  std::vector<StoredVariable> types;
  for (int k = 1; k <= 7; ++k)
    types.push_back(lineType(k, {numberVariable("TCODE", static_cast<float>(40 + k)),
                                 textVariable("NAME$", "T" + std::to_string(40 + k))}));
  ASSERT_EQ(restoreTypes(types, {47, 41, 12, 43, 47}), "");
  engine::compactUserLineTypes(&workspace, engine::engineStatus().statusCode);
  EXPECT_EQ(number("TYPES.NTYPE"), 3.0f);
  EXPECT_EQ(lines(), (std::vector<std::pair<int, int>>{{43, -1}, {41, -1}, {12, -1}, {42, -1}, {43, -1}}));
  EXPECT_EQ(text("TYPES.TP1.NAME$"), "T41");
  EXPECT_EQ(text("TYPES.TP2.NAME$"), "T43");
  EXPECT_EQ(number("TYPES.TP2.TCODE"), 42.0f);
  EXPECT_EQ(text("TYPES.TP3.NAME$"), "T47");
  EXPECT_EQ(number("TYPES.TP3.TCODE"), 43.0f);
  EXPECT_FALSE(engine::isVariableDefined(store(), engine::engineStatus().statusCode, "TYPES.TP4."));

  // Compacting again changes nothing; naming drops unused types only with
  // the flag and an "L1" section or mode 3.
  engine::compactUserLineTypes(&workspace, engine::engineStatus().statusCode);
  EXPECT_EQ(number("TYPES.NTYPE"), 3.0f);
  // Starts again with all seven types, of which the one line uses just 45.
  ASSERT_EQ(restoreTypes(types, {45}), "");
  engine::nameUserLineTypes(&workspace, true, engine::engineStatus().statusCode);
  EXPECT_EQ(number("TYPES.NTYPE"), 7.0f);
  // Mode 3 alone is enough to drop the six unused types. T45 then becomes TP1, and its line goes
  // from code 45 to 41.
  workspace.mode = 3;
  engine::nameUserLineTypes(&workspace, true, engine::engineStatus().statusCode);
  EXPECT_EQ(number("TYPES.NTYPE"), 1.0f);
  EXPECT_EQ(text("TYPES.TP1.NAME$"), "T45");
  EXPECT_EQ(lines(), (std::vector<std::pair<int, int>>{{41, -1}}));
}

}  // namespace settings_upgrade_test
}  // namespace
}  // namespace restoretest
