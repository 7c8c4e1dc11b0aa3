// The display commands of the 3D view: the display modes, the switches of
// the display record (graphics, board thickness, transparency, pink creases,
// perspective), the scene's bounding box, mate areas, floor shadow and
// ruler, their menu states, and the decimal-text reader of the 3D controls.
// Each command changes its value through the front end, redraws the views
// of the document and records its usage event.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

#include "defaults/startup_app_groups.h"
#include "engine/base/tolerances.h"
#include "frontend/level_entries.h"
#include "frontend/scene_entries.h"
#include "frontend/scene_view_entries.h"
#include "frontend/view_mode_entries.h"
#include "ui/app/cad_app.h"
#include "ui/app/main_frame.h"
#include "ui/app/ui_helpers.h"
#include "ui/viewcore/usage_events.h"
#include "ui/views/light_defaults.h"
#include "ui/views/camera_depth_tool.h"
#include "ui/views/scene_parts_bar.h"
#include "ui/views/three_d_view.h"
#include "ui/views/view_dialogs.h"

namespace views {
namespace {

// The tools whose presence changes what the perspective command does.
constexpr int kCrossSectionToolId = 25834;
// The snap-tab-into-slot tool keeps its selection over an undo and comes
// back after it.
constexpr int kSnapTabToolId = 25901;
// The engine's answer when a linked design was not changed back, and the
// warnings shown for it.
constexpr int32_t kLinkedDesignKept = 2;
constexpr UINT kUndoLinkedWarning = 19956;
constexpr UINT kRedoLinkedWarning = 19957;
// The tool flag a tool sets while it forces the transparent display.
constexpr int kForcedTransparencyToolFlag = 4;
// The tools a change of units interrupts, and the question asked first.
constexpr int kAddHardwareToolId = 25937;
constexpr int kShowFillToolId = 25963;
constexpr UINT kUnitsInterruptQuestion = 19932;
// Serves twice in ApplyUnitsAndFormat: divided by the unit factor it becomes the workspace
// tolerance, and it decides whether a factor counts as metric in the usage event.
constexpr double kMetricTolerance = engine::kPointToleranceD;

// Only 1 counts as on, so 1 becomes 0 while 0 and every other value become 1. The result is
// therefore a plain 0 or 1 even if the record held something else.
int16_t toggled(int16_t value) { return value == 1 ? 0 : 1; }

// Shows the wait cursor for the length of a scope, so that early returns also end it. Copying is
// deleted because a copy would call EndWaitCursor a second time for one BeginWaitCursor.
struct WaitCursor {
  WaitCursor() {
    if (CCadApp* app = GetCadApp()) app->BeginWaitCursor();
  }
  ~WaitCursor() {
    if (CCadApp* app = GetCadApp()) app->EndWaitCursor();
  }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

// Reads a plain decimal number such as " -12.50 ", which gives -12.5. On refusal the function
// returns false and leaves *value as it was; a null value pointer makes it a pure check of the
// text.
bool ParseDecimalText(const std::string& text, float* value) {
  size_t first = 0, last = text.size();
  while (first < last && std::isspace(static_cast<unsigned char>(text[first]))) ++first;
  while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1]))) --last;
  // Empty or blank text ends here, which also guarantees that trimmed[0] exists below.
  if (first == last) return false;
  const std::string trimmed = text.substr(first, last - first);
  const auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
  // A leading minus or point is accepted, a leading plus is not.
  if (!digit(trimmed[0]) && trimmed[0] != '-' && trimmed[0] != '.') return false;
  // After the first character only digits and points pass. This keeps out forms that strtod would
  // otherwise read wholly or in part: "1e5" stops at the e and "3-4" at the minus.
  if (trimmed.size() > 1)
    for (size_t i = 1; i < trimmed.size(); ++i)
      if (!digit(trimmed[i]) && trimmed[i] != '.') return false;
  if (value) *value = static_cast<float>(std::strtod(trimmed.c_str(), nullptr));
  return true;
}

// Turns a menu command into the number held in the record's displayMode. Both the command handler
// and the menu state use it, so the ticked item and the mode that is set can't drift apart. The
// answer -1 marks a command that is no display mode.
int DisplayModeOfCommand(int commandId) {
  switch (commandId) {
    case kSolidModeCommand: return 0;
    case kWireframeModeCommand: return 1;
    case kSolidEdgesModeCommand: return 2;
    case kLighterEdgesModeCommand: return 3;
    case kHiddenLinesModeCommand: return 4;
    default: return -1;
  }
}

// These strings go into the usage events as feature names, so rewording one starts a new name
// there. They don't always follow the command's name: the solid mode is recorded as "No Edges
// Mode".
const char* DisplayCommandFeature(int commandId) {
  switch (commandId) {
    case kShowGraphicsCommand: return "Show Graphics";
    case kBoardThicknessCommand: return "Show Board Thickness";
    case kPerspectiveCommand: return "Perspective";
    case kSolidModeCommand: return "No Edges Mode";
    case kWireframeModeCommand: return "Wireframe Mode";
    case kSolidEdgesModeCommand: return "Solids With Edges Mode";
    case kLighterEdgesModeCommand: return "Lighter Solids With Edges Mode";
    case kHiddenLinesModeCommand: return "Hidden Lines Removed Mode";
    case kTransparentCommand: return "Show Transparent";
    case kPinkCreasesCommand: return "Creases Pink";
    case kShowMateAreasCommand: return "Show Mate Areas";
    case kBoundingBoxCommand: return "Show Bounding Box";
    case kFloorShadowCommand: return "Floor Shadow";
    default: return "";
  }
}

// ---- the operations ----

void C3DView::ToggleDisplaySwitch(int commandId) {
  WaitCursor wait;
  engine::EngineContext* workspace = GetWorkspace();
  engine::EngineView* view = GetPlotContext();
  engine::View3DDisplayRecord record;
  // The whole record is read, one field is changed and the whole record is written back, so the
  // other settings survive. Without a readable record nothing may be written.
  if (!engine::engineGet3DViewSettings(workspace, view, &record)) return;
  bool discardEdges = false;
  bool discardView = false;
  switch (commandId) {
    case kShowGraphicsCommand: record.graphics = toggled(record.graphics); break;
    case kBoardThicknessCommand:
      record.boardThickness = toggled(record.boardThickness);
      // Thickness and pink creases both alter how edges are drawn, so the cached edges have to be
      // dropped before the redraw.
      discardEdges = true;
      break;
    case kTransparentCommand:
      if (record.transparent == 1) {
        record.transparent = 0;
        // Switching transparency off by hand also ends a tool's forced transparency. Otherwise the
        // flag would still claim a forced display that is no longer there. Flags with other values
        // are left alone.
        if (GetToolFlag() == kForcedTransparencyToolFlag) SetToolFlag(0);
      } else {
        record.transparent = 1;
      }
      break;
    case kPinkCreasesCommand:
      record.pinkCreases = toggled(record.pinkCreases);
      discardEdges = true;
      break;
    case kBoundingBoxCommand:
      // The bounding box is a switch of the workspace, not a field of the record, so it is set
      // directly. The record is then written back unchanged, and the common redraw at the end
      // shows the box.
      engine::engineSetBoundingBox(workspace, engine::engineGetBoundingBox(workspace) == 1 ? 0 : 1);
      break;
    case kPerspectiveCommand:
      // While the cross section tool is active the command leaves here, before any cache is
      // dropped or the record is written.
      if (GetCurrentToolId() == kCrossSectionToolId) return;
      record.perspective = toggled(record.perspective);
      discardView = true;
      break;
    default: return;
  }
  // The caches go before the new record is written and the views are redrawn, so that the redraw
  // builds them from the new settings.
  if (discardEdges) DiscardEdgeCaches();
  if (discardView) (void)DiscardViewCaches();
  engine::engineSet3DViewSettings(workspace, view, record, 0);
  // The perspective tool's slider shows the new state.
  if (commandId == kPerspectiveCommand && GetCurrentToolId() == k3DPerspectiveToolId)
    if (auto* tool = dynamic_cast<C3DPerspecTool*>(GetCurrentTool(0))) tool->AfterTrack();
  UpdateAllViews(nullptr, 0, nullptr);
}

// Sets one of the mode numbers given by DisplayModeOfCommand. Callers must filter out -1 first,
// since the value goes into the record unchecked. Unlike ToggleDisplaySwitch, it also marks the
// document as modified.
void C3DView::SetDisplayMode(int16_t mode) {
  WaitCursor wait;
  engine::EngineContext* workspace = GetWorkspace();
  engine::EngineView* view = GetPlotContext();
  engine::View3DDisplayRecord record;
  if (!engine::engineGet3DViewSettings(workspace, view, &record)) return;
  record.displayMode = mode;
  engine::engineSet3DViewSettings(workspace, view, record, 1);
  UpdateAllViews(nullptr, 0, nullptr);
  if (CDocument* doc = GetDocument()) doc->SetModifiedFlag(TRUE);
}

// Sets perspective to a given state instead of flipping it, so repeated calls with the same value
// cost no write and no redraw.
void C3DView::SetPerspective(int16_t on) {
  engine::View3DDisplayRecord record;
  // The read has to stand first: the comparison is only reached, and only meaningful, once the
  // record has been filled.
  if (!engine::engineGet3DViewSettings(GetWorkspace(), GetPlotContext(), &record) || record.perspective == on) return;
  record.perspective = on;
  engine::engineSet3DViewSettings(GetWorkspace(), GetPlotContext(), record, 0);
  UpdateAllViews(nullptr, 0, nullptr);
}

// The rows of the "View mode 3D" defaults group.
namespace mode_row {
// The values are row positions in the group, counted from zero: kViewType is 0, kPerspective 1,
// kColorRed 24. Inserting or removing a name in the middle shifts every later row and makes the
// defaults be read from the wrong places.
enum : size_t {
  kViewType, kPerspective, kThickness, kGraphics, kTransparent, kPinkCreases, kBoundingBox, kAxes, kDimVisible,
  kInvisibleDes, kFloorShadow, kIntensity, kShadowSharpness, kViewModeRestore, kViewModeConvert, kHighGraphicRes,
  kShowMateAreas, kViewAngleDrag2, kAllowRoll2, kMoveLights, kSmoothEdges, kFilter, kReduceGaps, kWindowsColor,
  kColorRed, kColorGreen, kColorBlue, kAdvanced, kRotateBBox, kViewModeLightRestore, kViewModeLightConvert
};
}  // namespace mode_row

// The defaults number the modes in another order than the display record does. Stored type 1
// becomes mode 2 (solids with edges) and stored type 4 becomes mode 1 (wireframe). An unknown type
// gives -1, which the caller takes as "keep the present mode".
int DisplayModeOfViewType(int viewType) {
  switch (viewType) {
    case 0: return 0;
    case 1: return 2;
    case 2: return 3;
    case 3: return 4;
    case 4: return 1;
    default: return -1;
  }
}

// Loads the defaults group and spreads its rows over the display record, the workspace switches
// and, unless keepCamera is set, the camera and lights. It returns false if the group can't be
// loaded or the record can't be read. It calls no redraw of its own.
bool C3DView::ApplyViewModeDefaults(bool keepCamera) {
  defaults::C3DViewMode group(nullptr);
  if (group.Load(defaults::kOriginSharedThenUser, 0) != defaults::kLoadDone) return false;
  using defaults::BoolAt;
  using defaults::FloatAt;
  using defaults::IntAt;
  namespace r = mode_row;
  engine::EngineContext* workspace = GetWorkspace();
  engine::EngineView* view = GetPlotContext();
  // The stored level is capped by what the engine reports as useful: a stored 3 with a useful
  // level of 2 gives 2.
  const int32_t level = std::min(IntAt(group, r::kHighGraphicRes), engine::engineUsefulTextureLevel(workspace));
  (void)engine::engineSetTextureLevel(workspace, view, level);
  engine::View3DDisplayRecord record;
  if (!engine::engineGet3DViewSettings(workspace, view, &record)) return false;
  const auto flag = [&](size_t row) { return static_cast<int16_t>(BoolAt(group, row) ? 1 : 0); };
  record.perspective = flag(r::kPerspective);
  const int mode = DisplayModeOfViewType(IntAt(group, r::kViewType));
  // A view type outside the table must not put -1 into the record, so the mode already there
  // stays.
  if (mode >= 0) record.displayMode = static_cast<int16_t>(mode);
  record.boardThickness = flag(r::kThickness);
  record.graphics = flag(r::kGraphics);
  record.transparent = flag(r::kTransparent);
  record.pinkCreases = flag(r::kPinkCreases);
  record.axes = flag(r::kAxes);
  record.dimensionsVisible = flag(r::kDimVisible);
  record.invisibleDesigns = flag(r::kInvisibleDes);
  // With the Windows colour row set, the colour rows are ignored and the record keeps the
  // background colour it was read with.
  if (!BoolAt(group, r::kWindowsColor)) {
    // Each channel is cut to eight bits so that it can't spill into its neighbour. Red takes the
    // lowest byte, then green, then blue: 16, 32 and 48 give 0x302010.
    const auto channel = [&](size_t row) { return static_cast<uint32_t>(IntAt(group, row)) & 0xFFu; };
    record.backgroundColour = channel(r::kColorRed) | channel(r::kColorGreen) << 8 | channel(r::kColorBlue) << 16;
  }
  engine::engineSet3DViewSettings(workspace, view, record, 0);
  engine::engineSetBoundingBox(workspace, flag(r::kBoundingBox));
  engine::engineSetFloorShadow(workspace, flag(r::kFloorShadow), FloatAt(group, r::kIntensity),
                               FloatAt(group, r::kShadowSharpness));
  engine::engineSetSampleCount(workspace, IntAt(group, r::kSmoothEdges));
  engine::engineSetTextureFilter(workspace, IntAt(group, r::kFilter));
  // The first value is passed on as a number, but the roll and light rows are inverted: a stored
  // "allowed" becomes 0 and a stored "not allowed" becomes 1.
  engine::engineSetSceneViewSwitches(workspace, static_cast<int16_t>(IntAt(group, r::kViewAngleDrag2)),
                                     static_cast<int16_t>(BoolAt(group, r::kAllowRoll2) ? 0 : 1),
                                     static_cast<int16_t>(BoolAt(group, r::kMoveLights) ? 0 : 1));
  engine::engineSetShowMates(workspace, flag(r::kShowMateAreas));
  engine::engineSetAltEdges(workspace, flag(r::kReduceGaps));
  engine::engineSetRotateBoundingBox(workspace, flag(r::kRotateBBox));
  // A nonzero restore row resets the camera angles, and zero brings back the view settings
  // instead. The light row is stricter: only exactly 1 applies the light defaults.
  if (!keepCamera) {
    if (IntAt(group, r::kViewModeRestore) != 0) engine::engineResetCameraAngles(workspace, view);
    else (void)engine::engineRestoreViewSettings(workspace, workspace, view);
    if (IntAt(group, r::kViewModeLightRestore) == 1) (void)ApplyLightDefaults(workspace, view);
  }
  return true;
}

// Undo and redo share this path: clear what refers to the old scene, take the step, then rebuild
// the view, the tool and the parts bar. Only an undo under the snap tab tool keeps the selection
// and that tool; every other case ends in the select tool.
void C3DView::StepSceneUndo(bool redo) {
  const int toolId = GetCurrentToolId();
  const bool keepSelection = !redo && toolId == kSnapTabToolId;
  if (!keepSelection) ResetSelection(1);
  // The feedback is erased before the step, while the scene it was drawn for still exists.
  if (CTool* tool = GetCurrentTool(0)) tool->EraseFeedback();
  int32_t answer = 0;
  {
    // The inner scope ends the wait cursor before the warning below can appear, and answer is
    // declared outside so that it outlives the scope.
    WaitCursor wait;
    answer = redo ? engine::engineRedoSceneStep(GetWorkspace()) : engine::engineUndoSceneStep(GetWorkspace());
  }
  if (answer == kLinkedDesignKept)
    if (CMessageHandler* handler = GetMessageHandler(0))
      handler->ShowMessage(LoadResourceString(redo ? kRedoLinkedWarning : kUndoLinkedWarning), 1, this);
  // This runs whatever the engine answered, since even a step with a kept linked design may have
  // changed the rest of the scene.
  DiscardEdgeCaches();
  OnUpdate(nullptr, 0, nullptr);
  SelectTool(keepSelection ? kSnapTabToolId : k3DSelectToolId, TRUE);
  if (C3DScenePartsBar* bar = FindScenePartsBar(this)) bar->Refresh();
}

// Builds the engine's number format command from the decimals and a suffix for the format: 3 with
// 'F' gives "for 3/", 3 with 'S' gives "for 3`", and any other format gives plain "for 3".
std::string DimensionFormatCommand(int32_t decimals, char format) {
  std::string command = "for " + std::to_string(decimals);
  if (format == 'F') command += "/";
  else if (format == 'S') command += "`";
  return command;
}

void C3DView::ConvertDimensionUnits() { engine::engineConvertDimensionUnits(GetWorkspace()); }

// Returns false when there is no workspace or the user declines the question; both happen before
// anything is changed. The unit factor must not be zero, as the tolerance is divided by it.
bool C3DView::ApplyUnitsAndFormat(float unitFactor, int32_t decimals, char format) {
  engine::EngineContext* workspace = GetWorkspace();
  engine::EngineView* view = GetPlotContext();
  if (!workspace) return false;
  const bool newUnits = unitFactor != workspace->unitFactor;
  const int toolId = GetCurrentToolId();
  const bool interrupts = toolId == kAddHardwareToolId || toolId == kShowFillToolId;
  // The question comes up only if the units really change and one of the two interrupted tools is
  // active. A change of decimals or format alone never asks.
  if (newUnits && interrupts && AppMessageBoxId(kUnitsInterruptQuestion, MB_YESNO | MB_ICONQUESTION) != IDYES)
    return false;
  workspace->unitFactor = unitFactor;
  // Scaling by the factor keeps the tolerance the same real length in the new units: with a factor
  // of 25.4 its number becomes 25.4 times smaller than with a factor of 1.
  workspace->tolerance = static_cast<float>(kMetricTolerance / unitFactor);
  // The workspace's number format. An engine without the format command
  // refuses it quietly: the scene's dimensions below still take the choice.
  int refused = 0;
  (void)RunEngineCommandText(workspace, view, DimensionFormatCommand(decimals, format), &refused);
  fold::DimensionStyle3D style;
  // Only the format and the decimals are replaced; the rest of the style is written back as it was
  // read.
  if (engine::engineGetDimensionStyle(workspace, &style)) {
    style.format = format;
    style.decimals = static_cast<int16_t>(decimals);
    engine::engineSetDimensionStyle(workspace, style);
  }
  InvalidateAll(TRUE);
  // A factor of 1 leaves a difference of 0 and is recorded as "MM"; 25.4 leaves 24.4, far above
  // the tolerance, and is recorded as "IN".
  TrackFeatureStart(this, "Change Units", kUnitsAndFormatCommand,
                    {{"ec_s@FeatureData", unitFactor - 1.0f <= kMetricTolerance ? "MM" : "IN"}});
  // The dimensions are converted only after the new factor is in the workspace, and only if it
  // differs from the old one. An interrupted tool then gives way to the stage's default tool.
  if (newUnits) {
    ConvertDimensionUnits();
    if (CStageBar* bar = activeStageBar()) (void)bar->UpdateUnitsButton();
    if (interrupts)
      if (CStage* stage = GetStage()) SelectTool(stage->GetDefaultToolId(), TRUE);
  }
  return true;
}

// Fills the dialog from the workspace and hands the choice to ApplyUnitsAndFormat. If the
// dimension style can't be read, the dialog keeps its own starting decimals and format. Cancel
// changes nothing.
void C3DView::OnUnitsAndFormat() {
  engine::EngineContext* workspace = GetWorkspace();
  if (!workspace) return;
  COptUnitFormDlg dialog(0);
  dialog.m_unitsValue = workspace->unitFactor;
  fold::DimensionStyle3D style;
  if (engine::engineGetDimensionStyle(workspace, &style)) {
    dialog.m_decimalPlaces = style.decimals;
    dialog.m_formatCode = style.format;
  }
  if (dialog.DoModal() != IDOK) return;
  (void)ApplyUnitsAndFormat(dialog.m_unitsValue, dialog.m_decimalPlaces, dialog.m_formatCode);
}

void C3DView::OnShowConstructionLines() {
  engine::EngineContext* workspace = GetWorkspace();
  int32_t graphics = 0, thickness = 0;
  if (engine::engineGetGraphicsAndThickness(workspace, &graphics, &thickness))
    engine::engineSetGraphicsAndThickness(workspace, GetPlotContext(), graphics, thickness);
  OnUpdate(nullptr, 0, nullptr);
}

void C3DView::OnShelvesMode() {
  engine::EngineContext* workspace = GetWorkspace();
  // The two engine calls are judged differently: leaving succeeds with any nonzero answer,
  // entering only with exactly 1.
  const bool switched = engine::engineShelvesModeOn(workspace) ? engine::engineLeaveShelvesMode(workspace) != 0
                                                               : engine::engineEnterShelvesMode(workspace) == 1;
  // A refused switch left the mode as it was, so the caches, the views and the parts bar need no
  // refresh.
  if (!switched) return;
  DiscardEdgeCaches();
  UpdateAllViews(nullptr, 0, nullptr);
  if (C3DScenePartsBar* bar = FindScenePartsBar(this)) bar->Refresh();
}

void C3DView::OnUpdateShelvesMode(CCmdUI* pCmdUI) {
  engine::EngineContext* workspace = GetWorkspace();
  pCmdUI->Enable(engine::engineHasShelves(workspace) ? TRUE : FALSE);
  pCmdUI->SetCheck(engine::engineShelvesModeOn(workspace) ? 1 : 0);
}

void C3DView::OnUpdatePanZoomTool(CCmdUI* pCmdUI) {
  pCmdUI->Enable(engine::engineGetBackgroundMode(GetWorkspace()) == 0 ? TRUE : FALSE);
  // The command number is also the tool's id, which is why it can be compared with the current
  // tool directly.
  pCmdUI->SetCheck(GetCurrentToolId() == kPanZoomToolCommand ? 1 : 0);
}

// Returns null when the view has no parent frame or the top frame is not a CMainFrame, because
// dynamic_cast gives null in both cases. Callers must check the result.
CStageBar* C3DView::activeStageBar() {
  CFrameWnd* parent = GetParentFrame();
  auto* frame = dynamic_cast<CMainFrame*>(parent != nullptr ? parent->GetTopLevelFrame() : nullptr);
  return frame != nullptr ? frame->GetActiveStageBar() : nullptr;
}

// ---- the commands ----

void C3DView::OnSceneUndo() { StepSceneUndo(false); }
void C3DView::OnSceneRedo() { StepSceneUndo(true); }

void C3DView::OnUpdateSceneUndo(CCmdUI* pCmdUI) {
  engine::EngineContext* workspace = GetWorkspace();
  // One handler serves both menu items and tells them apart by the command id; any id other than
  // redo is treated as undo.
  const bool step = pCmdUI->m_nID == kSceneRedoCommand ? engine::engineSceneCanRedo(workspace) != 0
                                                        : engine::engineSceneCanUndo(workspace) != 0;
  pCmdUI->Enable(step ? TRUE : FALSE);
}

void C3DView::OnDisplayToggle(UINT id) {
  ToggleDisplaySwitch(static_cast<int>(id));
  TrackViewFeatureStart(this, DisplayCommandFeature(static_cast<int>(id)), static_cast<int>(id));
}

void C3DView::OnDisplayModeCommand(UINT id) {
  const int mode = DisplayModeOfCommand(static_cast<int>(id));
  // Stops -1 before the narrowing cast, so that SetDisplayMode receives only modes from the table.
  if (mode < 0) return;
  SetDisplayMode(static_cast<int16_t>(mode));
  TrackViewFeatureStart(this, DisplayCommandFeature(static_cast<int>(id)), static_cast<int>(id));
}

void C3DView::OnShowMateAreas() {
  engine::EngineContext* workspace = GetWorkspace();
  engine::engineSetShowMates(workspace, engine::engineGetShowMates(workspace) == 1 ? 0 : 1);
  UpdateAllViews(nullptr, 0, nullptr);
  TrackViewFeatureStart(this, DisplayCommandFeature(kShowMateAreasCommand), kShowMateAreasCommand);
}

void C3DView::OnFloorShadow() {
  engine::EngineContext* workspace = GetWorkspace();
  float intensity = 0.0f, sharpness = 0.0f;
  // The intensity and sharpness are fetched with the state and handed back unchanged, so switching
  // the shadow off and on again doesn't lose them.
  const bool on = engine::engineGetFloorShadow(workspace, &intensity, &sharpness);
  engine::engineSetFloorShadow(workspace, on ? 0 : 1, intensity, sharpness);
  UpdateAllViews(nullptr, 0, nullptr);
  TrackViewFeatureStart(this, DisplayCommandFeature(kFloorShadowCommand), kFloorShadowCommand);
}

void C3DView::OnShowRuler() {
  engine::EngineContext* workspace = GetWorkspace();
  // The subtraction flips the switch only between 0 and 1: 1 - 0 is 1 and 1 - 1 is 0. The engine's
  // value has to stay within those two.
  engine::engineSetShowRuler(workspace, 1 - engine::engineGetShowRuler(workspace));
  TrackFeatureStart(this, "Show Ruler", kShowRulerCommand);
}

// ---- menu states ----

void C3DView::OnUpdateDisplayMode(CCmdUI* pCmdUI) {
  engine::View3DDisplayRecord record;
  const bool known = engine::engineGet3DViewSettings(GetWorkspace(), GetPlotContext(), &record);
  pCmdUI->Enable(TRUE);
  // The tick needs a record that was really read; without one no mode is ticked. Every mode item
  // passes its own id, so the tick falls on the item whose mode matches the record.
  pCmdUI->SetCheck(known && DisplayModeOfCommand(static_cast<int>(pCmdUI->m_nID)) == record.displayMode ? 1 : 0);
}

void C3DView::OnUpdateDisplayToggle(CCmdUI* pCmdUI) {
  engine::View3DDisplayRecord record;
  const bool known = engine::engineGet3DViewSettings(GetWorkspace(), GetPlotContext(), &record);
  int16_t value = 0;
  switch (static_cast<int>(pCmdUI->m_nID)) {
    case kBoardThicknessCommand: value = record.boardThickness; break;
    case kShowGraphicsCommand: value = record.graphics; break;
    case kTransparentCommand: value = record.transparent; break;
    case kPinkCreasesCommand: value = record.pinkCreases; break;
    default: break;
  }
  pCmdUI->Enable(TRUE);
  // Tests for 1 just as toggled() does, so a ticked item is one that the next command will switch
  // off.
  pCmdUI->SetCheck(known && value == 1 ? 1 : 0);
}

void C3DView::OnUpdatePerspective(CCmdUI* pCmdUI) {
  engine::View3DDisplayRecord record;
  const bool known = engine::engineGet3DViewSettings(GetWorkspace(), GetPlotContext(), &record);
  // Perspective is greyed out only if both hold: the record names a background image and the
  // background mode is on. An image with the mode off leaves the command available.
  const bool backgroundPicture =
      known && record.backgroundImage != 0 && engine::engineGetBackgroundMode(GetWorkspace()) != 0;
  pCmdUI->Enable(backgroundPicture ? FALSE : TRUE);
  pCmdUI->SetCheck(known && record.perspective == 1 ? 1 : 0);
}

void C3DView::OnUpdateSceneSwitch(CCmdUI* pCmdUI) {
  engine::EngineContext* workspace = GetWorkspace();
  bool on = false;
  switch (static_cast<int>(pCmdUI->m_nID)) {
    case kBoundingBoxCommand: on = engine::engineGetBoundingBox(workspace) == 1; break;
    // Only the on state matters here, so null is passed for the intensity and the sharpness.
    case kFloorShadowCommand: on = engine::engineGetFloorShadow(workspace, nullptr, nullptr); break;
    case kShowMateAreasCommand: on = engine::engineGetShowMates(workspace) == 1; break;
    case kShowRulerCommand: on = engine::engineGetShowRuler(workspace) != 0; break;
    default: break;
  }
  pCmdUI->Enable(TRUE);
  pCmdUI->SetCheck(on ? 1 : 0);
}

void C3DView::OnLevelDesigns() {
  (void)engine::engineLevelDesigns(GetWorkspace(), GetPlotContext());
  if (CDocument* document = GetDocument()) document->SetModifiedFlag(TRUE);
  // The cached edges belong to the designs' old positions, so they are dropped before any view
  // redraws.
  DiscardEdgeCaches();
  if (CDocument* document = GetDocument()) document->UpdateAllViews(nullptr);
  TrackViewFeatureStart(this, "Level 3D Designs", kLevelDesignsCommand);
}

void C3DView::OnUpdateLevelDesigns(CCmdUI* pCmdUI) {
  engine::View3DDisplayRecord record;
  const bool known = engine::engineGet3DViewSettings(GetWorkspace(), GetPlotContext(), &record);
  // The same condition as in OnUpdatePerspective; the two commands are meant to be greyed
  // together.
  const bool backgroundPicture =
      known && record.backgroundImage != 0 && engine::engineGetBackgroundMode(GetWorkspace()) != 0;
  pCmdUI->Enable(backgroundPicture ? FALSE : TRUE);
}

void C3DView::OnNaturalLight() {
  engine::EngineContext* workspace = GetWorkspace();
  if (!workspace) return;
  // Takes the place of a light number in the two colour calls, so the same functions reach the
  // ambient light.
  constexpr int32_t kAmbientLight = -1;
  CColorDialog prompt(engine::engineGetLightColour(workspace, kAmbientLight), CC_RGBINIT | CC_FULLOPEN, this);
  // Cancel leaves the colour and the modified flag alone; the repaint below happens either way.
  if (prompt.DoModal() == IDOK) {
    engine::engineSetLightColour(workspace, kAmbientLight, prompt.GetColor());
    if (CDocument* document = GetDocument()) document->SetModifiedFlag(TRUE);
  }
  // RDW_UPDATENOW paints this view before the call returns. The document update that follows
  // passes this view as the sender, so MFC skips it and only the other views are notified.
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  if (CDocument* document = GetDocument()) document->UpdateAllViews(this);
}

// The normals of the selected solid models made again, as one undo step;
// the views of the document show them at once.
void C3DView::RecalculateNormals() {
  (void)engine::engineRecalculateNormals(GetWorkspace());
  // The command's resource string may hold several lines, and only the first goes into the event.
  TrackEvent("Help", {{"ec_s@HelpType", "Recalculate Normals"},
                      {"ec_s@DiagType", FirstLine(LoadResourceString(static_cast<UINT>(kNormalsCommand)))}});
  (void)DiscardViewCaches();
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  if (CDocument* document = GetDocument()) document->UpdateAllViews(this);
}

}  // namespace views
