// Bridging formulas: their rows, their bridge record and the lookup of the
// formula a design takes by default.
#include <gtest/gtest.h>

#include "defaults/bridging_formula_table.h"
#include "defaults/property_groups.h"
#include "defaults/startup_app_groups.h"
#include "engine/base/bridge_settings.h"

namespace {
namespace bridging_formula_table_test {

using defaults::CBridgingDefaults;

TEST(BridgingFormulas, ANewFormulaAndItsRecord) {
  defaults::CBridgingDefaultsTable table;
  EXPECT_EQ(table.GetName(), u"Bridging");
  EXPECT_EQ(defaults::CBridgingDefaultsTable(nullptr, u"Mine").GetName(), u"Mine");
  auto& formula = dynamic_cast<CBridgingDefaults&>(*table.AddItem(u"Standard"));
  ASSERT_EQ(formula.children.size(), 28u);
  EXPECT_EQ(defaults::FloatAt(formula, 1), 82.549995f);
  EXPECT_EQ(defaults::FloatAt(formula, CBridgingDefaults::kInsetFactor), 0.285f);

  engine::BridgeSettings record{};
  formula.ToRecord(record);
  EXPECT_FLOAT_EQ(record.widths[0], 1.190625f);   // LineLength0
  EXPECT_FLOAT_EQ(record.thresholds[0], 3.175f);  // Width1
  EXPECT_FLOAT_EQ(record.lineCounts[0], 19.05f);  // ArcLength0
  EXPECT_FLOAT_EQ(record.arcCounts[0], 63.5f);    // LengthForWidth0
  EXPECT_EQ(record.autoMode, 1);
  EXPECT_EQ(record.autoOn[0], 1);
  EXPECT_FLOAT_EQ(record.shortPosition, 0.285f);

  // Back from a record: bridges are used exactly when the type word is not 0.
  record.autoMode = 0;
  record.autoOn[0] = 1;
  record.spacing = 77.0f;
  formula.FromRecord(record);
  EXPECT_FALSE(defaults::BoolAt(formula, CBridgingDefaults::kUseBridges));
  EXPECT_EQ(defaults::FloatAt(formula, CBridgingDefaults::kInsetDistance + 2), 77.0f);
  formula.ToRecord(record);
  EXPECT_EQ(record.autoOn[0], 0);
}

TEST(BridgingFormulas, AnUnknownOrEmptyNameFindsNoFormula) {
  defaults::CDefaultBridging group;
  engine::BridgeSettings record{};
  record.spacing = 5.0f;
  EXPECT_FALSE(defaults::ReadDefaultFormula(group, record));
  dynamic_cast<defaults::CTextDefault&>(*group.children[0]).valueText = u"Bridging\\Missing";
  EXPECT_FALSE(defaults::ReadDefaultFormula(group, record));
  EXPECT_EQ(record.spacing, 5.0f);
  EXPECT_FALSE(defaults::ApplyDefaultFormula(group, nullptr, true, true));
}

}  // namespace bridging_formula_table_test
}  // namespace
