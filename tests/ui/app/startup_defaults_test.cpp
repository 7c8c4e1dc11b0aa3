// The user's defaults the start-up applies to the application and the engine:
// texts, geometry, dimensions, 3D dimensions, the database switch and the
// dropout check.
#include <algorithm>
#include <cstring>
#include <fstream>

#include <gtest/gtest.h>

#include "defaults/defaults_services.h"
#include "defaults/property_groups.h"
#include "frontend/app_entries.h"
#include "frontend/plot_option_entries.h"
#include "engine/session/engine_defaults.h"
#include "engine/plot_output/style_sets.h"
#include "pal/qt_test/app_fixture.h"
#include "pal/registry.h"
#include "platform/settings.h"
#include "platform/strings.h"
#include "testkit/scoped_env.h"
#include "testkit/scratch_folder.h"
#include "tests/ui/app/scratch_start.h"
#include "ui/app/qn_app.h"
#include "ui/app/startup_defaults_link.h"

namespace {
namespace startup_defaults_test {

// Starts the whole application on a defaults file written by the test and checks that the values
// arrive in the application's records and in the engine's global settings. A test writes the file,
// runs InitInstance, which reads and applies it, and then compares; values the file leaves out
// must come out as the built-in ones. The Exchange calls with kFill copy the application's values
// into the test's variables. The plotting style test also fills the engine's list before the
// start, to see what the start-up replaces, and the last test runs without a file.
class StartupDefaults : public app_test::ScratchStart {
 protected:
  void TearDown() override {
    // The switch lives in the engine and not in the application object, so it would stay off after
    // a test that disables the database. The test of the built-in values expects it on.
    engine::engineSetDatabaseEnabled(true);
    ScratchStart::TearDown();
  }
};

TEST_F(StartupDefaults, TheUsersItemPropertiesReachTheApplicationAndTheEngine) {
  // Floats are written as their bit patterns: 3.0 = 40400000, 7.5 = 40F00000, 100.0 = 42C80000.
  useUserFile(
      "DEFAULTS\n"
      "Text\nFontName=Times\nFontWorkspace=TIMES.FT\nRotate=0000002C\nSize=40F00000\n_\n"
      "Geometry\nType=00000005\nPointage=40400000\n_\n"
      "Dimensioning\nFontNameSD=Courier New Extra Long Name For The Field\nFontWorkspaceSD=COUR.FT\n"
      "SizeSD=40400000\nFormatTypeSD=00000044\nDecimalsSD=00000001\n_\n"
      "3D Dimensioning\nThickness=00000007\nTextPosition=00000002\nSetDirection=00000000\n_\n"
      "Database\nDisableDatabase=00000001\n_\n"
      "Dropout Check Options\nLength1Bri=42C80000\nCheckPointage=00000000\n_\n");
  // The file and its registry entry have to be in place before InitInstance, which applies the
  // defaults. The resource library folder is likewise set before that call.
  CQNApp app;
  app.m_resourceLibraryFolder = ZOREZA_LINGPAK_DIR;
  ASSERT_TRUE(app.InitInstance());

  const TextSettings& text = app.GetDrawingDefaults().text;
  EXPECT_STREQ(text.fontName.data(), "Times");
  EXPECT_STREQ(text.systemFontName.data(), "TIMES.FT");
  // Unlike the size, the rotation is stored as a whole number: 2C is 44, which becomes 44.0 in the
  // record.
  EXPECT_EQ(text.rotation, 44.0f);
  EXPECT_EQ(text.size, 7.5f);
  // The same text group also sets the engine's fonts, so both copies are checked.
  EXPECT_EQ(engine::engineDefaults().fontFace, "Times");
  EXPECT_EQ(engine::engineDefaults().strokeFontFile, "TIMES.FT");

  int32_t type = 0;
  float pointage = 0;
  app.ExchangeGeometryPair(type, pointage, kFill);
  EXPECT_EQ(type, 5);
  EXPECT_EQ(pointage, 3.0f);
  EXPECT_EQ(app.GetDrawingDefaults().geometry.type, 5);
  EXPECT_EQ(app.GetDrawingDefaults().geometry.pointage, 3);

  // The dimension text style: the font name cut to its 31 bytes, terminator included.
  DimensionTextStyle style;
  app.ExchangeDimensionTextStyle(style, kFill, nullptr);
  // The text kept is 30 characters long, ending in "Fo"; with its zero that fills the 31 bytes.
  EXPECT_STREQ(style.fontName.data(), "Courier New Extra Long Name Fo");
  EXPECT_STREQ(style.fontWorkspace.data(), "COUR.FT");
  EXPECT_EQ(style.textHeight, 3.0f);
  // The file gives the format as a character code: 44 in hex is 68, the letter D.
  EXPECT_EQ(style.formatType, 'D');
  EXPECT_EQ(style.decimals, 1);
  EXPECT_EQ(app.GetDrawingDefaults().dimension.textSize, 3.0f);

  // Rows 1 to 5 of the 3D dimensions; SetDirection is not among them.
  std::array<int16_t, 5> values{};
  app.ExchangeDimension3DStyle(values, kFill);
  // Thickness gives the first value, 7, and TextPosition the fourth, 2. The other three are
  // built-in values. Were SetDirection counted as a row, its 0 would show up here.
  EXPECT_EQ(values, (std::array<int16_t, 5>{7, 3, 3, 2, 1}));

  // The setting is worded the other way round: DisableDatabase=1 must turn the engine's switch
  // off.
  EXPECT_FALSE(engine::engineDatabaseEnabled());
  const engine::DropoutCheck dropout = engine::engineDropoutCheck();
  // Only this length and the pointage check come from the file. The other three measures show that
  // a partly filled group keeps its built-in values.
  EXPECT_EQ(dropout.length1, 100.0f);
  EXPECT_FLOAT_EQ(dropout.width1, 1.5875f);
  EXPECT_FLOAT_EQ(dropout.length2, 165.1f);
  EXPECT_FLOAT_EQ(dropout.width2, 3.1496f);
  EXPECT_FALSE(dropout.checkPointage);
  app.ExitInstance();
}

TEST_F(StartupDefaults, EveryItemPropertyGroupAndTheSnapSettingsReachTheApplication) {
  // 2.0 = 40000000, 4.0 = 40800000, 1.5 = 3FC00000, 20.0 = 41A00000.
  useUserFile(
      "DEFAULTS\n"
      "Text\nFontName=Times\nFontWorkspace=TIMES.FT\n_\n"
      "Arrow\nSize=40000000\nHeadType=00000003\n_\n"
      "Detail\nDetailText=Zoom\nShape=00000002\nUseText=00000000\n_\n"
      "Hatch\nWidth=40800000\nLineType=CUT\nPatternFile=/p/dots.pat\nFillColor1=00000011\n\n"
      "Layer Placement Options\nUseOptions=00000001\nLayerName=HATCH\n_\n"
      "Offset Placement Options\nFromCut=3FC00000\n_\n_\n"
      "Graphics\nStrokeWidth=3FC00000\nFillColorName=A name far longer than the field\n_\n"
      "JPEGQuality\nJPEGQuality=0000005A\n_\n"
      "Line type label\nArrowHeadSize=00000009\n_\n"
      "Mate\nMateName=Tab\nTransparency=00000014\n_\n"
      "Snap Options\nSnapTolerance=00000009\nAngleMain=41A00000\nDraftAssist=00000001\n_\n");
  CQNApp app;
  app.m_resourceLibraryFolder = ZOREZA_LINGPAK_DIR;
  ASSERT_TRUE(app.InitInstance());
  const DrawingDefaultsBlock& block = app.GetDrawingDefaults();
  EXPECT_EQ(block.arrow.size, 2.0f);
  EXPECT_FLOAT_EQ(block.arrow.thickness, 5.08f);
  EXPECT_EQ(block.arrow.head, 3);

  // The detail record: shape, edge type, use text, show edge, then the text.
  int32_t words[4];
  // The record is held as plain bytes, so it is copied out instead of read through a cast pointer.
  // Four words of 4 bytes come first, which puts the text at offset 16.
  std::memcpy(words, block.unnamed.data(), sizeof words);
  EXPECT_EQ(words[0], 2);
  // The file has no entry for the edge type or for showing the edge, so this 1 and the one in the
  // last word are built in. The written 0 for the use of text must not be replaced in the same
  // way.
  EXPECT_EQ(words[1], 1);
  EXPECT_EQ(words[2], 0);
  EXPECT_EQ(words[3], 1);
  EXPECT_STREQ(reinterpret_cast<const char*>(block.unnamed.data() + 16), "Zoom");

  EXPECT_EQ(block.hatch.width, 4.0f);
  EXPECT_EQ(block.hatch.angle, 30.0f);
  EXPECT_EQ(block.hatch.crossAngle, 120.0f);
  EXPECT_STREQ(block.hatch.lineTypeName.data(), "CUT");
  EXPECT_EQ(block.hatch.patternFile, "/p/dots.pat");
  // FillColor1 is the second of four components, counted from 0: hex 11 gives the 17, and the rest
  // are built-in values. The line colour below is built in altogether.
  EXPECT_EQ(block.hatch.fillCmyk, (std::array<int32_t, 4>{0, 17, 100, 0}));
  EXPECT_EQ(block.hatch.lineCmyk, (std::array<int32_t, 4>{50, 0, 100, 0}));
  // This and the layer name come from a group nested inside Hatch, as does offset1 from the other
  // nested group. The layer colour and offset2 are absent from the file.
  EXPECT_EQ(block.hatch.useLayer, 1);
  EXPECT_STREQ(block.hatch.layerName.data(), "HATCH");
  EXPECT_EQ(block.hatch.layerColour, 5);
  EXPECT_EQ(block.hatch.offset1, 1.5f);
  EXPECT_FLOAT_EQ(block.hatch.offset2, 0.79375f);

  EXPECT_EQ(block.graphic.width, 1.5f);
  EXPECT_EQ(block.graphic.strokeCmyk, (std::array<int32_t, 4>{0, 47, 100, 0}));
  EXPECT_STREQ(block.graphic.fillColourName.data(), "A name far longer t");  // 19 bytes and the zero
  int quality = 0;
  app.ExchangeJpegQuality(quality, kFill);
  // Hex 5A is 90.
  EXPECT_EQ(quality, 90);

  // An empty label or mate font takes the text group's font.
  EXPECT_STREQ(block.lineLabel.fontName.data(), "Times");
  // The label group in the file sets just the arrow size, so both of its font fields show the
  // fallback to "Times" and "TIMES.FT". The mate's font is filled the same way.
  EXPECT_STREQ(block.lineLabel.systemFontName.data(), "TIMES.FT");
  EXPECT_EQ(block.lineLabel.arrowSize, 9);
  EXPECT_FLOAT_EQ(block.lineLabel.extensionLength, 6.35f);
  EXPECT_STREQ(block.mate.fontName.data(), "Times");
  EXPECT_STREQ(block.mate.mateName.data(), "Tab");
  EXPECT_EQ(block.mate.transparency, 20);
  EXPECT_EQ(block.mate.red, 255);
  EXPECT_EQ(block.mate.blue, 0);

  SnapSettings snap;
  app.ExchangeSnapSettings(snap, kFill);
  EXPECT_EQ(snap.snapTolerance, 9);
  EXPECT_EQ(snap.angleMain, 20.0f);
  EXPECT_EQ(snap.snapToCartons, 1);
  // Both snap switches then follow AutoHorizVert.
  EXPECT_EQ(snap.draftAssist, 0);
  // The file sets DraftAssist to 1, yet it comes out as 0 like this one, since the value read is
  // overwritten afterwards. AutoHorizVert itself is not in the file.
  EXPECT_EQ(snap.freeHandGeom, 0);
  app.ExitInstance();
}

// The listed plotting styles by name, in list order.
std::vector<std::string> listedStyles() {
  std::vector<std::string> names;
  for (const engine::StyleSet* style = engine::enginePlottingStyles(); style; style = style->next)
    names.push_back(style->name);
  return names;
}

// Gives the first style of that name, or null. The pointer leads into the engine's own list, so it
// must be looked up again after anything that rebuilds the list.
const engine::StyleSet* listedStyle(const std::string& name) {
  for (const engine::StyleSet* style = engine::enginePlottingStyles(); style; style = style->next)
    if (style->name == name) return style;
  return nullptr;
}

TEST_F(StartupDefaults, TheCatalogueBecomesTheEnginesPlottingStyles) {
  useUserFile(
      "DEFAULTS\n"
      "Plotting Style Catalog\n\n"
      "#Proof\nIsOutputOnly=00000001\n\n"
      "#LineType0\nLineTypeID=00000001\nLineAttr=3 40 1 2\n_\n"
      "#LineType1\nLineTypeID=00000002\nLineSel=(Remainder)\nLineAttr=\n_\n_\n"
      "#Sample\nIsAdvanced=00000001\n_\n"
      "_\n");
  // Before the start: one style the catalogue lacks, one built in, one the
  // catalogue replaces (the application's current style).
  engine::StyleSet* old = engine::engineNewLegendList("Old", false);
  engine::StyleSet* kept = engine::engineNewLegendList("Kept", false);
  // The mark is what saves this style: neither "Old" nor "Kept" is in the catalogue, but only
  // "Old" disappears at the start.
  kept->builtIn = true;
  engine::StyleSet* replaced = engine::engineNewLegendList("Sample", false);
  for (engine::StyleSet* style : {old, kept, replaced}) ASSERT_EQ(engine::engineInsertPlottingStyle(style), nullptr);

  CQNApp app;
  app.m_resourceLibraryFolder = ZOREZA_LINGPAK_DIR;
  ASSERT_TRUE(app.InitInstance());
  // The styles are found by name from here on. The pointers made before the start are not used
  // again, since the start-up drops or replaces some of those styles.
  std::vector<std::string> names = listedStyles();
  // Sorted so that the comparison does not depend on where the kept style ends up among the new
  // ones.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Kept", "Proof", "Sample"}));
  EXPECT_EQ(engine::applicationStyleSelection().name, "Sample");  // the last one listed is current

  const engine::StyleSet* proof = listedStyle("Proof");
  ASSERT_NE(proof, nullptr);
  EXPECT_TRUE(proof->outputOnly);
  // The default entry of the user line types, the 273 standard line types
  // (the file's two entries read over the first two), then entry 99.
  std::vector<const engine::StyleRule*> rules;
  for (const engine::StyleRule* rule = proof->rules; rule; rule = rule->next) rules.push_back(rule);
  // 1 default entry + 273 line types + entry 99 = 275. Line type n therefore stands at index 1 +
  // n, and the last index is 274. An ASSERT, because the lines below use fixed indexes.
  ASSERT_EQ(rules.size(), 275u);
  // The file's first entry, "3 40 1 2", read over line type 0: pen 103, width 2.54 and pattern 2.
  EXPECT_EQ(rules[1]->pen, 103);
  EXPECT_FLOAT_EQ(rules[1]->width, 2.54f);
  EXPECT_EQ(rules[1]->pattern, 2);
  EXPECT_EQ(rules[2]->pen, 0);  // an empty LineAttr reads as zeros
  EXPECT_EQ(rules[3]->pen, 202);  // line type 2 as the standard table gives it
  EXPECT_EQ(rules[1 + 170]->pen, 4) << "line type 170 takes the values of line type 12";
  EXPECT_EQ(rules[1 + 170]->pattern, 0);
  EXPECT_EQ(rules.back()->pen, 0);
  // An advanced style without entries counts as standard, but has no entry 99.
  const engine::StyleSet* sample = listedStyle("Sample");
  ASSERT_NE(sample, nullptr);
  int sampleRules = 0;
  for (const engine::StyleRule* rule = sample->rules; rule; rule = rule->next) ++sampleRules;
  // The default entry and the 273 line types, one fewer than "Proof" has.
  EXPECT_EQ(sampleRules, 274);
  app.ExitInstance();
}

// The nested form: the start-up groups with links of their own and the rule
// labels reach the application's records and the engine. 2.0 = 40000000.
TEST_F(StartupDefaults, TheLinkedStartupGroupsReachTheApplicationAndTheEngine) {
  // Each group ends with its own "_", so the closing marks at the end of a line of the text finish
  // the inner group first and then the ones around it. The groups here lie under "Startup
  // Defaults" or "Design Defaults" instead of directly at the top.
  useUserFile(
      "DEFAULTS\nDefaults\n\nStartup Defaults\n\n"
      "Overrun/Underrun\nValueMM=40000000\nEnabled=00000001\nExpression=1/4\n\n_\n"
      "Nudge options\nUseNudgeWithFixed=00000001\nFixedNudgeMM=40000000\n\n_\n"
      "Tool Layer Options\nSwitchOnToolStart=00000000\n\n_\n"
      "PDF Options\nHonorAcrobatRotate=00000001\nExportUsingRGBColorMode=00000001\n\n_\n"
      "DXF DWG Options\nUseODAForDXFImport=00000000\n\n_\n"
      "Parts Management Options\nFrameTextColor=00123456\nPartFrameBorderOption=00012345\n\n_\n"
      "Canvas Layout Options\nHighlightDiffGrainPartsinLayout=00000001\n\n_\n_\n"
      "Design Defaults\n\nRule labels\nRuleLabelSize=40000000\nRotateParallel=00000000\n\n_\n_\n_\n");
  CQNApp app;
  app.m_resourceLibraryFolder = ZOREZA_LINGPAK_DIR;
  ASSERT_TRUE(app.InitInstance());

  const OverrunSettings& overrun = app.GetOverrunSettings();
  EXPECT_EQ(overrun.valueMM, 2.0f);
  // The millimetre and inch values are independent: setting ValueMM to 2.0 does not recompute this
  // one, which keeps its built-in 3.175.
  EXPECT_FLOAT_EQ(overrun.valueInch, 3.175f);
  EXPECT_EQ(overrun.enabled, 1);
  EXPECT_EQ(overrun.type, 3);
  // The expression is kept as the text written, not worked out to 0.25.
  EXPECT_EQ(overrun.expression, "1/4");
  const NudgeSettings& nudge = *app.GetNudgeSettings();
  EXPECT_EQ(nudge.showNudgeOpts, 1);
  EXPECT_EQ(nudge.useNudgeWithFixed, 1);
  EXPECT_EQ(nudge.fixedNudgeMM, 2.0f);
  EXPECT_EQ(nudge.fixedNudgeShiftCtrlIN, 1.0f);
  ToolLayerSettings toolLayer;
  app.ExchangeToolLayerSettings(toolLayer, kFill);
  EXPECT_EQ(toolLayer.switchOnToolStart, 0);
  // Switched off for the tool's start only; the file says nothing about the exit, so that stays
  // on.
  EXPECT_EQ(toolLayer.switchOnToolExit, 1);
  EXPECT_EQ(toolLayer.alwaysPromptForBandV, 1);

  const engine::PdfSwitches pdf = engine::enginePdfSwitches();
  EXPECT_EQ(pdf.honourRotation, 1);
  EXPECT_EQ(pdf.outlineMissingChars, 1);
  EXPECT_EQ(pdf.exportRgb, 1);
  EXPECT_FALSE(engine::engineDXFImportODAFlag());
  const engine::PartFrameDisplay frames = engine::enginePartFrameDisplay();
  EXPECT_EQ(frames.frameTextColour, 0x123456u);
  // Only the low 16 bits arrive: 00012345 becomes 2345. The text colour above keeps its whole
  // value.
  EXPECT_EQ(frames.frameBorderOption, 0x2345);
  EXPECT_EQ(frames.activeFrameColour, 16750899u);
  EXPECT_TRUE(engine::engineHighlightDifferentGrain());
  const engine::RuleLabelDefaults labels = engine::engineRuleLabels();
  EXPECT_EQ(labels.size, 2.0f);
  EXPECT_FALSE(labels.rotateParallel);
  EXPECT_FLOAT_EQ(labels.spacing, 12.7f);
  EXPECT_TRUE(labels.placeAboveLine);
  app.ExitInstance();

  // Reading the groups back from the application gives what was applied.
  InstallDefaultsLink(&app);
  // With the link installed, constructing this group is enough to fill it from the application.
  // The tool layer group below behaves differently: it starts with its declared values and takes
  // the application's only on LoadFromApplication, so its first field goes from true to false.
  defaults::CStartupOurunOptions readBack;
  EXPECT_EQ(defaults::TextAt(readBack, defaults::CStartupOurunOptions::kExpression), u"1/4");
  defaults::CToolLayerOptions toolLayerBack;
  EXPECT_TRUE(defaults::BoolAt(toolLayerBack, 0)) << "built with its declared values";
  toolLayerBack.LoadFromApplication();
  EXPECT_FALSE(defaults::BoolAt(toolLayerBack, 0));
  // The link points at the local app, so it has to be cleared before app goes out of scope.
  InstallDefaultsLink(nullptr);
}

// No file is written here, so the scratch registry names none. These are the values the other
// tests see wherever their files leave an entry out.
TEST_F(StartupDefaults, WithoutUserFileTheBuiltInValuesApply) {
  CQNApp app;
  app.m_resourceLibraryFolder = ZOREZA_LINGPAK_DIR;
  ASSERT_TRUE(app.InitInstance());
  EXPECT_STREQ(app.GetDrawingDefaults().text.fontName.data(), "Helvetica");
  EXPECT_EQ(app.GetDrawingDefaults().text.alignment, 6);
  EXPECT_EQ(app.GetDrawingDefaults().geometry.type, 1);
  EXPECT_EQ(app.GetDrawingDefaults().dimension.formatLetter, 'F');
  EXPECT_STREQ(app.GetDrawingDefaults().dimension.plusMinusText.data(), "+/-");
  EXPECT_TRUE(engine::engineDatabaseEnabled());
  const engine::DropoutCheck dropout = engine::engineDropoutCheck();
  // The counterpart of the first test, where the file replaced this length with 100.0 and switched
  // the pointage check off.
  EXPECT_FLOAT_EQ(dropout.length1, 142.875f);
  EXPECT_TRUE(dropout.checkPointage);
  app.ExitInstance();
}

}  // namespace startup_defaults_test
}  // namespace
