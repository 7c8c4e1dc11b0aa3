#include "engine/geometry_commands/annotation_commands.h"

#include <cmath>
#include <numbers>

#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/command_params/item_params.h"
#include "engine/command_params/parsed_command.h"
#include "engine/command_params/type_params.h"
#include "engine/context/current_context.h"
#include "engine/context/engine_services.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/design_geometry/three_line_blend.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"
#include "engine/geometry_commands/immediate_drawing.h"
#include "engine/geometry_commands/implied_drawing.h"
#include "engine/geometry_commands/item_frame.h"
#include "engine/geometry_commands/merge_commands.h"
#include "engine/kernel/list_editing.h"
#include "engine/plot/line_type_entry.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_cursor.h"
#include "engine/session/engine_globals.h"
#include "engine/undo/undo_records.h"
#include "engine/drawing/line_types.h"
#include "engine/variables/variable_access.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr int kOptionVAngles = 283;
constexpr float kRadiansPerDegree = 0.01745329f;

EngineGlobals& annotationGlobals() { return engineGlobals(); }
bool given(int option) { return optionPresent(annotationGlobals(), option); }
bool blank() { return engineStatus().statusCode.isBlank(); }
void fail(platform::StatusCode code) { engineStatus().statusCode.set(code); }

bool readPointOption(int option, Point2D* out) {
  return getPointParam(annotationGlobals(), option, currentUnitScale(), *out);
}
bool readLengthOption(int option, float* out) {
  return getLengthParam(annotationGlobals(), option, currentUnitScale(), *out);
}
bool readAngleOption(int option, float* out) {
  return getAngleParam(annotationGlobals(), option, 1.0f, *out);
}

const TextDefaults& draftingDefaults() {
  static const TextDefaults none;
  const EngineContext* workspace = currentWorkspace();
  return workspace ? workspace->textDefaults : none;
}

// Where the view's drawing goes on; (0, 0) without a view.
Point2D currentPosition() {
  const EngineView* view = currentView();
  return view ? view->currentPoint : Point2D{};
}

void setDrawingState(Point2D point, float length, float angle) {
  EngineView* view = currentView();
  if (!view) return;
  view->currentPoint = point;
  view->currentDistance = length;
  view->currentAngle = angle;
}

// The number the frame will give a new item, before it is stored.
int16_t pendingItemNumber() {
  EngineGlobals& g = annotationGlobals();
  if (given(kOptionItem)) {
    int16_t n = 0;
    if (getItemNumber(g, parameterSlot(g, kOptionItem).firstNumber, n)) return n;
    return 0;
  }
  const EngineView* view = currentView();
  return view ? view->viewItemNumber : 0;
}

// Stores one item through the frame; the number it received, or 0.
int16_t storeThroughFrame(Item* item) {
  const int16_t number = pendingItemNumber();
  if (!allocItemNumber(nullptr, false, item)) return 0;
  return blank() || engineStatus().statusCode == status::UILSPA ? number : 0;
}

// The sweep of an arrow's shaft of radius r over its chord.
float sweepForRadius(const ArrowItem& arrow, float r) {
  if (std::fabs(r) < kPointTolerance) return 0.0f;
  const float f = pointDistance(arrow.start, arrow.end) / 2.0f / r;
  if (f >= 1.0f) return std::numbers::pi_v<float>;
  if (f <= -1.0f) return -std::numbers::pi_v<float>;
  return 2.0f * std::atan2(f, std::sqrt(1.0f - f * f));
}

}  // namespace

// ---------------------------------------------------------------- arrows

void readArrowParams(ArrowItem* arrow) {
  EngineGlobals& g = annotationGlobals();
  if (given(kOptionType)) {
    int16_t type = 0;
    if (!getSignedIntParam(g, kOptionType, 1.0f, type)) return;
    arrow->typeCode = type;
  }
  if (given(kOptionFrom) && !readPointOption(kOptionFrom, &arrow->start)) return;
  if (given(kOptionTo) && !readPointOption(kOptionTo, &arrow->end)) return;
  if (given(kOptionBy)) {
    if (given(kOptionTo)) return fail(status::UIKCON);
    Point2D by;
    if (!readPointOption(kOptionBy, &by)) return;
    arrow->end = arrow->start + by;
  }
  if (given(kOptionAt)) {
    float a = 0.0f;
    if (!readAngleOption(kOptionAt, &a)) return;
    const float c = std::cos(a), s = std::sin(a);
    float d = 0.0f;
    if (given(kOptionByX)) {
      if (std::fabs(c) < 1e-5f) return fail(status::UILCON);
      if (!readLengthOption(kOptionByX, &d)) return;
      arrow->end = {arrow->start.x + d, arrow->start.y + d * s / c};
    } else if (given(kOptionByY)) {
      if (std::fabs(s) < 1e-5f) return fail(status::UILCON);
      if (!readLengthOption(kOptionByY, &d)) return;
      arrow->end = {arrow->start.x + d * c / s, arrow->start.y + d};
    } else if (given(kOptionLength)) {
      if (!readLengthOption(kOptionLength, &d)) return;
      arrow->end = arrow->start + d * Point2D{c, s};
    } else {
      return fail(status::UIDMIS);
    }
  }
  if (given(kOptionSize) && !readLengthOption(kOptionSize, &arrow->size)) return;
  if (given(kOptionStrokeWidth) && !readLengthOption(kOptionStrokeWidth, &arrow->width)) return;
  if (given(kOptionHeadType)) {
    int16_t head = 0;
    if (!getSignedIntParam(g, kOptionHeadType, 1.0f, head)) return;
    arrow->head = head;
  }
  if (given(kOptionRadius)) {
    float r = 0.0f;
    if (!readLengthOption(kOptionRadius, &r)) return;
    arrow->sweep = sweepForRadius(*arrow, r);
  } else if (given(kOptionThrough)) {
    Point2D through;
    if (!readPointOption(kOptionThrough, &through)) return;
    SegmentGeom arc;
    arcThroughThreePoints(arrow->start, through, arrow->end, arc);
    arrow->sweep = isStraight(arc) ? 0.0f : arc.sweep;
  }
}

bool storeArrowItem(ArrowItem* arrow) {
  const ArrowItem shaft = *arrow;
  if (storeThroughFrame(arrow) == 0) return false;
  SegmentGeom geometry;
  const float length = segmentFromSweep(shaft.start, shaft.end, shaft.sweep, &geometry);
  setDrawingState(shaft.end, length, segmentEndTangentAngle(geometry));
  return true;
}

void arrowCommand(const CommandCall&) {
  if (!given(kOptionItem) && !checkCurrentItemNumber()) return;
  const TextDefaults& defaults = draftingDefaults();
  ArrowItem* arrow = newItemOf<ArrowItem>();
  arrow->typeCode = defaults.textType;
  arrow->start = arrow->end = currentPosition();
  arrow->size = defaults.size;
  readArrowParams(arrow);
  if (!blank()) {
    Item* item = arrow;
    freeItem(&item);
    return;
  }
  storeArrowItem(arrow);
}

// ---------------------------------------------------------------- Beziers

bool storeBezierItem(BezierItem* bezier) {
  const Point2D start = bezier->start, first = bezier->control1;
  const Point2D control = bezier->control2;
  const Point2D end = bezier->end;
  if (storeThroughFrame(bezier) == 0) return false;
  // The direction at the end: from the second control point, or, where
  // that lies on the end, from the first, then from the start.
  float length = 0.0f, angle = 0.0f;
  polarBetween(control, end, length, angle);
  if (length < kPointTolerance) {
    const Point2D from = pointDistance(first, end) >= kPointTolerance ? first : start;
    float chord = 0.0f;
    polarBetween(from, end, chord, angle);
  }
  setDrawingState(end, length, angle);
  return true;
}

void bezierCommand(const CommandCall&) {
  EngineGlobals& g = annotationGlobals();
  if (!given(kOptionTo)) return fail(status::UIDMIS);
  if (!given(kOptionItem) && !checkCurrentItemNumber()) return;
  const TextDefaults& defaults = draftingDefaults();
  ItemPtrOf<BezierItem> bezier(newItemOf<BezierItem>());
  bezier->start = currentPosition();
  if (given(kOptionFrom) && !readPointOption(kOptionFrom, &bezier->start)) return;
  if (!readPointOption(kOptionTo, &bezier->end)) return;
  bezier->control1 = bezier->start;
  bezier->control2 = bezier->end;
  if (given(kOptionControl1) && !readPointOption(kOptionControl1, &bezier->control1)) return;
  if (given(kOptionControl2) && !readPointOption(kOptionControl2, &bezier->control2)) return;
  bezier->typeCode = defaults.lineType;
  if (given(kOptionType) && !getSignedIntParam(g, kOptionType, 1.0f, bezier->typeCode)) return;
  if (given(kOptionSubtype)) {
    int16_t subtype = 0;
    if (!getSignedIntParam(g, kOptionSubtype, 1.0f, subtype)) return;
    bezier->subtype = static_cast<uint8_t>(subtype & 0xFF);
  }
  bezier->pointage = defaults.pointage;
  if (given(kOptionPointage) && !getPointageParam(g, bezier->pointage)) return;
  storeBezierItem(bezier.release());
}

void readBezierChanges(EngineContext* workspace, BezierItem* bezier) {
  EngineGlobals& g = annotationGlobals();
  auto isBevel = [](int16_t type) { return type >= 267 && type <= 270; };
  if (given(kOptionFrom) && !readPointOption(kOptionFrom, &bezier->start)) return;
  if (given(kOptionTo) && !readPointOption(kOptionTo, &bezier->end)) return;
  if (given(kOptionControl1) && !readPointOption(kOptionControl1, &bezier->control1)) return;
  if (given(kOptionControl2) && !readPointOption(kOptionControl2, &bezier->control2)) return;
  const int16_t oldType = bezier->typeCode;
  if (given(kOptionType)) {
    if (!getSignedIntParam(g, kOptionType, 1.0f, bezier->typeCode)) return;
    if (isBevel(oldType) && !isBevel(bezier->typeCode) && !given(kOptionPointage)) {
      float value = 0.0f;
      platform::StatusWord lookup;  // an undefined name is no error here
      const bool defined = workspace && getNumberVariable(&workspace->variables.store, lookup,
                                                          "PDEF.DIM.POI", value) == 1;
      bezier->pointage = defined ? static_cast<int16_t>(std::floor(value + 0.5f)) : 2;
    }
  }
  if (given(kOptionSubtype)) {
    int16_t subtype = 0;
    if (!getSignedIntParam(g, kOptionSubtype, 1.0f, subtype)) return;
    bezier->subtype = static_cast<uint8_t>(subtype & 0xFF);
  }
  if (given(kOptionPointage) && !getPointageParam(g, bezier->pointage)) return;
  const int angleOption = given(kOptionVAngle) ? kOptionVAngle : given(kOptionVAngles) ? kOptionVAngles : -1;
  if (angleOption >= 0 && isBevel(bezier->typeCode)) {
    float angle = 0.0f;
    if (!readAngleOption(angleOption, &angle)) return;
    const auto code = static_cast<int16_t>(bevelAngleToCode(angle / kRadiansPerDegree));
    if (code != bezier->pointage) {
      // A curve that was a cut-side notch runs the other way as a bevel cut
      // with a positive angle, so that the bevel keeps the notch's side.
      const LineTypeEntry* old = workspace ? findLineType(workspace, oldType) : nullptr;
      const bool cutSideNotch = old && old->kind == LineTypeKind::VNotch && old->baseType == 1 &&
                                old->width > 0.0f && old->valueA > 0.0f;
      if (cutSideNotch && (bezier->typeCode == 268 || bezier->typeCode == 270) && angle > 0.0f)
        reverseItem(*bezier);
      bezier->pointage = code;
    }
  }
}

// ---------------------------------------------------------------- masks

void readMaskParams(MaskItem* mask, bool withUnnamed, bool* positioned) {
  EngineGlobals& g = annotationGlobals();
  if (given(kOptionAt)) {
    float a = 0.0f;
    if (!readAngleOption(kOptionAt, &a)) return;
    mask->direction = {std::cos(a), std::sin(a)};
  }
  if (withUnnamed && given(kLeadingArgument)) {
    const ParameterSlot& slot = parameterSlot(g, kLeadingArgument);
    const float unit = currentUnitScale();
    if (slot.numberCount >= 4) {
      Point2D c1, c2;
      if (!getRectangleParam(g, kLeadingArgument, unit, false, c1, c2)) return;
      mask->position = midPoint(c1, c2);
      const Point2D v = c2 - c1;
      mask->length = std::fabs(dot(v, mask->direction));
      mask->width = std::fabs(cross(v, mask->direction));
      *positioned = true;
    } else if (slot.numberCount >= 2) {
      if (!getPointParam(g, kLeadingArgument, unit, mask->position)) return;
      *positioned = true;
    }
  }
  if (given(kOptionType) && !getSignedIntParam(g, kOptionType, 1.0f, mask->typeCode)) return;
  if (given(kOptionPosition)) {
    if (!readPointOption(kOptionPosition, &mask->position)) return;
    *positioned = true;
  }
  if (given(kOptionLength)) {
    if (!readLengthOption(kOptionLength, &mask->length)) return;
    if (mask->length < kPointTolerance) return fail(status::UIRERR);
  }
  if (given(kOptionWidth)) {
    if (!readLengthOption(kOptionWidth, &mask->width)) return;
    if (mask->width < kPointTolerance) return fail(status::VSMALL);
  }
}

bool storeMaskItem(MaskItem* mask) {
  EngineContext* workspace = currentWorkspace();
  EngineView* view = currentView();
  Item* item = mask;
  if (!workspace || !view) {
    freeItem(&item);
    fail(status::UWSCUR);
    return false;
  }
  const int16_t saved = view->flags[1] ? view->viewItemNumber : 0;
  int16_t number = 1;
  while (number < kLastItemNumber && viewItemNumberAtOrAfter(number) == number) ++number;
  mask->number = number;
  insertItemAtCursor(mask, view->targetCursor);
  if (workspace->undo.recording != 0) recordUndoItem(workspace, view->targetCursor, number, number, false, false);
  drawNewItemsInView(view, view->targetCursor, number, number);
  if (number == saved) {
    view->viewItemNumber = 0;
    view->flags[1] = 0;
    fail(status::WILNUM);
  }
  return true;
}

void maskCommand(const CommandCall& call) {
  EngineView* view = call.view ? call.view : currentView();
  if (!view) return fail(status::UWSCUR);
  if (!checkSectionWritable(view->targetCursor)) return;
  const TextDefaults& defaults = draftingDefaults();
  ItemPtrOf<MaskItem> mask(newItemOf<MaskItem>());
  mask->typeCode = defaults.constructionType;
  mask->position = currentPosition();
  mask->direction = {1.0f, 0.0f};
  mask->width = defaults.constructionWidth;
  mask->length = defaults.constructionLength;
  bool positioned = false;
  readMaskParams(mask.get(), true, &positioned);
  if (!blank()) return;
  if (!positioned) return fail(status::UIPMIS);
  storeMaskItem(mask.release());
}

// ---------------------------------------------------------------- BLEND3

void blendThreeCommand(const CommandCall& call) {
  EngineGlobals& g = annotationGlobals();
  EngineContext* workspace = call.workspace ? call.workspace : currentWorkspace();
  if (!workspace || !currentView()) return fail(status::UWSCUR);
  const ParameterSlot& slot = parameterSlot(g, kLeadingArgument);
  if (!given(kLeadingArgument) || slot.numberCount < 3) return fail(status::UIDMIS);
  Item* items[3] = {nullptr, nullptr, nullptr};
  SectionCursor cursors[3];
  auto release = [&items] {
    for (Item*& item : items) freeItem(&item);
  };
  for (int k = 0; k < 3; ++k) {
    const int text = k < slot.textCount ? slot.firstText + k : 0;
    if (!getItemParam(g, slot.firstNumber + k, text, true, items[k], cursors[k])) return release();
    if (!asLine(items[k])) {
      release();
      return fail(status::UILDAT);
    }
  }
  if (!blendThreeItems(*asLine(items[0]), *asLine(items[1]), *asLine(items[2]))) {
    release();
    return fail(status::UILCON);
  }
  for (int k = 0; k < 3; ++k) {
    Item* changed = items[k];
    items[k] = nullptr;
    if (!putBackChangedItem(changed, cursors[k])) freeItem(&changed);
  }
}

void addAnnotationCommandHandlers(CommandHandlers& table) {
  table.set(handlerSlot(commandCodeOf("ARRow")), &arrowCommand);
  table.set(handlerSlot(commandCodeOf("BEZier")), &bezierCommand);
  table.set(handlerSlot(commandCodeOf("MASk")), &maskCommand);
  table.set(handlerSlot(commandCodeOf("BLEND3")), &blendThreeCommand);
}

}  // namespace engine
