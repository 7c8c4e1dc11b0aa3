#pragma once
// Front-end entries the open-document path runs after a design has opened:
// counting the double lines of a converted sketch, and refreshing the
// section bookkeeping of a design read from a PostScript file. Each takes
// the engine lock with the workspace current.
namespace engine {

struct EngineContext;

// The number of line items of line type 99 longer than 0.005 in the
// workspace (sections walked with the walk's usual rules). 0 without a
// workspace or items.
int engineCountType99Lines(EngineContext* workspace);

// Modes 0 to 2 bring the boxes of every section of the workspace's item
// tree up to date; other modes do nothing.
void engineRefreshSections(EngineContext* workspace, int mode);

}  // namespace engine
