// Cost centres: the layout-dependent formulas, reading "CCEN." into the
// layout record, the remembered names that fill gaps, and writing back.
#include "engine/layouts/cost_centres.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/layouts/layout_fixture.h"

namespace engine {
namespace {
namespace cost_centres_test {

using testing::LayoutFixture;

// A variable makes a formula depend on the layout when its full name stands behind a "#": "RUN*2"
// lacks the sign and "#RU" is just part of a name. The function "rulelen(" counts without the
// sign.
TEST(CostCentres, LayoutDependentFormulasAreFoundInAnyCase) {
  const struct {
    const char* text;
    int flag;
  } cases[] = {
      {"#run*2", 1},         {"RUN*2", 0},   {"10/#Nup", 1}, {"#MKRT+1", 1}, {"#shtsizex*#SHTSIZEY", 1},
      {"rulelen(\"1\")", 1}, {"COSTH*3", 0}, {"", 0},        {"#RU", 0},
  };
  for (const auto& c : cases) {
    CostFormula f;
    // Starts at 7, which is neither answer, so the call must write the flag in both cases.
    f.layoutDependent = 7;
    markLayoutDependentFormula(c.text, f);
    EXPECT_EQ(f.layoutDependent, c.flag) << c.text;
  }
}

TEST(CostCentres, ACentreOfTheWholeLayoutIsReadWithItsFormulasAndParameter) {
  LayoutFixture t;
  t.set("CCEN.NCEN", 2);
  t.set("CCEN.C1.TYPE", 2);
  t.setText("CCEN.C1.NAME$", "Press");
  // The parameter is read in two steps: "PVARN$" gives its name, here "INKS", and its value is
  // then taken from the variable of that name directly under "CCEN.", which is 4.
  t.setText("CCEN.C1.PVARN$", "INKS");
  t.setText("CCEN.C1.PVARD$", "Number of inks");
  t.setText("CCEN.C1.MKRS$", "50");
  t.setText("CCEN.C1.SPD$", "5000*#run/#RUN");
  t.set("CCEN.C1.USED", 1);
  t.set("CCEN.INKS", 4);
  t.set("CCEN.C2.TYPE", 1);
  t.setText("CCEN.C2.NAME$", "Cutter");
  // With the name dropped there is no variable to look up, so the value of this parameter stays 0.
  t.setText("CCEN.C2.PVARN$", "TOOLONG7");  // more than six characters: dropped
  ASSERT_EQ(loadCostCentres(&t.ws, false, {}, {}), 1);
  ASSERT_EQ(t.layout.centres.size(), 2u);
  const CostCentre& press = t.layout.centres[0];
  EXPECT_EQ(press.type, 2);
  EXPECT_EQ(press.name, "Press");
  EXPECT_EQ(press.used, 1);
  EXPECT_EQ(press.parameterName, "INKS");
  EXPECT_EQ(press.parameterDescription, "Number of inks");
  EXPECT_FLOAT_EQ(press.parameterValue, 4.0f);
  EXPECT_EQ(press.formulas[kMakeReadySheets].text, "50");
  EXPECT_EQ(press.formulas[kMakeReadySheets].layoutDependent, 0);
  EXPECT_EQ(press.formulas[kRunSpeed].layoutDependent, 1);
  const CostCentre& cutter = t.layout.centres[1];
  EXPECT_EQ(cutter.used, 0);  // no "USED" member
  EXPECT_EQ(cutter.parameterName, "");
  EXPECT_FLOAT_EQ(cutter.parameterValue, 0.0f);
  // The remembered list holds the names and types.
  ASSERT_EQ(t.layout.remembered.size(), 2u);
  EXPECT_EQ(t.layout.remembered[0].name, "Press");
  EXPECT_EQ(t.layout.remembered[1].type, 1);
}

TEST(CostCentres, PerOneUpCentresAreSkippedWithoutPerItemCostingAndRebuiltFromRememberedNames) {
  LayoutFixture t;
  // Without options there is no costing per item, so centre 1, which has type 4 and is kept per
  // one-up, is skipped. Centre 2 has a type but neither name nor formulas, and the list ends up
  // holding the remembered "Glue".
  t.layout.options = 0;
  t.layout.remembered.push_back(LayoutFixture::centre(3, {}, "Glue"));
  t.layout.remembered.back().formulas[kMakeReadySheets].text = "";
  t.set("CCEN.NCEN", 2);
  t.set("CCEN.C1.TYPE", 4);
  t.setText("CCEN.C1.NAME$", "Window");
  t.set("CCEN.C2.TYPE", 2);
  ASSERT_EQ(loadCostCentres(&t.ws, false, {}, {}), 1);
  ASSERT_EQ(t.layout.centres.size(), 1u);
  EXPECT_EQ(t.layout.centres[0].name, "Glue");
  EXPECT_EQ(t.layout.centres[0].type, 3);
  EXPECT_EQ(t.layout.centres[0].formulas[kMakeReadySheets].text, "");
}

// Loading either gives a whole list or falls back. Centre 1 could be read, yet it is not kept when
// centre 2 is missing; with nothing remembered the result is 0 and the list stays empty.
TEST(CostCentres, ABrokenGroupFailsOnlyWhenNothingIsRemembered) {
  LayoutFixture t;
  t.set("CCEN.NCEN", 2);
  t.set("CCEN.C1.TYPE", 1);
  t.setText("CCEN.C1.MKRS$", "20");
  // "CCEN.C2." is missing.
  EXPECT_EQ(loadCostCentres(&t.ws, false, {}, {}), 0);
  EXPECT_TRUE(t.layout.centres.empty());

  LayoutFixture u;
  u.layout.remembered.push_back(LayoutFixture::centre(2, {}, "Press"));
  u.set("CCEN.NCEN", 1);
  u.set("CCEN.C1.TYPE", 9);  // outside 1..5
  // The same kind of failure gives 1 here, because the remembered "Press" stands in. A result of 1
  // therefore does not prove that the centres came from the variables.
  EXPECT_EQ(loadCostCentres(&u.ws, false, {}, {}), 1);
  ASSERT_EQ(u.layout.centres.size(), 1u);
  EXPECT_EQ(u.layout.centres[0].name, "Press");
}

// The centre itself is the record of the first one-up and its "more" list holds those of the
// others. Each record has its own formulas and parameter value, so the three differ: sheets 10,
// 11, 12 and parameter 1, 2, 3.
TEST(CostCentres, APerOneUpCentreIsWrittenAndReadBackForEveryOneUp) {
  LayoutFixture t;
  for (int i = 0; i < 3; ++i) t.addItem(t.addOneUp(), 1);
  CostCentre c = LayoutFixture::centre(4, {{kMakeReadySheets, "10"}, {kAddedMakeReadySheets, "5"}}, "Window");
  c.parameterName = "WIN";
  c.parameterValue = 1.0f;
  c.parameterDescription = std::string(300, 'd');  // written back cut to 255
  for (int k = 1; k < 3; ++k) {
    CostCentre r = c;
    r.parameterValue = static_cast<float>(k + 1);
    r.formulas[kMakeReadySheets].text = std::to_string(10 + k);
    c.more.push_back(r);
  }
  t.add(c);
  // The "CCEN." group is made before the centres are written into it.
  t.group("CCEN.");
  writeCostCentres(&t.ws);
  EXPECT_EQ(t.number("CCEN.NCEN"), 1.0f);
  EXPECT_EQ(t.number("CCEN.C1.TYPE"), 4.0f);
  EXPECT_EQ(t.text("CCEN.C1.NAME$"), "Window");
  EXPECT_EQ(t.text("CCEN.C1.PVARD$").size(), 255u);
  // Written entries count from 1 and records from 0: "D1" holds record 0 with the text "10", hence
  // 9 + k.
  for (int k = 1; k <= 3; ++k) {
    const std::string g = "CCEN.C1.D" + std::to_string(k) + ".";
    EXPECT_EQ(t.text(g + "MKRS$"), std::to_string(9 + k)) << g;
    EXPECT_EQ(t.text(g + "MKRSA$"), "5") << g;
    EXPECT_EQ(t.number(g + "USED"), 1.0f) << g;
    // The parameter value goes to "CCEN.D1.WIN", outside the group of the centre, unlike the
    // formulas, which go to "CCEN.C1.D1.".
    EXPECT_EQ(t.number("CCEN.D" + std::to_string(k) + ".WIN"), static_cast<float>(k)) << k;
  }

  // Read back: one-up j takes entry j.
  t.layout.centres.clear();
  // The lists give the entry for each one-up, counted from 0, so {0, 1, 2} reads "D1" to "D3" in
  // order.
  ASSERT_EQ(loadCostCentres(&t.ws, false, {0, 1, 2}, {0, 1, 2}), 1);
  ASSERT_EQ(t.layout.centres.size(), 1u);
  const CostCentre& back = t.layout.centres[0];
  ASSERT_EQ(back.recordCount(), 3);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(back.record(k)->formulas[kMakeReadySheets].text, std::to_string(10 + k)) << k;
    EXPECT_EQ(back.record(k)->formulas[kAddedMakeReadySheets].text, "5") << k;
    EXPECT_FLOAT_EQ(back.record(k)->parameterValue, static_cast<float>(k + 1)) << k;
    EXPECT_EQ(back.record(k)->name, "Window");
  }
}

TEST(CostCentres, AOneUpWithoutAnEntryTakesTheRememberedRecordAndAMissingGroupFails) {
  LayoutFixture t;
  for (int i = 0; i < 2; ++i) t.addItem(t.addOneUp(), 1);
  t.layout.remembered.push_back(LayoutFixture::centre(4, {}, "Window"));
  t.set("CCEN.NCEN", 1);
  t.set("CCEN.C1.TYPE", 4);
  t.setText("CCEN.C1.NAME$", "Window");
  t.setText("CCEN.C1.D1.MKRS$", "12");
  t.set("CCEN.C1.D1.USED", 1);
  // One-up 1 has entry 1, one-up 2 none.
  ASSERT_EQ(loadCostCentres(&t.ws, false, {0, -1}, {}), 1);
  ASSERT_EQ(t.layout.centres[0].recordCount(), 2);
  EXPECT_EQ(t.layout.centres[0].record(0)->formulas[kMakeReadySheets].text, "12");
  EXPECT_EQ(t.layout.centres[0].record(1)->formulas[kMakeReadySheets].text, "");
  EXPECT_EQ(t.layout.centres[0].record(1)->used, 1);  // the remembered default

  // Entry 2 named for one-up 2 but "CCEN.C1.D2." missing: the list is made
  // from the remembered names again.
  t.layout.centres.clear();
  ASSERT_EQ(loadCostCentres(&t.ws, true, {0, 1}, {}), 1);
  ASSERT_EQ(t.layout.centres[0].recordCount(), 2);
  // One missing entry drops the whole reading, so the "12" of one-up 1 is gone too, although
  // "CCEN.C1.D1." is still there. There are still two records, one for each one-up.
  EXPECT_EQ(t.layout.centres[0].record(0)->formulas[kMakeReadySheets].text, "");
}

}  // namespace cost_centres_test
}  // namespace
}  // namespace engine
