#pragma once
// The measure tool's results on screen: the result box painted straight onto
// the view next to the cursor while the cursor moves (with the pixels it
// covers saved, so that erasing it puts them back), and the floating result
// dialogs a click leaves on screen, one per click: a measure dialog
// (CMeasureDlg, up to six measured values) and an attributes dialog
// (CAttribsDlg, the attributes of a line or arc).
//
// The dialogs belong to their view, which keeps them in two tables of at most
// 100 each (CResultDialogs); a closed dialog only empties its slot, and
// closing all empties both tables. Layouts are computed by plain functions
// from the measured texts, so that the rules of placement can be checked
// without windows.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pal/qt_wnd/afx.h"
#include "ui/tools/item_attributes.h"
#include "ui/tools/measure_values.h"

class CCadView;

// ---- labels ----

// The label of a measure row 1-6 for a measure kind; empty for other rows.
std::string GetMeasureLabelText(int row, int kind);
// The label of an attribute row 1-6 (type, pointage, subtype, bridge width,
// nick width, crease cutback); empty for other rows.
std::string GetAttributeLabelText(int row);
// The title of a result dialog for a measure kind; empty for other kinds.
std::string GetResultTitle(int kind);

// ---- text sizes ----

// The font of the result box and dialogs: like the default window font.
HFONT CreateResultFont();
// The size in pixels of a text in the result font (one line).
SIZE MeasureResultText(const std::string& text);
using TextMeasure = std::function<SIZE(const std::string&)>;

// ---- the result box ----

// One row of the box; a separator row is a bar before a list's entries.
struct ResultBoxRow {
  std::string label;
  std::string value;
  bool separator = false;
};

// The rows of a measure result: one per non-empty text.
std::vector<ResultBoxRow> MeasureBoxRows(const MeasureTexts& texts, int kind);
// The rows of an attribute result: the three header rows (when not empty),
// then for each list that has entries a separator and one row per non-empty
// entry.
std::vector<ResultBoxRow> AttributeBoxRows(const ItemAttributeTexts& texts);

// Sizes of the rows: the sum of the row heights (each plus 6, each separator
// 6), the widest label and the widest value.
struct ResultBoxMetrics {
  int height = 0;
  int labelWidth = 0;
  int valueWidth = 0;
};
ResultBoxMetrics MeasureBoxRowsSize(const std::vector<ResultBoxRow>& rows, const TextMeasure& measure);

// Where the box stands, in client pixels, for a cursor at the client point:
// below and right of the cursor; above it when it would cross the bottom of
// the view, left of it when it would cross the right edge.
RECT PlaceResultBox(POINT cursor, const ResultBoxMetrics& metrics, const RECT& client);

// Draws the box with its rows into the rectangle: the button face with a
// raised inner edge, labels in one column and values in the next.
void DrawResultBoxRows(pal::Dc& dc, const RECT& box, const std::vector<ResultBoxRow>& rows,
                       const ResultBoxMetrics& metrics, const TextMeasure& measure);

// System colours of the box and dialogs.
inline constexpr COLORREF kButtonFaceColour = 0xF0F0F0;
inline constexpr COLORREF kButtonShadowColour = 0xA0A0A0;
inline constexpr COLORREF kButtonHighlightColour = 0xFFFFFF;
inline constexpr COLORREF kWindowTextColour = 0x000000;

// ---- the floating dialogs ----

// A static text control of the dialogs: a child window that paints its text.
class CResultStatic : public CWnd {
 public:
  BOOL CreateStatic(const std::string& text, const RECT& rect, CWnd* parent, UINT id);
  void SetFont(const HFONT& font) { font_ = font; }
  void paintWindow() override;

 private:
  HFONT font_;
};

// Placement of a dialog of the size at an anchor (screen pixels): 5 pixels
// right of and below the anchor. With a parent, the anchor is taken relative
// to the main window and the dialog kept flush against its client edges;
// without one, it goes to the other side of the anchor when it would pass
// the desktop's edge.
struct DialogPlacementFrame {
  bool hasParent = false;
  RECT desktop{};
  RECT mainWindow{};   // the main window's rectangle on the screen
  SIZE mainClient{};   // the main window's client size
};
POINT PlaceResultDialog(POINT anchor, SIZE size, const DialogPlacementFrame& frame);

// The layout of a measure dialog's rows, in client pixels.
struct MeasureDialogLayout {
  std::vector<int> rows;                     // the rows shown (0-5, the text order)
  std::vector<std::string> labels, values;   // their texts
  std::vector<RECT> labelRects, valueRects;
  SIZE size{};
};
MeasureDialogLayout LayoutMeasureDialog(const MeasureTexts& texts, int kind, const TextMeasure& measure);

// The layout of an attributes dialog.
struct AttribsDialogLayout {
  std::vector<std::string> labels, values;
  std::vector<RECT> labelRects, valueRects;
  std::array<RECT, 3> separators{};  // window coordinates; empty for a list without entries
  SIZE size{};
};
AttribsDialogLayout LayoutAttribsDialog(const ItemAttributeTexts& texts, const TextMeasure& measure);

class CResultDialogs;

// The base of both dialogs: modeless, owned by the view's table, closed by
// WM_CLOSE or a click on the system-menu icon.
class CResultDialog : public CDialog {
 public:
  CResultDialog(UINT templateId, CWnd* parent, POINT anchor, int kind);
  ~CResultDialog() override;
  // Creates and shows the window; false when it cannot be created.
  bool CreateModeless();
  int GetKind() const { return kind_; }
  POINT GetAnchor() const { return anchor_; }
  void SetOwnerTable(CResultDialogs* owner) { owner_ = owner; }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  // Builds the statics from the layout and places the dialog.
  BOOL BuildStatics(const std::vector<std::string>& labels, const std::vector<RECT>& labelRects,
                    const std::vector<std::string>& values, const std::vector<RECT>& valueRects, SIZE size,
                    const std::string& title);
  // The view forgets the dialog, the window goes and the object is deleted.
  virtual void CloseResult() = 0;

  POINT anchor_{};
  CWnd* parent_ = nullptr;
  std::vector<std::unique_ptr<CResultStatic>> statics_;
  HFONT font_;
  int32_t kind_ = 0;
  CResultDialogs* owner_ = nullptr;
};

class CMeasureDlg : public CResultDialog {
 public:
  static constexpr UINT kTemplateId = 285;
  // The radius and end-angle texts are kept only for kinds other than 0.
  CMeasureDlg(const MeasureTexts& texts, int kind, POINT anchor, CWnd* parent);
  BOOL OnInitDialog() override;
  const MeasureTexts& GetTexts() const { return texts_; }

 protected:
  void CloseResult() override;
  // The dialog's face behind its statics.
  void paintWindow() override;

 private:
  MeasureTexts texts_;
};

class CAttribsDlg : public CResultDialog {
 public:
  static constexpr UINT kTemplateId = 618;
  CAttribsDlg(const ItemAttributeTexts& texts, int kind, POINT anchor, CWnd* parent);
  BOOL OnInitDialog() override;
  const ItemAttributeTexts& GetTexts() const { return texts_; }
  const std::array<RECT, 3>& GetSeparators() const { return separators_; }

 protected:
  void CloseResult() override;
  void paintWindow() override;

 private:
  ItemAttributeTexts texts_;
  std::array<RECT, 3> separators_{};
};

// A table of at most 100 dialogs of one kind with its used count.
template <class Dialog>
class CResultDialogTable {
 public:
  static constexpr int kCapacity = 100;
  // The first empty slot below the used count, else a new slot at the end;
  // -1 when the table is full.
  int FreeSlot() const {
    for (int i = 0; i < used_; ++i)
      if (slots_[i] == nullptr) return i;
    return used_ < kCapacity ? used_ : -1;
  }
  void Put(int slot, Dialog* dialog) {
    slots_[slot] = dialog;
    if (slot == used_) ++used_;
  }
  // Empties the dialog's slot; answers its index, or the used count when
  // it is not here (0 for an empty table).
  int Forget(const Dialog* dialog) {
    for (int i = 0; i < used_; ++i) {
      if (slots_[i] == dialog) {
        slots_[i] = nullptr;
        return i;
      }
    }
    return used_;
  }
  int Used() const { return used_; }
  Dialog* At(int i) const { return i >= 0 && i < used_ ? slots_[i] : nullptr; }
  // Destroys every window that still exists and deletes every dialog.
  void CloseAll() {
    for (int i = 0; i < used_; ++i) {
      Dialog* dialog = slots_[i];
      slots_[i] = nullptr;
      if (dialog == nullptr) continue;
      dialog->SetOwnerTable(nullptr);
      if (IsWindow(dialog->GetSafeHwnd())) dialog->DestroyWindow();
      delete dialog;
    }
    used_ = 0;
  }

 private:
  std::array<Dialog*, kCapacity> slots_{};
  int32_t used_ = 0;
};

// The floating result dialogs of one view. The view owns it; its destructor
// closes what is still open.
class CResultDialogs {
 public:
  CResultDialogs() = default;
  ~CResultDialogs() { CloseAll(); }
  CResultDialogs(const CResultDialogs&) = delete;
  CResultDialogs& operator=(const CResultDialogs&) = delete;

  // Create and register a dialog at the anchor (screen pixels); null when
  // the table of its kind is full or the window cannot be made.
  CMeasureDlg* OpenMeasureDialog(const MeasureTexts& texts, int kind, POINT anchor, CWnd* parent);
  CAttribsDlg* OpenAttribsDialog(const ItemAttributeTexts& texts, int kind, POINT anchor, CWnd* parent);
  int ForgetMeasureDialog(const CMeasureDlg* dialog) { return measure_.Forget(dialog); }
  int ForgetAttribsDialog(const CAttribsDlg* dialog) { return attribs_.Forget(dialog); }
  // Redraws every dialog whose window rectangle touches the screen
  // rectangle (edges included), measure dialogs first.
  void RedrawResultDialogs(const RECT& screen);
  // Closes every dialog of both kinds and empties both tables.
  void CloseAll();

  const CResultDialogTable<CMeasureDlg>& MeasureDialogs() const { return measure_; }
  const CResultDialogTable<CAttribsDlg>& AttribsDialogs() const { return attribs_; }

 private:
  CResultDialogTable<CMeasureDlg> measure_;
  CResultDialogTable<CAttribsDlg> attribs_;
};
