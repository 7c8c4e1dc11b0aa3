#pragma once
// The framework's own push button: it paints its face in a colour of its
// choosing (or the desktop's), with or without the focus frame, shows a
// picture beside its text (another while the mouse is over it, another
// while disabled), cuts a one-line text that does not fit with an ellipsis
// and then tells the whole text as its tool tip. With the desktop's theming
// switched off (for every such button of the process) it is drawn in the
// plain classic look.
#include <string>

#include "pal/qt_wnd/button.h"

namespace pal {

// The face colour that follows the desktop's button face.
inline constexpr COLORREF kDefaultFaceColour = static_cast<COLORREF>(-1);

class CMFCButton : public CButton {
  DECLARE_DYNAMIC(CMFCButton)
 public:
  static void EnableWindowsTheming(BOOL bEnable = TRUE);
  static BOOL IsWindowsThemingEnabled();

  // kDefaultFaceColour for the desktop's face.
  void SetFaceColor(COLORREF crFace, BOOL bRedraw = TRUE);
  COLORREF GetFaceColor() const { return face_; }
  // The pictures: normal, under the mouse (or null) and disabled (or null).
  // The button keeps them; the flags are kept for the callers' sake.
  void SetImage(const HBITMAP& normal, BOOL bAutoDestroy = TRUE, const HBITMAP& hot = nullptr,
                BOOL bMap3dColors = TRUE, const HBITMAP& disabled = nullptr);
  const HBITMAP& GetImage() const { return image_; }
  const HBITMAP& GetHotImage() const { return hotImage_; }
  const HBITMAP& GetDisabledImage() const { return disabledImage_; }
  void SetTooltip(const std::string& text);
  const std::string& tooltipText() const { return tooltip_; }

  void createNativeWindow(CREATESTRUCT& cs, CWnd* parent) override;
  void takeStateFrom(CWnd& previous) override;

  // Whether the focus frame is drawn.
  BOOL m_bDrawFocus = TRUE;

 private:
  void hookPainting();
  void applyImages();
  COLORREF face_ = kDefaultFaceColour;
  HBITMAP image_;
  HBITMAP hotImage_;
  HBITMAP disabledImage_;
  std::string tooltip_;
};

}  // namespace pal
