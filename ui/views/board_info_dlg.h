#pragma once
// The board (sheet material) information of a design or of a canvas's
// current part: the modal dialog 28319 with the board's description, a
// Texture button and the read-only board sheet of four pages (calliper,
// costs, test, papers), and the papers and texture dialogs (26526).
//
// The pages keep the texts their controls show (`Text`), in document units:
// lengths divided by the unit scale, weights per area in g/m² or lb/1000 ft²,
// costs per 1000 m² or 1000 ft². Committed values go back into the record in
// metric units while the sheet is editable. Nothing reaches the design.
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "frontend/board_info_entries.h"
#include "pal/qt_wnd/afx.h"
#include "ui/app/ui_helpers.h"
#include "ui/controls/resize_base_dlg.h"

namespace documents {
class CQNDoc;
}

namespace views {

class CQNView;

// Metric units in place: an inch document (unit scale more than 0.005 from
// 1) has its lengths CAL, IL, OG, CRRV times 25.4, its weights WGHARA and
// ADWHT times 4882.4277 and its costs CSTARA and ADCST times 10.76391.
void ConvertBoardInfoUnits(engine::BoardInfoRecord& board, double unitScale);

// "%.5f" without trailing zeros and then without a trailing point.
std::string FormatTestValue(double value);

// One page of the board sheet: a template, the texts of its controls and
// the record it shows.
class CBoardPropertyPage {
 public:
  explicit CBoardPropertyPage(UINT templateId) : templateId_(templateId) {}
  virtual ~CBoardPropertyPage() = default;
  UINT TemplateId() const { return templateId_; }

  virtual void UpdateDependentControls() {}
  // Fills the controls from the record (nothing without one).
  virtual void LoadBoard(engine::BoardInfoRecord* record);
  virtual void EnableControls(bool enable) { enabled_ = enable; }
  virtual void SetUnitScale(double scale) { unitScale_ = scale; }
  // A value edit committed the value shown in `id` (WM_USER + 101).
  virtual void OnValueCommitted(UINT id, double value) { (void)id, (void)value; modified_ = true; }

  void SetRecord(engine::BoardInfoRecord* record) { record_ = record; }
  const std::string& Text(UINT id) const;
  const std::map<UINT, std::string>& Texts() const { return texts_; }
  bool IsShown(UINT id) const { return hidden_.count(id) == 0; }
  bool IsEnabled() const { return enabled_; }
  bool IsModified() const { return modified_; }
  bool IsMetric() const { return std::abs(unitScale_ - 1.0) < kUnitFactorToleranceD; }

 protected:
  virtual void fill() = 0;
  void setText(UINT id, std::string text) { texts_[id] = std::move(text); }
  void show(UINT id, bool shown) { if (shown) hidden_.erase(id); else hidden_.insert({id, true}); }
  engine::BoardInfoRecord* record_ = nullptr;
  double unitScale_ = 1.0;
  bool enabled_ = true;
  bool modified_ = false;

 private:
  UINT templateId_;
  std::map<UINT, std::string> texts_;
  std::map<UINT, bool> hidden_;
};

class CBoardCalPage : public CBoardPropertyPage {
 public:
  CBoardCalPage() : CBoardPropertyPage(102) {}
  void OnValueCommitted(UINT id, double value) override;

 protected:
  void fill() override;
};

class CBoardCostPage : public CBoardPropertyPage {
 public:
  CBoardCostPage() : CBoardPropertyPage(332) {}
  void OnValueCommitted(UINT id, double value) override;

 protected:
  void fill() override;

 private:
  double areaFactor() const { return IsMetric() ? 1.0 : 10.76391; }
  double weightFactor() const { return IsMetric() ? 1000.0 : 4882.4277; }
  double tonFactor() const { return IsMetric() ? 1.0 : 1.1023114; }
  double value(UINT id) const;
  void showCostPerWeight(double costPerArea, double weight);
};

class CBoardTestPage : public CBoardPropertyPage {
 public:
  CBoardTestPage() : CBoardPropertyPage(28320) {}
  void UpdateDependentControls() override;
  void OnValueCommitted(UINT id, double value) override;
  // Edit 1853 lost the focus with `text` in it.
  void OnTestCodeKillFocus(const std::string& text);

 protected:
  void fill() override;

 private:
  bool hasPapers_ = false;
};

class CBoardPapersPage : public CBoardPropertyPage {
 public:
  CBoardPapersPage() : CBoardPropertyPage(331) {}
  void EnableControls(bool enable) override;
  // Button 7126: the papers dialog on the page's record.
  void OnPapersButton();
  bool PapersButtonUsable() const { return papersButton_; }

 protected:
  void fill() override;

 private:
  bool papersButton_ = true;
};

class CBoardInfoSheet;

// A page's window in the board dialog, made from the page's template: it
// shows the page's texts; an edit that loses the focus with a changed value
// commits it to the page, and button 7126 opens the papers.
class CBoardPageWnd : public CDialog {
 public:
  CBoardPageWnd(CBoardPropertyPage& page, CBoardInfoSheet& sheet) : CDialog(page.TemplateId()), page_(page), sheet_(sheet) {}
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // The controls take the page's texts, shown states and enabled state.
  void ShowPage();
  CBoardPropertyPage& Page() const { return page_; }

 private:
  CBoardPropertyPage& page_;
  CBoardInfoSheet& sheet_;
  bool showing_ = false;
};

// The sheet of pages over one record (not owned).
class CBoardInfoSheet {
 public:
  CBoardInfoSheet(std::string caption, engine::BoardInfoRecord* record, int startPage, bool papersAllowed,
                  bool texturesAllowed);
  // Binds a record (store flag 0: shows it): the papers page comes or goes
  // with the board's papers, every page gets the record, the active page
  // loads it.
  virtual void SetBoard(engine::BoardInfoRecord* record, int store);
  void SetUnitScale(double scale);
  void SetEditable(int editable);
  int IsEditable() const { return editable_; }
  // Makes page `index` the active page: it takes the sheet's editable flag
  // and loads the record.
  void SetActivePage(int index);
  CBoardPropertyPage* GetActivePage() const { return pages_[size_t(active_)]; }
  const std::vector<CBoardPropertyPage*>& Pages() const { return pages_; }
  const std::string& Caption() const { return caption_; }
  bool HasPapersPage() const;

  // The sheet's window in the host dialog: tabs (control `tabsId`) with the
  // titles of the pages' templates and a window for every page, each page
  // loading the record as its window is made; hidden until shown.
  bool CreateWindows(CWnd* host, UINT tabsId);
  bool HasWindows() const { return tabs_ != nullptr; }
  // The tabs take the rectangle (host client coordinates), the pages the
  // area below them.
  void PlaceWindows(const CRect& rect);
  void ShowWindows(bool shown);
  bool WindowsShown() const { return shown_; }
  // The tab the user chose: that page becomes active.
  void OnTabChanged();
  // The tabs follow the pages in the sheet; the active page's window shows
  // its page, the others are hidden.
  void RefreshWindows();
  CBoardPageWnd* PageWindow(const CBoardPropertyPage* page) const;
  CTabCtrl* Tabs() const { return tabs_.get(); }

 private:
  void placePages();
  std::string caption_;
  engine::BoardInfoRecord* record_;
  CBoardCalPage calliper_;
  CBoardCostPage costs_;
  CBoardTestPage test_;
  CBoardPapersPage papers_;
  std::vector<CBoardPropertyPage*> pages_;
  int active_ = 0;
  int editable_ = 1;
  bool papersAllowed_;
  std::unique_ptr<CTabCtrl> tabs_;
  std::map<const CBoardPropertyPage*, std::unique_ptr<CBoardPageWnd>> windows_;
  bool shown_ = false;
};

// The papers (liners, mediums, flutes) of a record, read-only.
class CPapersInfoDlg : public CDialog {
  DECLARE_DYNAMIC(CPapersInfoDlg)
 public:
  static constexpr UINT IDD = 26526;
  explicit CPapersInfoDlg(const engine::BoardInfoRecord* record, CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  // The papers in the order they are shown: liner 1, medium 1, flute 1 ..
  // liner 5, then the board's flute.
  std::vector<std::string> m_papers;

 private:
  const engine::BoardInfoRecord* record_;
};

// The texture images of a record, read-only.
class CTextureInfoDlg : public CDialog {
  DECLARE_DYNAMIC(CTextureInfoDlg)
 public:
  static constexpr UINT IDD = 26526;
  CTextureInfoDlg(const engine::BoardInfoRecord* record, bool metric, CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  std::string m_outsideImage, m_insideImage, m_edgeImage;
  bool m_outsideEnabled = false, m_insideEnabled = false, m_edgeEnabled = false;
  double m_outsideHeight = 0.0, m_insideHeight = 0.0;  // document units
  int m_outsideFlutes = 0, m_insideFlutes = 0, m_edgeFlutes = 0, m_edgeMode = 0;

 private:
  const engine::BoardInfoRecord* record_;
  bool metric_;
};

class CBoardInfo : public CResizeBaseDlg {
  DECLARE_DYNAMIC(CBoardInfo)
 public:
  static constexpr UINT IDD = 28319;
  static constexpr UINT kTextureButton = 7071;
  static constexpr UINT kSheetTabs = 0x3020;
  CBoardInfo(documents::CQNDoc* document, int canvas, CWnd* parent = nullptr);
  ~CBoardInfo() override;
  void SetView(CQNView* view) { view_ = view; }

  BOOL OnInitDialog() override;
  BOOL ApplySavedPlacement() override { return RestorePlacement(); }
  void OnTexture();
  // Registers the controls that follow the dialog's size.
  void AddAnchors();
  // The columns of the dialog without the canvas parts: the board group and
  // its tree take the place of the parameters, the description and texture
  // button stand beside them.
  void ArrangeColumns();
  // The sheet below the description box, as wide as it, down to 30 pixels
  // above the Texture button; only while both are shown.
  void PlaceSheet();

  // What the dialog shows.
  std::string m_description;  // edit 2780
  bool m_descriptionEnabled = true;
  std::string m_caption;
  std::string m_placementName;  // "GeneralBoardInfo" or "CanvasGenBoardInfo"
  const engine::BoardInfoRecord& Board() const { return board_; }
  CBoardInfoSheet* Sheet() const { return sheet_.get(); }

 private:
  DECLARE_MESSAGE_MAP()
  void OnSize(UINT type, int cx, int cy);
  void OnSheetTabChanged(NMHDR* header, LRESULT* result);
  double unitScale() const;
  documents::CQNDoc* document_;
  engine::EngineContext* workspace_ = nullptr;
  CQNView* view_ = nullptr;
  int canvas_;
  engine::BoardInfoRecord board_{};
  std::unique_ptr<CBoardInfoSheet> sheet_;
};

// The view's board-information command: for a design or canvas document the
// dialog runs modally (canvas flag for a canvas view); a tool of command
// 25774 current before is selected again afterwards.
void ShowBoardInformation(CQNView& view);

}  // namespace views
