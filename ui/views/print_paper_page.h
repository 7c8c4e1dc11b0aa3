#pragma once
// The paper page of the print setup sheet (template 7): paper size, start
// point, margins, stretch, the position of the plot on the paper, the side
// that faces up, the plotting style and construction lines. The print
// dialog owns the values: the page gets a copy in the view's display units
// (lengths divided by the view's unit factor), the user changes it, and the
// print dialog takes it back (lengths multiplied again) only when the sheet
// closes with OK.
//
// The edits and combo boxes are members that the page's handlers fill and
// read, and the page writes them into the template's controls where those
// exist (lengths in the application's length format) and reads them back
// when a value is entered, an entry picked or the sheet closes with OK; a
// test's script types into an edit with EnterValue and picks combo entries.
// User-interface thread only.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "pal/qt_wnd/afx.h"
#include "ui/app/coord_values.h"

namespace views {

class CQNView;

class CPrintPaperPage : public CPropertyPage {
  DECLARE_DYNCREATE(CPrintPaperPage)
 public:
  static constexpr UINT IDD = 7;
  // Controls of the template.
  static constexpr UINT kSideCombo = 3522, kStyleCombo = 3521, kPositionCombo = 2122;
  static constexpr UINT kPaperWidth = 3513, kPaperHeight = 3514, kStartY = 1023, kStartX = 1022;
  static constexpr UINT kRightMargin = 2718, kLeftMargin = 2717, kTopMargin = 2719, kBottomMargin = 2720;
  static constexpr UINT kHorizontalStretch = 3519, kVerticalStretch = 3520;
  static constexpr UINT kConstructionLines = 3523;
  // The side codes (the ids of the strings that name them).
  static constexpr int kInsideUp = 21535, kOutsideUp = 21536, kDefaultSideText = 21537;

  CPrintPaperPage();

  // The values from the print dialog; every length is divided by the view's
  // unit factor (1 without a view).
  void SetValues(CQNView* view, int readOnly, const CCoord& paperSize, float marginLeft, float marginRight,
                 float marginTop, float marginBottom, const CCoord& start, float horizontalStretch,
                 float verticalStretch, int horizontalAlignment, int verticalAlignment, const std::string& style,
                 int constructionLines, int sideUp);
  // The values back, every length multiplied by the view's unit factor.
  void GetValues(CCoord& paperSize, float& marginLeft, float& marginRight, float& marginTop, float& marginBottom,
                 CCoord& start, float& horizontalStretch, float& verticalStretch, int& horizontalAlignment,
                 int& verticalAlignment, std::string& style, int& constructionLines, int& sideUp) const;

  BOOL OnInitDialog() override;
  // The sheet's OK: the controls' values are taken (the sheet then hands
  // them to the print dialog through GetValues).
  void OnOK() override;
  // A value edit committed its value (message 1125, the edit's id in wparam).
  LRESULT OnValueEntered(WPARAM id, LPARAM);
  void OnSelChangePosition();
  void OnSelChangeStyle();
  void OnSelChangeSide();

  // ---- the controls ----
  struct ValueEdit {
    double value = 1.0;
    bool readOnly = false;
    bool attached = false;
  };
  std::map<UINT, ValueEdit> m_edits;
  // What the user types into an edit and commits (the edit's value, then
  // its notification to the page).
  void EnterValue(UINT id, double value);
  std::vector<std::string> m_positionEntries;
  int m_positionSel = -1;
  std::vector<std::string> m_styleEntries;
  int m_styleSel = -1;
  std::vector<std::pair<std::string, int>> m_sideEntries;  // text, item data
  int m_sideSel = -1;
  int m_constructionLines = 0;

  // ---- the values (display units) ----
  float m_paperWidth = 0, m_paperHeight = 0;
  float m_marginLeft = 0, m_marginRight = 0, m_marginTop = 0, m_marginBottom = 0;
  float m_startX = 0, m_startY = 0;
  float m_horizontalStretch = 1, m_verticalStretch = 1;
  int m_horizontalAlignment = 1, m_verticalAlignment = 1;
  std::string m_plottingStyle;
  int m_sideUp = 0;
  int m_readOnly = 0;

 private:
  DECLARE_MESSAGE_MAP()
  float unitFactor() const;
  float* fieldOf(UINT id);
  void writeControls();
  // A value edit's text, when it changed since it was written, evaluated
  // into its value; false when the text is no value (after the message).
  bool readEdit(UINT id);
  CQNView* view_ = nullptr;
  std::map<UINT, std::string> shownTexts_;
};

}  // namespace views
