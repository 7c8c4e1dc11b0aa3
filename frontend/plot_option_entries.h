#pragma once
// Front-end entries a view uses to write the plot command that reproduces
// what it shows: its selection filter as option text, and the plotting
// style it draws with among the engine's named styles.
#include <string>
#include <string_view>

namespace engine {

struct EngineContext;
struct EngineView;
struct StyleSet;

// The view's selection filter written as command options (kind words,
// categories, graphics word; lengths in the workspace's units), with the
// filter's construction and mask flags held off for the call. False (and
// an empty text) without a view.
bool engineGetViewOptionText(EngineContext* workspace, EngineView* view, std::string* text);

// The engine's print-preview switch: set (1) or cleared (0) by the print
// dialog around the plot command lines of its sheets and by its preview.
// No lock.
void engineSetPreviewMode(int flag);
int enginePreviewMode();

// The head of the engine's list of named plotting styles (null when none).
StyleSet* enginePlottingStyles();
// The plotting style selected for the view; null for the view's own.
StyleSet* engineViewPlottingStyle(const EngineView* view);

// A new plotting style of the name (with the default entry of the user line
// types), not yet listed; the caller owns it.
StyleSet* engineNewLegendList(std::string_view name, bool outputOnly);
// Adds an entry to a style: with a selection text the items it selects,
// else the lines of the line type; pen = penLow + 100 * penHigh.
void engineAddLegendRow(StyleSet* style, std::string_view selection, int code, int penLow, int penHigh, float width,
                        int pattern);
// Lists the record, in place of a listed one of the same name (exact), and
// makes it the current style. Answers the replaced record, which the caller
// frees with engineFreePlottingStyle, or null.
StyleSet* engineInsertPlottingStyle(StyleSet* record);
// Moves the view (and the application's current style) off the record: the
// replacement, or the first other listed style, takes its place. True when
// the record was in use there.
bool engineReleasePlottingStyle(EngineContext* workspace, EngineView* view, const StyleSet* record,
                                StyleSet* replacement);
// Takes a listed record out of the list and frees it.
void engineRemovePlottingStyle(StyleSet* record);
// Frees a record that is not listed.
void engineFreePlottingStyle(StyleSet* record);

}  // namespace engine
