/*
 * Shows a document's board data in a modal dialog with a description, a tabbed sheet of value
 * pages and two smaller dialogs for papers and textures. CBoardInfo reads the engine's record into
 * its own copy, converts it to metric once and lends a pointer to the sheet, which passes it on to
 * the pages. A page turns record values into texts keyed by control id; its window copies them
 * into the controls and returns changed edits as numbers. The unit scale must be set before a page
 * loads, because pages divide by it as they fill.
 */
#include "ui/views/board_info_dlg.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "frontend/canvas_entries.h"
#include "frontend/part_entries.h"
#include "pal/resources/resource_chain.h"
#include "ui/app/ui_helpers.h"
#include "ui/documents/des_doc.h"
#include "ui/documents/qn_doc.h"
#include "ui/viewcore/tool_mgr.h"
#include "ui/views/qn_view.h"

namespace views {

namespace {

constexpr double kInch = 25.4;
// Turns lb/1000 ft² into the record's mg/m²: one pound is about 453592 mg and 1000 ft² about
// 92.903 m², which gives 4882.43.
constexpr double kPoundsPer1000SqFt = 4882.4277;
// A cost per 1000 ft² times this is the cost per 1000 m², since 1000 m² holds 10.76391 times the
// area.
constexpr double kPer1000SqFt = 10.76391;
// The tool of command 25774 (a nick added to a line) is selected again after
// the dialog, so that it picks up the board's settings.
constexpr int kNickTool = 25774;

// Also used for weights, not just lengths. The plain number format steps in when FormatLength
// returns an empty text, so a control is not left blank for that reason.
std::string applicationLength(double value) {
  std::string text = FormatLength(value, -1);
  return text.empty() ? FormatNumber(value, 'D', 4) : text;
}

std::string costText(double value) { return FormatNumber(value, 'D', 2); }

}  // namespace

// Multiplies in place, so it must run exactly once after a record is read; a second run would
// scale the values again. In an inch document a calliper of 0.125 becomes 3.175 here, and the
// calliper page divides it by 25.4 to show 0.125 again.
void ConvertBoardInfoUnits(engine::BoardInfoRecord& board, double unitScale) {
  if (unitScale - 1.0 <= kUnitFactorToleranceD) return;
  board.calliper *= float(kInch);
  board.insideLoss *= float(kInch);
  board.outsideGain *= float(kInch);
  board.calliperRounding *= float(kInch);
  board.weightPerArea *= float(kPoundsPer1000SqFt);
  board.additionalWeight *= float(kPoundsPer1000SqFt);
  board.costPerArea *= float(kPer1000SqFt);
  board.additionalCost *= float(kPer1000SqFt);
}

std::string FormatTestValue(double value) {
  // Large enough for any finite float test value: up to 39 digits before the point, then the sign,
  // the point, five decimals and the terminator.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.5f", value);
  // Zeros go first and the point second. The text of a finite value has a point, which stops the
  // first loop, so 10 goes from "10.00000" to "10." to "10" and keeps its own zero; 0.25 ends as
  // "0.25".
  std::string text = buffer;
  while (!text.empty() && text.back() == '0') text.pop_back();
  while (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

// ---- pages ----

const std::string& CBoardPropertyPage::Text(UINT id) const {
  // An unknown id yields this shared empty string. Looking it up with find instead of the index
  // operator keeps the map unchanged, which matters because the page window tests the map to see
  // whether a control belongs to the page.
  static const std::string empty;
  const auto it = texts_.find(id);
  return it == texts_.end() ? empty : it->second;
}

// A null record leaves the previous record and texts in place. The pointer is stored before fill
// runs, because the fill methods use record_ without checking it.
void CBoardPropertyPage::LoadBoard(engine::BoardInfoRecord* record) {
  if (record == nullptr) return;
  record_ = record;
  fill();
}

void CBoardCalPage::fill() {
  setText(1022, applicationLength(record_->calliper / unitScale_));
  setText(1024, applicationLength(record_->insideLoss / unitScale_));
  setText(1025, applicationLength(record_->outsideGain / unitScale_));
  setText(1026, applicationLength(record_->calliperRounding / unitScale_));
}

void CBoardCalPage::OnValueCommitted(UINT id, double value) {
  modified_ = true;
  if (record_ == nullptr) return;
  // The user types document units while the record stays metric, so 0.125 in an inch document is
  // stored as 3.175. The cast matches the float fields of the record.
  const float stored = float(value * unitScale_);
  switch (id) {
    case 1022: record_->calliper = stored; break;
    case 1024: record_->insideLoss = stored; break;
    case 1025: record_->outsideGain = stored; break;
    case 1026: record_->calliperRounding = stored; break;
    default: break;
  }
  // The typed value is formatted again, so the control shows the same form that fill would give
  // it.
  setText(id, applicationLength(value));
}

double CBoardCostPage::value(UINT id) const {
  // The shown texts are this page's own formatting: they read back as numbers.
  return std::atof(Text(id).c_str());
}

void CBoardCostPage::showCostPerWeight(double costPerArea, double weight) {
  // The cost is per 1000 m² and the weight in mg/m², so the factor of a million gives the cost per
  // tonne. A cost of 500 with 400 g/m² (stored as 400000) gives 500 / 400000 * 1000000 = 1250. A
  // weight near zero shows a cost of 0 instead of dividing by it.
  const double perWeight = weight > 0.00001 ? costPerArea / weight * 1000000.0 : 0.0;
  // tonFactor turns a price per tonne into one per short ton for inch documents, as a tonne is
  // about 1.1023 short tons.
  setText(1851, costText(perWeight / tonFactor()));
}

void CBoardCostPage::fill() {
  setText(1852, costText(record_->costPerArea / areaFactor()));
  setText(1853, applicationLength(record_->weightPerArea / weightFactor()));
  showCostPerWeight(record_->costPerArea, record_->weightPerArea);
  // The unit labels are replaced for metric documents; otherwise no text is set for these three
  // ids and the controls keep what their template gives them.
  if (IsMetric()) {
    setText(3400, LoadResourceString(23559));
    setText(3399, LoadResourceString(23560));
    setText(3401, LoadResourceString(23561));
  }
}

// Keeps three linked values consistent: cost per weight (1851), cost per area (1852) and weight
// per area (1853). Changing 1851 recalculates 1852; changing 1852 or 1853 recalculates 1851. The
// values not entered are read back from the page's texts, so the calculation also works without a
// record, and just the write to the record is skipped.
void CBoardCostPage::OnValueCommitted(UINT id, double entered) {
  modified_ = true;
  switch (id) {
    case 1851: {
      const double perWeight = entered * tonFactor();
      const double weight = value(1853) * weightFactor();
      // The inverse of showCostPerWeight: 1250 per tonne at a stored weight of 400000 gives 1250 /
      // 1000 / 1000 * 400000 = 500 per 1000 m².
      const double costPerArea = perWeight / 1000.0 / 1000.0 * weight;
      setText(1851, costText(entered));
      setText(1852, costText(costPerArea / areaFactor()));
      if (record_ != nullptr) record_->costPerArea = float(costPerArea);
      break;
    }
    case 1852: {
      const double costPerArea = entered * areaFactor();
      setText(1852, costText(entered));
      if (record_ != nullptr) record_->costPerArea = float(costPerArea);
      showCostPerWeight(costPerArea, value(1853) * weightFactor());
      break;
    }
    case 1853: {
      const double weight = entered * weightFactor();
      setText(1853, applicationLength(entered));
      if (record_ != nullptr) record_->weightPerArea = float(weight);
      // The cost per area stays as it is and the cost per weight absorbs the change: doubling the
      // weight halves it.
      showCostPerWeight(value(1852) * areaFactor(), weight);
      break;
    }
    default: break;
  }
}

void CBoardTestPage::fill() {
  setText(1853, record_->testCode);
  setText(1855, record_->code);
  setText(1857, record_->code);
  // Must be set before UpdateDependentControls, which shows or hides the test controls by this
  // flag, and before the test value is formatted.
  hasPapers_ = engine::BoardInfoHasPapers(*record_);
  if (hasPapers_) setText(1854, FormatTestValue(record_->testValue));
  UpdateDependentControls();
}

void CBoardTestPage::UpdateDependentControls() {
  for (UINT id : {1856u, 1858u, 1853u, 1854u}) show(id, hasPapers_);
}

void CBoardTestPage::OnValueCommitted(UINT id, double value) {
  modified_ = true;
  if (id != 1854 || record_ == nullptr) return;
  // A board without papers has no test value, so zero is stored whatever was entered.
  record_->testValue = hasPapers_ ? float(value) : 0.0f;
}

// Takes the raw text because a test code is not a number and cannot pass through OnValueCommitted.
// The text is cut to one less than the capacity before it is stored, so the record and the shown
// text agree. A board without papers gets an empty code.
void CBoardTestPage::OnTestCodeKillFocus(const std::string& text) {
  if (record_ == nullptr) return;
  std::string code = hasPapers_ ? text : std::string();
  if (code.size() > size_t(engine::kBoardTestCodeCapacity - 1)) code.resize(size_t(engine::kBoardTestCodeCapacity - 1));
  record_->testCode = code;
  setText(1853, code);
}

void CBoardPapersPage::fill() { setText(2436, record_->flute); }

// The button state is worked out here from the bound record, so SetRecord must come first. On an
// editable sheet the button needs a code in the first liner.
void CBoardPapersPage::EnableControls(bool enable) {
  CBoardPropertyPage::EnableControls(enable);
  // A read-only sheet still opens the papers dialog.
  papersButton_ = enable ? record_ != nullptr && !record_->liners[0].code.empty() : true;
}

void CBoardPapersPage::OnPapersButton() {
  if (record_ == nullptr) return;
  CPapersInfoDlg dialog(record_);
  dialog.DoModal();
}

// ---- sheet ----

CBoardInfoSheet::CBoardInfoSheet(std::string caption, engine::BoardInfoRecord* record, int startPage,
                                 bool papersAllowed, bool /*texturesAllowed*/)
    : caption_(std::move(caption)), record_(record), papersAllowed_(papersAllowed) {
  // pages_ points at members of this very object, so the sheet must stay at its address. The order
  // here is the tab order, with the papers page last when it is present.
  for (CBoardPropertyPage* page : {static_cast<CBoardPropertyPage*>(&calliper_), static_cast<CBoardPropertyPage*>(&costs_),
                                   static_cast<CBoardPropertyPage*>(&test_)}) {
    page->SetRecord(record);
    pages_.push_back(page);
  }
  if (papersAllowed && record != nullptr && engine::BoardInfoHasPapers(*record)) {
    papers_.SetRecord(record);
    pages_.push_back(&papers_);
  }
  // A start page outside the list falls back to the first page, so GetActivePage has a valid index
  // from the start.
  active_ = startPage >= 0 && size_t(startPage) < pages_.size() ? startPage : 0;
}

bool CBoardInfoSheet::HasPapersPage() const {
  return std::find(pages_.begin(), pages_.end(), &papers_) != pages_.end();
}

void CBoardInfoSheet::SetBoard(engine::BoardInfoRecord* record, int /*store*/) {
  if (record == nullptr) return;
  // The active page is remembered by pointer because the list may change below. If papers was
  // active at index 3 and the new board has none, the search fails and page 0 becomes active;
  // otherwise the same page stays in front.
  CBoardPropertyPage* active = GetActivePage();
  const bool papers = engine::BoardInfoHasPapers(*record);
  if (!papers && HasPapersPage()) {
    pages_.erase(std::find(pages_.begin(), pages_.end(), &papers_));
  } else if (papers && papersAllowed_ && !HasPapersPage()) {
    pages_.push_back(&papers_);
  }
  auto still = std::find(pages_.begin(), pages_.end(), active);
  active_ = still == pages_.end() ? 0 : int(still - pages_.begin());
  record_ = record;
  // All listed pages get the record, but just the active one refills its texts. The others do so
  // when SetActivePage brings them forward, so their texts may be older until then.
  for (CBoardPropertyPage* page : pages_) page->SetRecord(record);
  GetActivePage()->LoadBoard(record);
  GetActivePage()->UpdateDependentControls();
  RefreshWindows();
}

void CBoardInfoSheet::SetUnitScale(double scale) {
  for (CBoardPropertyPage* page : pages_) page->SetUnitScale(scale);
}

void CBoardInfoSheet::SetEditable(int editable) {
  editable_ = editable;
  // Reaches the active page alone; the flag is kept in the sheet and SetActivePage applies it to a
  // page that comes forward later.
  GetActivePage()->EnableControls(editable != 0);
  RefreshWindows();
}

void CBoardInfoSheet::SetActivePage(int index) {
  // Also turns away the -1 that a tab control reports when nothing is selected.
  if (index < 0 || size_t(index) >= pages_.size()) return;
  active_ = index;
  CBoardPropertyPage* page = GetActivePage();
  page->EnableControls(editable_ != 0);
  page->LoadBoard(record_);
  RefreshWindows();
}

bool CBoardInfoSheet::CreateWindows(CWnd* host, UINT tabsId) {
  if (host == nullptr || host->GetSafeHwnd() == nullptr || tabs_ != nullptr) return false;
  auto tabs = std::make_unique<CTabCtrl>();
  if (!tabs->Create(WS_CHILD | WS_TABSTOP, CRect(0, 0, 10, 10), host, tabsId)) return false;
  // The member is set once the control exists, so a failed creation leaves the sheet without
  // windows and the call can be repeated. The other methods use tabs_ as the sign that windows
  // exist.
  tabs_ = std::move(tabs);
  // The papers page gets a window even when it is not in the list, so SetBoard can add it later
  // without creating anything.
  for (CBoardPropertyPage* page : {static_cast<CBoardPropertyPage*>(&calliper_),
                                   static_cast<CBoardPropertyPage*>(&costs_),
                                   static_cast<CBoardPropertyPage*>(&test_),
                                   static_cast<CBoardPropertyPage*>(&papers_)}) {
    auto window = std::make_unique<CBoardPageWnd>(*page, *this);
    // A page whose window cannot be made is passed over; its tab stays, and the call still returns
    // true.
    if (!window->Create(page->TemplateId(), host)) continue;
    window->ShowWindow(SW_HIDE);
    // A page loads its record as its window is made.
    page->EnableControls(editable_ != 0);
    page->LoadBoard(record_);
    windows_[page] = std::move(window);
  }
  RefreshWindows();
  return true;
}

CBoardPageWnd* CBoardInfoSheet::PageWindow(const CBoardPropertyPage* page) const {
  const auto it = windows_.find(page);
  return it == windows_.end() ? nullptr : it->second.get();
}

void CBoardInfoSheet::PlaceWindows(const CRect& rect) {
  if (tabs_ == nullptr) return;
  tabs_->MoveWindow(rect, TRUE);
  placePages();
}

// Needs existing tabs. The display area is relative to the tab control while the page windows are
// children of the host, so it is shifted by the control's corner: an area starting at (4, 24) in
// tabs placed at (405, 120) starts at (409, 144) in the host.
void CBoardInfoSheet::placePages() {
  CRect area;
  tabs_->GetClientRect(&area);
  tabs_->AdjustRect(FALSE, &area);
  // The tabs' area in the host's client coordinates.
  CRect place;
  tabs_->GetWindowRect(&place);
  POINT corner{place.left, place.top};
  if (CWnd* host = tabs_->GetParent()) host->ScreenToClient(&corner);
  area.OffsetRect(corner.x, corner.y);
  for (auto& [page, window] : windows_) window->MoveWindow(area, TRUE);
}

void CBoardInfoSheet::ShowWindows(bool shown) {
  // Remembered even without windows, since RefreshWindows and the dialog's PlaceSheet both go by
  // this flag.
  shown_ = shown;
  if (tabs_ == nullptr) return;
  tabs_->ShowWindow(shown ? SW_SHOW : SW_HIDE);
  RefreshWindows();
}

void CBoardInfoSheet::OnTabChanged() {
  if (tabs_ == nullptr) return;
  SetActivePage(tabs_->GetCurSel());
}

void CBoardInfoSheet::RefreshWindows() {
  if (tabs_ == nullptr) return;
  // The tabs name the pages in the sheet, from their templates' titles.
  if (tabs_->GetItemCount() != static_cast<int>(pages_.size())) {
    (void)tabs_->DeleteAllItems();
    // Comparing counts is enough to detect a change because the papers page is the one page that
    // comes and goes. A template that is not found gives its tab the page's number, counted from
    // 1.
    for (size_t i = 0; i < pages_.size(); ++i) {
      const pal::res::DialogTemplate* page = pal::res::findDialog(pages_[i]->TemplateId());
      (void)tabs_->InsertItem(static_cast<int>(i), page != nullptr ? page->caption : std::to_string(i + 1));
    }
  }
  if (tabs_->GetCurSel() != active_) (void)tabs_->SetCurSel(active_);
  const CBoardPropertyPage* active = GetActivePage();
  for (auto& [page, window] : windows_) {
    const bool shown = shown_ && page == active;
    // The controls are filled before the window is shown, so old texts do not appear first.
    if (shown) window->ShowPage();
    window->ShowWindow(shown ? SW_SHOW : SW_HIDE);
  }
}

void CBoardPageWnd::ShowPage() {
  // Changing, hiding or disabling controls can itself cause focus messages. While this flag is
  // set, OnCommand does not treat them as input to commit.
  showing_ = true;
  for (const auto& [id, text] : page_.Texts()) SetDlgItemText(static_cast<int>(id), text);
  // Every control follows the page's enabled state; hidden ones stay hidden.
  for (CWnd* child = GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT)) {
    const UINT id = static_cast<UINT>(child->GetDlgCtrlID());
    child->ShowWindow(page_.IsShown(id) ? SW_SHOW : SW_HIDE);
    child->EnableWindow(page_.IsEnabled() ? TRUE : FALSE);
  }
  // Must follow the loop above, which disables the controls of a read-only page; the papers button
  // has its own rule and stays usable there.
  if (auto* papers = dynamic_cast<CBoardPapersPage*>(&page_)) {
    if (CWnd* button = GetDlgItem(7126)) {
      button->ShowWindow(papers->PapersButtonUsable() ? SW_SHOW : SW_HIDE);
      button->EnableWindow(papers->PapersButtonUsable() ? TRUE : FALSE);
    }
  }
  showing_ = false;
}

BOOL CBoardPageWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  if (code == BN_CLICKED && id == 7126) {
    if (auto* papers = dynamic_cast<CBoardPapersPage*>(&page_)) papers->OnPapersButton();
    return TRUE;
  }
  if (code == EN_KILLFOCUS && !showing_) {
    std::string text;
    (void)GetDlgItemText(static_cast<int>(id), text);
    auto* test = dynamic_cast<CBoardTestPage*>(&page_);
    if (test != nullptr && id == 1853) {
      test->OnTestCodeKillFocus(text);
    } else if (test != nullptr && (id == 1855 || id == 1857)) {
      // The board's code and grade commit nothing.
    } else if (text != page_.Text(id) && page_.Texts().count(id) != 0) {
      page_.OnValueCommitted(id, std::atof(text.c_str()));
    }
    // Brings values recalculated by the commit into the other controls, and puts the page's own
    // text back over anything typed that was not accepted.
    ShowPage();
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

// ---- papers and texture dialogs ----

IMPLEMENT_DYNAMIC(CPapersInfoDlg, CDialog)

CPapersInfoDlg::CPapersInfoDlg(const engine::BoardInfoRecord* record, CWnd* parent)
    : CDialog(IDD, parent), record_(record) {}

BOOL CPapersInfoDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_papers.clear();
  if (record_ != nullptr) {
    const auto& l = record_->liners;
    const auto& m = record_->mediums;
    // Fifteen entries in display order. The liners stand at indexes 0, 3, 6, 7, 10 and 13, with a
    // medium and its flute after most of them; liners 2 and 3 are adjacent, and the board's own
    // flute closes the list. Without a record the list stays empty.
    m_papers = {l[0].code, m[0].code, m[0].flute, l[1].code, m[1].code, m[1].flute, l[2].code, l[3].code,
                m[2].code, m[2].flute, l[4].code, m[3].code, m[3].flute, l[5].code, record_->flute};
  }
  SetWindowText(LoadResourceString(9611));
  return TRUE;
}

IMPLEMENT_DYNAMIC(CTextureInfoDlg, CDialog)

CTextureInfoDlg::CTextureInfoDlg(const engine::BoardInfoRecord* record, bool metric, CWnd* parent)
    : CDialog(IDD, parent), record_(record), metric_(metric) {}

BOOL CTextureInfoDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(LoadResourceString(9610));
  if (record_ == nullptr) return TRUE;
  // Image heights are divided by 25.4 for an inch document, so 254 is shown as 10; flute counts
  // have no unit and are copied.
  const double d = metric_ ? 1.0 : kInch;
  m_outsideImage = record_->outsideImage;
  m_outsideEnabled = !m_outsideImage.empty();
  m_insideImage = record_->insideImage;
  m_insideEnabled = !m_insideImage.empty();
  m_edgeImage = record_->edgeImage;
  m_edgeEnabled = !m_edgeImage.empty();
  m_outsideHeight = record_->outsideImageHeight / d;
  m_insideHeight = record_->insideImageHeight / d;
  m_outsideFlutes = record_->outsideFlutes;
  m_insideFlutes = record_->insideFlutes;
  m_edgeFlutes = record_->edgeFlutes;
  m_edgeMode = record_->edgeOption;
  return TRUE;
}

// ---- the dialog ----

IMPLEMENT_DYNAMIC(CBoardInfo, CResizeBaseDlg)

BEGIN_MESSAGE_MAP(CBoardInfo, CResizeBaseDlg)
  ON_COMMAND(CBoardInfo::kTextureButton, &CBoardInfo::OnTexture)
  ON_WM_SIZE()
  ON_NOTIFY(TCN_SELCHANGE, CBoardInfo::kSheetTabs, &CBoardInfo::OnSheetTabChanged)
END_MESSAGE_MAP()

CBoardInfo::CBoardInfo(documents::CQNDoc* document, int canvas, CWnd* parent)
    : CResizeBaseDlg(IDD, parent), document_(document), canvas_(canvas) {
  if (document_ != nullptr) workspace_ = &document_->workspace;
}

CBoardInfo::~CBoardInfo() = default;

// Without a document the scale is 1, which the pages treat as metric.
double CBoardInfo::unitScale() const { return workspace_ != nullptr ? workspace_->unitFactor : 1.0; }

BOOL CBoardInfo::OnInitDialog() {
  CResizeBaseDlg::OnInitDialog();
  SetMinTrackSize(900, 400);
  m_placementName = canvas_ ? "CanvasGenBoardInfo" : "GeneralBoardInfo";
  SetPlacementKeySuffix(m_placementName);
  if (CWnd* edit2d = GetDlgItem(7008)) edit2d->ShowWindow(SW_HIDE);
  m_caption = GetWindowText();
  // The sheet is bound to board_ while that is still empty and keeps the pointer; the later read
  // fills the same object. The scale is set before the windows are created, because creating them
  // already loads the pages.
  sheet_ = std::make_unique<CBoardInfoSheet>("Board info", &board_, 0, true, false);
  sheet_->SetUnitScale(unitScale());
  (void)sheet_->CreateWindows(this, kSheetTabs);

  // The caption names the canvas or its current part.
  if (workspace_ != nullptr && engine::engineCanvasKind(workspace_) != 0) {
    const int ordinal = engine::engineCurrentPartOrdinal(workspace_);
    if (ordinal <= 0) {
      m_caption = LoadResourceString(29629);
    } else {
      std::string name;
      engine::engineGetPartNames(workspace_, ordinal, &name, nullptr);
      m_caption = LoadResourceString(29628) + ": " + name;
    }
    SetWindowText(m_caption);
  }

  if (engine::engineReadBoardInfo(workspace_, board_) == 0) {
    // Conversion comes before SetBoard, as the pages divide the metric values by the scale while
    // filling. The sheet is made read-only first, so the page is shown in that state.
    ConvertBoardInfoUnits(board_, unitScale());
    sheet_->SetEditable(0);
    sheet_->SetBoard(&board_, 0);
    m_description = board_.description;
  }
  m_descriptionEnabled = sheet_->IsEditable() != 0;
  SetDlgItemText(2780, m_description);
  if (CWnd* edit = GetDlgItem(2780)) edit->EnableWindow(m_descriptionEnabled ? TRUE : FALSE);
  // The columns take their final places before the anchors are registered, and the saved size is
  // applied after that. The sheet has no anchor of its own, so PlaceSheet fits it last.
  ArrangeColumns();
  ResetLayout();
  AddAnchors();
  (void)ApplySavedPlacement();
  PlaceSheet();
  return TRUE;
}

// Meant to run once: it measures the current positions and moves the controls, so a second run
// would widen the description box by another 100 pixels. The rectangles taken at the top are read
// before anything moves, because later places depend on the original ones.
void CBoardInfo::ArrangeColumns() {
  const auto rectOf = [this](UINT id) {
    CRect rect;
    if (CWnd* item = GetDlgItem(id)) {
      item->GetWindowRect(&rect);
      POINT a{rect.left, rect.top};
      POINT b{rect.right, rect.bottom};
      ScreenToClient(&a);
      ScreenToClient(&b);
      rect = CRect(a.x, a.y, b.x, b.y);
    }
    return rect;
  };
  const auto place = [this](UINT id, const CRect& rect, bool show) {
    if (CWnd* item = GetDlgItem(id)) {
      item->MoveWindow(rect, TRUE);
      item->ShowWindow(show ? SW_SHOW : SW_HIDE);
    }
  };
  const CRect description = rectOf(2779);
  const CRect parameters = rectOf(2973);
  const CRect tree = rectOf(2974);
  // Without the canvas column the dialog is narrower by the columns between
  // the parameters and the board.
  const int narrower = canvas_ ? 0 : rectOf(2975).left - rectOf(6072).left;
  // The tree 2974 is hidden here with the rest and shown again by place below.
  for (UINT id : {2973u, 2974u, 2381u, 6072u, 1695u, 7623u})
    if (CWnd* item = GetDlgItem(id)) item->ShowWindow(SW_HIDE);
  // The board group and its tree take the place of the parameters.
  place(2975, parameters, true);
  place(2974, tree, true);
  const int right = parameters.right;
  place(2779, CRect(right + 5, description.top, right + 5 + description.Width() + 100, description.bottom), true);
  const CRect edit = rectOf(2780);
  place(2780, CRect(right + 10, tree.top, right + 10 + edit.Width(), tree.top + edit.Height()), true);
  const CRect texture = rectOf(7071);
  place(7071, CRect(right + 10, texture.top, right + 10 + texture.Width(), texture.bottom), true);
  // The sheet below the description box, shown.
  if (sheet_ != nullptr) {
    const CRect box = rectOf(2779);
    sheet_->PlaceWindows(CRect(right + 5, box.bottom + 15, right + 5 + description.Width() + 80, texture.top - 45));
    sheet_->ShowWindows(true);
  }
  if (CWnd* properties = GetDlgItem(2976)) properties->ShowWindow(SW_HIDE);
  CRect window;
  GetWindowRect(&window);
  // With the description ending at 900 and a column distance of 300, the window becomes 900 - 300
  // + 15 = 615 wide; its height is unchanged.
  SetWindowPos(nullptr, 0, 0, description.right - narrower + 15, window.Height(),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CBoardInfo::PlaceSheet() {
  CWnd* box = GetDlgItem(2779);
  CWnd* texture = GetDlgItem(kTextureButton);
  // Once the columns are arranged (the sheet shown) the sheet follows the
  // box from the first size the dialog takes, before the dialog itself shows.
  if (sheet_ == nullptr || box == nullptr || texture == nullptr || !sheet_->WindowsShown()) return;
  const auto rectOf = [this](CWnd* item) {
    CRect rect;
    item->GetWindowRect(&rect);
    POINT a{rect.left, rect.top};
    POINT b{rect.right, rect.bottom};
    ScreenToClient(&a);
    ScreenToClient(&b);
    return CRect(a.x, a.y, b.x, b.y);
  };
  const CRect description = rectOf(box);
  const int top = description.bottom + 15;
  // The bottom never rises above the top: with the box ending at 200 the sheet starts at 215, and
  // a Texture button at 230 would put the bottom at 200, so 215 is used and the height is zero.
  sheet_->PlaceWindows(CRect(description.left + 2, top, description.left + 2 + description.Width(),
                             std::max<int>(top, rectOf(texture).top - 30)));
}

void CBoardInfo::OnSize(UINT type, int cx, int cy) {
  // The base class runs first so that PlaceSheet measures the box and the button at their new
  // positions. Sizes that arrive before the sheet exists are ignored there.
  CResizeBaseDlg::OnSize(type, cx, cy);
  PlaceSheet();
}

void CBoardInfo::OnSheetTabChanged(NMHDR*, LRESULT* result) {
  if (sheet_ != nullptr) sheet_->OnTabChanged();
  if (result != nullptr) *result = 0;
}

void CBoardInfo::AddAnchors() {
  AddAnchor(2975, 0, 0, 50, 100);
  AddAnchor(2974, 0, 0, 50, 100);
  AddAnchor(2779, 50, 0, 50, 0);
  AddAnchor(2780, 50, 0, 50, 0);
  AddAnchor(kTextureButton, 50, 100, 0, 0);
  AddAnchor(IDOK, 0, 100, 0, 0);
  AddAnchor(IDCANCEL, 0, 100, 0, 0);
}

void CBoardInfo::OnTexture() {
  // Uses the same test as ConvertBoardInfoUnits, so the texture dialog and the record agree on
  // what counts as metric.
  CTextureInfoDlg dialog(&board_, unitScale() - 1.0 <= kUnitFactorToleranceD);
  dialog.DoModal();
}

void ShowBoardInformation(CQNView& view) {
  // Does nothing for a document of another type.
  auto* document = dynamic_cast<documents::CDesDoc*>(view.GetQNDocument());
  if (document == nullptr) return;
  // Canvases open in a view kind of their own, which sets the canvas flag;
  // a design view never does.
  CBoardInfo dialog(document, 0);
  dialog.SetView(&view);
  dialog.DoModal();
  if (CToolMgr* tools = view.GetToolMgr(); tools != nullptr && tools->GetCurrentToolId() == kNickTool) {
    tools->SelectTool(kNickTool, 1);
  }
}

}  // namespace views
