#pragma once
// The part of a device context that every QPainter back end shares: the
// current position and the path being built, and the line, path, rectangle
// and polygon calls drawn with what is selected (SelectionDc). A back end says
// where its painter draws (an image, a printer page) and supplies the calls
// that depend on the target: rectangles filled with a given brush, device
// independent bitmaps, pixels, text and the device's capabilities.
//
// The header shows no Qt type other than a declaration of QPainter.
#include <memory>

#include "pal/gdi/selection_dc.h"

class QBrush;
class QPainter;
class QPen;

namespace pal {

struct PainterState;  // pal/qt_gdi/painter_state.h

class PainterDc : public SelectionDc {
 public:
  ~PainterDc() override;
  PainterDc(const PainterDc&) = delete;
  PainterDc& operator=(const PainterDc&) = delete;

  // Outside a path, LineTo draws from the current position; inside one it
  // adds to the path. Polyline leaves the current position where it was.
  BOOL MoveToEx(int x, int y, POINT* previous) override;
  BOOL LineTo(int x, int y) override;
  BOOL Polyline(const POINT* points, int count) override;
  // Runs of line-tos drawn as polylines with one painter; inside a path the
  // vertices go into the path. Every vertex type is checked first.
  BOOL PolyDraw(const POINT* points, const BYTE* types, int count) override;
  // A path is closed by EndPath before it is filled or stroked; filling or
  // stroking uses it up. Fills use the alternate (even-odd) rule.
  BOOL BeginPath() override;
  BOOL EndPath() override;
  BOOL CloseFigure() override;
  BOOL FillPath() override;
  BOOL StrokePath() override;
  BOOL StrokeAndFillPath() override;
  // Filled with the brush, outlined with the pen, right and bottom edges
  // left out as on GDI.
  BOOL Rectangle(int left, int top, int right, int bottom) override;
  BOOL Polygon(const POINT* points, int count) override;
  BOOL GdiFlush() override;

 protected:
  // thinPenWidth is the Qt width of a one-pixel cosmetic pen (0 on a
  // raster, where Qt's cosmetic line matches GDI's pixels).
  explicit PainterDc(int thinPenWidth);
  PainterState& painterState() const { return *painterState_; }
  // The selected pen and brush as Qt's.
  QPen qpen() const;
  QBrush qbrush() const;
  // The painter to draw with, ready with the raster operation in force,
  // or null when nothing may be drawn now. It is the back end's own and may
  // stay open from one call to the next: each call sets the pen and brush
  // it draws with.
  virtual QPainter* painterFor() = 0;

 private:
  void drawPath(bool stroke, bool fill);
  std::unique_ptr<PainterState> painterState_;
};

}  // namespace pal
