#pragma once
// The engine workspace: everything the engine knows about one open design.
// Each design document embeds one, the application owns one more, and the
// engine makes sub-workspaces for designs placed as external sections; those
// hang in a chain under the top workspace that opened them.
//
// Life cycle: constructWorkspace once (it initialises), releaseWorkspace
// before the workspace is emptied (initWorkspace) or destroyed.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/base/bridge_settings.h"
#include "engine/base/item.h"
#include "engine/base/item_filter.h"
#include "engine/base/tolerances.h"
#include "engine/context/canvas_sheets.h"
#include "engine/context/congruent_state.h"
#include "engine/context/cursor.h"
#include "engine/context/drawing_defaults.h"
#include "engine/context/engine_services.h"
#include "engine/context/undo_state.h"
#include "engine/context/view_marks.h"
#include "engine/context/workspace_services.h"
#include "engine/geometry/item_list.h"
#include "engine/parser/parser_state.h"
#include "engine/plot/font_metrics.h"
#include "engine/plot/line_type_entry.h"
#include "engine/variables/variable_globals.h"
#include "engine/variables/variable_table.h"

namespace engine {

struct ItemTreeNode;
struct CostingTables;  // the canvas costing of its layouts (engine/layouts/costing_tables.h)
struct StyleSet;
struct Scene3DCore;  // the 3D scene of a folded design or 3D file (the core's part of it)
struct Scene3DLists;  // the 3D part of a design file as read

constexpr int kMaxParts = 250;
constexpr int kPartSlots = kMaxParts + 1;  // part indexes 0..250
constexpr int32_t kOutlineStateCleared = 0x10000;

struct TextDefaults {
  float size = 2.5f;
  float rotation = 0.0f;  // radians
  float slant = 0.0f;     // radians
  int16_t textType = 1;   // font of new texts
  int16_t justification = 6;  // bottom left
  int16_t textSetting = 85;
  char formatLetter = 'U';    // number format letter of new dimensions; "U" the unit's own
  int16_t numberFormat = 99;  // decimals of new dimensions; 99 automatic
  float dimensionFactor = 1.0f;
  int16_t lineType = 1;
  int16_t pointage = 2;
  int16_t font = 0;  // 20 when none is chosen
  // Construction items (kind CON): line type, default width and length
  // (internal length units).
  int16_t constructionType = 34;
  float constructionWidth = 5.08f;
  float constructionLength = 5.08f;
};

// What a canvas (multi-part) workspace keeps of one part slot 0..250; slot 0
// belongs to no part. The accessors are in engine/canvas/parts_table.
// The outline is owned: not copyable (cloneWorkspace copies the rest).
struct PartEntry {
  PartEntry() = default;
  PartEntry(const PartEntry&) = delete;
  PartEntry& operator=(const PartEntry&) = delete;
  BoundingBox box;        // cached box of the part
  uint8_t boxStale = 1;   // box to be recomputed and redrawn
  Item* outline = nullptr;  // the part's outline; owned by the workspace for parts 1..250
  BoundingBox outlineBox;
  int16_t outlineStale = 0;   // pending outline update: 0 none, 1 now, 2 later
  int16_t deletedCache = -1;  // cached "STDR.P<n>.DEL"; -1: not cached
  int16_t typeCache = -1;     // cached "STDR.P<n>.TYPE"; -1: not cached
};

// A range of part numbers of the active part set.
struct PartNumberRange {
  int16_t low = 0;
  int16_t high = 0;
};

// The workspace's variable store. A clone of a workspace starts with no
// variables of its own; the store is never shared.
struct WorkspaceVariables {
  VariableStore store;
};

// One entry of a workspace's line-type table: a workspace with the line type
// its items are drawn in.
struct LineTypeWorkspace {
  EngineContext* workspace = nullptr;
  int16_t lineType = 0;
};

constexpr int kOverlaySlots = 251;  // overlays 0..250

// A command line that built the design, kept as read from its file; nothing
// here runs it. Lines fall into numbered undo groups by the kind they were
// stored with.
struct StoredCommandLine {
  std::string text;
  int32_t commandCode = 0;  // of its command word
  uint8_t kind = 0;         // 1..255 as stored
  int32_t group = 0;        // its undo group, from 1; 0 before the first group
};

// What loading a file left in a workspace (engine/workspace/workspace_load).
struct WorkspaceLoadState {
  // 1 native workspace, 2 old-format workspace, 3 EPSF, 4 DXF, 5 DDES,
  // 6 the older product format, 7 HPGL, 10 ELCEDE, 11 DDES3, 14 DWG/DXF.
  int16_t fileKind = 0;
  int16_t formatKind = 0;       // the file header's format level
  uint16_t formatVersion = 0;   // and version
  uint8_t hasDesign = 0;        // the root section is set
  uint8_t foldState = 0;        // 2 after the folded section was read
  uint8_t rerunPending = 0;     // stored commands to be run again after loading
  int16_t loadCount = 0;        // times the file was read into this workspace
  int16_t loadOrder = 0;        // scratch: position in an include list
  int16_t addedByInclude = 0;   // workspaces its reading added to the chain
  SectionCursor baseSection;    // the section a reset returns to
};

// A workspace kind: opened for external sections (destroyed when its last
// section reference goes).
constexpr int16_t kExternalWorkspaceKind = 2;

// One closed outline of the design: its items (owned), their box and its
// class (1 the outer outline, 2 and up inner ones such as holes, 0 none).
struct StoredLoop {
  ItemListPtr items;
  BoundingBox box;
  int16_t loopClass = 0;
};

// The workspace's settings that the program statements switch: the points
// the point selection offers (end, middle and division points, a point at
// an offset, with the offset length), the rerun flag of RERUN and the
// NEWOLAY switch of OPTion (NEW and SECtion may enter an existing empty
// overlay section).
struct WorkspaceStatementSwitches {
  uint8_t selectEndPoints = 0;
  uint8_t selectMidPoints = 0;
  uint8_t selectDivisionPoints = 0;
  uint8_t selectOffsetPoint = 0;
  float offsetLength = 0.0f;
  uint8_t rerun = 0;
  uint8_t reuseOverlaySections = 0;
};

// Owns its tree, part outlines, sub-workspaces, filter lists and variables:
// not copyable; cloneWorkspace makes the one copy there is. It holds the
// engine's services it was made with (engine/context/engine_services.h),
// which the core's seams read for it, and its variable store holds the
// engine's variable and parser records, which the variable operations read
// and report into.
struct EngineContext {
  explicit EngineContext(const EngineServices& engineServices) : services(&engineServices) {
    variables.store.resolvers = &engineServices.variables;
    variables.store.records = VariableRecords{&variableGlobals(), &parserState()};
  }
  // The record must outlive the workspace: a temporary one would not.
  explicit EngineContext(const EngineServices&& engineServices) = delete;
  EngineContext(const EngineContext&) = delete;
  EngineContext& operator=(const EngineContext&) = delete;
  // Not owned; never null. Kept by initWorkspace, taken by cloneWorkspace
  // (with its built-in variables, which the variable store points to).
  const EngineServices* services;
  int16_t status = 0;
  float tolerance = kPointTolerance;
  float unitFactor = 1.0f;  // lengths are shown divided by it
  SectionCursor currentSection;  // the section commands work in
  SectionCursor savedCursor{};   // cleared only
  WorkspaceVariables variables;
  ItemFilter filter;  // all-pass
  FrontEndRecord frontEndState;
  TextDefaults textDefaults;
  int32_t serial = 0;     // 1 for the first workspace of the process, then 2, 3...
  Scene3DCore* scene3d = nullptr;  // the workspace's 3D scene; none for a 2D design
  // The 3D part of the design file last read, until the scene takes it
  // (loadFoldedState); owned.
  Scene3DLists* sceneLists = nullptr;
  // The parts of a canvas (engine/canvas/parts_table).
  int32_t partCount = 0;          // part slots in use, "STDR.NPARTS"; at most 250
  int32_t currentPartNumber = 0;  // cached "STDR.IPART"
  uint8_t isolateCurrentPart = 0;  // walks and picks keep to the current part
  int16_t selectedPart = -1;      // chosen by the user interface; -1: none
  int16_t selectionMode = 0;
  // Raises of a part's pending outline update since the last outline
  // refresh (raisePartOutlineStale).
  int32_t staleOutlineCount = 0;
  std::array<PartEntry, kPartSlots> parts{};
  // The active part set; absent: every part is active.
  std::optional<std::vector<PartNumberRange>> activeParts;
  // For a canvas: the workspace of the part file that names it; not owned.
  EngineContext* relatedWorkspace = nullptr;
  // New items of the folded section are numbered from here up (hundredths);
  // 0: no lower bound.
  int16_t lowestNewItemNumber = 0;
  float textUnit = 1.0f;
  int32_t mode = 0;
  int32_t outlineState = 0;  // 1 after an outline build; 0x10000 after clearWorkspaceMarks
  EngineContext* nextWorkspace = nullptr;    // chain of sub-workspaces
  EngineContext* parentWorkspace = nullptr;  // top workspace of the chain holding this one
  EngineContext* layoutWorkspace = nullptr;  // the layout made from this canvas, if any; not owned
  std::string fileTitle;  // file name without its directory
  std::string filePath;   // full file name
  int16_t kind = 0;       // kExternalWorkspaceKind for sub-workspaces of external sections
  int16_t useCount = 0;   // section references using this workspace
  uint8_t markerFlag = 0;  // set when a temporary marker item is added
  WorkspaceMarks markState;  // point marks and whether the view plotted it
  ItemTreeNode* root = nullptr;  // the section tree holding the items
  std::shared_ptr<CostingTables> costingTables;  // made by the canvas costing; null until then
  // The clearance table of the canvas layouts' nesting between line types;
  // empty: no extra distance.
  std::vector<LineTypeClearance> lineTypeClearances;
  std::vector<uint8_t> scratch;  // a working block freed at release
  // Overlay-lock flags, one per overlay 0..250.
  std::array<uint8_t, kOverlaySlots> overlayLocks{};
  int16_t currentLayer = 0;  // with "CUROL" (engine/layers/layer_table)
  int16_t logChannel = 0;    // file channel of the workspace's command log; 0 none
  // The settings a point selection picks items with: snapping to the ends
  // and to the middles of lines, and the end distance with its two
  // switches (either on: a picked position lies endDistance from the nearer
  // end of the line).
  struct PickSettingsRecord {
    uint8_t snapEnds = 1;
    uint8_t snapMiddles = 0;
    uint8_t endDistanceOn = 0;
    uint8_t endDistanceFromEnd = 0;
    float endDistance = 0.0f;
  };
  PickSettingsRecord pickSettings;
  // Automatic bridging; initWorkspace copies the engine's defaults.
  BridgeSettings bridgeSettings;
  // Workspaces with one line type each; empty when there is no table. Item
  // walks read it; it goes with the workspace when that is cloned.
  std::vector<LineTypeWorkspace> lineTypeWorkspaces;
  // The workspace's own line types loaded from its "TYPES" variables, last
  // definition first; empty until a lookup loads them.
  std::vector<LineTypeEntry> lineTypes;
  // Names of user line types that a new pattern must not take over,
  // separated by two backslashes.
  std::string reservedLineTypeNames;
  // Dimensions: the gap between an extension line and the geometry it meets,
  // the longest extension line (0.005 or less: no limit), a switch that fixes
  // the width of the gap search at 0.01, and the texts (up to 10 characters)
  // before a one-sided tolerance and between the two of a two-sided one.
  float extensionGap = 0.0f;
  float extensionLength = 0.0f;
  uint8_t fixedExtensionSearch = 0;
  std::string tolerancePrefix;
  std::string toleranceSeparator;
  // The fonts its texts name, built from its variables on first use.
  FontTable fonts;
  // The command lines that built the design and the undo groups they form,
  // and the stored text file (command and comment lines) kept with it.
  std::vector<StoredCommandLine> storedCommands;
  // The undo history (engine/undo).
  UndoState undo;
  int32_t storedCommandGroups = 0;
  std::vector<std::string> storedTextLines;
  // Set while the design is rebuilt by the program that generates it: text
  // placement then works round what does not fit instead of failing.
  uint8_t rebuilding = 0;
  WorkspaceLoadState load;
  // Drawing commands accept degenerate input as if RELAX were given.
  uint8_t relaxed = 0;
  // Whether the cached outline of the design's bend lines is up to date:
  // cleared when a bend line is added (invalidateBendOutline).
  int16_t bendOutlineValid = 0;
  // The rubber group the user picked: its pieces are shown in magenta; 0 none.
  int16_t highlightedRubber = 0;
  // The items SELection COOrd picked (copies) and whether it holds any.
  ItemListPtr pickedItems;
  uint8_t hasPicks = 0;
  // When geometry was last directed into the workspace's design (seconds).
  int64_t modificationTime = 0;
  // The design's outlines with their board allowances (cacheAllowanceOutlines
  // in engine/design_geometry/allowance_outlines); offset lines are typed by the loop
  // they lie on. Empty until a build fills it.
  std::vector<StoredLoop> loops;
  // The loops of outline pieces and dangling bend chains of the same build;
  // the closing lines of a part outline bridge their offset items.
  std::vector<StoredLoop> bendLoops;
  // The closed loops of the design's cut, crease and bevel lines, one per
  // panel, with their boxes (cachePanelLoops in
  // engine/geometry_commands/layer_group_path). Empty until asked for.
  std::vector<StoredLoop> panelLoops;
  // The sheets of a canvas (engine/context/canvas_sheets.h); a clone takes
  // copies of their attached items.
  CanvasSheetList sheetList;
  // The defaults new dimensions, texts, arrows, graphics, hatches, line
  // labels and mates are drawn with; zero until the user interface stores
  // a part. The font code is set whenever the dimension or text part is stored.
  DrawingDefaultsBlock drawingDefaults;
  int16_t drawingFontCode = 0;
  // The workspace's own plot-style table, which the walk over a canvas's
  // sheets draws with; not owned; null: the plot's own table.
  StyleSet* plotStyles = nullptr;
  RepeatState repeat;              // repeated instances (CONGDEF, CONG, CONGEND)
  CongruentEditState congruent;    // congruent editing (BEGINCONG .. ENDCONG)
  WorkspaceStatementSwitches statementSwitches;
  // A placed design edited with reference to one of its placements: the
  // placement's item number (hundredths) in the layout's "L1" section, 0
  // for none, and the margin (percent) round it within which the
  // neighbouring designs are shown.
  int32_t editedPlacement = 0;
  float adjacentMargin = 0.0f;
  // The design settings table: seven 16-byte entries the application copies
  // whole between its own workspace and a document's.
  std::array<std::array<uint8_t, 16>, 7> designSettings{};
};

// Constructs the members that need it and initialises the workspace.
void constructWorkspace(EngineContext* workspace);
// Every member to its start state. Pointers are overwritten, not freed: a
// workspace holding anything is released first.
void initWorkspace(EngineContext* workspace);
// Frees everything the workspace holds (tree, part lists, sub-workspaces of a
// top workspace, scratch) and nulls each pointer, so a second release frees
// nothing twice. The record itself stays; initWorkspace makes it usable again.
void releaseWorkspace(EngineContext* workspace);
// The counterpart of constructWorkspace: empties the strings.
void destructWorkspaceMembers(EngineContext* workspace);
// filePath becomes the name, fileTitle the name without its directory; null
// changes nothing.
void setWorkspaceFileName(EngineContext* workspace, const char* fileName);
// A new heap workspace holding the services, constructed; freed with
// freeWorkspaceRecord.
EngineContext* newWorkspace(const EngineServices& services);
void freeWorkspaceRecord(EngineContext** workspace);
// Owning handle of a heap workspace: releaseWorkspace, then
// freeWorkspaceRecord, when it goes.
struct WorkspaceDeleter {
  void operator()(EngineContext* workspace) const;
};
using WorkspacePtr = std::unique_ptr<EngineContext, WorkspaceDeleter>;
// newWorkspace in a handle.
WorkspacePtr makeWorkspace(const EngineServices& services);

// The services a workspace holds; the built-in answers without one.
inline const EngineServices& servicesOf(const EngineContext* workspace) {
  return workspace ? *workspace->services : builtinServices();
}

}  // namespace engine
