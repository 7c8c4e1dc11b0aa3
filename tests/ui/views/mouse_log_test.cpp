// The click log's lines: what the recorder writes, how the replay reads it
// back, the pacing of replayed moves, and which windows of a tool-control
// pane give the labelled values.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "pal/qt_test/app_fixture.h"
#include "pal/resources/lingpak_loader.h"
#include "pal/resources/resource_chain.h"
#include "testkit/scratch_folder.h"
#include "ui/views/mouse_log.h"
#include "ui/views/qn_view.h"

namespace {
namespace mouse_log_test {

using namespace views;

// The expected words such as Simulate click and Middle are resource strings looked up by id, so
// the English library is loaded once before the tests of this suite run.
class MouseLogLines : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(pal::res::loadResourceLibrary(ZOREZA_LINGPAK_DIR, "en").loaded); }
};

// Formatting and parsing are tested as a pair, since a replay depends on reading back exactly what
// the recorder wrote. The formatted lines end in a line feed, while the lines given to the parser
// have none.
TEST_F(MouseLogLines, MouseAndToolLinesAsWrittenAndReadBack) {
  // The modifiers come out as Ctrl before Shift, and the true argument gives Down where false
  // gives Up.
  EXPECT_EQ(FormatMouseLine(1, MK_CONTROL | MK_SHIFT, true, 1.5, -2.0),
            "  Mouse click Ctrl Shift Left Down : (1.500, -2.000)\n");
  // Coordinates are rounded to three decimals, not cut: 12.3456 becomes 12.346.
  EXPECT_EQ(FormatMouseLine(2, MK_SHIFT, false, 0.0, 12.3456), "  Mouse click Shift Middle Up : (0.000, 12.346)\n");
  EXPECT_EQ(FormatMouseLine(3, 0, false, 1, 1), "  Mouse click Right Up : (1.000, 1.000)\n");
  // Button codes 1, 2 and 3 give Left, Middle and Right; 7 is none of them and falls back to Left.
  EXPECT_EQ(FormatMouseLine(7, MK_CONTROL, true, 1, 1), "  Mouse click Ctrl Left Down : (1.000, 1.000)\n");
  EXPECT_EQ(FormatToolLine(27717), "Tool ID 27717 : Simulate click\n");
  EXPECT_EQ(ToolShortName(24475), "Middle");  // no line feed: the whole text

  LoggedClick click;
  ASSERT_TRUE(ParseMouseLine("  Mouse click Ctrl Shift Left Down : (1.500, -2.000)", click));
  EXPECT_EQ(click.flags, static_cast<UINT>(MK_CONTROL | MK_SHIFT));
  EXPECT_EQ(click.button, "Left");
  EXPECT_EQ(click.direction, "Down");
  EXPECT_DOUBLE_EQ(click.x, 1.5);
  EXPECT_DOUBLE_EQ(click.y, -2.0);
  ASSERT_TRUE(ParseMouseLine("  Mouse click Middle Up : (0.250, 3.000)", click));
  // The same click object is parsed into again, so zero here also shows that Ctrl and Shift from
  // the line before do not linger.
  EXPECT_EQ(click.flags, 0u);
  EXPECT_EQ(click.button, "Middle");
  EXPECT_EQ(click.direction, "Up");
  // Shift alone, then a button word the replay does not know.
  ASSERT_TRUE(ParseMouseLine("Mouse click Shift links unten : (4.000, 5.000)", click));
  // Modifiers are taken off first and the next word is the button. This line also lacks the two
  // leading spaces the recorder writes, and still parses.
  EXPECT_EQ(click.flags, static_cast<UINT>(MK_SHIFT));
  EXPECT_EQ(click.button, "links");
  // Without the point pair the line is skipped.
  EXPECT_FALSE(ParseMouseLine("  Mouse click Left Down : 1.0 2.0", click));
  EXPECT_FALSE(ParseMouseLine("Tool ID 3 : x", click));
}

TEST(MouseLogPatterns, ConversionsBeyondTheTextsGiveNothing) {
  // Texts are used in order whatever the conversion letter, so %d takes "7". The third conversion
  // finds no text left and gives nothing, %% becomes one percent sign, and the unknown %x stays as
  // it is.
  EXPECT_EQ(FillLogPattern("%s-%d-%s %% %x", {"a", "7"}), "a-7- % %x");
  EXPECT_EQ(FillLogPattern("trailing %", {"a"}), "trailing %");
}

TEST(MouseLogReplay, ReleaseMovesByDistance) {
  // The counts fit the larger of the two axis distances divided by 20 and held between 4 and 12,
  // with no moves at all up to 6 pixels. So 7 gives 4, 100 gives 5, and 300 would give 15 but is
  // held at 12.
  struct Case {
    CPoint press, release;
    size_t moves;
  };
  for (const Case& c : {Case{{0, 0}, {6, -6}, 0}, Case{{0, 0}, {7, 0}, 4}, Case{{10, 10}, {10, 90}, 4},
                        Case{{0, 0}, {100, 5}, 5}, Case{{0, 0}, {300, 0}, 12}, Case{{0, 0}, {-1000, 3}, 12}})
    EXPECT_EQ(ReleaseMoves(c.press, c.release).size(), c.moves) << c.release.x << "," << c.release.y;
  // From the press towards the release in equal integer steps, the release itself not among them.
  const std::vector<CPoint> moves = ReleaseMoves(CPoint(0, 0), CPoint(100, -50));
  // Fatal on a wrong count, because the checks below index up to element 4.
  ASSERT_EQ(moves.size(), 5u);
  EXPECT_EQ(moves[0], CPoint(0, 0));
  EXPECT_EQ(moves[1], CPoint(20, -10));
  // Five moves over (100, -50) step by (20, -10), starting on the press itself, so the fifth lies
  // four steps along.
  EXPECT_EQ(moves[4], CPoint(80, -40));
  // An exact half goes down, and anything a little above it goes up.
  EXPECT_EQ(LogPixel(2.5), 2);
  EXPECT_EQ(LogPixel(2.501), 3);
  EXPECT_EQ(LogPixel(-0.4), 0);  // truncated toward zero
}

TEST(MouseLogReplay, PromptsTextGivesLabelsWithTheirColonsAndValues) {
  // Entries are parted by commas, and the word checkbox is dropped from the label. The colon
  // stays, since FindPromptByLabel matches labels with it.
  const std::vector<LoggedPrompt> prompts = ParsePromptsText(" Length: 10.5, checkbox Flip: 1, Name: a b");
  ASSERT_EQ(prompts.size(), 3u);
  EXPECT_EQ(prompts[0].label, "Length:");
  EXPECT_EQ(prompts[0].value, "10.5");
  EXPECT_EQ(prompts[1].label, "Flip:");
  EXPECT_EQ(prompts[1].value, "1");
  EXPECT_EQ(prompts[2].label, "Name:");
  EXPECT_EQ(prompts[2].value, "a b");
  EXPECT_TRUE(ParsePromptsText("").empty());
  EXPECT_TRUE(ParsePromptsText(" no colon here").empty());
  // A label at the very end has an empty value; long fields are cut.
  EXPECT_EQ(ParsePromptsText(" Last:").at(0).value, "");
  EXPECT_EQ(ParsePromptsText(" L: " + std::string(300, 'v')).at(0).value.size(), kLogFieldLength);
}

TEST(MouseLogReplay, LinesLongerThanTheReadAreReadInPieces) {
  const auto folder = testkit::testScratchFolder("zrz-clicklog-");
  const std::string path = (folder / "long.txt").string();
  std::FILE* out = std::fopen(path.c_str(), "w");
  ASSERT_NE(out, nullptr);
  // The first line of 300 characters is longer than one read takes; the short tool line after it
  // shows that reading falls back into step.
  std::fputs((std::string(300, 'x') + "\nTool ID 5 : T\n").c_str(), out);
  std::fclose(out);
  std::FILE* in = std::fopen(path.c_str(), "r");
  std::string line;
  ASSERT_TRUE(ReadLogLine(in, line));
  // One read gives at most 254 characters, so the remaining 46 of the 300 come from the next call,
  // without the line feed.
  EXPECT_EQ(line.size(), 254u);
  ASSERT_TRUE(ReadLogLine(in, line));
  EXPECT_EQ(line, std::string(46, 'x'));
  ASSERT_TRUE(ReadLogLine(in, line));
  EXPECT_EQ(SplitLogWords(line), (std::vector<std::string>{"Tool", "ID", "5", ":", "T"}));
  // At the end of the file the call fails and also empties the line, so the last text is not left
  // behind in it.
  EXPECT_FALSE(ReadLogLine(in, line));
  EXPECT_TRUE(line.empty());
  std::fclose(in);
  std::filesystem::remove_all(folder);
  EXPECT_EQ(SplitLogWords("  a\tb  " + std::string(100, 'w')).back().size(), kLogWordLength);
}

TEST(MouseLogGold, TheGoldNameReplacesTheExtension) {
  EXPECT_EQ(GoldFileName("/jobs/v1.2/BOX.XRQ", "BOX", ".XRQ"), "/jobs/v1.2/BOX_Gold.XRQ");
  // Only a dot in the file name counts as the start of an extension; the one in the folder v1.2
  // must not cut the path.
  EXPECT_EQ(GoldFileName("/jobs/v1.2/BOX", "BOX", ".XCQ"), "/jobs/v1.2/BOX_Gold.XCQ");
  // With no path the title alone makes the name.
  EXPECT_EQ(GoldFileName("", "Design1", ".XRQ"), "Design1_Gold.XRQ");
  EXPECT_STREQ(GoldResultText(0), "Failed open gold file.");
  EXPECT_STREQ(GoldResultText(1), "Gold file match.");
  EXPECT_STREQ(GoldResultText(2), "Gold file match with tolerance.");
  EXPECT_STREQ(GoldResultText(3), "Mismatch layers found.");
  EXPECT_STREQ(GoldResultText(4), "Mismatch layers found.");
}

// A pane of labelled controls.
struct PromptPane : pal_test::App {
  // The dialog is created by id, so its template has to be in the program's resource table first.
  void SetUp() override {
    pal_test::App::SetUp();
    pal::res::DialogTemplate pane;
    pane.w = 300;
    pane.h = 200;
    pane.style = "WS_POPUP";
    pal::res::resourceChain().program.dialogs[kPaneId] = pane;
    ASSERT_TRUE(dialog.Create(kPaneId));
    // A child with WS_VISIBLE still counts as hidden while its parent is, so the pane itself must
    // be shown.
    dialog.ShowWindow(SW_SHOW);
  }
  void TearDown() override {
    // The window goes before its template, and the template is taken out of the shared resource
    // table so that later tests do not find it.
    dialog.DestroyWindow();
    pal::res::resourceChain().program.dialogs.erase(kPaneId);
    pal_test::App::TearDown();
  }
  // Places the control on the current row without moving top, so it lands beside the label made
  // just before it.
  CWnd* value(const char* text, int left, int width) {
    auto* w = new CWnd;  // deleted by the test's list
    owned.emplace_back(w);
    EXPECT_TRUE(w->CreateEx(0, "EDIT", text, WS_CHILD | WS_VISIBLE, CRect(left, top, left + width, top + 20), &dialog, 0));
    return w;
  }
  // Moves down 24 pixels before placing, so each label starts a new row and a following value()
  // shares it.
  CStatic* label(const char* text, int width) {
    auto* s = new CStatic;
    owned.emplace_back(s);
    top += 24;
    EXPECT_TRUE(s->Create(text, WS_VISIBLE, CRect(0, top, width, top + 20), &dialog));
    return s;
  }
  static constexpr UINT kPaneId = 64000;
  CDialog dialog;
  std::vector<std::unique_ptr<CWnd>> owned;
  int top = 0;
};

TEST_F(PromptPane, LabelsTakeTheNextWideControlAsTheirValue) {
  label("Length", 40);
  CWnd* length = value("10", 50, 80);
  CButton flip;
  top += 24;
  ASSERT_TRUE(flip.Create("Flip", BS_AUTOCHECKBOX | WS_VISIBLE, CRect(0, top, 60, top + 20), &dialog, 7));
  flip.SetCheck(BST_CHECKED);
  label("X:", 20);
  value("1", 30, 20);  // too narrow to be a value
  CStatic* note = label("Note", 100);  // wide and alone: its own value
  CBitmapButton picture;
  // The bitmap button is wide enough and next to the note, yet it becomes neither an entry nor the
  // note's value.
  ASSERT_TRUE(picture.Create("", WS_VISIBLE, CRect(120, top, 220, top + 20), &dialog, 8));
  label("Hidden", 40)->ShowWindow(SW_HIDE);

  PromptEntry entries[kMaxPromptEntries];
  int count = 0;
  CQNView::CollectPromptControls(&dialog, entries, count);
  // Length, Flip, X: and Note are collected; the hidden label and the bitmap button are not.
  ASSERT_EQ(count, 4);
  EXPECT_EQ(entries[0].value, length);
  EXPECT_EQ(entries[1].label, &flip);
  EXPECT_EQ(entries[1].isCheckBox, 1);
  EXPECT_EQ(entries[1].checked, 1);
  // X: is still collected, but without a value.
  EXPECT_EQ(entries[2].value, nullptr);
  EXPECT_EQ(entries[3].value, note);
  // Entries without a value are left out, so four entries print as three. A missing colon is added
  // to the label, and the check box prints its state as 1.
  EXPECT_EQ(FormatPromptsLine(entries, count), " prompts: Length: 10, checkbox Flip: 1, Note: Note\n");
  // The label must match whole, with its colon and in the same case.
  EXPECT_EQ(FindPromptByLabel(entries, count, "Length:"), 0);
  EXPECT_EQ(FindPromptByLabel(entries, count, "Length"), -1);
  EXPECT_EQ(FindPromptByLabel(entries, count, "length:"), -1);
  EXPECT_EQ(FormatPromptsLine(entries, 0), "");

  // At most 8 entries; the last equal label wins.
  for (int i = 0; i < 8; ++i) label("Same", 40);
  count = 0;
  CQNView::CollectPromptControls(&dialog, entries, count);
  // The four earlier entries fill 0 to 3, so only four of the eight new labels fit, at 4 to 7, and
  // the search gives 7.
  EXPECT_EQ(count, kMaxPromptEntries);
  EXPECT_EQ(FindPromptByLabel(entries, count, "Same:"), 7);
}

}  // namespace mouse_log_test
}  // namespace
