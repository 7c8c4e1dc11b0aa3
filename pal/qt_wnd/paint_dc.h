#pragma once
// The paint context of a window (the window system's BeginPaint / EndPaint):
// made while the window handles WM_PAINT, it is a raster device context of
// the client size that first gets the window's background (WM_ERASEBKGND);
// when it goes, what was drawn goes to the screen. Outside a paint it draws
// into an image that nobody shows.
#include "pal/qt_gdi/raster_dc.h"
#include "pal/qt_wnd/wnd.h"

namespace pal {

struct PAINTSTRUCT {
  HDC hdc = nullptr;
  BOOL fErase = TRUE;
  RECT rcPaint;  // the part of the client area to paint
};

class CPaintDC : public RasterDc {
 public:
  explicit CPaintDC(CWnd* pWnd);
  ~CPaintDC() override;
  CPaintDC(const CPaintDC&) = delete;
  CPaintDC& operator=(const CPaintDC&) = delete;

  PAINTSTRUCT m_ps;

 private:
  CWnd* wnd_;
  Dc* previousPaintDc_ = nullptr;
};

}  // namespace pal
