#pragma once
// The document child frame: the multiple-document child window that holds the
// view of every document (3D scenes, 2D designs and canvases). Beyond the
// framework's child frame it fixes the window style of new frames, tells the
// main frame when a frame object is made, and makes the main window the
// active top-level window before a child frame is activated or closed, so a
// floating pane or dialog never keeps the activation while a frame goes.
#include "pal/qt_wnd/afx.h"

// What the child frame asks of the main frame. The main frame implements it;
// the child frame finds it through the thread's main window.
class CChildFrameHost {
 public:
  virtual ~CChildFrameHost() = default;
  // A child frame object was made: while no document view is active the main
  // frame hides its toolbars and stores the layout of the frame without documents.
  virtual void OnChildFrameCreating() = 0;
};

class CChildFrame : public CMDIChildWndEx {
  DECLARE_DYNCREATE(CChildFrame)
 public:
  CChildFrame() = default;
  ~CChildFrame() override = default;
  // New frames: child, caption, system menu, sizing frame, minimise and
  // maximise boxes, the document's name in the title; visible when the main
  // window is; maximised unless the active frame is restored.
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  void ActivateFrame(int nCmdShow = -1) override { CMDIChildWndEx::ActivateFrame(nCmdShow); }

 protected:
  void OnClose();
  void OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd);
  DECLARE_MESSAGE_MAP()
};

// The rectangle (x, y, x + width, y + height).
CRect RectFromPointAndSize(const CPoint& topLeft, int width, int height);
