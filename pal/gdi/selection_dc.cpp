/*
 * Swaps each new value into the DcSelection and answers the one that was there, so a caller can
 * put it back after drawing. Nothing is drawn here: a derived context sees the change when it next
 * reads selection().
 */
#include "pal/gdi/selection_dc.h"

#include <utility>

namespace pal {

HGDIOBJ SelectionDc::SelectObject(HGDIOBJ obj) {
  if (!obj) return nullptr;
  DcSelection& s = selection_;
  switch (obj->kind) {
    // The kind picks the matching unchecked cast; the returned pointer keeps the displaced object
    // alive.
    case GdiObjectKind::Pen: return std::exchange(s.pen, std::static_pointer_cast<GdiPen>(obj));
    case GdiObjectKind::Brush: return std::exchange(s.brush, std::static_pointer_cast<GdiBrush>(obj));
    case GdiObjectKind::Font: return std::exchange(s.font, std::static_pointer_cast<GdiFont>(obj));
    case GdiObjectKind::Bitmap: return std::exchange(s.bitmap, std::static_pointer_cast<GdiBitmap>(obj));
  }
  return nullptr;
}

int SelectionDc::SetROP2(int mode) { return std::exchange(selection_.rop, mode); }
int SelectionDc::SetBkMode(int mode) { return std::exchange(selection_.bkMode, mode); }
COLORREF SelectionDc::SetBkColor(COLORREF colour) { return std::exchange(selection_.bkColor, colour); }
COLORREF SelectionDc::SetTextColor(COLORREF colour) { return std::exchange(selection_.textColor, colour); }
UINT SelectionDc::SetTextAlign(UINT align) { return std::exchange(selection_.textAlign, align); }

}  // namespace pal
