#pragma once
// The frames of file windows and the outlines of images on a plot context:
// the item output draws them for FILEWIN items, and for images while the
// drawing is simplified.
#include <cstdint>

namespace engine {

struct EngineView;
struct Item;
struct PlotContext;

// What a frame drawing carries between calls: whether an image's outline is
// still to be drawn, and the pen of the file windows' labels.
struct FileWindowFrameState {
  uint8_t imageOutline = 1;
  int32_t labelPen = 1;
};

// Draws the frame of a file window (kind 13) or the outline of an image
// (kind 12) with the pen code `mode`: the outer frame, a file window's inner
// frame at its margins, its anchor mark and label and a table's rule lines.
// The item is not consumed. Defined in engine/scan with the plot symbol
// size it needs (this folder lies below it).
void drawFileWindowFrame(EngineView* view, PlotContext* plot, FileWindowFrameState* state, const Item& item,
                         int32_t mode);

// The label of a file window by its type: "Print item 3", "Page 2",
// "filetype 11 # 4" and so on.
const char* fileWindowTypeName(int32_t type);

}  // namespace engine
