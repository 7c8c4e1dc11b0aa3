#pragma once
// The records of the engine's own windows: the text window (a character
// terminal with a menu bar), the graphics window where the engine's drawing
// surface draws and the user digitises points, and the rubber band echoed
// there while a point is awaited.
//
// Nothing in this program creates either window: the handles stay empty,
// the text-window operations return at once and the drawing goes into the
// surface's device context, which has no window. Tests set windowForTests
// (and give the surface and the text window recording device contexts) to
// see what the layer would draw.
//
// One layer for the process (engineWindowLayer()); the operations take it
// as a parameter. User-interface thread only; nothing here is locked.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/point2d.h"
#include "engine/base/tolerances.h"
#include "engine/plot/screen_plot.h"
#include "pal/gdi/dc.h"
#include "pal/win_types.h"

namespace engine {

// The cursors of the two windows.
enum EngineCursor : int {
  kIdleTextCursor = 0,
  kTypingCursor = 1,
  kCrossCursor = 2,
  kBandCursor = 3,
  kInputEndCursor = 4,
};

// The window state of Part "engine windows": handles (all empty here), the
// titles, the union of repainted rectangles of the graphics window and the
// event a repaint leaves for the input loop.
struct EngineWindowState {
  pal::HWND textWindow = nullptr;
  pal::Dc* textDc = nullptr;  // not owned
  ScreenPlotRef surface;      // the engine's own surface (engineScreenPlot)
  std::array<pal::HANDLE, 5> cursors{};
  pal::HANDLE graphicsCursor = nullptr;  // shown over the graphics window
  pal::HANDLE textCursor = nullptr;      // shown over the text window
  pal::HANDLE shownCursor = nullptr;     // the cursor the pointer shows now; empty hides it
  int16_t paintLeft = 0;
  int16_t paintTop = 0;
  int16_t paintRight = 0;
  int16_t paintBottom = 0;
  int16_t paintCount = 0;
  int32_t windowEvent = 0;  // 11 after a repaint of the graphics window
  // The 8 x 8 pattern of the dithered fills, drawn in a memory context.
  std::shared_ptr<pal::Dc> patternDc;
  // Marked and unmarked images of "#" entries, then of "*" entries.
  std::array<std::shared_ptr<pal::Dc>, 4> markImages{};
  // What the window system would keep for each window: its title and the
  // area waiting for a repaint (handed over by WM_PAINT).
  std::u16string graphicsTitle;
  std::u16string textTitle;
  pal::RECT graphicsDamage{};
  bool graphicsDamaged = false;
  // The text window's client size in pixels.
  int32_t textClientWidth = 0;
  int32_t textClientHeight = 0;
  // The system's default window procedure; without one a message left to
  // it answers 0.
  std::function<pal::LRESULT(pal::HWND, pal::UINT, pal::WPARAM, pal::LPARAM)> defaultProc;
  // Test only: the text window counts as created.
  bool windowForTests = false;
};

// One text font of the text window with what the window set-up measured of
// it and the small images drawn with it: three mark-box and option-button
// images and a table of 24 (the letters "A".."N" and the direction
// bitmaps of the rubber band's read-outs).
struct TextWindowFont {
  pal::HFONT font;
  int32_t cellWidth = 0;
  int32_t lineHeight = 0;
  int32_t ascent = 0;
  int32_t descent = 0;
  std::array<std::shared_ptr<pal::Dc>, 3> markImages{};
  std::array<std::shared_ptr<pal::Dc>, 24> smallImages{};
};

inline constexpr int kGridRows = 46;
inline constexpr int kGridColumns = 90;
inline constexpr int kRunCapacity = 132;
inline constexpr int kTextMargin = 20;

// The character grid of the text window.
struct TextGrid {
  std::array<uint8_t, kGridRows * kGridColumns> characters{};
  std::array<uint8_t, kGridRows * kGridColumns> attributes{};
  int16_t columns = kGridColumns;
  int16_t rows = 24;
  int32_t cursorRow = 1;
  int32_t cursorColumn = 1;
  uint8_t attribute = 128;
  int32_t textColour = 26;  // indexes of the 27-colour table
  int32_t fillColour = 0;
  bool underline = false;
  std::array<uint8_t, kRunCapacity> run{};
  int16_t runLength = 0;
  bool recording = true;
  bool resized = false;
  bool blockEnabled = false;   // the block cursor is shown while typing
  int32_t blockRow = 0;        // the inverted cell; 0 none
  int32_t blockColumn = 0;
  int32_t dividerColumn = 0;   // 0 none
  bool dividerPending = false;
  int32_t cellWidth = 8;
  int32_t lineHeight = 16;
  int32_t ascent = 3;
  int32_t halfDescent = 3;
  int32_t halfCellWidth = 4;
  int32_t fontIndex = 0;
  int32_t fillMode = 1;  // 1 solid fills, 0 the pattern
  bool resizing = false;
  std::array<TextWindowFont, 2> fonts{};
  // The colours of the menu area left of the divider (from the set-up).
  int32_t menuTextColour = 0;
  int32_t menuFillColour = 13;
  TextGrid();
};

// A menu as the window system keeps it.
struct SystemMenu;
using SystemMenuHandle = std::shared_ptr<SystemMenu>;
struct SystemMenuItem {
  std::u16string text;
  uint32_t command = 0;  // 0 for popups, gaps and separators
  bool greyed = false;
  bool checked = false;
  bool separator = false;
  bool ownerDrawn = false;
  SystemMenuHandle popup;
  std::shared_ptr<pal::Dc> checkedImage;
  std::shared_ptr<pal::Dc> uncheckedImage;
};
struct SystemMenu {
  bool bar = false;
  std::vector<SystemMenuItem> items;
};

// The menu side of the text window.
struct TextMenuState {
  SystemMenuHandle menuBar;  // the text window's menu bar
  int32_t barRedraws = 0;    // DrawMenuBar calls
  int32_t promptColumn = 0;  // where a chosen exit entry is reported
};

// One segment of the ghost outline, in pixels.
struct GhostSegment {
  int16_t x1 = 0;
  int16_t y1 = 0;
  int16_t x2 = 0;
  int16_t y2 = 0;
};
inline constexpr int32_t kGhostCapacity = 500;
inline constexpr int32_t kGhostCompactAt = 100;

// A node of the node-list echo: kind 1 a line or arc from the pointer, any
// other a Bezier span. Pixels.
struct EchoNode {
  int32_t kind = 1;
  Point2D referenceEnd;
  Point2D control1;
  Point2D control2;
  Point2D base;
  float bulge = 0.0f;
};

// A read-out field of the text window.
struct ReadoutField {
  int16_t kind = 0;
  float column = 0.0f;
  float row = 0.0f;
  char letter = 'Q';
  int32_t width = 0;
  int32_t decimals = 0;
};
inline constexpr int kReadoutCapacity = 16;

inline constexpr int32_t kNotDrawn = 999999;
inline constexpr float kNoLabel = 999999.875f;

// The rubber band: positions in pixels of the graphics view (y downward),
// given quantities in millimetres, angles in radians.
struct RubberBandState {
  int32_t drawnX = kNotDrawn;
  int32_t drawnY = kNotDrawn;
  int16_t preparedWindow = 0;
  int16_t showWindow = 0;
  int16_t lastEventWindow = 0;
  int32_t anchorX = 0;
  int32_t anchorY = 0;
  int32_t lastClickX = 0;
  int32_t lastClickY = 0;
  int16_t axisLock = 0;
  int16_t kind = 0;
  int16_t preparedKind = 0;
  int16_t given = 1;
  int16_t secondGiven = 1;
  int16_t drivenField = 0;
  int16_t warpCount = 0;
  std::array<GhostSegment, kGhostCapacity + 1> ghosts{};  // one spare behind the last
  int32_t ghostCount = 0;
  int32_t compactionMark = kGhostCompactAt;
  std::array<int16_t, 4> arcEnds{};
  std::vector<EchoNode> nodes;
  int32_t cursorMoveCode = 0;
  int32_t cursorMoveX = 0;
  int32_t cursorMoveY = 0;
  // Points in millimetres as given and in pixels after preparation.
  Point2D startMm, endMm, centreMm, throughMm;
  Point2D start, end, centre, through;
  float length = 0.0f;
  float rise = 0.0f;
  float run = 0.0f;
  float centreRise = 0.0f;
  float centreRun = 0.0f;
  float givenLength = 0.0f;
  float givenRise = 0.0f;
  float givenRun = 0.0f;
  float givenCentreRise = 0.0f;
  float givenCentreRun = 0.0f;
  float startAngle = 0.0f;
  float endAngle = 0.0f;
  float pixelsPerMm = 0.0f;
  float unitFactor = 0.0f;
  char formatLetter = 'D';
  int16_t decimals = 2;
  float lengthStep = 0.0f;
  float snapAperture = 10.0f;
  int16_t angleStep1 = 15;
  int16_t angleStep2 = 1;
  int16_t stepIndex1 = 3;
  int16_t stepIndex2 = 3;
  int16_t axisMode = 1;
  int16_t overrunMode = 0;
  float givenOverrun = 0.0f;
  float overrun = 0.0f;
  float arcCap = 0.0f;
  uint8_t moveStyle = 0;
  bool snapMarkerOn = false;
  Point2D snapMarkerMm, snapMarker;
  int32_t windowWidth = 0;
  int32_t windowHeight = 0;
  Point2D labelPosition{kNoLabel, kNoLabel};
  Point2D previousLabel{kNoLabel, kNoLabel};
  std::vector<ReadoutField> readouts;  // at most kReadoutCapacity
  // Shared with the constructions.
  Point2D pointer;
  bool noSolution = false;
  bool straight = false;
  float tolerance = kPointTolerance;
};

struct EngineView;
struct EngineContext;
struct EngineDisplaySettings;
struct PullDownItem;
class InputSource;

// What the input loop keeps between waits.
struct InputLoopState {
  int16_t lastInputWindow = 0;  // the window code of the last input plus 1
  int32_t ctrlWithLastKey = 0;  // 1: Ctrl was held with the last typed character
  PullDownItem* ctrlChoice = nullptr;  // the entry chosen with Ctrl and its letter (event 1003)
  // Where the loop last put the pointer (a cursor move), graphics client pixels.
  int32_t warpX = 0;
  int32_t warpY = 0;
  int32_t warps = 0;
  // The event the next screen-event read answers at once (screen_events.h).
  bool pendingEvent = false;
  int32_t pendingKey = 0;
  Point2D pendingPoint{};
  int32_t pendingRow = 0;
  int32_t pendingColumn = 0;
  int32_t pendingCode = 0;
  // The graphics-window point of the last screen event, millimetres.
  Point2D lastPoint{};
};

// Everything of the engine's windows, with the view and workspace the band
// draws for (the current ones of the engine call; not owned).
struct EngineWindowLayer {
  EngineWindowState windows;
  TextGrid grid;
  TextMenuState menus;
  RubberBandState band;
  InputLoopState loop;
  // Where the input loop reads the user's messages (input_source.h); null:
  // nothing comes, a wait ends as a cancel. Not owned.
  InputSource* input = nullptr;
  EngineView* view = nullptr;
  EngineContext* workspace = nullptr;
  // The number formats by unit (the engine's display settings); null: the
  // start values.
  const EngineDisplaySettings* display = nullptr;
};

// The process's layer; its surface is engineScreenPlot().
EngineWindowLayer& engineWindowLayer();

// Whether the text window exists (never in this program but in tests).
bool textWindowExists(const EngineWindowLayer& layer);
// The surface's device context, or null.
pal::Dc* surfaceDc(const EngineWindowLayer& layer);

// The colour of an index of the 27-colour table.
pal::COLORREF screenColour(int index);

}  // namespace engine
