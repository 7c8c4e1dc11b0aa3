// The item-property groups and their link with the running application:
// the folder's layout, groups that start from the application's records,
// and the conversions on the way.
#include <bit>
#include <cstdio>
#include <optional>

#include <gtest/gtest.h>

#include "defaults/property_groups.h"
#include "defaults/startup_app_groups.h"
#include "defaults/startup_closeup_defaults.h"
#include "defaults/startup_linked_groups.h"
#include "defaults/user_defaults_catalogue.h"
#include "engine/context/workspace.h"
#include "pal/resources/lingpak_loader.h"
#include "ui/app/qn_app.h"
#include "ui/app/startup_defaults_link.h"

namespace {
namespace property_groups_link_test {

using defaults::BoolAt;
using defaults::FloatAt;
using defaults::IntAt;
using defaults::TextAt;

// Checks how groups of defaults start from the application object and are written back to it. The
// fixture gives each test its own CQNApp, whose records are exchanged as structs: kStore puts one
// in and kFill copies one out. Some tests store a record and build a group to see what it picked
// up; others change a group's rows, apply it and fill a struct to see what arrived. While a
// DefaultsLinkPause lives, groups being built do not read the application and keep their catalogue
// values. Rows are reached by index, so the tests depend on their order.
class PropertyGroups : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(pal::res::loadResourceLibrary(ZOREZA_LINGPAK_DIR, "en").loaded); }
  CQNApp app;  // the application object, not started: its link is installed
};

// at() throws for a row that does not exist, and the cast to a reference throws for a row that is
// not a number. A wrong index therefore fails the test instead of reading something else.
const defaults::CNumDefault& numberRow(const defaults::CDefaultContainer& group, size_t row) {
  return dynamic_cast<const defaults::CNumDefault&>(*group.children.at(row));
}

TEST_F(PropertyGroups, TheFolderHoldsItsElevenGroupsInOrder) {
  // The fixture's application exists, so without the pause linked groups would start from its
  // records and not from the catalogue.
  DefaultsLinkPause pause;
  defaults::CPropertyDefaults folder;
  EXPECT_EQ(folder.GetName(), u"Property Defaults");
  EXPECT_EQ(folder.GetLabelId(), 22545);
  const std::vector<std::u16string> names = {u"Arrow",       u"Detail",       u"Dimensioning",    u"Geometry",
                                             u"Hatch",       u"Text",         u"Graphics",        u"JPEGQuality",
                                             u"3D Dimensioning", u"Line type label", u"Mate"};
  ASSERT_EQ(folder.children.size(), names.size());
  for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(folder.children[i]->GetName(), names[i]) << i;
  // Finding the name at index 5 does not prove the type; this cast does.
  EXPECT_NE(dynamic_cast<defaults::CTextDefaults*>(folder.children[5].get()), nullptr);

  // The hatch group: 28 rows, then the layer and the offset placement groups.
  const auto& hatch = folder.Group<defaults::CHatchDefaults>(defaults::CPropertyDefaults::kHatch);
  // Must stop the test on failure, since rows 28 and 29 are indexed next.
  ASSERT_EQ(hatch.children.size(), 30u);
  EXPECT_EQ(hatch.children[28]->GetName(), u"Layer Placement Options");
  EXPECT_EQ(hatch.children[29]->GetName(), u"Offset Placement Options");
  EXPECT_FLOAT_EQ(FloatAt(hatch, defaults::CHatchDefaults::kStrokeWidth), 0.35277778f);

  const auto& mate = folder.Group<defaults::CMateDefaults>(defaults::CPropertyDefaults::kMate);
  EXPECT_EQ(TextAt(mate, 0), u"");
  EXPECT_EQ(IntAt(mate, defaults::CMateDefaults::kTransparency), 65);
  EXPECT_EQ(IntAt(mate, defaults::CMateDefaults::kColorGreen), 255);
}

TEST_F(PropertyGroups, LinkedGroupsStartFromTheApplicationsRecords) {
  ArrowSettings arrow{3.0f, 1.0f, 2};
  app.ExchangeArrowDefaults(arrow, kStore, nullptr);
  TextSettings text{};
  std::snprintf(text.fontName.data(), text.fontName.size(), "Courier");
  // Chosen to tell truncation from rounding: 44.9 gives 44 below, where rounding would give 45.
  text.rotation = 44.9f;
  text.scale = 1.0f;
  app.ExchangeTextDefaults(text, kStore, nullptr);
  int quality = 90;
  app.ExchangeJpegQuality(quality, kStore);

  defaults::CArrowDefaults arrowGroup;
  EXPECT_EQ(FloatAt(arrowGroup, 0), 3.0f);
  // A row keeps its value and its default apart, and loading changes only the value. Float rows
  // hold the bits of the float in a 32-bit word, hence the bit_cast.
  EXPECT_EQ(numberRow(arrowGroup, 0).defaultWord, std::bit_cast<uint32_t>(5.08f));  // the default stays
  defaults::CTextDefaults textGroup;
  EXPECT_EQ(TextAt(textGroup, 0), u"Courier");
  EXPECT_EQ(IntAt(textGroup, defaults::CTextDefaults::kRotate), 44);  // truncated
  defaults::CJPEGSaveDefaults jpeg;
  EXPECT_EQ(IntAt(jpeg, 0), 90);
  // Whole-number rows hold the plain number in the word, so no bit_cast is needed here.
  EXPECT_EQ(numberRow(jpeg, 0).defaultWord, 50u);
  // Groups without a load keep their catalogue values.
  defaults::CMateDefaults mate;
  EXPECT_EQ(IntAt(mate, defaults::CMateDefaults::kTransparency), 65);
  defaults::CHatchDefaults hatch;
  EXPECT_EQ(FloatAt(hatch, 0), 3.175f);

  // Without the application nothing is read.
  {
    // The stored 3.0 is still in the application, so reading 5.08 shows that the pause, not a
    // missing record, kept it out.
    DefaultsLinkPause pause;
    defaults::CArrowDefaults alone;
    EXPECT_FLOAT_EQ(FloatAt(alone, 0), 5.08f);
  }
}

// Snap and close-up groups built while the application exists start from
// its settings (their defaults stay); the nudge and tool-layer groups start
// from their declared values and take the application's on a load. The
// application's own settings start as the snap and close-up groups' built-in
// values.
TEST_F(PropertyGroups, StartupGroupsStartFromTheApplicationOrFromTheirValues) {
  SnapSettings snap;
  // A record is stored whole. Filling the struct first keeps the fields that are not changed below
  // at the application's values.
  app.ExchangeSnapSettings(snap, kFill);
  EXPECT_EQ(snap.snapTolerance, 5);
  EXPECT_EQ(snap.useSnap, 1);
  EXPECT_EQ(snap.lengthMainMM, 2.0f);
  snap.snapTolerance = 9;
  snap.lengthMainMM = 4.0f;
  snap.useSnap = 0;
  snap.autoHorizVert = 1;
  app.ExchangeSnapSettings(snap, kStore);
  CloseUpSettings closeUp;
  app.ExchangeCloseUpSettings(closeUp, kFill);
  EXPECT_EQ(closeUp.height, 350.0f);
  closeUp.scale2 = 20.0f;
  closeUp.keepCloseUps = 1;
  app.ExchangeCloseUpSettings(closeUp, kStore);
  ToolLayerSettings toolLayer;
  app.ExchangeToolLayerSettings(toolLayer, kFill);
  toolLayer.switchOnToolStart = 0;
  app.ExchangeToolLayerSettings(toolLayer, kStore);
  // The nudge settings are changed through the application's own pointer, with no exchange call.
  app.GetNudgeSettings()->fixedNudgeMM = 7.0f;

  namespace R = defaults::snap_rows;
  // Built only after the store above, because the group reads the application in its constructor.
  defaults::CStartupSnapOptions snapGroup;
  EXPECT_EQ(snapGroup.SnapTolerance(), 9);
  EXPECT_EQ(numberRow(snapGroup, R::kSnapTolerance).defaultWord, 5u);
  EXPECT_EQ(FloatAt(snapGroup, 4), 4.0f);  // LengthMainMM
  EXPECT_FALSE(snapGroup.UseSnap());
  EXPECT_TRUE(BoolAt(snapGroup, R::kAutoHorizVert));
  defaults::CStartupCloseUpDefaults closeUpGroup(nullptr);
  EXPECT_EQ(FloatAt(closeUpGroup, 5), 20.0f);  // Scale2
  EXPECT_TRUE(BoolAt(closeUpGroup, 7));        // KeepCloseUps
  EXPECT_EQ(closeUpGroup.ScaleToFitBorder(), defaults::kDefaultScaleToFitBorder);  // not in the record

  defaults::CToolLayerOptions toolLayerGroup;
  // Still the declared value, although the application already holds 0; the explicit load on the
  // next line brings it in.
  EXPECT_TRUE(BoolAt(toolLayerGroup, 0));
  toolLayerGroup.LoadFromApplication();
  EXPECT_FALSE(BoolAt(toolLayerGroup, 0));
  defaults::CNudgeOpt nudge;
  EXPECT_EQ(FloatAt(nudge, defaults::CNudgeOpt::kFixedNudgeMM), 1.0f);
  nudge.LoadFromApplication();
  EXPECT_EQ(FloatAt(nudge, defaults::CNudgeOpt::kFixedNudgeMM), 7.0f);
}

TEST_F(PropertyGroups, ApplyingTheDimensionGroupScalesByTheBoardSize) {
  DefaultsLinkPause pause;
  defaults::CDimensionDefaults group;
  // Positions of rows within the group. They must follow the order in which CDimensionDefaults
  // lists its rows.
  const size_t kSize = 2, kWidth = 6, kScaleUponRebuild = 17, kSizeForLength = 20;
  dynamic_cast<defaults::CNumDefault&>(*group.children[kSize]).SetFloat(5.0f);
  dynamic_cast<defaults::CNumDefault&>(*group.children[kWidth]).SetFloat(2.0f);

  // A board size below 0.005 becomes 1016 in the group: the factor is 1.
  ApplyDimensionDefaults(app, group);
  EXPECT_EQ(FloatAt(group, kSizeForLength), 1016.0f);
  DimensionSettings out;
  app.ExchangeDimensionDefaults(out, kFill, nullptr);
  EXPECT_EQ(out.textSize, 5.0f);

  struct Case {
    bool scaleUponRebuild, scale;
    float size, width;
  };
  // The factor is 1016 / 508 = 2, so size 5 becomes 10 and width 2 becomes 4. That happens only
  // when both the row and the argument ask for it; with either one off, the values go through
  // unscaled.
  for (const Case& c : {Case{true, true, 10.0f, 4.0f}, Case{true, false, 5.0f, 2.0f}, Case{false, true, 5.0f, 2.0f}}) {
    dynamic_cast<defaults::CNumDefault&>(*group.children[kSizeForLength]).SetFloat(508.0f);
    dynamic_cast<defaults::CNumDefault&>(*group.children[kScaleUponRebuild]).valueWord = c.scaleUponRebuild;
    ApplyDimensionDefaults(app, group, c.scale);
    app.ExchangeDimensionDefaults(out, kFill, nullptr);
    EXPECT_EQ(out.textSize, c.size);
    // The inch and the metric fields receive the same number; no unit conversion takes place
    // between them.
    EXPECT_EQ(out.metricTextSize, c.size);
    EXPECT_EQ(out.lineWidth, c.width);
    EXPECT_EQ(out.metricLineWidth, c.width);
  }
}

TEST_F(PropertyGroups, ApplyingTheFolderReachesEveryLinkedGroup) {
  // The optional lets the pause end in the middle of the test. The folder is built from catalogue
  // values, and reset() then brings the link back before the folder is applied.
  std::optional<DefaultsLinkPause> pause(std::in_place);
  defaults::CPropertyDefaults folder;
  pause.reset();
  using P = defaults::CPropertyDefaults;
  auto& geometry = folder.Group<defaults::CGeometryDefaults>(P::kGeometry);
  // 2.75 tells truncation from rounding again: 2 arrives, where rounding would give 3.
  dynamic_cast<defaults::CNumDefault&>(*geometry.children[1]).SetFloat(2.75f);
  auto& text = folder.Group<defaults::CTextDefaults>(P::kText);
  dynamic_cast<defaults::CTextDefault&>(*text.children[0]).valueText = u"Arial";
  folder.ApplyToApplication();

  // Pointage goes as a whole number and loads back as one.
  EXPECT_EQ(app.GetDrawingDefaults().geometry.pointage, 2);
  // A new group, built with the link active, reads the application. It gets 2.0, so the fraction
  // is lost for good and not just in the first group.
  defaults::CGeometryDefaults back;
  EXPECT_EQ(FloatAt(back, 1), 2.0f);
  // The empty label and mate fonts take the folder's text font.
  EXPECT_STREQ(app.GetDrawingDefaults().lineLabel.fontName.data(), "Arial");
  // Only the font name follows the text group; the system font name keeps its own value.
  EXPECT_STREQ(app.GetDrawingDefaults().lineLabel.systemFontName.data(), "HELVET.FT");
  EXPECT_STREQ(app.GetDrawingDefaults().mate.fontName.data(), "Arial");
  // From here on the values belong to groups the test did not edit, which shows that applying the
  // folder passes on untouched groups too.
  EXPECT_EQ(app.GetDrawingDefaults().hatch.crossAngle, 120.0f);
  EXPECT_EQ(app.GetDrawingDefaults().graphic.fillCmyk[1], 47);
  std::array<int16_t, 5> values{};
  app.ExchangeDimension3DStyle(values, kFill);
  EXPECT_EQ(values, (std::array<int16_t, 5>{3, 3, 3, 0, 1}));
}

TEST(UnitsFormat, StyleAndTrailingZerosMakeOneLetter) {
  struct Case {
    int style;
    bool zeros;
    char letter;
    int styleBack;
  };
  // Style and zeros do not survive the round trip in full: style 2 with zeros becomes 'f' and
  // reads back as 1. Style 7 is unknown and gives 'D', even with zeros asked for.
  for (const Case& c : {Case{0, false, 'D', 0}, Case{0, true, '.', 0}, Case{1, false, 'F', 1}, Case{2, true, 'f', 1},
                        Case{3, false, '`', 3}, Case{3, true, '\'', 3}, Case{7, true, 'D', 0}}) {
    EXPECT_EQ(defaults::formatLetterFromType(c.style, c.zeros), c.letter) << c.style;
    EXPECT_EQ(defaults::formatTypeFromLetter(c.letter), c.styleBack) << c.letter;
    // 'D' is left out because the last case asks for zeros but gets 'D', which does not show them.
    EXPECT_EQ(defaults::letterShowsTrailingZeros(c.letter), c.letter != 'D' && c.zeros) << c.letter;
  }
  // Letters that no style produces still have an answer: 'Q' reads as style 1 without trailing
  // zeros, while 'q' shows them.
  EXPECT_EQ(defaults::formatTypeFromLetter('Q'), 1);
  EXPECT_FALSE(defaults::letterShowsTrailingZeros('Q'));
  EXPECT_TRUE(defaults::letterShowsTrailingZeros('q'));
}

TEST_F(PropertyGroups, TheUnitsGroupCarriesTheApplicationsUnit) {
  UnitsFormat start;
  start.metric.reserved = 7;  // a word the group does not exchange
  app.ExchangeUnitsFormat(start, kStore);
  defaults::CUnitsFormatDefaults units;
  using R = defaults::CUnitsFormatDefaults;
  EXPECT_EQ(FloatAt(units, R::kUnits), 1.0f);  // the application's, not the catalogue's 25.4
  // Style 2 with trailing zeros makes the letter 'f', which is what the record holds after the
  // group is applied.
  dynamic_cast<defaults::CNumDefault&>(*units.children[R::kFractionsIn]).valueWord = 2;
  dynamic_cast<defaults::CNumDefault&>(*units.children[R::kUseTrailingZerosIn]).valueWord = 1;
  dynamic_cast<defaults::CNumDefault&>(*units.children[R::kUnits]).SetFloat(25.4f);
  units.ApplyToApplication();

  UnitsFormat now;
  app.ExchangeUnitsFormat(now, kFill);
  EXPECT_EQ(now.unitFactor, 25.4f);
  EXPECT_EQ(now.inch.format, 'f');
  EXPECT_EQ(now.metric.format, 'D');
  // Applying the group leaves this word at 7, so the record is updated and not replaced by a new
  // one.
  EXPECT_EQ(now.metric.reserved, 7);
  EXPECT_EQ(now.sixteenthChar, '`');
  // The unit goes to the workspace as well as to the units record, and the two must agree.
  EXPECT_EQ(app.GetWorkspace()->unitFactor, 25.4f);
  // Small fractions come back as fractions.
  defaults::CUnitsFormatDefaults back;
  // The letter 'f' is shared by styles 1 and 2, so the 2 set above loads back as 1.
  EXPECT_EQ(IntAt(back, R::kFractionsIn), 1);
  EXPECT_TRUE(BoolAt(back, R::kUseTrailingZerosIn));
}

TEST_F(PropertyGroups, CloseUpAndDocumentNameGroups) {
  defaults::CStartupCloseUpDefaults closeUp(nullptr);
  dynamic_cast<defaults::CNumDefault&>(*closeUp.children[6]).SetFloat(0.3f);   // wheel zoom step
  dynamic_cast<defaults::CNumDefault&>(*closeUp.children[11]).SetFloat(1.0f);  // view stack size
  ApplyCloseUpDefaults(app, closeUp);
  CloseUpSettings settings;
  app.ExchangeCloseUpSettings(settings, kFill);
  // Neither edited value arrives as given: the step of 0.3 becomes 10 and the stack size of 1
  // becomes 8.
  EXPECT_EQ(settings.scrollWheelZoomPercent, 10.0f);
  EXPECT_EQ(settings.viewStackSize, 8.0f);
  // Rows the test did not touch are passed on with their catalogue values.
  EXPECT_EQ(settings.scale2, 50.0f);
  EXPECT_EQ(settings.rectScale, 1.25f);

  defaults::CDocNameCaseOpt names;
  dynamic_cast<defaults::CNumDefault&>(*names.children[0]).valueWord = 1;
  names.ApplyToApplication();
  // The row and the setting run in opposite directions: a row value of 1 turns upper-case names
  // off.
  EXPECT_EQ(app.GetUppercaseDocNames(), 0);
}

}  // namespace property_groups_link_test
}  // namespace

namespace {
namespace property_groups_link_test {

// The start-up folder hands the application to each of its groups in turn:
// the close-up and snap settings go with the units and the rest.
TEST_F(PropertyGroups, ApplyingTheStartupFolderAppliesItsLinkedGroups) {
  // The pause covers only the building of the folder; it must be over before ApplyToApplication,
  // which needs the link.
  std::optional<DefaultsLinkPause> pause(std::in_place);
  defaults::CStartupDefaults folder;
  pause.reset();
  using S = defaults::CStartupDefaults;
  // The groups have different types, so each is cast to the common container class, which is
  // enough to reach its rows by index.
  auto& closeUp = dynamic_cast<defaults::CDefaultContainer&>(*folder.children[S::kCloseUp]);
  auto& snap = dynamic_cast<defaults::CDefaultContainer&>(*folder.children[S::kSnap]);
  auto& units = dynamic_cast<defaults::CDefaultContainer&>(*folder.children[S::kUnitsFormat]);
  dynamic_cast<defaults::CNumDefault&>(*closeUp.children[2]).SetFloat(4.0f);  // Scale
  dynamic_cast<defaults::CNumDefault&>(*snap.children[0]).valueWord = 9;      // SnapTolerance
  // 1.0 differs from the catalogue's 25.4, so finding it in the application shows that the edited
  // row was applied.
  dynamic_cast<defaults::CNumDefault&>(*units.children[0]).SetFloat(1.0f);    // Units
  folder.ApplyToApplication();

  // Three separate records are filled, one for each edited group, to show that a single call on
  // the folder reached them all.
  CloseUpSettings closeUpNow;
  app.ExchangeCloseUpSettings(closeUpNow, kFill);
  EXPECT_EQ(closeUpNow.scale, 4.0f);
  SnapSettings snapNow;
  app.ExchangeSnapSettings(snapNow, kFill);
  EXPECT_EQ(snapNow.snapTolerance, 9);
  UnitsFormat unitsNow;
  app.ExchangeUnitsFormat(unitsNow, kFill);
  EXPECT_EQ(unitsNow.unitFactor, 1.0f);
}

}  // namespace property_groups_link_test
}  // namespace
