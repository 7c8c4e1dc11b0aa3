#pragma once
// The floating preview window of the open prompts: a resizable modeless
// dialog beside the prompt, holding the preview pane and, below it, ten
// texts (five captions and five values) for the design's description, its
// three short descriptions and its size. The window is a frame only: the
// prompt fills the pane and the texts.
#include <array>

#include "pal/qt_wnd/afx.h"
#include "ui/documents/doc_plot_ctrl.h"

namespace documents {

class CDocplotWindow : public CDialog {
 public:
  static constexpr UINT IDD = 470;
  // Sent to the owner when the user closes the window: wParam left x 65536
  // + top, lParam right x 65536 + bottom of its last screen rectangle.
  static constexpr UINT kClosedMessage = WM_USER + 148;
  // The texts by control id: values, then captions.
  static constexpr std::array<UINT, 10> kStaticIds = {5559, 6225, 6226, 6227, 6228, 6072, 6074, 6075, 6130, 6131};

  // Creates and shows the window at the screen rectangle, owned by owner
  // (may be null), with the ten texts when showInformation is set.
  CDocplotWindow(const RECT& rect, int showInformation, CWnd* owner);
  ~CDocplotWindow() override;
  CDocplotWindow(const CDocplotWindow&) = delete;
  CDocplotWindow& operator=(const CDocplotWindow&) = delete;

  BOOL OnInitDialog() override;
  // Places the texts in rows from the bottom of the client rectangle up
  // (size, short descriptions, description) and leaves in it the space
  // above them for the picture. Nothing happens before the texts exist.
  void LayoutInfo(RECT& client);
  // The ten texts in the order the pane fills them: description caption
  // and value, the three short-description pairs, size caption and value.
  std::array<HWND, CDocPlotWnd::kLabelCount> LabelHandles() const;
  CStatic& Static(UINT id);

  std::array<CStatic, 10> statics;  // in kStaticIds order
  CWnd* owner;
  RECT storedRect;  // the rectangle given, then the last one the window had
  CDocPlotWnd picture;
  int showInformation;

 protected:
  void OnCancel() override;  // a modeless window: closing it destroys it
  void OnSize(UINT type, int cx, int cy);
  void OnClose();
  void OnDestroy();
  DECLARE_MESSAGE_MAP()
};

}  // namespace documents
