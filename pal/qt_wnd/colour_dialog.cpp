/*
 * Carries one colour from the caller to the colour box and back. DoModal wraps the dialog in a
 * request for runModal, while runPlatformColorDialog shows a Qt box that starts from GetColor and
 * calls SetColor only when the box is accepted.
 */
#include "pal/qt_wnd/colour_dialog.h"

#include <QColor>
#include <QColorDialog>

#include "pal/qt_wnd/loop.h"
#include "pal/qt_wnd/modal.h"

namespace pal {

CColorDialog::CColorDialog(COLORREF initial, DWORD flags, CWnd* parent) : parent_(parent) {
  m_cc.Flags = flags;
  m_cc.rgbResult = (flags & CC_RGBINIT) != 0 ? initial : 0;
}

INT_PTR CColorDialog::DoModal() {
  ModalRequest request;
  request.kind = ModalKind::ColorDialog;
  request.colorDialog = this;
  return runModal(request);
}

INT_PTR runPlatformColorDialog(CColorDialog* dialog) {
  if (dialog == nullptr) return IDCANCEL;
  ensureGuiApplication();
  const COLORREF start = dialog->GetColor();
  // Red sits in the low byte, so 0x00FF8000 unpacks to red 0, green 128 and blue 255.
  QColorDialog box(QColor(static_cast<int>(start & 0xFF), static_cast<int>((start >> 8) & 0xFF),
                          static_cast<int>((start >> 16) & 0xFF)));
  box.setOption(QColorDialog::DontUseNativeDialog, true);
  if (box.exec() != QDialog::Accepted) return IDCANCEL;
  const QColor chosen = box.selectedColor();
  dialog->SetColor(static_cast<COLORREF>(chosen.red()) | (static_cast<COLORREF>(chosen.green()) << 8) |
                   (static_cast<COLORREF>(chosen.blue()) << 16));
  return IDOK;
}

}  // namespace pal
