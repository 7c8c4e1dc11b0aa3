#pragma once
// Front-end entries of the plotting styles (engine/plot_output/style_sets.h)
// that the plotting-style table of the defaults edits and a view draws with:
// new styles and their rows, a style put in the process-wide list in place of
// its namesake, freeing, and the style of an output object.
#include <cstdint>
#include <string_view>

namespace engine {

struct EngineContext;
struct EngineView;
struct StyleSet;

// A new style of the name with its default row (types 41..79, pen 10101).
StyleSet* engineNewPlotStyle(std::string_view name);
// Appends a row: pen penLow + 100 penHigh, the items a selection text picks
// or, without one, those of the line type code.
void engineAddPlotStyleRow(StyleSet* style, std::string_view selection, int16_t code, int16_t penLow,
                           int16_t penHigh, float width, int16_t pattern);
// Puts the style in the list in place of the style of its name and answers
// that one (the caller's to free); null when the name was new.
StyleSet* engineReplacePlotStyle(StyleSet* style);
// Returns the style's rows to the free list; the style keeps its name.
void engineFreePlotStyleRows(StyleSet* style);
// Frees a style that is not in the list; the pointer becomes null.
void engineFreePlotStyle(StyleSet** style);

// The style an output object draws with (null: none chosen).
StyleSet* engineViewPlotStyle(const EngineView* view);
// Sets the output object's style name text.
void engineSetViewPlotStyleName(EngineView* view, std::string_view name);
// When `from` is the output object's style: switches it to `to`, or without
// one to the first other style of the list, and takes that style's name.
// True when it switched.
bool engineSwitchViewPlotStyle(EngineContext* workspace, EngineView* view, const StyleSet* from, StyleSet* to);

}  // namespace engine
