#pragma once
// The front end's entries for the sheets, board sides and layouts of a
// canvas (a workspace holding several designs as numbered parts), and for
// choosing, stamping and deleting its parts from the canvas view.
//
// Parts are given by ordinal (the position among the undeleted parts, from
// 1) unless said otherwise. A null workspace answers 0, false or nothing.
//
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/bounding_box.h"
#include "engine/base/point2d.h"

namespace engine {

struct BoardRecord;
struct EngineContext;
struct EngineView;

// A sheet: press name, size, margins, gutter, style and bleed.
struct SheetSettings {
  std::string pressName;
  float width = 2500.0f;
  float height = 2000.0f;
  float marginLeft = 10.0f;
  float marginRight = 10.0f;
  float marginTop = 10.0f;
  float marginBottom = 10.0f;
  float gutter = 10.0f;
  int32_t style = 0;
  int32_t bleed = 0;
};

// The canvas's sheet: "STDR.DPRSN$", "STDR.SSIZEX", "STDR.SSIZEY",
// "STDR.MARL", "STDR.MARR", "STDR.MART", "STDR.MARB", "STDR.SGUT",
// "STDR.SSTYLE", "STDR.TBLEED". A width of 0.005 or less gives 2500 x 2000
// with margins and gutter 10. 1 when "STDR.SSIZEX" exists.
int32_t engineGetSheetSettings(EngineContext* workspace, SheetSettings* sheet);
// Writes the ten variables, defining "STDR." first.
void engineSetSheetSettings(EngineContext* workspace, const SheetSettings& sheet);
// The sheet of part n (a part number): its margins, gutter, style, bleed,
// press name, and its size from the box of its "EDGE" section, else from
// "STDR.P%d.SHEETW" / "STDR.P%d.SHEETH"; missing values 0.
void engineGetPartSheet(EngineContext* workspace, int32_t part, SheetSettings* sheet);
// Applies the sheet to the part with the ordinal (with perPart, to its
// master) as one undo group: "STDR.P%d.DPRSN$", "SHEETW", "SHEETH", "MARL",
// "MARR", "MART", "MARB", "SSTYLE", "TBLEED", "GUTTER"; without a part, to
// the canvas as engineSetSheetSettings.
void engineApplySheetSettings(EngineContext* workspace, EngineView* view, int32_t ordinal, int32_t perPart,
                              const SheetSettings& sheet);

// The board side code of the part with the ordinal (0: the canvas's own):
// 1 when its die side ("DB%d.BOARD.DSIDE", "DSIDE") is zero or positive, 0
// when negative; a missing one is derived from the flute and "SIDE" and
// stored (engine/layers/board_record).
int32_t engineBoardSideCode(EngineContext* workspace, int32_t ordinal);
// In a multi-part workspace (mode 1): the part's die side becomes +1 for a
// side above 0, else -1 (undo recorded); ordinal 0 sets "DSIDE" and the side
// of every part of type 1.
void engineSetPartBoardSide(EngineContext* workspace, int32_t ordinal, int32_t side);
// Every side code s of the canvas and its undeleted parts becomes 1 - s.
void engineFlipBladeSideAllParts(EngineContext* workspace);
// Sets "SIDE". A workspace showing a ":FOLDED" section would have it redrawn
// for the new side by the fold display, whose redraw from here is not built
// yet: "UICSYS" is left
// in the last-error buffer then.
void engineSetDesignSide(EngineContext* workspace, float side);

// Stamps the current part's time ("STDR.P%d.TIME$"); with both, also the
// selected part's.
void engineStampPartTime(EngineContext* workspace, int32_t both);
// Makes the part with the ordinal current ("STDR.IPART") and clears the
// selection; the boxes of the old and new part are added to the redraw
// region when they are layout parts (type 4).
void engineSelectPartInView(EngineContext* workspace, EngineView* view, int32_t ordinal, BoundingBox* redraw);
// The workspace's isolation of its current part: while it is on, walks and
// picks keep to the current part. False for a null workspace.
bool engineIsolationMode(EngineContext* workspace);
void engineSetIsolationMode(EngineContext* workspace, bool on);
// For a part (ordinal above 0): its section "P<n>" holds items on every
// layer of the workspace (layer 0 ":S:U", the others ":O<k>"). For 0: every
// layer section holds items and no part of type 1 lacks its section on a
// layer. False for a null workspace.
bool enginePartHasLayerContent(EngineContext* workspace, int32_t ordinal);
// The ordinal of the undeleted part whose cached box holds the point (the
// last such part), with its name and file name; 0 when none.
int32_t enginePartOrdinalAtPoint(EngineContext* workspace, Point2D point, std::string* name,
                                 std::string* fileName);
// Deletes the part with the ordinal through the commands
// "del (:S:U:P%d) group" and its "LOGGEOM" line; 1 when both ran.
int32_t engineDeletePart(EngineContext* workspace, EngineView* view, int32_t ordinal);
// Removes the view's highlight loops of part n (of every part for n below 0):
// with a dirty region, the box of each loop's items grown by 2.03 / the
// view's scale + 0.005 joins it; the loop's items are freed. True when a
// loop was removed.
bool engineClearPartHighlights(EngineContext* workspace, EngineView* view, int32_t part, BoundingBox* dirty);
// The first part (a part number) that holds items: the lowest undeleted part
// whose cached box is not empty; 0 without parts.
int32_t engineFirstPartNumber(EngineContext* workspace);

// ---- layouts and boards ----
// The canvas layout is the parts container: the part sections of the layout
// parts (engine/layers/layout_parts). Without one the entries answer 0.

// The number of layout parts whose sections stand in the parts container
// (the last layout's index plus 1); 0 without layouts.
int32_t engineLastLayoutIndex(EngineContext* workspace);
// The placements ("N<i>P<j>" sections of the "LAYOUT" sections) over every
// layout part of the container.
int32_t engineCountLaidOutParts(EngineContext* workspace);
// Checks and marks the placements of every part listed in the container;
// the number of parts listed.
int32_t engineShowAllLayouts(EngineContext* workspace, EngineView* view);
// After the grain of the design or of a part changed: every part of the
// container's list has its placements checked and marked again, so that a
// placement turned against the grain is marked while the grain highlight is
// on (engine/layouts/layout_checks); the number of parts listed.
int32_t engineUpdatePartsGrain(EngineContext* workspace, EngineView* view);
// Recomputes the cached boxes when the container lists parts; their number.
int32_t engineFitCanvasView(EngineContext* workspace, EngineView* view);
// The master of the part has a shown section in the container.
int32_t enginePartInLayout(EngineContext* workspace, int32_t ordinal);
// Moves the shown layout parts sideways to stand the canvas gutter right of
// the part's "EDGE" box (its cached box when it has none), or of the design
// parts for ordinal 0. 0 without a parts container, else 1.
int32_t engineArrangeParts(EngineContext* workspace, EngineView* view, int32_t ordinal);
// The board of the part with the ordinal (0: the design's own) into the
// record; 1 when its code, description and caliper exist.
int32_t engineGetPartBoard(EngineContext* workspace, int32_t ordinal, BoardRecord* board);
// Pastes a design file into the canvas: read into a scratch workspace and
// handed to the paste buffer as its next entry, beside the current part, or
// with its centre on the point when centre is set, else right of everything
// (engine/workspace/design_insert). 1 when something was pasted; 0 when the
// file does not load or holds nothing (no error is left).
int32_t enginePasteDesign(std::string_view fileName, std::string_view text, EngineContext* workspace,
                          EngineView* view, Point2D point = {}, int32_t centre = 0);
int32_t enginePartLayersFilled(EngineContext* workspace, int32_t ordinal);

}  // namespace engine
