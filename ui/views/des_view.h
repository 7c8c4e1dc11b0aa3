#pragma once
// CDesView: the view of 2D design documents. It is the common view
// specialised for designs: it creates the design tool stage, prepares the
// display of a freshly opened design from the start-up plotting style, and
// carries the design view's own commands: the display switches (bridges, nick
// gaps, crease gaps, direction, break-out areas), the snap and drafting
// switches of the application, and the assembly-instructions mark.
//
// Display switches live in the view's plot context (engine/context/
// display_switches.h) and change for this view only; the snap, drafting and
// overrun settings live in the application and change for every view.
// Everything runs on the user-interface thread.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/context/display_switches.h"
#include "ui/app/cad_app.h"
#include "ui/viewcore/stage.h"
#include "ui/views/qn_view.h"

class CStageBar;
class CToolMgr;

namespace defaults {
class CDefaultContainer;
class CStartupDefaultPlottingStyle;
class CDimensionFormatDefaults;
}

namespace views {

// ---- the design stage ----

// The tool stage of design views: which bar and toolbar layout belong to the
// design kind, its default tool, and the tool the design views remember
// between activations (one value shared by every design view of the process).
class CDesStage : public CStage {
 public:
  explicit CDesStage(CQNView* owner);
  int GetToolbarSetId() const override { return 1; }
  int GetToolId() const override { return savedToolId_; }
  int GetBarId() const override { return 12678; }
  void SetToolId(int id) override { savedToolId_ = id; }
  int GetDefaultToolId() const override { return 25569; }
  std::string GetDefaultLayoutName() const override { return "Toolbars Design\\Toolbars Design"; }
  std::string GetToolbarSection() const override { return "Toolbars Design"; }
  int* GetToolIdCell() override { return &savedToolId_; }
  std::string GetLayoutText() const { return "0 1 2"; }
  void SetLayoutText(const std::string&) {}
  // A tool command is enabled as the view's tool-command update finds it.
  bool IsCommandEnabled(int commandId) override;
  CQNView* GetOwner() const { return owner_; }

 private:
  CQNView* owner_;
  static inline int savedToolId_ = 0;
};

// ---- the start-up plotting style ----

// The settings of the start-up plotting style a design view is prepared
// with; the initial values are the group's built-in ones.
struct PlottingStyleSettings {
  bool fillStrokes = true, endPoints = false, centerPoints = false, direction = false, bridges = false;
  bool counterChannel = false, ruleLabels = false, nickStyle = false, nickGap = false, creaseGap = false;
  bool axes = true, highGraphics = false;
  int layersDisplayed = 0;  // 1: only the first layer is shown and becomes current
  std::string nickStyleName;
  std::string name;
  bool displayScrollBars = true;
};

// The switches a prepared view starts with, in the order the display
// preparation hands them to the engine; high graphics stays off on a screen
// with a palette (1 to 256 colours), and break-out areas start hidden.
engine::ViewDisplaySwitches DisplaySwitchesFor(const PlottingStyleSettings& style, int screenColours);

// The settings a loaded (or built-in) "Plotting Style" group holds.
PlottingStyleSettings PlottingStyleFromDefaults(const defaults::CStartupDefaultPlottingStyle& group);

// A design's display as a design view shows it: the view opened on the
// workspace with the layers the style shows (and the display state the
// design was saved with), its plotting style, the dimension format of the
// group, the style's display switches and the display filter of its shown
// layers. False when the engine cannot open the view (its error is in the
// last-error buffer); nothing else is done then.
bool PrepareDesignDisplay(engine::EngineContext* workspace, engine::EngineView* view,
                          const PlottingStyleSettings& style, const defaults::CDimensionFormatDefaults& format);

// ---- the display commands ----

inline constexpr int kShowBridges = 27705;
inline constexpr int kShowNickGaps = 27751;
inline constexpr int kShowCreaseGaps = 27752;
inline constexpr int kShowDirection = 27706;
inline constexpr int kShowBreakOutAreas = 27767;
// Construction lines are a flag of the view's display filter, not a switch.
inline constexpr int kShowConlines = 27704;

// Flips the switch of a display command and applies what turning it on
// implies: bridges hide nick and crease gaps, nick or crease gaps hide
// bridges, direction turns the point markers on. `feature` receives the name
// the command is recorded under (empty for break-out areas). False for an id
// that is not a display command.
bool ToggleDisplaySwitch(engine::ViewDisplaySwitches& switches, int commandId, std::string& feature);
// Whether the switch of a display command is on (its menu check).
bool IsDisplaySwitchOn(const engine::ViewDisplaySwitches& switches, int commandId);

// ---- the application's snap, drafting and overrun switches ----

// The snap flags the midpoint-snap command writes: 1 free coordinates, 2
// intersections, 4 end points, 8 midpoints (its new value), 32 automatic
// extension. Bits outside these five are kept as they were.
inline constexpr int kMidpointCommandFlags = 0x1 | 0x2 | 0x4 | 0x8 | 0x20;
int MidpointSnapFlags(int oldFlags, const SnapSettings& before);
// Command 27769: sets the snap flags and flips SnapMiddlePoint.
void ToggleMidpointSnap(CCadApp& app);
// Command 28354: flips AutoHorizVert and sets DraftAssist.
void ToggleDynamicDrafting(CCadApp& app);
// Command 27770: flips the overrun and underrun switch.
void ToggleOverrun(CCadApp& app);

// Whether the workspace has a parts list (the shared rule disables the
// design commands while it has).
bool HasWorkspaceParts(const engine::EngineContext* workspace);

// ---- layers and die side ----

// Marks the workspace's current layer shown in the view's layer table when
// it is hidden; true when the table was stored back. A layer whose section
// the workspace lacks is left alone.
bool ShowCurrentLayer(engine::EngineContext* workspace, engine::EngineView* view);
// The view's display filter rebuilt from the shown layers of its layer
// table and its kinds, line types, pointages and bridge counts, read as the
// filter dialogs hold them; with flipConlines the construction-line kind is
// flipped on the way. A design without layer sections (no main layer "S",
// no overlays) is rebuilt without a table, which keeps every item in view: a
// table of layers that do not exist would show nothing.
void ReapplyDisplayFilter(engine::EngineContext* workspace, engine::EngineView* view, bool flipConlines = false);

// The number of colours of the screen's palette (NUMCOLORS of a memory device
// context compatible with the screen); 0 for a screen without a palette.
int ScreenPaletteColours();

// The value cell of the container's first child when that child is a
// boolean default; null otherwise.
std::uint32_t* FirstBooleanValue(defaults::CDefaultContainer& container);

inline constexpr int kChangeDieSide = 29732;
inline constexpr int kKnifeDown = 13042;
inline constexpr int kKnifeUp = 13043;
// The part whose die side the commands change: the current part of a
// workspace with parts, else 0 (the design's own).
int DieSidePart(const engine::EngineContext* workspace);
// The string whose first line names the knife-side menu item: the V-groove
// texts in workspace mode 1, the knife texts otherwise.
int DieSideTextId(int workspaceMode, int code);

// ---- property defaults ----

inline constexpr int kApplyDimensionDefaults = 27918;
inline constexpr int kApplyDimensionAndTextDefaults = 27922;
inline constexpr int kApplyTextDefaults = 27923;

// ---- units ----

inline constexpr int kUnitsCommand = 26049;
inline constexpr int kReselectedTool = 25774;

// Whether a unit factor is inches (within 0.005 of 25.4).
bool IsInchUnitScale(float unitFactor);

// What a change of the design's unit factor does: nothing unless it moves
// between inches and millimetres; otherwise the new factor, the tolerance
// 0.005 / factor, "UNI$" ("M" for millimetres, "I" for inches), the usage
// text ("MM" or "IN") and the scale of the board variables (0.03937008 from
// inches, 25.4 from millimetres).
struct UnitChange {
  bool changes = false;
  float unitFactor = 1.0f;
  float tolerance = engine::kPointTolerance;
  std::string unitText;
  std::string featureData;
  float boardScale = 1.0f;
};
UnitChange PlanUnitChange(float oldFactor, float newFactor);

// ---- the view ----

class CDesView : public CQNView {
  DECLARE_DYNCREATE(CDesView)
 public:
  CDesView();
  ~CDesView() override;

  void OnInitialUpdate() override;

  // Prepares the display of the document's design from the start-up
  // plotting style; false (the plot context as it was) without a workspace.
  bool PrepareDisplay() override;
  // A design view selects through its own tools: no selection text.
  std::string GetSelectionFilterText() override { return {}; }
  // The design stage (the base makes it on first demand and keeps it for
  // the view's life).
  CStage* CreateStage() override;
  CDesStage* GetDesStage() { return static_cast<CDesStage*>(GetOrCreateStage()); }
  // Design views select with no filter text of their own.
  std::string GetSelectionFilterText() const { return {}; }
  // The view's tool manager: the one point where a design view creates it.
  // The design tool manager is supplied by the tools layer; until then the
  // view has none.
  virtual std::unique_ptr<CToolMgr> CreateToolManager();
  CToolMgr* GetToolManager() const { return ownedToolMgr_.get(); }

  const engine::ViewDisplaySwitches& DisplaySwitches();
  // The units step of the units and number format command once its dialog
  // has given the new unit factor: the workspace's factor, tolerance, "UNI$"
  // and board variables change when the design moves between inches and
  // millimetres; the views are redrawn when nick styles are shown. False
  // without a workspace.
  bool ApplyUnitFactor(float newFactor);
  // The stage bar's units button: the units step to inches or millimetres.
  void StageSetUnits(bool inch) override { (void)ApplyUnitFactor(inch ? 25.4f : 1.0f); }
  // Units and number format (26049): the units dialog, then the units step
  // with the factor it chose; nothing on any answer but OK.
  void OnUnitsAndFormat();
  // Measures the workspace's length dimensions again in the current unit and
  // redraws their areas in every view; false when nothing changed.
  bool RefreshDimensions();
  // Whether the view's display filter shows construction lines.
  bool IsConlinesShown();
  // Die side commands: 29732 flips the side as one undo step, 13042 sets the
  // knife down (0) and 13043 up (1); the views are redrawn and the stage
  // bar's die-side button follows.
  void SetDieSide(int commandId);
  // Asks the main frame's active stage bar to show the die side again.
  void UpdateDieSideButton();
  // The main frame's active stage bar, or null when the view's frame is not
  // the main frame or it has none.
  CStageBar* ActiveStageBar();
  // Gives the design's dimensions (27918), dimensions and texts (27922) or
  // texts (27923) the property defaults: the "Property Defaults" folder is
  // loaded (its load error shown, then nothing), the question asked, the
  // settings stored as the workspace's own, the size commands run and the
  // change commands logged as one undo step. False when nothing changed.
  bool ApplyPropertyDefaults(int commandId);
  // The question before the defaults are applied (string 18675 naming the
  // kind string): yes without asking once the application's confirm flag is
  // clear; a ticked box clears it.
  static bool ConfirmApplyDefaults(CWnd* owner, int kindTextId);
  // The dimension change command of the settings, with the sizes in effect
  // on the workspace, the displayed layers and the format tail; false when a
  // name cannot be quoted.
  bool BuildDimensionCommand(const DimensionSettings& settings, std::string& command);
  // The suffix command of the radius (kind 7) or diameter (kind 8)
  // dimensions the view shows; empty without a window or such dimensions.
  std::string BuildSuffixCommandOf(engine::ItemKind kind, int style);
  bool AssemblyMark() const { return assemblyMark_ != 0; }
  bool IsPrepared() const { return prepared_; }

 protected:
  void OnDisplaySwitch(UINT id);
  void OnUpdateDisplaySwitch(CCmdUI* pCmdUI);
  void OnMidpointSnap();
  void OnUpdateMidpointSnap(CCmdUI* pCmdUI);
  void OnDynamicDrafting();
  void OnUpdateDynamicDrafting(CCmdUI* pCmdUI);
  void OnOverrun();
  void OnUpdateOverrun(CCmdUI* pCmdUI);
  void OnAssemblyMark();
  void OnDieSide();
  void OnConlines();
  void OnUpdateConlines(CCmdUI* pCmdUI);
  void OnKnifeSide(UINT id);
  void OnApplyDefaults(UINT id);
  // Dimension-format override (27077): the dialog on the view's override and
  // the consistent-dimensions switch; OK stores both and updates the views.
  void OnDimensionFormatOverride();
  // Structural orientation (26789): the dialog; OK shows the design's side
  // and grain on the stage bar.
  void OnStructuralOrientation();
  // Toolbar layout (26122): the toolbar dialog of the design kind (of the
  // canvas kind in a canvas view).
  void OnCustomizeToolbars();
  // Whether the view shows a manufacturing document; no view of this
  // edition does.
  virtual bool IsManufacturingView() const { return false; }
  // Grain and side (29726-29730, 26009): the stage bar's grain and side
  // changes.
  void OnGrainOrSide(UINT id);
  void OnUpdateKnifeSide(CCmdUI* pCmdUI);
  void OnUpdateAssemblyMark(CCmdUI* pCmdUI);
  void OnUpdateInert(CCmdUI*) {}
  // Disabled while the workspace is a layout of several parts.
  void OnUpdateSharedRule(CCmdUI* pCmdUI);
  void OnUpdateCurrentSide(CCmdUI* pCmdUI);
  // Puts the tool manager in place of the one the view made (which is
  // freed): for derived views whose kind has a tool manager of its own.
  void ReplaceToolManager(std::unique_ptr<CToolMgr> tools);
  DECLARE_MESSAGE_MAP()

 private:
  void redrawAllViews();

  std::unique_ptr<CToolMgr> ownedToolMgr_;
  int32_t assemblyMark_ = 0;
  bool prepared_ = false;
};

}  // namespace views
