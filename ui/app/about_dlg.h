#pragma once
// The about box (Help > About, command 57664): the product's picture, the
// version line painted over it at its top right, and a read-only text under
// the picture's title with the product, its revision and the installation's
// own words ("TextInSoftware.txt" in the folder "Program" of the
// installation root, when it can be read).
#include <string>

#include "pal/qt_wnd/afx.h"

class CAboutDlg : public CDialog {
  DECLARE_DYNAMIC(CAboutDlg)
 public:
  static constexpr UINT IDD = 100;
  static constexpr UINT kTextEdit = 1200;
  // The pictures of ordinary and of large screens.
  static constexpr UINT kPicture = 7792;
  static constexpr UINT kLargePicture = 7998;

  explicit CAboutDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  // The line painted at the top right: version, number, edition, build.
  static std::string VersionLine();
  // The text of the edit control.
  static std::string AboutText();
  UINT PictureId() const { return pictureId_; }
  const std::string& ShownText() const { return shownText_; }

 protected:
  void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  UINT pictureId_ = kPicture;
  HBITMAP picture_;
  CEdit text_;
  std::string shownText_;
};

// The picture of the splash and the about box whose height is the nearer to
// the about box's 200 dialog units (7792 on a tie, and when either cannot be
// loaded).
UINT ChooseSplashBitmap();
