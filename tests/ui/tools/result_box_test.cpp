// The measure results on screen: the row labels, where the result box
// stands against the view's edges, the rows of the attribute box, the
// layouts of the floating dialogs and the view's tables of dialogs.
#include <gtest/gtest.h>

#include "pal/gdi/recording_dc.h"
#include "pal/qt_test/app_fixture.h"
#include "pal/resources/lingpak_loader.h"
#include "ui/tools/result_box.h"

namespace {
namespace result_box_test {

// Text sizes that do not depend on a font: 7 pixels a character, 10 high.
SIZE fixedMeasure(const std::string& text) { return SIZE{static_cast<LONG>(text.size()) * 7, 10}; }

// RECT is a plain struct without operator==, so the four sides are compared one by one. A failing
// EXPECT_TRUE on this reports just false and no coordinates, which is why the table-driven test
// streams the case's text.
bool sameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

class ResultTexts : public ::testing::Test {
 protected:
  // Runs once before the suite's first test. The expected labels and titles below are the English
  // ones, so they hold only with the "en" texts loaded.
  static void SetUpTestSuite() { ASSERT_TRUE(pal::res::loadResourceLibrary(ZOREZA_LINGPAK_DIR, "en").loaded); }
};

// The label depends on the kind in row 1 alone among the cases here. A point gets "Start angle"
// for row 1 although its dialog shows no such row: leaving rows out is the work of the box and
// dialog functions, not of the label lookup. Rows 0 and 7 lie just outside the range 1 to 6 and
// answer an empty text.
TEST_F(ResultTexts, RowLabelsAndTitlesByKind) {
  struct Case {
    int row, kind;
    const char* label;
  } measureCases[] = {
      {1, kMeasureLine, "Angle"},        {1, kMeasureConstructionLine, "Angle"}, {1, kMeasureVector, "Angle"},
      {1, kMeasureConstructionCircle, "Radius"}, {1, kMeasureArc, "Start angle"}, {1, kMeasurePoint, "Start angle"},
      {2, kMeasureLine, "Length"},       {3, kMeasureLine, "X"},                 {4, kMeasureLine, "Y"},
      {5, kMeasureArc, "Radius"},        {6, kMeasureArc, "End angle"},          {7, kMeasureArc, ""},
      {0, kMeasureArc, ""},
  };
  for (const Case& c : measureCases)
    EXPECT_EQ(GetMeasureLabelText(c.row, c.kind), c.label) << c.row << " " << c.kind;

  // The index is the row number; the empty strings at 0 and 7 check both sides of the valid rows.
  const char* attributeLabels[] = {"", "Type:", "Pointage:", "Subtype:", "Bridge width:", "Nick width:",
                                   "Crease cutback", ""};
  for (int row = 0; row <= 7; ++row) EXPECT_EQ(GetAttributeLabelText(row), attributeLabels[row]) << row;

  // The index is the numeric value of the kind, so renumbering the kMeasure constants breaks this
  // table. The leading blanks of " Arc" and " Point" are part of the expected text.
  const char* titles[] = {"Line", " Arc", "Construction line", "Construction circle", " Point", "Vector"};
  for (int kind = 0; kind < 6; ++kind) EXPECT_EQ(GetResultTitle(kind), titles[kind]) << kind;
  // One past the last kind gives an empty title.
  EXPECT_EQ(GetResultTitle(6), "");
}

TEST_F(ResultTexts, AttributeBoxOfAPlainLineHasThreeRowsAndNoSeparator) {
  ItemAttributeTexts texts{"Cut", "2", "0", {}, {}, {}};
  std::vector<ResultBoxRow> rows = AttributeBoxRows(texts);
  ASSERT_EQ(rows.size(), 3u);
  for (const ResultBoxRow& row : rows) EXPECT_FALSE(row.separator);
  // A text row takes its 10 pixels of height plus a gap of 6, so three rows are 48 high.
  EXPECT_EQ(MeasureBoxRowsSize(rows, fixedMeasure).height, 3 * 16);

  // Each list with entries starts with a separator; empty entries are left out.
  texts.bridges = {"6.00    x2", "8.00    "};
  texts.cutbacks = {"2.00", ""};
  rows = AttributeBoxRows(texts);
  // Three header rows, a separator with two bridges, and a separator with one cutback make 8. The
  // empty nick list adds neither rows nor a separator, and the empty second cutback is dropped.
  ASSERT_EQ(rows.size(), 8u);
  EXPECT_TRUE(rows[3].separator);
  EXPECT_EQ(rows[4].label, "Bridge width:");
  EXPECT_EQ(rows[5].value, "8.00    ");
  EXPECT_TRUE(rows[6].separator);
  EXPECT_EQ(rows[7].label, "Crease cutback");
  const ResultBoxMetrics metrics = MeasureBoxRowsSize(rows, fixedMeasure);
  // Six text rows at 16 and two separators at 6 give 108; a separator has no text height of its
  // own.
  EXPECT_EQ(metrics.height, 6 * 16 + 2 * 6);
  EXPECT_EQ(metrics.labelWidth, 14 * 7);  // "Crease cutback"
  // The widest value is "6.00    x2", whose inner blanks count: 10 characters, 70 pixels.
  EXPECT_EQ(metrics.valueWidth, 10 * 7);

  // A measure box shows the non-empty texts only.
  const std::vector<ResultBoxRow> point = MeasureBoxRows({"", "", "1.00", "2.00", "", ""}, kMeasurePoint);
  // The six texts stand for rows 1 to 6 in order, so the third and fourth keep the labels X and Y
  // although the rows before them are gone.
  ASSERT_EQ(point.size(), 2u);
  EXPECT_EQ(point[0].label, "X");
  EXPECT_EQ(point[1].label, "Y");
}

// The box is 50 + 60 + 22 = 132 wide and 40 + 6 = 46 high, and stands 10 from the cursor. At x 350
// it would reach 360 + 132 = 492, past 400, so its right edge goes to 350 - 10 = 340. At y 280 it
// would reach 336, past 300, so its bottom goes to 270. The two axes flip independently.
TEST(ResultBox, StandsAwayFromTheEdgesItWouldCross) {
  const RECT client{0, 0, 400, 300};
  ResultBoxMetrics metrics;
  metrics.height = 40;
  metrics.labelWidth = 50;
  metrics.valueWidth = 60;
  struct Case {
    const char* what;
    POINT cursor;
    RECT box;
  } cases[] = {
      {"inside: below and right of the cursor", {100, 100}, {110, 110, 242, 156}},
      {"near the right edge: left of the cursor", {350, 100}, {208, 110, 340, 156}},
      {"near the bottom: above the cursor", {100, 280}, {110, 224, 242, 270}},
      {"near the bottom-right corner: left and above", {350, 280}, {208, 224, 340, 270}},
  };
  for (const Case& c : cases) EXPECT_TRUE(sameRect(PlaceResultBox(c.cursor, metrics, client), c.box)) << c.what;
}

TEST_F(ResultTexts, TheBoxDrawsItsRowsInTwoColumnsOnTheButtonFace) {
  // Two header rows and a bridge list: labels at left + 6, values at left +
  // the widest label + 16, rows from top + 6, each 6 below the last value;
  // the list's separator a 1-pixel bar from left + 6 to right - 6.
  const std::vector<ResultBoxRow> rows = AttributeBoxRows(ItemAttributeTexts{"Cut", "2", "", {"6.00    x2"}, {}, {}});
  // Type, Pointage, the separator and one bridge; the empty subtype gets no row.
  ASSERT_EQ(rows.size(), 4u);
  const ResultBoxMetrics metrics = MeasureBoxRowsSize(rows, fixedMeasure);
  const RECT box = PlaceResultBox(POINT{20, 30}, metrics, RECT{0, 0, 400, 300});
  EXPECT_TRUE(sameRect(box, RECT{30, 40, 52 + metrics.labelWidth + metrics.valueWidth, 30 + metrics.height + 16}));
  pal::RecordingDc dc(400, 300);
  DrawResultBoxRows(dc, box, rows, metrics, fixedMeasure);
  std::vector<std::string> drawn;
  // Keeps the text and fill calls in drawing order and ignores whatever else the recorder logged.
  for (const std::string& call : dc.calls)
    if (call.rfind("TextOutW", 0) == 0 || call.rfind("FillRect", 0) == 0) drawn.push_back(call);
  const std::string right = std::to_string(box.right), bottom = std::to_string(box.bottom);
  const std::string valueX = std::to_string(30 + metrics.labelWidth + 16);
  // Must stop the test here: drawn[0] and the iterator begin() + 5 below are valid only with at
  // least five calls.
  ASSERT_GE(drawn.size(), 5u);
  EXPECT_EQ(drawn[0], "FillRect 30,40 " + right + "," + bottom + " brush colour=0xf0f0f0");
  // Skips the background fill and the four calls after it, which this test does not check. In the
  // text calls the last number is the character count, such as 5 for "Type:".
  const std::vector<std::string> rest(drawn.begin() + 5, drawn.end());
  EXPECT_EQ(rest, (std::vector<std::string>{
                      "TextOutW 36,46 5", "TextOutW " + valueX + ",46 3",   // Type: Cut
                      "TextOutW 36,62 9", "TextOutW " + valueX + ",62 1",   // Pointage: 2
                      "FillRect 36,78 " + std::to_string(box.right - 6) + ",79 brush colour=0xa0a0a0",
                      "TextOutW 36,84 13", "TextOutW " + valueX + ",84 10",  // Bridge width: 6.00    x2
                  }));
  // The height formula and the drawing must agree: the rows add up to 3 * 16 + 6 = 54, so the
  // bottom is 40 + 54 + 6 = 100, the same as counted from the last row at y 84.
  EXPECT_EQ(box.bottom, 84 + 10 + 6);  // the last row ends 6 above the box's bottom
}

TEST_F(ResultTexts, MeasureDialogRowsByKind) {
  // All six texts are filled in, so the kind alone decides which rows appear. The construction
  // circle takes its value from the fifth text, the radius.
  const MeasureTexts texts{"90.00", "10.00", "1.00", "2.00", "5.00", "180.00"};
  struct Case {
    int kind;
    std::vector<std::string> labels, values;
  } cases[] = {
      {kMeasureLine, {"Angle", "Length", "X", "Y"}, {"90.00", "10.00", "1.00", "2.00"}},
      {kMeasureArc,
       {"Start angle", "Length", "X", "Y", "Radius", "End angle"},
       {"90.00", "10.00", "1.00", "2.00", "5.00", "180.00"}},
      {kMeasureConstructionLine, {"Angle"}, {"90.00"}},
      {kMeasureConstructionCircle, {"Radius"}, {"5.00"}},
      {kMeasurePoint, {"X", "Y"}, {"1.00", "2.00"}},
      {kMeasureVector, {"Angle", "Length", "X", "Y"}, {"90.00", "10.00", "1.00", "2.00"}},
  };
  for (const Case& c : cases) {
    const MeasureDialogLayout layout = LayoutMeasureDialog(texts, c.kind, fixedMeasure);
    EXPECT_EQ(layout.labels, c.labels) << c.kind;
    EXPECT_EQ(layout.values, c.values) << c.kind;
  }

  // Labels stack from (3, 3) at text width + 2; values start 5 right of the
  // widest label, at text width + 10.
  const MeasureDialogLayout line = LayoutMeasureDialog(texts, kMeasureLine, fixedMeasure);
  EXPECT_TRUE(sameRect(line.labelRects[0], RECT{3, 3, 3 + 37, 13}));
  // Rows follow each other every 10 pixels without a gap, so the fourth starts at 3 + 3 * 10 = 33.
  EXPECT_TRUE(sameRect(line.labelRects[3], RECT{3, 33, 3 + 9, 43}));
  // The 44 is the label's width, not its right edge, which is at 3 + 44 = 47; the values therefore
  // start at 49.
  const int valueX = 44 + 5;  // "Length" is widest: 42 + 2
  EXPECT_TRUE(sameRect(line.valueRects[1], RECT{valueX, 13, valueX + 45, 23}));
  EXPECT_EQ(line.size.cx, valueX + 45 + 10);
  // Four rows of 10 plus a fixed 48.
  EXPECT_EQ(line.size.cy, 40 + 48);
}

TEST_F(ResultTexts, AttributesDialogSeparatorsSpanBothColumns) {
  const ItemAttributeTexts texts{"Cut", "2", "0", {"6.00    x2"}, {}, {"2.00"}};
  const AttribsDialogLayout layout = LayoutAttribsDialog(texts, fixedMeasure);
  EXPECT_EQ(layout.labels, (std::vector<std::string>{"Type:", "Pointage:", "Subtype:", "Bridge width:",
                                                       "Crease cutback"}));
  const int labelWidth = 14 * 7 + 2, valueWidth = 10 * 7 + 10;
  // Bridges: the separator after the three header rows (y 33), window coordinates.
  EXPECT_TRUE(sameRect(layout.separators[0], RECT{10, 36 + 33, labelWidth + valueWidth + 5, 37 + 33}));
  // The index is fixed by list: bridges, nicks, cutbacks. An absent list leaves an all-zero
  // rectangle and does not shift the others.
  EXPECT_TRUE(sameRect(layout.separators[1], RECT{0, 0, 0, 0}));  // no nicks
  // The bridge row covers y 40 to 50, and window coordinates add 36, so this separator is at 86.
  EXPECT_TRUE(sameRect(layout.separators[2], RECT{10, 53 + 33, labelWidth + valueWidth + 5, 54 + 33}));
  // A separator pushes the rows after it down by 7, so two of them make the 14 in the height
  // below.
  EXPECT_EQ(layout.valueRects[3].top, 33 + 7);
  EXPECT_EQ(layout.valueRects[3].left, labelWidth + 5);
  EXPECT_EQ(layout.size.cx, labelWidth + valueWidth + 15);
  EXPECT_EQ(layout.size.cy, (5 * 10 + 14) + 45);
}

// Without a parent the limit is the desktop: from x 950 the dialog would end at 955 + 100 = 1055,
// past 1000, so it goes to 950 - 5 - 100 = 845.
TEST(ResultDialogPlacement, BesideTheAnchorOrAgainstTheEdges) {
  DialogPlacementFrame frame;
  frame.desktop = RECT{0, 0, 1000, 800};
  const SIZE size{100, 50};
  struct Case {
    const char* what;
    POINT anchor;
    POINT at;
  } withoutParent[] = {
      {"5 right of and below", {200, 200}, {205, 205}},
      {"past the right edge: left of the anchor", {950, 200}, {845, 205}},
      {"past the bottom: above the anchor", {200, 760}, {205, 705}},
  };
  for (const Case& c : withoutParent) {
    const POINT at = PlaceResultDialog(c.anchor, size, frame);
    EXPECT_EQ(at.x, c.at.x) << c.what;
    EXPECT_EQ(at.y, c.at.y) << c.what;
  }
  // With a parent the result is relative to the main window and overflow clamps instead of
  // flipping. Anchor x 650 gives 655 - 100 = 555, which would end at 655, past the client's 580,
  // so x becomes 580 - 100 = 480.
  frame.hasParent = true;
  frame.mainWindow = RECT{100, 50, 700, 550};
  frame.mainClient = SIZE{580, 460};
  Case withParent[] = {
      {"relative to the main window", {300, 200}, {205, 155}},
      {"flush against the client's right edge", {650, 200}, {480, 155}},
      {"flush against the client's bottom", {300, 500}, {205, 410}},
  };
  for (const Case& c : withParent) {
    const POINT at = PlaceResultDialog(c.anchor, size, frame);
    EXPECT_EQ(at.x, c.at.x) << c.what;
    EXPECT_EQ(at.y, c.at.y) << c.what;
  }
}

class ResultDialogTables : public pal_test::App {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(pal::res::loadResourceLibrary(ZOREZA_LINGPAK_DIR, "en").loaded); }
  // A new fixture object is made for each test, so both tables start empty.
  CResultDialogs dialogs;
  const MeasureTexts texts{"", "", "1.00", "2.00", "", ""};
};

TEST_F(ResultDialogTables, AClosedDialogFreesItsSlotAndAFullTableOpensNothing) {
  std::vector<CMeasureDlg*> opened;
  for (int i = 0; i < 100; ++i) {
    CMeasureDlg* dialog = dialogs.OpenMeasureDialog(texts, kMeasurePoint, POINT{10, 10}, nullptr);
    ASSERT_NE(dialog, nullptr) << i;
    opened.push_back(dialog);
  }
  EXPECT_EQ(dialogs.MeasureDialogs().Used(), 100);
  // The table holds 100 dialogs; the next request is answered with null, which callers must
  // expect.
  EXPECT_EQ(dialogs.OpenMeasureDialog(texts, kMeasurePoint, POINT{10, 10}, nullptr), nullptr);

  // Closing a dialog (its window's close) empties its slot only; the next
  // dialog takes that slot.
  opened[41]->SendMessage(WM_CLOSE);
  EXPECT_EQ(dialogs.MeasureDialogs().At(41), nullptr);
  // Used() stays at 100 with slot 41 empty, so it is not the number of open dialogs, and At() can
  // answer null below it.
  EXPECT_EQ(dialogs.MeasureDialogs().Used(), 100);
  CMeasureDlg* again = dialogs.OpenMeasureDialog(texts, kMeasurePoint, POINT{10, 10}, nullptr);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(dialogs.MeasureDialogs().At(41), again);

  // Forgetting answers the slot, or the count for a dialog the table does
  // not hold (0 while it is empty).
  EXPECT_EQ(dialogs.ForgetMeasureDialog(opened[7]), 7);
  // The slot is already empty, so the answer is the count, 100, which is no valid slot index.
  EXPECT_EQ(dialogs.ForgetMeasureDialog(opened[7]), 100);
  EXPECT_EQ(dialogs.ForgetAttribsDialog(nullptr), 0);
  opened[7]->SendMessage(WM_CLOSE);

  // The other kind has its own table.
  ASSERT_NE(dialogs.OpenAttribsDialog(ItemAttributeTexts{"Cut", "2", "0", {}, {}, {}}, 0, POINT{}, nullptr), nullptr);
  EXPECT_EQ(dialogs.AttribsDialogs().Used(), 1);

  dialogs.CloseAll();
  EXPECT_EQ(dialogs.MeasureDialogs().Used(), 0);
  EXPECT_EQ(dialogs.AttribsDialogs().Used(), 0);
  // Unlike closing single dialogs, CloseAll brings the count back to 0, and the table can be
  // filled again.
  EXPECT_NE(dialogs.OpenMeasureDialog(texts, kMeasurePoint, POINT{10, 10}, nullptr), nullptr);
}

TEST_F(ResultDialogTables, AMeasureDialogShowsItsRowsUnderItsTitle) {
  // Radius and end angle are passed in on purpose, to show that the dialog clears the texts its
  // kind does not use.
  CMeasureDlg* dialog =
      dialogs.OpenMeasureDialog({"90.00", "10.00", "0.00", "10.00", "5.00", "9.00"}, kMeasureLine, POINT{}, nullptr);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->GetWindowText(), "Line");
  EXPECT_TRUE(dialog->IsWindowVisible());
  // A line keeps no radius or end angle.
  EXPECT_EQ(dialog->GetTexts()[kRowRadius], "");
  EXPECT_EQ(dialog->GetTexts()[kRowEndAngle], "");
  // The system-menu icon closes it too.
  dialog->SendMessage(WM_SYSCOMMAND, 0xF093);
  // The dialog was the first in a fresh table, so it held slot 0.
  EXPECT_EQ(dialogs.MeasureDialogs().At(0), nullptr);
}

}  // namespace result_box_test
}  // namespace
