/*
 * Sets up the display of a design view and carries out its commands. PrepareDisplay loads the
 * plotting style and dimension format defaults and hands them to PrepareDesignDisplay, which opens
 * the engine view before applying layers, style, format, switches and filter. The message map
 * routes commands to handlers that change the engine workspace, the engine view or the
 * application's settings, and then usually redraw the views. The rules for switches, snaps and
 * units are free functions on plain values, which the handlers call. Update handlers read the same
 * state back, so menus follow changes made elsewhere.
 */
#include "ui/views/des_view.h"
#include "ui/views/view_dialogs.h"

#include <cmath>

#include "defaults/defaults_services.h"
#include "defaults/defaults_tree.h"
#include "defaults/dimension_format_defaults.h"
#include "defaults/startup_plotting_style.h"
#include "engine/base/tolerances.h"
#include "engine/context/workspace.h"
#include "frontend/app_entries.h"
#include "frontend/display_entries.h"
#include "frontend/canvas_sheet_entries.h"
#include "frontend/dimension_format_entries.h"
#include "frontend/dimension_refresh_entries.h"
#include "frontend/document_entries.h"
#include "frontend/filter_choice_entries.h"
#include "frontend/layer_entries.h"
#include "frontend/layer_table_entries.h"
#include "frontend/view_setup.h"
#include "frontend/view_style_entries.h"
#include "pal/qt_gdi/raster_dc.h"
#include "platform/status_codes.h"
#include "platform/strings.h"
#include "ui/app/main_frame.h"
#include "ui/views/toolbars_dlg.h"
#include "ui/app/ui_helpers.h"
#include "ui/viewcore/usage_events.h"
#include "ui/documents/qn_doc.h"
#include "ui/tools/des_tool_mgr.h"
#include "ui/viewcore/plot_hint.h"
#include "ui/viewcore/tool.h"
#include "ui/viewcore/tool_mgr.h"

namespace views {

namespace {

// Exchange directions of the application's settings records.
constexpr int kFillRecord = 1;
// The toggles below fill a record, change a field or two and store it whole. Storing without
// filling first would overwrite the other settings with the record's defaults.
constexpr int kStoreRecord = 0;

// A screen whose device reports 1 to 256 colours draws through a palette.
bool paletteScreen(int colours) { return colours >= 1 && colours <= 256; }

// The one mapping from command ids to switches, shared by toggling and checking. A null answer
// marks an id that is not a display switch, and both callers refuse it.
uint8_t* switchOf(engine::ViewDisplaySwitches& s, int id) {
  switch (id) {
    case kShowBridges: return &s.bridges;
    case kShowNickGaps: return &s.nickGap;
    case kShowCreaseGaps: return &s.creaseGap;
    case kShowDirection: return &s.direction;
    case kShowBreakOutAreas: return &s.breakOutAreas;
    default: return nullptr;
  }
}

// What a display switch turned on implies for the others.
void coupleSwitchedOn(engine::ViewDisplaySwitches& s, int id) {
  // Bridges and gaps exclude each other: turning on bridges clears both gap switches, and turning
  // on either gap clears bridges. The two gap switches may be on together.
  if (id == kShowBridges) {
    s.nickGap = 0;
    s.creaseGap = 0;
  } else if (id == kShowNickGaps || id == kShowCreaseGaps) {
    s.bridges = 0;
  } else if (id == kShowDirection) {
    // Showing direction also turns the point markers on; turning direction off again leaves them
    // on, because couplings apply only when a switch goes on.
    s.pointMarkers = 1;
  }
}

// Break-out areas fall to the default, and the empty name makes OnDisplaySwitch skip the usage
// event.
const char* featureOf(int id) {
  switch (id) {
    case kShowBridges: return "Show Bridges";
    case kShowNickGaps: return "Show Nick Gaps";
    case kShowCreaseGaps: return "Show Crease Gaps";
    case kShowDirection: return "Show Direction";
    default: return "";
  }
}

}  // namespace

engine::ViewDisplaySwitches DisplaySwitchesFor(const PlottingStyleSettings& style, int screenColours) {
  engine::ViewDisplaySwitches s;
  s.fillStrokes = style.fillStrokes;
  s.direction = style.direction;
  s.bridges = style.bridges;
  s.counterChannel = style.counterChannel;
  s.endPoints = style.endPoints;
  s.ruleLabels = style.ruleLabels;
  s.nickStyle = style.nickStyle;
  s.nickGap = style.nickGap;
  s.creaseGap = style.creaseGap;
  // Break-out areas are not part of the style, so a freshly prepared view starts with them off
  // until the command turns them on.
  s.breakOutAreas = 0;
  s.further = 0;
  // High graphics needs both the style's wish and a screen without a palette: 256 colours turn it
  // off, while a count of 0 leaves the style's choice.
  s.highGraphics = style.highGraphics && !paletteScreen(screenColours);
  s.centrePoints = style.centerPoints;
  s.axes = style.axes;
  return s;
}

// Answers false and leaves both arguments alone for an id that is no display switch. Example: with
// both gaps on and bridges off, the bridges command sets bridges to 1 and both gaps to 0; a second
// one sets bridges to 0 and does not bring the gaps back.
bool ToggleDisplaySwitch(engine::ViewDisplaySwitches& switches, int commandId, std::string& feature) {
  uint8_t* cell = switchOf(switches, commandId);
  if (!cell) return false;
  *cell = *cell ? 0 : 1;
  if (*cell) coupleSwitchedOn(switches, commandId);
  feature = featureOf(commandId);
  return true;
}

bool IsDisplaySwitchOn(const engine::ViewDisplaySwitches& switches, int commandId) {
  // The cast only allows sharing switchOf with the toggle; the switch is read here and never
  // written.
  const uint8_t* cell = switchOf(const_cast<engine::ViewDisplaySwitches&>(switches), commandId);
  return cell && *cell != 0;
}

// Builds the flags from the settings as they were before the toggle, with only the midpoint bit
// inverted. Free coordinates and end points on with midpoint off give 0x1 + 0x4 + 0x8 = 0xD; had
// midpoint been on, the result would be 0x5. Old flags outside kMidpointCommandFlags survive.
int MidpointSnapFlags(int oldFlags, const SnapSettings& before) {
  int flags = 0;
  if (before.snapFreeCoord) flags |= 0x1;
  if (before.snapIntersect) flags |= 0x2;
  if (before.snapEndPoint) flags |= 0x4;
  if (!before.snapMiddlePoint) flags |= 0x8;  // the switch's new value
  if (before.autoExtend) flags |= 0x20;
  return (oldFlags & ~kMidpointCommandFlags) | flags;
}

void ToggleMidpointSnap(CCadApp& app) {
  SnapSettings snap;
  app.ExchangeSnapSettings(snap, kFillRecord);
  // Must run before the field is flipped: MidpointSnapFlags inverts the midpoint itself, so
  // passing the new value would set the flag to the old state.
  app.SetSnapFlags(MidpointSnapFlags(app.GetSnapFlags(), snap));
  snap.snapMiddlePoint = snap.snapMiddlePoint ? 0 : 1;
  app.ExchangeSnapSettings(snap, kStoreRecord);
}

void ToggleDynamicDrafting(CCadApp& app) {
  SnapSettings snap;
  app.ExchangeSnapSettings(snap, kFillRecord);
  snap.autoHorizVert = snap.autoHorizVert ? 0 : 1;
  // Set on both turns of the toggle, so switching dynamic drafting off still leaves drafting
  // assistance on.
  snap.draftAssist = 1;
  app.ExchangeSnapSettings(snap, kStoreRecord);
}

void ToggleOverrun(CCadApp& app) {
  OverrunSettings overrun;
  app.ExchangeOverrunSettings(overrun, kFillRecord);
  overrun.enabled = overrun.enabled ? 0 : 1;
  app.ExchangeOverrunSettings(overrun, kStoreRecord);
}

// A null workspace counts as having no parts, which keeps the shared-rule commands enabled.
bool HasWorkspaceParts(const engine::EngineContext* workspace) { return workspace && workspace->partCount != 0; }

bool IsInchUnitScale(float unitFactor) { return defaults::isInchUnitScale(unitFactor); }

// Works out everything a unit change needs without touching the workspace. Two factors on the same
// side of the inch test give a result with changes false, so the caller does nothing.
UnitChange PlanUnitChange(float oldFactor, float newFactor) {
  UnitChange change;
  const bool wasInches = IsInchUnitScale(oldFactor);
  // Written as a negated comparison so that a NaN factor is refused along with zero and negative
  // ones, before the division below.
  if (wasInches == IsInchUnitScale(newFactor) || !(newFactor > 0.0f)) return change;
  change.changes = true;
  change.unitFactor = newFactor;
  // The tolerance shrinks as the factor grows: a factor of 2 halves it. It has to be replaced
  // together with the factor, or points would be compared at the wrong scale.
  change.tolerance = engine::kPointTolerance / newFactor;
  // A factor of 1 gives a difference of 0 and counts as metric; larger factors beyond the
  // tolerance count as inches.
  const bool metric = newFactor - 1.0f <= kUnitFactorTolerance;
  change.unitText = metric ? "M" : "I";
  change.featureData = metric ? "MM" : "IN";
  // The two scales are reciprocals (1 / 25.4 is about 0.03937008), so switching units and back
  // returns board values to what they were, apart from rounding.
  change.boardScale = wasInches ? 0.03937008f : 25.4f;
  return change;
}

// ---- the view ----

IMPLEMENT_DYNCREATE(CDesView, CQNView)

BEGIN_MESSAGE_MAP(CDesView, CQNView)
  ON_COMMAND_RANGE(kShowBridges, kShowDirection, &CDesView::OnDisplaySwitch)
  ON_COMMAND_RANGE(kShowNickGaps, kShowCreaseGaps, &CDesView::OnDisplaySwitch)
  ON_COMMAND_RANGE(kShowBreakOutAreas, kShowBreakOutAreas, &CDesView::OnDisplaySwitch)
  ON_UPDATE_COMMAND_UI_RANGE(kShowBridges, kShowDirection, &CDesView::OnUpdateDisplaySwitch)
  ON_UPDATE_COMMAND_UI_RANGE(kShowNickGaps, kShowCreaseGaps, &CDesView::OnUpdateDisplaySwitch)
  ON_UPDATE_COMMAND_UI(kShowBreakOutAreas, &CDesView::OnUpdateDisplaySwitch)
  ON_COMMAND(27769, &CDesView::OnMidpointSnap)
  ON_UPDATE_COMMAND_UI(27769, &CDesView::OnUpdateMidpointSnap)
  ON_COMMAND(28354, &CDesView::OnDynamicDrafting)
  ON_UPDATE_COMMAND_UI(28354, &CDesView::OnUpdateDynamicDrafting)
  ON_COMMAND(27770, &CDesView::OnOverrun)
  ON_UPDATE_COMMAND_UI(27770, &CDesView::OnUpdateOverrun)
  ON_COMMAND(29764, &CDesView::OnAssemblyMark)
  ON_UPDATE_COMMAND_UI(29764, &CDesView::OnUpdateAssemblyMark)
  ON_COMMAND_INERT(29707)
  ON_COMMAND(kShowConlines, &CDesView::OnConlines)
  ON_UPDATE_COMMAND_UI(kShowConlines, &CDesView::OnUpdateConlines)
  ON_COMMAND(kChangeDieSide, &CDesView::OnDieSide)
  ON_COMMAND(kUnitsCommand, &CDesView::OnUnitsAndFormat)
  ON_COMMAND_RANGE(kKnifeDown, kKnifeUp, &CDesView::OnKnifeSide)
  ON_COMMAND_RANGE(29726, 29730, &CDesView::OnGrainOrSide)
  ON_COMMAND_RANGE(kApplyDimensionDefaults, kApplyDimensionDefaults, &CDesView::OnApplyDefaults)
  ON_COMMAND(27077, &CDesView::OnDimensionFormatOverride)
  ON_COMMAND(26789, &CDesView::OnStructuralOrientation)
  ON_COMMAND(26122, &CDesView::OnCustomizeToolbars)
  ON_COMMAND_RANGE(kApplyDimensionAndTextDefaults, kApplyTextDefaults, &CDesView::OnApplyDefaults)
  ON_COMMAND_RANGE(26009, 26009, &CDesView::OnGrainOrSide)
  ON_UPDATE_COMMAND_UI_RANGE(kKnifeDown, kKnifeUp, &CDesView::OnUpdateKnifeSide)
  ON_UPDATE_COMMAND_UI(26009, &CDesView::OnUpdateCurrentSide)
  ON_UPDATE_COMMAND_UI(29732, &CDesView::OnUpdateSharedRule)
  ON_UPDATE_COMMAND_UI_RANGE(29726, 29730, &CDesView::OnUpdateSharedRule)
  ON_UPDATE_COMMAND_UI(27077, &CDesView::OnUpdateSharedRule)
  ON_UPDATE_COMMAND_UI(27918, &CDesView::OnUpdateSharedRule)
  ON_UPDATE_COMMAND_UI_RANGE(27922, 27923, &CDesView::OnUpdateSharedRule)
  ON_UPDATE_COMMAND_UI(26789, &CDesView::OnUpdateSharedRule)
  ON_UPDATE_COMMAND_UI(224, &CDesView::OnUpdateSharedRule)
  ON_UPDATE_COMMAND_UI(227, &CDesView::OnUpdateSharedRule)
  ON_UPDATE_COMMAND_UI_RANGE(279, 280, &CDesView::OnUpdateSharedRule)
  ON_UPDATE_COMMAND_UI(24616, &CDesView::OnUpdateSharedRule)
  ON_UPDATE_COMMAND_UI(25721, &CDesView::OnUpdateSharedRule)
  ON_UPDATE_COMMAND_UI(26101, &CDesView::OnUpdateSharedRule)
  ON_UPDATE_COMMAND_UI(26113, &CDesView::OnUpdateSharedRule)
  ON_UPDATE_COMMAND_UI(26168, &CDesView::OnUpdateSharedRule)
  ON_UPDATE_COMMAND_UI(26542, &CDesView::OnUpdateSharedRule)
  ON_UPDATE_COMMAND_UI_RANGE(26553, 26554, &CDesView::OnUpdateSharedRule)
  ON_UPDATE_COMMAND_UI(26878, &CDesView::OnUpdateSharedRule)
  ON_UPDATE_COMMAND_UI(27804, &CDesView::OnUpdateSharedRule)
  ON_UPDATE_COMMAND_UI(29753, &CDesView::OnUpdateSharedRule)
  // Commands of the full product this edition does not offer: their menu
  // entries exist and show disabled.
  ON_COMMAND_INERT_RANGE(17500, 17999)
  ON_COMMAND_INERT_RANGE(24898, 24999)
  ON_COMMAND_INERT_RANGE(26952, 27052)
  ON_COMMAND_INERT_RANGE(27402, 27701)
  ON_COMMAND_INERT_RANGE(29738, 29741)
  ON_COMMAND_INERT_RANGE(34000, 37999)
  ON_COMMAND_INERT(23368)
  ON_COMMAND_INERT(24616)
  ON_COMMAND_INERT(26004)
  ON_COMMAND_INERT(26106)
  ON_COMMAND_INERT(26113)
  ON_COMMAND_INERT(26171)
  ON_COMMAND_INERT(26192)
  ON_COMMAND_INERT(26211)
  ON_COMMAND_INERT(26521)
  ON_COMMAND_INERT(26542)
  ON_COMMAND_INERT_RANGE(26553, 26554)
  ON_COMMAND_INERT(26802)
  ON_COMMAND_INERT(26805)
  ON_COMMAND_INERT_RANGE(26951, 26951)
  ON_COMMAND_INERT(27095)
  ON_COMMAND_INERT(27709)
  ON_COMMAND_INERT_RANGE(27795, 27796)
  ON_COMMAND_INERT(27804)
  ON_COMMAND_INERT(27846)
  ON_COMMAND_INERT(28047)
  ON_COMMAND_INERT(28108)
  ON_COMMAND_INERT(28379)
  ON_COMMAND_INERT(28389)
  ON_COMMAND_INERT(28652)
  ON_COMMAND_INERT(29576)
  ON_COMMAND_INERT_RANGE(29689, 29690)
  ON_COMMAND_INERT_RANGE(29695, 29697)
  ON_COMMAND_INERT(29711)
  ON_COMMAND_INERT(29720)
  ON_COMMAND_INERT(29722)
  ON_COMMAND_INERT(29725)
  ON_COMMAND_INERT(29737)
  ON_UPDATE_COMMAND_UI_RANGE(17500, 17999, &CDesView::OnUpdateInert)
  ON_UPDATE_COMMAND_UI_RANGE(24898, 24999, &CDesView::OnUpdateInert)
  ON_UPDATE_COMMAND_UI(26106, &CDesView::OnUpdateInert)
  ON_UPDATE_COMMAND_UI(26171, &CDesView::OnUpdateInert)
  ON_UPDATE_COMMAND_UI(26802, &CDesView::OnUpdateInert)
  ON_UPDATE_COMMAND_UI(26805, &CDesView::OnUpdateInert)
  ON_UPDATE_COMMAND_UI(27795, &CDesView::OnUpdateInert)
  ON_UPDATE_COMMAND_UI(27846, &CDesView::OnUpdateInert)
  ON_UPDATE_COMMAND_UI(28108, &CDesView::OnUpdateInert)
  ON_UPDATE_COMMAND_UI(28379, &CDesView::OnUpdateInert)
  ON_UPDATE_COMMAND_UI(28389, &CDesView::OnUpdateInert)
  ON_UPDATE_COMMAND_UI(28652, &CDesView::OnUpdateInert)
  ON_UPDATE_COMMAND_UI_RANGE(29689, 29690, &CDesView::OnUpdateInert)
  ON_UPDATE_COMMAND_UI(29695, &CDesView::OnUpdateInert)
  ON_UPDATE_COMMAND_UI(29707, &CDesView::OnUpdateInert)
  ON_UPDATE_COMMAND_UI(29725, &CDesView::OnUpdateInert)
  ON_UPDATE_COMMAND_UI_RANGE(29737, 29741, &CDesView::OnUpdateInert)
END_MESSAGE_MAP()

CDesView::CDesView() : ownedToolMgr_(CreateToolManager()) { toolMgr_ = ownedToolMgr_.get(); }

// Defined here, where the tool manager's header is included, because deleting through the owning
// pointer needs the complete class.
CDesView::~CDesView() = default;

// Called from the constructor, so a CDesToolMgr is made whatever derived view is being built;
// ReplaceToolManager puts a different one in its place.
std::unique_ptr<CToolMgr> CDesView::CreateToolManager() { return std::make_unique<CDesToolMgr>(this); }

// Assigning the owner destroys the previous manager, so the plain pointer the rest of the view
// uses has to be set again at once. Pointers to the old manager held elsewhere become invalid.
void CDesView::ReplaceToolManager(std::unique_ptr<CToolMgr> tools) {
  ownedToolMgr_ = std::move(tools);
  toolMgr_ = ownedToolMgr_.get();
}

// Copies whatever the group holds now, so after a failed load the record carries the group's
// built-in values.
PlottingStyleSettings PlottingStyleFromDefaults(const defaults::CStartupDefaultPlottingStyle& group) {
  using namespace defaults;
  PlottingStyleSettings style;
  style.fillStrokes = group.Switch(kPsFillStrokes);
  style.endPoints = group.Switch(kPsEndPoints);
  style.centerPoints = group.Switch(kPsCenterPoints);
  style.direction = group.Switch(kPsDirection);
  style.bridges = group.Switch(kPsBridges);
  style.counterChannel = group.Switch(kPsCounterChannel);
  style.ruleLabels = group.Switch(kPsRuleLabels);
  style.nickStyle = group.Switch(kPsNickStyle);
  style.nickGap = group.Switch(kPsNickGap);
  style.creaseGap = group.Switch(kPsCreaseGap);
  style.axes = group.Switch(kPsAxes);
  style.highGraphics = group.Switch(kPsHighGraphics);
  style.layersDisplayed = group.Number(kPsLayersDisplayed);
  style.nickStyleName = group.Text(kPsNickStyleName);
  style.name = group.Text(kPsName);
  style.displayScrollBars = group.Switch(kPsDisplayScrollBars);
  return style;
}

CDesStage::CDesStage(CQNView* owner) : CStage(owner), owner_(owner) {}

// Ids of 0 and below are never enabled. Without an owner every positive id is.
bool CDesStage::IsCommandEnabled(int commandId) {
  return commandId > 0 && (owner_ == nullptr || owner_->IsToolCommandEnabled(commandId));
}

CStage* CDesView::CreateStage() { return new CDesStage(this); }

void CDesView::OnInitialUpdate() { CQNView::OnInitialUpdate(); }

// Defaults that cannot be loaded are reported but do not stop the preparation; only a missing
// workspace or view, or an engine view that cannot be opened, makes it fail.
bool CDesView::PrepareDisplay() {
  engine::EngineContext* workspace = GetWorkspace();
  engine::EngineView* view = GetPlotContext();
  if (!workspace || !view) return false;
  defaults::CStartupDefaultPlottingStyle group(nullptr);
  if (!defaults::LoadStartupPlottingStyle(group)) {
    // The group's built-in values stand; the reason is shown.
    if (CMessageHandler* handler = GetMessageHandler(0))
      handler->ShowMessage(platform::wstringToUtf8(defaults::lastDefaultsErrorText()), 0, this);
  }
  defaults::CDimensionFormatDefaults format(nullptr);
  if (!defaults::LoadDimensionFormatDefaults(format)) {
    if (CMessageHandler* handler = GetMessageHandler(0))
      handler->ShowMessage(platform::wstringToUtf8(defaults::lastDefaultsErrorText()), 0, this);
  }
  if (!PrepareDesignDisplay(workspace, view, PlottingStyleFromDefaults(group), format)) {
    ShowEngineError("", true);
    return false;
  }
  // Set only after the engine view is open, so the failing paths above leave the flag as it was.
  prepared_ = true;
  return true;
}

// Opening the view comes first because the later calls all act on the opened view. It is also the
// only step whose failure is passed on; the results of the others are ignored.
bool PrepareDesignDisplay(engine::EngineContext* workspace, engine::EngineView* view,
                          const PlottingStyleSettings& style, const defaults::CDimensionFormatDefaults& format) {
  // The view opens on the workspace with the display state the design was
  // saved with.
  if (!engine::engineOpenViewOnWorkspace(workspace, view, style.layersDisplayed)) return false;
  // A style that displays 1 makes layer 0 current, and the CUROL variable is set with it so that
  // the workspace field and the engine variable agree. Other values keep the current layer and
  // make sure it is visible.
  if (style.layersDisplayed == 1) {
    workspace->currentLayer = 0;
    (void)engine::engineSetNumberVariable(workspace, "CUROL", 0.0f);
  } else {
    ShowCurrentLayer(workspace, view);
  }
  (void)engine::engineSetViewPlotStyle(workspace, view, style.name);
  // The view's own dimension format, and the engine-wide consistency switch.
  engine::DimFormatOverride record;
  // The record is passed on in both cases; the flag tells the engine whether the override applies.
  const bool overrideOn = defaults::GetDimensionFormatRecord(format, record);
  engine::engineSetDimensionFormatOverride(view, overrideOn ? 1 : 0, record);
  engine::engineSetConsistentDimensions(format.ConsistentDimensions() ? 1 : 0);
  (void)engine::engineSetDisplayOptions(workspace, view, DisplaySwitchesFor(style, ScreenPaletteColours()));
  // DisplaySwitchesFor does not carry the nick style's name, so it is written into the view
  // separately, after the switches have been set.
  if (style.nickStyle) view->displaySwitches.nickStyleName = style.nickStyleName;
  // Comes last because the filter is rebuilt from the layers and the view as the steps above left
  // them.
  ReapplyDisplayFilter(workspace, view);
  return true;
}

// Reads the filter's choices and their current state back from the engine, optionally flips the
// construction lines, and selects again into the view's own filter. Called without the flip, it
// applies the existing choices afresh.
void ReapplyDisplayFilter(engine::EngineContext* workspace, engine::EngineView* view, bool flipConlines) {
  if (workspace == nullptr || view == nullptr) return;
  // The kinds, line types, pointages and bridge counts of the filter.
  constexpr uint16_t kDisplayCategories = 0xE000;
  constexpr size_t kConstructionKind = 3;
  auto table = std::make_unique<engine::LayerTable>();
  // Layer 0 existing is enough to count as having a table, even when the table call reports
  // nothing; only when both tests fail do the calls below get null.
  const bool hasTable =
      engine::engineGetLayerTable(workspace, view, table.get()) > 0 || engine::engineLayerExists(workspace, 0);
  const engine::LayerTable* layers = hasTable ? table.get() : nullptr;
  auto choices = std::make_unique<engine::FilterChoices>();
  auto state = std::make_unique<engine::FilterDialogState>();
  engine::engineCollectFilterChoices(workspace, view, layers, kDisplayCategories, choices.get(), state.get());
  // Flips just the entry for construction lines, so the user's other filter choices stay in force.
  if (flipConlines) state->kinds[kConstructionKind] = state->kinds[kConstructionKind] ? 0 : 1;
  engine::engineSelectByFilter(workspace, view, layers, *choices, *state, &view->filter, true);
}

// Asks a throwaway 1 by 1 memory device for its colour count. If none can be made the answer is 0,
// which DisplaySwitchesFor treats as a screen without a palette.
int ScreenPaletteColours() {
  // The raster back end draws into 32-bit pictures: its devices keep no palette.
  pal::RasterDc screen(1, 1);
  const std::unique_ptr<pal::Dc> memory = screen.CreateCompatibleDc(1, 1);
  return memory ? memory->GetDeviceCaps(pal::NUMCOLORS) : 0;
}

// The pointer leads into the container's first child, so it is valid only while that child lives,
// and writing through it changes the default itself. An empty container or a first child of
// another type gives null.
std::uint32_t* FirstBooleanValue(defaults::CDefaultContainer& container) {
  if (container.children.empty()) return nullptr;
  auto* value = dynamic_cast<defaults::CBooleanDefault*>(container.children.front().get());
  return value != nullptr ? &value->valueWord : nullptr;
}

// Answers true only when it changed the table: a layer already shown gives false just as a missing
// one does, so false is not an error.
bool ShowCurrentLayer(engine::EngineContext* workspace, engine::EngineView* view) {
  auto table = std::make_unique<engine::LayerTable>();
  // A workspace kind without a layer table leaves the table untouched.
  if (engine::engineGetLayerTable(workspace, view, table.get()) <= 0 && table->names[0].empty()) return false;
  const int current = workspace->currentLayer;
  // A layer without its section cannot be shown: storing the table then
  // would narrow the view to nothing that exists.
  if (!engine::engineLayerExists(workspace, current)) return false;
  // The bounds are tested before the array is indexed, and that order must stay. An index equal to
  // the count is allowed: with a count of 3, layer 3 passes and layer 4 is refused.
  if (current < 0 || current >= engine::kLayerSlots || current > table->count || table->shown[current]) return false;
  table->shown[current] = 1;
  engine::engineSetLayerTable(workspace, view, *table);
  return true;
}

// Part 0 is what the board-side calls get when the workspace has no parts.
int DieSidePart(const engine::EngineContext* workspace) {
  return HasWorkspaceParts(workspace) ? workspace->currentPartNumber : 0;
}

// Workspace mode 1 has its own pair of texts; within a pair only zero or nonzero matters, so a
// code of 2 reads the same as 1.
int DieSideTextId(int workspaceMode, int code) {
  if (workspaceMode == 1) return code != 0 ? 20768 : 20769;
  return code != 0 ? 13042 : 13043;
}

// Dereferences the plot context unchecked, so it may be called only while the view has one.
const engine::ViewDisplaySwitches& CDesView::DisplaySwitches() { return GetPlotContext()->displaySwitches; }

// The new factor and tolerance go into the workspace first, then the unit variable and the board
// values follow, and the dimensions are refreshed last so that they are worked out in the new
// units. The answer is false only without a workspace; an unchanged unit also gives true.
bool CDesView::ApplyUnitFactor(float newFactor) {
  engine::EngineContext* workspace = GetWorkspace();
  if (!workspace) return false;
  const UnitChange change = PlanUnitChange(workspace->unitFactor, newFactor);
  if (change.changes) {
    workspace->unitFactor = change.unitFactor;
    workspace->tolerance = change.tolerance;
    (void)engine::engineSetStringVariable(workspace, "UNI$", change.unitText);
    TrackFeatureStart(this, "Change Units", kUnitsCommand, {{"ec_s@FeatureData", change.featureData}});
    if (CStageBar* bar = ActiveStageBar()) (void)bar->UpdateUnitsButton();
    // Board variables hold plain numbers in the old unit, so they are multiplied over: 2 inches at
    // the scale of 0.03937008 or 25.4 chosen by the plan, once per actual change. Running this
    // without a change would distort them.
    engine::engineScaleBoardVariables(workspace, change.boardScale);
    RefreshDimensions();
  }
  // This and the redraw below run even when the units stayed the same. Selecting the tool again
  // restarts it after the change.
  if (GetCurrentToolId() == kReselectedTool) SelectTool(kReselectedTool, 1);
  if (DisplaySwitches().nickStyle) redrawAllViews();
  return true;
}

void CDesView::OnUnitsAndFormat() {
  COptUnitFormDlg dialog(1);
  if (dialog.DoModal() != IDOK) return;
  (void)ApplyUnitFactor(dialog.m_unitsValue);
}

// The engine reports the areas of the refreshed dimensions in the hint's boxes, which then tell
// every view what to redraw. The hint is emptied only after the views have used it; a failed
// refresh redraws nothing.
bool CDesView::RefreshDimensions() {
  engine::EngineContext* workspace = GetWorkspace();
  engine::EngineView* view = GetPlotContext();
  if (!workspace || !view) return false;
  CQNPlotHint hint(this);
  if (!engine::engineRefreshDimensions(workspace, view, nullptr, &hint.GetData()->boxes)) return false;
  UpdateAllViews(nullptr, 0, &hint);
  hint.ClearItems();
  return true;
}

// The change command flips the side inside an undo step: code 0 becomes 1, any other code becomes
// 0. The explicit knife commands store their side directly, 0 for down and 1 otherwise, without
// opening a step here. The redraw, the button and the usage event follow for all of them, and the
// event carries kChangeDieSide whichever command came in.
void CDesView::SetDieSide(int commandId) {
  engine::EngineContext* workspace = GetWorkspace();
  if (workspace) {
    const int part = DieSidePart(workspace);
    if (commandId == kChangeDieSide) {
      const int code = engine::engineBoardSideCode(workspace, part);
      CQNPlotHint hint(this);
      BeginUndoStep(&hint);
      engine::engineSetPartBoardSide(workspace, part, code == 0 ? 1 : 0);
      EndUndoStep(&hint);
    } else {
      engine::engineSetPartBoardSide(workspace, part, commandId == kKnifeDown ? 0 : 1);
    }
  }
  redrawAllViews();
  UpdateDieSideButton();
  TrackFeatureStart(this, "Change Die Side", kChangeDieSide);
}

void CDesView::UpdateDieSideButton() {
  if (CStageBar* bar = ActiveStageBar()) (void)bar->UpdateBladeButton();
}

// Null when the view has no parent frame or the top-level frame is not a CMainFrame, so callers
// test the result before using it.
CStageBar* CDesView::ActiveStageBar() {
  CFrameWnd* parent = GetParentFrame();
  auto* frame = dynamic_cast<CMainFrame*>(parent != nullptr ? parent->GetTopLevelFrame() : nullptr);
  return frame != nullptr ? frame->GetActiveStageBar() : nullptr;
}

// Serves two message map ranges, 29726 to 29730 and 26009 alone, which is why the default case can
// only be 26009. Without a stage bar the command does nothing, since the bar carries out the
// change.
void CDesView::OnGrainOrSide(UINT id) {
  CStageBar* bar = ActiveStageBar();
  if (bar == nullptr) return;
  switch (id) {
    case 29726: (void)bar->ChangeGrain(0, 0); break;
    case 29727: (void)bar->ChangeGrain(1, 90); break;
    case 29728: (void)bar->ChangeGrain(1, -90); break;
    case 29729: (void)bar->ChangePrintSide(1); break;
    case 29730: (void)bar->ChangePrintSide(0); break;
    default: (void)bar->TogglePrintSideCommand(); break;  // 26009
  }
}

void CDesView::OnDimensionFormatOverride() {
  engine::EngineView* view = GetPlotContext();
  if (view == nullptr) return;
  engine::DimFormatOverride record;
  const int32_t overrideOn = engine::engineGetDimensionFormatOverride(view, &record);
  const bool metric = GetUnitFactor() - 1.0f <= kUnitFactorTolerance;
  // The dialog gets a pointer to the local record, not to the view's. Cancelling therefore drops
  // the edits, and the view changes only through the call after OK.
  CDimFormatOvrrdDlg dialog(overrideOn, &record, metric, engine::engineGetConsistentDimensions());
  if (dialog.DoModal() != IDOK) return;
  engine::engineSetDimensionFormatOverride(view, dialog.m_override, record);
  engine::engineSetConsistentDimensions(static_cast<int16_t>(dialog.m_consistent));
  // All views are redrawn because the consistency switch is engine-wide, not just this view's.
  if (CDocument* doc = GetDocument()) doc->UpdateAllViews(nullptr);
}

void CDesView::OnStructuralOrientation() {
  CStructOrientDlg dialog(this);
  if (dialog.DoModal() != IDOK) return;
  if (CStageBar* bar = ActiveStageBar()) (void)bar->UpdateSideAndGrainButtons();
}

void CDesView::OnCustomizeToolbars() {
  // The manufacturing kind's dialog in a manufacturing view, else the design
  // kind's (the canvas kind's in a canvas view).
  if (IsManufacturingView()) {
    CMfgToolbarsDlg dialog(this);
    (void)dialog.DoModal();
    return;
  }
  CDesToolbarsDlg dialog(this);
  (void)dialog.DoModal();
}

// The view keeps no flag of its own for construction lines: the command flips them in the engine's
// filter, and IsConlinesShown asks the engine again for the check mark.
void CDesView::OnConlines() {
  ReapplyDisplayFilter(GetWorkspace(), GetPlotContext(), true);
  redrawAllViews();
  TrackViewFeatureStart(this, "Show Conlines", kShowConlines);
}

bool CDesView::IsConlinesShown() { return engine::engineConstructionLinesShown(GetPlotContext()); }

void CDesView::OnUpdateConlines(CCmdUI* pCmdUI) {
  pCmdUI->Enable(TRUE);
  pCmdUI->SetCheck(IsConlinesShown() ? 1 : 0);
}

void CDesView::OnDieSide() { SetDieSide(kChangeDieSide); }

void CDesView::OnKnifeSide(UINT id) { SetDieSide(static_cast<int>(id)); }

// Beyond the menu text, this brings the stage bar's blade button up to date, so the button also
// follows side changes made by other means. Without a workspace the code counts as 0. The shared
// rule then disables the entry in a workspace with parts.
void CDesView::OnUpdateKnifeSide(CCmdUI* pCmdUI) {
  engine::EngineContext* workspace = GetWorkspace();
  const int code = workspace ? engine::engineBoardSideCode(workspace, DieSidePart(workspace)) : 0;
  pCmdUI->SetText(FirstLine(LoadResourceString(static_cast<UINT>(DieSideTextId(WorkspaceMode(), code)))));
  UpdateDieSideButton();
  OnUpdateSharedRule(pCmdUI);
}

// With a document every view of it is redrawn; without one only this window is, and only if it has
// been created.
void CDesView::redrawAllViews() {
  if (CDocument* doc = GetDocument())
    doc->UpdateAllViews(nullptr);
  else if (m_hWnd != nullptr)
    Invalidate(TRUE);
}

void CDesView::OnDisplaySwitch(UINT id) {
  engine::EngineView* view = GetPlotContext();
  std::string feature;
  // The switch is flipped directly in the view's own record, so the engine must be told through
  // the next call before anything is redrawn.
  if (!view || !ToggleDisplaySwitch(view->displaySwitches, static_cast<int>(id), feature)) return;
  engine::engineApplyDisplaySwitches(view);
  redrawAllViews();
  if (!feature.empty()) TrackViewFeatureStart(this, feature, static_cast<int>(id));
}

void CDesView::OnUpdateDisplaySwitch(CCmdUI* pCmdUI) {
  pCmdUI->Enable(TRUE);
  pCmdUI->SetCheck(IsDisplaySwitchOn(DisplaySwitches(), static_cast<int>(pCmdUI->m_nID)) ? 1 : 0);
}

void CDesView::OnMidpointSnap() {
  // The tool's snap marks follow the new choice.
  if (CTool* tool = GetCurrentTool(0)) tool->RedrawFeedback();
  if (CCadApp* app = GetCadApp()) ToggleMidpointSnap(*app);
}

void CDesView::OnUpdateMidpointSnap(CCmdUI* pCmdUI) {
  CCadApp* app = GetCadApp();
  pCmdUI->Enable(TRUE);
  pCmdUI->SetCheck(app && app->GetSnapSettings().snapMiddlePoint ? 1 : 0);
}

void CDesView::OnDynamicDrafting() {
  if (GetToolMgr() != nullptr)
    if (CTool* tool = GetCurrentTool(0)) tool->EraseFeedback();
  // Comes after the erase above, so that feedback drawn under the old setting is gone before the
  // setting changes.
  if (CCadApp* app = GetCadApp()) ToggleDynamicDrafting(*app);
  TrackFeatureStart(this, "Dynamic Drafting", 28354);
}

void CDesView::OnUpdateDynamicDrafting(CCmdUI* pCmdUI) {
  CCadApp* app = GetCadApp();
  pCmdUI->SetCheck(app && app->GetSnapSettings().autoHorizVert ? 1 : 0);
}

void CDesView::OnOverrun() {
  if (CCadApp* app = GetCadApp()) ToggleOverrun(*app);
}

void CDesView::OnUpdateOverrun(CCmdUI* pCmdUI) {
  CCadApp* app = GetCadApp();
  pCmdUI->Enable(TRUE);
  pCmdUI->SetCheck(app && app->GetOverrunSettings().enabled ? 1 : 0);
}

// The rule shared by commands that act on the design as a whole: they are disabled once the
// workspace holds parts and enabled otherwise, including when there is no workspace.
void CDesView::OnUpdateSharedRule(CCmdUI* pCmdUI) { pCmdUI->Enable(HasWorkspaceParts(GetWorkspace()) ? FALSE : TRUE); }

void CDesView::OnUpdateCurrentSide(CCmdUI* pCmdUI) {
  engine::EngineContext* workspace = GetWorkspace();
  // A missing workspace is shown as side 1, which picks text 280; every other side picks 279.
  const int side = workspace ? engine::engineDesignSide(workspace) : 1;
  pCmdUI->SetText(FirstLine(LoadResourceString(side == 1 ? 280 : 279)));
  pCmdUI->SetCheck(1);
  OnUpdateSharedRule(pCmdUI);
}

// Flips a flag of this view alone; no redraw or engine call follows here.
void CDesView::OnAssemblyMark() { assemblyMark_ = assemblyMark_ ? 0 : 1; }

void CDesView::OnUpdateAssemblyMark(CCmdUI* pCmdUI) {
  pCmdUI->Enable(TRUE);
  pCmdUI->SetCheck(assemblyMark_ ? 1 : 0);
}

}  // namespace views
