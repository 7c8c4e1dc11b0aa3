#pragma once
// CSetBaseFaceDlg: the Change Base Face dialog of the 3D view. It shows the
// selected design flat, with its base face outlined, and the user clicks
// inside the face that is to stay in place. Each click sets that face as the
// scene's base face at once (a preview the scene shows behind the dialog);
// OK makes the last choice final, Cancel keeps what the last click set.
//
// The dialog holds no scene data of its own: the design and faces belong to
// the scene of the document's workspace, the picture (a thumbnail plot on
// the document) holds copies of the outline items it marks.
#include <cstdint>

#include "pal/qt_wnd/afx.h"
#include "ui/views/plot_wnd.h"

namespace documents {
class CQNDoc;
}
namespace engine {
struct EngineContext;
}
namespace fold {
struct Face;
struct SceneDesign;
}  // namespace fold

namespace views {

class CQNView;
class CSetBaseFaceDlg;

// The picture of the dialog: the flat design, its base face marked in the
// first colour. A click in it goes to the dialog.
class CBaseFacePicture : public CThumbnailPlot {
 public:
  CBaseFacePicture(documents::CQNDoc* document, CQNView* sourceView, CSetBaseFaceDlg* owner);
  void OnLButtonUp(UINT nFlags, CPoint point);

 private:
  CSetBaseFaceDlg* owner_;
  DECLARE_MESSAGE_MAP()
};

class CSetBaseFaceDlg : public CDialog {
  DECLARE_DYNAMIC(CSetBaseFaceDlg)
 public:
  static constexpr UINT IDD = 228;
  static constexpr UINT kPromptStatic = 7093;
  static constexpr UINT kPreviousAnglesCheck = 2804;
  // The prompt shown when the design leads a group of designs.
  static constexpr UINT kGroupPromptString = 18540;

  CSetBaseFaceDlg(CQNView* view, documents::CQNDoc* document, fold::SceneDesign* design);
  ~CSetBaseFaceDlg() override;
  CSetBaseFaceDlg(const CSetBaseFaceDlg&) = delete;
  CSetBaseFaceDlg& operator=(const CSetBaseFaceDlg&) = delete;

  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  // A button release at a point of the dialog's client area: inside the
  // picture, the face under it (in design coordinates) becomes the base
  // face at once; OK is enabled, made the default and focused, the picture
  // marks the new face and is drawn again.
  void OnLButtonUp(UINT nFlags, CPoint point);

  // The picture, prepared with the design flat (the caller does it before
  // the dialog runs, as each pick does after).
  CBaseFacePicture& Picture() { return picture_; }
  // Draws the design flat into the picture's plot context.
  void PreparePicture();

  fold::Face* BaseFace() const { return baseFace_; }
  bool HasBase() const { return hasBase_; }
  uint8_t FirstPick() const { return firstPick_; }
  fold::SceneDesign* Design() const { return design_; }

  int32_t m_previousAngles = 0;

 private:
  // The picture marks the face's outline (list 1), or nothing.
  void markFace(fold::Face* face);
  void setDefaultButton(UINT id);

  CBaseFacePicture picture_;
  CButton okButton_;
  documents::CQNDoc* document_;
  CQNView* view_;
  bool hasBase_ = false;
  fold::SceneDesign* design_;
  fold::Face* baseFace_ = nullptr;
  uint8_t firstPick_ = 1;
  engine::EngineContext* sourceWorkspace_ = nullptr;
  DECLARE_MESSAGE_MAP()
};

}  // namespace views
