// The texts a snap writes: one candidate's reference, the expression of each
// kind of snapped point, combined alignment references and the coordinate
// fallback.
#include "engine/snap/snap_reference.h"

#include <gtest/gtest.h>

#include "engine/context/workspace.h"
#include "engine/sections/section_cursor.h"
#include "tests/engine/sections/tree_fixture.h"

namespace engine {
namespace {
namespace snap_reference_test {

// Section S holding line 3, line 4 and line 12.5 (number 1250).
struct ReferenceDesign : testing::TreeWorkspace {
  // The TreeWorkspace base is complete before this member is initialised, so the section can be
  // added right here, and candidate() can rely on it.
  ItemTreeNode* s = addSection("S", 100);
  // The number is in hundredths, so 300 is written as 3 and 1250 as 12.5. The line is handed to
  // the candidate and not inserted in S, so a reference has to come from the candidate's own
  // cursor and item.
  SnapCandidate candidate(int16_t number) {
    SnapCandidate c;
    setSectionCursor(&workspace, s, &c.cursor);
    auto* line = newItemOf<LineItem>();
    line->number = number;
    c.item.reset(line);
    return c;
  }
};

// A hint candidate gets no section cursor and a line without a number, so the text expected from
// it can come only from hintText.
SnapCandidate hint(const char* text) {
  SnapCandidate c;
  c.item.reset(newItemOf<LineItem>());
  c.fromHint = true;
  c.hintText = text;
  return c;
}

TEST(SnapReference, TextOfEachKindOfPoint) {
  ReferenceDesign d;
  const SnapCandidate three = d.candidate(300), four = d.candidate(400), half = d.candidate(1250);
  const SnapCandidate conx = hint("CONX(END(:S,2))"), cony = hint("CONY(END(:S,2))"),
                      conxStart = hint("CONX(START(:S,1))");
  struct Case {
    const SnapCandidate* first;
    const SnapCandidate* second;
    int kind;
    const char* text;
  };
  // With a CONX hint and a line the result is a CINTER, and the line turns from (:S,4) into
  // CON(:S,4). With two hints XORD takes the inside of the CONX text and YORD that of the CONY
  // text, whichever comes first, and the RIGHT side is dropped. Kinds 7 and 27 give an empty text,
  // as kSnapNone does.
  const Case cases[] = {
      {&three, nullptr, kSnapStart, "START(:S,3)"},
      {&half, nullptr, kSnapEnd, "END(:S,12.5)"},
      {&three, nullptr, kSnapMiddle, "MIDPT(:S,3)"},
      {&three, &four, kSnapCrossing, "INTER((:S,3),(:S,4))"},
      {&three, &four, kSnapCrossingLeft, "INTER((:S,3),(:S,4),LEFT)"},
      {&three, &four, kSnapCrossingRight, "INTER((:S,3),(:S,4),RIGHT)"},
      {&conx, &four, kSnapCrossing, "CINTER(CONX(END(:S,2)),CON(:S,4))"},
      {&conxStart, &cony, kSnapCrossingRight, "(XORD(START(:S,1)),YORD(END(:S,2)))"},
      {&cony, &conxStart, kSnapCrossing, "(XORD(START(:S,1)),YORD(END(:S,2)))"},
      {&three, nullptr, kSnapRadialRight, "RADIAL((:S,3),RIGHT)"},
      {&three, nullptr, kSnapRadialTop, "RADIAL((:S,3),TOP)"},
      {&three, nullptr, kSnapRadialLeft, "RADIAL((:S,3),LEFT)"},
      {&three, nullptr, kSnapRadialBottom, "RADIAL((:S,3),BOTTOM)"},
      {&three, nullptr, kSnapCentre, "CENTER(:S,3)"},
      {&three, nullptr, kSnapCorner, "CORNER(:S,3)"},
      {&three, nullptr, kSnapControl1, "CONTROL1(:S,3)"},
      {&three, nullptr, kSnapControl2, "CONTROL2(:S,3)"},
      {&three, nullptr, kSnapHandle1, "HANDLEPT((:S,3),1)"},
      {&three, nullptr, kSnapHandle9, "HANDLEPT((:S,3),9)"},
      {&three, nullptr, kSnapNone, ""},
      {&three, nullptr, 7, ""},
      {&three, nullptr, 27, ""},
  };
  // The point {1, 2} is the same for each row and appears in no expected text: these kinds are
  // written from their candidates, not from the coordinates.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(writePointReference(&d.workspace, {1, 2}, c.first, c.second, c.kind, false), c.text);
  }
}

TEST(SnapReference, CoordinatesInTheDesignsUnits) {
  ReferenceDesign d;
  EXPECT_EQ(writePointReference(&d.workspace, {10, 20}, nullptr, nullptr, kSnapCoordinate, false),
            "COORD(10.0000*#M,20.0000*#M)");
  // Coordinates are divided by the factor: 25.4 / 25.4 = 1 and 50.8 / 25.4 = 2. The unit changes
  // from #M to #I, and the number of decimals from four to five.
  d.workspace.unitFactor = 25.4f;
  EXPECT_EQ(writePointReference(&d.workspace, {25.4f, 50.8f}, nullptr, nullptr, kSnapCoordinate, false),
            "COORD(1.00000*#I,2.00000*#I)");
}

TEST(SnapReference, VNotchCopiesAndFramedFileWindows) {
  ReferenceDesign d;
  SnapCandidate offset = d.candidate(300);
  // The cast holds because candidate() stores a LineItem. Marker 2 adds .VN to the section name
  // only when the second argument is true; with false the same line is written plainly.
  static_cast<LineItem*>(offset.item.get())->marker = 2;
  EXPECT_EQ(writeCandidateReference(offset, true), "(:S.VN,3)");
  EXPECT_EQ(writeCandidateReference(offset, false), "(:S,3)");

  SnapCandidate window;
  setSectionCursor(&d.workspace, d.s, &window.cursor);
  auto* frame = newItemOf<FileWinItem>();
  frame->number = 500;
  frame->subtype = 9;
  frame->lengths = {5.0f, 2.0f, 0.0f, 3.0f};  // left, right, top, bottom
  window.item.reset(frame);
  // Handle 1 is moved by the left length, +5 in X. The top length is 0, so Y gets no term at all
  // instead of +0.
  EXPECT_EQ(writePointReference(&d.workspace, {}, &window, nullptr, kSnapHandle1, false),
            "(XORD(HANDLEPT((:S,5),1))+5*#M,YORD(HANDLEPT((:S,5),1)))");
  // Kind 26 is handle 9, moved by the right and bottom lengths: -2 in X and +3 in Y.
  EXPECT_EQ(writePointReference(&d.workspace, {}, &window, nullptr, 26, false),
            "(XORD(HANDLEPT((:S,5),9))-2*#M,YORD(HANDLEPT((:S,5),9))+3*#M)");
  // Without a workspace the handle is written with no correction, although the window has lengths.
  EXPECT_EQ(writePointReference(nullptr, {}, &window, nullptr, kSnapHandle1, false), "HANDLEPT((:S,5),1)");
  // Kind 22 is handle 5, which takes no correction even with a workspace.
  EXPECT_EQ(writePointReference(&d.workspace, {}, &window, nullptr, 22, false), "HANDLEPT((:S,5),5)");
}

TEST(SnapReference, CombinesOnlyAnXAndAYReference) {
  std::string out = "unchanged";
  // Two X references cannot make a point, and in the next call CON is not an X reference. Both
  // calls must leave the output string as it was.
  EXPECT_FALSE(combineAlignmentReferences("CONX(START(:S,1))", "CONX(END(:S,2))", &out));
  EXPECT_FALSE(combineAlignmentReferences("CON(:S,1)", "CONY(END(:S,2))", &out));
  EXPECT_EQ(out, "unchanged");
}

TEST(SnapReference, FoundReferencesInThePartBecomePlainCoordinates) {
  ReferenceDesign d;
  // Each call builds a fresh result with its own item, so a case that drops the item cannot affect
  // the next one.
  auto result = [] {
    SnapResult r;
    r.x = 10, r.y = 20;
    r.hasExpression = 1;
    r.hasItem = 1;
    r.item.reset(newItemOf<LineItem>());
    return r;
  };
  SnapResult named = result();
  named.expression = "END(:P1:P,3)";
  // The reference is replaced by a bare coordinate pair without the COORD prefix. The item goes
  // too, flag and pointer together, because the result no longer refers to it.
  rewriteAsCoordinates(&d.workspace, &named);
  EXPECT_EQ(named.expression, "(10.0000*#M,20.0000*#M)");
  EXPECT_EQ(named.hasItem, 0);
  EXPECT_EQ(named.item, nullptr);

  // A text that is already a COORD, or is empty, is left alone, and so is its item flag.
  for (const char* kept : {"COORD(1.0000*#M,2.0000*#M)", ""}) {
    SnapResult r = result();
    r.expression = kept;
    rewriteAsCoordinates(&d.workspace, &r);
    EXPECT_EQ(r.expression, kept);
    EXPECT_EQ(r.hasItem, 1);
  }
  // The factor is changed only after the cases above, which expect #M.
  d.workspace.unitFactor = 25.4f;
  SnapResult inches = result();
  inches.x = 25.4f, inches.y = 50.8f;
  inches.expression = "END(:P1:P,3)";
  rewriteAsCoordinates(&d.workspace, &inches);
  EXPECT_EQ(inches.expression, "(1.00000*#I,2.00000*#I)");
}

}  // namespace snap_reference_test
}  // namespace
}  // namespace engine
