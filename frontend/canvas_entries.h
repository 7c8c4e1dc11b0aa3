#pragma once
// The front end's entries for the settings and layout of a canvas (a
// workspace holding several designs as numbered parts): gutters and nesting
// settings, the names and sheets of parts, the part a section path or cursor
// lies in, the regions a canvas view redraws, and the canvas view's
// switches. The parts' own entries (counting, selecting, copy counts) are in
// part_entries.
//
// Parts are given by ordinal (the position among the undeleted parts, from
// 1) unless said otherwise. A null workspace answers 0, false or an empty
// text and changes nothing.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/base/point2d.h"
#include "engine/layers/layout_parts.h"  // getPartMaster

namespace engine {

struct DeviceArea;
struct EngineContext;
struct EngineView;
struct SectionCursor;

// "STDR.GUTX", "STDR.GUTY", "STDR.ESIZEX", "STDR.ESIZEY" (0 when undefined).
struct CanvasGutters {
  float x = 0.0f;
  float y = 0.0f;
  float edgeX = 0.0f;
  float edgeY = 0.0f;
};
CanvasGutters engineGetGutters(EngineContext* workspace);
void engineSetGutters(EngineContext* workspace, const CanvasGutters& gutters);

// The canvas's nesting settings: "STDR.VLOT" and the members ROTYP, FITYP,
// PRTYP, STRAT and JBQ of "STDR.VLOTO.".
struct NestingParams {
  float count = 0.0f;
  int32_t rotation = 0;
  int32_t fit = 0;
  int32_t priority = 0;
  int32_t strategy = 0;
  float batch = 0.0f;
};
void engineSetNestingParams(EngineContext* workspace, const NestingParams& params);

// The nesting settings of the part's master: its press ("STDR.P%d.DPRSN$")
// and "ROTYP", "FITYP", "PRTYP", "STRAT" of the master; false without one.
bool engineGetPartSheetInfo(EngineContext* workspace, int32_t ordinal, std::string* press, int32_t* rotation,
                            int32_t* fit, int32_t* priority, int32_t* strategy);

// The part's name ("STDR.P%d.NAME$") and, when fileName is given, its file
// name ("STDR.P%d.FNAME$"; for a named layout part its manufacturing file
// "<canvas>_<part>.MFG"); false when the part has no name.
bool engineGetPartNames(EngineContext* workspace, int32_t ordinal, std::string* name, std::string* fileName);
// "STDR.P%d.LNAME$" of the part's master; false without a master.
bool engineGetPartLayoutName(EngineContext* workspace, int32_t ordinal, std::string* name);
bool engineSetPartLayoutName(EngineContext* workspace, int32_t ordinal, std::string_view name);
// "STDR.P%d.GRAIN" of the part, else the design's "GRAIN".
int32_t engineGetPartGrain(EngineContext* workspace, int32_t ordinal);

// The box of the ":SHEET" section; false when there is none.
bool engineSheetBox(EngineContext* workspace, BoundingBox* box);

// The part number in a section path: past the first two characters (three
// when it starts ":S") the next ":" must be followed by "P" and a number
// above 0 (":S1:P3:L1" gives 3); otherwise 0, the design itself.
int32_t parsePartRef(std::string_view path);
// The ordinal of the part a section path names, 0 for the design itself.
int32_t enginePartOrdinalAtPath(EngineContext* workspace, std::string_view path);
// The ordinal of the part the cursor's section lies in (its path from the
// workspace's root).
int32_t enginePartOrdinalOfCursor(EngineContext* workspace, const SectionCursor& cursor);

// Adds the box of the part (ordinal 1 to 251) to the view's pending redraw
// region; nothing for a null argument, another ordinal or a part beyond the
// part count.
void engineAddPartRedrawBox(EngineContext* workspace, EngineView* view, int32_t ordinal, BoundingBox* region);
// For a canvas with parts (workspace mode 1) and a view: grows a plot hint's
// box (design units) by 5 pixels, to at least 30 pixels each way, by the
// label band above it when the view frames its parts, and by one unit of the
// view. Other workspaces leave the box as it is.
void enginePlotHintBox(EngineContext* workspace, EngineView* view, const DeviceArea* area, BoundingBox* box);

// The canvas view's part-detach switch and the part-undo switch of the
// workspace, passed through unchanged.
int32_t engineGetPartDetach(EngineContext* workspace);
void engineSetPartDetach(EngineContext* workspace, int32_t on);
int32_t engineGetPartUndoMode(EngineContext* workspace);
// The view's part-frames switch (true without a view); the frame mode of the
// part frames follows it (frames and tabs drawn while it is on), and
// switching it on turns the part-frame pass on.
bool engineViewShowsPartFrames(const EngineView* view);
void engineSetViewShowsPartFrames(EngineView* view, bool on);

// The ordinal of the part whose name tab holds the point (design
// coordinates) in the view; 0 when none.
int32_t enginePartTabAtPoint(EngineContext* workspace, EngineView* view, Point2D point);
// shown[k - 1] = whether the part of ordinal k is shown in the view.
std::vector<uint8_t> engineShownParts(EngineContext* workspace, EngineView* view);

}  // namespace engine
