#pragma once
// The drawing-size commands of a workspace and the copy of rebuilt layers:
//   ASIZE v, TSIZE v  set "ASIZE" / "TSIZE" (on a canvas with a current part
//                     "STDR.P<n>.ASIZE" / ".TSIZE");
//   DSIZE v           sets "DSIZE" and the size fields of the workspace's
//                     dimension style, with EXTGAP, EXTLEN and SWIDth the
//                     extension gap, extension length and line width (on a
//                     canvas with a current part only "STDR.P<n>.DSIZE", and
//                     only for a size above 0.005);
//   PASTEINIT [DN p q] replaces the workspace's layer sections by the layers
//                     of the root section "REBUILD", or with DN those of
//                     ":PASTE:P<p>" into the part sub-sections "P<q>".
// The workspace-wide sizes are kept for undo while the command records; a
// failure of that save is cleared and the value is set regardless.
//
// Scaled sizes: while the dimension style's relative-scaling flag is set its
// scaled fields are per 1000 of the design's larger extent; otherwise they
// equal the plain sizes.
#include <string>

namespace engine {

struct CommandHandlers;

struct CommandCall;
struct EngineContext;
struct ItemTreeNode;

void asizeCommand(const CommandCall& call);
void tsizeCommand(const CommandCall& call);
void dsizeCommand(const CommandCall& call);
void pasteInitCommand(const CommandCall& call);

// The dimension style's size and scaled size from "DSIZE" (unchanged when
// the variable does not exist); the gap, length and width are not touched.
void refreshDimensionSize(EngineContext* workspace);
// The text style's size from "TSIZE"; 1 when the variable was read, else 0
// and the size unchanged.
int refreshTextSize(EngineContext* workspace);

// "S" for layer 0, else "O" and the layer number.
std::string rebuildLayerName(int layer);
// The root-level section of that layer's name, or null.
ItemTreeNode* findRebuildLayerSection(EngineContext* workspace, int layer);

// After undo gave "DSIZE" (dimension true) or "TSIZE" its old value back:
// the sizes derived from it follow (the engine's services' size restore).
void restoreDerivedSizes(EngineContext* workspace, bool dimension);

void addDrawingSizeCommandHandlers(CommandHandlers& table);

}  // namespace engine
