#pragma once
// The engine's drawing surface on a device context (pal::Dc). Everything the
// engine draws on the screen, into a memory image or a picture passes through
// one: it turns pen colour numbers, line widths, dash patterns, XOR feedback,
// segments in device pixels, area fills, point marks and raster rows into
// device-context calls, and collects consecutive segments into polylines so
// that one call draws many of them.
//
// Ownership: the surface does not own its device context (whoever made the
// context keeps it, and it must outlive the surface's drawing). Each pen and
// brush the surface makes is selected at once; the displaced one is let go.
// Surfaces are shared (ScreenPlotRef) and used on the engine's thread only.
//
// Order of use: set colours and widths, add segments (AddSegment), and end
// every drawing with Flush: segments are drawn with the pen in force when
// they were added, because every change of pen, mode, style or fill first
// draws what is pending.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "pal/gdi/dc.h"

namespace engine {

// Capacity of a collected polyline or fill outline.
inline constexpr int32_t kPolylineBatch = 10000;
// Pieces of dashed segments drawn in one go.
inline constexpr int32_t kDashPieceBuffer = 10000;
inline constexpr int32_t kDashPieceFlushAt = 9000;
// Bytes of the row buffer of DrawRasterRow (24-bit pixels, rows padded to 4).
inline constexpr int32_t kRasterRowBytes = 32800;
inline constexpr int32_t kRasterRowPixels = kRasterRowBytes / 3;
// Size of a screen pixel in millimetres.
inline constexpr double kScreenPixelMm = 0.29;

// Colour numbers of the colour cube with a fixed role.
inline constexpr int32_t kColourBlack = 0;
inline constexpr int32_t kColourGreen = 20;
inline constexpr int32_t kColourWhite = 124;

// What fillState says.
inline constexpr int16_t kPlainLines = 0;
inline constexpr int16_t kWidePen = 1;
inline constexpr int16_t kCollectingFill = 2;

// The pen style of every pen made by a colour or dash change.
inline constexpr pal::DWORD kGeometricMitreFlat = pal::PS_GEOMETRIC | pal::PS_JOIN_MITER | pal::PS_ENDCAP_FLAT;

// One piece of a dashed segment: a move to the point or a line drawn to it.
struct DashPiece {
  pal::POINT point;
  bool draw = false;
};

// The lengths of dash pattern 1..4 (dash, gap, ...).
const std::vector<int32_t>& dashPatternLengths(int pattern);

// Cuts the segment from (ax, ay) to (bx, by) to the box [xmin, xmax] x
// [ymin, ymax], its ends moved onto the part inside; false, the ends left as
// they are, when it misses the box.
bool clipPixelSegment(double xmin, double xmax, double ymin, double ymax, double& ax, double& ay, double& bx,
                      double& by);

// Splits the segment by the dash pattern (1..4) phased from the origin (x for
// flat segments, y for steep ones) into pieces appended to out; gives nothing
// when more than `room` pieces could be needed. Returns the pieces added.
int splitDashedSegment(int x1, int y1, int x2, int y2, int pattern, int originX, int originY, int room,
                       std::vector<DashPiece>& out);

// The memory device context an off-screen canvas draws on (BeginOffscreen).
struct OffscreenCanvas {
  std::unique_ptr<pal::Dc> dc;
};

class CScreenPlot {
 public:
  CScreenPlot();
  explicit CScreenPlot(pal::Dc* deviceContext);

  // --- pens and colours ---
  void SelectSolidBrush(pal::Dc* dc, pal::COLORREF colour);
  void SelectPen(pal::Dc* dc, pal::COLORREF colour);
  void SelectPenColourNumber(pal::Dc* dc, int n);
  void SetPenColour(pal::COLORREF rgb);
  void SetColourSlot(int n);
  void SetItemColour(int n);
  void InvalidateColour();
  void InvalidatePenCache();
  // The pixel width of a line width in millimetres, kept for the next pen.
  int32_t SetLineWidth(float widthMm);
  void SetDashPattern(int n);
  void SetGeometricPen(int join, int end, int width);
  void ResetLineStyle();
  void SetDrawMode(int mode);
  void BeginRubberBand();
  void SelectXorPen();
  pal::COLORREF contrastColour(int n) const;

  // --- lines ---
  void AddSegment(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  void FlushPolyline();
  void Flush();
  void DrawPolyline(pal::Dc* dc, const pal::POINT* points, int count);

  // --- fills ---
  void BeginFill();
  void EndFill();
  void FillBackgroundRect(int x1, int y1, int x2, int y2);
  void FillRectColour(pal::COLORREF colour, int left, int top, int right, int bottom);
  void FillFromOrigin(pal::COLORREF colour, int right, int bottom);
  void FillSquare(int x, int y, int half);

  // --- window ---
  void UpdateClientSize();
  void ClearWindow(pal::COLORREF colour);
  void ClearToBackground();

  // --- marks and raster ---
  void DrawPointMark(int x, int y, int kind);
  void DrawRasterRow(int y, int x, const uint8_t* rgb, int count);

  // --- off-screen canvas (engine/plot/offscreen_canvas.cpp) ---
  // Makes the record's memory device context (drawing in software, so any
  // device is compatible) with a new width x height bitmap selected into it
  // and handed back in `bitmap`, a black pen and a solid black brush
  // (transparent background), and the canvas filled black. Answers the
  // bitmap the new context held before (none), for the caller to put back.
  pal::HBITMAP BeginOffscreen(pal::Dc* dc, int width, int height, pal::HBITMAP& bitmap, OffscreenCanvas& record);

  // Fields, in the order of the surface record.
  int32_t pointCount = 0;
  pal::DWORD penStyle = pal::PS_SOLID;
  int32_t penWidth = 1;
  int32_t colourNumber = -1;
  int16_t dashPattern = 0;
  int16_t drawMode = 0;
  int32_t dashOriginX = 0;
  int32_t dashOriginY = 0;
  int32_t clientWidth = 0;
  int32_t clientHeight = 0;
  int32_t colourRequest = -1;
  pal::HWND window = nullptr;
  pal::HBRUSH brush;
  pal::HPEN pen;
  pal::COLORREF rubberBandColour = 0;
  pal::LOGFONTW font;
  pal::COLORREF brushColour = 0;
  pal::Dc* deviceContext = nullptr;
  int16_t fillState = kPlainLines;
  int32_t currentPenWidth = 0;
  int32_t requestedWidth = 0;
  std::vector<pal::POINT> points;
  // The end of the last segment, kept in 32 bits: at deep zoom pixel
  // coordinates leave the 16-bit range, and a 16-bit copy would join
  // segments whose ends differ by a multiple of 65536.
  int32_t lastX = 0;
  int32_t lastY = 0;
  float characterSpacing = 0.0f;
  float widthFactor = 1.0f;
  float textAngle = 0.0f;
  int32_t baselineShiftX = 0;
  int32_t baselineShiftY = 0;
  uint8_t keepTextColour = 0;

 private:
  void appendPoint(int32_t x, int32_t y);
  int32_t colourNumberOfSlot(int n) const;
  // The RGB of the colour number in force; the brush colour while none is.
  pal::COLORREF currentColour() const;
  void switchToSolid();
  void forgetPenState();
  void fillClient(pal::COLORREF colour);
};

using ScreenPlotRef = std::shared_ptr<CScreenPlot>;

// The screen background colour (black until the engine is set up).
pal::COLORREF screenBackground();

// The process-wide surface of the engine's own graphics window, made at
// start-up; hasEngineWindow is true while it has a window.
ScreenPlotRef& engineScreenPlot();
bool hasEngineWindow();

// Defined with the engine-started flag (engine/session/engine_state.cpp),
// which stands above this folder.
int engineInitialised();

}  // namespace engine
