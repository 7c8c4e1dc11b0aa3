#include "ui/controls/appearance_dlg.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CApplicationAppearanceDlg, CDialogEx)

BEGIN_MESSAGE_MAP(CApplicationAppearanceDlg, CDialogEx)
  ON_COMMAND_RANGE(CApplicationAppearanceDlg::kFirstSizeRadio, CApplicationAppearanceDlg::kLastSizeRadio,
                   &CApplicationAppearanceDlg::OnSizeChosen)
  ON_COMMAND(CApplicationAppearanceDlg::kLabelsCheck, &CApplicationAppearanceDlg::OnLabelsClicked)
  ON_COMMAND(CApplicationAppearanceDlg::kDisplayZoomCheck, &CApplicationAppearanceDlg::OnDisplayZoomClicked)
  ON_COMMAND(CApplicationAppearanceDlg::kPreviewButton, &CApplicationAppearanceDlg::OnPreview)
END_MESSAGE_MAP()

CApplicationAppearanceDlg::CApplicationAppearanceDlg(ToolbarAppearanceSettings& settings, CWnd* parent,
                                                     CToolbarRegistry* toolbars)
    : CDialogEx(IDD, parent),
      m_size(settings.largeToolbars),
      m_labels(settings.toolLabels),
      m_displayZoom(settings.honorDisplayZoom),
      settings_(settings),
      toolbars_(toolbars) {}

BOOL CApplicationAppearanceDlg::OnInitDialog() {
  CDialogEx::OnInitDialog();
  const UINT shown = kFirstSizeRadio + static_cast<UINT>(std::clamp<int>(m_size, 0, kLastSizeRadio - kFirstSizeRadio));
  for (UINT id = kFirstSizeRadio; id <= kLastSizeRadio; ++id) setCheck(id, id == shown);
  setCheck(kLabelsCheck, m_labels != 0);
  setCheck(kDisplayZoomCheck, m_displayZoom != 0);
  return TRUE;
}

void CApplicationAppearanceDlg::setCheck(UINT id, bool on) {
  if (auto* button = dynamic_cast<CButton*>(GetDlgItem(id))) button->SetCheck(on ? BST_CHECKED : BST_UNCHECKED);
}

int32_t CApplicationAppearanceDlg::clickedState(UINT id, int32_t old) const {
  if (const auto* button = dynamic_cast<const CButton*>(GetDlgItem(id))) return button->GetCheck() == BST_CHECKED ? 1 : 0;
  return old != 0 ? 0 : 1;
}

void CApplicationAppearanceDlg::OnSizeChosen(UINT id) { m_size = static_cast<int32_t>(id - kFirstSizeRadio); }
void CApplicationAppearanceDlg::OnLabelsClicked() { m_labels = clickedState(kLabelsCheck, m_labels); }
void CApplicationAppearanceDlg::OnDisplayZoomClicked() {
  m_displayZoom = clickedState(kDisplayZoomCheck, m_displayZoom);
}

ToolbarAppearanceSettings CApplicationAppearanceDlg::copy() const {
  ToolbarAppearanceSettings settings;
  settings.largeToolbars = m_size;
  settings.toolLabels = m_labels != 0 ? 1 : 0;
  settings.honorDisplayZoom = m_displayZoom != 0 ? 1 : 0;
  return settings;
}

void CApplicationAppearanceDlg::OnPreview() { copy().Apply(false, toolbars_); }

void CApplicationAppearanceDlg::OnOK() {
  settings_ = copy();
  CDialogEx::OnOK();
}
