#pragma once
// Drop-down toolbars of the framework: a toolbar whose buttons are shown in
// a small frame that drops down from a button of another toolbar
// (CMFCDropDownToolBar), that frame (CMFCDropDownFrame, a frameless window of
// its own holding a toolbar loaded from the drop-down toolbar's resource),
// and the button that carries a drop-down toolbar
// (CMFCDropDownToolbarButton). What pressing, holding and releasing such a
// button does is the derived classes' own.
#include <string>

#include "pal/qt_wnd/bars.h"

namespace pal {

// The framework's first toolbar control id.
inline constexpr UINT AFX_IDW_TOOLBAR = 0xE800;

class CMFCDropDownToolBar : public CMFCToolBar {
  DECLARE_DYNAMIC(CMFCDropDownToolBar)
 public:
  // Loaded locked: the user cannot customise its buttons.
  bool m_bLocked = false;
  // The resource the bar was loaded from; 0 before a load.
  UINT resourceId() const { return resourceId_; }
  BOOL LoadToolBar(UINT uiResID) override {
    const BOOL loaded = CMFCToolBar::LoadToolBar(uiResID);
    if (loaded) resourceId_ = uiResID;
    return loaded;
  }

 private:
  UINT resourceId_ = 0;
};

class CMFCDropDownToolbarButton;

class CMFCDropDownFrame : public CWnd {
  DECLARE_DYNAMIC(CMFCDropDownFrame)
 public:
  ~CMFCDropDownFrame() override;
  // Creates the frame with its top-left corner at the screen point for the
  // drop-down toolbar; WM_CREATE fills it. The frame sizes itself to its
  // toolbar and shows. FALSE (and no window) when its creation fails.
  virtual BOOL Create(CWnd* pWndParent, int x, int y, CMFCDropDownToolBar* pWndOriginToolbar);
  // Sizes the frame to its toolbar.
  void RecalcLayout();
  // The frame deletes itself when its window goes.
  void PostNcDestroy() override;
  void createNativeWindow(CREATESTRUCT& cs, CWnd* parent) override;

  CMFCDropDownToolbarButton* m_pParentBtn = nullptr;  // the opener; cleared by it before it closes the frame
  CMFCDropDownToolBar* m_pWndOriginToolbar = nullptr;
  CMFCToolBar m_wndToolBar;
};

class CMFCDropDownToolbarButton : public CMFCToolBarButton {
 public:
  CMFCDropDownToolbarButton(const std::string& name, CMFCDropDownToolBar* toolbar)
      : m_pToolBar(toolbar) {
    m_strText = name;
  }
  CMFCDropDownToolBar* m_pToolBar = nullptr;     // the toolbar that drops down
  CMFCDropDownFrame* m_pPopupMenu = nullptr;     // the open frame, or none
  UINT_PTR m_uiTimer = 0;                        // the pending show-delay timer, or 0
  // How long a press is held before the toolbar drops down (milliseconds).
  static constexpr UINT kShowBarDelay = 300;
};

}  // namespace pal
