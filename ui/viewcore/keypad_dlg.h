#pragma once
// The calculator of the value fields (template 373): digit, operator and
// fraction keys, a live display of the expression's value and the list of
// the design's variables (standard dimensions, board values, parameters of
// the standard parameter menus). Picking a variable puts its name into the
// expression; double-clicking one lets the user give it a new value
// (template 311).
#include <string>
#include <vector>

#include "pal/qt_wnd/afx.h"

class CCadView;
class CValueEdit;
namespace engine {
struct EngineContext;
}

inline constexpr UINT kKeypadTemplateId = 373;
inline constexpr UINT kEditVariableTemplateId = 311;
inline constexpr UINT kKeypadExpressionId = 2082;
inline constexpr UINT kKeypadDisplayId = 7271;
inline constexpr UINT kKeypadVariablesId = 2114;
inline constexpr UINT kKeypadFirstKey = 2083;
inline constexpr UINT kKeypadLastKey = 2113;
inline constexpr UINT kKeypadDeleteKey = 2116;

// What a key inserts at the caret: the fraction keys "/n" after a letter,
// digit or ")" and "1/n" otherwise; "/" gives "1/" at the start of the text;
// every other key its caption.
std::string KeypadKeyInsertion(const std::string& caption, const std::string& text, int caret);
// What picking a variable inserts at the caret: its name, after a "+" when
// the caret stands at the end of the text (trailing blanks ignored) and the
// last character is none of blank, "*", "+", "-", "/".
std::string VariablePickInsertion(const std::string& name, const std::string& text, int caret);

// A list box with a tool tip for the line under the pointer.
class CTTipListBox : public CListBox {
 public:
  ~CTTipListBox() override = default;
  virtual std::string GetTipText(int line) const = 0;
  // The line under a client point: the top line plus the point's height
  // divided by the line height, at most the last line.
  int LineAtPoint(CPoint point) const;

 protected:
  void OnMouseMove(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()
  bool tips_ = true;
};

class CVariableListBox : public CTTipListBox {
 public:
  virtual void SetView(CCadView* view) { view_ = view; }
  void SetWorkspace(engine::EngineContext* workspace) { workspace_ = workspace; }
  // Refills the list; the width in pixels of its widest line (0 when
  // nothing was listed).
  virtual int Fill();
  std::string GetTipText(int line) const override;
  // The part of a line before its first blank: the variable's name.
  virtual std::string NameFromLine(const std::string& line) const;

 protected:
  void OnLButtonDblClk(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  void addLine(const std::string& line, const std::string& tip, int* widest);
  CCadView* view_ = nullptr;
  engine::EngineContext* workspace_ = nullptr;
  // Tips by line text: the list sorts its lines.
  std::vector<std::pair<std::string, std::string>> tips_;
};

// One variable's new value.
class CEditVarDlg : public CDialog {
 public:
  CEditVarDlg(const std::string& name, CWnd* parent);
  ~CEditVarDlg() override;
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* exchange) override;
  std::string value;
  const std::string& Name() const { return name_; }

 private:
  std::string name_;
  CValueEdit* field_;
};

class CModalKeypadDlg : public CDialog {
 public:
  CModalKeypadDlg(CCadView* view, int mode, const std::string& initial, int unitKind, CWnd* parent);
  ~CModalKeypadDlg() override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  const std::string& ResultText() const { return result_; }
  CEdit& Expression() { return expression_; }
  CVariableListBox& Variables() { return variables_; }
  // Shows the expression's value: "0.0" for an empty one, the value in the
  // length format, "ERR" when it fails; nothing without a view.
  void RefreshDisplay();

 private:
  void insertAtCaret(const std::string& text);
  void pressKey(UINT id);
  void deleteAtCaret();
  void pickVariable();

  CCadView* view_;
  std::string initial_;
  std::string result_;
  CEdit expression_;
  CStatic display_;
  CVariableListBox variables_;
  pal::HFONT operatorFont_;
};
