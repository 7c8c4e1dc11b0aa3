#pragma once
// The state every drawing device context keeps of what is selected into it:
// the pen, brush, font and bitmap, the raster operation, the background mode
// and colour, the text colour and the text alignment. A device context that
// draws derives from it and reads the selection while it draws; a new one
// starts with a one-pixel black pen, a white brush and nothing else.
#include "pal/gdi/dc.h"

namespace pal {

struct DcSelection {
  HPEN pen = CreatePen(PS_SOLID, 1, 0);
  HBRUSH brush = CreateSolidBrush(0xFFFFFF);
  HFONT font;
  HBITMAP bitmap;
  int rop = R2_COPYPEN;
  int bkMode = OPAQUE;
  COLORREF bkColor = 0xFFFFFF;
  COLORREF textColor = 0;
  UINT textAlign = 0;
};

class SelectionDc : public Dc {
 public:
  // Each answers what it replaced; SelectObject of a null object selects
  // nothing and answers null.
  HGDIOBJ SelectObject(HGDIOBJ obj) override;
  int SetROP2(int mode) override;
  int GetROP2() const override { return selection_.rop; }
  int SetBkMode(int mode) override;
  COLORREF SetBkColor(COLORREF colour) override;
  COLORREF SetTextColor(COLORREF colour) override;
  UINT SetTextAlign(UINT align) override;

 protected:
  const DcSelection& selection() const { return selection_; }

 private:
  DcSelection selection_;
};

}  // namespace pal
