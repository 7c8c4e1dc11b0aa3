/*
 * Loads an animation frame's duration, fit flag and title from the scene into the dialog's
 * members, lets the control handlers edit them, and writes them back on OK. The handlers do not
 * touch the scene; they copy the controls into the members and raise a flag for the value
 * concerned. OnOK reads those flags to decide what to store, while cancelling mutes the handlers
 * as the dialog closes.
 */
#include "ui/views/frame_property_dlg.h"

#include <cstdio>
#include <string>

#include "frontend/animation_playback_entries.h"
#include "pal/qt_wnd/ddx.h"
#include "ui/app/ui_helpers.h"
#include "ui/viewcore/cad_view.h"

namespace views {

namespace {

constexpr float kLongestDuration = 60.0f;

// The message's "%d" becomes the lowest duration.
std::string rangeMessage(UINT id) {
  const std::string pattern = LoadResourceString(id);
  const size_t at = pattern.find("%d");
  if (at == std::string::npos) return pattern;
  return pattern.substr(0, at) + "0" + pattern.substr(at + 2);
}

}  // namespace

IMPLEMENT_DYNAMIC(C3DFrameProperty, CDialog)

BEGIN_MESSAGE_MAP(C3DFrameProperty, CDialog)
ON_NOTIFY(UDN_DELTAPOS, C3DFrameProperty::kDurationSpin, &C3DFrameProperty::OnSpin)
ON_EN_KILLFOCUS(C3DFrameProperty::kDurationEdit, &C3DFrameProperty::OnDurationKillFocus)
ON_EN_KILLFOCUS(C3DFrameProperty::kTitleEdit, &C3DFrameProperty::OnTitleKillFocus)
ON_BN_CLICKED(C3DFrameProperty::kFitCheck, &C3DFrameProperty::OnFitChanged)
END_MESSAGE_MAP()

C3DFrameProperty::C3DFrameProperty(CCadView* view, CWnd* parent) : CDialog(IDD, parent), view_(view) {}

void C3DFrameProperty::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kDurationSpin, spin_);
  DDX_Control(pDX, kTitleEdit, titleEdit_);
  DDX_Control(pDX, kDurationEdit, durationEdit_);
  DDX_Text(pDX, kDurationEdit, duration);
  DDX_Check(pDX, kFitCheck, fitSize);
  DDX_Text(pDX, kTitleEdit, title);
  // The length check follows its own DDX_Text, since MFC points a failed check at the control
  // exchanged last.
  DDV_MaxChars(pDX, title, kTitleLimit);
}

BOOL C3DFrameProperty::OnInitDialog() {
  engine::EngineContext* workspace = view_ ? view_->GetWorkspace() : nullptr;
  int32_t current = 0;
  (void)engine::engineGetAnimationFrameCount(workspace, &current);
  frame = current;
  duration = engine::engineGetFrameDuration(workspace);
  fitSize = engine::engineGetFrameFitFlag(workspace, frame) == 1 ? 1 : 0;
  title = engine::engineGetFrameTitle(workspace, frame);
  // The base call moves the members into the controls through DoDataExchange, so they must be
  // loaded before it.
  CDialog::OnInitDialog();
  // Frame 1 may go down to 0 on the spin, other frames down to 1. The spin position is whole, so
  // 2.5 starts at 2.
  spin_.SetRange(frame == 1 ? 0 : 1, 60);
  spin_.SetPos(static_cast<int>(duration));
  titleEdit_.SetSel(0, -1);
  titleEdit_.SetFocus();
  // Cleared last, so that anything the set-up above raised does not count as a user's edit.
  durationChanged = fitChanged = titleChanged = false;
  return FALSE;
}

void C3DFrameProperty::OnDurationKillFocus() {
  if (cancelling) return;
  if (!UpdateData(TRUE)) return;
  if (duration < 0.0f || duration > kLongestDuration) {
    (void)AppMessageBox(rangeMessage(kRangeMessage), MB_OK | MB_ICONEXCLAMATION, this);
    durationEdit_.SetSel(0, -1);
    durationEdit_.SetFocus();
    return;
  }
  durationChanged = true;
}

void C3DFrameProperty::OnSpin(NMHDR* header, LRESULT* result) {
  *result = 0;
  if (cancelling || header == nullptr) return;
  if (!UpdateData(TRUE)) return;
  const auto* change = reinterpret_cast<const NMUPDOWN*>(header);
  // The delta is added to the text just read, so 2.5 with a delta of 1 gives 3.5; 59.5 would give
  // 60.5 and is refused.
  const float next = duration + static_cast<float>(change->iDelta);
  if (next < 0.0f || next > kLongestDuration) return;
  duration = next;
  durationChanged = true;
  (void)UpdateData(FALSE);
}

void C3DFrameProperty::OnTitleKillFocus() {
  if (cancelling) return;
  if (UpdateData(TRUE)) titleChanged = true;
}

void C3DFrameProperty::OnFitChanged() {
  if (cancelling) return;
  if (UpdateData(TRUE)) fitChanged = true;
}

void C3DFrameProperty::OnOK() {
  // Input that fails the exchange keeps the dialog open.
  if (!UpdateData(TRUE)) return;
  engine::EngineContext* workspace = view_ ? view_->GetWorkspace() : nullptr;
  if (durationChanged) engine::engineSetFrameDuration(workspace, duration);
  if (fitChanged)
    engine::engineSetFrameFitFlag(workspace, view_ ? view_->GetPlotContext() : nullptr, frame,
                                  fitSize != 0 ? 1 : 0);
  if (titleChanged) engine::engineSetFrameTitle(workspace, frame, title);
  EndDialog(IDOK);
}

void C3DFrameProperty::OnCancel() {
  // Set before closing, so a focus loss during the close raises neither a range message nor a
  // flag.
  cancelling = true;
  EndDialog(IDCANCEL);
}

}  // namespace views
