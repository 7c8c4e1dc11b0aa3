#pragma once
// Front-end entries a view uses to write the plot command that reproduces
// what it shows: its selection filter as option text, and the plotting
// style it draws with among the engine's named styles.
#include <string>

namespace engine {

struct EngineContext;
struct EngineView;
struct StyleSet;

// The view's selection filter written as command options (kind words,
// categories, graphics word; lengths in the workspace's units), with the
// filter's construction and mask flags held off for the call. False (and
// an empty text) without a view.
bool engineGetViewOptionText(EngineContext* workspace, EngineView* view, std::string* text);

// The head of the engine's list of named plotting styles (null when none).
StyleSet* enginePlottingStyles();
// The plotting style selected for the view; null for the view's own.
StyleSet* engineViewPlottingStyle(const EngineView* view);

}  // namespace engine
