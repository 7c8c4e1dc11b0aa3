#pragma once
// The marks of one line or Bezier that a view's display settings ask for,
// drawn after the items: a label, point marks at its ends, centre and
// middle, a cross at the centre of nearly full circles and a direction
// arrow. The item plotter's marks pass calls it for every line it visits.
//
// Interim: the point marks, the item label and the direction arrow are drawn
// with the plot context's symbols (a small cross for a point mark, the angle
// arrow for the direction) and the label as a plain text at the middle of
// the item, until the marked-point, label and arrow drawings exist.
#include <cstdint>
#include <string>

namespace engine {

struct DisplaySettings;
struct EngineView;
struct Item;
struct PlotContext;

// The line type of lines that get no marks besides the border segments'.
inline constexpr int16_t kUnmarkedLineType = 99;
// Sweeps beyond this (three quarters of a turn) show their centre cross.
inline constexpr float kArcCentreSweep = 4.712378978729248f;

// Draws the marks of a LINE or BEZIER item (other kinds: nothing); the item
// is not consumed. labelText and labelDepth are the section path and depth
// the caller prepared; pen is the item's pen modulo 100.
void drawLineMarks(EngineView* view, PlotContext* plot, const DisplaySettings& settings, const Item& item,
                   const std::string& labelText, int labelDepth, int32_t pen);

}  // namespace engine
