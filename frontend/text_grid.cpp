/*
 * Runs a character terminal fed by single bytes: printable bytes gather in a run, control bytes
 * move the cursor, set colours or clear, and flushTextRun paints the run and stores it with its
 * attribute in the grid. New text and the replay in redrawTextWindow both pass through
 * putTextWindowChar; the recording flag tells them apart. Cursor, colours and attribute are shared
 * state in TextGrid that a waiting run depends on, so the run is flushed before a control byte
 * changes them. Rows and columns count from 1, and row 2 is the topmost one inside the window.
 */
#include "frontend/text_grid.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "frontend/band_labels.h"
#include "frontend/text_menus.h"
#include "pal/gdi/gdi_objects.h"

namespace engine {

namespace {

// Named colours of the 27-colour table.
constexpr int kBlack = 0;
// An index is 9 * red + 3 * green + blue with each part from 0 to 2, so yellow is 18 + 6 = 24 and
// cyan 6 + 2 = 8.
constexpr int kBlue = 2;
constexpr int kDarkGreen = 3;
constexpr int kGreen = 6;
constexpr int kCyan = 8;
constexpr int kRed = 18;
constexpr int kMagenta = 20;
constexpr int kYellow = 24;
constexpr int kWhite = 26;

// Paints nothing; the values apply to the next run. The attribute is the control byte that brings
// these same colours back, which is what lets redrawTextWindow rebuild them from the stored cells.
void setColours(TextGrid& g, int text, int fill, bool underline, uint8_t attribute) {
  g.textColour = text;
  g.fillColour = fill;
  g.underline = underline;
  g.attribute = attribute;
}

// The right and bottom edges are not painted, so neighbouring cells can share a coordinate.
void fillPixels(pal::Dc* dc, int left, int top, int right, int bottom, int colour) {
  if (!dc || right <= left || bottom <= top) return;
  dc->FillRect(pal::RECT{left, top, right, bottom}, pal::CreateSolidBrush(screenColour(colour)));
}

void fillWindowBlack(EngineWindowLayer& layer) {
  const TextGrid& g = layer.grid;
  const int width = g.columns * g.cellWidth + kTextMargin;
  // One line fewer than there are rows, because row 1 lies above the top edge (see cellY).
  const int height = (g.rows - 1) * g.lineHeight + 3;
  fillPixels(layer.windows.textDc, 0, 0, width, height, kBlack);
}

// Column 1 starts 10 pixels in, and row 2 starts at y = 0, so row 1 would be drawn outside the
// window.
int cellX(const TextGrid& g, int column) { return (column - 1) * g.cellWidth + 10; }
int cellY(const TextGrid& g, int row) { return (row - 2) * g.lineHeight; }

void invertCell(EngineWindowLayer& layer, int row, int column) {
  pal::Dc* dc = layer.windows.textDc;
  if (!dc) return;
  const TextGrid& g = layer.grid;
  // R2_NOT inverts what is on the screen whatever the brush, so a second call on the same cell
  // takes the block away again.
  const int previous = dc->SetROP2(pal::R2_NOT);
  const int x = cellX(g, column);
  const int y = cellY(g, row);
  const pal::POINT box[5] = {{x, y}, {x + g.cellWidth, y}, {x + g.cellWidth, y + g.lineHeight},
                             {x, y + g.lineHeight}, {x, y}};
  dc->BeginPath();
  dc->Polyline(box, 5);
  dc->EndPath();
  dc->FillPath();
  dc->SetROP2(previous);
}

// The block cursor follows the text cursor while it is enabled.
void updateCursorBlock(EngineWindowLayer& layer) {
  TextGrid& g = layer.grid;
  int row = g.cursorRow;
  int column = g.cursorColumn;
  // After a full line the cursor stands one past the last column; the block is then shown at the
  // start of the next row, while the text cursor itself stays put.
  if (column > g.columns && row < g.rows) {
    row += 1;
    column = 1;
  }
  if (row == g.blockRow && column == g.blockColumn) return;
  // Row 0 means that no block is on the screen. Code that paints over the block zeroes it, since
  // inverting a painted cell would draw a new block instead of removing the old one.
  if (g.blockRow != 0) invertCell(layer, g.blockRow, g.blockColumn);
  g.blockRow = g.blockColumn = 0;
  if (g.blockEnabled) {
    invertCell(layer, row, column);
    g.blockRow = row;
    g.blockColumn = column;
  }
}

void blankGrid(TextGrid& g) {
  g.characters.fill(' ');
  g.attributes.fill(128);
}

// Colours last to the end of a line at most. Nothing scrolls here; putCharacter does that when a
// character follows, so a line end on the bottom row leaves the window as it is.
void newLine(TextGrid& g) {
  g.cursorRow += 1;
  g.cursorColumn = 1;
  setColours(g, kWhite, kBlack, false, 128);
}

// To be asked before gridCell is used for a cursor position, as control bytes can place the cursor
// outside the grid.
bool inGrid(int row, int column) { return row >= 1 && row <= kGridRows && column >= 1 && column <= kGridColumns; }

// The sixteen colours of a colour sample laid into the 8 x 8 pattern.
void makeSamplePattern(EngineWindowLayer& layer, int red, int green, int blue) {
  EngineWindowState& s = layer.windows;
  // Made once and kept; later samples overwrite its pixels.
  if (!s.patternDc && s.textDc) s.patternDc = std::shared_ptr<pal::Dc>(s.textDc->CreateCompatibleDc(8, 8));
  if (!s.patternDc) return;
  for (int m = 1; m <= 16; ++m) {
    // The thresholds fall from 48 to 1 in near-equal steps, which dithers a 0 to 100 part between
    // three levels. Red 25 reaches level 1 where the threshold is at least 25, in 8 of the 16
    // samples, while 0 and 100 give the same level in all of them.
    const int threshold = (818 - 50 * m) / 16;
    const int r = std::clamp((red + threshold) / 50, 0, 2);
    const int gr = std::clamp((green + threshold) / 50, 0, 2);
    const int b = std::clamp((blue + threshold) / 50, 0, 2);
    const pal::COLORREF colour = screenColour(9 * r + 3 * gr + b);
    // Each sample fills two by two pixels, spread over the tile.
    const int k = m - 1;
    // Each group of four starts one place further right than the one above: k = 4 lands at x = 2,
    // y = 2 and k = 7 wraps to x = 0. Samples with similar thresholds thus do not stand in
    // columns.
    const int x = 2 * ((k % 4 + k / 4) % 4);
    const int y = 2 * (k / 4);
    for (int dy = 0; dy < 2; ++dy)
      for (int dx = 0; dx < 2; ++dx) s.patternDc->SetPixel(x + dx, y + dy, colour);
  }
}

void fillWithPattern(EngineWindowLayer& layer, int left, int top, int right, int bottom) {
  pal::Dc* dc = layer.windows.textDc;
  const auto& pattern = layer.windows.patternDc;
  if (!dc || !pattern) return;
  // Tiling starts at the left and top of the area, and the last tiles are cut to fit: an area 20
  // wide takes tiles of 8, 8 and 4.
  for (int y = top; y < bottom; y += 8)
    for (int x = left; x < right; x += 8)
      dc->BitBlt(x, y, std::min(8, right - x), std::min(8, bottom - y), *pattern, 0, 0, pal::SRCCOPY);
}

// Draws from the front of the run, so a caller that wants a later part must move it there first.
void drawRunText(EngineWindowLayer& layer, int x, int y, int length, bool menuArea) {
  TextGrid& g = layer.grid;
  pal::Dc* dc = layer.windows.textDc;
  if (!dc || length <= 0) return;
  const int text = menuArea ? g.menuTextColour : g.textColour;
  const int fill = menuArea ? g.menuFillColour : g.fillColour;
  fillPixels(dc, x, y, x + length * g.cellWidth, y + g.lineHeight, fill);
  std::u16string wide;
  // Each byte becomes the UTF-16 unit of the same value, which reads the run as Latin-1.
  for (int i = 0; i < length; ++i) wide += static_cast<char16_t>(g.run[static_cast<size_t>(i)]);
  dc->SetBkMode(pal::TRANSPARENT);
  dc->SetTextColor(screenColour(text));
  dc->SetTextAlign(pal::TA_LEFT | pal::TA_TOP);
  if (g.fonts[static_cast<size_t>(g.fontIndex)].font) dc->SelectObject(g.fonts[static_cast<size_t>(g.fontIndex)].font);
  dc->TextOutW(x, y, wide.data(), length);
  if (g.underline)
    fillPixels(dc, x, y + g.lineHeight - 1, x + length * g.cellWidth, y + g.lineHeight, text);
}

void blitImage(EngineWindowLayer& layer, const std::shared_ptr<pal::Dc>& image, int x, int y, int size) {
  if (layer.windows.textDc && image) layer.windows.textDc->BitBlt(x, y, size, size, *image, 0, 0, pal::SRCCOPY);
}

void drawDivider(EngineWindowLayer& layer, int colour) {
  TextGrid& g = layer.grid;
  pal::Dc* dc = layer.windows.textDc;
  if (!dc || g.dividerColumn <= 0) return;
  pal::LOGBRUSH brush{};
  brush.lbColor = screenColour(colour);
  pal::HPEN pen = pal::ExtCreatePen(pal::PS_GEOMETRIC | pal::PS_ENDCAP_FLAT, static_cast<pal::DWORD>(g.cellWidth),
                                    &brush, 0, nullptr);
  pal::HGDIOBJ previous = dc->SelectObject(pen);
  // The pen is as wide as a cell and centred on its column: with 8 pixel cells, column 30 gives x
  // = 246 and covers 242 to 250, just where cellX puts that column. The line ends above the bottom
  // row, which flushTextRun does not divide either.
  const int x = g.cellWidth * (g.dividerColumn - 1) + g.cellWidth / 2 + 10;
  dc->MoveToEx(x, -1, nullptr);
  dc->LineTo(x, (g.rows - 2) * g.lineHeight - 1);
  dc->SelectObject(previous);
}

void clearToEndOfLine(EngineWindowLayer& layer) {
  TextGrid& g = layer.grid;
  // The cursor can stand at column 0 after byte 28 has wrapped.
  const int from = std::max(g.cursorColumn, 1);
  fillPixels(layer.windows.textDc, cellX(g, from), cellY(g, g.cursorRow), g.columns * g.cellWidth + kTextMargin,
             cellY(g, g.cursorRow) + g.lineHeight, kBlack);
  for (int c = from; c <= kGridColumns; ++c) {
    // A cursor row outside the grid is blackened on the screen, but there are no cells to blank.
    if (!inGrid(g.cursorRow, c)) break;
    g.characters[static_cast<size_t>(gridCell(g.cursorRow, c))] = ' ';
    g.attributes[static_cast<size_t>(gridCell(g.cursorRow, c))] = 128;
  }
  if (g.blockRow == g.cursorRow && g.blockColumn >= from) g.blockRow = g.blockColumn = 0;
}

// Step 3 of a byte: a character of the run.
void putCharacter(EngineWindowLayer& layer, uint8_t b) {
  TextGrid& g = layer.grid;
  // Scrolling waits until a character needs the row. A replay must not scroll, since scrolling
  // itself calls for a replay.
  if (g.recording) {
    scrollTextWindow(layer);
    g.resized = false;
  }
  // The character would land at cursorColumn + runLength. With 80 columns, a cursor at 1 and 80
  // characters waiting, that is 81, so the run is written out and the text goes on in the next
  // row.
  if (g.runLength + g.cursorColumn > g.columns) {
    flushTextRun(layer);
    g.cursorRow += 1;
    g.cursorColumn = 1;
    if (g.recording) scrollTextWindow(layer);
  }
  g.run[static_cast<size_t>(g.runLength++)] = b;
  // Flushed as soon as it is full, so the next write stays inside the buffer; the cursor has moved
  // on and the text continues without a gap.
  if (g.runLength > kRunCapacity - 1) flushTextRun(layer);
}

}  // namespace

TextGrid::TextGrid() { blankGrid(*this); }

void selectTextFont(EngineWindowLayer& layer, int index) {
  TextGrid& g = layer.grid;
  g.fontIndex = std::clamp(index, 0, 1);
  const TextWindowFont& f = g.fonts[static_cast<size_t>(g.fontIndex)];
  if (f.font && f.cellWidth > 0 && f.lineHeight > 0) {
    g.cellWidth = f.cellWidth;
    g.lineHeight = f.lineHeight;
    g.ascent = f.ascent;
    g.halfDescent = f.descent / 2;
    if (layer.windows.textDc) layer.windows.textDc->SelectObject(f.font);
  } else {
    // Fixed measures for a missing font keep the cell size above zero, which resizeTextWindow
    // needs for its divisions.
    g.lineHeight = 16;
    g.ascent = 3;
    g.cellWidth = 8;
    g.halfDescent = 3;
  }
  g.halfCellWidth = g.cellWidth / 2;
}

void writeTextWindow(EngineWindowLayer& layer, std::span<const uint8_t> bytes) {
  if (!textWindowExists(layer)) return;
  // A sequence begun by 148 or 149 may be split over two calls, as its bytes wait in the run.
  for (uint8_t b : bytes) putTextWindowChar(layer, b);
}

void putTextWindowChar(EngineWindowLayer& layer, uint8_t b) {
  if (!textWindowExists(layer)) return;
  TextGrid& g = layer.grid;
  // Bytes 148 and 149 never enter a run as characters, so one in front marks an unfinished
  // sequence. This is tested before the printable range because the bytes that follow may be
  // printable. They carry column and row raised by 8: 148, 18, 13 moves to column 10, row 5.
  if (g.runLength >= 1 && g.runLength <= 2 && g.run[0] == 148) {
    g.run[static_cast<size_t>(g.runLength++)] = b;
    if (g.runLength == 2) {
      g.cursorColumn = b - 8;
    } else {
      g.cursorRow = b - 8;
      g.runLength = 0;
    }
    return;
  }
  // A colour sample: three more bytes, each a colour part raised by 8. They are moved over the
  // lead byte and flushed as three cells of attribute 149, so the grid holds what a replay needs
  // to send the sequence again.
  if (g.runLength >= 1 && g.runLength <= 3 && g.run[0] == 149) {
    g.run[static_cast<size_t>(g.runLength++)] = b;
    if (g.runLength == 4) {
      g.fillColour = kBlack;
      g.run[0] = g.run[1];
      g.run[1] = g.run[2];
      g.run[2] = g.run[3];
      g.runLength = 3;
      g.underline = false;
      g.attribute = 149;
      flushTextRun(layer);
      g.textColour = kYellow;
      g.attribute = 158;
    }
    return;
  }
  if (b >= 32 && b <= 127) {
    putCharacter(layer, b);
    return;
  }
  // What is waiting belongs to the old colours and position, so it goes out before this byte
  // changes them.
  flushTextRun(layer);
  switch (b) {
    case 0: break;
    case 1: setColours(g, kDarkGreen, kBlack, false, 1); break;
    case 3:
    case 10: newLine(g); break;
    case 4:
    case 5:
    case 6:
      // The characters that follow are not written as text: flushTextRun draws images for these
      // attributes.
      g.fillColour = kBlack;
      g.underline = false;
      g.attribute = b;
      break;
    case 8:
      // Steps back without erasing, from column 1 to the end of the row above.
      if (g.cursorColumn > 1) {
        g.cursorColumn -= 1;
      } else {
        g.cursorColumn = g.columns;
        if (g.cursorRow > 0) g.cursorRow -= 1;
      }
      break;
    case 28:
      g.cursorColumn += 1;
      if (g.cursorColumn > g.columns) {
        g.cursorColumn = 0;
        g.cursorRow += 1;
        scrollTextWindow(layer);
      }
      break;
    case 31: g.cursorRow -= 1; break;
    case 128: setColours(g, kWhite, kBlack, false, 128); break;
    case 129: setColours(g, kBlack, kWhite, false, 129); break;
    case 133: setColours(g, kBlack, kMagenta, false, 133); break;
    case 134: setColours(g, kYellow, kBlack, true, 134); break;
    case 135: setColours(g, kMagenta, kBlack, true, 135); break;
    case 136:
    case 137: setColours(g, kRed, kBlack, false, b); break;
    case 139: setColours(g, kGreen, kBlack, false, 139); break;
    case 141: setColours(g, kCyan, kBlack, false, 141); break;
    case 142: setColours(g, kMagenta, kBlack, false, 142); break;
    case 143: setColours(g, kWhite, kBlue, false, 143); break;
    case 144: setColours(g, kWhite, kBlack, true, 144); break;
    case 145: clearToEndOfLine(layer); break;
    case 146:
      drawPendingDivider(layer);
      clearMenuBar(layer);
      clearTextWindow(layer);
      break;
    case 147:
      if (layer.windows.surface) layer.windows.surface->ClearToBackground();
      break;
    case 148:
    case 149:
      g.run[0] = b;
      g.runLength = 1;
      break;
    case 157: setColours(g, kBlack, kYellow, false, 157); break;
    case 158: setColours(g, kYellow, kBlack, false, 158); break;
    default:
      // High bytes without a meaning of their own are printed; control bytes below 32 that are not
      // listed are dropped.
      if (b >= 128) putCharacter(layer, b);
      break;
  }
}

void flushTextRun(EngineWindowLayer& layer) {
  if (!textWindowExists(layer)) return;
  TextGrid& g = layer.grid;
  pal::Dc* dc = layer.windows.textDc;
  if (layer.windows.surface) layer.windows.surface->Flush();
  const int length = g.runLength;
  if (length > 0) {
    const int x = cellX(g, g.cursorColumn);
    const int y = cellY(g, g.cursorRow);
    if (g.recording) {
      // Looks at the attribute still stored from the old text, so it has to come before the loop
      // that overwrites it.
      if (g.cursorColumn == 1 && inGrid(g.cursorRow, 1) &&
          g.attributes[static_cast<size_t>(gridCell(g.cursorRow, 1))] <= 5)
        fillPixels(dc, 0, y, 10, y + g.lineHeight, kBlack);
      for (int i = 0; i < length; ++i) {
        const int column = g.cursorColumn + i;
        if (!inGrid(g.cursorRow, column)) continue;  // nothing is stored outside the grid
        g.characters[static_cast<size_t>(gridCell(g.cursorRow, column))] = g.run[static_cast<size_t>(i)];
        g.attributes[static_cast<size_t>(gridCell(g.cursorRow, column))] = g.attribute;
      }
    }
    // The run is about to cover the block, so it is forgotten rather than inverted back.
    if (g.blockRow == g.cursorRow && g.blockColumn >= g.cursorColumn && g.blockColumn < g.cursorColumn + length)
      g.blockRow = g.blockColumn = 0;
    const TextWindowFont& font = g.fonts[static_cast<size_t>(g.fontIndex)];
    switch (g.attribute) {
      case 1:
        if (g.dividerColumn > 0) drawDivider(layer, g.menuFillColour);
        break;
      case 4:
      case 5:
        // One image is drawn at the first cell, however long the run is.
        fillPixels(dc, x, y, x + g.cellWidth, y + g.lineHeight, kBlack);
        blitImage(layer, font.markImages[g.attribute == 4 ? 0 : 1], x, y, g.lineHeight);
        break;
      case 6: {
        // Only the last letter counts and its image stands in its own cell: "C" takes
        // smallImages[2]. Letters beyond N draw nothing.
        const uint8_t letter = g.run[static_cast<size_t>(length - 1)];
        if (letter >= 'A' && letter <= 'N')
          blitImage(layer, font.smallImages[static_cast<size_t>(letter - 'A')], x + (length - 1) * g.cellWidth, y,
                    g.lineHeight);
        break;
      }
      case 149: {
        // Takes the offset of 8 off again: bytes 108, 8, 33 mean 100, 0, 25.
        makeSamplePattern(layer, g.run[0] - 8, g.run[1] - 8, g.run[2] - 8);
        g.fillMode = 0;
        fillWithPattern(layer, x, y, x + 3 * g.cellWidth, y + g.lineHeight);
        g.fillMode = 1;
        break;
      }
      default: {
        const bool divided = g.dividerColumn > 0 && g.cursorRow < g.rows;
        // Cells left of the divider take the menu colours: with the divider at 30, the cursor at
        // 25 and 10 characters, 5 are menu cells and 5 are text. The rest is then moved to the
        // front of the run, which loses nothing because the grid has been filled above.
        const int menuCells = divided ? std::clamp(g.dividerColumn - g.cursorColumn, 0, length) : 0;
        if (menuCells > 0) {
          drawRunText(layer, x, y, menuCells, true);
          std::memmove(g.run.data(), g.run.data() + menuCells, static_cast<size_t>(length - menuCells));
          drawRunText(layer, x + menuCells * g.cellWidth, y, length - menuCells, false);
        } else {
          drawRunText(layer, x, y, length, false);
        }
        break;
      }
    }
    g.cursorColumn += length;
    g.runLength = 0;
  }
  if (dc) dc->GdiFlush();
  redrawReadoutBitmaps(layer);
}

void scrollTextWindow(EngineWindowLayer& layer) {
  if (!textWindowExists(layer)) return;
  TextGrid& g = layer.grid;
  // The number of rows the cursor is below the last one: row 27 of 25 scrolls by 2.
  int count = g.cursorRow - g.rows;
  // After a resize, a cursor at the start of a line is allowed one row below the last before
  // anything scrolls.
  if (g.resized && g.cursorColumn == 1) count -= 1;
  if (count < 1) return;
  g.cursorRow -= count;
  if (g.blockRow != 0) g.blockRow -= count;
  constexpr int kScrolledRows = 40;
  // With more than 40 rows to scroll nothing is left to move, and the difference below would be
  // negative before its cast to size_t.
  if (count < kScrolledRows) {
    const size_t cells = static_cast<size_t>((kScrolledRows - count) * kGridColumns);
    std::memmove(g.characters.data(), g.characters.data() + count * kGridColumns, cells);
    std::memmove(g.attributes.data(), g.attributes.data() + count * kGridColumns, cells);
  }
  fillWindowBlack(layer);
  redrawTextWindow(layer);
}

void redrawTextWindow(EngineWindowLayer& layer) {
  if (!textWindowExists(layer)) return;
  TextGrid& g = layer.grid;
  // The replay runs through the same cursor and colour state as new text, so both are saved here
  // and put back at the end.
  const int row = g.cursorRow;
  const int column = g.cursorColumn;
  const uint8_t attribute = g.attribute;
  const int text = g.textColour;
  const int fill = g.fillColour;
  const bool underline = g.underline;
  // Keeps the replay from storing cells and from scrolling.
  g.recording = false;
  const int lastRow = std::min<int>(g.rows, kGridRows);
  for (int r = 1; r <= lastRow; ++r) {
    g.cursorRow = r;
    g.cursorColumn = 1;
    // No stored attribute is 32, so the first cell of each row sends its own attribute and no
    // colours carry over from the row above.
    uint8_t previous = 32;
    for (int c = 1; c <= g.columns; ++c) {
      const uint8_t cellAttribute = g.attributes[static_cast<size_t>(gridCell(r, c))];
      if (cellAttribute != previous) putTextWindowChar(layer, cellAttribute);
      previous = cellAttribute;
      putTextWindowChar(layer, g.characters[static_cast<size_t>(gridCell(r, c))]);
    }
    // The rest of the row must be painted before cursorRow moves on.
    flushTextRun(layer);
  }
  g.cursorRow = row;
  g.cursorColumn = column;
  g.attribute = attribute;
  g.textColour = text;
  g.fillColour = fill;
  g.underline = underline;
  g.recording = true;
  updateCursorBlock(layer);
}

void showTextCursorBlock(EngineWindowLayer& layer, bool shown) {
  if (!textWindowExists(layer)) return;
  layer.grid.blockEnabled = shown;
  updateCursorBlock(layer);
}

void clearTextWindow(EngineWindowLayer& layer) {
  if (!textWindowExists(layer)) return;
  TextGrid& g = layer.grid;
  fillWindowBlack(layer);
  g.cursorRow = 1;
  g.cursorColumn = 1;
  g.attribute = 128;
  g.blockRow = g.blockColumn = 0;
  blankGrid(g);
}

void resizeTextWindow(EngineWindowLayer& layer, int32_t width, int32_t height) {
  if (!textWindowExists(layer)) return;
  TextGrid& g = layer.grid;
  // A call made while a resize is running is ignored, and so is one before a font has given the
  // cells a width.
  if (g.resizing || g.cellWidth == 0) return;
  g.resizing = true;
  if (width == 0) width = g.columns * g.cellWidth + kTextMargin;
  selectTextFont(layer, 0);
  // The second font is taken when a full line in the first is too wide. The column count stays the
  // same either way.
  if ((width - kTextMargin) / g.cellWidth < kGridColumns) selectTextFont(layer, 1);
  g.columns = kGridColumns;
  // Height 0 keeps the row count and not the pixel height, as it is worked out with the font just
  // chosen.
  if (height == 0) height = (g.rows - 1) * g.lineHeight + 3;
  // Undoes the height formula: 25 rows of 16 pixels are 387 high, (387 - 4) / 16 is 23, and adding
  // 2 gives 25 again. The result is held between 8 and 40 rows.
  const int d = (height - 4) / g.lineHeight;
  g.rows = static_cast<int16_t>(d < 6 ? 8 : std::clamp(d + 2, 8, 40));
  const int wantWidth = kGridColumns * g.cellWidth + kTextMargin;
  const int wantHeight = (g.rows - 1) * g.lineHeight + 3;
  EngineWindowState& s = layer.windows;
  if (s.textClientWidth != wantWidth || s.textClientHeight != wantHeight) {
    s.textClientWidth = wantWidth;
    s.textClientHeight = wantHeight;
    // Tells the next scrollTextWindow about the new size; putCharacter clears it with the first
    // character recorded.
    g.resized = true;
  }
  g.resizing = false;
}

void setTextWindowRows(EngineWindowLayer& layer, int32_t rows) {
  if (!textWindowExists(layer)) return;
  resizeTextWindow(layer, 0, (rows - 1) * layer.grid.lineHeight + 3);
}

// Gives the lower right corner of the cell, or its middle with centre set. With cells of 8 by 16,
// row 2 and column 1 give 18, 16, or 14, 8 for the middle.
void cellToPixel(const EngineWindowLayer& layer, bool centre, float row, float column, int32_t& x, int32_t& y) {
  const TextGrid& g = layer.grid;
  x = static_cast<int32_t>(column * static_cast<float>(g.cellWidth) + 10.0f);
  y = static_cast<int32_t>((row - 1.0f) * static_cast<float>(g.lineHeight));
  if (centre) {
    x -= g.halfCellWidth;
    y -= g.lineHeight / 2;
  }
}

void pixelToCell(const EngineWindowLayer& layer, int32_t x, int32_t y, int32_t& row, int32_t& column) {
  const TextGrid& g = layer.grid;
  // Points outside the text go to the nearest column or row, and the lower limit of 1 on the cell
  // size avoids a division by zero. With cells of 8 by 16, the point 14, 8 is column 1, row 2.
  column = std::clamp((x - 10) / std::max(g.cellWidth, 1) + 1, 1, static_cast<int>(g.columns));
  row = std::clamp(y / std::max(g.lineHeight, 1) + 2, 1, static_cast<int>(g.rows));
}

void textCellWidth(const EngineWindowLayer& layer, int32_t& width, int32_t& margin) {
  width = layer.grid.cellWidth;
  margin = kTextMargin;
}

int32_t textCursorRow(const EngineWindowLayer& layer) { return layer.grid.cursorRow; }

void setDividerColumn(EngineWindowLayer& layer, int32_t column) {
  if (!textWindowExists(layer)) return;
  layer.grid.dividerColumn = column;
  // The line is not drawn until drawPendingDivider runs, though flushTextRun divides its colours
  // at the new column from now on. A column of 0 or less means no divider.
  layer.grid.dividerPending = true;
}

void drawPendingDivider(EngineWindowLayer& layer) {
  if (!textWindowExists(layer)) return;
  if (!layer.grid.dividerPending) return;
  drawDivider(layer, layer.grid.menuFillColour);
  layer.grid.dividerPending = false;
}

}  // namespace engine
