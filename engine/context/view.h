#pragma once
// The output object: the state that goes with showing one workspace on one
// drawing target. Documents, the application and every user-interface object
// that draws engine output hold one; the front end makes one current with its
// workspace around each engine call.
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/chained_string.h"
#include "engine/base/item.h"
#include "engine/base/item_filter.h"
#include "engine/base/segment_geom.h"
#include "engine/base/transform2d.h"
#include "engine/context/camera.h"
#include "engine/context/canvas_sheets.h"
#include "engine/context/cursor.h"
#include "engine/context/display_switches.h"
#include "engine/context/view_marks.h"
#include "engine/context/view_overlays.h"
#include "engine/plot/plot_context.h"
#include "engine/plot/screen_text.h"

namespace engine {

struct EngineContext;

constexpr int kDisplayStyleEntries = 20;

struct DisplayStyleEntry {
  std::array<int32_t, 7> values{};
  std::string text;
  uint8_t flag = 0;
  void* pointer = nullptr;
};

struct StyleSet;

// The display options a view is drawn with (the display toggles of the
// user interface and the plot commands set them): which overlays and marks
// the item plotter adds, the plot-style table, and what a plot writes back.
struct ViewDisplayOptions {
  uint8_t showBridges = 0;
  uint8_t showLabels = 0;
  uint8_t labelWithPath = 0;
  uint8_t showOriginMark = 0;
  uint8_t showViewOrigin = 0;
  uint8_t showDirection = 0;
  uint8_t showArcCentres = 0;
  uint8_t showEndPoints = 0;
  uint8_t showCentrePoints = 0;
  uint8_t showMidPoints = 0;
  uint8_t showCounterChannels = 0;
  uint8_t useStyleTable = 0;
  uint8_t bridgeFillLow = 0;
  uint8_t bridgeFillHigh = 0;
  uint8_t showStripping = 0;
  uint8_t showDie = 0;
  uint8_t showRulePath = 0;
  uint8_t showRubberBefore = 0;
  uint8_t showRubberAfter = 0;
  uint8_t showGridNumbers = 0;
  uint8_t showLineMarks = 0;
  uint8_t showFills = 1;  // the fill display: colour sections fill and stroke
  uint8_t annotationRegionValid = 0;
  float gridNumberSize = 0.0f;
  int16_t lineTypeOutputMode = 0;  // 0 plain; 101..103 composite line types expanded
  int16_t sectionNameMode = 0;     // 0 none, 1 file names, 2 item names
  float sectionNameSize = 0.0f;
  float sectionNameSlant = 0.0f;
  StyleSet* plotStyles = nullptr;  // not owned; null: the view's own
  // Written by a plot.
  Point2D lastOriginPoint;
  float lastOriginAngle = 0.0f;
  uint8_t specialScan = 0;
  uint8_t placementTurned = 0;
  uint8_t viewOverlayShown = 0;
  int16_t partFrameMode = 0;
  uint8_t showPartFrames = 0;  // the canvas parts are framed and labelled
  uint8_t partFrameStyle = 0;
  uint8_t partFrameLabel = 0;
};

// A temporary construction line that the snap search leaves in a view: its
// two end points and its text ("CONX(<expression>)" for a vertical
// alignment line, "CONY(<expression>)" for a horizontal one).
struct ConstructionMark {
  Point2D first;
  Point2D second;
  std::string text;
};

// A frame the view shows around a selection (engine/snap/selection_frames):
// a SECTION item holding the frame's box, its number (0), path and section
// (none), and the selection object it was made for (not owned).
struct SelectionOwner;
struct SelectionFrame {
  ItemPtr item;
  int16_t number = 0;
  std::string path;
  SectionCursor section{};
  const SelectionOwner* owner = nullptr;
};

// A temporary item a view holds for picks (a construction item laid by a
// tool, or a marker): the item (owned), its name, a second text and a flag.
// Only named items are picked.
struct ViewTempNode {
  ItemPtr item;
  std::string name;
  std::string text;
  uint8_t flag = 0;
};

// An item the extend tool picked: a copy of it, its number, its section and
// the section's path text. They stay with the view they were picked in.
struct PickedItemRecord {
  ItemPtr item;
  int16_t number = 0;
  SectionCursor section{};
  std::string sectionPath;
};

// An item queued to be drawn in the view (engine/scan/section_tree_services):
// a copy of it, its number (0 for END), its section, the first external
// section the cursor passed (null when none) and the cursor's path as an
// engine text, which the record owns. An entry with a second text is a
// line of its own rather than an item of the design (its two end points in
// `line`, drawn with `pen`); removing highlights by item leaves it alone.
// The expiry value: negative, the entry goes at the next expiry check;
// positive, the command count at which it goes; 0, never.
struct QueuedViewItem {
  QueuedViewItem() = default;
  QueuedViewItem(const QueuedViewItem&) = delete;
  QueuedViewItem& operator=(const QueuedViewItem&) = delete;
  QueuedViewItem(QueuedViewItem&& other) noexcept
      : item(std::move(other.item)), number(other.number), section(other.section), external(other.external),
        path(std::exchange(other.path, nullptr)), secondText(std::move(other.secondText)), line(other.line),
        pen(other.pen), expiry(other.expiry) {}
  QueuedViewItem& operator=(QueuedViewItem&& other) noexcept {
    if (this == &other) return *this;
    freeString(&path);
    item = std::move(other.item);
    number = other.number;
    section = other.section;
    external = other.external;
    path = std::exchange(other.path, nullptr);
    secondText = std::move(other.secondText);
    line = other.line;
    pen = other.pen;
    expiry = other.expiry;
    return *this;
  }
  ~QueuedViewItem() { freeString(&path); }

  ItemPtr item;
  int16_t number = 0;
  ItemTreeNode* section = nullptr;
  ItemTreeNode* external = nullptr;
  ChainedString path = nullptr;
  std::string secondText;
  SegmentGeom line{};
  int32_t pen = 0;
  int32_t expiry = 0;
};

// A point the view marks, with the item whose output style gives the mark's
// colour (may be absent).
struct ViewPointMark {
  Point2D point;
  ItemPtr item;
};

// Text and display settings, held twice by a view.
struct DisplaySettings : ViewDisplayOptions {
  std::array<char, 23> fontName{};
  std::array<float, 4> sizes{};
  std::array<uint8_t, 4> flags{};  // [0] and [1]: the workspace has parts
  std::string name;
  int32_t count = 0;
  std::array<DisplayStyleEntry, kDisplayStyleEntries> entries{};
  uint8_t trailingByte = 0;
  std::array<int64_t, 2> wideValues{};
  int32_t trailingValue = 0;
  std::array<int16_t, 3> trailingFields{};
};

// A loop drawn highlighted over a part of a canvas: the part number, the
// loop's kind (22 the outer loop, 23 a hole) and its items, owned by the view.
struct PartHighlightLoop {
  int32_t part = 0;
  int16_t kind = 0;
  Item* items = nullptr;
};

// The areas of a view to redraw: boxes, the latest first; a full region
// redraws the whole view and takes no more boxes; the redraw level.
struct ViewChangeRegion {
  std::vector<BoundingBox> boxes;
  uint8_t full = 0;
  int16_t level = 0;
};

// A highlighted redraw: the display state the view is plotted with while the
// set is held (frontend/device_entries).
struct ViewHighlightSet {
  DisplaySettings display;
};

// The view's settings that OPTion switches: automatic plot following, the
// current-position and origin following (two flags each, switched together),
// the QUIck, COMplement, FILL, UPFULLSEC and BMPGRAPH switches. The parts
// that draw read them.
struct ViewOptionSwitches {
  uint8_t plotFollowing = 0;
  std::array<uint8_t, 2> positionFollowing{};
  std::array<uint8_t, 2> originFollowing{};
  uint8_t quick = 0;
  uint8_t complement = 0;
  uint8_t fillGraphics = 0;
  uint8_t updateFullSection = 0;
  uint8_t imageGraphics = 0;
};

// Owns its plot context, item lists and filter: not copyable; copyEngineView
// and cloneEngineView make the copies there are.
struct EngineView {
  EngineView() = default;
  EngineView(const EngineView&) = delete;
  EngineView& operator=(const EngineView&) = delete;
  std::array<uint8_t, 7> flags{0, 0, 0, 1, 0, 1, 0};
  uint8_t active = 1;
  // The canvas layout part whose placements show their bleed boxes; 0 none.
  int16_t bleedPart = 0;
  PlotContext* plot = nullptr;  // owned
  // Queued output items, owned by the view: queuedItems moves to a clone,
  // markerItems stays with the view it was made in.
  Item* queuedItems = nullptr;
  Item* markerItems = nullptr;
  SectionCursor sectionCursor{};  // the section shown
  Transform2D inverseTransform{};
  Transform2D transform{};
  uint8_t transformsSet = 0;  // 1 after attaching
  // The output object's own selection switch: a filter rebuilt from the
  // filter dialogs' state on a restrict request keeps the main design's base
  // items only while it is on.
  uint8_t selectionSwitch = 0;
  ItemFilter filter;          // the view's selection filter
  // The plotting style STYle made the view's default (empty: none) and the
  // style the current plot draws with besides display1.plotStyles (not owned).
  std::string defaultStyleName;
  StyleSet* plotStyleInUse = nullptr;
  DisplaySettings display1;
  DisplaySettings display2;
  ViewDisplaySwitches displaySwitches;  // the display commands' switches
  // The view's dimension-format override and its switch.
  DimFormatOverride dimFormatOverride;
  int32_t dimFormatOverrideOn = 0;
  int16_t viewItemNumber = 0;   // number of the next new item, hundredths
  int16_t viewNumberStep = 100;  // added after each new item
  Item* numberingList = nullptr;  // set with the numbering; not owned
  float numberingAngle = 0.0f;
  SectionCursor targetCursor;    // the section new items go into
  // Where drawing goes on: the end point of the last line made, the direction
  // there (radians) and the length of the last move; flags[1] marks that
  // viewItemNumber is valid.
  Point2D currentPoint;
  float currentAngle = 0.0f;
  float currentDistance = 0.0f;
  int16_t defaultNumberStep = 100;  // what the step falls back to when numbering runs out
  uint8_t readableTexts = 0;     // turn transformed texts back to reading direction
  std::string name;
  float scale = 1.0f;
  // While a command runs in this view: the user-interface record that started
  // it (a prompt or a pick calls back into it); null otherwise. Not owned.
  void* ownerCommand = nullptr;
  // The drawing area of the view's surface in pixels, and whether the view
  // draws in XOR mode (a negative pen then keeps its colour).
  int32_t displayWidth = 0;
  int32_t displayHeight = 0;
  uint8_t xorDrawing = 0;
  // The view's display: while it is off a window paints the design, the
  // selection and the tool's feedback but no overlay and no temporary items.
  uint8_t displayOn = 1;
  // The view shows the temporary dimensions of the section "TEMPDIMS"; a
  // plot that finds no such section switches it off.
  uint8_t showTemporaryDimensions = 0;
  // A window's paint also redraws the view's floating result dialogs.
  uint8_t redrawResultDialogs = 0;
  BoundingBox windowBox{};  // the plot-space box the view shows
  // The surface's text state for this view: whether a TrueType face is
  // chosen for the next text, whether labels are being drawn, the text pen.
  SurfaceTextView surfaceText;
  ViewPlotState plotState;  // the position marker and what the view plotted
  // The snap search's state (frontend/snap_entries): the snap-flag
  // word (alignment bits 0x100 and 0x1, locks 0x200 and 0x400), the
  // temporary construction lines of the last snap and the points that
  // automatic extension tracks.
  int32_t snapFlags = 0;
  std::vector<ConstructionMark> constructionLines;
  std::vector<Point2D> trackedPoints;
  // The frames shown around the selection, oldest first.
  std::vector<SelectionFrame> selectionFrames;
  // Detailed drawing on (1) or off (0): the navigation tools switch it off
  // while they drag, so that each step draws quickly, and put it back after.
  uint8_t detailedDrawing = 0;
  // The items picked for extension (engineRecordPickedItem), oldest first.
  std::vector<PickedItemRecord> extendedItems;
  // The temporary items picks see and the marker nodes whose TEXT items name
  // points for picks, oldest first (engine/scan/item_picking).
  std::vector<ViewTempNode> tempItems;
  std::vector<ViewTempNode> markerNodes;
  // Items waiting to be drawn in the view, oldest first (also the view's
  // highlighted items), and the items whose grips the view shows besides
  // them.
  std::deque<QueuedViewItem> drawQueue;
  std::deque<QueuedViewItem> gripList;
  // Points the view marks after a screen plot, each with the item whose
  // output style colours its mark (owned, may be absent).
  std::vector<ViewPointMark> pointList;
  // The drag feedback items drawn after a screen plot while a range of items
  // was drawn into the view, shifted by the drag offset in pixels.
  ItemListPtr dragFeedbackItems;
  std::array<int16_t, 2> dragOffset{};
  // Device plots (frontend/device_entries): the drawing mode, 2 while
  // a device plot draws unless the caller keeps the view's own; the highlight
  // set, whose saved display state a highlighted redraw plots with; and the
  // overlay item list, drawn under the design, with its filter. The three
  // pointers are not owned.
  int16_t drawingMode = 0;
  ViewHighlightSet* highlightSet = nullptr;
  Item* overlayItems = nullptr;
  ItemFilter* overlayFilter = nullptr;
  // The highlight loops the canvas view draws over its parts, oldest first;
  // owned, freed with the view's output. They stay with the view they were
  // made in.
  std::vector<PartHighlightLoop> partHighlightLoops;
  // The areas that changed, for views that redraw by area; none for a view
  // that is redrawn whole.
  std::unique_ptr<ViewChangeRegion> changeRegion;
  // The markers, rule crossings and stripping areas the die-making commands
  // leave for the screen; they stay with the view they were made in.
  ViewDieOverlays dieOverlays;
  // The layout a canvas view shows (part boxes and picture strip); none
  // elsewhere. It stays with the view it was made in.
  std::unique_ptr<ViewLayoutRecord> layoutRecord;
  // The OPTion switches of the view.
  ViewOptionSwitches options;
  // The labelled snap points of SNAPPOINT: text items, owned by the view and
  // kept with the view they were made in.
  Item* snapPoints = nullptr;
  // The view's 3D settings with its camera, for a workspace with a 3D scene.
  View3DSettings view3d;
  // The fold drag of the 3D view: 1 while one is in progress (its first
  // step opened the undo step that keeps the folds' states from before it),
  // 0 none; and the fold-drag flag, which every fold-angle change clears.
  int32_t foldDragState = 0;
  uint8_t foldDragFlag = 0;
  // Set while the selection tool drags a window or a group
  // (engine/item_commands/window_drags).
  int16_t dragFlag = 0;
  // Set when a range of items was drawn into the view between repaints
  // (engine/design_plot/single_items); the drag feedback is drawn then.
  uint8_t rangeDrawn = 0;
};

void constructDisplaySettings(DisplaySettings* settings);
void resetDisplaySettings(DisplaySettings* settings);
// Empties the strings of a record held outside a view.
void releaseDisplaySettings(DisplaySettings* settings);
// Copies one record's settings into another.
void copyTextStyle(const DisplaySettings& source, DisplaySettings* destination);
// Copies one record into another field by field: flags, values, name text
// and the twenty style entries.
void copyDisplaySettings(DisplaySettings* destination, const DisplaySettings& source);

void constructEngineView(EngineView* view);
// A new heap view, constructed; freed with freeEngineView.
EngineView* newEngineView();
// Clears the view's output and frees the record.
void freeEngineView(EngineView** view);
// Owning handle of a heap view: freeEngineView when it goes.
struct EngineViewDeleter {
  void operator()(EngineView* view) const { freeEngineView(&view); }
};
using EngineViewPtr = std::unique_ptr<EngineView, EngineViewDeleter>;
// Every member to its empty state (step 0, number 0, no section).
void resetEngineView(EngineView* view);
// resetEngineView, then the start values (step 100, filter all-pass, scale 1).
void initEngineView(EngineView* view);
void destructEngineViewMembers(EngineView* view);
// Points the view at the workspace's current section with fresh transforms
// and a fresh plot context on the same surface. Returns 1.
int attachViewToWorkspace(EngineContext* workspace, EngineView* view, bool resetFilter);
// Throws the view's output away: filter reset, queued items freed, the rest
// drawn on its surface, its plot context deleted, no target section.
void clearViewOutput(EngineView* view);
// Copies every setting of the source; the destination keeps its own plot
// context and item lists (owned records are never shared between views).
void copyEngineView(EngineView* destination, const EngineView& source);
// Frees the view's part highlight loops and their items.
void freePartHighlightLoops(EngineView* view);
// The view's change region forgets its boxes and asks for a full redraw
// (nothing for a null view or one without a region).
void resetDirtyRegions(EngineView* view);
// A copy of the source with a plot context of its own on a new surface; the
// source's queued item list moves to the destination.
void cloneEngineView(EngineView* source, EngineView* destination);
// The drawing surface of the view with one more reference; a view without a
// surface gives a new surface that is not attached to it.
void getViewPlot(ScreenPlotRef* out, EngineView* view);
// getViewPlot of the current view.
void getViewScreenPlot(ScreenPlotRef* out);

}  // namespace engine
