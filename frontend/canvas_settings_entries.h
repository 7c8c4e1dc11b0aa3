#pragma once
// The front end's entries that give a canvas its workspace settings: whether
// the part spacing, sheet and nesting groups are present, the nesting group
// read back and written in its stored form, and the test whether a canvas
// saved with the older construction-line types needs its part references
// converted as it loads.
//
// A null workspace answers false or an empty group and changes nothing.
#include <cstdint>
#include <vector>

#include "engine/layouts/nesting_params.h"

namespace engine {

struct EngineContext;
struct EngineView;

// The workspace-wide nesting settings: "STDR.VLOTO.ROTYP", "FITYP", "PRTYP",
// "STDR.VLOTO.STRAT", the nesting flag "STDR.VLOT" and the job quantity
// "STDR.VLOTO.JBQ".
struct CanvasNesting {
  int32_t rotation = 0;
  int32_t fillDirection = 3;
  int32_t searchTime = 50;
  int32_t strategy = 0;
  int32_t nest = 1;
  float jobQuantity = 1.0f;
};

// The part spacing group counts as present when "STDR.GUTX" is defined.
bool engineCanvasHasPartSpacing(EngineContext* workspace);
// The sheet group counts as present when "STDR.SSIZEX" is defined.
bool engineCanvasHasSheet(EngineContext* workspace);
// Reads the nesting group; true when "STDR.VLOTO.ROTYP" is defined. The flag
// is 1 when "STDR.VLOT" is above 0.005 or absent, else 0; the job quantity
// is 1 when absent. Missing members keep the record's values.
bool engineReadCanvasNesting(EngineContext* workspace, CanvasNesting* nesting);
// Writes the six variables in their stored form: rotation and fill direction
// as absolute values (fill direction 2 becomes 3), a search time below 10 as
// 0 and above 100 as 100, the job quantity at least 1 in size with its sign
// kept, and the flag as 0 or 1.
void engineWriteCanvasNesting(EngineContext* workspace, const CanvasNesting& nesting);
// The stored form engineWriteCanvasNesting gives a record.
CanvasNesting normalisedCanvasNesting(const CanvasNesting& nesting);

// True when the workspace has canvas parts, no construction line of a type
// other than 31 lies inside a part section ("P" and a part number 1..the part
// count), and some construction line outside the part sections has a type
// other than 31 and 35.
bool engineNeedsPartReferenceUpgrade(EngineContext* workspace);

// The parts placed on the sheets of the layout part with the ordinal, as
// ordinals, each once, in the order of their first placement (sheet by
// sheet, each sheet's "N<i>P<j>" sections in item-number order); their
// number. 0, with the list emptied, when the part's "STDR.P<n>.NSHEET" is 0
// or undefined or there is no parts container. The list may be null.
int32_t engineLayoutSheetParts(EngineContext* workspace, int32_t ordinal, std::vector<int32_t>* ordinals = nullptr);
// The sheets of the job of the part with the ordinal are shown: its master's
// part section stands in the parts container below the hidden class.
bool engineLayoutShown(EngineContext* workspace, int32_t ordinal);
// The number of 3D views of the part with the number ("STDR.P<n>.V3D"); 0
// when undefined.
int32_t enginePartViewCount(EngineContext* workspace, int32_t partNumber);

// Brings the workspace's parts cache up to the parts table it was loaded
// with: the part count ("STDR.NPARTS"), the current part ("STDR.IPART") and
// the cached box of every part. The part count.
int32_t engineSyncPartsCache(EngineContext* workspace);

// The nesting options of the job of the part with the live index, or with a
// live index of -1 (or a part in no job) the canvas-wide ones; the result of
// the read (getNestingParams). Locked.
bool engineGetJobNestingParams(EngineContext* workspace, int32_t liveIndex, NestingOptions* options);
// Writes them normalised for that job or canvas-wide (setNestingParams).
// Locked.
bool engineSetJobNestingParams(EngineContext* workspace, int32_t liveIndex, const NestingOptions& options);

// The jobs whose sheets have an edge: 0 none, 1 only hidden ones, 2 only
// shown ones, 3 both. A job counts as shown while its master's part section
// in the parts container is not of the hidden class.
int32_t engineLayoutSummary(EngineContext* workspace);
// Shows or hides the job of every layout part that has a box; the number of
// jobs changed.
int32_t engineShowLayouts(EngineContext* workspace, EngineView* view, bool show);

}  // namespace engine
