/*
 * Runs the print dialog: printer, paper, scaling and sheet choices become one plot command per
 * sheet, which is sent through the view. Paper sizes and margins are kept in millimetres and
 * divided by the view's unit factor where they meet design coordinates. The design rectangle is
 * stretched, scaled, turned and mirrored, then cut into tiles of the printable size; commands and
 * preview share these tile functions. UpdateControls moves values between controls and members,
 * and UpdateScale has to follow a change of paper or scaling because it sets the sheet count and
 * output size. The application holds one dialog object, whose profile is loaded when it is made
 * and saved by a callback.
 */
#include "ui/views/print_dlg.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "frontend/command_runner.h"
#include "frontend/plot_option_entries.h"
#include "frontend/scene_entries.h"
#include "frontend/workspace_file_entries.h"
#include "engine/plot_output/style_sets.h"
#include "pal/file_api.h"
#include "pal/printing.h"
#include "pal/win_error.h"
#include "platform/strings.h"
#include "ui/app/app_registry_settings.h"
#include "ui/app/qn_app.h"
#include "ui/app/ui_helpers.h"
#include "ui/controls/control_exchange.h"
#include "ui/documents/file_dialog.h"
#include "ui/documents/qn_doc.h"
#include "ui/views/print_paper_page.h"
#include "ui/views/qn_view.h"

namespace views {

namespace {

constexpr DWORD kPrintToFile = pal::PD_PRINTTOFILE;
constexpr UINT kValueEntered = WM_USER + 101;
// A workspace that shows a folded 3D model.
constexpr int kFoldedMode = 2;
// The unprintable margin given to an edge a printer's form leaves at 0 (mm).
constexpr float kLeastMargin = 0.5f;
constexpr size_t kCommandTextLimit = 1028;
// The file type of PDF documents in the file prompts.
constexpr int kPdfFileType = 53;

// The place of an id in its list is the number its field holds: with 1154 chosen, m_scaling is 2.
// Reordering a list would change what UpdateScale and the other readers do.
const std::vector<UINT> kViewWindowRadios = {1146, 1038};
const std::vector<UINT> kSheetRadios = {2050, 1039};
const std::vector<UINT> kScalingRadios = {1152, 1153, 1154};
const std::vector<UINT> kOrientationRadios = {1150, 1151};

// The lambda takes unsigned char because tolower is undefined for negative values, which bytes
// above 127 would be where char is signed.
std::string lowerText(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

// ---- the profile: whole numbers and floats as 32-bit words (REG_DWORD) ----

bool readWord(pal::HKEY key, const char16_t* name, uint32_t& word) {
  DWORD type = 0;
  DWORD size = sizeof word;
  uint32_t read = 0;
  if (pal::RegQueryValueEx(key, name, &type, reinterpret_cast<BYTE*>(&read), &size) != pal::ERROR_SUCCESS) return false;
  // A four-byte binary value is accepted like a REG_DWORD. Another type or size counts as a
  // missing value, and the caller's field stays as it was.
  if ((type != pal::REG_DWORD && type != pal::REG_BINARY) || size != sizeof read) return false;
  word = read;
  return true;
}

void writeWord(pal::HKEY key, const char16_t* name, uint32_t word) {
  (void)pal::RegSetValueEx(key, name, pal::REG_DWORD, reinterpret_cast<const BYTE*>(&word), sizeof word);
}

// `write` picks the direction: non-zero stores the field, 0 loads it. A value missing from the
// registry leaves the field unchanged, so the defaults set before the call survive.
void exchangeInt(pal::HKEY key, const char16_t* name, int& value, int write) {
  uint32_t word = 0;
  if (write) {
    std::memcpy(&word, &value, sizeof word);
    writeWord(key, name, word);
  } else if (readWord(key, name, word)) {
    std::memcpy(&value, &word, sizeof value);
  }
}

// The bits of the float are stored, not a rounded number: 1.0f goes out as 0x3F800000 and comes
// back exactly.
void exchangeFloat(pal::HKEY key, const char16_t* name, float& value, int write) {
  uint32_t word = 0;
  if (write) {
    std::memcpy(&word, &value, sizeof word);
    writeWord(key, name, word);
  } else if (readWord(key, name, word)) {
    std::memcpy(&value, &word, sizeof value);
  }
}

// An empty string value on reading leaves the field as it is.
void exchangeText(pal::HKEY key, const char16_t* name, std::string& value, int write) {
  if (write) {
    writeText(key, name, value.c_str());
    return;
  }
  std::u16string text;
  if (readText(key, name, text) && !text.empty()) value = platform::wstringToUtf8(text);
}

// Numbers of the command text: 'D' with the decimals, no leading blanks.
std::string number(double value, int decimals) { return FormatNumber(value, 'D', decimals); }

}  // namespace

// ---- print jobs ----

bool IsPdfWriterPrinter(const std::string& name) {
  // The comparison ignores case. A true answer makes PrintAll ask for an output file even when
  // printing to a file is off.
  return lowerText(name) == "acrobat pdfwriter" || pal::IsPdfFilePrinter(name);
}

// Answers 0 on success and 1 after it has shown a message. An existing printer context is used as
// it is; one is created only when there is none.
int StartWindowsPrintJob(pal::CPrintDialog* setup, const std::string& outputFile, bool /*pdfWriter*/) {
  if (setup == nullptr) return 0;
  CWinApp* app = AfxGetApp();
  if (app != nullptr) app->BeginWaitCursor();
  int error = 0;
  if (setup->GetPrinterDC() == nullptr && !setup->CreatePrinterDC()) {
    AppMessageBoxId(22900, MB_OK | MB_ICONEXCLAMATION);
    error = 1;
  } else if (setup->GetPrinterDC()->StartDoc("Trevalnix Plot", outputFile) < 1) {
    AppMessageBoxId(1728, MB_OK | MB_ICONEXCLAMATION);
    // The context goes as well, so the next attempt creates a new one and EndWindowsPrintJob,
    // which looks for a context, does nothing for a job that never started.
    setup->DeletePrinterDC();
    error = 1;
  } else {
    engine::engineSetPrintJob(setup->GetPrinterDC(), outputFile);
  }
  if (app != nullptr) app->EndWaitCursor();
  return error;
}

void EndWindowsPrintJob(pal::CPrintDialog* setup) {
  if (setup == nullptr || setup->GetPrinterDC() == nullptr) return;
  // The engine lets go of the job before its context is ended and deleted; in the other order it
  // would still hold a pointer to a deleted context.
  engine::engineSetPrintJob(nullptr, std::string());
  setup->GetPrinterDC()->EndDoc();
  setup->DeletePrinterDC();
}

// The value has to exceed the minimum: with a minimum of 0, 1 passes and 0 does not. On failure
// the focus goes to the control, and the caller has to stop on the false result.
bool DDV_GreaterThan(bool save, CWnd& dialog, UINT id, int value, int minimum) {
  if (!save || value > minimum) return true;
  char text[64];
  std::snprintf(text, sizeof text, "Please enter a number bigger than %d", minimum);
  ShowMessageBox(text, "Error", MB_OK | MB_ICONINFORMATION, &dialog);
  if (dialog.GetSafeHwnd() != nullptr) {
    if (CWnd* control = dialog.GetDlgItem(id)) control->SetFocus();
  }
  return false;
}

// ---- command and preview dialogs ----

IMPLEMENT_DYNAMIC(CPrintCmdDlg, CDialog)
IMPLEMENT_DYNAMIC(CPreviewDlg, CDialog)

BOOL CPrintCmdDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Only the text shown is cut, counted in bytes; the command that prints is built anew from the
  // settings, and of this dialog just the verb is taken back.
  controls::SetControlText(*this, kCommandText, m_command.substr(0, kCommandTextLimit));
  controls::SetControlText(*this, kVerbEdit, m_verb);
  return TRUE;
}

void CPrintCmdDlg::OnOK() {
  (void)controls::GetControlText(*this, kVerbEdit, m_verb);
  CDialog::OnOK();
}

BEGIN_MESSAGE_MAP(CPreviewDlg, CDialog)
  ON_CBN_SELCHANGE(CPreviewDlg::kPageList, &CPreviewDlg::OnPageListChanged)
END_MESSAGE_MAP()

namespace {
// Where the picture's placeholder lies in template 188 (dialog units).
constexpr RECT kPreviewPictureUnits{9, 9, 9 + 270, 9 + 207};
}  // namespace

void CPreviewDlg::ShowPreview(CQNView* view, CPrintDlg* source, int pageCount, int across, int down) {
  pageCount_ = pageCount;
  // At least one page each way, because OnSelChangePage divides by down_.
  across_ = std::max(1, across);
  down_ = std::max(1, down);
  m_picture.InvalidateLayout();
  m_column = m_picture.m_pageColumn = 1;
  m_row = m_picture.m_pageRow = 1;
  if (m_picture.GetSafeHwnd() != nullptr) m_picture.Invalidate(TRUE);
  m_picture.SetDocument(view != nullptr ? view->GetQNDocument() : nullptr, 0, view);
  // The picture borrows the print dialog and asks it for the command and the paper at layout and
  // paint, so `source` has to outlive the modal run below.
  m_picture.m_pageSource = source;
  engine::engineSetPreviewMode(1);
  DoModal();
  engine::engineSetPreviewMode(0);
}

BOOL CPreviewDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The picture takes the place of its placeholder control.
  if (m_picture.GetSafeHwnd() == nullptr) (void)CreatePlotWindow(m_picture, *this, kPreviewPictureUnits);
  // A folded design previews as its flat drawing.
  m_picture.SetFlatDraw(1);
  m_pages.clear();
  for (int i = 1; i <= pageCount_; ++i) m_pages.push_back(std::to_string(i));
  // Entry 0 is page 1, matching the column and row 1 set by ShowPreview; -1 selects nothing in an
  // empty list.
  m_selected = m_pages.empty() ? -1 : 0;
  controls::FillDropList(*this, kPageList, m_pages, m_selected);
  return TRUE;
}

void CPreviewDlg::OnPageListChanged() {
  int index = -1;
  if (controls::GetDropListChoice(*this, kPageList, index)) OnSelChangePage(index);
}

void CPreviewDlg::OnSelChangePage(int index) {
  if (index < 0) return;
  m_selected = index;
  // Pages are numbered down each column first.
  m_column = index / down_ + 1;
  // With 3 pages down, index 4 is the fifth page: column 4 / 3 + 1 = 2, row 4 % 3 + 1 = 2.
  // PrintAll counts its sheets in the same order.
  m_row = index % down_ + 1;
  showPage();
}

// The picture does not notice a change of its page members, so its layout is cleared here; without
// that the next paint would keep the former page's transform.
void CPreviewDlg::showPage() {
  m_picture.m_pageColumn = m_column;
  m_picture.m_pageRow = m_row;
  m_picture.InvalidateLayout();
  if (m_picture.GetSafeHwnd() != nullptr) m_picture.Invalidate(TRUE);
}

// ---- the print dialog ----

IMPLEMENT_DYNAMIC(CPrintDlg, CDialog)

BEGIN_MESSAGE_MAP(CPrintDlg, CDialog)
  ON_COMMAND(CPrintDlg::kCommandButton, &CPrintDlg::OnCommandDlg)
  ON_COMMAND(CPrintDlg::kPrinterButton, &CPrintDlg::OnPrinter)
  ON_COMMAND(CPrintDlg::kPreviewButton, &CPrintDlg::OnPreview)
  ON_COMMAND(CPrintDlg::kSetupButton, &CPrintDlg::OnSetup)
  ON_COMMAND(1038, &CPrintDlg::OnChoiceChanged)
  ON_COMMAND(1146, &CPrintDlg::OnChoiceChanged)
  ON_COMMAND(1150, &CPrintDlg::OnChoiceChanged)
  ON_COMMAND(1151, &CPrintDlg::OnChoiceChanged)
  ON_COMMAND(1152, &CPrintDlg::OnChoiceChanged)
  ON_COMMAND(1153, &CPrintDlg::OnChoiceChanged)
  ON_COMMAND(1154, &CPrintDlg::OnChoiceChanged)
  ON_COMMAND(2050, &CPrintDlg::OnTilesChoice)
  ON_COMMAND(1039, &CPrintDlg::OnTilesChoice)
  ON_MESSAGE(kValueEntered, &CPrintDlg::OnValueEntered)
END_MESSAGE_MAP()

CPrintDlg::CPrintDlg() : CDialog(IDD, nullptr) {}

CPrintDlg::~CPrintDlg() { dropPrintSetup(); }

// m_printerSettings points at settings obtained from the set-up object, so the two are dropped
// together.
void CPrintDlg::dropPrintSetup() {
  m_printerSettings = nullptr;
  m_printSetup.reset();
}

// A length in millimetres divided by this factor is in design units; 1.0 means metric. A missing
// view, zero, a negative number or NaN gives 1.0, so callers may divide by it.
double CPrintDlg::unitFactor() {
  const double f = m_view != nullptr ? m_view->GetUnitFactor() : 1.0;
  return f > 0.0 ? f : 1.0;
}

// One list of names serves loading and saving, so the two cannot drift apart. The stretch factors
// and the side up are loaded too, but ResetForView sets them again at the start of a run.
void CPrintDlg::ExchangeProfile(pal::HKEY key, int write) {
  pal::HKEY print = nullptr;
  if (pal::RegCreateKeyEx(key, u"Print", pal::KEY_ALL_ACCESS, &print) != pal::ERROR_SUCCESS) return;
  exchangeInt(print, u"Printer Type", m_printerType, write);
  exchangeText(print, u"Printer Name", m_printerName, write);
  exchangeText(print, u"CAM Tune Description", m_camTuneDescription, write);
  exchangeText(print, u"CAM Tune File", m_camTuneFile, write);
  exchangeText(print, u"CAM Driver", m_camDriver, write);
  exchangeText(print, u"CAM Device", m_camDevice, write);
  exchangeInt(print, u"CAM Device Type", m_camDeviceType, write);
  exchangeText(print, u"CAM Driver Options", m_camDriverOptions, write);
  exchangeInt(print, u"CAM Out To File", m_camOutToFile, write);
  exchangeFloat(print, u"CAM Paper Size X", m_paperSize.x, write);
  exchangeFloat(print, u"CAM Paper Size Y", m_paperSize.y, write);
  exchangeFloat(print, u"CAM Paper Margin Left", m_marginLeft, write);
  exchangeFloat(print, u"CAM Paper Margin Right", m_marginRight, write);
  exchangeFloat(print, u"CAM Paper Margin Top", m_marginTop, write);
  exchangeFloat(print, u"CAM Paper Margin Bottom", m_marginBottom, write);
  exchangeFloat(print, u"CAM Paper Start X", m_paperStart.x, write);
  exchangeFloat(print, u"CAM Paper Start Y", m_paperStart.y, write);
  exchangeInt(print, u"Horizontal Justification", m_horizontalJustification, write);
  exchangeInt(print, u"Vertical Justification", m_verticalJustification, write);
  exchangeFloat(print, u"Horizontal Stretch", m_horizontalStretch, write);
  exchangeFloat(print, u"Vertical Stretch", m_verticalStretch, write);
  exchangeInt(print, u"Side Up", m_sideUp, write);
  exchangeInt(print, u"Orientation", m_orientation, write);
  exchangeText(print, u"View Style", m_plottingStyle, write);
  pal::RegCloseKey(print);
}

// ---- layout ----

CFRect CPrintDlg::GetPrintableRect() {
  const double f = unitFactor();
  CFRect r;
  r.x1 = float((m_paperStart.x + m_marginLeft) / f);
  r.x2 = float((m_paperStart.x + m_paperSize.x - m_marginRight) / f);
  // y1 is the upper edge and y2 the lower. On paper 297 mm high that starts at 0, with a top
  // margin of 5 and a unit factor of 1, y1 is 292.
  r.y1 = float((m_paperStart.y + m_paperSize.y - m_marginTop) / f);
  r.y2 = float((m_paperStart.y + m_marginBottom) / f);
  return r;
}

CFRect CPrintDlg::GetDesignRect() {
  // The zoom window was converted to design units by Run, so it is returned as it stands; the
  // extents below still need the division.
  if (IsZoomedView()) return m_zoomWindow;
  CFRect r;
  engine::BoundingBox box;
  if (m_view != nullptr && m_view->GetDesignExtents(box)) {
    const double f = unitFactor();
    r.x1 = float(box.xmin / f);
    r.x2 = float(box.xmax / f);
    r.y1 = float(box.ymax / f);
    r.y2 = float(box.ymin / f);
  }
  return r;
}

// The steps have a fixed order: move `o` to the origin, stretch and scale, turn, then mirror.
// Stretch applies along the design's axes, so doing it after the turn would change the wrong side.
CFRect CPrintDlg::TransformDesignRect(const CCoord& o, bool rotate, bool mirror, double scale, double h, double v) {
  CFRect r = GetDesignRect();
  double x1 = (r.x1 - o.x) * h * scale, x2 = (r.x2 - o.x) * h * scale;
  double y1 = (r.y1 - o.y) * v * scale, y2 = (r.y2 - o.y) * v * scale;
  if (rotate) {
    // A quarter turn counter-clockwise: (x, y) to (-y, x).
    const double oldX1 = x1, oldX2 = x2;
    // The edges are chosen so that x1 stays left and y1 on top: a design 100 wide and 50 high at
    // the origin becomes x from -50 to 0 and y from 0 to 100.
    x1 = -y1;
    x2 = -y2;
    y1 = oldX2;
    y2 = oldX1;
  }
  if (mirror) {
    // Changing the sign of x makes the right edge the left one, so the two swap: -50..0 becomes
    // 0..50.
    const double oldX1 = x1;
    x1 = -x2;
    x2 = -oldX1;
  }
  r.x1 = float(x1);
  r.x2 = float(x2);
  r.y1 = float(y1);
  r.y2 = float(y2);
  return r;
}

// The origin stays at 0, 0 because plotSize takes just the size from this rectangle. The result
// depends on the current scale, which has to be set beforehand.
CFRect CPrintDlg::GetPlotRect() {
  return TransformDesignRect(CCoord(0.0, 0.0), IsRotated(), IsMirrored(), GetScale(), m_horizontalStretch,
                             m_verticalStretch);
}

namespace {
CCoord sizeOf(const CFRect& r) { return CCoord(std::fabs(r.x2 - r.x1), std::fabs(r.y1 - r.y2)); }
}  // namespace

CCoord CPrintDlg::plotSize() { return sizeOf(GetPlotRect()); }
CCoord CPrintDlg::printableSize() { return sizeOf(GetPrintableRect()); }

// The smaller ratio wins so that both sides fit: a plot of 400 x 200 on 200 x 280 gives min(0.5,
// 1.4) = 0.5. `p` has to be the size at scale 1, otherwise the present scale enters twice.
double CPrintDlg::FitScale(const CCoord& p, const CCoord& q) {
  if (p.x <= 0.0f || p.y <= 0.0f) return 1.0;  // nothing to fit: full size
  return std::min(double(q.x) / p.x, double(q.y) / p.y);
}

// Answers the product of both counts. `across` and `down` may be null when just the total is
// needed.
int CPrintDlg::CountTiles(const CCoord& p, const CCoord& q, int* across, int* down) {
  auto count = [](double plot, double paper) {
    if (paper <= 0.0 || plot <= 0.0) return 1;
    // A plot of 450 on paper of 200 gives 2 whole sheets and a remainder of 50, hence 3; a plot of
    // 400 gives exactly 2.
    int n = int(plot / paper);
    if (std::fmod(plot, paper) > 0.0) ++n;
    return std::max(1, n);
  };
  const int nx = count(p.x, q.x);
  const int ny = count(p.y, q.y);
  if (across != nullptr) *across = nx;
  if (down != nullptr) *down = ny;
  return nx * ny;
}

// i and j count from 1, from the left and from the bottom edge. The window is in design units, so
// the paper's size is divided by scale and stretch: 200 printable at scale 0.5 covers 400 of the
// design.
CFRect CPrintDlg::GetTileWindow(int i, int j) {
  const double s = GetScale(), h = m_horizontalStretch, v = m_verticalStretch;
  // A scale or stretch near zero would make the tiles huge or divide by zero; the caller gets a
  // default rectangle instead.
  if (s < 0.001 || h < 0.01 || v < 0.001) return CFRect();
  const CCoord printable = printableSize();
  double tw = printable.x / s / h;
  double th = printable.y / s / v;
  // On a turned sheet the design's x runs along the paper's height, so the printable sides change
  // places while the stretch factors stay with the design's axes.
  if (IsRotated()) {
    tw = printable.y / s / h;
    th = printable.x / s / v;
  }
  const CFRect d = GetDesignRect();
  CFRect w;
  w.x1 = float(d.x1 + (i - 1) * tw);
  // The last tile ends at the design's edge: with a design 450 wide and tiles of 200, the third
  // covers 400..450.
  w.x2 = float(std::min(double(w.x1) + tw, double(d.x2)));
  w.y2 = float(d.y2 + (j - 1) * th);
  w.y1 = float(std::min(double(w.y2) + th, double(d.y1)));
  return w;
}

// Answers the point on the paper where the design point `o` has to land so that the tile is
// justified as asked.
CCoord CPrintDlg::GetTilePosition(const CCoord& o, int hj, int vj) {
  const CFRect p = GetPrintableRect();
  CFRect t = TransformDesignRect(o, IsRotated(), IsMirrored(), GetScale(), m_horizontalStretch, m_verticalStretch);
  const CCoord ps = sizeOf(p);
  if (sizeOf(t).x > ps.x) {
    // From the tile's corner, a turn or a mirror alone sends the design towards negative x, while
    // both or neither send it towards positive x. A design wider than the paper is therefore
    // replaced by a full width on that side: -200..0 or 0..200 for 200 printable.
    if (IsRotated() != IsMirrored()) {
      t.x1 = -ps.x;
      t.x2 = 0.0f;
    } else {
      t.x1 = 0.0f;
      t.x2 = ps.x;
    }
  }
  if (sizeOf(t).y > ps.y) {
    // Height needs one case: neither the turn nor the mirror sends the design below the tile's
    // corner.
    t.y2 = 0.0f;
    t.y1 = ps.y;
  }
  const CCoord ts = sizeOf(t);
  // 0 is left, 1 is centred, other values are right. On a printable width of 0..200, a plot 80
  // wide is centred at 0 + 100 - 40 = 60.
  double x = hj == 0 ? p.x1 : hj == 1 ? p.x1 + ps.x / 2 - ts.x / 2 : p.x2 - ts.x;
  double y = vj == 0 ? p.y2 : vj == 1 ? p.y2 + ps.y / 2 - ts.y / 2 : p.y1 - ts.y;
  // x and y are where the plot's lower left corner goes, but the command places `o`. For a plot
  // lying at -80..0 around `o`, a left edge at 60 puts `o` at 140.
  return CCoord(x - t.x1, y - t.y2);
}

bool CPrintDlg::IsRotated() {
  if (!IsWindowsPrinter()) return false;
  // Without a printer's settings (a set-up that found no printer) the
  // dialog's own orientation holds, as without a set-up.
  if (m_printSetup == nullptr || m_printSetup->GetDevMode() == nullptr) return m_orientation == 1;
  // The printer counts orientations from 1, the dialog from 0: with a device value of 2,
  // m_orientation 1 answers true and 0 answers false.
  const int devOrientation = m_printSetup->GetDevMode()->dmOrientation;
  if (devOrientation == 1) return m_orientation != 0;
  return m_orientation == devOrientation - 1;
}

// The result is comparable with the view's IsBackSide. A side other than the two constants follows
// the view, which makes IsMirrored false.
int CPrintDlg::GetSideUp() {
  if (m_sideUp == kOutsideUp) return 1;
  if (m_sideUp == kInsideUp) return 0;
  return m_view != nullptr ? m_view->IsBackSide() : 0;
}

bool CPrintDlg::IsMirrored() { return GetSideUp() != (m_view != nullptr ? m_view->IsBackSide() : 0); }

// Lower left corner first, then upper right, so y2 goes before y1. A unit mark follows each
// number, and a unit factor of exactly 1.0 selects the metric one.
std::string CPrintDlg::FormatWindow(const CFRect& r) {
  const bool metric = unitFactor() == 1.0;
  const std::string u = metric ? "*#m " : "*#i ";
  const int d = metric ? 4 : 5;
  return number(r.x1, d) + u + number(r.y2, d) + u + number(r.x2, d) + u + number(r.y1, d) + u;
}

// These options have to describe the same turn, mirror, stretch and scale as TransformDesignRect,
// since tile windows and positions are computed from that. The stretch is left out when both
// factors are 1; the scale is always written.
std::string CPrintDlg::BuildTransformOptions() {
  std::string text;
  if (IsRotated()) text += " rot 90";
  if (IsMirrored()) text += " neg x";
  if (m_horizontalStretch != 1.0f || m_verticalStretch != 1.0f) {
    text += " stretch " + number(m_horizontalStretch, 5) + " " + number(m_verticalStretch, 5);
  }
  text += " scale " + number(GetScale(), 5);
  return text;
}

// `from` names the tile's lower left corner in the design, `pos` the point of the paper it lands
// on, and `win` the part of the design to plot.
std::string CPrintDlg::BuildWindowOptions(int i, int j) {
  const bool metric = unitFactor() == 1.0;
  const std::string u = metric ? "*#m " : "*#i ";
  const int d = metric ? 4 : 5;
  const CFRect w = GetTileWindow(i, j);
  const CCoord o(w.x1, w.y2);
  const CCoord p = GetTilePosition(o, m_horizontalJustification, m_verticalJustification);
  return " from " + number(o.x, d) + u + number(o.y, d) + u + " pos " + number(p.x, d) + u + number(p.y, d) + u +
         " win " + FormatWindow(w);
}

std::string CPrintDlg::BuildTileCommand(int i, int j) {
  std::string options;
  std::string styleName;
  if (m_view != nullptr) m_view->GetPlotOptions(options, styleName);
  std::string command = m_commandVerb + " " + options + " " + BuildTransformOptions() + " " + BuildWindowOptions(i, j);
  // Only machine devices other than PDF get the paper's size in the command: its lower left and
  // then its upper right corner, in design units.
  if (!IsWindowsPrinter() && lowerText(m_camDriver) != "pdf") {
    const double f = unitFactor();
    command += " DEVSIZE ";
    for (double value : {m_paperStart.x / f, m_paperStart.y / f, (m_paperStart.x + m_paperSize.x) / f,
                         (m_paperStart.y + m_paperSize.y) / f}) {
      command += FormatNumberSix(value) + " ";
    }
  }
  if (!m_plottingStyle.empty()) {
    // The style's name comes from the profile: one quoted literal.
    std::string quoted;
    // A name that cannot be quoted is left out, and the command goes on without a style.
    if (QuoteNameForCommand(m_plottingStyle, quoted)) command += " sty " + quoted;
  }
  if (m_constructionLines) command += " CON";
  return command;
}

// The preview needs the same options as the print but the plain plot verb. BuildTileCommand reads
// the verb from its member, so it is swapped for the call and put back.
std::string CPrintDlg::BuildPlotCommand(int i, int j) {
  const std::string verb = m_commandVerb;
  m_commandVerb = "plot ";
  std::string command = BuildTileCommand(i, j);
  m_commandVerb = verb;
  return command;
}

// Answers the whole sheet, margins included, placed around tile i, j in the design, in
// millimetres. When scale or stretch is too small, the default rectangle comes back and
// `tileWindow` is not written.
CFRect CPrintDlg::GetPageRect(int i, int j, CFRect* tileWindow, bool flag) {
  const double s = GetScale(), h = m_horizontalStretch, v = m_verticalStretch;
  if (s < 0.001 || v < 0.001 || h < 0.001) return CFRect();
  const double f = unitFactor();
  double paperX = m_paperSize.x / f, paperY = m_paperSize.y / f;
  const CFRect w = GetTileWindow(i, j);
  const CCoord o(w.x1, w.y2);
  const CCoord position = GetTilePosition(o, m_horizontalJustification, m_verticalJustification);
  // The way from the paper's corner to the tile's corner, in design units: a position of 60 on
  // paper starting at 0, at scale 0.5 and stretch 1, puts the paper's edge 120 left of the tile.
  double qx = (position.x - m_paperStart.x / f) / s / h;
  double qy = (position.y - m_paperStart.y / f) / s / v;
  paperX = paperX / s / h;
  paperY = paperY / s / v;
  // Takes the page's transform back in reverse order, first the mirror and then the turn, where
  // (x, y) goes to (y, -x). The sizes may become negative, so the edges can come out swapped and
  // the caller has to sort them.
  if (flag) {
    if (IsMirrored()) {
      qx = -qx;
      paperX = -paperX;
    }
    if (IsRotated()) {
      const double oldQx = qx, oldPaperX = paperX;
      qx = qy;
      qy = -oldQx;
      paperX = paperY;
      paperY = -oldPaperX;
    }
  }
  CFRect r;
  r.x1 = float((o.x - qx) * f);
  r.y2 = float((o.y - qy) * f);
  r.x2 = float((o.x - qx + paperX) * f);
  r.y1 = float((o.y - qy + paperY) * f);
  if (tileWindow != nullptr) *tileWindow = CFRect(w.x1 * float(f), w.y1 * float(f), w.x2 * float(f), w.y2 * float(f));
  return r;
}

std::string CPrintDlg::GetFileCommandVerb(int, int, const std::string&) { return std::string(); }

// ---- the controls ----

bool CPrintDlg::UpdateControls(bool save) {
  if (!save) {
    controls::SetControlText(*this, kCopiesEdit, std::to_string(m_copies));
    controls::SetControlText(*this, kFirstSheetEdit, std::to_string(m_firstSheet));
    controls::SetControlText(*this, kLastSheetEdit, std::to_string(m_lastSheet));
    controls::SetControlText(*this, kPrinterText, m_printerText);
    controls::SetRadioChoice(*this, kViewWindowRadios, m_viewWindow);
    controls::SetRadioChoice(*this, kSheetRadios, m_sheetChoice);
    controls::SetRadioChoice(*this, kScalingRadios, m_scaling);
    controls::SetRadioChoice(*this, kOrientationRadios, m_orientation);
    controls::SetControlText(*this, kOutputSizeText, m_outputSize);
    controls::SetCheckState(*this, kPrintToFileCheck, m_printToFile ? BST_CHECKED : BST_UNCHECKED);
    controls::SetControlText(*this, kPrinterLabel, m_printerLabel);
    // The text written is remembered so that reading back can tell a typed scale from the rounded
    // one: 0.33333 shows as 0.33, and taking that for an entry would change the scale.
    shownScale_ = FormatNumber(GetScale(), 'D', 2);
    controls::SetControlText(*this, kScaleEdit, shownScale_);
    return true;
  }
  std::string text;
  for (auto [id, field] : {std::pair<UINT, int*>{kCopiesEdit, &m_copies}, {kFirstSheetEdit, &m_firstSheet},
                           {kLastSheetEdit, &m_lastSheet}}) {
    if (controls::GetControlText(*this, id, text)) {
      long long value = 0;
      *field = ParseIntAtLeast(text, INT32_MIN, value) && value <= INT32_MAX ? int(value) : 0;
    }
    // Text that is no number, or too large for an int, became 0 above and is refused here. Fields
    // read before this one keep their new values; the later ones are not read.
    if (!DDV_GreaterThan(true, *this, id, *field, 0)) return false;
  }
  (void)controls::GetControlText(*this, kPrinterText, m_printerText);
  (void)controls::GetRadioChoice(*this, kViewWindowRadios, m_viewWindow);
  (void)controls::GetRadioChoice(*this, kSheetRadios, m_sheetChoice);
  (void)controls::GetRadioChoice(*this, kScalingRadios, m_scaling);
  (void)controls::GetRadioChoice(*this, kOrientationRadios, m_orientation);
  int checked = BST_UNCHECKED;
  if (controls::GetCheckState(*this, kPrintToFileCheck, checked)) m_printToFile = checked == BST_CHECKED ? 1 : 0;
  // A scale typed into its edit is the value entered there: evaluated in
  // the view's workspace, it makes the scaling custom.
  if (controls::GetControlText(*this, kScaleEdit, text) && text != shownScale_) {
    int error = 0;
    const double value = m_view != nullptr
                             ? EvaluateExpression(m_view->GetWorkspace(), m_view->GetPlotContext(), text, &error)
                             : EvaluateAppExpression(text, &error);
    if (error) {
      ShowEngineError("", true);
      if (CWnd* edit = GetDlgItem(kScaleEdit)) edit->SetFocus();
      return false;
    }
    SetScale(value);
    // The accepted text counts as shown, so the next read does not evaluate it again. The scaling
    // turns custom before UpdateScale runs, since the other two choices would overwrite the
    // entered scale.
    shownScale_ = text;
    if (!IsCustomScale()) m_scaling = 2;
    UpdateScale();
  }
  return true;
}

void CPrintDlg::enableRangeEdits() {
  m_rangeEditsEnabled = m_sheetChoice == 1;
  controls::EnableControl(*this, kFirstSheetEdit, m_rangeEditsEnabled);
  controls::EnableControl(*this, kLastSheetEdit, m_rangeEditsEnabled);
}

// ---- the dialog's work ----

void CPrintDlg::UpdateScale() {
  CCoord printed(0.0, 0.0);
  switch (m_scaling) {
    case 0: {
      // plotSize depends on the current scale, so it is measured at 1. A plot of 400 x 200 on 200
      // x 280 then gets scale 0.5 and prints as 200 x 100 on one sheet.
      SetScale(1.0);
      const CCoord atOne = plotSize();
      SetScale(FitScale(atOne, printableSize()));
      printed = CCoord(atOne.x * GetScale(), atOne.y * GetScale());
      m_sheetCount = 1;
      break;
    }
    case 1:
      SetScale(1.0);
      // Full size differs from a custom scale just in setting 1.0; measuring the plot and counting
      // the sheets are shared.
      [[fallthrough]];
    case 2:
      printed = plotSize();
      m_sheetCount = CountTiles(printed, printableSize(), nullptr, nullptr);
      break;
    default:
      break;
  }
  // For the whole workspace the last sheet follows the count; otherwise the range that was entered
  // stays.
  if (IsWholeWorkspace()) m_lastSheet = m_sheetCount;
  m_outputSize = FormatSize(printed);
}

void CPrintDlg::Refresh() {
  (void)UpdateControls(true);
  UpdateScale();
  (void)UpdateControls(false);
}

void CPrintDlg::ResetForView() {
  // Stays false for an empty style name, as the loop then ends at once, so a view whose own style
  // is listed supplies it. A name from the profile that is not in the list is replaced in the same
  // way.
  bool listed = false;
  for (engine::StyleSet* style = engine::enginePlottingStyles(); style != nullptr && !m_plottingStyle.empty();
       style = style->next) {
    listed = listed || style->name == m_plottingStyle;
  }
  if (!listed && m_view != nullptr) {
    // The view's own plotting style when it is a listed one.
    const engine::StyleSet* own = engine::engineViewPlottingStyle(m_view->GetPlotContext());
    for (engine::StyleSet* style = engine::enginePlottingStyles(); style != nullptr && own != nullptr;
         style = style->next) {
      if (style == own) m_plottingStyle = own->name;
    }
  }
  m_copies = 1;
  m_viewWindow = 0;
  m_scaling = 0;
  m_sheetChoice = 0;
  m_firstSheet = 1;
  m_lastSheet = 1;
  // Starts with the side the view shows, so a print is not mirrored until the user picks the other
  // side.
  m_sideUp = m_view != nullptr && m_view->IsBackSide() ? kOutsideUp : kInsideUp;
  m_constructionLines = 0;
  m_horizontalStretch = 1.0f;
  m_verticalStretch = 1.0f;
}

bool CPrintDlg::UseWindowsPrinter() {
  m_printerType = 0;
  m_commandVerb = "plot prtman";
  // A set-up object that is already there, such as the one ChoosePrinter has just stored, is kept
  // with its settings.
  if (m_printSetup == nullptr) {
    m_printerSettings = nullptr;
    m_printSetup = std::make_unique<pal::CPrintDialog>(TRUE, kSetupFlags);
  }
  (void)m_printSetup->GetDefaults();
  m_printerName = m_printSetup->GetDeviceName();
  m_printerText = m_printerName;
  m_printerLabel = LoadResourceString(22790);
  // By now the printer type, verb and label are already those of a Windows printer; a caller that
  // gets false has to find another printer or give up.
  if (m_printerName.empty()) return false;
  for (UINT id : {kPrintToFileCheck, kCopiesEdit, kCopiesLabel, kRangeLabel, 1150u, 1151u})
    controls::EnableControl(*this, id, true);
  m_printToFile = (m_printSetup->m_pd.Flags & kPrintToFile) != 0 ? 1 : 0;
  // The printer's settings, held while the dialog has the set-up object.
  m_printerSettings = m_printSetup->GetDevMode();
  std::string formName;
  if (m_printerSettings != nullptr) {
    // The printer counts from 1 and the radio buttons from 0, so a device value of 2 selects the
    // second button, 1151.
    m_orientation = m_printerSettings->dmOrientation - 1;
    formName = m_printerSettings->dmFormName;
  }
  // The margins the printer cannot print on, from its form (thousandths of
  // a millimetre); an edge the form leaves at 0 keeps half a millimetre.
  m_marginLeft = m_marginRight = m_marginTop = m_marginBottom = 0.0f;
  HANDLE printer = nullptr;
  if (pal::OpenPrinter(m_printerName, &printer)) {
    pal::FORM_INFO_1 form;
    // The least margin applies only when the form is found; without the form the margins stay at
    // 0.
    if (pal::GetForm(printer, formName, 1, &form)) {
      m_marginLeft = float(form.ImageableArea.left / 1000.0);
      m_marginBottom = float(form.ImageableArea.top / 1000.0);
      m_marginTop = float((form.Size.cy - form.ImageableArea.bottom) / 1000.0);
      m_marginRight = float((form.Size.cx - form.ImageableArea.right) / 1000.0);
      for (float* margin : {&m_marginLeft, &m_marginBottom, &m_marginTop, &m_marginRight})
        if (*margin == 0.0f) *margin = kLeastMargin;
    }
    pal::ClosePrinter(printer);
  }
  if (m_printSetup->GetPrinterDC() == nullptr) (void)m_printSetup->CreatePrinterDC();
  if (pal::PrintDocument* document = m_printSetup->GetPrinterDC()) {
    // HORZSIZE and VERTSIZE are in millimetres, the unit of the paper members. Without a printer
    // context the former paper size stays.
    m_paperSize = CCoord(document->dc().GetDeviceCaps(pal::HORZSIZE), document->dc().GetDeviceCaps(pal::VERTSIZE));
  }
  m_paperStart = CCoord(0.0, 0.0);
  return true;
}

void CPrintDlg::ChoosePrinter() {
  auto chosen = std::make_unique<pal::CPrintDialog>(TRUE, kSetupFlags);
  // A cancelled choice keeps the printer, and the settings, the dialog had.
  if (chosen->DoModal() != IDOK) return;
  // The old set-up goes before the new one moves in, together with the settings pointer that
  // belongs to it; UseWindowsPrinter then fetches that pointer anew.
  dropPrintSetup();
  m_printSetup = std::move(chosen);
  if (!UseWindowsPrinter()) AppMessageBoxId(22056, MB_OK);
}

void CPrintDlg::Run(CQNView* view) {
  m_view = view;
  int error = 0;
  m_savedSection = view != nullptr ? view->EvaluateText("#sec$", &error) : std::string();
  // An empty path makes restoreSection do nothing, so a failed query cannot send the view to a
  // wrong section.
  if (error) m_savedSection.clear();
  if (view != nullptr) (void)view->RunCommandLine("old :", nullptr);
  m_zoomWindow = CFRect();
  if (view != nullptr) {
    // Read after the change to the root section, so this is the window of what will be printed. It
    // is stored in design units, as GetDesignRect expects.
    const CFRect visible = view->GetVisibleRect();
    const float f = float(unitFactor());
    m_zoomWindow = CFRect(visible.x1 / f, visible.y1 / f, visible.x2 / f, visible.y2 / f);
  }
  engine::EngineContext* workspace = view != nullptr ? view->GetWorkspace() : nullptr;
  const bool folded = workspace != nullptr && workspace->mode == kFoldedMode;
  // A folded model prints as the flat drawing of its ":FOLDED" section.
  // When that drawing cannot be made the dialog stops with the engine's
  // message: it would print a white page.
  if (folded) engine::clearEngineLastError();
  // A result of 0 is a failure only if an error code was set as well; a code that is empty or
  // starts with a blank is none. That is why the last error is cleared just before.
  if (folded &&
      engine::enginePrepareFoldedPlot(workspace, view->GetPlotContext(), 0, 0.0f, 0.0f, "", nullptr, nullptr) == 0 &&
      engine::engineLastErrorCode()[0] != ' ' && engine::engineLastErrorCode()[0] != '\0') {
    // Named by the print command's short text ("Print").
    const std::string command = LoadResourceString(kPrintCommand);
    // Takes the part after the last line break. Without one, rfind gives npos, npos + 1 wraps to 0
    // and the whole text is used.
    ShowEngineError(command.substr(command.rfind('\n') + 1), true);
    restoreSection();
    return;
  }
  ResetForView();
  DoModal();
  // The flat drawing is needed until the dialog closes, because preview and print both plot it; it
  // is cleared however the dialog ended.
  if (folded) engine::engineClearFoldedPlot(workspace, view->GetPlotContext());
}

// Looks for a printer in steps: the machine device of the profile, the default Windows printer,
// then a choice by the user. If none of them gives a name, the dialog ends as cancelled before it
// is used.
BOOL CPrintDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  bool printerReady = false;
  if (m_printerType != 0) {
    m_printerType = 1;
    printerReady = UseMachineDevice();
    if (!printerReady) m_printerType = 0;
  }
  if (!printerReady && !UseWindowsPrinter()) {
    AppMessageBoxId(22057, MB_OK);
    m_printerType = 0;
    // Cleared so that the test after ChoosePrinter can tell the outcome: a cancelled choice leaves
    // the name empty.
    m_printerName.clear();
    ChoosePrinter();
    if (m_printerName.empty()) {
      EndDialog(IDCANCEL);
      return FALSE;
    }
  }
  UpdateScale();
  (void)UpdateControls(false);
  (void)UpdateControls(true);
  enableRangeEdits();
  return TRUE;
}

LRESULT CPrintDlg::OnValueEntered(WPARAM id, LPARAM) {
  if (id == kScaleEdit) {
    (void)UpdateControls(true);
    // Entering the scale already shown is no change to UpdateControls, yet it makes the scaling
    // custom here and so keeps that scale.
    if (!IsCustomScale()) m_scaling = 2;
    UpdateScale();
    (void)UpdateControls(false);
  }
  return 0;
}

void CPrintDlg::OnTilesChoice() {
  (void)UpdateControls(true);
  enableRangeEdits();
}

void CPrintDlg::OnPrinter() {
  (void)UpdateControls(true);
  ChoosePrinter();
  // The paper may be another one now, so the scaling returns to fitting one sheet; this also
  // happens when the choice was cancelled.
  m_scaling = 0;
  UpdateScale();
  (void)UpdateControls(false);
}

void CPrintDlg::restoreSection() {
  // The root is where Run left the view. OLD reads a section path held in a
  // text as a bracketed text expression; a quoted text alone is no name.
  if (m_view != nullptr && !m_savedSection.empty() && m_savedSection != ":") {
    std::string quoted;
    if (QuoteNameForCommand(m_savedSection, quoted)) (void)m_view->RunCommandLine("old [" + quoted + "]", nullptr);
  }
}

void CPrintDlg::OnOK() {
  // Bad input or a failed or refused print keeps the dialog open. The section is restored only
  // after success, since another attempt has to print from the root again.
  if (!UpdateControls(true)) return;
  if (!PrintAll(1)) return;
  restoreSection();
  EndDialog(IDOK);
}

void CPrintDlg::OnCancel() {
  restoreSection();
  EndDialog(IDCANCEL);
}

// `name` goes both ways: empty for the first file, later the name of the sheet before, from which
// the next proposal is made. It is changed only when true is returned.
bool CPrintDlg::GetOutputFileName(std::string& name, int sheet) {
  std::string proposal;
  if (name.empty()) {
    documents::CQNDoc* document = m_view != nullptr ? m_view->GetQNDocument() : nullptr;
    // The title without its extension: proposing the design's own file name
    // would have the print replace the design.
    std::string title = document != nullptr ? document->GetDisplayName(1) : std::string();
    const size_t extension = title.rfind('.');
    if (extension != std::string::npos && extension > 0) title.resize(extension);
    proposal = platform::toUpperUtf8(title.c_str());
  } else {
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) {
      std::string stem = name.substr(0, dot);
      const size_t underscore = stem.rfind('_');
      // Up to two characters after the last underscore are taken for an earlier sheet number:
      // PLAN.pdf is proposed as PLAN_2.pdf for sheet 2, and that name as PLAN_3.pdf for sheet 3.
      if (underscore != std::string::npos && underscore > 0 && dot - underscore <= 3) stem.resize(underscore);
      proposal = stem + "_" + std::to_string(sheet) + name.substr(dot);
    } else {
      proposal = name;
    }
  }
  documents::FilePrompt prompt;
  prompt.fileName = proposal;
  prompt.title = LoadResourceString(22059);
  prompt.open = false;
  // A print job's document is a PDF: the prompt offers that type (without
  // any, the prompt would propose the first native type's extension).
  prompt.codes = {kPdfFileType};
  if (!documents::PromptForFileName(prompt) || prompt.path.empty()) return false;
  // The absolute name; an older file of that name goes first, so that a
  // failed print leaves none (only a regular file, never through a link).
  std::string prepared;
  if (!PrepareTargetFile(prompt.path, prepared, true)) return false;
  name = prepared;
  return true;
}

int CPrintDlg::SendPlotCommand(const std::string& command, const std::string& fileName, bool pdfWriter) {
  int error = 0;
  if (IsWindowsPrinter()) {
    // Drops the former context, so StartWindowsPrintJob creates a new one and each call prints as
    // a job of its own.
    if (m_printSetup != nullptr) m_printSetup->DeletePrinterDC();
    error = StartWindowsPrintJob(m_printSetup.get(), fileName, pdfWriter);
  }
  if (error == 0) {
    engine::engineSetPreviewMode(1);
    // Starts as failed, so a missing view reports an error instead of an empty print.
    int failed = 1;
    if (m_view != nullptr) (void)m_view->RunCommandLine(command, &failed);
    engine::engineSetPreviewMode(0);
    error = failed;
  }
  // Runs after a failed start too; there the context is already gone and the call does nothing.
  if (IsWindowsPrinter()) EndWindowsPrintJob(m_printSetup.get());
  return error;
}

bool CPrintDlg::PrintAll(int mode) {
  int nx = 1;
  int ny = 1;
  // When only sheet 1 is wanted, the loops need no count and run once.
  if (m_lastSheet != 1) CountTiles(plotSize(), printableSize(), &nx, &ny);
  const bool pdfWriter =
      IsWindowsPrinter() && m_printSetup != nullptr && IsPdfWriterPrinter(m_printSetup->GetDeviceName());
  bool failed = false;
  bool refused = false;
  std::string fileName;
  int n = 0;
  // Sheets count down each column first. With 2 columns, 3 rows and the range 2 to 4, the tiles
  // (1,2), (1,3) and (2,1) are printed; the others are counted but skipped.
  for (int i = 1; i <= nx && !failed && !refused; ++i) {
    for (int j = 1; j <= ny && !failed && !refused; ++j) {
      ++n;
      if (n > m_lastSheet || n < m_firstSheet) continue;
      if (m_printToFile || pdfWriter) {
        if (!GetOutputFileName(fileName, n) || fileName.empty()) {
          // Kept apart from `failed`: a cancelled file prompt stops the run without an engine
          // message.
          refused = true;
          break;
        }
        if (mode == 3) m_commandVerb = GetFileCommandVerb(1, m_printToFile, fileName);
      }
      std::string command = BuildTileCommand(i, j);
      if (m_printToFile && mode != 3) {
        // The file name goes in as one quoted literal.
        std::string quoted;
        if (!QuoteNameForCommand(fileName, quoted)) {
          failed = true;
          break;
        }
        command += " OUT " + quoted;
      }
      int result = 0;
      for (int copy = 0; copy < std::max(1, m_copies); ++copy) result = SendPlotCommand(command, fileName, pdfWriter);
      m_fileName = fileName;
      failed = result != 0;
    }
  }
  if (mode == 3) m_commandVerb = GetFileCommandVerb(0, m_printToFile, std::string());
  if (failed) ShowEngineError(std::string(), true);
  return !failed && !refused;
}

void CPrintDlg::OnCommandDlg() {
  (void)UpdateControls(true);
  int across = 1;
  int down = 1;
  CountTiles(plotSize(), printableSize(), &across, &down);
  // Sheet numbers start at 1: sheet 5 with 3 down is column 4 / 3 + 1 = 2, row 4 % 3 + 1 = 2. The
  // lower limit of 1 keeps the division away from negative numbers.
  const int first = std::max(1, m_firstSheet);
  CPrintCmdDlg dialog(this);
  dialog.m_command = BuildTileCommand((first - 1) / down + 1, (first - 1) % down + 1);
  dialog.m_verb = m_commandVerb;
  // The edited verb stays for the prints that follow, until UseWindowsPrinter sets it again.
  if (dialog.DoModal() == IDOK) m_commandVerb = dialog.m_verb;
}

void CPrintDlg::OnPreview() {
  int across = 1;
  int down = 1;
  // The preview gets every sheet of the plot, whatever range of sheets is entered.
  const int count = CountTiles(plotSize(), printableSize(), &across, &down);
  CPreviewDlg preview;
  preview.ShowPreview(m_view, this, count, across, down);
}

void CPrintDlg::OnSetup() {
  (void)UpdateControls(true);
  CPropertySheet sheet(LoadResourceString(kPrintSetupCaption), nullptr);
  CPrintPaperPage page;
  sheet.AddPage(&page);
  // A Windows printer gives the paper size and margins itself.
  page.SetValues(m_view, IsWindowsPrinter() ? 1 : 0, m_paperSize, m_marginLeft, m_marginRight, m_marginTop,
                 m_marginBottom, m_paperStart, m_horizontalStretch, m_verticalStretch, m_horizontalJustification,
                 m_verticalJustification, m_plottingStyle, m_constructionLines, m_sideUp);
  // A cancelled sheet leaves the settings alone. In both cases the controls are written before
  // Refresh, which starts by reading them and would otherwise bring back old values.
  if (sheet.DoModal() == IDOK) {
    page.GetValues(m_paperSize, m_marginLeft, m_marginRight, m_marginTop, m_marginBottom, m_paperStart,
                   m_horizontalStretch, m_verticalStretch, m_horizontalJustification, m_verticalJustification,
                   m_plottingStyle, m_constructionLines, m_sideUp);
  }
  (void)UpdateControls(false);
  // The sheets and the output size follow the new paper.
  Refresh();
}

// ---- the application's dialog ----

CPrintDlg* GetAppPrintDlg() {
  auto* app = dynamic_cast<CQNApp*>(AfxGetApp());
  if (app == nullptr) return nullptr;
  if (app->GetPrintDlg() == nullptr) {
    auto dialog = std::make_unique<CPrintDlg>();
    CPrintDlg* made = dialog.get();
    pal::HKEY key = OpenProductRegistryKey();
    // Without the key the dialog keeps the defaults of its members.
    if (key != nullptr) {
      made->ExchangeProfile(key, 0);
      pal::RegCloseKey(key);
    }
    // The callback holds a bare pointer to the dialog, so the application has to run it while it
    // still owns the dialog.
    app->SetPrintDlg(std::move(dialog), [made] {
      pal::HKEY saveKey = OpenProductRegistryKey();
      if (saveKey == nullptr) return;
      made->ExchangeProfile(saveKey, 1);
      pal::RegCloseKey(saveKey);
    });
  }
  return dynamic_cast<CPrintDlg*>(app->GetPrintDlg());
}

void PrintView(CQNView& view) {
  view.BeforePrint();
  if (CPrintDlg* dialog = GetAppPrintDlg(); dialog != nullptr) dialog->Run(&view);
}

}  // namespace views
