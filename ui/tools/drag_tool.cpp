// CDragTool: snapping through the engine, the snap kinds, the point
// expressions built from alignment lines, and what an edit asks to redraw.
#include "ui/tools/drag_tool.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "defaults/startup_app_groups.h"
#include "engine/base/item.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/geometry/curves.h"
#include "frontend/hint_entries.h"
#include "ui/app/cad_app.h"
#include "ui/app/ui_helpers.h"
#include "ui/viewcore/cad_view.h"
#include "ui/viewcore/plot_hint.h"

namespace {

// String ids of the snap status words.
constexpr UINT kSnappedWord = 21462;
constexpr UINT kCannotSelectWord = 22000;
constexpr UINT kPointWord = 22006;
constexpr UINT kCoordinateWord = 22007;
constexpr UINT kWrongTypeMessage = 23855;
constexpr UINT kTypeNameBase = 32000;
constexpr UINT kAddedLayoutMessage = 23043;
constexpr int kOverrunViewValue = 22049;
constexpr size_t kAlignmentTextLimit = 559;

// The search is case-sensitive and matches anywhere in the text, so "COORD" is found inside a
// longer expression while a spelling such as "CooRD" is not.
bool contains(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }

CCadApp* app() { return GetCadApp(); }
int appSnapMode() { return app() ? app()->GetPickTargets() : 0; }
int appSnapOptions() { return app() ? app()->GetSnapFlags() : 0; }

// The word of a snap kind (string id); 0 for kinds without one.
UINT kindWord(int kind) {
  switch (kind) {
    case kSnapKindLine: return 22001;
    case kSnapKindArc: return 22002;
    case kSnapKindConLine: return 22003;
    case kSnapKindConArc: return 22004;
    case kSnapKindBezier: return 22005;
    case kSnapKindEndPoint:
    case kSnapKindExpression: return 22006;
    case kSnapKindText: return 22008;
    case kSnapKindDimension: return 22009;
    case kSnapKindArrow: return 22010;
    case kSnapKindImage: return 22011;
    case kSnapKindFileWindow: return 23736;
    // FormatSnapStatus and FormatNoSnapStatus both turn kSnapKindNone away before they look up a
    // word, so id 0 is not loaded for it.
    default: return 0;
  }
}

// The snap kind of a picked item; 7 for kinds that give none.
int kindOfItem(const engine::Item* item) {
  using engine::ItemKind;
  if (!item) return kSnapKindNone;
  switch (item->kind) {
    case ItemKind::Line:
      // A Line item also carries arcs and the sign of the radius tells them apart: zero or more
      // counts as an arc here, a negative radius as a straight line.
      return engine::asLine(item)->geometry.radius >= 0.0f ? kSnapKindArc : kSnapKindLine;
    case ItemKind::Text: return kSnapKindText;
    case ItemKind::Arrow: return kSnapKindArrow;
    case ItemKind::Distance:
    case ItemKind::Angle:
    case ItemKind::Radius:
    case ItemKind::Diameter: return kSnapKindDimension;
    case ItemKind::Con: return engine::asCon(item)->form > 0 ? kSnapKindConArc : kSnapKindConLine;
    case ItemKind::Bezier: return kSnapKindBezier;
    case ItemKind::Image: return kSnapKindImage;
    case ItemKind::FileWin: return kSnapKindFileWindow;
    default: return kSnapKindNone;
  }
}

void clearResult(SnapResult& result) {
  // The item is released from its owner before the engine frees it, since otherwise the owner
  // would free the same item a second time.
  engine::Item* item = result.item.release();
  engine::engineFreeItem(&item);
  result.hasItem = 0;
  result.itemReference.clear();
  result.sectionCursor = engine::SectionCursor{};
  result.x = result.y = 0.0f;
  result.hasExpression = 0;
  result.expression.clear();
  result.warningKind = 0;
}

// The loaded string with its "%s" replaced by the argument.
std::string formatWithText(UINT id, const std::string& argument) {
  std::string text = LoadResourceString(id);
  // Plain replacement instead of a printf call keeps percent signs in the argument literal. Only
  // the first "%s" is replaced, and a string without one comes back unchanged.
  const size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, argument);
  return text;
}

std::string clampText(std::string text, size_t limit) {
  if (text.size() > limit) text.resize(limit);
  return text;
}

}  // namespace

int SnapSettingsTolerancePixels() { return defaults::CStartupSnapOptions().SnapTolerance(); }

bool SnapSettingsAutoExtend() { return defaults::CStartupSnapOptions().AutoExtend(); }

// A virtual call in a constructor runs this class's own version, so a subclass override of
// SetAlignmentLocks is not reached here. The feedback is not visible yet, so the locks are really
// written.
CDragTool::CDragTool() { SetAlignmentLocks(0, 0); }

CDragTool::~CDragTool() = default;

// ---- simple questions ----

engine::EngineContext* CDragTool::Workspace() {
  // The drag view takes precedence and the base view stands in only while there is none; the
  // result is null when neither is set. OutputObject chooses in the same order, so both answers
  // come from the same view.
  if (dragView_) return dragView_->GetWorkspace();
  return viewBase_ ? viewBase_->GetWorkspace() : nullptr;
}

engine::EngineView* CDragTool::OutputObject() {
  if (dragView_) return dragView_->GetPlotContext();
  return viewBase_ ? viewBase_->GetPlotContext() : nullptr;
}

bool CDragTool::Is3D(CCadView* view) const { return view && view->Is3DView(); }

// A nonzero skip leaves the filter as it is. Otherwise the flag is written straight into the
// view's plot context, and the other views are then told to update.
void CDragTool::SetConstructionFilter(uint8_t flag, int skip) {
  if (skip != 0) return;
  engine::EngineView* output = OutputObject();
  if (!output) return;
  output->filter.construction = flag;
  if (viewBase_) viewBase_->UpdateOtherViews(nullptr, 0, nullptr);
}

uint8_t CDragTool::GetConstructionFilter() {
  engine::EngineView* output = OutputObject();
  return output ? output->filter.construction : 0;
}

CCoord CDragTool::GetCurrentPoint() {
  // Only an end point or an expression puts a snapped position into point_. For a picked item or
  // no snap the answer is the cursor position in design coordinates.
  if (snapKind_ == kSnapKindEndPoint || snapKind_ == kSnapKindExpression) return point_;
  return cursorPoint_;
}

int CDragTool::GetEntryMode() { return snapKind_; }

std::string CDragTool::GetReferenceText() { return referenceText_; }

CCoord CDragTool::GetLastCursorPoint() { return cursorPoint_; }

// Converts the raw pixel position anew on each call, so the result follows the view's present
// mapping, unlike GetLastCursorPoint, which returns the stored value. Without a view the stored
// value is the fallback.
CCoord CDragTool::GetCursorPoint() {
  if (dragView_) return dragView_->DeviceToDesign(deviceCursor_);
  if (viewBase_) return viewBase_->DeviceToDesign(deviceCursor_);
  return cursorPoint_;
}

// Returns 1, after showing a message, when the snapped item was found at a section depth of one or
// more; callers get 0 for an item at the top level or for a cleared result.
int CDragTool::CheckAddedLayoutItem() {
  if (snapResult_.sectionCursor.depth < 1) return 0;
  AppMessageBoxId(kAddedLayoutMessage, MB_OK);
  return 1;
}

SnapResult* CDragTool::GetSnapResult() { return &snapResult_; }

void CDragTool::GetSnapText(std::string& out) { out = viewBase_ ? viewBase_->GetSnapText() : std::string(); }

void CDragTool::SetSnapText(const std::string& text) {
  if (viewBase_) viewBase_->SetSnapText(text);
}

void CDragTool::SetRequiredType(int type) { requiredType_ = type; }

void CDragTool::ClearSnapResult() { clearResult(snapResult_); }

void CDragTool::ClearFeedbackSnap() { clearResult(feedbackSnap_); }

void CDragTool::FreeText(std::string* text) {
  if (text) text->clear();
}

engine::ItemTreeNode* CDragTool::GetSnapSection() { return snapResult_.sectionCursor.section; }

// The point snap comes before the feedback snap of the mouse move. The pointer is borrowed from
// the result that holds the item and is invalid once that result is cleared or replaced.
engine::Item* CDragTool::GetSnappedItem() {
  if (snapResult_.item) return snapResult_.item.get();
  return feedbackSnap_.item.get();
}

engine::SegmentGeom CDragTool::GetSnappedSegment() {
  const engine::LineItem* line = engine::asLine(GetSnappedItem());
  return line ? line->geometry : engine::SegmentGeom{};
}

SnappedItemAttributes CDragTool::GetSnappedItemAttributes() {
  // The fields that precede the geometry: number, type code, pointage,
  // marker, bridge mode and the bridge set, packed in their order.
  SnappedItemAttributes out;
  const engine::LineItem* line = engine::asLine(GetSnappedItem());
  if (!line) return out;
  const int16_t words[3] = {line->number, line->typeCode, line->pointage};
  // Bytes 0 to 5 take the three 16-bit words in the machine's byte order, and bytes 6 and 7 the
  // marker and bridge mode. Bytes 8 to 23 stay zero, as does the whole array when no line is
  // snapped.
  std::memcpy(out.bytes, words, sizeof(words));
  out.bytes[6] = line->marker;
  out.bytes[7] = line->bridgeMode;
  return out;
}

engine::SectionCursor* CDragTool::GetSnapSectionCursor() { return &snapResult_.sectionCursor; }

// Tests for equality, not for a bit: control together with shift gives 0xc and so does not count
// as a control click.
int CDragTool::IsControlClick() { return mouseFlags_ == kMouseControlKey ? 1 : 0; }

void CDragTool::BeforeMouseMove(CCadView* view, UINT flags, CPoint point) {
  (void)view, (void)flags, (void)point;
}

int CDragTool::CanDrawFeedback() { return 1; }

void CDragTool::AfterSnap() {
  // The alignment has to be applied before the construction lines are cleared, because
  // BuildAlignmentCoordinate reads those lines from the plot context.
  ApplyAlignment();
  if (engine::EngineView* output = OutputObject()) engine::engineClearConstructionLines(output);
}

int CDragTool::TakePointIn3DMode(CCadView* view, const CCoord& point, CCoord& out) {
  engine::EngineContext* workspace = view ? view->GetWorkspace() : Workspace();
  const int mode = workspace ? engine::workspace3DMode(workspace) : 0;
  // The output is written only in modes 1 and 4, yet the method returns 1 in every mode, so a
  // caller must give it a usable value beforehand.
  if (mode == 1 || mode == 4) out = point;
  return 1;
}

void CDragTool::ResetSnapKind() {
  snapKind_ = kSnapKindNone;
  EraseFeedback();
}

void CDragTool::RefreshControls() {
  // The marker is drawn from the snap text, so this must run before the text is emptied. Drawing
  // is exclusive-or, so a marker already on the screen disappears; the argument 1 leaves the
  // status text alone.
  BuildCoordinateText(1);
  SetSnapText(std::string());
}

int CDragTool::GetSnapFlags() { return appSnapOptions(); }

int CDragTool::Wants3DPick() { return WantsSnapFeedback(); }

int CDragTool::IsShiftDown() { return shiftDown_; }

int CDragTool::IsInCloseUp() { return dragView_ ? dragView_->IsEmbedded() : 0; }

void CDragTool::SetAlignmentLocks(int lockX, int lockY) {
  // The locks cannot change while feedback is visible, and this also holds for
  // ResetAlignmentLocks, which then does nothing. Erase the feedback first if the locks must
  // change.
  if (feedbackVisible_) return;
  // The two bits are combined with the snap switches in SetEngineSnapFlags; both locks together
  // give 0x600.
  alignmentLocks_ = (lockX ? 0x200 : 0) + (lockY ? 0x400 : 0);
}

void CDragTool::ResetAlignmentLocks() { SetAlignmentLocks(0, 0); }

int CDragTool::IsCoordinateAlignmentOn() {
  // Two settings must agree: the pick targets must include coordinates and the snap flags must
  // allow free coordinates.
  if ((appSnapMode() & engine::kSnapCoordinates) == 0) return 0;
  return (appSnapOptions() & engine::kSnapFreeCoord) ? 1 : 0;
}

// ---- over/underrun and alignment ----

bool CDragTool::IsOverrunTool() {
  // A view value of exactly zero turns this off for all commands; otherwise the command id must be
  // in the list below.
  if (!viewBase_ || viewBase_->GetViewValue(kOverrunViewValue) == 0.0f) return false;
  static constexpr int kIds[] = {25506, 25516, 25526, 25528, 25529, 25530, 25534,
                                 25536, 25538, 25539, 25550, 25602, 25604};
  const int id = GetCommandId();
  for (int candidate : kIds) {
    if (candidate == id) return true;
  }
  return false;
}

bool CDragTool::IsAlignmentAllowed() {
  engine::EngineContext* workspace = Workspace();
  const int mode = workspace ? engine::workspace3DMode(workspace) : 0;
  if (mode == 3 || mode == 6) return false;
  // Shift alone suspends the alignment while it is held; control held with it brings the alignment
  // back.
  if (shiftDown_ && !controlDown_) return false;
  if (IsOverrunTool()) return false;
  return app() && app()->SnapSwitchesBothOn();
}

void CDragTool::SetEngineSnapFlags() {
  engine::EngineView* output = OutputObject();
  if (!output) return;
  // IsAlignmentAllowed is false without an application object, so it has to be tested before app()
  // is dereferenced in the next line.
  if (IsAlignmentAllowed() && WantsSnapFeedback()) {
    engine::engineSetSnapFlags(output, app()->GetSnapSwitches() | alignmentLocks_, 0, 0);
  } else {
    // Zero is written explicitly, so that flags set for an earlier snap do not stay in force in
    // the plot context.
    engine::engineSetSnapFlags(output, 0, 0, 0);
  }
}

// ---- the point snap ----

int CDragTool::SnapPoint(CCadView* view, const CCoord& point, std::string& message) {
  const int options = GetSnapFlags();
  int mode = appSnapMode();
  // Over/underrun tools take no free coordinates, so that target is removed from this search only;
  // the application's setting is not touched.
  if ((mode & engine::kSnapCoordinates) && IsOverrunTool()) mode &= ~engine::kSnapCoordinates;
  const int found = SnapWithEngine(view, point, options, mode, message);
  if (found && (snapKind_ == kSnapKindEndPoint || snapKind_ == kSnapKindExpression)) {
    // The texts pile up until AddToEditHint uses them to find the items an edit must redraw.
    // Picked items and free coordinates are not recorded, nor is a point refused for its type.
    snapExpressions_.push_back(snapResult_.expression);
  }
  return found;
}

int CDragTool::SnapWithEngine(CCadView* view, const CCoord& point, int options, int mode, std::string& message) {
  if (!dragView_ || !view) {
    ClearSnapResult();  // no point can be taken: nothing of an earlier snap stays
    return 0;
  }
  // The tolerance is given in pixels and converted with the drag view's scale, so the catching
  // distance looks the same on the screen at any zoom.
  const double tolerance = dragView_->DeviceLengthToDesignD(SnapSettingsTolerancePixels());
  ClearSnapResult();
  // The flags must be in the plot context before the search, which works on that same context.
  SetEngineSnapFlags();
  snapResult_ = engine::engineSnapPoint(view->GetWorkspace(), view->GetPlotContext(), view->GetDrawState(),
                                        engine::Point2D{point.x, point.y}, static_cast<float>(tolerance), mode,
                                        options, mode_ & 0xff, 1);
  // The engine names a point it did not take by its coordinates as well;
  // the tool keeps only texts of points that were found.
  if (!snapResult_.hasExpression) snapResult_.expression.clear();
  DropUnsafeTexts(snapResult_);
  if (contains(snapResult_.expression, "COORD") && snapResult_.item && snapResult_.hasItem == 1) {
    snapResult_.hasExpression = 0;  // a picked item wins over a free coordinate
  }
  // Runs after the picked item has displaced a free coordinate and before the result is judged,
  // since it can turn an empty or free-coordinate result into a found alignment expression.
  if (FormatPointExpression(snapResult_) == 1) alignmentUsed_ = 1;
  int found = (snapResult_.hasItem || snapResult_.hasExpression) ? 1 : 0;
  if (snapResult_.hasExpression) {
    // Only this branch sets point_. It is tested before the item, so a result that holds both is
    // treated as a point.
    point_ = CCoord(snapResult_.x, snapResult_.y);
    referenceText_ = snapResult_.expression;
    if (contains(referenceText_, "START") || contains(referenceText_, "END")) {
      snapKind_ = kSnapKindEndPoint;
    } else {
      // A free coordinate still counts as found but has kind none, which lets ApplyAlignment
      // replace it later and makes the status show the expression itself.
      snapKind_ = contains(referenceText_, "COORD") ? kSnapKindNone : kSnapKindExpression;
    }
    message = FormatSnapStatus();
  } else if (snapResult_.hasItem) {
    referenceText_ = snapResult_.itemReference;
    snapKind_ = kindOfItem(snapResult_.item.get());
    message = FormatSnapStatus();
  } else {
    // Nothing was taken, and point_, referenceText_ and snapKind_ keep their earlier values, so
    // callers must go by the return value.
    message = FormatNoSnapStatus(message);
  }
  // A negative required type accepts everything. An unknown type, -1, passes too, so only a type
  // that was really evaluated and differs is refused. With 3 required and 5 found, the message
  // names string 32003 and the result is 0.
  if (found && requiredType_ >= 0) {
    const int type = BuildTypeExpression();
    if (type >= 0 && type != requiredType_) {
      message = formatWithText(kWrongTypeMessage, LoadResourceString(kTypeNameBase + requiredType_));
      found = 0;
    }
  }
  return found;
}

void CDragTool::DropUnsafeTexts(SnapResult& result) {
  // The texts go into command lines: one that could end or split a line is
  // refused with what it names.
  if (result.hasExpression && !engine::isPlainReferenceText(result.expression)) {
    result.hasExpression = 0;
    result.expression.clear();
  }
  if (result.hasItem && !engine::isPlainReferenceText(result.itemReference)) {
    // The item goes together with its reference, so that hasItem, the item and the text never
    // disagree.
    engine::Item* item = result.item.release();
    engine::engineFreeItem(&item);
    result.hasItem = 0;
    result.itemReference.clear();
  }
}

std::string CDragTool::FormatSnapStatus() const {
  // Kind none covers free coordinates, for which the expression is the most useful status; it has
  // no word of its own.
  if (snapKind_ == kSnapKindNone) return snapResult_.expression;
  return LoadResourceString(kSnappedWord) + " " + LoadResourceString(kindWord(snapKind_));
}

std::string CDragTool::FormatNoSnapStatus(const std::string& message) const {
  const std::string head = LoadResourceString(kCannotSelectWord) + " ";
  if (snapResult_.itemReference.empty()) {
    return head + LoadResourceString(contains(snapResult_.expression, "COORD") ? kCoordinateWord : kPointWord);
  }
  const engine::Item* item = snapResult_.item.get();
  const int kind = kindOfItem(item);
  // An item kind without a word leaves the caller's message unchanged.
  if (kind == kSnapKindNone) return message;
  return head + LoadResourceString(kindWord(kind));
}

int CDragTool::BuildTypeExpression() {
  const engine::Item* item = snapResult_.item.get();
  // The answer -1 stands for "type unknown" and is given for a missing item, view or reference,
  // for items other than lines and Beziers, and for a failed evaluation. SnapWithEngine lets such
  // picks through.
  if (!item || !viewBase_ || referenceText_.empty()) return -1;
  if (item->kind != engine::ItemKind::Line && item->kind != engine::ItemKind::Bezier) return -1;
  if (!engine::isPlainReferenceText(snapResult_.itemReference)) return -1;
  int error = 0;
  const double value = viewBase_->EvaluateNumber("TYPE(" + snapResult_.itemReference + ")", &error);
  if (error != 0) return -1;
  return static_cast<int>(value);
}

std::string CDragTool::BuildDivideExpression(std::string& out, CCoord& point, float* ratio) {
  engine::Point2D nearest;
  float along = 0.0f;
  const engine::Item* item = snapResult_.item.get();
  if (!item || !engine::isPlainReferenceText(referenceText_) ||
      !engine::engineNearestPointOnItem(engine::Point2D{cursorPoint_.x, cursorPoint_.y}, item, &nearest,
                                                 &along)) {
    // On failure the caller's text, point and ratio are all left as they were.
    return out;
  }
  const float length = engine::itemLength(item);
  // The distance along the item becomes a fraction of its length: 20 along a length of 80 gives
  // 0.25 and the text "DIV(reference, 0.2500)". An item of zero length gives 0 and avoids the
  // division.
  const float fraction = length > 0.0f ? along / length : 0.0f;
  point = CCoord(nearest.x, nearest.y);
  char number[32];
  std::snprintf(number, sizeof(number), "%.4f", fraction);
  out = "DIV(" + referenceText_ + ", " + number + ")";
  // The ratio keeps its full precision, while the expression carries only four decimals, so the
  // two can differ slightly.
  if (ratio) *ratio = fraction;
  return out;
}

// ---- alignment expressions ----

int CDragTool::FormatPointExpression(SnapResult& result) {
  if (!viewBase_ || !IsAlignmentAllowed()) return 0;
  // An expression that already names a real point is kept; only a free coordinate or an empty
  // result may be replaced by an alignment.
  if (result.hasExpression && !contains(result.expression, "COORD")) return 0;
  engine::EngineView* output = OutputObject();
  if (!output) return 0;
  const int mode = appSnapMode();
  const engine::Item* item = result.item.get();
  const bool pickedLine = item && item->kind == engine::ItemKind::Line && (mode & (0x8000 | 0x4000));
  const bool pickedCon = item && item->kind == engine::ItemKind::Con && (mode & (0x2000 | 0x1000));
  if (pickedLine || pickedCon) {
    // A picked line or Con item wins over the alignment when the pick targets include it, and the
    // construction lines are dropped so that later steps find none.
    engine::engineClearConstructionLines(output);
    return 0;
  }
  engine::AlignmentLine vertical, horizontal;
  // Both lines are needed, because the point is their crossing. With a vertical line at x 40 and a
  // horizontal one at y 25 the result is (40, 25).
  if (!engine::engineFindConx(output, &vertical) || !engine::engineFindCony(output, &horizontal)) return 0;
  const std::string expression = "(XORD(" + vertical.inner + "),YORD(" + horizontal.inner + "))";
  if (!engine::isPlainReferenceText(expression)) return 0;
  result.x = vertical.first.x;
  result.y = horizontal.first.y;
  // hasItem is not changed, so an item may remain beside the expression; SnapWithEngine looks at
  // the expression first.
  result.hasExpression = 1;
  result.expression = expression;
  return 1;
}

int CDragTool::BuildAlignmentCoordinate(CCadView* dragView, engine::EngineView* output, CCoord& point,
                                        CCoord& device, std::string& text) {
  if (!dragView || !output) return 0;
  engine::AlignmentLine vertical, horizontal;
  const bool hasVertical = engine::engineFindConx(output, &vertical);
  const bool hasHorizontal = engine::engineFindCony(output, &horizontal);
  std::string built;
  if (hasVertical) {
    // One line fixes one coordinate, and the other is written as a number from the cursor's point.
    // The mixed-case word escapes the searches for "COORD", so the text is not mistaken for a free
    // coordinate.
    built = "CooRD((XORD(" + vertical.inner + ")," + FormatNumber(point.y, 'D', 3) + "*#m))";
    if (hasHorizontal) built = "(XORD(" + vertical.inner + "), YORD(" + horizontal.inner + "))";
  } else if (hasHorizontal) {
    built = "CooRD((" + FormatNumber(point.x, 'D', 3) + "*#m,YORD(" + horizontal.inner + ")))";
  }
  // The outputs are written only past this check, so a return of 0 leaves the point, device
  // position and text untouched.
  if (built.empty() || !engine::isPlainReferenceText(built)) return 0;
  const engine::AlignmentLine& line = hasVertical ? vertical : horizontal;
  if (hasVertical) {
    point.x = line.first.x;
  } else {
    point.y = line.first.y;
  }
  device = dragView->DesignToDevice(CCoord(line.first.x, line.first.y));
  text = built;
  return 1;
}

int CDragTool::ApplyAlignment() {
  // Only a point that snapped to nothing better is aligned; a named point or picked item stays as
  // it is. The return value is 1 either way and does not tell whether anything changed.
  if (snapKind_ != kSnapKindNone || !IsCoordinateAlignmentOn()) return 1;
  CCoord device;
  if (BuildAlignmentCoordinate(dragView_, OutputObject(), point_, device, referenceText_) == 1) {
    // The new kind makes GetCurrentPoint return the aligned point_ instead of the cursor position.
    snapKind_ = kSnapKindExpression;
    snapResult_.x = point_.x;
    snapResult_.y = point_.y;
    snapResult_.expression = referenceText_;
  }
  return 1;
}

CCoord CDragTool::GetConstructionDirection(int form, const CCoord& first, const CCoord& second,
                                           const CCoord& direction) {
  // The difference is not normalised: (10, 5) and (40, 25) give (30, 20).
  if (form == 1) return CCoord(second.x - first.x, second.y - first.y);
  return direction;
}

// ---- the typed point's marker ----

void CDragTool::BuildCoordinateText(int noStatus) {
  if (!dragView_ || !viewBase_) return;
  const std::string text = viewBase_->GetSnapText();
  // The text is pasted into the expressions evaluated below, so only text that keeps to the
  // reference grammar goes on.
  if (text.empty() || !engine::isPlainReferenceText(text)) return;
  int error = 0;
  const double x = viewBase_->EvaluateNumber("xord(" + text + ")", &error);
  if (error != 0) return;
  const double y = viewBase_->EvaluateNumber("yord(" + text + ")", &error);
  if (error != 0) return;
  if (CDC* dc = FeedbackDc()) {
    const float factor = viewBase_->GetUnitFactor();
    // The evaluated values are in the view's units and the factor turns them into design units: 2
    // with a factor of 10 becomes 20.
    const CCoord centre = dragView_->DesignToDevice(CCoord(x * factor, y * factor));
    DrawCircle(dc, centre, 7.0f, 0.0f, 360.0f, 0);
  }
  if (!noStatus) {
    viewBase_->SetStatusText(LoadResourceString(kSnappedWord) + " " + LoadResourceString(22009), 1);
  }
}

// ---- what an edit redraws ----

void CDragTool::AddToEditHint(CQNPlotHint* hint) {
  engine::EngineContext* workspace = Workspace();
  engine::EngineView* output = OutputObject();
  // Without a workspace or plot context nothing is marked, but the recorded texts are still
  // dropped at the end.
  if (workspace && output) {
    const bool folded = engine::workspace3DMode(workspace) == 2;
    for (const std::string& text : snapExpressions_) {
      size_t start = 0;
      while (start < text.size()) {
        // Each text is cut at spaces and every word is treated as a reference: "ab cd" yields "ab"
        // from 0 to 2, then "cd" from 3 to the end. Repeated spaces give empty words, which are
        // skipped.
        size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string word = clampText(text.substr(start, end - start), engine::kSnapTextLimit);
        start = end + 1;
        if (word.empty()) continue;
        // In 3D mode 2 the word is only run through the engine; no item is marked and the hint
        // gets no entry.
        if (folded) {
          (void)engine::engineRunReferenceText(workspace, output, word);
          continue;
        }
        MarkReferencedWord(workspace, output, word, hint);
      }
    }
  }
  // Emptied after each call, so the next edit redraws only for the points it took itself.
  snapExpressions_.clear();
}

void CDragTool::MarkReferencedWord(engine::EngineContext* workspace, engine::EngineView* output,
                                   const std::string& word, CQNPlotHint* hint) {
  engine::ItemPtr item;
  engine::SectionCursor cursor;
  // A word that names no item is passed over silently, and the loop in AddToEditHint goes on with
  // the next one.
  if (!engine::engineResolveReference(workspace, output, word, &item, &cursor)) return;
  const engine::DeviceArea* area = dragView_ ? dragView_->GetDrawState() : nullptr;
  // The marking comes first in the condition, so it happens even without a hint; only the redraw
  // request depends on one.
  if (!engine::engineMarkReferencedItem(workspace, output, cursor, item->number, area) || !hint) return;
  engine::HintRecord* record = hint->GetData();
  const engine::LineItem* line = engine::asLine(item.get());
  if (line && line->geometry.radius <= 0.0f) {
    // A straight line asks for a full redraw. The record is initialised first and the flag set
    // afterwards, so that the initialisation cannot undo it.
    engine::engineInitHintData(record);
    record->fullRedraw = 1;
  } else if (!record->fullRedraw) {
    // Reached only while no full redraw is requested, which would cover the single item anyway.
    // The item belongs to the local pointer and is freed when this method returns.
    engine::engineAddReferencedItem(workspace, output, item.get(), record);
  }
}
