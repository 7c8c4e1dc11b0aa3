/*
 * Shows the measures of a view's design in a dialog and keeps the shown texts for later lookup.
 * OnInitDialog does the bulk: it gets areas, waste, blank size and rule lengths from the engine,
 * and for waste, size and lengths it prefers the design's own expressions, falling back to
 * measured lines where an expression gives no value. The figures go through setText into both the
 * control and the kept texts. The line-type list is built apart, first as rows and then as list
 * entries, so the check box can rebuild it alone. The button handler relies on the gross area
 * stored at opening.
 */
#include "ui/views/design_info_dlg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "frontend/canvas_entries.h"
#include "frontend/design_measure_entries.h"
#include "frontend/evaluation_entries.h"
#include "frontend/layer_dialog_entries.h"
#include "frontend/part_entries.h"
#include "ui/app/ui_helpers.h"
#include "ui/documents/qn_doc.h"
#include "ui/views/qn_view.h"

namespace views {

namespace {

// The line types whose items make the blank: cutting and creasing rules,
// their user types and the special rules.
constexpr const char* kRuleLineTypes = "1..9,13,15,16,41..79,223..224,251..256,261,267..270";
constexpr double kSquareInch = 645.16;  // square millimetres

std::string formatWith(double value, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  return buffer;
}

std::string waste(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2f %c ", value, '%');
  return buffer;
}

}  // namespace

IMPLEMENT_DYNAMIC(CDesignInfoDlg, CResizeBaseDlg)

BEGIN_MESSAGE_MAP(CDesignInfoDlg, CResizeBaseDlg)
  ON_WM_SIZE()
  ON_COMMAND(CDesignInfoDlg::kCalculateButton, &CDesignInfoDlg::OnCalculateBridgedAreas)
  ON_COMMAND(CDesignInfoDlg::kGeneralTypesCheck, &CDesignInfoDlg::OnShowGeneralTypes)
END_MESSAGE_MAP()

CDesignInfoDlg::CDesignInfoDlg(CQNView* view, CWnd* parent) : CResizeBaseDlg(IDD, parent), view_(view) {}

void CDesignInfoDlg::DoDataExchange(CDataExchange* pDX) {
  CResizeBaseDlg::DoDataExchange(pDX);
  DDX_Check(pDX, kGeneralTypesCheck, m_showGeneralTypes);
}

void CDesignInfoDlg::setText(UINT id, std::string text) {
  // The control is set first because the next line moves the text away. The map is filled even
  // when the dialog has no such control, so Text still finds the value.
  if (CWnd* field = GetDlgItem(id)) field->SetWindowText(text);
  texts_[id] = std::move(text);
}

void CDesignInfoDlg::OnShowGeneralTypes() {
  (void)UpdateData(TRUE);
  // UpdateData has to run before this, as it brings the tick into m_showGeneralTypes, which
  // FillLineTypeList reads.
  FillLineTypeList();
}

void CDesignInfoDlg::sizeColumns() {
  auto* list = dynamic_cast<CListCtrl*>(GetDlgItem(kLineTypeList));
  // A size message can come while the dialog is still being created, before the list exists.
  if (list == nullptr) return;
  CRect client;
  list->GetClientRect(&client);
  (void)list->SetColumnWidth(0, std::max<int>(client.Width() - 97, 0));
}

void CDesignInfoDlg::OnSize(UINT type, int cx, int cy) {
  CResizeBaseDlg::OnSize(type, cx, cy);
  sizeColumns();
}

void CDesignInfoDlg::showRows() {
  auto* list = dynamic_cast<CListCtrl*>(GetDlgItem(kLineTypeList));
  if (list == nullptr) return;
  (void)list->DeleteAllItems();
  for (const auto& [name, length] : m_rows) {
    const int row = list->InsertItem(list->GetItemCount(), name);
    (void)list->SetItemText(row, 1, length);
  }
}

const std::string& CDesignInfoDlg::Text(UINT id) const {
  static const std::string empty;
  const auto it = texts_.find(id);
  return it == texts_.end() ? empty : it->second;
}

bool CDesignInfoDlg::inchDocument() const {
  // The unit factor is millimetres per display unit, so 1 means metric and 25.4 inches. A factor
  // away from 1 counts as inches, and a missing view counts as metric.
  return view_ != nullptr && std::fabs(view_->GetUnitFactor() - 1.0f) > kUnitFactorTolerance;
}

bool CDesignInfoDlg::evaluate(const char* expression, float& value) const {
  if (view_ == nullptr) return false;
  float result = 0.0f;
  // The value is written only on success, so the caller's number survives a failed expression and
  // the result tells it to use a fallback.
  if (!engine::engineEvaluateExpression(view_->GetWorkspace(), view_->GetPlotContext(), expression, &result)) {
    return false;
  }
  value = result;
  return true;
}

BOOL CDesignInfoDlg::OnInitDialog() {
  CResizeBaseDlg::OnInitDialog();
  engine::EngineContext* workspace = view_ != nullptr ? view_->GetWorkspace() : nullptr;
  documents::CQNDoc* document = view_ != nullptr ? view_->GetQNDocument() : nullptr;
  engine::EngineView* documentPlot = document != nullptr ? document->GetPlotContext() : nullptr;
  engine::EngineView* viewPlot = view_ != nullptr ? view_->GetPlotContext() : nullptr;
  const bool inch = inchDocument();

  // The title names the canvas or its current part.
  m_caption = GetWindowText();
  if (workspace != nullptr && engine::engineCanvasKind(workspace) != 0) {
    const int ordinal = engine::engineCurrentPartOrdinal(workspace);
    // This text stands as the name when there is no current part; an ordinal above 0 lets the
    // engine replace it.
    std::string name = LoadResourceString(19716);
    if (ordinal > 0) engine::engineGetPartNames(workspace, ordinal, &name, nullptr);
    m_caption += ": " + name;
    SetWindowText(m_caption);
  }

  // Areas: square inches in an inch document, square centimetres otherwise.
  const int itemTypes = engine::engineItemTypeCount(workspace);
  const int part = itemTypes >= 1 ? engine::engineGetCurrentItemType(workspace) : 0;
  float gross = 0.0f;
  float net = 0.0f;
  engine::engineDesignLoopAreas(workspace, viewPlot, part, gross, net);
  float lessUnbridged = 0.0f;
  float bridged = 0.0f;
  const bool bridgedDone =
      workspace != nullptr &&
      engine::engineBridgedHoleAreas(workspace, viewPlot, kBridgedAreaItemLimit, lessUnbridged, bridged);
  if (inch) {
    gross = float(gross / kSquareInch);
    net = float(net / kSquareInch);
  } else {
    gross /= 100.0f;
    net /= 100.0f;
    lessUnbridged /= 100.0f;
    bridged /= 100.0f;
  }
  const float holes = std::fabs(net - gross);
  calculateShown_ = !bridgedDone;
  if (bridgedDone) {
    setText(2438, FormatNumberSelf(lessUnbridged));
    setText(2440, FormatNumberAuto(gross, bridged));
  } else {
    setText(2438, "N/A");
    setText(2440, "N/A");
  }
  // Kept in its converted unit for OnCalculateBridgedAreas, which formats the bridged area by it.
  grossArea_ = gross;
  setText(2436, FormatNumberSelf(gross));
  setText(2437, FormatNumberSelf(net));
  setText(2439, FormatNumberAuto(gross, holes));

  // The box of the rules, in inches or centimetres.
  engine::BoundingBox box{0.0f, 0.0f, 0.0f, 0.0f};
  engine::engineLineTypeBox(workspace, documentPlot, kRuleLineTypes, box);
  // Centimetres here, not millimetres, so that the area of the box matches the unit of the gross
  // and net areas.
  const double boxUnit = inch ? 25.4 : 10.0;
  const double boxWidth = (box.xmax - box.xmin) / boxUnit;
  const double boxHeight = (box.ymax - box.ymin) / boxUnit;
  float wasteGross = 0.0f;
  float wasteNet = 0.0f;
  // If either expression fails, both values are worked out from the box, so the pair has one
  // source. A box of 40 by 30 centimetres with a gross area of 900 gives 100 - 75 = 25 percent; an
  // empty box gives 0 instead of a division by zero.
  if (!evaluate("#WASTEBLK", wasteGross) || !evaluate("#WASTEHBLK", wasteNet)) {
    const double boxArea = boxWidth * boxHeight;
    wasteGross = boxArea > 0.0 ? float(100.0 - 100.0 * gross / boxArea) : 0.0f;
    wasteNet = boxArea > 0.0 ? float(100.0 - 100.0 * net / boxArea) : 0.0f;
  }
  setText(2441, waste(wasteGross));
  setText(2442, waste(wasteNet));
  const std::string areaUnit = LoadResourceString(inch ? 22179 : 22180);
  setText(6074, areaUnit);
  setText(6075, areaUnit);

  // Blank size.
  const double lengthUnit = inch ? 25.4 : 1.0;
  float sizeX = 0.0f;
  float sizeY = 0.0f;
  // The fallback divides by lengthUnit, which leaves millimetres as they are, unlike the
  // centimetres used for the box above.
  if (!evaluate("#MANSIZEX", sizeX)) sizeX = float((box.xmax - box.xmin) / lengthUnit);
  if (!evaluate("#MANSIZEY", sizeY)) sizeY = float((box.ymax - box.ymin) / lengthUnit);
  setText(2443, FormatLength(sizeX, -1));
  setText(2444, FormatLength(sizeY, -1));
  // Sizes of 400 and 300 millimetres make 120000, divided by 100 to 1200 square centimetres;
  // inches need no division.
  const double blankArea = double(sizeX) * sizeY / (inch ? 1.0 : 100.0);
  setText(2445, formatWith(blankArea, 3));

  // Cleared before UpdateData(FALSE) carries it to the check box, so the box and the first list
  // agree.
  m_showGeneralTypes = 0;
  setText(6072, LoadResourceString(itemTypes >= 1 ? 19364 : 19363));
  (void)UpdateData(FALSE);

  // Rule lengths: the design's own measures first, else the lines measured.
  auto ruleLength = [&](const char* expression, const char* lineTypes) {
    // An expression's value is used as it comes; only the measured length is divided by the length
    // unit.
    float value = 0.0f;
    if (evaluate(expression, value)) return double(value);
    return engine::engineLineTypeLength(workspace, documentPlot, lineTypes) / lengthUnit;
  };
  const double cuts = ruleLength("LENTYPE(1)", "1");
  const double creases = ruleLength("LENTYPE(2)+LENTYPE(223)", "2");
  const double total = ruleLength("#LENRULE", kRuleLineTypes);
  // The three lengths may come from different sources and need not add up: a total of 1000 with
  // 600 and 450 gives 0, not -50.
  const double others = std::max(0.0, total - cuts - creases);
  setText(2446, FormatLength(cuts, -1));
  setText(2447, FormatLength(creases, -1));
  setText(2448, FormatLength(others, -1));
  setText(7626, FormatLength(total, -1));

  double selected = 0.0;
  CSelectionRecord* selection = view_ != nullptr ? view_->GetSelection() : nullptr;
  if (selection != nullptr && !selection->IsEmpty()) {
    selected = engine::engineSelectionLength(workspace, selection->items) / lengthUnit;
  }
  setText(7780, FormatLength(selected, -1));
  if (CWnd* calculate = GetDlgItem(kCalculateButton)) calculate->ShowWindow(calculateShown_ ? SW_SHOW : SW_HIDE);

  // The list and its group grow with the dialog, the check box moves down
  // and widens, the rule-length group widens.
  AddAnchor(kLineTypeList, 0, 0, 100, 100);
  AddAnchor(6072, 0, 0, 100, 100);
  AddAnchor(kGeneralTypesCheck, 0, 100, 100, 0);
  AddAnchor(6130, 0, 0, 100, 0);
  (void)ApplySavedPlacement();
  // Done after the saved placement is applied, so the first column starts from the restored width.
  // A client width of 300 leaves it 203.
  if (auto* list = dynamic_cast<CListCtrl*>(GetDlgItem(kLineTypeList))) {
    list->SetExtendedStyle(LVS_EX_FULLROWSELECT);
    CRect client;
    list->GetClientRect(&client);
    (void)list->InsertColumn(0, LoadResourceString(24096), LVCFMT_LEFT, std::max<int>(client.Width() - 97, 0));
    (void)list->InsertColumn(1, LoadResourceString(19365), LVCFMT_LEFT, 80);
  }
  FillLineTypeList();
  return TRUE;
}

void CDesignInfoDlg::FillLineTypeList() {
  // The rows are rebuilt from nothing, so a repeated call does not double them.
  m_rows.clear();
  if (view_ == nullptr) return;
  const auto legend = engine::engineBuildLineTypeLegend(view_->GetWorkspace(), view_->GetPlotContext(),
                                                        m_showGeneralTypes != 0);
  for (const auto& row : legend) {
    if (row.name.empty()) continue;
    m_rows.emplace_back(row.name, FormatLength(row.length, -1));
  }
  showRows();
}

void CDesignInfoDlg::OnCalculateBridgedAreas() {
  if (view_ == nullptr) return;
  CWinApp* app = AfxGetApp();
  if (app != nullptr) app->BeginWaitCursor();
  float lessUnbridged = 0.0f;
  float bridged = 0.0f;
  engine::engineBridgedHoleAreas(view_->GetWorkspace(), view_->GetPlotContext(), 0, lessUnbridged, bridged);
  if (app != nullptr) app->EndWaitCursor();
  if (!inchDocument()) {
    lessUnbridged /= 100.0f;
    bridged /= 100.0f;
  }
  setText(2438, FormatNumberSelf(lessUnbridged));
  setText(2440, FormatNumberAuto(grossArea_, bridged));
  // The flag follows the button, so IsCalculateShown agrees with the screen.
  calculateShown_ = false;
  if (CWnd* calculate = GetDlgItem(kCalculateButton)) calculate->ShowWindow(SW_HIDE);
}

}  // namespace views
