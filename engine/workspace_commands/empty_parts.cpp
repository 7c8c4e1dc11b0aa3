// Adding an empty part to a canvas (empty_parts.h).
#include "engine/base/engine_status.h"
#include "engine/workspace_commands/empty_parts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/base/tolerances.h"
#include "engine/command_params/param_report.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/design_geometry/overlap_tests.h"
#include "engine/dispatch/command_line_runner.h"
#include "engine/layers/board_record.h"
#include "engine/layers/layout_parts.h"
#include "engine/layers/part_handles.h"
#include "engine/layers/parts_table.h"
#include "engine/layouts/part_box_updates.h"
#include "engine/session/builtin_names.h"
#include "engine/undo/undo_records.h"
#include "engine/undo/undo_replay.h"
#include "engine/variables/variable_access.h"

namespace engine {
namespace {

VariableStore* vars(EngineContext* workspace) {
  return &workspace->variables.store;
}

// A member ending in a dot names a whole group: partVar(7, "PVARS.") is "STDR.P7.PVARS.".
std::string partVar(int n, const char* member) {
  return "STDR.P" + std::to_string(n) + "." + member;
}

// A canvas setting; a missing variable reads as 0, and 0 or less gives the
// default.
float settingOr(EngineContext* workspace, const char* name, float fallback) {
  float value = 0.0f;
  if (getNumberVariable(vars(workspace), engineStatus().statusCode, name, value) == 0) value = 0.0f;
  return value > 0.0f ? value : fallback;
}

// Built-in names of the part types ("Part", "Remainder", ...).
const char* typeName(int type) {
  // Types without a case of their own, hardware among them, keep this default.
  int n = 35;  // "Part"
  switch (type) {
    case kPartTypeRemainder:
      n = 34;
      break;
    case kPartTypeOutput:
      n = 37;
      break;
    case kPartTypeLayout:
      n = 36;
      break;
    case kPartTypeDocPlot:
      n = 38;
      break;
    case kPartTypeProduct:
      n = 46;
      break;
    default:
      break;
  }
  const char* name = getBuiltinName(n);
  return name ? name : "Part";
}

// The lowest deleted slot of the same type, for the part types found again
// by their file (layout, hardware, product); 0 when there is none.
int reuseDeletedPartSlot(EngineContext* workspace, int type) {
  // Other types answer 0 here, so they get a new slot even when a deleted one of their type
  // exists.
  if (type != kPartTypeLayout && type != kPartTypeHardware && type != kPartTypeProduct) return 0;
  int current = 0;
  const int count = readPartCount(workspace, current);
  // Part numbers start at 1 and the scan goes upwards, so the first hit is the lowest slot.
  for (int n = 1; n <= count && n <= kMaxPartNumber; ++n)
    if (isPartDeleted(workspace, n) && getPartType(workspace, n) == type) return n;
  return 0;
}

// The part's file reference: its file, no document reference, no parameter
// import and no variable map.
void setPartFileReference(EngineContext* workspace, int n, const std::string& file) {
  // Each entry is overwritten or removed, so a slot taken over from a deleted part does not carry
  // the old part's references along.
  setStringVariable(vars(workspace), engineStatus().statusCode, partVar(n, "FNAME$"), file);
  setNumberVariable(vars(workspace), engineStatus().statusCode, partVar(n, "DOCREF"), 0.0f);
  setNumberVariable(vars(workspace), engineStatus().statusCode, partVar(n, "PARIMP"), 0.0f);
  (void)deleteVariable(vars(workspace), engineStatus().statusCode, partVar(n, "VARMP."));
}

// What the canvas shows apart from part g: the union of the other parts'
// cached boxes.
BoundingBox canvasBoxWithout(EngineContext* workspace, int g) {
  BoundingBox all = emptyBox();
  for (int i = 1; i <= workspace->partCount && i <= kMaxPartNumber; ++i) {
    const BoundingBox& b = workspace->parts[size_t(i)].box;
    if (i == g || boxIsVoid(b)) continue;
    // The first real box is taken as it is, since the coordinates of a void box must not enter the
    // minimum and maximum below.
    if (boxIsVoid(all)) {
      all = b;
      continue;
    }
    all = {std::min(all.xmin, b.xmin), std::max(all.xmax, b.xmax), std::min(all.ymin, b.ymin),
           std::max(all.ymax, b.ymax)};
  }
  return all;
}

// The default box moved to the right of what the canvas shows, the gap gx
// away and level with its bottom; at the origin on an empty canvas.
BoundingBox placeBesideCanvas(EngineContext* workspace, int g, const BoundingBox& box, float gx) {
  const BoundingBox shown = canvasBoxWithout(workspace, g);
  Point2D at;
  // With parts shown from x 0 to 200 and y -10 to 90 and a gap of 30, a box of 100 x 100 lands at
  // x 230 to 330, y -10 to 90.
  if (!boxIsVoid(shown)) at = {shown.xmax + gx, shown.ymin};
  return {at.x, at.x + (box.xmax - box.xmin), at.y, at.y + (box.ymax - box.ymin)};
}

void arrangeAndRefresh(EngineContext* workspace, EngineView* view, int boardRecord, bool arrange) {
  if (!view) return;
  // The move comes before the box update so that the cached boxes describe the final positions. A
  // part that takes over another part's board leaves the layout parts where they are unless
  // arrange asks for the move.
  if (boardRecord <= 0 || arrange) (void)moveLayoutPartsClear(workspace, nullptr, false);
  updatePartBoxes(workspace, view, 1);
}

}  // namespace

void buildPartFileName(EngineContext* workspace, int part, const PartFileNamePattern& pattern,
                       std::string& fileName) {
  if (pattern.useName) {
    std::string name;
    if (workspace) (void)getPartName(workspace, part, name);
    fileName = name + ".xrq";
    return;
  }
  std::string digits = std::to_string(part);
  // The width is a minimum: with width 3, part 7 becomes "007", while a longer number is never
  // cut.
  if (pattern.width > 0 && int(digits.size()) < pattern.width)
    digits.insert(0, size_t(pattern.width) - digits.size(), '0');
  fileName = pattern.prefix + digits + ".xrq";
}

bool boxClearOfParts(EngineContext* workspace, const BoundingBox& box, float marginX, float marginY) {
  if (!workspace) return false;
  const BoundingBox grown{box.xmin - marginX, box.xmax + marginX, box.ymin - marginY, box.ymax + marginY};
  // The bound stops short of partCount, the slot of the part being added, so the count must
  // already include that part when this is called.
  for (int i = 1; i < workspace->partCount && i <= kMaxPartNumber; ++i) {
    const BoundingBox& cached = workspace->parts[size_t(i)].box;
    if (!boxIsVoid(cached) && boxesOverlapMargin(grown, cached, kPointTolerance)) return false;
  }
  return true;
}

NewPartPlace placeNewPart(EngineContext* workspace, int g, int previous) {
  NewPartPlace spot;
  if (!workspace) return spot;
  const float gx = settingOr(workspace, "STDR.GUTX", 30.0f);
  const float gy = settingOr(workspace, "STDR.GUTY", 40.0f);
  const float w = settingOr(workspace, "STDR.ESIZEX", 100.0f);
  const float h = settingOr(workspace, "STDR.ESIZEY", 100.0f);
  const float unit = workspace->unitFactor;
  spot.width = w;
  spot.height = h;
  // The lower limit keeps the fallback box from collapsing when a setting is positive but tiny;
  // width and height in the result keep the setting itself.
  BoundingBox box{0.0f, std::max(w, 0.01f), 0.0f, std::max(h, 0.01f)};
  // The neighbour must be another existing part in range, of type 0 or 1 and with a real box. When
  // any of this fails, the place beside the whole canvas is used.
  if (previous >= 1 && previous <= kMaxPartNumber && previous != g && !isPartDeleted(workspace, previous)) {
    const int type = getPartType(workspace, previous);
    const BoundingBox& neighbour = workspace->parts[size_t(previous)].box;
    if ((type == 0 || type == 1) && !boxIsVoid(neighbour)) {
      Point2D p = boxHandlePoint(neighbour, 9);
      p.x += 10.0f;
      std::string text;
      const CornerPlacement beside = placeBesidePartCorner(p, neighbour, previous, w, h, gx, gy, unit, &text);
      // If the place is taken, both the box and its anchor text are dropped together, since the
      // text describes only that position.
      if (boxClearOfParts(workspace, beside.box, 0.0f, 0.0f)) {
        spot.box = beside.box;
        spot.anchor = text;
        return spot;
      }
    }
  }
  box = placeBesideCanvas(workspace, g, box, gx);
  spot.box = box;
  int part = -1;
  int handle = -1;
  Point2D corner;
  if (findNearestPartCorner(workspace, {box.xmin, box.ymin}, g, part, handle, corner)) {
    // The anchor is the corner plus an offset: for a corner at x 200 and a box starting at 230,
    // the XORD term is followed by the offset 30 in the workspace's unit. The offsets ask for an
    // explicit sign because they directly follow the closing bracket of the term.
    const std::string at = "HANDLEPART(" + std::to_string(part) + "," + std::to_string(handle) + ")";
    spot.anchor = "(XORD(" + at + ")" + formatSignedLength(box.xmin - corner.x, unit, true) + ", YORD(" + at +
                  ")" + formatSignedLength(box.ymin - corner.y, unit, true) + ")";
  } else {
    spot.anchor = "(" + formatSignedLength(box.xmin, unit, false) + "," +
                  formatSignedLength(box.ymin, unit, false) + ")";
  }
  return spot;
}

std::string emptyPartCommand(EngineContext* workspace, int g, const NewPartPlace& place) {
  // The anchor already holds formatted lengths and is inserted as it is; only width and height are
  // converted here, with a factor of 1 when there is no workspace.
  const float unit = workspace ? workspace->unitFactor : 1.0f;
  return "EMPTYPART " + std::to_string(g) + " FROM " + place.anchor + " BY " +
         formatSignedLength(place.width, unit, false) + " " + formatSignedLength(place.height, unit, false);
}

int addEmptyPart(EngineContext* workspace, EngineView* view, bool place, int mode, int type,
                 const PartFileNamePattern& namePattern, int boardRecord, bool arrange) {
  (void)mode;  // a placed part's command is always logged
  if (!workspace) return 0;
  int current = 0;
  const int count = readPartCount(workspace, current);
  // This check precedes every change and also the search for a deleted slot, so a full canvas is
  // refused outright.
  if (count >= kMaxPartNumber) return 0;
  const int before = current;  // the part current before the new one
  defineVariable(vars(workspace), engineStatus().statusCode, "STDR.");

  // The slot.
  int g = reuseDeletedPartSlot(workspace, type);
  const bool takenOver = g > 0;
  if (!takenOver) {
    // The count is raised at once because boxClearOfParts leaves out the slot at partCount, which
    // has to be this one by the time a place is sought.
    g = count + 1;
    workspace->partCount = g;
    defineVariable(vars(workspace), engineStatus().statusCode, "STDR.P" + std::to_string(g) + ".");
  }
  // Reusing slot 3 of 5 leaves the count at 5; a new slot 6 raises it to 6.
  const int storedCount = takenOver ? count : g;

  // Its variables.
  if (takenOver) {
    (void)deleteVariable(vars(workspace), engineStatus().statusCode, partVar(g, "PVARS."));
    // Deleting and redefining the group empties it, so the old part's variables do not reach the
    // new one.
    defineVariable(vars(workspace), engineStatus().statusCode, partVar(g, "PVARS."));
    (void)deleteVariable(vars(workspace), engineStatus().statusCode, partVar(g, "GRAIN"));
    // The deleted mark is saved while it is still set; setPartDeleted below clears it, and undo
    // needs the earlier value.
    saveUndoVariableByName(workspace, partVar(g, "DEL"));
  } else {
    defineVariable(vars(workspace), engineStatus().statusCode, partVar(g, "PVARS."));
  }
  setPartDeleted(workspace, g, false);
  setNumberVariable(vars(workspace), engineStatus().statusCode, partVar(g, "READO"), 0.0f);
  (void)deleteVariable(vars(workspace), engineStatus().statusCode, partVar(g, "OVSLK$"));
  setPartType(workspace, g, type);
  setPartName(workspace, g, std::string(typeName(type)) + " " + std::to_string(storedCount));

  (void)deleteVariable(vars(workspace), engineStatus().statusCode, partVar(g, "IMLWD$"));
  setNumberVariable(vars(workspace), engineStatus().statusCode, "STDR.NPARTS", float(storedCount));
  // The cached count follows the stored one and is never lowered here.
  workspace->partCount = std::max(workspace->partCount, storedCount);
  BoardRecord board;
  (void)getPartBoard(workspace, boardRecord > 0 ? boardRecord : 0, &board);
  std::string file;
  // This has to follow setPartName, because a pattern with useName reads the name back from the
  // part.
  buildPartFileName(workspace, g, namePattern, file);
  setPartFileReference(workspace, g, file);
  setPartCopyCount(workspace, g, 1);
  (void)deleteVariable(vars(workspace), engineStatus().statusCode, "DB" + std::to_string(g) + ".");
  setPartBoard(workspace, nullptr, g, board);

  // The part becomes current before the layer ids are assigned, since that call takes the current
  // part's index.
  setCurrentPartNumber(workspace, g);
  workspace->selectedPart = -1;
  (void)assignLayerIds(workspace, currentPartIndex(workspace));

  if (place) {
    // The former current part is passed from the copy taken at the start; asking again here would
    // find the new part.
    const NewPartPlace spot = placeNewPart(workspace, g, before);
    // The part's geometry, made by a logged command.
    {
      // The command line runs against the current context, so workspace and view are made current
      // for this block. Its status goes into a local word, and the steps below follow whatever the
      // outcome.
      CurrentContextScope scope(workspace, view);
      platform::StatusWord status;
      (void)runEngineCommandLine("LOGGEOM " + quoteCommandText(emptyPartCommand(workspace, g, spot)), status);
    }
    // A placed part is always logged: undoing the command takes it away.
    if (!takenOver) {
      // The count is set back for a moment so that the undo record holds the value without the
      // part: for g = 6, 5 is saved and 6 is restored. A reused slot needs none of this, as its
      // count did not change and its deleted mark was saved above.
      setNumberVariable(vars(workspace), engineStatus().statusCode, "STDR.NPARTS", float(g - 1));
      saveUndoVariableByName(workspace, "STDR.NPARTS");
      setNumberVariable(vars(workspace), engineStatus().statusCode, "STDR.NPARTS", float(g));
    }
  }
  arrangeAndRefresh(workspace, view, boardRecord, arrange);
  setUndoFlag(1);
  // The answer is the part's live index, not its slot number g, so callers must not use it to
  // build "STDR.P<n>." names.
  return liveIndexOfPart(workspace, g);
}

}  // namespace engine
