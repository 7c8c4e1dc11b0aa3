/*
 * Keeps the paper settings of the print setup sheet while the user edits them. SetValues stores a
 * copy in display units, OnInitDialog builds the edits, lists and selections from it, and
 * GetValues converts the copy back, so they have to run in that order. An edited number lives in
 * two places: the ValueEdit in m_edits, which takes what was typed, and the float field, which
 * GetValues reads. OnValueEntered carries a number from the first to the second. The combo
 * handlers write their choice straight into the value fields.
 */
#include "ui/views/print_paper_page.h"

#include "frontend/plot_option_entries.h"
#include "engine/plot_output/style_sets.h"
#include "pal/resources/resource_chain.h"
#include "ui/app/ui_helpers.h"
#include "ui/controls/control_exchange.h"
#include "ui/views/qn_view.h"

namespace views {

namespace {
// WM_USER is 1024, so this is message 1125, with the edit's id in wparam.
constexpr UINT kValueEntered = WM_USER + 101;
// The paper size and margin edits, which a printer's paper makes read-only.
constexpr UINT kPaperEdits[] = {CPrintPaperPage::kPaperWidth, CPrintPaperPage::kPaperHeight,
                                CPrintPaperPage::kLeftMargin, CPrintPaperPage::kRightMargin,
                                CPrintPaperPage::kTopMargin,  CPrintPaperPage::kBottomMargin};
// Edits that stay open to the user whatever the printer says. An id added to either list also
// needs a case in fieldOf, because OnInitDialog dereferences that pointer for each entry of
// m_edits.
constexpr UINT kFreeEdits[] = {CPrintPaperPage::kStartX, CPrintPaperPage::kStartY,
                               CPrintPaperPage::kHorizontalStretch, CPrintPaperPage::kVerticalStretch};
}  // namespace

IMPLEMENT_DYNCREATE(CPrintPaperPage, CPropertyPage)

BEGIN_MESSAGE_MAP(CPrintPaperPage, CPropertyPage)
  ON_MESSAGE(kValueEntered, &CPrintPaperPage::OnValueEntered)
  ON_CBN_SELCHANGE(CPrintPaperPage::kPositionCombo, &CPrintPaperPage::OnSelChangePosition)
  ON_CBN_SELCHANGE(CPrintPaperPage::kStyleCombo, &CPrintPaperPage::OnSelChangeStyle)
  ON_CBN_SELCHANGE(CPrintPaperPage::kSideCombo, &CPrintPaperPage::OnSelChangeSide)
END_MESSAGE_MAP()

CPrintPaperPage::CPrintPaperPage() : CPropertyPage(IDD) {
  // The entries exist from construction on, so EnterValue finds an edit even before the dialog has
  // a window.
  for (UINT id : kPaperEdits) m_edits[id] = ValueEdit{};
  for (UINT id : kFreeEdits) m_edits[id] = ValueEdit{};
}

// Gives 1 without a view and also for a factor that is zero, negative or not a number, so the
// divisions in SetValues keep a usable divisor.
float CPrintPaperPage::unitFactor() const {
  const float factor = view_ != nullptr ? view_->GetUnitFactor() : 1.0f;
  return factor > 0.0f ? factor : 1.0f;
}

// Ties an edit's id to the value field it edits; an unknown id gives null, which OnValueEntered
// tests for.
float* CPrintPaperPage::fieldOf(UINT id) {
  switch (id) {
    case kPaperWidth: return &m_paperWidth;
    case kPaperHeight: return &m_paperHeight;
    case kStartX: return &m_startX;
    case kStartY: return &m_startY;
    case kLeftMargin: return &m_marginLeft;
    case kRightMargin: return &m_marginRight;
    case kTopMargin: return &m_marginTop;
    case kBottomMargin: return &m_marginBottom;
    case kHorizontalStretch: return &m_horizontalStretch;
    case kVerticalStretch: return &m_verticalStretch;
    default: return nullptr;
  }
}

void CPrintPaperPage::SetValues(CQNView* view, int readOnly, const CCoord& paperSize, float marginLeft,
                                float marginRight, float marginTop, float marginBottom, const CCoord& start,
                                float horizontalStretch, float verticalStretch, int horizontalAlignment,
                                int verticalAlignment, const std::string& style, int constructionLines, int sideUp) {
  // The view has to be stored before unitFactor is asked, since that reads view_.
  view_ = view;
  m_readOnly = readOnly;
  const float f = unitFactor();
  m_paperWidth = paperSize.x / f;
  m_paperHeight = paperSize.y / f;
  m_marginLeft = marginLeft / f;
  m_marginRight = marginRight / f;
  m_marginTop = marginTop / f;
  m_marginBottom = marginBottom / f;
  m_startX = start.x / f;
  m_startY = start.y / f;
  // Stretches are ratios, not lengths, so they pass through without the unit factor, here and in
  // GetValues.
  m_horizontalStretch = horizontalStretch;
  m_verticalStretch = verticalStretch;
  m_horizontalAlignment = horizontalAlignment;
  m_verticalAlignment = verticalAlignment;
  m_plottingStyle = style;
  m_constructionLines = constructionLines;
  m_sideUp = sideUp;
}

void CPrintPaperPage::GetValues(CCoord& paperSize, float& marginLeft, float& marginRight, float& marginTop,
                                float& marginBottom, CCoord& start, float& horizontalStretch, float& verticalStretch,
                                int& horizontalAlignment, int& verticalAlignment, std::string& style,
                                int& constructionLines, int& sideUp) const {
  // The factor is asked for again, so lengths come back unchanged only while the view's factor is
  // the same as in SetValues. With a factor of 25.4, a width of 254 is held as 10 and returned as
  // 254.
  const float f = unitFactor();
  paperSize = CCoord(m_paperWidth * f, m_paperHeight * f);
  marginLeft = m_marginLeft * f;
  marginRight = m_marginRight * f;
  marginTop = m_marginTop * f;
  marginBottom = m_marginBottom * f;
  start = CCoord(m_startX * f, m_startY * f);
  horizontalStretch = m_horizontalStretch;
  verticalStretch = m_verticalStretch;
  horizontalAlignment = m_horizontalAlignment;
  verticalAlignment = m_verticalAlignment;
  style = m_plottingStyle;
  constructionLines = m_constructionLines;
  sideUp = m_sideUp;
}

BOOL CPrintPaperPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  // The paper's size and margins are the printer's when it gives them.
  for (UINT id : kPaperEdits) {
    m_edits[id].attached = !m_readOnly;
    m_edits[id].readOnly = m_readOnly != 0;
  }
  for (UINT id : kFreeEdits) m_edits[id].attached = true;
  for (auto& [id, edit] : m_edits) edit.value = *fieldOf(id);

  // The position texts come from the template's own init records. Their order matters, because the
  // row number alone is turned into the two alignments.
  m_positionEntries.clear();
  if (const auto* records = pal::res::findDlgInit(IDD)) {
    for (const auto& record : *records)
      if (record.control == kPositionCombo) m_positionEntries.push_back(record.data);
  }
  const bool aligned = m_horizontalAlignment >= 0 && m_horizontalAlignment <= 2 && m_verticalAlignment >= 0 &&
                       m_verticalAlignment <= 2;
  // The nine entries run in rows of three, with vertical alignment 2 in the first row. Vertical 2
  // with horizontal 0 gives entry 0, 1 with 1 gives entry 4, and 0 with 2 gives entry 8.
  m_positionSel = aligned ? 3 * (2 - m_verticalAlignment) + m_horizontalAlignment : 0;

  m_styleEntries.clear();
  m_styleSel = -1;
  for (engine::StyleSet* style = engine::enginePlottingStyles(); style != nullptr; style = style->next) {
    // The test for a negative selection keeps the first match when two styles bear the same name.
    if (style->name == m_plottingStyle && m_styleSel < 0) m_styleSel = static_cast<int>(m_styleEntries.size());
    m_styleEntries.push_back(style->name);
  }
  // A name not in the list shows the first entry; the name stays until the user picks one.
  if (m_styleSel < 0 && !m_styleEntries.empty()) m_styleSel = 0;

  m_sideEntries = {{LoadResourceString(kOutsideUp), kOutsideUp},
                   {LoadResourceString(kInsideUp), kInsideUp},
                   {LoadResourceString(kDefaultSideText), 0}};
  // A side code other than the two named ones shows the third entry, but m_sideUp keeps its value
  // until the user picks a side.
  m_sideSel = m_sideUp == kOutsideUp ? 0 : m_sideUp == kInsideUp ? 1 : 2;
  writeControls();
  return TRUE;
}

void CPrintPaperPage::writeControls() {
  for (auto& [id, edit] : m_edits) {
    // The text is remembered as written, so that readEdit can tell typing from the page's own
    // output.
    shownTexts_[id] = FormatLength(edit.value, -1);
    controls::SetControlText(*this, id, shownTexts_[id]);
    controls::SetEditReadOnly(*this, id, edit.readOnly);
  }
  controls::FillDropList(*this, kPositionCombo, m_positionEntries, m_positionSel);
  controls::FillDropList(*this, kStyleCombo, m_styleEntries, m_styleSel);
  std::vector<std::string> sides;
  for (const auto& [text, code] : m_sideEntries) sides.push_back(text);
  controls::FillDropList(*this, kSideCombo, sides, m_sideSel);
  controls::SetCheckState(*this, kConstructionLines, m_constructionLines ? BST_CHECKED : BST_UNCHECKED);
}

// True means there is nothing to complain about, which includes a missing, read-only or untouched
// edit. An untouched text is not evaluated, since the formatted text may carry fewer digits than
// the value behind it.
bool CPrintPaperPage::readEdit(UINT id) {
  auto it = m_edits.find(id);
  std::string text;
  if (it == m_edits.end() || it->second.readOnly || !controls::GetControlText(*this, id, text) ||
      text == shownTexts_[id])
    return true;
  int error = 0;
  const double value = view_ != nullptr
                           ? EvaluateExpression(view_->GetWorkspace(), view_->GetPlotContext(), text, &error)
                           : EvaluateAppExpression(text, &error);
  if (error) {
    ShowEngineError("", true);
    return false;
  }
  // Reached only after a successful evaluation, so a bad text leaves the last good value in place.
  it->second.value = value;
  shownTexts_[id] = text;
  return true;
}

// An edit that does not evaluate is skipped and the others are still taken. OnValueEntered calls
// readEdit again, which then finds the text unchanged and returns at once.
void CPrintPaperPage::OnOK() {
  for (const auto& [id, edit] : m_edits) {
    if (readEdit(id)) (void)OnValueEntered(id, 0);
  }
  int checked = BST_UNCHECKED;
  if (controls::GetCheckState(*this, kConstructionLines, checked)) m_constructionLines = checked == BST_CHECKED;
}

void CPrintPaperPage::EnterValue(UINT id, double value) {
  auto it = m_edits.find(id);
  if (it == m_edits.end() || it->second.readOnly) return;
  it->second.value = value;
  // With a window the value takes the same message route as a real edit; without one the handler
  // is called directly.
  if (GetSafeHwnd() != nullptr) SendMessage(kValueEntered, id, 0);
  else OnValueEntered(id, 0);
}

LRESULT CPrintPaperPage::OnValueEntered(WPARAM id, LPARAM) {
  (void)readEdit(static_cast<UINT>(id));
  float* field = fieldOf(static_cast<UINT>(id));
  const auto it = m_edits.find(static_cast<UINT>(id));
  if (field != nullptr && it != m_edits.end()) *field = static_cast<float>(it->second.value);
  return 0;
}

void CPrintPaperPage::OnSelChangePosition() {
  // The check box has no entry in the message map, so its state is picked up here and in OnOK.
  int checked = BST_UNCHECKED;
  if (controls::GetCheckState(*this, kConstructionLines, checked)) m_constructionLines = checked == BST_CHECKED;
  (void)controls::GetDropListChoice(*this, kPositionCombo, m_positionSel);
  const int k = m_positionSel;
  // Without a valid choice the plot is centred both ways.
  if (k < 0 || k > 8) {
    m_horizontalAlignment = 1;
    m_verticalAlignment = 1;
    return;
  }
  // Undoes the formula of OnInitDialog: entry 5 gives horizontal 5 % 3 = 2 and vertical 2 - 5 / 3
  // = 1.
  m_horizontalAlignment = k % 3;
  m_verticalAlignment = 2 - k / 3;
}

void CPrintPaperPage::OnSelChangeStyle() {
  (void)controls::GetDropListChoice(*this, kStyleCombo, m_styleSel);
  // The combo box's text: empty without a selection.
  m_plottingStyle = m_styleSel >= 0 && m_styleSel < static_cast<int>(m_styleEntries.size())
                        ? m_styleEntries[static_cast<size_t>(m_styleSel)]
                        : std::string();
}

void CPrintPaperPage::OnSelChangeSide() {
  (void)controls::GetDropListChoice(*this, kSideCombo, m_sideSel);
  // The code comes from the entry's second member, not from its text; no selection gives 0, the
  // same as the default entry.
  m_sideUp = m_sideSel >= 0 && m_sideSel < static_cast<int>(m_sideEntries.size())
                 ? m_sideEntries[static_cast<size_t>(m_sideSel)].second
                 : 0;
}

}  // namespace views
