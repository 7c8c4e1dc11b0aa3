// The design view's display switches, its stage, the application's snap,
// drafting and overrun switches, and the switches a view is prepared with.
#include <gtest/gtest.h>

#include "defaults/startup_plotting_style.h"
#include "ui/app/qn_app.h"
#include "defaults/dimension_format_defaults.h"
#include "defaults/property_groups.h"
#include "platform/strings.h"
#include "ui/views/des_view.h"

namespace views {
namespace {
namespace des_view_test {

// Checks the design view's switch, stage and unit functions through their results, without opening
// a view. Display switch tests go through ToggleDisplaySwitch and read back with
// IsDisplaySwitchOn, prepared switches go from a defaults group to a style record and then to the
// view's set, and the snap, drafting and overrun tests toggle an application object and reread its
// settings. The helper here starts from a default set and toggles the ids in the order given, so
// the order decides which rival wins, and an id listed twice goes on and then off.
engine::ViewDisplaySwitches shown(std::initializer_list<int> ids) {
  engine::ViewDisplaySwitches s;
  std::string feature;
  for (int id : ids) EXPECT_TRUE(ToggleDisplaySwitch(s, id, feature));
  return s;
}

TEST(DisplaySwitches, TurningOneOnHidesItsRivals) {
  // Bridges on while nick and crease gaps are shown turn both off.
  engine::ViewDisplaySwitches s = shown({kShowNickGaps, kShowCreaseGaps, kShowBridges});
  EXPECT_TRUE(IsDisplaySwitchOn(s, kShowBridges));
  EXPECT_FALSE(IsDisplaySwitchOn(s, kShowNickGaps));
  EXPECT_FALSE(IsDisplaySwitchOn(s, kShowCreaseGaps));

  // Nick gaps on turn bridges off and leave crease gaps as they were.
  s = engine::ViewDisplaySwitches{};
  // The fields are written directly because shown() with bridges last would clear the crease gaps,
  // and this case needs both on at once.
  s.bridges = 1;
  s.creaseGap = 1;
  std::string feature;
  ASSERT_TRUE(ToggleDisplaySwitch(s, kShowNickGaps, feature));
  EXPECT_FALSE(IsDisplaySwitchOn(s, kShowBridges));
  EXPECT_TRUE(IsDisplaySwitchOn(s, kShowNickGaps));
  EXPECT_TRUE(IsDisplaySwitchOn(s, kShowCreaseGaps));

  // Direction off leaves the point markers on.
  s = shown({kShowDirection});
  // Turning direction on also sets the point markers, a side effect the second toggle does not
  // undo.
  EXPECT_EQ(s.pointMarkers, 1);
  s = shown({kShowDirection, kShowDirection});
  EXPECT_FALSE(IsDisplaySwitchOn(s, kShowDirection));
  EXPECT_EQ(s.pointMarkers, 1);

  // Bridges off again leave the gaps off.
  s = shown({kShowNickGaps, kShowBridges, kShowBridges});
  EXPECT_FALSE(IsDisplaySwitchOn(s, kShowBridges));
  EXPECT_FALSE(IsDisplaySwitchOn(s, kShowNickGaps));
}

// A toggle reports a feature name through its last argument and returns whether the id is a
// display switch. Id 27704 is not one, so both the toggle and the query answer false.
TEST(DisplaySwitches, FeatureNamesAndUnknownIds) {
  struct Case {
    int id;
    const char* feature;
  };
  const Case cases[] = {{kShowBridges, "Show Bridges"},
                        {kShowNickGaps, "Show Nick Gaps"},
                        {kShowCreaseGaps, "Show Crease Gaps"},
                        {kShowDirection, "Show Direction"},
                        {kShowBreakOutAreas, ""}};
  for (const Case& c : cases) {
    engine::ViewDisplaySwitches s;
    // The filler shows that the name is always written for these ids: break-out areas have no
    // feature name, and the "x" must give way to an empty string.
    std::string feature = "x";
    ASSERT_TRUE(ToggleDisplaySwitch(s, c.id, feature)) << c.id;
    EXPECT_EQ(feature, c.feature);
    EXPECT_TRUE(IsDisplaySwitchOn(s, c.id));
  }
  engine::ViewDisplaySwitches s;
  std::string feature;
  EXPECT_FALSE(ToggleDisplaySwitch(s, 27704, feature));
  EXPECT_FALSE(IsDisplaySwitchOn(s, 27704));
}

// Style booleans become 0 or 1 in the view's set. High graphics also depends on the second
// argument, the palette size: 1 and 256 switch it off although the style asks for it, while 257
// and -1 leave it on.
TEST(PreparedSwitches, StyleOrderAndPaletteScreens) {
  PlottingStyleSettings style;
  style.direction = true;
  style.counterChannel = true;
  style.centerPoints = true;
  style.highGraphics = true;
  const engine::ViewDisplaySwitches s = DisplaySwitchesFor(style, -1);
  EXPECT_EQ(s.direction, 1);
  EXPECT_EQ(s.counterChannel, 1);
  EXPECT_EQ(s.centrePoints, 1);
  EXPECT_EQ(s.bridges, 0);
  EXPECT_EQ(s.breakOutAreas, 0);
  EXPECT_EQ(s.highGraphics, 1);
  EXPECT_EQ(DisplaySwitchesFor(style, 256).highGraphics, 0) << "a 256-colour palette";
  EXPECT_EQ(DisplaySwitchesFor(style, 1).highGraphics, 0);
  EXPECT_EQ(DisplaySwitchesFor(style, 257).highGraphics, 1);
}

// Changes single values in the group and reads the style again, so a position constant that no
// longer matches the order of the group's children shows up as a wrong field.
TEST(PreparedSwitches, TheStartUpStyleIsReadFromThePlottingStyleGroupByPosition) {
  defaults::CStartupDefaultPlottingStyle group(nullptr);
  // Built-in: fill strokes, axes and scroll bars on, high graphics off.
  const PlottingStyleSettings builtIn = PlottingStyleFromDefaults(group);
  EXPECT_TRUE(builtIn.fillStrokes);
  EXPECT_TRUE(builtIn.axes);
  EXPECT_FALSE(builtIn.highGraphics);
  EXPECT_TRUE(builtIn.displayScrollBars);
  EXPECT_EQ(builtIn.layersDisplayed, 0);

  // Positions count from 1 and children from 0, so position 1 is children[0]. A failed ASSERT
  // leaves only this lambda; the test itself goes on.
  auto set = [&](int position, std::uint32_t word) {
    auto* value = dynamic_cast<defaults::CNumDefault*>(group.children[static_cast<size_t>(position - 1)].get());
    ASSERT_NE(value, nullptr) << position;
    value->valueWord = word;
  };
  set(defaults::kPsFillStrokes, 0);
  set(defaults::kPsBridges, 1);
  set(defaults::kPsStrippingArea, 1);  // not a switch the view takes
  set(defaults::kPsRuleLabels, 1);
  set(defaults::kPsCreaseGap, 1);
  set(defaults::kPsHighGraphics, 1);
  set(defaults::kPsLayersDisplayed, 1);
  set(defaults::kPsDisplayScrollBars, 0);
  dynamic_cast<defaults::CTextDefault*>(group.children[defaults::kPsNickStyleName - 1].get())->valueText = u"Wide";
  dynamic_cast<defaults::CTextDefault*>(group.children[defaults::kPsName - 1].get())->valueText = u"Export";
  const PlottingStyleSettings style = PlottingStyleFromDefaults(group);
  EXPECT_FALSE(style.fillStrokes);
  EXPECT_TRUE(style.bridges);
  // Counter channel, like nick gap below, was not set, so it must stay off even though its group
  // now holds several switched-on values.
  EXPECT_FALSE(style.counterChannel);
  EXPECT_TRUE(style.ruleLabels);
  EXPECT_FALSE(style.nickGap);
  EXPECT_TRUE(style.creaseGap);
  EXPECT_TRUE(style.highGraphics);
  // Layers displayed is kept as a number, not as a boolean like the switches around it.
  EXPECT_EQ(style.layersDisplayed, 1);
  EXPECT_FALSE(style.displayScrollBars);
  EXPECT_EQ(style.nickStyleName, "Wide");
  EXPECT_EQ(style.name, "Export");
}

// The record is filled from the group's rows whether or not the function returns true, so a caller
// has to look at the return value and cannot judge by the record's contents.
TEST(DimensionFormat, TheGroupFillsTheOverrideRecord) {
  defaults::CDimensionFormatDefaults group(nullptr);
  EXPECT_EQ(platform::wstringToUtf8(group.GetName()), "Dimension Format Table");
  ASSERT_EQ(group.children.size(), 9u);
  engine::DimFormatOverride record;
  // A stale letter that the built-in settings do not produce: finding 'D' afterwards proves the
  // field was overwritten although the call returned false.
  record.inchFormat = 'Q';
  EXPECT_FALSE(defaults::GetDimensionFormatRecord(group, record));
  EXPECT_EQ(record.inchFormat, 'D');
  EXPECT_EQ(record.mmDecimals, 3);
  EXPECT_EQ(record.trailingZeros, 1);
  EXPECT_FALSE(group.ConsistentDimensions());
  // Rows count from 0 here, unlike the one-based positions of the plotting style group.
  auto word = [&](size_t row, std::uint32_t value) {
    auto* cell = dynamic_cast<defaults::CNumDefault*>(group.children[row].get());
    ASSERT_NE(cell, nullptr) << row;
    cell->valueWord = value;
  };
  word(0, 1);   // OverrideDimFormat
  word(1, 2);   // UnitType
  dynamic_cast<defaults::CTextDefault*>(group.children[2].get())->valueText = u"Fractions";
  word(3, 4);   // InchNumDP
  word(4, 1);   // MMNumDP
  word(5, 0);   // ShowTrailZeros
  word(6, 16);  // RoundDimVal
  word(7, 1);   // ConsistentDim
  EXPECT_TRUE(defaults::GetDimensionFormatRecord(group, record));
  EXPECT_EQ(record.unitType, 2);
  EXPECT_EQ(record.inchFormat, 'F');
  EXPECT_EQ(record.inchDecimals, 4);
  EXPECT_EQ(record.mmDecimals, 1);
  EXPECT_EQ(record.trailingZeros, 0);
  EXPECT_EQ(record.rounding, 16);
  EXPECT_TRUE(group.ConsistentDimensions());
  // The record still holds 'F' from the call before, so 'D' shows that an empty format text
  // selects decimals and does not leave the old letter in place.
  dynamic_cast<defaults::CTextDefault*>(group.children[2].get())->valueText.clear();
  (void)defaults::GetDimensionFormatRecord(group, record);
  EXPECT_EQ(record.inchFormat, 'D');
}

// The tool id lives in one cell shared by the stages. A value set through one is read through the
// other, and a 0 written to the cell is returned as 0, not replaced by the default tool id.
TEST(DesignStage, AnswersAndTheSharedToolId) {
  CDesStage a(nullptr), b(nullptr);
  EXPECT_EQ(a.GetToolbarSetId(), 1);
  EXPECT_EQ(a.GetBarId(), 12678);
  EXPECT_EQ(a.GetDefaultToolId(), 25569);
  EXPECT_EQ(a.GetDefaultLayoutName(), "Toolbars Design\\Toolbars Design");
  EXPECT_EQ(a.GetToolbarSection(), "Toolbars Design");
  EXPECT_EQ(a.GetLayoutText(), "0 1 2");
  a.SetToolId(25774);
  EXPECT_EQ(b.GetToolId(), 25774) << "every design stage remembers the same tool";
  *b.GetToolIdCell() = 0;
  EXPECT_EQ(a.GetToolId(), 0);
}

TEST(Units, ChangesOnlyBetweenInchesAndMillimetres) {
  const UnitChange toMm = PlanUnitChange(25.4f, 1.0f);
  ASSERT_TRUE(toMm.changes);
  EXPECT_EQ(toMm.unitText, "M");
  EXPECT_FLOAT_EQ(toMm.tolerance, 0.005f);
  EXPECT_EQ(toMm.featureData, "MM");
  EXPECT_FLOAT_EQ(toMm.boardScale, 0.03937008f);

  const UnitChange toInch = PlanUnitChange(1.0f, 25.4f);
  ASSERT_TRUE(toInch.changes);
  EXPECT_EQ(toInch.unitText, "I");
  EXPECT_FLOAT_EQ(toInch.tolerance, 0.005f / 25.4f);
  EXPECT_EQ(toInch.featureData, "IN");
  EXPECT_FLOAT_EQ(toInch.boardScale, 25.4f);

  EXPECT_FALSE(PlanUnitChange(1.0f, 1.0f).changes) << "the same unit system again";
  EXPECT_FALSE(PlanUnitChange(25.4f, 25.404f).changes) << "still inches";
  // A scale counts as inches when it is close to 25.4: 25.397 is 0.003 away and passes, 25.39 is
  // 0.01 away and does not.
  EXPECT_TRUE(IsInchUnitScale(25.397f));
  EXPECT_FALSE(IsInchUnitScale(25.39f));
}

// GoogleTest builds a new fixture object for each test, so settings changed in one test's
// application object do not carry over into the next.
class AppSwitches : public ::testing::Test {
 protected:
  CQNApp app;  // the application object, not started
};

TEST_F(AppSwitches, MidpointSnapKeepsTheBitsItDoesNotSet) {
  // The application starts with the snap group's built-in settings: the
  // switches the flags are made from are set here one by one.
  SnapSettings& snap = app.GetSnapSettings();
  snap.snapFreeCoord = 1;
  snap.snapEndPoint = 1;
  snap.snapMiddlePoint = 0;
  snap.snapIntersect = 0;
  snap.autoExtend = 0;
  // Bit 2 is set here while snapIntersect is 0. The toggle rebuilds the bits that have a switch
  // from the settings, so this one must disappear.
  app.SetSnapFlags(0x40 | 0x10 | 0x2 | 0x100);
  ToggleMidpointSnap(app);
  EXPECT_EQ(app.GetSnapFlags(), 0x40 | 0x10 | 0x100 | 0x1 | 0x4 | 0x8)
      << "16, 64 and 256 stay; intersections (2) go; midpoints (8) come with the new value";
  EXPECT_EQ(app.GetSnapSettings().snapMiddlePoint, 1);

  // With auto extend on, the second toggle takes 8 out and brings 0x20 in, so the flags go from
  // 349 to 349 - 8 + 32 = 373.
  snap.autoExtend = 1;
  ToggleMidpointSnap(app);
  EXPECT_EQ(app.GetSnapFlags(), 0x40 | 0x10 | 0x100 | 0x1 | 0x4 | 0x20);
  EXPECT_EQ(app.GetSnapSettings().snapMiddlePoint, 0);
}

// Switching dynamic drafting on also turns draft assist on, but switching it off clears only
// autoHorizVert. Overrun is compared with its starting value, so the test does not depend on the
// built-in setting.
TEST_F(AppSwitches, DraftingAndOverrun) {
  app.GetSnapSettings().draftAssist = 0;
  ToggleDynamicDrafting(app);
  EXPECT_EQ(app.GetSnapSettings().autoHorizVert, 1);
  EXPECT_EQ(app.GetSnapSettings().draftAssist, 1);
  ToggleDynamicDrafting(app);
  EXPECT_EQ(app.GetSnapSettings().autoHorizVert, 0);
  EXPECT_EQ(app.GetSnapSettings().draftAssist, 1);

  const int before = app.GetOverrunSettings().enabled;
  ToggleOverrun(app);
  EXPECT_NE(app.GetOverrunSettings().enabled, before);
  ToggleOverrun(app);
  EXPECT_EQ(app.GetOverrunSettings().enabled, before);
}

// The returned pointer leads to the child's own value, so a write through it is seen by GetBool. A
// group whose first child is not a boolean gives null, which callers must check for.
TEST(FirstBoolean, TheValueCellOfABooleanFirstChild) {
  defaults::CDimensionFormatDefaults format(nullptr);  // first child "OverrideDimFormat", a switch
  std::uint32_t* cell = FirstBooleanValue(format);
  ASSERT_NE(cell, nullptr);
  *cell = 1;
  // A cast to a reference throws if the first child has another type, where a pointer cast would
  // give null.
  EXPECT_TRUE(dynamic_cast<defaults::CBooleanDefault&>(*format.children.front()).GetBool());
  defaults::CTextDefaults text(nullptr);  // first child: the font name
  EXPECT_EQ(FirstBooleanValue(text), nullptr);
}

// Mode 1 has its own pair of texts, and the other modes tried, 0, 2 and 3, share the second pair.
// Within a pair, code 1 takes the lower id and code 0 the next one.
TEST(DieSide, MenuTextDependsOnTheWorkspaceModeAndTheCode) {
  struct Case {
    int mode, code, text;
  };
  const Case cases[] = {{1, 1, 20768}, {1, 0, 20769}, {0, 1, 13042}, {0, 0, 13043}, {3, 1, 13042}, {2, 0, 13043}};
  for (const Case& c : cases) EXPECT_EQ(DieSideTextId(c.mode, c.code), c.text) << c.mode << " " << c.code;
}

}  // namespace des_view_test
}  // namespace
}  // namespace views
