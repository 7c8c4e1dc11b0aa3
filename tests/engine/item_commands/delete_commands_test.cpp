// Deleting items and sections through command text on a written design.
#include "engine/item_commands/delete_commands.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/command_params/command_filter.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/design_plot/pending_repaint.h"
#include "engine/layers/part_sizes.h"
#include "engine/plot/plot_context.h"
#include "engine/plot/plot_globals.h"
#include "engine/plot/screen_plot.h"
#include "pal/qt_gdi/raster_dc.h"
#include "item_fixture.h"

namespace engine {
namespace {

using DeleteTest = ItemCommandTest;

// The tests below count on this layout: items 1.00 to 8.00, nothing at 9.00, and the sections A, B
// and C at 10.00 to 12.00.
TEST_F(DeleteTest, SampleLoads) {
  load(sample());
  EXPECT_EQ(numbers(top()), (std::vector<int>{100, 200, 300, 400, 500, 600, 700, 800, 1000, 1100, 1200}));
  ASSERT_NE(child("A"), nullptr);
  EXPECT_EQ(numbers(child("A")), (std::vector<int>{100, 200}));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// The items that remain keep their numbers. What changes is the view's next number, which goes to
// the first one freed, 3.00.
TEST_F(DeleteTest, DlOfARangeRenumbersInsteadOfReporting) {
  load(sample());
  ASSERT_EQ(run("DL 3..5"), "");
  EXPECT_EQ(numbers(top()), (std::vector<int>{100, 200, 600, 700, 800, 1000, 1100, 1200}));
  EXPECT_EQ(window.shown.find("deleted"), std::string::npos);
  // The next item goes into the gap, with room for two before 6.00.
  EXPECT_EQ(view->viewItemNumber, 300);
  EXPECT_EQ(view->viewNumberStep, 100);
  EXPECT_EQ(view->flags[1], 1);
  // The position is the end of item 2.00.
  EXPECT_FLOAT_EQ(view->currentPoint.x, 2.0f);
  EXPECT_FLOAT_EQ(view->currentPoint.y, 1.0f);
  // The comparison is with the whole text, so the position is the only thing DL writes here.
  EXPECT_EQ(window.shown, "  Current position:    2.00,   1.00\n");
}

// The count covers the whole selection: 1,7..8 is one item plus two, hence three. One item alone
// is reported in the singular.
TEST_F(DeleteTest, DeleteWritesTheCount) {
  load(sample());
  ASSERT_EQ(run("DELETE 4"), "");
  EXPECT_EQ(window.shown, "  1 item deleted.\n");
  ASSERT_EQ(run("DELETE 1,7..8"), "");
  EXPECT_EQ(window.shown, "  3 items deleted.\n");
  EXPECT_EQ(numbers(top()), (std::vector<int>{200, 300, 500, 600, 1000, 1100, 1200}));
  // Items of a sub-section named by its path.
  ASSERT_EQ(run("DELETEH (A,2)"), "");
  EXPECT_EQ(numbers(child("A")), (std::vector<int>{100}));
  // Deleting leaves the view in its section, also for items found elsewhere.
  ItemTreeNode* section = view->targetCursor.section;
  ASSERT_EQ(run("DELETE (A,1)"), "");
  EXPECT_EQ(view->targetCursor.section, section);
  EXPECT_EQ(view->targetCursor.depth, 0);
}

// Each item deleted is erased from the view's screen at once: the screen
// ends as a full repaint of the design without it shows it. Without the
// engine's window nothing is drawn.
TEST_F(DeleteTest, DeletedItemsAreErasedAsARepaintWithoutThemShows) {
  constexpr int kSide = 200;  // 58 mm at 0.29 mm a pixel
  const PlotGlobals savedGlobals = plotGlobals();
  plotGlobals().plotDevice = kPlotDeviceScreen;
  ScreenPlotRef savedScreen = engineScreenPlot();
  load(sample());
  view->displayWidth = view->displayHeight = kSide;
  copySectionCursor(workspace.currentSection, &view->sectionCursor);
  initItemFilter(&view->filter);
  // Makes the view plot on the given raster. The new screen plot must be in place before the plot
  // context is made from it. There is no real window, so the raster's address serves as the
  // non-null handle that lets a deletion draw.
  auto drawOn = [&](pal::RasterDc& dc) {
    deletePlotDevice(&view->plot);
    engineScreenPlot() = std::make_shared<CScreenPlot>(&dc);
    engineScreenPlot()->window = reinterpret_cast<pal::HWND>(&dc);
    view->plot = newPlotContext(engineScreenPlot());
    view->plot->viewBox = view->plot->clipBox = BoundingBox{0.0f, 58.0f, 0.0f, 58.0f};
  };
  // Leaves the view attached to this raster, so whatever a later command draws lands on it. The
  // flush brings pending drawing into the raster before its pixels are read.
  auto repaint = [&](pal::RasterDc& dc) {
    drawOn(dc);
    CurrentContextScope scope(&workspace, view.get());
    redrawViewSection(1, false, view->sectionCursor);
    view->plot->surface->Flush();
  };
  auto same = [](const pal::RasterDc& a, const pal::RasterDc& b) {
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x)
        if (a.GetPixel(x, y) != b.GetPixel(x, y)) return false;
    return true;
  };
  pal::RasterDc incremental(kSide, kSide, 0), before(kSide, kSide, 0), after(kSide, kSide, 0);
  // The raster painted last is the one DELETE draws on, so "before" has to come first and
  // "incremental" second.
  repaint(before);
  repaint(incremental);
  ASSERT_EQ(run("DELETE 3..4"), "");
  view->plot->surface->Flush();
  repaint(after);
  // Without this check the next one could pass although the erasing did nothing, if items 3.00 and
  // 4.00 did not show in the picture at all.
  EXPECT_FALSE(same(before, after));
  EXPECT_TRUE(same(incremental, after));

  pal::RasterDc headless(kSide, kSide, 0), untouched(kSide, kSide, 0);
  repaint(untouched);
  repaint(headless);
  // The raster stays attached and only the window is taken away, so an unchanged picture shows
  // that the missing window alone stops the drawing.
  engineScreenPlot()->window = nullptr;
  ASSERT_EQ(run("DELETE 5"), "");
  view->plot->surface->Flush();
  EXPECT_TRUE(same(headless, untouched));
  deletePlotDevice(&view->plot);
  engineScreenPlot() = savedScreen;
  plotGlobals() = savedGlobals;
}

// Both commands fail before they touch the design: the count is still 11 after the missing
// selection and after the file that is not found.
TEST_F(DeleteTest, DlWithoutSelectionIsRefusedAndDeletesNothing) {
  load(sample());
  EXPECT_EQ(run("DL"), "UIKMSL");
  EXPECT_EQ(numbers(top()).size(), 11u);
  EXPECT_EQ(run("DELETE EMBED 'x.xrq'"), "UFANEX");
  EXPECT_EQ(numbers(top()).size(), 11u);
}

// P1 holds two lines of length 2, at y = 0 and y = 1. Deleting them one at a time shows when the
// part's size is first recorded.
TEST_F(DeleteTest, DlInACanvasPartKeepsThePartsSizeFromBefore) {
  testkit::DesignWriter d("TOP");
  d.open("S", 100);
  d.open("D", 100);
  d.close();
  d.open("U", 200);
  d.open("P1", 100);
  d.number(100);
  d.items().moveTo(0, 0).lineTo(2, 0).moveTo(0, 1).lineTo(2, 1);
  d.close();
  d.close();
  d.close();
  load(d);
  workspace.partCount = 1;
  workspace.parts[1].boxStale = 1;
  // The view is moved into P1, so the item numbers in the DELETE commands below are those of the
  // part.
  view->targetCursor.section = lookupSection(&workspace, workspace.root, "S:U:P1");
  ASSERT_NE(view->targetCursor.section, nullptr);
  EXPECT_EQ(getPartSizeSection(&workspace, 1), nullptr);
  // One line is left: the part's geometry still gives its box, no size.
  ASSERT_EQ(run("DELETE 1"), "");
  EXPECT_EQ(getPartSizeSection(&workspace, 1), nullptr);
  // The last line goes: the box from before becomes the part's size.
  ASSERT_EQ(run("DELETE 2"), "");
  const ItemTreeNode* size = getPartSizeSection(&workspace, 1);
  ASSERT_NE(size, nullptr);
  EXPECT_EQ(size->record->sectionClass, 99);
  // The box is the one just before the last deletion, when only the line from (0,1) to (2,1) was
  // left. Hence ymin is 1 and not 0, as it would be with both lines.
  EXPECT_FLOAT_EQ(size->box.xmin, 0.0f);
  EXPECT_FLOAT_EQ(size->box.xmax, 2.0f);
  EXPECT_FLOAT_EQ(size->box.ymin, 1.0f);
  EXPECT_FLOAT_EQ(size->box.ymax, 1.0f);
  EXPECT_EQ(numbers(size).size(), 4u);
  EXPECT_EQ(numbers(lookupSection(&workspace, workspace.root, "S:D:PARTSIZES")).size(), 1u);
}

// ALL reaches into the sub-sections too: eight items at the top, two in A and two more in B and C
// make the twelve reported.
TEST_F(DeleteTest, DlAllEmptiesTheSectionsItemsButKeepsSections) {
  load(sample());
  ASSERT_EQ(run("DELETE ALL"), "");
  EXPECT_EQ(numbers(top()), (std::vector<int>{1000, 1100, 1200}));
  EXPECT_TRUE(numbers(child("A")).empty());
  EXPECT_EQ(window.shown, "  12 items deleted.\n");
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// "DS" is run on a parsed state: its texts (base path, one or two names)
// and its options, as the I-code of the command leaves them.
class DeleteSectionTest : public ItemCommandTest {
 protected:
  // Fills the global command state directly instead of parsing text. The texts must be pushed in
  // the order the command reads them. State and status are cleared before and after, so nothing
  // carries over between commands. Success returns an empty string.
  std::string runDs(std::vector<std::string> texts, std::vector<const char*> options = {}) {
    EngineGlobals& g = engineGlobals();
    clearCommandState(g);
    g.statusCode.clear();
    window.shown.clear();
    for (const std::string& t : texts) EXPECT_TRUE(pushText(g, t));
    recordOptionParameter(g, 295);
    for (const char* o : options) recordOptionParameter(g, optionKeywordNumber(o));
    g.commandCode = commandCodeOf("DS");
    {
      // The command takes its workspace and view from the current context, which is set only for
      // the length of this block.
      CurrentContextScope scope(&workspace, view.get());
      dispatchCommand();
    }
    std::string code = g.statusCode.trimmed();
    clearCommandState(g);
    g.statusCode.clear();
    return code;
  }
};

// Taking out B at 11.00 does not close the gap: C keeps 12.00.
TEST_F(DeleteSectionTest, OneNameRemovesTheSectionWithItsItems) {
  load(sample());
  ASSERT_EQ(runDs({"", "B"}), "");
  EXPECT_EQ(child("B"), nullptr);
  EXPECT_EQ(numbers(top()), (std::vector<int>{100, 200, 300, 400, 500, 600, 700, 800, 1000, 1200}));
  EXPECT_EQ(runDs({"", "NOSUCH"}).empty(), false);
  EXPECT_EQ(runDs({"", "LONGERTHANTEN"}), "USNLNG");
}

// The plot state holds a pointer to the section's node. It must be reset with the deletion, or it
// would point to a node that is gone.
TEST_F(DeleteSectionTest, AViewThatPlottedTheSectionForgetsThePlot) {
  load(sample());
  copySectionCursor(view->targetCursor, &view->plotState.plotSection);
  view->plotState.plotSection.section = child("C");
  view->plotState.plotted = 1;
  ASSERT_EQ(runDs({"", "C"}), "");
  EXPECT_EQ(view->plotState.plotSection.section, nullptr);
  EXPECT_EQ(view->plotState.plotted, 0);
}

// The view's target cursor stands in A, and deleting A would leave it without a section. For the
// same reason the last lookup starts from the workspace's section.
TEST_F(DeleteSectionTest, TheCurrentSectionOrOneAboveItCannotGo) {
  load(sample());
  ItemTreeNode* a = child("A");
  view->targetCursor.section = a;
  EXPECT_EQ(runDs({"", "A"}), "UISABV");
  EXPECT_NE(child("A", workspace.currentSection.section), nullptr);
}

// B uses up two keys: the stray one brings the hint and the question stays open until the blank
// answers it. No key is left for C, which counts as Enter.
TEST_F(DeleteSectionTest, ARunIsAskedForSectionBySectionWhenTypedIn) {
  load(sample());
  window.keys = "yx ";  // A yes; B: a stray key, then a blank (no); C: Enter (no)
  ASSERT_EQ(runDs({"", "A", "C"}), "");
  EXPECT_EQ(child("A"), nullptr);
  EXPECT_NE(child("B"), nullptr);
  EXPECT_NE(child("C"), nullptr);
  EXPECT_EQ(window.shown,
            "Section A Delete this section (Y/N) ? y\n\n"
            "Section B Delete this section (Y/N) ? x\n  Hit \"Y\" or \"N\".  \n\n"
            "Section C Delete this section (Y/N) ? \n\n");
}

// The run goes from B to C with both ends included, and A before it stays.
TEST_F(DeleteSectionTest, ARunInAProgramTakesEverySectionWithoutAsking) {
  load(sample());
  engineGlobals().interpreter.calls.executionLevel = 1;
  const std::string status = runDs({"", "B", "C"});
  // Set back before the status is checked, since a failed ASSERT leaves the test at once and the
  // level would stay raised for later ones.
  engineGlobals().interpreter.calls.executionLevel = 0;
  ASSERT_EQ(status, "");
  EXPECT_NE(child("A"), nullptr);
  EXPECT_EQ(child("B"), nullptr);
  EXPECT_EQ(child("C"), nullptr);
  EXPECT_TRUE(window.shown.empty());
  // A second name that does not follow the first.
  load(sample());
  // C at 12.00 comes after A at 10.00, so the names do not form a run. The design is loaded again
  // because the first run removed C.
  EXPECT_EQ(runDs({"", "C", "A"}), "UIRERR");
}

// B is not named but lies between A and C, so it goes as well. With a window, Enter means no;
// without one the answer is yes.
TEST_F(DeleteSectionTest, WithoutAWindowNothingBlocksAndTheAnswerIsYes) {
  load(sample());
  engineGlobals().output.window = nullptr;
  ASSERT_EQ(runDs({"", "A", "C"}), "");
  engineGlobals().output.window = &window;
  EXPECT_EQ(child("A"), nullptr);
  EXPECT_EQ(child("B"), nullptr);
  EXPECT_EQ(child("C"), nullptr);
}

}  // namespace
// Unlike runDs, this goes through the command text, so it also checks that parsing a single name
// leaves the state DS expects.
TEST_F(DeleteSectionTest, TypedDsCarriesThePathAndTheNames) {
  load(sample());
  ASSERT_EQ(run("DS B"), "");
  EXPECT_EQ(child("B"), nullptr);
  EXPECT_NE(child("A"), nullptr);
  EXPECT_EQ(run("DS ABCDEFGHIJKL"), "USNLNG");
}

}  // namespace engine

namespace engine {
namespace {

// Section A at 10.00 holds sections X and Y; B follows at 11.00.
testkit::DesignWriter nestedSections() {
  testkit::DesignWriter d("TOP");
  d.number(100);
  d.items().moveTo(0, 0).lineTo(1, 0);
  d.open("A", 1000);
  d.open("X", 100);
  d.number(100);
  d.items().moveTo(0, 1).lineTo(1, 1);
  d.close();
  d.open("Y", 200);
  d.number(100);
  d.items().moveTo(0, 2).lineTo(1, 2);
  d.close();
  // Closes A after Y, so that B opens beside A and not inside it.
  d.close();
  d.open("B", 1100);
  d.number(100);
  d.items().moveTo(0, 3).lineTo(1, 3);
  d.close();
  return d;
}

using DeleteNestedRunTest = DeleteSectionTest;

// The questions follow the tree: a section that is kept is entered before its next neighbour is
// asked about. Removing X must not stop the walk from reaching Y and B.
TEST_F(DeleteNestedRunTest, ARunAsksForSectionsNestedInOnesKept) {
  load(nestedSections());
  window.keys = "nynn";  // A no, then X yes, Y no, B no
  ASSERT_EQ(runDs({"", "A", "B"}), "");
  ItemTreeNode* a = child("A");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(child("X", a), nullptr);
  EXPECT_NE(child("Y", a), nullptr);
  EXPECT_NE(child("B"), nullptr);
  EXPECT_EQ(window.shown,
            "Section A Delete this section (Y/N) ? n\n\n"
            "Section X Delete this section (Y/N) ? y\n\n"
            "Section Y Delete this section (Y/N) ? n\n\n"
            "Section B Delete this section (Y/N) ? n\n\n");
}

TEST_F(DeleteNestedRunTest, ASectionTakenGoesWithWhatItHoldsWithoutMoreQuestions) {
  load(nestedSections());
  // Two keys are just enough. A question about X would use up the second, and B would then get
  // Enter and stay.
  window.keys = "yy";  // A yes; B yes
  ASSERT_EQ(runDs({"", "A", "B"}), "");
  EXPECT_EQ(child("A"), nullptr);
  EXPECT_EQ(child("B"), nullptr);
  EXPECT_EQ(numbers(top()), (std::vector<int>{100}));
  EXPECT_EQ(window.shown,
            "Section A Delete this section (Y/N) ? y\n\n"
            "Section B Delete this section (Y/N) ? y\n\n");
}

}  // namespace
}  // namespace engine
