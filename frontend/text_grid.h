#pragma once
// The text window as a character terminal: the interpreter's output bytes
// (characters and control codes) laid into a grid of 46 rows of 90 cells
// that remembers each character with its display attribute, drawn a run
// of characters at a time, scrolled, redrawn from memory and resized by
// rows. Every operation returns at once while the text window does not
// exist, which in this program is always.
//
// Cells: row r and column c count from 1; cell (r, c) spans x from
// (c - 1) cell width + 10 and y from (r - 2) line height, so row 1 lies
// above the client area.
#include <cstdint>
#include <span>

#include "frontend/engine_window_layer.h"

namespace engine {

void writeTextWindow(EngineWindowLayer& layer, std::span<const uint8_t> bytes);
void putTextWindowChar(EngineWindowLayer& layer, uint8_t b);
void flushTextRun(EngineWindowLayer& layer);
void redrawTextWindow(EngineWindowLayer& layer);
void clearTextWindow(EngineWindowLayer& layer);
// Shows the inverted block at the text cursor (typing) or takes it away.
void showTextCursorBlock(EngineWindowLayer& layer, bool shown);
void resizeTextWindow(EngineWindowLayer& layer, int32_t width, int32_t height);
void setTextWindowRows(EngineWindowLayer& layer, int32_t rows);
void scrollTextWindow(EngineWindowLayer& layer);
void cellToPixel(const EngineWindowLayer& layer, bool centre, float row, float column, int32_t& x, int32_t& y);
void pixelToCell(const EngineWindowLayer& layer, int32_t x, int32_t y, int32_t& row, int32_t& column);
void textCellWidth(const EngineWindowLayer& layer, int32_t& width, int32_t& margin);
int32_t textCursorRow(const EngineWindowLayer& layer);
void setDividerColumn(EngineWindowLayer& layer, int32_t column);
void drawPendingDivider(EngineWindowLayer& layer);
// Selects text font 0 or 1 with its images; without a usable font the
// metrics are line height 16, ascent 3, cell width 8, half descent 3.
void selectTextFont(EngineWindowLayer& layer, int index);

// The cell a grid position keeps (row 1..46, column 1..90).
inline int gridCell(int row, int column) { return (row - 1) * kGridColumns + (column - 1); }

}  // namespace engine
