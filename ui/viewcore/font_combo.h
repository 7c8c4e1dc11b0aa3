#pragma once
// Combo boxes filled from lists of names. CTableCombo offers the entries of
// a menu table, one line per selectable entry, each line carrying its entry.
// CFontCombo offers the TrueType font families of the system, drawn with a
// small picture each, optionally followed by the entry names of a menu table
// (the engine's own text fonts).
#include <memory>
#include <string>
#include <vector>

#include "pal/qt_wnd/afx.h"
#include "pal/qt_wnd/owner_draw.h"
#include "platform/strings.h"

class CTable;
class CEntry;

class CTableCombo : public CComboBox {
  DECLARE_DYNAMIC(CTableCombo)
 public:
  CTableCombo();
  ~CTableCombo() override;
  // Loads the table (CTable::Load: path, flag and cause passed through) and
  // lists its selectable entries in table order; the first entry whose text
  // equals the selection text becomes the current line. 0 when the table
  // does not load (the list is unchanged), else 1.
  virtual int FillFromTable(const std::string& path, const std::string& selection, int flag, unsigned* cause);
  // The entry of the current line, null without one.
  virtual CEntry* GetSelectedEntry() const;

 protected:
  // A new table loaded from the file; null when it does not load.
  static std::unique_ptr<CTable> LoadTable(const std::string& path, int flag, unsigned* cause);
  std::unique_ptr<CTable> table_;
};

struct FontRecord {
  std::string name;
  int styles[4] = {0, 0, 0, 0};  // regular, italic, bold, bold italic
  int group = 0;                 // non-zero for the preferred families
};

class CFontCombo : public CTableCombo {
  DECLARE_DYNAMIC(CFontCombo)
 public:
  // The pictures of the lines.
  static constexpr UINT kNameIcon = 414;
  static constexpr UINT kPreferredFontIcon = 413;
  static constexpr UINT kFontIcon = 642;

  // dpiScale: the desktop's display scale (GetDesktopDpiScale).
  explicit CFontCombo(double dpiScale);

  // Keeps the selectable entry texts of the table for the names list.
  int FillFromTable(const std::string& path, const std::string& selection, int flag, unsigned* cause) override;
  void Clear();
  void AddFont(const std::string& name, int regular, int italic, int bold, int boldItalic, int group);
  bool HasFont(const std::string& name) const;
  void MergeFontStyles(const std::string& name, int regular, int italic, int bold, int boldItalic);
  // Lists the fonts (sorted, each line carrying its record) and, on a
  // Western system (code page 1252), the names (item data -1).
  void Fill(bool withFonts, bool withNames, unsigned codePage = platform::ansiCodePage());

  const std::vector<std::unique_ptr<FontRecord>>& Fonts() const { return fonts_; }
  const std::vector<std::string>& Names() const { return names_; }

  void MeasureItem(MEASUREITEMSTRUCT* measure) override;
  void DrawItem(DRAWITEMSTRUCT* draw) override;

 private:
  void Paint(pal::Dc& dc, const DRAWITEMSTRUCT& draw, COLORREF text, COLORREF background);
  double dpiScale_;
  std::vector<std::unique_ptr<FontRecord>> fonts_;
  std::vector<std::string> names_;
};

// The order of the font lines: larger group first; within a group names
// without the leading at sign (vertical writing) first; then by name.
bool FontRecordBefore(const FontRecord& a, const FontRecord& b);

// Enters the TrueType families that fontconfig knows into the combo
// (HasFont, then MergeFontStyles or AddFont), every one preferred.
void EnumerateTrueTypeFonts(CFontCombo& combo);
