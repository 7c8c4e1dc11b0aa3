#pragma once
// GOLAYER, HIDELAYER and SHOWLAYER: the commands that put the view's work
// into a layer and reset layers, mostly from the programs that build a
// parametric design.
//
// GOLAYER finds a layer by its name (the higher number wins when two share
// it; a name beginning ':' that starts with a layout layer path such as
// ":DIE" is that layout layer), makes it when missing (below 100 layers) and
// enters its work section: the last "U<n>" section of the layer, or the next
// one when that is full (items above 199.99), a new one placed at 150.00 or
// after the layer's last item. EMPTY frees the layer's items first. A locked
// layer is entered but answers "LALOCK" and keeps its items.
//
// HIDELAYER and SHOWLAYER empty the layer of the ITEm number (0: the main
// design's user section ":S:U") and give it class 99, respectively the CLAss
// value when it is 1..99; the items are kept for undo.
#include <string>

#include "engine/dispatch/dispatcher.h"

namespace engine {

struct EngineContext;
struct EngineView;
struct ItemTreeNode;
struct SectionCursor;

// What goLayer found or did.
enum GoLayerResult {
  kGoLayerNotPossible = 0,  // not found (or not creatable), or its path does not resolve
  kGoLayerEntered = 1,      // entered (or, when asking, the layer is empty)
  kGoLayerHasItems = 2,     // asking only: the layer holds items
  kGoLayerLocked = 3,       // the layer is locked (entered all the same)
};

// Mode 1 enters the layer named so, mode 2 empties it first, mode 0 or below
// only asks. New layers get the class.
int goLayer(EngineContext* workspace, EngineView* view, const std::string& name, int mode, int sectionClass);

// The work section of the layer the cursor points at, made when missing
// (for a layout layer inside its "GEOM" section, "GEOM2" for "FSTRIP").
ItemTreeNode* chooseWorkSection(EngineContext* workspace, const SectionCursor& cursor, bool layoutLayer);

void goLayerCommand(const CommandCall& call);
void hideLayerCommand(const CommandCall& call);
void showLayerCommand(const CommandCall& call);

// Adds GOLAYER, HIDELAYER and SHOWLAYER to the command handlers.
void addLayerCommandHandlers(CommandHandlers& table);

}  // namespace engine
