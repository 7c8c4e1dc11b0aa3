// The application services base: number formats, the pick prompt, the
// settings exchanges with their raised minimums and the bridging defaults.
#include <gtest/gtest.h>

#include "engine/context/workspace.h"
#include "frontend/app_entries.h"
#include "pal/resources/lingpak_loader.h"
#include "ui/app/qn_app.h"
#include "ui/app/ui_helpers.h"

namespace {
namespace cad_app_test {

// Drives a CQNApp that is constructed but not started, a fresh one for each test, by storing
// settings records with kStore and reading them back with kFill. Without a view an exchange works
// on the application's own copy. With a live view it also goes through the workspace, for which
// FakeLiveViews is installed by SetLiveViewAccess. That pointer lies outside the application
// object, so the tests that set it put it back to null at their end. The string library must be
// loaded first, because prompts and line type names are built from its texts.
class CadApp : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(pal::res::loadResourceLibrary(ZOREZA_LINGPAK_DIR, "en").loaded); }
  CQNApp app;  // the application object, not started
};

// Index -1 asks for the format of the current unit system, 0 for the metric one and 1 for the inch
// one. The system follows from the unit factor alone.
TEST_F(CadApp, NumberFormatByUnitSystem) {
  UnitsFormat units;
  units.metric = {2, 0, 'D'};
  units.inch = {4, 0, 'F'};
  app.ExchangeUnitsFormat(units, kStore);
  EXPECT_EQ(app.GetNumberFormat(-1), app.GetNumberFormat(0));
  EXPECT_EQ(app.GetNumberFormat(-1)->decimals, 2);
  EXPECT_FALSE(app.IsInchUnits());
  // Any factor tried here other than 1 means inch, not just 25.4: 1.0001 switches the system as
  // well.
  for (float factor : {25.4f, 1.0001f}) {
    units.unitFactor = factor;
    app.ExchangeUnitsFormat(units, kStore);
    EXPECT_EQ(app.GetNumberFormat(-1), app.GetNumberFormat(1));
    EXPECT_TRUE(app.IsInchUnits());
  }
  // The inch format is current with its 4 decimals, so the smallest step is 0.0001. The helper
  // takes no argument and finds the application by itself.
  EXPECT_DOUBLE_EQ(SmallestStep(), 0.0001);
  // Index 0 names the metric format outright, so its 2 decimals apply although inch units are
  // current.
  EXPECT_EQ(FormatLength(2.5, 0), "2.50");
}

TEST_F(CadApp, PickPromptNamesTheTargetsInTableOrder) {
  // No targets give an empty prompt, without even the leading "Select ".
  app.SetPickTargets(0);
  EXPECT_EQ(app.BuildPickPrompt(), "");
  app.SetPickTargets(0x8000 | 0x40);
  EXPECT_EQ(app.BuildPickPrompt(), "Select line, dimension");
  // A coordinate is named only while the snap flags hold bit 1.
  app.SetPickTargets(0x100);
  // The coordinate bit is set but may not be named, so the lead stays with nothing after it. This
  // differs from the empty text for no targets at all.
  app.SetSnapFlags(0);
  EXPECT_EQ(app.BuildPickPrompt(), "Select ");
  app.SetSnapFlags(1);
  EXPECT_EQ(app.BuildPickPrompt(), "Select coordinate");
  app.SetPickTargets(0x10000);  // bits above 0x8000 stay in the value, unnamed
  EXPECT_EQ(app.GetPickTargets(), 0x10000);
  EXPECT_EQ(app.BuildPickPrompt(), "Select ");
}

TEST_F(CadApp, FillsRaiseTinyValues) {
  DimensionTextStyle style;
  style.textHeight = 0.04f;
  // The null view keeps the exchange on the application's own copy, so no live view access is
  // needed.
  app.ExchangeDimensionTextStyle(style, kStore, nullptr);
  DimensionTextStyle back;
  app.ExchangeDimensionTextStyle(back, kFill, nullptr);
  // The stored height of 0.04 comes back as 5.08. A caller can't rely on a fill returning exactly
  // what was stored.
  EXPECT_FLOAT_EQ(back.textHeight, 5.08f);
  // The new record takes the same raised height, not the tiny value that was stored.
  EXPECT_FLOAT_EQ(app.NewDimensionTextStyle(nullptr)->textHeight, 5.08f);

  TextSettings text;
  text.scale = 0.00001f;
  app.ExchangeTextDefaults(text, kStore, nullptr);
  TextSettings textBack;
  app.ExchangeTextDefaults(textBack, kFill, nullptr);
  // A scale of 0.00001 is not lifted to some small limit but comes back as 1.
  EXPECT_FLOAT_EQ(textBack.scale, 1.0f);

  DimensionSettings dimension;
  app.ExchangeDimensionDefaults(dimension, kStore, nullptr);
  app.ExchangeDimensionDefaults(dimension, kFill, nullptr);
  EXPECT_FLOAT_EQ(dimension.lineWidth, 0.508f);
}

// The text defaults have to be stored first, since the fills of the label and mate records draw
// their font names from them. Both records go in with no font set, so the names read afterwards
// can only come from the fill.
TEST_F(CadApp, LabelAndMateTakeTheTextFontWhenTheirsIsEmpty) {
  TextSettings text;
  std::snprintf(text.fontName.data(), text.fontName.size(), "Arial");
  std::snprintf(text.systemFontName.data(), text.systemFontName.size(), "FONTS");
  app.ExchangeTextDefaults(text, kStore, nullptr);
  LineTypeLabelSettings label;
  app.ExchangeLineTypeLabelDefaults(label, kStore, nullptr);
  app.ExchangeLineTypeLabelDefaults(label, kFill, nullptr);
  EXPECT_STREQ(label.fontName.data(), "Arial");
  EXPECT_STREQ(label.systemFontName.data(), "FONTS");
  MateSettings mate;
  app.ExchangeMateDefaults(mate, kStore, nullptr);
  app.ExchangeMateDefaults(mate, kFill, nullptr);
  EXPECT_STREQ(mate.fontName.data(), "Arial");
}

// A live view as the views layer offers it: one token view, whose workspace
// is the application's own, with the undoable commands recorded.
class FakeLiveViews : public LiveViewAccess {
 public:
  // The workspace is borrowed, not owned. It belongs to the application and has to outlive this
  // object.
  explicit FakeLiveViews(engine::EngineContext* workspace) : workspace_(workspace) {}
  // The address of a plain int cast to a view pointer gives a distinct non-null value. It may be
  // compared but must not be dereferenced, as there is no view behind it.
  CCadView* const token = reinterpret_cast<CCadView*>(&tokenStorage_);
  std::vector<std::string> commands;
  float unitFactor = 1.0f;
  // Identity with the token decides. Every other pointer counts as a view that is not live.
  bool IsLive(CCadView* view) override { return view == token; }
  engine::EngineContext* Workspace(CCadView*) override { return workspace_; }
  float UnitFactor(CCadView*) override { return unitFactor; }
  // The line is recorded and reported as done with 1, but not run. TSIZE in the workspace
  // therefore keeps its value after a size command.
  int RunUndoable(CCadView*, const std::string& line) override {
    commands.push_back(line);
    return 1;
  }
  void ReleasePlottingStyle(const engine::StyleSet*, engine::StyleSet*) override {}
  void RedrawAll() override {}

 private:
  engine::EngineContext* workspace_;
  int tokenStorage_ = 0;
};

TEST_F(CadApp, StoresWithALiveViewReachItsWorkspaceAndFollowTheTextSize) {
  engine::EngineContext* workspace = app.GetWorkspace();
  ASSERT_NE(workspace, nullptr);
  FakeLiveViews views(workspace);
  SetLiveViewAccess(&views);
  ASSERT_TRUE(engine::engineDefineVariable(workspace, "TSIZE"));
  // This is the value the text size is compared with. It stays 2.5 through the test because the
  // fake runs no command.
  ASSERT_TRUE(engine::engineSetNumberVariable(workspace, "TSIZE", 2.5f));
  TextSettings text;
  std::snprintf(text.fontName.data(), text.fontName.size(), "Courier");
  text.size = 2.504f;  // within 0.005 of TSIZE: no command
  app.ExchangeTextDefaults(text, kStore, views.token);
  EXPECT_TRUE(views.commands.empty());
  // The font reaches the workspace although no command was issued: only the size goes by way of
  // TSIZE.
  EXPECT_STREQ(workspace->drawingDefaults.text.fontName.data(), "Courier");
  // 3.5 is 1.0 away from TSIZE, well past the 0.005 tolerance, so one undoable command is expected
  // with the size written to six decimals.
  text.size = 3.5f;
  app.ExchangeTextDefaults(text, kStore, views.token);
  EXPECT_EQ(views.commands, (std::vector<std::string>{"TSIZE 3.500000*#m"}));
  // A view the access does not know counts as none: the application's copy only.
  text.size = 9.0f;
  app.ExchangeTextDefaults(text, kStore, reinterpret_cast<CCadView*>(&views));
  // 9.0 is far from 2.5 and would have caused a second command had the view been accepted.
  EXPECT_EQ(views.commands.size(), 1u);

  // The dimension text style: a store with the view keeps the whole record;
  // a store without one only the five text fields.
  DimensionTextStyle style;
  std::snprintf(style.fontName.data(), style.fontName.size(), "Helvet");
  style.textHeight = 3.0f;
  style.trailing = 7;
  app.ExchangeDimensionTextStyle(style, kStore, views.token);
  EXPECT_FLOAT_EQ(workspace->drawingDefaults.dimension.textSize, 3.0f);
  EXPECT_EQ(app.GetDimensionTextStyle()->trailing, 7);
  style.trailing = 9;
  style.textHeight = 4.0f;
  app.ExchangeDimensionTextStyle(style, kStore, nullptr);
  // The 9 is not taken over by a store without a view, so the 7 from the earlier store remains,
  // while the text height does move on to 4.
  EXPECT_EQ(app.GetDimensionTextStyle()->trailing, 7);
  EXPECT_FLOAT_EQ(app.GetDimensionTextStyle()->textHeight, 4.0f);
  DimensionTextStyle read;
  app.ExchangeDimensionTextStyle(read, kFill, views.token);  // from the workspace
  // The workspace still holds 3, since the later store of 4 had no view and stayed in the
  // application.
  EXPECT_FLOAT_EQ(read.textHeight, 3.0f);
  // The fake is a local object, so the access must be withdrawn before it goes out of scope, or a
  // later exchange would follow a dangling pointer.
  SetLiveViewAccess(nullptr);
}

TEST_F(CadApp, BridgingWithALiveViewReadsAndWritesItsWorkspace) {
  engine::EngineContext* workspace = app.GetWorkspace();
  ASSERT_NE(workspace, nullptr);
  FakeLiveViews views(workspace);
  SetLiveViewAccess(&views);
  // A fill takes the view's record, the switch following its bridging-on value.
  workspace->bridgeSettings.widths[0] = 2.0f;
  workspace->bridgeSettings.autoMode = 2;
  BridgingSettings record;
  uint8_t on = 0;
  app.ExchangeBridgingSettings(record, on, kFill, views.token);
  EXPECT_FLOAT_EQ(record.lengths[0], 2.0f);
  EXPECT_EQ(record.bridgingOn, 2);
  // The switch is reduced to 0 or 1: a bridging-on value of 2 gives 1, while the record keeps the
  // 2.
  EXPECT_EQ(on, 1);
  // A store with the switch off clears the bridging-on value and copies the
  // switch into the record before it reaches the workspace.
  on = 0;
  record.lengths[0] = 3.0f;
  app.ExchangeBridgingSettings(record, on, kStore, views.token);
  EXPECT_FLOAT_EQ(workspace->bridgeSettings.widths[0], 3.0f);
  EXPECT_EQ(workspace->bridgeSettings.autoMode, 0);
  EXPECT_EQ(workspace->bridgeSettings.autoOn[0], 0);
  // The application keeps what was stored: a fill without a view reads it back.
  BridgingSettings kept;
  // Starts at 1 so that the 0 expected below shows that the fill wrote it.
  uint8_t keptSwitch = 1;
  app.ExchangeBridgingSettings(kept, keptSwitch, kFill, nullptr);
  EXPECT_FLOAT_EQ(kept.lengths[0], 3.0f);
  EXPECT_EQ(keptSwitch, 0);
  SetLiveViewAccess(nullptr);
}

// Each field is first stored with a value unlike its start-up default, so a field the start-up
// skipped would show.
TEST_F(CadApp, TheBaseStartUpPutsBackTheUnitsAndTheBridgingDefaults) {
  UnitsFormat units;
  units.unitFactor = 25.4f;
  units.metric = {5, 0, 'F'};
  units.inch = {1, 0, 'D'};
  units.twentieths = 1;
  units.sixteenthChar = '\'';
  app.ExchangeUnitsFormat(units, kStore);
  BridgingSettings bridging;
  uint8_t off = 0;
  app.ExchangeBridgingSettings(bridging, off, kStore, nullptr);
  // The qualified name runs the base class's own start-up step, even where CQNApp overrides it.
  app.CCadApp::LoadStartupDefaults();
  const UnitsFormat& now = app.GetUnitsFormat();
  EXPECT_EQ(now.unitFactor, 1.0f);
  EXPECT_EQ(now.metric.decimals, 2);
  EXPECT_EQ(now.metric.format, 'D');
  EXPECT_EQ(now.inch.decimals, 4);
  EXPECT_EQ(now.inch.format, 'F');
  EXPECT_EQ(now.twentieths, 0);
  EXPECT_EQ(now.sixteenthChar, '`');
  uint8_t on = 0;
  app.ExchangeBridgingSettings(bridging, on, kFill, nullptr);
  // Bridging was stored as off, so 1 shows that the start-up turned it on again.
  EXPECT_EQ(on, 1);
  EXPECT_FLOAT_EQ(bridging.lengths[1], 1.5875f);
}

TEST_F(CadApp, ThePickPromptNamesEveryKindInTableOrder) {
  app.SetPickTargets(0xFFFF);
  app.SetSnapFlags(1);
  std::string expected = LoadResourceString(22015);
  // The names don't follow their string ids: 22006 and 22007 come last. Sorting this list would
  // break the comparison.
  for (UINT id : {22001, 22002, 22003, 22004, 22005, 22008, 22009, 22010, 22011, 22012, 22013, 22014, 22006, 22007})
    expected += LoadResourceString(id) + ", ";
  // Drops the last ", ", which the loop adds after every name.
  expected.resize(expected.size() - 2);
  EXPECT_EQ(app.BuildPickPrompt(), expected);
  // Either point bit names the point once.
  for (int bits : {0x400, 0x200}) {
    app.SetPickTargets(bits);
    EXPECT_EQ(app.BuildPickPrompt(), LoadResourceString(22015) + LoadResourceString(22006)) << bits;
  }
}

TEST_F(CadApp, JpegQualityIsTheEngineSettingNotTheBlock) {
  const int before = app.GetDrawingDefaults().reserved;
  int quality = 55;
  app.ExchangeJpegQuality(quality, kStore);
  int back = 0;
  app.ExchangeJpegQuality(back, kFill);
  EXPECT_EQ(back, 55);
  EXPECT_EQ(app.GetDrawingDefaults().reserved, before);
  // The setting is the engine's and not this object's, so the 55 would outlast the test if it were
  // left in place.
  quality = 80;
  app.ExchangeJpegQuality(quality, kStore);
}

TEST_F(CadApp, BridgingDefaultsAndSnapSwitches) {
  BridgingSettings record;
  uint8_t on = 0;
  EXPECT_EQ(app.ResetBridgingDefaults(), 0);
  app.ExchangeBridgingSettings(record, on, kFill, nullptr);
  EXPECT_EQ(on, 1);
  EXPECT_FLOAT_EQ(record.lengths[0], 1.190625f);
  EXPECT_FLOAT_EQ(record.lengths[8], 19.05f);
  EXPECT_FLOAT_EQ(record.moreLengths[2], 304.8f);
  EXPECT_FLOAT_EQ(record.moreLengths[5], 63.5f);

  app.SetSnapSwitches(1);
  // One value of 1 turns on two switches, reported in separate bytes as 0x001 and 0x100.
  EXPECT_EQ(app.GetSnapSwitches(), 0x101);
  EXPECT_TRUE(app.SnapSwitchesBothOn());
  app.GetSnapSettings().draftAssist = 0;
  // Clearing draftAssist removes 0x100, which shows that the upper byte reports that switch.
  EXPECT_EQ(app.GetSnapSwitches(), 1);
  EXPECT_FALSE(app.SnapSwitchesBothOn());
}

TEST_F(CadApp, OneMessageHandlerAndTheUppercaseFlag) {
  EXPECT_EQ(app.GetMessageHandler(true), app.GetMessageHandler(false));
  EXPECT_EQ(UppercaseDocNames(), 1);
  app.SetUppercaseDocNames(0);
  EXPECT_EQ(UppercaseDocNames(), 0);
  EXPECT_EQ(app.LoadLineTypeNames(), 1);
  EXPECT_EQ(app.GetLineTypeName(nullptr, nullptr, 41), "");
}

TEST_F(CadApp, LineTypeNamesComeFromTheTableTheOffsetsAndTheWorkspace) {
  EXPECT_EQ(app.LoadLineTypeNames(), 1);
  const size_t loaded = app.LineTypeNameTexts().size();
  EXPECT_GT(loaded, 0u);
  EXPECT_EQ(app.LoadLineTypeNames(), 1);
  EXPECT_EQ(app.LineTypeNameTexts().size(), loaded);  // loaded once
  // Type 103 is found under string id 32103, which is 32000 plus the type code.
  EXPECT_EQ(app.GetLineTypeName(nullptr, nullptr, 103), LoadResourceString(32103));
  EXPECT_EQ(app.GetLineTypeName(nullptr, nullptr, 300), "outside offset");
  EXPECT_EQ(app.GetLineTypeName(nullptr, nullptr, 301), "inside offset");
  EXPECT_EQ(app.GetLineTypeName(nullptr, nullptr, 299), "");  // no entry
  engine::EngineContext* workspace = app.GetWorkspace();
  ASSERT_NE(workspace, nullptr);
  // The groups are defined from the outside in before their members are set.
  for (const char* group : {"TYPES.", "TYPES.TP1."}) ASSERT_TRUE(engine::engineDefineVariable(workspace, group));
  ASSERT_TRUE(engine::engineSetNumberVariable(workspace, "TYPES.NTYPE", 1));
  ASSERT_TRUE(engine::engineSetNumberVariable(workspace, "TYPES.TP1.TCODE", 41));
  ASSERT_TRUE(engine::engineSetStringVariable(workspace, "TYPES.TP1.NAME$", "Wave"));
  // The lookup matches the code held in TCODE, not the position: entry 1 carries code 41. Code 42
  // has no entry and gives an empty name.
  EXPECT_EQ(app.GetLineTypeName(workspace, nullptr, 41), "Wave");
  EXPECT_EQ(app.GetLineTypeName(workspace, nullptr, 42), "");
}

}  // namespace cad_app_test
}  // namespace
