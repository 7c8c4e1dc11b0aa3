// Laying dimensions out with the options of the current command: which
// options are taken when, what each one changes, the text put outside with
// REVerse and DN, the angle's sector, view units before output and texts
// measured for item boxes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/base/chained_string.h"
#include "engine/base/engine_status.h"
#include "engine/context/cursor.h"
#include "engine/context/display_switches.h"
#include "engine/context/engine_services.h"
#include "engine/context/workspace.h"
#include "engine/dimensions/dimension_explode.h"
#include "engine/dimensions/dimension_layout.h"
#include "engine/dimensions/text_fit.h"
#include "engine/geometry/segments.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/session/number_format.h"
#include "engine/workspace/workspace_load.h"
#include "testkit/expect_geometry.h"
#include "text_fixtures.h"

namespace engine {
namespace {
namespace dimension_options_test {

using testing_text::makeDimension;
using testing_text::Workspace;

// The device plot flag is global like the status and switches the layout options off, so a value
// left by one test would change the results of the next.
struct OptionsTest : ::testing::Test {
  void SetUp() override {
    clearStatus(engineStatus());
    devicePlotFlag() = false;
  }
  void TearDown() override {
    clearStatus(engineStatus());
    devicePlotFlag() = false;
  }
  Workspace w;
};

// Text size 1 and head size class 0: arrow unit 1, arrow length 2.2,
// margin 1.6.
constexpr float kArrow = 2.2f;

// Leaves settings[2] as makeDimension sets it; tests that depend on it set it themselves.
DimensionItem distance(Point2D p1, Point2D p2, Point2D text, const char* value) {
  DimensionItem dim = makeDimension(5, p1, p2, {p1.x, p1.y - 5}, {p2.x, p2.y - 5}, text, value);
  dim.placement.size = 1.0f;
  return dim;
}

// Reads exactly textLength characters, so a shortened text does not show what may remain behind it
// in the buffer.
std::string textOf(const DimensionItem& dim) { return std::string(dim.text.data(), size_t(dim.textLength)); }

TEST_F(OptionsTest, OptionsAreTakenOnAChangeButNotOnARefreshOrDuringADevicePlot) {
  DimensionLayoutOptions o;
  o.size = true;
  o.sizeValue = 2.0f;
  o.text = true;
  o.textValue = "<{V}>";
  struct Case {
    int mode;
    bool device;
    bool taken;
  };
  // The layout succeeds in all three cases; where the options are not taken, the size stays 1 and
  // the text stays "1".
  for (const Case c : {Case{kLayoutChange, false, true}, Case{kLayoutRefresh, false, false},
                       Case{kLayoutChange, true, false}}) {
    // Has to be set before the layout call. The last case leaves it true, and TearDown resets it
    // even when an assertion ends the test early.
    devicePlotFlag() = c.device;
    DimensionItem dim = distance({0, 0}, {100, 0}, {50, 0}, "1");
    ASSERT_TRUE(layoutDimensionWith(&w.ws, dim, c.mode, o, true, false, false)) << c.mode << c.device;
    EXPECT_FLOAT_EQ(dim.placement.size, c.taken ? 2.0f : 1.0f) << c.mode << c.device;
    EXPECT_EQ(textOf(dim), c.taken ? "<{V}>" : "1") << c.mode << c.device;
  }
}

TEST_F(OptionsTest, UnitTypeAndUpdateMeasureTheValueAgain) {
  // Unit code 1 turns the length into inches, 254 / 25.4 = 10, and the tolerance with it, 0.254 /
  // 25.4 = 0.01. Code 6 is stored as given, but value and tolerance keep their millimetre numbers.
  struct Case {
    bool unitType;
    int16_t code;
    float value;
    int16_t codeAfter;
    float tolerance;
  };
  // 254 long in a millimetre workspace, a tolerance of 0.254 in millimetres.
  for (const Case c : {Case{true, 1, 10.0f, 1, 0.01f}, Case{true, 6, 254.0f, 6, 0.254f},
                       Case{false, 0, 254.0f, 2, 0.254f}}) {
    DimensionItem dim = distance({0, 0}, {254, 0}, {127, 0}, "");
    dim.settings[1] = 2;
    dim.toleranceCount = 1;
    dim.toleranceUpper = 0.254f;
    DimensionLayoutOptions o;
    o.unitType = c.unitType;
    o.unitTypeValue = c.code;
    // Set only in the third case, where no unit type is given: the value is measured again and the
    // old unit code 2 must survive.
    o.update = !c.unitType;
    ASSERT_TRUE(layoutDimensionWith(&w.ws, dim, kLayoutChange, o, true, false, false)) << c.code;
    EXPECT_NEAR(dim.value, c.value, testkit::kChainedTolerance) << c.code;
    EXPECT_EQ(dim.settings[1], c.codeAfter) << c.code;
    EXPECT_NEAR(dim.toleranceUpper, c.tolerance, testkit::kRoundingTolerance) << c.code;
  }
  DimensionItem angle = makeDimension(6, {20, 0}, {0, 20}, {5, 0}, {0, 5}, {3, 3}, "A");
  angle.placement.size = 1.0f;
  // The item starts with 3 and the option asks for 1, so a result of 0 shows that neither the old
  // nor the requested code is kept for an angle.
  angle.settings[1] = 3;
  DimensionLayoutOptions o;
  o.unitType = true;
  o.unitTypeValue = 1;
  ASSERT_TRUE(layoutDimensionWith(&w.ws, angle, kLayoutChange, o, true, false, false));
  EXPECT_EQ(angle.settings[1], 0) << "an angle has no length unit";
}

TEST_F(OptionsTest, FormatAndToleranceOptions) {
  DimensionItem dim = distance({0, 0}, {100, 0}, {50, 0}, "");
  DimensionLayoutOptions o;
  o.format = true;
  // The last argument is the number of decimals. Seven are refused, and the whole layout then
  // returns false.
  o.formatValue = packNumberFormat('D', 0, 7);
  EXPECT_FALSE(layoutDimensionWith(&w.ws, dim, kLayoutChange, o, true, false, false));
  EXPECT_EQ(engineStatus().statusCode.str(), "UIDINV");
  clearStatus(engineStatus());

  // Starts from fresh options, because the refused format in the first set would stop this layout
  // as well.
  DimensionLayoutOptions t;
  t.tolerance = true;
  t.toleranceValues = 2;
  t.toleranceValue = {0.1f, 0.2f};
  ASSERT_TRUE(layoutDimensionWith(&w.ws, dim, kLayoutChange, t, true, false, false));
  // Two values make one two-sided tolerance, so the count is 1 and not 2; the first value is the
  // upper limit, the second the lower.
  EXPECT_EQ(dim.toleranceCount, 1);
  EXPECT_EQ(dim.toleranceTwoSided, 1);
  EXPECT_FLOAT_EQ(dim.toleranceUpper, 0.1f);
  EXPECT_FLOAT_EQ(dim.toleranceLower, 0.2f);

  // Gets the same options as the distance above, yet the values 0.1 and 0.2 are not taken and the
  // existing 0.5 is wiped.
  DimensionItem angle = makeDimension(6, {20, 0}, {0, 20}, {5, 0}, {0, 5}, {3, 3}, "A");
  angle.placement.size = 1.0f;
  angle.toleranceCount = 1;
  angle.toleranceUpper = 0.5f;
  ASSERT_TRUE(layoutDimensionWith(&w.ws, angle, kLayoutChange, t, true, false, false));
  EXPECT_EQ(angle.toleranceCount, 0) << "TOLerance clears an angle's tolerance";
  EXPECT_FLOAT_EQ(angle.toleranceUpper, 0.0f);
}

TEST_F(OptionsTest, ReverseSendsATextThatDoesNotFitBeyondTheOtherEnd) {
  for (const bool reverse : {false, true}) {
    // The anchor at 1.9 is nearer the second end, so without REVerse the text goes beyond x = 2,
    // and with it beyond x = 0.
    DimensionItem dim = distance({0, 0}, {2, 0}, {1.9f, 0}, "12345");
    DimensionLayoutOptions o;
    o.reverse = reverse;
    ASSERT_TRUE(layoutDimensionWith(&w.ws, dim, kLayoutChange, o, true, false, false));
    const float half = halfTextAlongLine(dim);
    EXPECT_NEAR(dim.placement.position.x, reverse ? -(half + kArrow) : 2.0f + half + kArrow,
                testkit::kComputedTolerance)
        << reverse;
    // REVerse moves only the text; the first arrow stays outside either way.
    EXPECT_FLOAT_EQ(dim.offsets[0], -kArrow);
  }
}

TEST_F(OptionsTest, DnPutsAnOutsideTextOnAShoulderLeader) {
  // Arrows outside: the text on a 45 degree knee rising on the side of the
  // first extension line (it runs up from (0, -5) to point 1).
  DimensionItem dim = distance({0, 0}, {2, 0}, {1, 0}, "12345");
  dim.settings[2] = 1;
  DimensionLayoutOptions o;
  o.dn = true;
  ASSERT_TRUE(layoutDimensionWith(&w.ws, dim, kLayoutTransformed, o, true, false, false));
  // The knee is two arrow lengths long, 4.4, at 45 degrees, so it covers 4.4 * 0.7071 = 3.11 in
  // both x and y.
  const float k = 2.0f * kArrow * std::sqrt(0.5f);
  // Starting from x = 1, the middle of the line, the knee ends at 4.11 and the text sits half an
  // arrow length further along the shoulder, at 5.21. Its height is that of the knee, 3.11.
  EXPECT_NEAR(dim.placement.position.x, 1.0f + k + 0.5f * kArrow, testkit::kComputedTolerance);
  EXPECT_NEAR(dim.placement.position.y, k, testkit::kComputedTolerance);

  // Arrows inside: DN changes nothing, the text stays centred.
  DimensionItem fits = distance({0, 0}, {100, 0}, {10, 0}, "1");
  ASSERT_TRUE(layoutDimensionWith(&w.ws, fits, kLayoutTransformed, o, true, false, false));
  EXPECT_NEAR(fits.placement.position.x, 50.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(fits.placement.position.y, 0.0f, testkit::kRoundingTolerance);
}

// EXTLEN of the default leaves the extension lines as they are, another
// length cuts them; the gap fitting then keeps EXTLEN's gap (half the text
// size) off the line ends' geometry in both cases.
TEST_F(OptionsTest, ExtensionLengthOfTheDefaultLeavesExtensionLinesAlone) {
  // This default is what makes a requested length of 5 count as no change.
  w.ws.extensionLength = 5.0f;
  struct Case {
    float length;
    float outerY;
  };
  // With 5 the ends stay at -7 and the gap brings them to -6.5. With 3 they are first cut to -3
  // and then end at -2.5.
  for (const Case c : {Case{5.0f, -7.0f + 0.5f}, Case{3.0f, -3.0f + 0.5f}}) {
    DimensionItem dim = distance({0, 0}, {100, 0}, {50, 0}, "1");
    dim.points[2] = {0, -7};
    dim.points[3] = {100, -7};
    DimensionLayoutOptions o;
    o.extLen = true;
    o.extLenValue = c.length;
    ASSERT_TRUE(layoutDimensionWith(&w.ws, dim, kLayoutChange, o, true, false, false)) << c.length;
    EXPECT_NEAR(dim.points[2].y, c.outerY, testkit::kComputedTolerance) << c.length;
    EXPECT_NEAR(dim.points[3].y, c.outerY, testkit::kComputedTolerance) << c.length;
  }
}

TEST_F(OptionsTest, ExtensionGapFollowsTheOptions) {
  // Differs from half the text size, 2 / 2 = 1, so each result shows which source the gap came
  // from.
  w.ws.extensionGap = 0.75f;
  DimensionLayoutOptions o;
  EXPECT_FLOAT_EQ(extensionGap(&w.ws, 2.0f, o), 0.75f);
  // Stays set for the rest of the test, so the last check also proves that a usable gap option
  // wins over EXTLEN.
  o.extLen = true;
  EXPECT_FLOAT_EQ(extensionGap(&w.ws, 2.0f, o), 1.0f) << "EXTLEN: half the text size";
  o.extGap = true;
  o.extGapValue = 0.002f;
  EXPECT_FLOAT_EQ(extensionGap(&w.ws, 2.0f, o), 1.0f) << "a gap below 0.005 becomes half the text size";
  o.extGapValue = 0.3f;
  EXPECT_FLOAT_EQ(extensionGap(&w.ws, 2.0f, o), 0.3f);
}

// Legs from the vertex at 0 and 60 degrees; the widened sector reaches 35
// degrees beyond each leg.
TEST_F(OptionsTest, TheReferencePointPicksTheAngleSector) {
  const float c60 = 0.5f;
  const float s60 = std::sqrt(3.0f) / 2.0f;
  // A turned leg is carried through the vertex to the opposite direction. Turning one leg gives
  // the supplement, 180 - 60 = 120; turning both gives 60 again.
  struct Case {
    float degrees;
    float value;
    bool firstTurned;
    bool secondTurned;
  };
  // The widened sector runs from -35 to 95 degrees, so 30 keeps both legs. 100 lies past the
  // second leg: the first turns to 180 and the sector is 60 to 180. 210 lies in the opposite
  // sector, 180 to 240. At -60 the second leg turns to -120 and the sector is -120 to 0.
  for (const Case c : {Case{30, 60, false, false}, Case{100, 120, true, false}, Case{210, 60, true, true},
                       Case{-60, 120, false, true}}) {
    DimensionItem dim = makeDimension(6, {10, 0}, {10 * c60, 10 * s60}, {20, 0}, {20 * c60, 20 * s60}, {5, 3}, "");
    dim.placement.size = 1.0f;
    dim.value = 60.0f;
    // Degrees to radians; the reference point then lies on the circle of radius 10 that carries
    // the arc ends.
    const float a = c.degrees * 0.01745329f;
    chooseAngleSector(&w.ws, {10 * std::cos(a), 10 * std::sin(a)}, dim, {0, 0});
    EXPECT_NEAR(dim.value, c.value, testkit::kChainedTolerance) << c.degrees;
    // One coordinate per leg is enough: the first leg runs along x, and the second has a clearly
    // non-zero y of 8.66, so a turn shows as a change of sign.
    EXPECT_NEAR(dim.points[0].x, c.firstTurned ? -10.0f : 10.0f, testkit::kComputedTolerance) << c.degrees;
    EXPECT_NEAR(dim.points[1].y, c.secondTurned ? -10 * s60 : 10 * s60, testkit::kComputedTolerance)
        << c.degrees;
  }
}

TEST_F(OptionsTest, ARebuildMarksAnArcTooCloseToItsVertexAndGoesOn) {
  // Without this flag the same item in the same mode is refused with UIRCEN. During a rebuild the
  // layout must go on, so it corrects the arc and sets markerFlag instead.
  w.ws.rebuilding = 1;
  DimensionItem dim = makeDimension(6, {0.5f, 0}, {0, 0.5f}, {5, 0}, {0, 5}, {0.3f, 0.3f}, "A");
  dim.placement.size = 1.0f;
  ASSERT_TRUE(layoutDimension(&w.ws, dim, kLayoutTransformed, true, false, false));
  EXPECT_EQ(w.ws.markerFlag, 1);
  EXPECT_NEAR(dim.points[0].x, 1.6f, testkit::kComputedTolerance);
}

TEST_F(OptionsTest, ARadiusLeaderThroughTheAtDirection) {
  // AT 60 degrees: the arrow point turns round the centre to that direction
  // and the leader starts one arrow length beyond the arc.
  DimensionItem dim = makeDimension(7, {16, 0}, {10, 0}, {13, 0}, {0, 0}, {17, 0}, "R");
  dim.placement.size = 1.0f;
  dim.settings[2] = 1;
  DimensionLayoutOptions o;
  o.at = true;
  // The angle is in radians: pi / 3 is 60 degrees.
  o.atAngle = 1.0471976f;
  ASSERT_TRUE(layoutDimensionWith(&w.ws, dim, kLayoutChange, o, true, false, false));
  // The arrow point keeps its distance of 10 from the centre: 10 * cos 60 = 5 and 10 * sin 60 =
  // 8.66.
  EXPECT_NEAR(dim.points[1].x, 5.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(dim.points[1].y, 8.660254f, testkit::kComputedTolerance);
  // The start was 3 beyond the arc and is now one arrow length beyond it, at 12.2 from the centre
  // along the 60 degree direction, which gives (6.1, 10.57).
  EXPECT_NEAR(dim.points[2].x, 0.5f * (10.0f + kArrow), testkit::kComputedTolerance)
      << "the leader starts at the AT point";
  EXPECT_NEAR(dim.points[2].y, 0.8660254f * (10.0f + kArrow), testkit::kComputedTolerance);
  EXPECT_NEAR(dim.offsets[1], kArrow, testkit::kComputedTolerance);
}

TEST_F(OptionsTest, ViewUnitsConvertTheValueAndSetBothFormats) {
  DimFormatOverride units;
  units.unitType = 1;
  // Inch and millimetre formats are both given because both are stored: the one for the unit in
  // use goes to dim.format, the other to settings[0].
  units.inchFormat = 'F';
  units.inchDecimals = 4;
  units.mmDecimals = 1;
  units.trailingZeros = 0;
  units.rounding = 16;
  DimensionItem dim = distance({0, 0}, {25.4f, 0}, {12, 0}, "");
  dim.value = 25.4f;
  dim.settings[1] = 2;
  applyViewDimensionUnits(&w.ws, units, dim);
  // The item holds 25.4 under unit code 2, and the change to code 1 divides it by 25.4.
  EXPECT_NEAR(dim.value, 1.0f, testkit::kRoundingTolerance);
  EXPECT_EQ(dim.format, packNumberFormat('F', 0, 4));
  EXPECT_EQ(dim.settings[0], packNumberFormat('D', 0, 1));
  EXPECT_EQ(dim.settings[1], 1);
  EXPECT_EQ(dim.words[0], 16);

  // Back to millimetres with the alternative letters.
  units.unitType = 2;
  units.inchFormat = 'Q';
  units.trailingZeros = 1;
  // Works on the item just converted, so the value goes from 1 back to 25.4 and the two formats
  // change places. With trailingZeros set, D is written as '.' and Q as 'q'.
  applyViewDimensionUnits(&w.ws, units, dim);
  EXPECT_NEAR(dim.value, 25.4f, testkit::kComputedTolerance);
  EXPECT_EQ(dim.format, packNumberFormat('.', 0, 1));
  EXPECT_EQ(dim.settings[0], packNumberFormat('q', 0, 4));
}

TEST_F(OptionsTest, NormalisingShowsThePlainValue) {
  DimensionItem dim = distance({0, 0}, {10, 0}, {5, 0}, "x{V}");
  dim.words[0] = 8;
  dim.settings[1] = 1;
  dim.format = packNumberFormat('Q', 0, 1);
  // Clears the rounding in words[0], drops the custom text and replaces the format, here Q with
  // one decimal by F with three.
  normaliseDimensionFormat(&w.ws, dim);
  EXPECT_EQ(dim.words[0], 0);
  EXPECT_EQ(dim.textLength, 0);
  EXPECT_EQ(dim.format, packNumberFormat('F', 0, 3));
}

TEST(TextBoxes, ATextIsMeasuredInTheWorkspaceFontsForItsBox) {
  Workspace w;
  // Takes the current services, changes one entry and installs the set again, so the other
  // services stay as they were.
  EngineServices services = engineServices();
  services.textMeasure = &measureTextAttributes;
  installEngineServices(services);
  TextItem text;
  text.kind = ItemKind::Text;
  text.justification = 6;
  packStdString("ABCD", &text.text);
  text.placement.size = 2.0f;
  BoundingBox stored;
  BoundingBox measured;
  itemBoxOf(nullptr, &text, true, &stored);
  itemBoxOf(&w.ws, &text, true, &measured);
  // Four characters plus an extra 0.41, times the text size 2, give a width of 8.82.
  EXPECT_NEAR(measured.xmax - measured.xmin, (4 + 0.41f) * 2.0f, testkit::kChainedTolerance);
  EXPECT_LT(stored.xmax - stored.xmin, 1e-3f) << "without a workspace the stored box stands";
  // The measured width goes into the box only; writing it to the item would change the box
  // reported without a workspace.
  EXPECT_FLOAT_EQ(text.placement.width, 0.0f) << "the item itself is not changed";
  freeString(&text.text);
}

}  // namespace dimension_options_test
}  // namespace
}  // namespace engine

namespace engine {
namespace {
namespace dimension_options_test {

// A detail "DET1" (class 905) in the workspace's root whose "C" outline is
// three times the size of its "D" outline, with a sub-section "U" inside.
struct DetailFixture {
  // Builds the tree from the top down, as part() hangs its sections under detail. A size here is
  // width plus height: 20 + 10 = 30 against 5 + 5 = 10, hence the scale of 3.
  explicit DetailFixture(EngineContext& ws) {
    if (!ws.root) makeUnnamedSection(ws.root = newNamedSectionNode(""));
    detail = defineSection(newNamedSectionNode(""), "DET1", 100, ws.root);
    detail->record->sectionClass = 905;
    part(ws, "C", 100, {0, 0}, {20, 10});  // size 30
    part(ws, "D", 200, {0, 0}, {5, 5});    // size 10
    inner = part(ws, "U", 300, {0, 0}, {1, 1});
  }
  // Defines a section under the detail with one straight line from a to b, so that line alone
  // gives the section its extent.
  ItemTreeNode* part(EngineContext& ws, const char* name, int16_t number, Point2D a, Point2D b) {
    ItemTreeNode* node = defineSection(newNamedSectionNode(""), name, number, detail);
    auto* line = newItemOf<LineItem>();
    line->geometry = straightSegment(a, b);
    line->number = 100;
    insertItemInSection(&ws, line, node, nullptr);
    return node;
  }
  ItemTreeNode* detail = nullptr;
  ItemTreeNode* inner = nullptr;
};

TEST_F(OptionsTest, ADetailMeasuresAtItsScale) {
  DetailFixture fixture(w.ws);
  EXPECT_FLOAT_EQ(detailScale(fixture.detail), 3.0f);
  // The inner section has no outlines of its own; the scale is found by going up to the detail
  // that contains it. From the root there is no detail to find, which gives 1.
  EXPECT_FLOAT_EQ(detailMeasureScale(fixture.inner), 3.0f);  // the first detail above
  EXPECT_FLOAT_EQ(detailMeasureScale(w.ws.root), 1.0f);
  // A section without "D" measures at 1.
  EXPECT_FLOAT_EQ(detailScale(w.ws.root), 1.0f);
  // A factor of 2 can be told apart from the detail's 3 and from the plain 1, so the checks below
  // show when a reference falls back to the workspace.
  w.ws.textDefaults.dimensionFactor = 2.0f;
  // The only item in "U" is numbered 100, yet a reference with 3 works: the section path decides
  // the scale, not the item.
  EXPECT_FLOAT_EQ(itemRefMeasureScale(&w.ws, "(DET1:U,3)"), 3.0f);
  EXPECT_FLOAT_EQ(itemRefMeasureScale(&w.ws, "DET1"), 3.0f);
  // An unknown section is no error here: the factor falls back and the status stays blank.
  EXPECT_FLOAT_EQ(itemRefMeasureScale(&w.ws, "(NOSUCH,3)"), 2.0f);  // the workspace's scale
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
  EXPECT_FLOAT_EQ(itemRefMeasureScale(&w.ws, "(3)"), 2.0f);
  // A reference text over 255 characters names no section: the workspace's
  // scale. Cut at 255 characters this one would read as "(DET1:U," and
  // find the detail.
  const std::string longText = "(DET1:U," + std::string(300, 'X') + ",3)";
  EXPECT_FLOAT_EQ(itemRefMeasureScale(&w.ws, longText), 2.0f);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());

  // UPDate measures a distance in the detail at the detail's scale.
  DimensionItem dim = distance({0, 0}, {10, 0}, {5, 0}, "");
  DimensionLayoutOptions o;
  o.update = true;
  SectionCursor cursor;
  cursor.workspace = &w.ws;
  // The cursor tells the layout which section the dimension lies in. With it, the length of 10 is
  // measured as 10 * 3 = 30.
  cursor.section = fixture.inner;
  ASSERT_TRUE(layoutDimensionWith(&w.ws, dim, kLayoutChange, o, true, false, false, &cursor));
  EXPECT_NEAR(dim.value, 30.0f, testkit::kComputedTolerance);
  // Without a cursor the points are measured again at scale 1: the earlier 30 does not carry over,
  // and the workspace factor of 2 does not enter.
  ASSERT_TRUE(layoutDimensionWith(&w.ws, dim, kLayoutChange, o, true, false, false));
  EXPECT_NEAR(dim.value, 10.0f, testkit::kComputedTolerance);
  // A new dimension with ITEMREF into the detail.
  o.itemRef = true;
  o.itemRefText = "(DET1:U,1)";
  // No cursor is passed, so the factor in 10 * 3 = 30 comes from the reference text alone.
  ASSERT_TRUE(layoutDimensionWith(&w.ws, dim, kLayoutNew, o, true, false, false));
  EXPECT_NEAR(dim.value, 30.0f, testkit::kComputedTolerance);
}

}  // namespace dimension_options_test
}  // namespace
}  // namespace engine
