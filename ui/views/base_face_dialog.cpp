#include "ui/views/base_face_dialog.h"

#include "engine/base/point2d.h"
#include "engine/context/workspace.h"
#include "frontend/base_face_entries.h"
#include "frontend/hint_entries.h"
#include "ui/app/coord_values.h"
#include "ui/app/ui_helpers.h"
#include "ui/documents/qn_doc.h"
#include "ui/views/qn_view.h"

namespace views {

// ---- the picture ----

BEGIN_MESSAGE_MAP(CBaseFacePicture, CThumbnailPlot)
  ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CBaseFacePicture::CBaseFacePicture(documents::CQNDoc* document, CQNView* sourceView, CSetBaseFaceDlg* owner)
    : CThumbnailPlot(document, sourceView), owner_(owner) {}

void CBaseFacePicture::OnLButtonUp(UINT nFlags, CPoint point) {
  // The release is the dialog's: it gets the point in its own client area.
  if (owner_ != nullptr && owner_->GetSafeHwnd() != nullptr) {
    POINT p{point.x, point.y};
    ClientToScreen(&p);
    owner_->ScreenToClient(&p);
    owner_->OnLButtonUp(nFlags, CPoint(p.x, p.y));
  }
}

// ---- the dialog ----

IMPLEMENT_DYNAMIC(CSetBaseFaceDlg, CDialog)

BEGIN_MESSAGE_MAP(CSetBaseFaceDlg, CDialog)
  ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CSetBaseFaceDlg::CSetBaseFaceDlg(CQNView* view, documents::CQNDoc* document, fold::SceneDesign* design)
    : CDialog(IDD, view), picture_(document, view, this), document_(document), view_(view), design_(design) {}

CSetBaseFaceDlg::~CSetBaseFaceDlg() {
  if (picture_.GetSafeHwnd() != nullptr) picture_.DestroyWindow();
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

void CSetBaseFaceDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDOK, okButton_);
  DDX_Check(pDX, kPreviousAnglesCheck, m_previousAngles);
}

void CSetBaseFaceDlg::PreparePicture() {
  (void)engine::engineDrawDesignForBaseFace(document_ ? &document_->workspace : nullptr,
                                            picture_.GetPlotContext(), sourceWorkspace_, design_);
  picture_.InvalidateLayout();
}

void CSetBaseFaceDlg::markFace(fold::Face* face) {
  engine::Item* outline = engine::engineBaseFaceOutline(sourceWorkspace_, design_, face);
  picture_.SetItems(outline, 1);
  engine::engineFreeItemList(&outline);
}

void CSetBaseFaceDlg::setDefaultButton(UINT id) { SendMessage(DM_SETDEFID, id); }

BOOL CSetBaseFaceDlg::OnInitDialog() {
  int32_t count = 0;
  if (baseFace_ == nullptr) {
    baseFace_ = engine::engineDefaultBaseFace(design_, &count);
    hasBase_ = baseFace_ != nullptr;
  }
  CDialog::OnInitDialog();
  if (count > 1) SetDlgItemText(kPromptStatic, LoadResourceString(kGroupPromptString));
  if (picture_.GetSafeHwnd() == nullptr) (void)CreatePlotWindow(picture_, *this, RECT{7, 20, 193, 150});
  if (okButton_.GetSafeHwnd() != nullptr) okButton_.EnableWindow(hasBase_ ? TRUE : FALSE);
  if (hasBase_) {
    markFace(baseFace_);
    firstPick_ = 0;
    setDefaultButton(IDOK);
  } else {
    setDefaultButton(IDCANCEL);
  }
  if (CWnd* check = GetDlgItem(kPreviousAnglesCheck)) check->ShowWindow(m_previousAngles != 0 ? SW_SHOW : SW_HIDE);
  return TRUE;
}

void CSetBaseFaceDlg::OnOK() {
  if (UpdateData(TRUE)) CDialog::OnOK();
}

void CSetBaseFaceDlg::OnLButtonUp(UINT nFlags, CPoint point) {
  if (picture_.GetSafeHwnd() != nullptr) {
    // The point is read through the picture's fit as it was last painted.
    if (!picture_.IsLayoutValid()) picture_.RecalcLayout();
    RECT frame{};
    picture_.GetWindowRect(&frame);
    POINT corners[2] = {{frame.left, frame.top}, {frame.right, frame.bottom}};
    for (POINT& corner : corners) ScreenToClient(&corner);
    if (point.x >= corners[0].x && point.x < corners[1].x && point.y >= corners[0].y && point.y < corners[1].y) {
      const CCoord pixel(point.x - corners[0].x, point.y - corners[0].y);
      const CCoord flat = picture_.DeviceToDesign(pixel);
      engine::EngineContext* workspace = document_ ? &document_->workspace : nullptr;
      fold::Face* face = engine::enginePickBaseFace(workspace, sourceWorkspace_, design_, engine::Point2D{flat.x, flat.y});
      if (face != nullptr) {
        baseFace_ = face;
        hasBase_ = true;
        (void)engine::engineSetBaseFace(workspace, document_ ? document_->GetPlotContext() : nullptr, design_, face,
                                        firstPick_, engine::kSetBaseFaceDialogPick);
        if (okButton_.GetSafeHwnd() != nullptr) {
          okButton_.EnableWindow(TRUE);
          setDefaultButton(IDOK);
          okButton_.SetFocus();
        }
        markFace(face);
        PreparePicture();
        picture_.Invalidate(TRUE);
      }
    }
  }
  CDialog::OnLButtonUp(nFlags, point);
}

}  // namespace views
