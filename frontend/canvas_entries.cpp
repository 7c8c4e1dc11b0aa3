/*
 * Gives the front end access to the canvas settings kept as "STDR." variables, to part names,
 * sheets and boxes, and to the canvas view's switches. Most entries test their pointers first and
 * then run their body inside callLockedEntry or callEntry, which passes the body's result back. A
 * part comes in as an ordinal and is turned into a part number; settings that belong to a job go
 * one step further, to the part's master, before the variable name is built. Results that name a
 * part take the way back through liveIndexOfPart. The entries share the workspace's variable store
 * and the engine's status code, which the writing code blanks when it is done.
 */
#include "frontend/canvas_entries.h"

#include <algorithm>
#include <cmath>

#include "engine/base/engine_status.h"
#include "engine/context/device_area.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "frontend/entry_forms.h"
#include "engine/geometry/transform.h"
#include "engine/design_plot/part_frame_hits.h"
#include "engine/layers/part_boxes.h"
#include "engine/layers/part_names.h"
#include "engine/layers/parts_table.h"
#include "engine/layouts/part_queries.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/variables/builtin_variables.h"
#include "engine/variables/variable_access.h"

namespace engine {

namespace {

// Highest ordinal engineAddPartRedrawBox accepts; larger ones are turned away before the parts
// table is asked.
constexpr int kPartSlotLimit = 251;
constexpr float kHintMarginPixels = 5.0f;
constexpr float kHintMinimumPixels = 30.0f;
constexpr float kLabelBand = 5.8f;  // plot units: 20 pixels

VariableWorkspace* storeOf(EngineContext* workspace) { return &workspace->variables.store; }

// partVariable(3, "ROTYP") gives "STDR.P3.ROTYP". An empty member gives "STDR.P3.", the group name
// that has to be defined before its members.
std::string partVariable(int part, const char* member) {
  return "STDR.P" + std::to_string(part) + "." + member;
}

// A lookup result other than 1 counts as missing, so a caller cannot tell a stored value equal to
// the fallback from an undefined variable.
float numberOr(EngineContext* workspace, const std::string& name, float fallback) {
  float value = 0.0f;
  return getNumberVariable(storeOf(workspace), engine::engineStatus().statusCode, name, value) == 1
             ? value
             : fallback;
}

// Rounds to the nearest whole number, halves away from zero, so a stored 2.9999 reads as 3 where a
// plain cast would give 2. An undefined variable reads as 0.
int32_t wholeNumber(EngineContext* workspace, const std::string& name) {
  return static_cast<int32_t>(std::lround(numberOr(workspace, name, 0.0f)));
}

// Defines the name (and its groups) and sets it; the status is left blank.
void writeNumber(EngineContext* workspace, const std::string& name, float value) {
  // Groups are defined from the outside in: "STDR.VLOTO.ROTYP" first defines "STDR.", then
  // "STDR.VLOTO.", and the full name follows after the loop.
  for (size_t dot = name.find('.'); dot != std::string::npos; dot = name.find('.', dot + 1))
    defineVariable(storeOf(workspace), engine::engineStatus().statusCode, name.substr(0, dot + 1));
  defineVariable(storeOf(workspace), engine::engineStatus().statusCode, name);
  setNumberVariable(storeOf(workspace), engine::engineStatus().statusCode, name, value);
  engineStatus().statusCode.clear();
}

// Ordinals of 0 or below become part 0 without a table lookup; callers take a part or master of 0
// as "none".
int partOfOrdinal(EngineContext* workspace, int32_t ordinal) {
  return ordinal > 0 ? partNumberOfLiveIndex(workspace, ordinal) : 0;
}

// Both sides move, so the width grows by twice dx and the height by twice dy.
void growBox(BoundingBox* box, float dx, float dy) {
  box->xmin -= dx;
  box->xmax += dx;
  box->ymin -= dy;
  box->ymax += dy;
}

// Widens one side pair symmetrically to at least the length.
void widenTo(float* low, float* high, float length) {
  // The centre stays where it is: 10 to 14 with a length of 10 lacks 6, so 3 is added at either
  // end, giving 7 to 17. A span that is already long enough is left alone.
  const float missing = length - (*high - *low);
  if (missing <= 0.0f) return;
  *low -= missing / 2.0f;
  *high += missing / 2.0f;
}

}  // namespace

CanvasGutters engineGetGutters(EngineContext* workspace) {
  CanvasGutters out;
  if (workspace == nullptr) return out;
  return callLockedEntry(workspace, [&] {
    out.x = numberOr(workspace, "STDR.GUTX", 0.0f);
    out.y = numberOr(workspace, "STDR.GUTY", 0.0f);
    out.edgeX = numberOr(workspace, "STDR.ESIZEX", 0.0f);
    out.edgeY = numberOr(workspace, "STDR.ESIZEY", 0.0f);
    return out;
  });
}

void engineSetGutters(EngineContext* workspace, const CanvasGutters& gutters) {
  if (workspace == nullptr) return;
  callLockedEntry(workspace, [&] {
    writeNumber(workspace, "STDR.GUTX", gutters.x);
    writeNumber(workspace, "STDR.GUTY", gutters.y);
    writeNumber(workspace, "STDR.ESIZEX", gutters.edgeX);
    writeNumber(workspace, "STDR.ESIZEY", gutters.edgeY);
    return 0;
  });
}

// Stores the values exactly as given. engineWriteCanvasNesting writes the same six variables but
// normalises them first, so a fit of 2 stays 2 here and becomes 3 there.
void engineSetNestingParams(EngineContext* workspace, const NestingParams& params) {
  if (workspace == nullptr) return;
  callLockedEntry(workspace, [&] {
    writeNumber(workspace, "STDR.VLOT", params.count);
    writeNumber(workspace, "STDR.VLOTO.ROTYP", static_cast<float>(params.rotation));
    writeNumber(workspace, "STDR.VLOTO.FITYP", static_cast<float>(params.fit));
    writeNumber(workspace, "STDR.VLOTO.PRTYP", static_cast<float>(params.priority));
    writeNumber(workspace, "STDR.VLOTO.STRAT", static_cast<float>(params.strategy));
    writeNumber(workspace, "STDR.VLOTO.JBQ", params.batch);
    return 0;
  });
}

// The output pointers are written without a null test, so the caller must supply all five. When
// the answer is false they keep their earlier contents.
bool engineGetPartSheetInfo(EngineContext* workspace, int32_t ordinal, std::string* press, int32_t* rotation,
                            int32_t* fit, int32_t* priority, int32_t* strategy) {
  if (workspace == nullptr) return false;
  return callLockedEntry(workspace, [&] {
    // Ordinal to part number to master: the sheet settings are stored once per job, under its
    // master's number.
    const int master = getPartMaster(workspace, partOfOrdinal(workspace, ordinal));
    if (master <= 0) return false;
    // Emptied first because the lookup's result is not tested; text from an earlier call must not
    // pass for this part's press.
    press->clear();
    getStringVariableStd(storeOf(workspace), engine::engineStatus().statusCode,
                         partVariable(master, "DPRSN$"), *press);
    *rotation = wholeNumber(workspace, partVariable(master, "ROTYP"));
    *fit = wholeNumber(workspace, partVariable(master, "FITYP"));
    *priority = wholeNumber(workspace, partVariable(master, "PRTYP"));
    *strategy = wholeNumber(workspace, partVariable(master, "STRAT"));
    return true;
  });
}

bool engineGetPartNames(EngineContext* workspace, int32_t ordinal, std::string* name, std::string* fileName) {
  // Cleared before the first test, so an early false leaves empty texts. The name pointer is
  // required, the file name pointer is optional.
  name->clear();
  if (fileName != nullptr) fileName->clear();
  if (workspace == nullptr) return false;
  return callLockedEntry(workspace, [&] {
    const int part = partOfOrdinal(workspace, ordinal);
    if (part <= 0) return false;
    return getPartNames(workspace, part, *name, nullptr, fileName);
  });
}

bool engineGetPartLayoutName(EngineContext* workspace, int32_t ordinal, std::string* name) {
  name->clear();
  if (workspace == nullptr) return false;
  return callLockedEntry(workspace, [&] {
    const int master = getPartMaster(workspace, partOfOrdinal(workspace, ordinal));
    // The lookup runs only with a master above 0. False therefore stands for either a missing
    // master or an undefined name.
    return master > 0 && getStringVariableStd(storeOf(workspace), engine::engineStatus().statusCode,
                                              partVariable(master, "LNAME$"), *name) == 1;
  });
}

// The name is stored under the master's number, so setting it through one part changes what
// engineGetPartLayoutName answers for the other parts with the same master.
bool engineSetPartLayoutName(EngineContext* workspace, int32_t ordinal, std::string_view name) {
  if (workspace == nullptr) return false;
  return callLockedEntry(workspace, [&] {
    const int master = getPartMaster(workspace, partOfOrdinal(workspace, ordinal));
    if (master <= 0) return false;
    const std::string variable = partVariable(master, "LNAME$");
    // Same outside-in order as in writeNumber; for master 3 that is "STDR.", "STDR.P3." and
    // "STDR.P3.LNAME$".
    defineVariable(storeOf(workspace), engine::engineStatus().statusCode, "STDR.");
    defineVariable(storeOf(workspace), engine::engineStatus().statusCode, partVariable(master, ""));
    defineVariable(storeOf(workspace), engine::engineStatus().statusCode, variable);
    // Success is taken from the call's return value, because the status code is blanked before the
    // entry returns.
    const bool ok =
        setStringVariable(storeOf(workspace), engine::engineStatus().statusCode, variable, name) == 1;
    engineStatus().statusCode.clear();
    return ok;
  });
}

int32_t engineGetPartGrain(EngineContext* workspace, int32_t ordinal) {
  if (workspace == nullptr) return 0;
  return callLockedEntry(workspace, [&] {
    // An ordinal of 0 or below does not end the call: it is passed on as part 0, so the lookup
    // still runs and can answer with the design's own grain.
    return getPartGrain(storeOf(workspace), engine::engineStatus().statusCode,
                        partOfOrdinal(workspace, ordinal));
  });
}

bool engineSheetBox(EngineContext* workspace, BoundingBox* box) {
  *box = emptyBox();
  if (workspace == nullptr || workspace->root == nullptr) return false;
  return callEntry(kContext, workspace, nullptr, [&] {
    ItemTreeNode* sheet = lookupSection(workspace, workspace->root, ":SHEET");
    if (sheet == nullptr) return false;
    *box = sheet->box;
    return true;
  });
}

// Works on the text alone, so the number may belong to a deleted part or one that does not exist.
// Callers still have to convert it with liveIndexOfPart.
int32_t parsePartRef(std::string_view path) { return partNumberOfPath(path); }

int32_t enginePartOrdinalAtPath(EngineContext* workspace, std::string_view path) {
  if (workspace == nullptr) return 0;
  return callLockedEntry(workspace, [&] {
    const int32_t part = parsePartRef(path);
    // Part numbers and ordinals differ once a part is deleted: with parts 1 to 3 and part 2
    // deleted, a path naming P3 gives ordinal 2.
    return part > 0 ? liveIndexOfPart(workspace, part) : 0;
  });
}

int32_t enginePartOrdinalOfCursor(EngineContext* workspace, const SectionCursor& cursor) {
  if (workspace == nullptr || workspace->root == nullptr || cursor.section == nullptr) return 0;
  return callLockedEntry(workspace, [&] {
    // The base cursor stands on the workspace's root, so the relative path starts there and has
    // the form parsePartRef expects.
    SectionCursor base;
    base.workspace = workspace;
    base.section = workspace->root;
    std::string path;
    relativeSectionPath(cursor, base, &path);
    const int32_t part = parsePartRef(path);
    return part > 0 ? liveIndexOfPart(workspace, part) : 0;
  });
}

void engineAddPartRedrawBox(EngineContext* workspace, EngineView* view, int32_t ordinal, BoundingBox* region) {
  if (workspace == nullptr || view == nullptr || region == nullptr) return;
  if (ordinal < 1 || ordinal > kPartSlotLimit) return;
  callLockedEntry(workspace, [&] {
    int current = 0;
    const int part = partNumberOfLiveIndex(workspace, ordinal);
    // The part number is checked against the part count before its box is asked for. The current
    // part, which readPartCount also delivers, is not needed here.
    if (part < 1 || part > readPartCount(workspace, current)) return 0;
    const BoundingBox box = partBox(workspace, part);
    if (boxIsVoid(box)) return 0;
    // A void region has no area to keep, so the first box replaces it. Later boxes extend it: 0 to
    // 10 joined with 5 to 20 gives 0 to 20.
    if (boxIsVoid(*region)) {
      *region = box;
    } else {
      region->xmin = std::min(region->xmin, box.xmin);
      region->ymin = std::min(region->ymin, box.ymin);
      region->xmax = std::max(region->xmax, box.xmax);
      region->ymax = std::max(region->ymax, box.ymax);
    }
    return 0;
  });
}

void enginePlotHintBox(EngineContext* workspace, EngineView* view, const DeviceArea* area, BoundingBox* box) {
  if (workspace == nullptr || view == nullptr || area == nullptr || box == nullptr || boxIsVoid(*box)) return;
  callLockedEntry(workspace, [&] {
    int current = 0;
    if (workspace->mode != 1 || readPartCount(workspace, current) <= 0) return 0;
    const Transform2D t = deviceAreaTransform(*area);
    // The root of the determinant's size is the transform's length scale, whatever its rotation or
    // mirroring: a = d = 2 with b = c = 0 gives 4 and so a scale of 2.
    const float scale = std::sqrt(std::fabs(t.a * t.d - t.b * t.c));
    // Written as a negated comparison so that a NaN scale ends here too, as well as 0, which would
    // otherwise divide the next line by zero.
    if (!(scale > 0.0f)) return 0;
    const float pixel = kPlotUnitsPerPixel / scale;  // design units of one pixel
    // The margin comes before the minimum and counts towards it: a box 10 pixels wide grows to 20
    // and is then widened to 30, while one of 40 grows to 50 and stays.
    growBox(box, kHintMarginPixels * pixel, kHintMarginPixels * pixel);
    widenTo(&box->xmin, &box->xmax, kHintMinimumPixels * pixel);
    widenTo(&box->ymin, &box->ymax, kHintMinimumPixels * pixel);
    // In view units; the label band lies above the box.
    Point2D low;
    Point2D high;
    transformPoint(Point2D{box->xmin, box->ymin}, t, low);
    transformPoint(Point2D{box->xmax, box->ymax}, t, high);
    // The transform may reverse an axis, so low and high are sorted again. The members are filled
    // in the order xmin, xmax, ymin, ymax.
    BoundingBox viewBox{std::min(low.x, high.x), std::max(low.x, high.x), std::min(low.y, high.y),
                        std::max(low.y, high.y)};
    // Added in view units, which keeps the band the same height on screen at every zoom; it could
    // not be added as a fixed number in design units.
    if (view->display1.showPartFrames != 0) viewBox.ymax += kLabelBand;
    growBox(&viewBox, 1.0f, 1.0f);
    // Back to design units, the units the caller passed the box in, with the corners sorted once
    // more for the same reason.
    untransformPoint(Point2D{viewBox.xmin, viewBox.ymin}, t, low);
    untransformPoint(Point2D{viewBox.xmax, viewBox.ymax}, t, high);
    *box = BoundingBox{std::min(low.x, high.x), std::max(low.x, high.x), std::min(low.y, high.y),
                       std::max(low.y, high.y)};
    return 0;
  });
}

int32_t engineGetPartDetach(EngineContext* workspace) {
  return workspace == nullptr ? 0 : workspace->frontEndState.partDetach;
}

void engineSetPartDetach(EngineContext* workspace, int32_t on) {
  // The value is kept as given, not reduced to 0 or 1, and the getter hands back the same number.
  if (workspace != nullptr) workspace->frontEndState.partDetach = on;
}

int32_t engineGetPartUndoMode(EngineContext* workspace) {
  return workspace == nullptr ? 0 : workspace->frontEndState.partUndoMode;
}

bool engineViewShowsPartFrames(const EngineView* view) {
  return view == nullptr || view->display1.showPartFrames != 0;
}

void engineSetViewShowsPartFrames(EngineView* view, bool on) {
  if (view == nullptr) return;
  view->display1.showPartFrames = on ? 1 : 0;
  // The frame mode the part frames are drawn with follows the switch: the
  // frames and their tabs show while it is on.
  view->display1.partFrameStyle = on ? 1 : 0;
  // Set when switching on but not reset when switching off, so the frame mode outlives the switch.
  if (on) view->display1.partFrameMode = 1;
}

int32_t enginePartTabAtPoint(EngineContext* workspace, EngineView* view, Point2D point) {
  if (workspace == nullptr || view == nullptr) return 0;
  return callEntry(kContext, workspace, view, [&] {
    // The hit test answers with a part number, which the next line turns into the ordinal the
    // front end works with.
    const int part = hitTestParts(workspace, view, &view->transform, point);
    return part > 0 ? liveIndexOfPart(workspace, part) : 0;
  });
}

std::vector<uint8_t> engineShownParts(EngineContext* workspace, EngineView* view) {
  if (workspace == nullptr) return {};
  return callEntry(kContext, workspace, view, [&] {
    std::vector<uint8_t> flags;
    shownPartFlags(workspace, view, &flags);
    std::vector<uint8_t> shown;
    // The flags are indexed by part number with slot 0 unused, the result by ordinal minus 1.
    // Flags of 1, 0, 1 for parts 1 to 3 with part 2 deleted give {1, 1}, where the second entry
    // belongs to part 3.
    for (size_t n = 1; n < flags.size(); ++n)
      if (isPartLive(workspace, int(n))) shown.push_back(flags[n]);
    return shown;
  });
}

}  // namespace engine
