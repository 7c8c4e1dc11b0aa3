/*
 * Puts up an about box whose window is sized to its picture, with the version line painted over
 * the picture and a scrolling read-only text below it. ChooseSplashBitmap settles the picture
 * first, because both the window size and the place of the text depend on it. The strings come
 * from the resources and, for part of the edit's text, from a file under the configured root
 * folder. The edit's text is built once when the box opens, while the version line is built again
 * at each paint.
 */
#include "ui/app/about_dlg.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "pal/qt_wnd/paint_dc.h"
#include "pal/qt_wnd/text_extent.h"
#include "platform/settings.h"
#include "platform/strings.h"
#include "ui/app/ui_helpers.h"

namespace {

constexpr UINT kVersionLabel = 2537;
constexpr UINT kVersionNumber = 22907;
constexpr UINT kEdition = 19453;
constexpr UINT kBuildLabel = 2532;
constexpr UINT kBuildNumber = 22888;
constexpr UINT kProductTitle = 112;
// The about box's size in dialog units that the pictures are matched to.
constexpr int kTemplateHeight = 200;
constexpr int kTemplateWidth = 450;

// The installation's own words for the about box, empty when they cannot be read.
std::string installationText() {
  // Without a configured root there is no path to try. The file is read in binary mode so that its
  // line ends arrive as they are stored, and withEditLineEnds then completes them.
  const std::string root = platform::configValue("GUIROOTDIR");
  if (root.empty()) return {};
  std::ifstream in(std::filesystem::path(root) / "Program" / "TextInSoftware.txt", std::ios::binary);
  if (!in) return {};
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The edit's lines end in CR LF, as a multi-line edit shows them.
std::string withEditLineEnds(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // Only a line feed without a carriage return before it gets one: "a\nb" becomes "a\r\nb", and
    // "a\r\nb" stays as it is. The test for i == 0 keeps text[i - 1] inside the string.
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

}  // namespace

UINT ChooseSplashBitmap() {
  const HBITMAP small = pal::LoadBitmapResource(CAboutDlg::kPicture);
  const HBITMAP large = pal::LoadBitmapResource(CAboutDlg::kLargePicture);
  if (!small || !large) return CAboutDlg::kPicture;
  // A temporary dialog is needed because dialog units become pixels through a dialog's own font.
  // If 200 units measure 400 pixels, a picture 300 high (100 off) wins over one 600 high (200
  // off).
  CDialog measure(CAboutDlg::IDD);
  if (!measure.Create(CAboutDlg::IDD, nullptr)) return CAboutDlg::kPicture;
  CRect units(0, 0, kTemplateWidth, kTemplateHeight);
  measure.MapDialogRect(&units);
  measure.DestroyWindow();
  const int height = units.Height();
  return std::abs(large->height - height) < std::abs(small->height - height) ? CAboutDlg::kLargePicture
                                                                             : CAboutDlg::kPicture;
}

IMPLEMENT_DYNAMIC(CAboutDlg, CDialog)

BEGIN_MESSAGE_MAP(CAboutDlg, CDialog)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CAboutDlg::CAboutDlg(CWnd* parent) : CDialog(IDD, parent) {}

std::string CAboutDlg::VersionLine() {
  std::string line = LoadResourceString(kVersionLabel) + " " + LoadResourceString(kVersionNumber) + " ";
  // An empty edition is left out together with its blank, so no double blank appears before the
  // build label.
  const std::string edition = LoadResourceString(kEdition);
  if (!edition.empty()) line += edition + " ";
  // The build label ends in its blank.
  std::string build = LoadResourceString(kBuildLabel);
  if (!build.empty() && build.back() != ' ') build += ' ';
  return line + build + LoadResourceString(kBuildNumber);
}

std::string CAboutDlg::AboutText() {
  // The title and the revision each end their line, so the extra line feed before the
  // installation's words leaves one blank line between them.
  std::string text = LoadResourceString(kProductTitle) + "\n" + BuildRevisionTitle() + "\n";
  const std::string own = installationText();
  if (!own.empty()) text += "\n" + own;
  return withEditLineEnds(text);
}

BOOL CAboutDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  pictureId_ = ChooseSplashBitmap();
  picture_ = pal::LoadBitmapResource(pictureId_);
  if (picture_) {
    // The client area is the picture: its width, and its height below the
    // dialog's caption and borders.
    CRect window, client;
    GetWindowRect(&window);
    GetClientRect(&client);
    // SetWindowPos takes the outer size, so the frame is added to the picture. A window of 306 by
    // 230 round a client area of 300 by 200 has a frame of 6 by 30, and a picture of 700 by 400
    // then needs 706 by 430.
    const int frameWidth = window.Width() - client.Width();
    const int frameHeight = window.Height() - client.Height();
    SetWindowPos(nullptr, 0, 0, picture_->width + frameWidth, picture_->height + frameHeight,
                 SWP_NOMOVE | SWP_NOZORDER);
  }
  // The places are client pixels that fit one picture each, so a changed picture needs its
  // rectangle changed too.
  const CRect place = pictureId_ == kLargePicture ? CRect(340, 280, 1395, 555) : CRect(170, 142, 685, 255);
  if (text_.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_READONLY | ES_MULTILINE, place, this, kTextEdit)) {
    text_.SetFont(GetFont());
    shownText_ = AboutText();
    text_.SetWindowText(shownText_);
    text_.SetSel(0, 0);
  }
  CenterWindow();
  return TRUE;
}

void CAboutDlg::OnPaint() {
  pal::CPaintDC dc(this);
  // Each paint drops whatever is selected in the edit and puts the caret back at its start.
  if (text_.GetSafeHwnd() != nullptr) text_.SetSel(0, 0);
  if (picture_) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = picture_->width;
    info.bmiHeader.biHeight = -picture_->height;  // rows top down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    (void)dc.SetDIBitsToDevice(0, 0, static_cast<DWORD>(picture_->width), static_cast<DWORD>(picture_->height), 0, 0,
                               0, static_cast<UINT>(picture_->height), picture_->pixels.data(), &info, DIB_RGB_COLORS);
  }
  CRect client;
  GetClientRect(&client);
  const std::string line = VersionLine();
  // The line ends 30 pixels from the right edge: a client width of 700 and an extent of 200 start
  // it at 470.
  const SIZE extent = pal::windowTextExtent(this, line);
  if (HFONT font = GetFont()) (void)dc.SelectObject(font);
  dc.SetBkMode(pal::TRANSPARENT);
  const std::u16string wide = platform::utf8ToWide(line.c_str());
  (void)dc.TextOutW(client.Width() - 30 - static_cast<int>(extent.cx), 20, wide.data(), static_cast<int>(wide.size()));
}
