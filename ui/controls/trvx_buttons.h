#pragma once
// The program's own buttons and the controls that carry their own tool tip:
// - CTrvxButton, the standard button, drawn without the desktop's theming
//   and without a focus frame;
// - CTrvxButtonNoKillFocus, a standard button that swallows the loss of the
//   keyboard focus, so its pushed look stays when the focus moves on;
// - CScaledImageButton, a picture button whose bitmap or "PNG" pictures are
//   stretched to its client area (keeping their proportions) whenever they
//   are set, and which can be a sticky toggle;
// - CToolTipBitmapButton, a four-picture button whose light grey picture
//   background takes the button-face colour, with a tool tip;
// - CToolTipEdit and CToolTipStatic, an edit and a text with a tool tip.
// Each tool-tip control is made on the first mouse move over its control and
// goes with it.
#include <memory>
#include <string>

#include "pal/qt_wnd/afx.h"

// Replaces every pixel of one colour by another in the bitmap.
void ReplaceBitmapColor(const HBITMAP& bitmap, COLORREF from, COLORREF to);

class CTrvxButton : public CMFCButton {
  DECLARE_DYNAMIC(CTrvxButton)
 public:
  CTrvxButton();
  // The pushed look, its face in the button-highlight colour while set.
  virtual void SetPressedLook(BOOL pressed);
};

class CTrvxButtonNoKillFocus : public CTrvxButton {
  DECLARE_DYNAMIC(CTrvxButtonNoKillFocus)

 protected:
  void OnKillFocus(CWnd* newWindow);
  DECLARE_MESSAGE_MAP()
};

class CScaledImageButton : public CMFCButton {
  DECLARE_DYNAMIC(CScaledImageButton)
 public:
  CScaledImageButton();

  // 1: a sticky toggle. Only the first call counts.
  virtual void SetToggleMode(int mode);
  // A toggle's state; the face shows it (highlight while pressed).
  virtual void SetPressed(BOOL pressed);
  // Pixels left free round the picture; each is kept only when smaller than
  // the client width (height).
  virtual void SetImageMargins(int horizontal, int vertical);
  // The normal, hot and disabled pictures (0: none), stretched to the client
  // area. Nothing changes without a normal picture, or when a hot or
  // disabled one is not of the normal one's kind (bitmap or "PNG").
  virtual void SetImages(UINT normal, UINT hot = 0, UINT disabled = 0);
  // Kind 0 for a bitmap resource, 1 for a "PNG" one; false for neither.
  virtual bool FindImageResource(UINT id, int& kind);
  // The picture's size fitted into the client area less the margins,
  // keeping its proportions.
  virtual void ScaleToFit(int& width, int& height);
  virtual HBITMAP LoadScaledBitmap(UINT id);
  virtual HBITMAP LoadScaledPng(UINT id);

  int ToggleMode() const { return toggleMode_; }
  BOOL IsPressed() const { return pressed_ ? TRUE : FALSE; }

 protected:
  BOOL OnClicked();
  LRESULT OnSetState(WPARAM wParam, LPARAM lParam);
  void OnKillFocus(CWnd* newWindow);
  DECLARE_MESSAGE_MAP()

 private:
  int toggleMode_ = 0;
  bool toggleModeSet_ = false;
  bool pressed_ = false;
  int marginX_ = 0;
  int marginY_ = 0;
};

class CToolTipBitmapButton : public CBitmapButton {
  DECLARE_DYNAMIC(CToolTipBitmapButton)
 public:
  ~CToolTipBitmapButton() override;
  // The tip text; the flags are not used.
  void SetToolTip(const std::string& text, BOOL activate = FALSE, BOOL keep = FALSE);
  const std::string& ToolTipText() const { return tipText_; }
  CToolTipCtrl* ToolTip() const { return toolTip_.get(); }
  // Loads the pictures, then gives their light grey background the
  // button-face colour.
  BOOL LoadBitmaps(UINT normal, UINT selected = 0, UINT focused = 0, UINT disabled = 0) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  void OnMouseMove(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  std::unique_ptr<CToolTipCtrl> toolTip_;
  std::string tipText_;
};

class CToolTipEdit : public CEdit {
  DECLARE_DYNAMIC(CToolTipEdit)
 public:
  ~CToolTipEdit() override;
  void SetTipText(const std::string& text) { tipText_ = text; }
  const std::string& TipText() const { return tipText_; }
  CToolTipCtrl* ToolTip() const { return toolTip_.get(); }
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  void OnMouseMove(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  std::unique_ptr<CToolTipCtrl> toolTip_;
  std::string tipText_;
};

class CToolTipStatic : public CStatic {
  DECLARE_DYNAMIC(CToolTipStatic)
 public:
  ~CToolTipStatic() override;
  // An empty text also takes the tool tip away.
  void SetTipText(const std::string& text);
  const std::string& TipText() const { return tipText_; }
  CToolTipCtrl* ToolTip() const { return toolTip_.get(); }
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  void OnMouseMove(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  std::unique_ptr<CToolTipCtrl> toolTip_;
  std::string tipText_;
};
