// The engine's own windows: the window procedure and repaint union, the text
// window's character grid and its menus. A local layer is given a recording
// text window and a recording graphics surface; the process's own layer has
// no window and stays inert.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/session/pull_down_menus.h"
#include "frontend/engine_windows.h"
#include "frontend/text_grid.h"
#include "frontend/text_menus.h"
#include "pal/gdi/recording_dc.h"

namespace engine {
namespace {

// The number is only there to be compared: it must not be null and must differ from window to
// window. 7 is the layer's graphics window, 9 a window the layer does not know.
pal::HWND fakeWindow(int n) { return reinterpret_cast<pal::HWND>(static_cast<std::intptr_t>(n)); }

// The layer holds plain pointers to the recorders, and the tests judge drawing by counting
// recorded call strings. "TextOutW 10,32 90" stands for 90 characters drawn at x 10, y 32.
struct WindowFixture : ::testing::Test {
  WindowFixture() {
    // The inert test below shows that a context alone draws nothing. This flag makes the text
    // window count as present; without it the writes would leave grid and recorder untouched.
    layer.windows.windowForTests = true;
    layer.windows.textDc = &text;
    surface = std::make_shared<CScreenPlot>(&graphics);
    surface->window = fakeWindow(7);
    surface->clientWidth = 640;
    surface->clientHeight = 480;
    layer.windows.surface = surface;
  }
  // Raw bytes let a test mix characters with control bytes. Byte 148 takes two arguments, column +
  // 8 and then row + 8, so 148, 9, 12 puts the cursor at column 1 of row 4. Byte 3 ends the line.
  void write(const std::vector<uint8_t>& bytes) { writeTextWindow(layer, bytes); }
  void writeText(const std::string& s) { writeTextWindow(layer, std::vector<uint8_t>(s.begin(), s.end())); }
  char cell(int row, int column) const { return static_cast<char>(layer.grid.characters[gridCell(row, column)]); }
  uint8_t attribute(int row, int column) const { return layer.grid.attributes[gridCell(row, column)]; }

  EngineWindowLayer layer;
  pal::RecordingDc text{800, 600};
  pal::RecordingDc graphics{640, 480};
  ScreenPlotRef surface;
};

// --- no window: everything returns at once ---

TEST(EngineWindowsInert, WithoutAWindowNothingIsKeptOrDrawn) {
  EngineWindowLayer layer;
  pal::RecordingDc dc;
  layer.windows.textDc = &dc;  // a context, but no window
  // Text, a line end, a cursor move and a clear screen in one write. With a window the clear alone
  // would install a menu bar, which must still be null below.
  const std::vector<uint8_t> bytes{'H', 'i', 3, 148, 13, 11, 146};
  writeTextWindow(layer, bytes);
  flushTextRun(layer);
  resizeTextWindow(layer, 100, 100);
  PullDownRegistry menus;
  resetPullDownMenus(menus);
  installMenuBar(layer, menus);
  clearMenuBar(layer);
  setEngineWindowTitle(layer, false, "Title", 5);
  setEngineWindowTitle(layer, true, "Title", 5);
  EXPECT_TRUE(dc.calls.empty());
  EXPECT_EQ(layer.grid.cursorRow, 1);
  EXPECT_EQ(layer.grid.cursorColumn, 1);
  EXPECT_EQ(layer.grid.characters[0], ' ');
  EXPECT_EQ(layer.menus.menuBar, nullptr);
  EXPECT_TRUE(layer.windows.textTitle.empty());
  EXPECT_TRUE(layer.windows.graphicsTitle.empty());
  // No window: a paint message has nothing to go to and leaves the union alone.
  int defaults = 0;
  layer.windows.defaultProc = [&](pal::HWND, pal::UINT, pal::WPARAM, pal::LPARAM) { return ++defaults, 0; };
  EXPECT_EQ(engineWindowProc(layer, nullptr, pal::WM_PAINT, 0, 0), 0);
  EXPECT_EQ(defaults, 1);
  EXPECT_EQ(layer.windows.paintCount, 0);
  EXPECT_FALSE(textWindowExists(engineWindowLayer()));
}

// --- the window procedure ---

TEST_F(WindowFixture, RepaintsOfTheGraphicsWindowAreUnitedUntilTaken) {
  // The default procedure answers 5, so its result can be told from the 0 the layer gives for a
  // paint it handles itself.
  std::vector<pal::UINT> defaulted;
  layer.windows.defaultProc = [&](pal::HWND, pal::UINT m, pal::WPARAM, pal::LPARAM) {
    defaulted.push_back(m);
    return pal::LRESULT{5};
  };
  invalidateGraphicsWindow(layer.windows, pal::RECT{10, 20, 30, 40});
  EXPECT_EQ(engineWindowProc(layer, surface->window, pal::WM_PAINT, 0, 0), 0);
  EXPECT_EQ(graphics.count("FillRect 10,20 30,40"), 1);
  EXPECT_EQ(layer.windows.windowEvent, 11);
  invalidateGraphicsWindow(layer.windows, pal::RECT{5, 30, 25, 60});
  engineWindowProc(layer, surface->window, pal::WM_PAINT, 0, 0);
  // A paint of another window goes to the default procedure, union untouched.
  invalidateGraphicsWindow(layer.windows, pal::RECT{0, 0, 500, 500});
  // Window 9 is not the surface's, so the area 0,0 500,500 stays pending for the graphics window.
  // It is therefore absent from the union taken next and appears in the one after.
  EXPECT_EQ(engineWindowProc(layer, fakeWindow(9), pal::WM_PAINT, 0, 0), 5);
  int16_t l, t, r, b;
  takePaintedArea(layer, l, t, r, b);
  // The union keeps the outermost edges of the two paints: left min(10, 5) = 5, top min(20, 30) =
  // 20, right max(30, 25) = 30, bottom max(40, 60) = 60.
  EXPECT_EQ((std::vector<int16_t>{l, t, r, b}), (std::vector<int16_t>{5, 20, 30, 60}));
  EXPECT_EQ(layer.windows.paintCount, 0);
  // After taking it the next repaint starts a new union.
  engineWindowProc(layer, surface->window, pal::WM_PAINT, 0, 0);
  takePaintedArea(layer, l, t, r, b);
  EXPECT_EQ((std::vector<int16_t>{l, t, r, b}), (std::vector<int16_t>{0, 0, 500, 500}));
  EXPECT_EQ(defaulted, std::vector<pal::UINT>{pal::WM_PAINT});
}

TEST_F(WindowFixture, CursorPaletteWheelAndSizeMessages) {
  int defaults = 0;
  layer.windows.defaultProc = [&](pal::HWND, pal::UINT, pal::WPARAM, pal::LPARAM) { return ++defaults, 0; };
  const auto cross = reinterpret_cast<pal::HANDLE>(0x42);
  layer.windows.graphicsCursor = cross;
  // Over the non-client area (hit code 2) the default procedure decides.
  EXPECT_EQ(engineWindowProc(layer, surface->window, pal::WM_SETCURSOR, 0, 2), 0);
  EXPECT_EQ(defaults, 1);
  EXPECT_EQ(layer.windows.shownCursor, nullptr);
  // The hit code comes in the last parameter. In the client area the layer shows its own cursor
  // and answers 1, which tells the system that the message is dealt with.
  EXPECT_EQ(engineWindowProc(layer, surface->window, pal::WM_SETCURSOR, 0, pal::HTCLIENT), 1);
  EXPECT_EQ(layer.windows.shownCursor, cross);
  EXPECT_EQ(engineWindowProc(layer, surface->window, pal::WM_MOUSEWHEEL, 0, 0), 1);
  EXPECT_EQ(engineWindowProc(layer, surface->window, pal::WM_QUERYNEWPALETTE, 0, 0), 1);
  EXPECT_EQ(graphics.count("RealizePalette"), 1);
  EXPECT_EQ(defaults, 1);
  // The size message carries no size here. The layer reads it from the drawing context and adds
  // one, so 299 and 199 give 300 by 200.
  graphics.caps[pal::HORZRES] = 299;
  graphics.caps[pal::VERTRES] = 199;
  EXPECT_EQ(engineWindowProc(layer, surface->window, pal::WM_SIZE, 0, 0), 0);
  EXPECT_EQ(surface->clientWidth, 300);
  EXPECT_EQ(surface->clientHeight, 200);
}

TEST_F(WindowFixture, TitlesAreTakenAsUtf8) {
  // The length counts bytes, not characters. The umlaut takes two bytes, so 9 bytes give a title
  // of 8 characters and leave " and more" off.
  setEngineWindowTitle(layer, true, "Gr\xc3\xa4phics and more", 9);
  setEngineWindowTitle(layer, false, "Text", 4);
  EXPECT_EQ(layer.windows.graphicsTitle, u"Gr\u00e4phics");
  EXPECT_EQ(layer.windows.textTitle, u"Text");
}

// --- the character grid ---

TEST_F(WindowFixture, CursorSequencesAndCursorMoves) {
  write({148, 13, 11});
  EXPECT_EQ(layer.grid.cursorColumn, 5);
  EXPECT_EQ(layer.grid.cursorRow, 3);
  // Cursor right past column 90 of row 5 goes to column 0 of row 6.
  write({148, 98, 13, 28});
  EXPECT_EQ(layer.grid.cursorColumn, 0);
  EXPECT_EQ(layer.grid.cursorRow, 6);
  // Back from column 1 goes to the last column of the row above.
  write({148, 9, 14, 8});
  EXPECT_EQ(layer.grid.cursorColumn, 90);
  EXPECT_EQ(layer.grid.cursorRow, 5);
  write({31});
  EXPECT_EQ(layer.grid.cursorRow, 4);
}

TEST_F(WindowFixture, ALongLineIsCutIntoRunsAtTheLastColumn) {
  write({148, 9, 12});  // column 1 of row 4
  text.clear();
  writeText(std::string(100, 'x'));
  // The last ten characters wait in an open run until something ends it. The line end draws them
  // and takes the cursor from row 5 to row 6.
  write({3});
  // One run of 90 at row 4, then 10 at column 1 of row 5 (y = (row - 2) * 16).
  EXPECT_EQ(text.count("TextOutW 10,32 90"), 1);
  EXPECT_EQ(text.count("TextOutW 10,48 10"), 1);
  EXPECT_EQ(cell(4, 90), 'x');
  EXPECT_EQ(cell(5, 10), 'x');
  EXPECT_EQ(cell(5, 11), ' ');
  EXPECT_EQ(layer.grid.cursorRow, 6);
  EXPECT_EQ(layer.grid.cursorColumn, 1);
}

TEST_F(WindowFixture, AttributesAreKeptWithTheCharactersAndClearedToTheLineEnd) {
  write({148, 9, 12, 134, 'A', 'B', 128, 'C', 137, 'D'});
  // The last character still waits in an open run, so the test flushes before it counts drawing
  // calls. Attribute bytes take no cell: A to D sit in columns 1 to 4.
  flushTextRun(layer);
  EXPECT_EQ(attribute(4, 1), 134);
  EXPECT_EQ(attribute(4, 2), 134);
  EXPECT_EQ(attribute(4, 3), 128);
  EXPECT_EQ(attribute(4, 4), 137);
  EXPECT_EQ(layer.grid.textColour, 18);  // red
  // The underlined run draws a one-pixel line of its text colour (yellow).
  EXPECT_EQ(text.count("FillRect 10,47 26,48"), 1);
  // The cursor goes to column 2, so 145 blanks B and leaves A, to its left, alone.
  write({148, 10, 12, 145});
  EXPECT_EQ(cell(4, 1), 'A');
  EXPECT_EQ(cell(4, 2), ' ');
  EXPECT_EQ(attribute(4, 3), 128);
}

TEST_F(WindowFixture, AColourSampleIsDitheredFromThreeLevels) {
  // Red 25 of 100: the channel takes level 1 for the eight thresholds of 25
  // and more (48 .. 26) and level 0 for the other eight; green and blue 0.
  write({148, 9, 12, 149, 25 + 8, 8, 8, 'x'});
  flushTextRun(layer);
  auto* pattern = dynamic_cast<pal::RecordingDc*>(layer.windows.patternDc.get());
  ASSERT_NE(pattern, nullptr);
  char darkRed[16], black[16];
  // A recorded call ends with its colour in hex, so matching the end counts the pixels of one
  // colour wherever they lie.
  std::snprintf(darkRed, sizeof darkRed, " 0x%06x", screenColour(9));
  std::snprintf(black, sizeof black, " 0x%06x", screenColour(0));
  int reds = 0, blacks = 0;
  for (const auto& call : pattern->calls) {
    reds += call.ends_with(darkRed);
    blacks += call.ends_with(black);
  }
  EXPECT_EQ(reds, 32);  // eight samples of two by two pixels
  EXPECT_EQ(blacks, 32);
  // Three cells (24 x 16 pixels at row 4) tiled with the 8 x 8 pattern.
  EXPECT_EQ(text.count("BitBlt "), 6);
  EXPECT_EQ(text.count("BitBlt 10,32 8x8"), 1);
  EXPECT_EQ(text.count("BitBlt 26,40 8x8"), 1);
  EXPECT_EQ(attribute(4, 1), 149);
  EXPECT_EQ(attribute(4, 3), 149);
  // After the sample: yellow text with attribute 158.
  EXPECT_EQ(attribute(4, 4), 158);
  EXPECT_EQ(cell(4, 4), 'x');
  EXPECT_EQ(layer.grid.textColour, 24);
}

TEST_F(WindowFixture, WritingPastTheLastRowScrollsTheGrid) {
  layer.grid.rows = 10;
  write({148, 9, 18});  // row 10
  writeText("top");
  // A line end on the last row moves the text up instead of the cursor down: "top" goes from row
  // 10 to row 9, and "next" is written in row 10.
  write({3});
  writeText("next");
  flushTextRun(layer);
  // Row 11 does not exist: the grid moved up one row.
  EXPECT_EQ(layer.grid.cursorRow, 10);
  EXPECT_EQ(cell(9, 1), 't');
  EXPECT_EQ(cell(10, 1), 'n');
}

TEST_F(WindowFixture, ARedrawReplaysTheGridWithoutChangingIt) {
  write({148, 9, 11, 't', 'e', 'x', 't', 3});
  const auto characters = layer.grid.characters;
  const auto attributes = layer.grid.attributes;
  text.clear();
  redrawTextWindow(layer);
  EXPECT_EQ(layer.grid.characters, characters);
  EXPECT_EQ(layer.grid.attributes, attributes);
  // The run is 90 characters long although only four letters were written: the blank cells behind
  // them are drawn too.
  EXPECT_EQ(text.count("TextOutW 10,16 90"), 1);  // row 3 drawn in one run
  EXPECT_EQ(layer.grid.cursorRow, 4);
  EXPECT_EQ(layer.grid.cursorColumn, 1);
}

TEST_F(WindowFixture, ResizeSnapsToNinetyColumnsAndEightToFortyRows) {
  TextWindowFont large;
  const pal::LOGFONTW face{};
  large.font = pal::CreateFontIndirectW(&face);
  large.cellWidth = 10;
  large.lineHeight = 20;
  TextWindowFont small = large;
  small.cellWidth = 7;
  small.lineHeight = 14;
  layer.grid.fonts = {large, small};
  // 78 columns are short of 90, so font 1 with its 7-pixel cells is chosen, and the client width
  // snaps from 800 to 90 * 7 + 20 = 650.
  resizeTextWindow(layer, 800, 0);  // (800 - 20) / 10 = 78 columns of font 0
  EXPECT_EQ(layer.grid.fontIndex, 1);
  EXPECT_EQ(layer.grid.columns, 90);
  EXPECT_EQ(layer.windows.textClientWidth, 90 * 7 + 20);
  resizeTextWindow(layer, 0, 5 * 14);  // d = 4: 8 rows
  EXPECT_EQ(layer.grid.rows, 8);
  resizeTextWindow(layer, 0, 2000);
  EXPECT_EQ(layer.grid.rows, 40);
  // (2000 - 20) / 10 = 198 columns fit, so font 0 is used again. The height of 0 leaves the 40
  // rows of the call before.
  resizeTextWindow(layer, 2000, 0);
  EXPECT_EQ(layer.grid.fontIndex, 0);
  // Row 2 starts at y 0, so 40 rows need only 39 lines: 39 * 20 + 3 = 783.
  EXPECT_EQ(layer.windows.textClientHeight, 39 * 20 + 3);
}

TEST_F(WindowFixture, PixelsAndCellsConvertWithClamping) {
  layer.grid.rows = 24;
  int32_t row, column, x, y;
  // Row 4 spans y 32 to 48, so 40 lies in it. The first cell starts at x 10, and anything left of
  // it is held at column 1.
  pixelToCell(layer, 3, 40, row, column);  // left of the margin
  EXPECT_EQ(column, 1);
  EXPECT_EQ(row, 4);
  pixelToCell(layer, 5000, 5000, row, column);  // below the last row
  EXPECT_EQ(row, 24);
  EXPECT_EQ(column, 90);
  // The flag picks a point of the cell. Row 3, column 5 spans x 42 to 50 and y 16 to 32: false
  // gives the lower right corner, 50,32, and true the middle, 46,24.
  cellToPixel(layer, false, 3, 5, x, y);
  EXPECT_EQ(x, 50);
  EXPECT_EQ(y, 32);
  cellToPixel(layer, true, 3, 5, x, y);
  EXPECT_EQ(x, 46);
  EXPECT_EQ(y, 24);
}

TEST_F(WindowFixture, ClearScreenEmptiesGridAndMenuBar) {
  writeText("abc");
  // The clear also sets up the bar: it ends with one greyed, owner-drawn item, not with an empty
  // or null bar.
  write({146});
  EXPECT_EQ(cell(1, 1), ' ');
  EXPECT_EQ(layer.grid.cursorRow, 1);
  ASSERT_NE(layer.menus.menuBar, nullptr);
  ASSERT_EQ(layer.menus.menuBar->items.size(), 1u);
  EXPECT_TRUE(layer.menus.menuBar->items[0].ownerDrawn);
  EXPECT_TRUE(layer.menus.menuBar->items[0].greyed);
}

// --- menus ---

struct MenuFixture : WindowFixture {
  MenuFixture() { resetPullDownMenus(menus); }
  // A failed ASSERT leaves only this helper, not the test that called it. Entries go into the menu
  // at menus.current, which a test can change between calls. The parameter hides the fixture's
  // recorder of the same name.
  void add(const char* text, int kind = kPullDownButton, int divider = 0) {
    PullDownItemTexts item;
    item.text = text;
    item.kind = kind;
    item.dividerAfter = divider;
    ASSERT_TRUE(addPullDownItem(menus, item));
  }
  PullDownRegistry menus;
};

std::vector<std::u16string> texts(const SystemMenu& m) {
  std::vector<std::u16string> out;
  for (const auto& i : m.items) out.push_back(i.text);
  return out;
}

TEST_F(MenuFixture, TheMenuBarShowsTheFirstEntryThenTheRestBackwards) {
  for (const char* t : {"A", "B", "C", "D"}) add(t);
  installMenuBar(layer, menus);
  const SystemMenu& bar = *layer.menus.menuBar;
  EXPECT_TRUE(bar.bar);
  // Only the display order is turned round. A command is 1000 plus the entry's place in the
  // registry, so D, added fourth, is shown second but keeps 1003.
  EXPECT_EQ(texts(bar), (std::vector<std::u16string>{u"A", u"D", u"C", u"B"}));
  std::vector<uint32_t> commands;
  for (const auto& i : bar.items) commands.push_back(i.command);
  EXPECT_EQ(commands, (std::vector<uint32_t>{1000, 1003, 1002, 1001}));
  EXPECT_EQ(layer.menus.barRedraws, 1);
}

TEST_F(MenuFixture, EntryTextsByKindAndMark) {
  PullDownMenu* sub = beginPullDown(menus, "FILE");
  ASSERT_NE(sub, nullptr);
  menus.current = sub;
  add("#1Marked");
  add("*0Open");
  // This is entry 2 of menu 1, so its command is 1000 + 100 + 2 = 1102. The divider becomes an
  // item of its own: six entries make seven items, and Print moves to index 4.
  add("Save Ctrl+S", kPullDownButton, 1);
  add("Print", kPullDownSubmenuEntry);
  add("", kPullDownBarTitle);
  add("long");
  // The text is set directly on the entry, past addPullDownItem. The mark "#1" is taken off before
  // the cut; the other way round only 48 letters would be left.
  sub->items[5]->text = "#1" + std::string(60, 'w');  // past what the tables may hold
  const SystemMenuHandle menu = buildMenu(layer, menus, 1);
  ASSERT_EQ(menu->items.size(), 7u);
  EXPECT_EQ(menu->items[0].text, u"Marked");
  EXPECT_TRUE(menu->items[0].checked);
  EXPECT_EQ(menu->items[0].checkedImage, layer.windows.markImages[0]);
  EXPECT_EQ(menu->items[1].text, u"Open");
  EXPECT_FALSE(menu->items[1].checked);
  EXPECT_EQ(menu->items[2].text, u"Save\tCtrl+S");
  EXPECT_EQ(menu->items[2].command, 1102u);
  EXPECT_TRUE(menu->items[3].separator);
  EXPECT_EQ(menu->items[4].text, u"Print...");
  EXPECT_TRUE(menu->items[5].ownerDrawn);
  EXPECT_TRUE(menu->items[5].greyed);
  // Texts the tables cannot show are cut at 50 characters.
  EXPECT_EQ(menu->items[6].text, std::u16string(50, u'w'));
}

TEST_F(MenuFixture, SubmenusThatOpenEachOtherEndWithEmptyPopups) {
  PullDownMenu* one = beginPullDown(menus, "ONE");
  PullDownMenu* two = beginPullDown(menus, "TWO");
  ASSERT_TRUE(one && two);
  add("ONE", kPullDownBarCascade);
  // The links are set by hand: the bar opens ONE, and the loop below makes ONE open TWO and TWO
  // open ONE.
  menus.menus[0]->items[0]->subMenu = one;
  for (PullDownMenu* m : {one, two}) {
    menus.current = m;
    add(m == one ? "to two" : "to one", kPullDownCascade);
    m->items[0]->subMenu = m == one ? two : one;
  }
  installMenuBar(layer, menus);
  int levels = 0;
  // The walk follows the first entry's popup until a menu is null or empty. More than two levels
  // shows that the cycle was followed, and the upper bound that building it came to an end.
  for (SystemMenu* m = layer.menus.menuBar.get(); m && !m->items.empty(); m = m->items[0].popup.get()) ++levels;
  EXPECT_GT(levels, 2);
  EXPECT_LE(levels, 1001);
}

TEST_F(MenuFixture, MenuCommandsMapBackToTheirEntries) {
  add("EXIT");
  add("Go");
  PullDownMenu* one = beginPullDown(menus, "ONE");
  PullDownMenu* two = beginPullDown(menus, "TWO");
  ASSERT_TRUE(one && two);
  menus.current = two;
  for (int i = 0; i < 6; ++i) add(("item" + std::to_string(i)).c_str());
  int32_t event = -1, exit = -1;
  // 1205 - 1000 = 205 is menu 2, entry 5. The exit text comes padded with blanks and still has to
  // match the entry EXIT in the next call.
  menuCommandToEntry(menus, 1205, "EXIT      ", event, exit);
  EXPECT_EQ(event, kMenuChoiceEvent);
  EXPECT_EQ(menus.chosenItem, two->items[5].get());
  EXPECT_EQ(exit, 0);
  menuCommandToEntry(menus, 1000, "EXIT      ", event, exit);
  EXPECT_EQ(event, kMenuChoiceEvent);
  EXPECT_EQ(exit, 1);
  // Menu 2 has entries 0 to 5, so 1206 and 1299 name none. 999 and 950 lie below the first
  // command, and 1400 would be menu 4 where the last is menu 2.
  for (pal::WPARAM refused : {pal::WPARAM{1299}, pal::WPARAM{1206}, pal::WPARAM{999}, pal::WPARAM{950},
                              pal::WPARAM{1400}}) {
    menuCommandToEntry(menus, refused, "EXIT", event, exit);
    EXPECT_EQ(event, 0) << refused;
  }
}

TEST_F(MenuFixture, TheExitEntryIsGreyedAndEnabled) {
  add("Go");
  add("EXIT");
  installMenuBar(layer, menus);
  enableExitEntry(layer, menus, "EXIT      ", 0);
  EXPECT_EQ(menus.menus[0]->items[1]->ticked, 0);
  // The reference can be kept over the calls below because they change the item in place and do
  // not build the bar again.
  const SystemMenu& bar = *layer.menus.menuBar;
  ASSERT_EQ(bar.items[1].command, 1001u);
  EXPECT_TRUE(bar.items[1].greyed);
  enableExitEntry(layer, menus, "EXIT", 1);
  EXPECT_FALSE(bar.items[1].greyed);
  // A text no entry has changes nothing.
  setMenuEntryState(layer, menus, "NONE", layer.menus.menuBar.get(), 0);
  EXPECT_FALSE(bar.items[0].greyed);
}

}  // namespace
}  // namespace engine
