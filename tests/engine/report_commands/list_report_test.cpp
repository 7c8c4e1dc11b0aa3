// LISt: the item listing report, its headings, columns and contents lines,
// on the text output and in a file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "engine/base/bridge_layout.h"
#include "engine/base/chained_string.h"
#include "engine/command_params/param_report.h"
#include "engine/report_commands/item_listing.h"
#include "engine/session/display_settings.h"
#include "engine/session/number_format.h"
#include "engine/session/text_screen.h"
#include "platform/status_codes.h"
#include "report_fixture.h"
#include "testkit/design_writer.h"
#include "testkit/geometry_kit.h"
#include "testkit/scratch_folder.h"

namespace engine {
namespace {
namespace list_report_test {

// The tests build items in the fixture's workspace, run the listing as a typed command and compare
// what the recording window received, often character by character. The item helpers insert what
// they make and hand it back, so a test can still change fields before it lists. Column spacing in
// the expected strings is part of what is checked.
class ListReport : public ReportFixture {
 protected:
  void SetUp() override {
    ReportFixture::SetUp();
    setWorkspaceFileName(&workspace, "box.xrq");
  }
  // A null section means the workspace root. The returned node is what lets a new section serve as
  // the parent of later items.
  ItemTreeNode* insert(Item* item, ItemTreeNode* section = nullptr) {
    ItemTreeNode* node = nullptr;
    insertItemInSection(&workspace, item, section ? section : workspace.root, &node);
    return node;
  }
  // The item number is stored in hundredths: 1 becomes 100 and prints as 1.00. The product must
  // fit 16 bits, so 327 is the highest whole number that can be passed. The pointage of 2 shows up
  // in the PT column.
  LineItem* line(int number, Point2D start, Point2D end, ItemTreeNode* section = nullptr) {
    LineItem* item = testkit::line(start, end, {.number = static_cast<int16_t>(number * 100), .pointage = 2});
    insert(item, section);
    return item;
  }
  // The fixed fields can be found again in the expected rows: size 5.00 in the short layout,
  // position 12.50 -3.00 and justification 6 as BL in the coordinate layout.
  TextItem* text(int number, const char* chars, ItemTreeNode* section = nullptr) {
    TextItem* item = newItemOf<TextItem>();
    item->number = static_cast<int16_t>(number * 100);
    item->typeCode = 1;
    item->justification = 6;
    item->placement.size = 5.0f;
    item->placement.position = {12.5f, -3.0f};
    packString(chars, static_cast<int16_t>(std::strlen(chars)), &item->text);
    insert(item, section);
    return item;
  }
  // Goes into the root section whatever its kind. The packed format makes the value 12.5 print as
  // 12+1/2, and the second point at x = 10 appears as the end in the coordinate layout.
  DimensionItem* dimension(int number, ItemKind kind) {
    DimensionItem* item = newDimensionItem(kind);
    item->number = static_cast<int16_t>(number * 100);
    item->dimensionKind = static_cast<int32_t>(kind);
    item->typeCode = 1;
    item->value = 12.5f;
    item->format = packNumberFormat('Q', 1, 2);
    item->points[0] = {0.0f, 0.0f};
    item->points[1] = {10.0f, 0.0f};
    item->placement.size = 3.0f;
    insert(item);
    return item;
  }
  ItemTreeNode* section(int number, const char* name, ItemTreeNode* parent = nullptr) {
    return insert(newNamedSectionItem(name, static_cast<int16_t>(number * 100)), parent);
  }
  // The window keeps adding to its text, so it is emptied first and the result holds one listing
  // only. The status check is non-fatal: after a failed command the caller still gets whatever was
  // written.
  std::string listed(std::string_view command = "LISt") {
    window.text.clear();
    EXPECT_EQ(run(command), "");
    return window.text;
  }
};

// With no items, neither the contents line nor a column heading is written, in either layout.
TEST_F(ListReport, AnEmptySectionWritesOnlyTheLeadingEmptyLine) {
  EXPECT_EQ(listed(), "\n");
  EXPECT_EQ(listed("LISt COOrd"), "\n");
}

TEST_F(ListReport, ShortLayoutHeadingsColumnsAndContentsLines) {
  line(1, {0, 0}, {10, 0});
  text(2, "HELLO");
  ItemTreeNode* sub = section(3, "SUB");
  // This line shares the number 1.00 with the one in the root but differs in length and direction,
  // so the two rows can be told apart in the output.
  line(1, {0, 0}, {0, 5}, sub);
  dimension(4, ItemKind::Distance);
  // Distance and angle dimensions are different kinds, yet they share one DIMEN heading and differ
  // only in the Dist or Ang of their rows.
  dimension(5, ItemKind::Angle);
  // Level 1 (the default) keeps to the listed section's own items.
  EXPECT_EQ(listed(),
            "\n"
            "Contents of : in file box.xrq :-\n"
            "LINE   TP PT  BR  Width  Length   Angle      Center      Radius\n"
            "  1.00  1  2   0          10.00 >   0.0\n"
            "TEXT   TP  Size  Ori  Slt  Text\n"
            "  2.00  1  5.00    0    0  HELLO\n"
            "SECTION   Name   Class Scale   Angle    File name\n"
            "  3.00 SUB          0  \n"
            "DIMEN  TP  Size  Ori  Slt  Width Head       Unit/Pos   Value  Text\n"
            "  4.00  1  3.00    0    0   0.00   0 Dist > 0 0 0    12+1/2\n"
            "  5.00  1  3.00    0    0   0.00   0 Ang  > 0 0 0    12+1/2\n");
  // A deeper level lists the sub-section under its own contents line,
  // indented by two, and heads the listed section again when the walk
  // returns to it.
  EXPECT_EQ(listed("LISt LEVel 2"),
            "\n"
            "Contents of : in file box.xrq :-\n"
            "LINE   TP PT  BR  Width  Length   Angle      Center      Radius\n"
            "  1.00  1  2   0          10.00 >   0.0\n"
            "TEXT   TP  Size  Ori  Slt  Text\n"
            "  2.00  1  5.00    0    0  HELLO\n"
            "SECTION   Name   Class Scale   Angle    File name\n"
            "  3.00 SUB          0  \n"
            "Contents of :SUB in file box.xrq :-\n"
            "  LINE   TP PT  BR  Width  Length   Angle      Center      Radius\n"
            "    1.00  1  2   0           5.00 ^  90.0\n"
            "Contents of : in file box.xrq :-\n"
            "DIMEN  TP  Size  Ori  Slt  Width Head       Unit/Pos   Value  Text\n"
            "  4.00  1  3.00    0    0   0.00   0 Dist > 0 0 0    12+1/2\n"
            "  5.00  1  3.00    0    0   0.00   0 Ang  > 0 0 0    12+1/2\n");
}

// The same walk as in the short layout, with start and end points in place of type, pointage and
// angle. The length and direction mark remain: the line in SUB ends with 5.00 ^.
TEST_F(ListReport, CoordinateLayoutHeadingsAndColumns) {
  line(1, {0, 0}, {10, 0});
  text(2, "HELLO");
  ItemTreeNode* sub = section(3, "SUB");
  line(1, {0, 0}, {0, 5}, sub);
  dimension(4, ItemKind::Distance);
  EXPECT_EQ(listed("LISt COOrd LEVel 2"),
            "\n"
            "Contents of : in file box.xrq :-\n"
            "LINE         Start              End         Length       Center         Radius\n"
            "  1.00     0.00     0.00    10.00     0.00    10.00 >\n"
            "TEXT      Position   Js  Text\n"
            "  2.00  12.50  -3.00 BL  HELLO\n"
            "SECTION   Name           Origin      File name\n"
            "  3.00 SUB       \n"
            "Contents of :SUB in file box.xrq :-\n"
            "  LINE         Start              End         Length       Center         Radius\n"
            "    1.00     0.00     0.00     0.00     5.00     5.00 ^\n"
            "Contents of : in file box.xrq :-\n"
            "DIMENSION      Position        Start         End\n"
            "  4.00 Dist   0.00   0.00   0.00   0.00  10.00   0.00\n");
  // A text screen narrower than 53 columns narrows the dimension columns.
  const int32_t width = textScreen().width;
  // The screen settings outlive this test, so the width is put back before the result is checked.
  // At 52 columns each dimension coordinate takes six characters instead of seven.
  textScreen().width = 52;
  const std::string narrow = listed("LISt COOrd");
  textScreen().width = width;
  EXPECT_NE(narrow.find("DIMENSION     Position      Start       End\n"
                        "  4.00 Dist  0.00  0.00  0.00  0.00 10.00  0.00\n"),
            std::string::npos)
      << narrow;
}

// Con, mask, Bezier and image have one heading for both layouts; arrow, dimension and file window
// have two. The width of 80 selects the wide form of the dimension heading.
TEST_F(ListReport, KindHeadingsOfEveryKind) {
  struct Case {
    ItemKind kind;
    const char* shortHeading;
    const char* coordinateHeading;
  };
  const Case cases[] = {
      {ItemKind::Arrow, "ARROW  TP  Size   Length     Width Radius Head",
       "ARROW      Start          End       Size     Width Radius Head"},
      {ItemKind::Diameter, "DIMEN  TP  Size  Ori  Slt  Width Head       Unit/Pos   Value  Text",
       "DIMENSION      Position        Start         End"},
      {ItemKind::Con, "CON    TP    Pos/Cen      AT    Radius", "CON    TP    Pos/Cen      AT    Radius"},
      {ItemKind::Mask, "MASK   TP    Position    Width  Length   AT", "MASK   TP    Position    Width  Length   AT"},
      {ItemKind::Bezier, "BEZIER TP PT      Start         Control1       Control2         End",
       "BEZIER TP PT      Start         Control1       Control2         End"},
      {ItemKind::Image, "IMAGE  TP     Position  Scale Depth Resol Nrows Ncols",
       "IMAGE  TP     Position  Scale Depth Resol Nrows Ncols"},
      {ItemKind::FileWin, "FILEWIN T Filetype Filenum Sideup Orient Layers",
       "FILEWIN     Start          End       Scale Margin"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(kindHeading(c.kind, false, 80), c.shortHeading);
    EXPECT_EQ(kindHeading(c.kind, true, 80), c.coordinateHeading);
  }
  // The end marker of the kinds has no heading and yields an empty string.
  EXPECT_EQ(kindHeading(ItemKind::End, false, 80), "");
}

TEST_F(ListReport, RowsOfTheOtherKinds) {
  LineItem* thick = line(1, {0, 0}, {0, -10});
  // In a line row a pointage of 255 prints as 1.5 and fills its column, so it runs into the type
  // before it: 11.5 is type 1 followed by 1.5. The Bezier row below prints the same value as 255.
  thick->pointage = 255;
  // A quarter circle from (0, 10) to (10, 0) about the origin. Its length is 10 times 1.5707964,
  // printed as 15.71, and the negative sweep comes out as -90.0 with the radius shown as -10.00.
  LineItem* arc = line(2, {0, 10}, {10, 0});
  arc->geometry.radius = 10.0f;
  arc->geometry.sweep = -1.5707964f;
  arc->geometry.length = 15.707964f;
  ArrowItem* arrow = newItemOf<ArrowItem>();
  arrow->number = 300;
  arrow->typeCode = 2;
  arrow->start = {0, 0};
  arrow->end = {0, 20};
  arrow->size = 2.0f;
  arrow->width = 0.5f;
  arrow->head = 1;
  insert(arrow);
  BezierItem* bezier = newItemOf<BezierItem>();
  bezier->number = 400;
  bezier->typeCode = 1;
  bezier->pointage = 255;
  bezier->end = {4, 0};
  insert(bezier);
  ConItem* con = newItemOf<ConItem>();
  con->number = 500;
  con->form = 1;
  con->point = {1, 1};
  // The vector supplies two columns: its length of 2 is the radius, and its upward direction
  // prints as 180.00.
  con->vector = {0, 2};
  insert(con);
  MaskItem* mask = newItemOf<MaskItem>();
  mask->number = 600;
  mask->position = {1, 2};
  mask->direction = {0, -1};
  mask->width = 3.0f;
  mask->length = 4.0f;
  insert(mask);
  // This local hides the fixture's window of the same name inside the test body. The listing
  // helper is a member and still reads the recorded text.
  FileWinItem* window = newItemOf<FileWinItem>();
  window->number = 700;
  window->fileType = 2;
  window->fileNumber = 7;
  window->layers = 3;
  insert(window);
  EXPECT_EQ(listed(),
            "\n"
            "Contents of : in file box.xrq :-\n"
            "LINE   TP PT  BR  Width  Length   Angle      Center      Radius\n"
            "  1.00  11.5   0          10.00 V -90.0\n"
            "  2.00  1  2   0          15.71   -90.0    0.00    0.00  -10.00\n"
            "ARROW  TP  Size   Length     Width Radius Head\n"
            "  3.00  2  2.00    20.00  ^   0.50           1\n"
            "BEZIER TP PT      Start         Control1       Control2         End\n"
            "  4.00  1255    0.00   0.00    0.00   0.00    0.00   0.00    4.00   0.00\n"
            "CON    TP    Pos/Cen      AT    Radius\n"
            "  5.00  0   1.00   1.00 180.00   2.00\n"
            "MASK   TP    Position    Width  Length   AT\n"
            // 270 with two decimals is wider than five: the formatter keeps one.
            "  6.00  0   1.00   2.00   3.00   4.00 270.0\n"
            "FILEWIN T Filetype Filenum Sideup Orient Layers\n"
            "  7.00  0  design        7      0      0      3\n");
}

// Two bridges of width 4 cover 8 of the line's 10 units, exactly four fifths, so the limit itself
// already earns the question mark. It follows the bridge count in the short layout and the end
// point in the coordinate layout.
TEST_F(ListReport, BridgesCoveringFourFifthsOfALineAreMarked) {
  LineItem* bridged = line(1, {0, 0}, {10, 0});
  BridgeLayout layout;
  layout.mode = 1;
  layout.bridgeCount = 2;
  layout.bridgeWidth = 4.0f;
  setLineBridges(&layout, bridged);
  const std::string shortForm = listed();
  EXPECT_NE(shortForm.find("  1.00  1  2   2?  4.00   10.00 >   0.0\n"), std::string::npos) << shortForm;
  const std::string coordinates = listed("LISt COOrd");
  EXPECT_NE(coordinates.find("    10.00     0.00 ?  10.00 >\n"), std::string::npos) << coordinates;
}

TEST_F(ListReport, DeepItemsAreIndentedAsAtLevelSeven) {
  ItemTreeNode* parent = workspace.root;
  // Each section is placed inside the one before, which puts the line at level 10, well within the
  // 20 levels asked for.
  for (int depth = 1; depth <= 9; ++depth) parent = section(1, ("S" + std::to_string(depth)).c_str(), parent);
  line(1, {0, 0}, {1, 0}, parent);
  const std::string out = listed("LISt LEVel 20");
  // Indentation grows by two for each level below the first, so level 7 has 2 x 6 = 12 spaces;
  // uncapped, the line at level 10 would have 18. The type and pointage columns tell the line's
  // row from the section rows, which are also numbered 1.00.
  EXPECT_NE(out.find("\n" + std::string(12, ' ') + "  1.00  1  2"), std::string::npos) << out;
  EXPECT_EQ(out.find("\n" + std::string(14, ' ') + "  1.00"), std::string::npos) << out;
}

TEST_F(ListReport, OutputAndAppendWriteTheReportToAFile) {
  const auto folder = testkit::testScratchFolder("list-");
  // The name holds spaces and a semicolon, so it must pass through quoting as a single argument
  // for the file to be found under exactly this name.
  const std::string file = (folder / "report; rm -rf x.txt").string();
  line(1, {0, 0}, {10, 0});
  const std::string onScreen = listed();
  // While the report goes to a file, nothing reaches the text window.
  EXPECT_EQ(listed("LISt OUTput " + quoteCommandText(file)), "");
  std::string expected;
  // The file holds the same report as the screen, with each line feed turned into a carriage
  // return and line feed.
  for (char c : onScreen) expected += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_EQ(testkit::readWholeFile(file), expected);
  // Redirection ends with the command that asked for it.
  EXPECT_EQ(engineGlobals().output.outputRedirected, 0);
  EXPECT_EQ(listed("LISt APPend " + quoteCommandText(file)), "");
  EXPECT_EQ(testkit::readWholeFile(file), expected + expected);
  // An existing file is not replaced: the status says so and nothing is lost.
  window.text.clear();
  // Calls the runner directly, because the listing helper expects a blank status.
  EXPECT_EQ(run("LISt OUTput " + quoteCommandText(file)), "UFAEXT");
  EXPECT_EQ(testkit::readWholeFile(file), expected + expected);
}

// An axis mark is used while the smaller component stays a small share of the larger: 0.37 still
// counts as straight, 0.39 is already diagonal. Among diagonals, components of equal sign give a
// slash and opposite signs a backslash.
TEST_F(ListReport, DirectionMarks) {
  struct Case {
    Point2D to;
    char mark;
  };
  const Case cases[] = {{{0, 1}, '^'}, {{0, -1}, 'V'}, {{1, 0}, '>'}, {{-1, 0}, '<'},
                        {{1, 1}, '/'}, {{-1, -1}, '/'}, {{1, -1}, '\\'}, {{-1, 1}, '\\'},
                        {{1, 0.37f}, '>'}, {{0.37f, 1}, '^'}, {{1, 0.39f}, '/'}};
  for (const Case& c : cases) EXPECT_EQ(directionMark({0, 0}, c.to), c.mark) << c.to.x << "," << c.to.y;
}

TEST_F(ListReport, FileListsAnotherDesignAndNamesItInTheContentsLines) {
  const auto folder = testkit::testScratchFolder("list-");
  testkit::DesignWriter design("T");
  // Both lines are 10 long; the root's runs right and the one in S runs up. The direction mark
  // therefore shows which section a row came from.
  design.number(100);
  design.items().moveTo(0, 0).lineTo(10, 0);
  design.open("S", 500);
  design.number(100);
  design.items().moveTo(0, 0).lineTo(0, 10);
  design.close();
  const std::vector<std::uint8_t> bytes = testkit::writeDesignWorkspace(design);
  const std::string file = (folder / "other.xrq").string();
  // Binary mode keeps the bytes unchanged on platforms that translate line ends. The temporary
  // stream closes at the end of the statement, so the file is complete before it is listed.
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
  const std::string listing = listed("LISt LEVel 2 FILe " + quoteCommandText(file));
  EXPECT_NE(listing.find("Contents of : in file " + file + " :-\nLINE"), std::string::npos) << listing;
  EXPECT_NE(listing.find("Contents of :S in file " + file + " :-\n"), std::string::npos) << listing;
  // With SECtion the contents lines start from the text given (run from the
  // parsed form first).
  window.text.clear();
  // Option 107 carries the file name and option 225 the section text, matching FILe and SECtion in
  // the typed command below.
  EXPECT_EQ(runParsed("LISt", {{107, {}, {file}}, {225, {}, {":S"}}}), "");
  const std::string part = window.text;
  EXPECT_NE(part.find("Contents of :S in file " + file + " :-\n"), std::string::npos) << part;
  // A row ending in 10.00 > could only be the root's line, so its absence shows that the listing
  // stayed inside S.
  EXPECT_EQ(part.find("10.00 >"), std::string::npos) << part;
  // The same typed as a command.
  const std::string typed = listed("LISt FILe " + quoteCommandText(file) + " SECtion :S");
  EXPECT_NE(typed.find("Contents of :S in file " + file + " :-\n"), std::string::npos) << typed;
  EXPECT_EQ(typed.find("10.00 >"), std::string::npos) << typed;
  EXPECT_EQ(run("LISt FILe " + quoteCommandText((folder / "missing.xrq").string())), "UFANEX");
}

TEST_F(ListReport, FormatChangesTheLengthsOfOneListingOnly) {
  line(1, {0, 0}, {10, 0});
  const EngineDisplaySettings before = engineDisplaySettings();
  const int code = packNumberFormat('D', 1, 3);
  const std::string listing = listed("LISt FORmat " + std::to_string(code));
  EXPECT_NE(listing.find(" 10.000 >"), std::string::npos) << listing;
  EXPECT_EQ(engineDisplaySettings().metricDecimals, before.metricDecimals);
  EXPECT_EQ(engineDisplaySettings().metricFormatLetter, before.metricFormatLetter);
  EXPECT_EQ(run("LISt FORmat 40000"), "UIDVAL");
  EXPECT_EQ(engineDisplaySettings().metricDecimals, before.metricDecimals);
}

// Moving by (5, 7) shifts both ends, from (0, 0) and (10, 0) to (5, 7) and (15, 7); the length
// stays 10.00.
TEST_F(ListReport, PositionOptionsPlaceTheListedItems) {
  line(1, {0, 0}, {10, 0});
  const std::string listing = listed("LISt COOrd BY 5,7");
  EXPECT_NE(listing.find("  1.00     5.00     7.00    15.00     7.00    10.00 >"), std::string::npos) << listing;
}

// A reader of the text output that asks to stop after the first line.
class StoppingWindow : public RecordingWindow {
 public:
  // Records the bytes before raising the stop, so the heading that triggers it is kept. The whole
  // recorded text is searched, so the status is set again on every later call too.
  void showBytes(std::span<const char> bytes) override {
    RecordingWindow::showBytes(bytes);
    if (text.find("LINE") != std::string::npos) engineGlobals().statusCode.set(status::ZZSTOP);
  }
};

TEST_F(ListReport, StoppingTheOutputEndsTheListingWithABlankStatus) {
  // The fifth line has 5.00 as both number and length, so that text would appear if the listing
  // ran to its end.
  for (int k = 1; k <= 5; ++k) line(k, {0, 0}, {static_cast<float>(k), 0});
  StoppingWindow stopping;
  engineGlobals().output.window = &stopping;
  EXPECT_EQ(run("LISt"), "");
  // Must be restored before the local window goes out of scope, since the fixture's teardown
  // flushes the output through this pointer.
  engineGlobals().output.window = &window;
  EXPECT_EQ(stopping.text.find("5.00"), std::string::npos) << stopping.text;
}

}  // namespace list_report_test
}  // namespace
}  // namespace engine
