/*
 * Fills combo boxes from menu tables and system font families and draws the font lines. A plain
 * table combo lists entries as soon as a table loads. The font combo works in two stages: fonts
 * and table names are first gathered in its own vectors, and Fill then sorts them and makes the
 * lines. Lines carry raw pointers as item data, to table entries in one case and font records in
 * the other, so what they point to must outlive the lines. Drawing reads that item data back to
 * choose each line's picture.
 */
#include "ui/viewcore/font_combo.h"

#include <algorithm>

#include "pal/fonts/system_fonts.h"
#include "pal/gdi/icons.h"
#include "pal/qt_wnd/icon_resources.h"
#include "pal/qt_wnd/system_colors.h"
#include "pal/qt_wnd/text_extent.h"
#include "ui/app/menu_tables.h"
#include "ui/viewcore/screen.h"

IMPLEMENT_DYNAMIC(CTableCombo, CComboBox)
IMPLEMENT_DYNAMIC(CFontCombo, CTableCombo)

CTableCombo::CTableCombo() = default;
CTableCombo::~CTableCombo() = default;

std::unique_ptr<CTable> CTableCombo::LoadTable(const std::string& path, int flag, unsigned* cause) {
  auto table = std::make_unique<CTable>();
  if (table->Load(path, flag, cause) == 0) return nullptr;
  return table;
}

// The new table is loaded into a local first, so a failed load leaves both the old table and the
// lines pointing into it intact.
int CTableCombo::FillFromTable(const std::string& path, const std::string& selection, int flag, unsigned* cause) {
  std::unique_ptr<CTable> table = LoadTable(path, flag, cause);
  if (!table) return 0;
  // The lines point into the table: the old lines go with the old table.
  ResetContent();
  table_ = std::move(table);
  int chosen = -1;
  for (const auto& menu : table_->Menus()) {
    for (const auto& item : menu->Entries()) {
      CEntry* entry = item->AsEntry();
      if (entry == nullptr || !item->IsEntry()) continue;
      const std::string text = item->GetName();
      const int line = AddString(text);
      if (line < 0) continue;
      SetItemData(line, reinterpret_cast<DWORD_PTR>(entry));
      // The first match wins, so a duplicate text further down does not move the selection; an
      // empty selection text selects nothing.
      if (chosen < 0 && !selection.empty() && text == selection) chosen = line;
    }
  }
  if (chosen >= 0) SetCurSel(chosen);
  return 1;
}

// The entry belongs to table_, so the pointer lasts until the next successful fill or the end of
// the combo.
CEntry* CTableCombo::GetSelectedEntry() const {
  const int line = GetCurSel();
  if (line < 0) return nullptr;
  return reinterpret_cast<CEntry*>(GetItemData(line));
}

CFontCombo::CFontCombo(double dpiScale) : dpiScale_(dpiScale) {}

// Neither the visible lines nor the selection change here; the names show after the next Fill.
// They are appended, so tables loaded one after another add up until Clear.
int CFontCombo::FillFromTable(const std::string& path, const std::string&, int flag, unsigned* cause) {
  std::unique_ptr<CTable> table = LoadTable(path, flag, cause);
  if (!table) return 0;
  table_ = std::move(table);
  for (const auto& menu : table_->Menus())
    for (const auto& item : menu->Entries())
      if (item->IsEntry() && item->AsEntry() != nullptr) names_.push_back(item->GetName());
  return 1;
}

// The lines go before the records they point to. The window check lets the gathered lists be
// cleared before the combo has a window.
void CFontCombo::Clear() {
  if (GetSafeHwnd() != nullptr) ResetContent();
  fonts_.clear();
  names_.clear();
}

// Duplicates are not looked for, so callers ask HasFont first. Each record has its own heap block,
// which keeps its address valid for the lines when the vector grows or is sorted.
void CFontCombo::AddFont(const std::string& name, int regular, int italic, int bold, int boldItalic, int group) {
  auto record = std::make_unique<FontRecord>();
  record->name = name;
  record->styles[0] = regular;
  record->styles[1] = italic;
  record->styles[2] = bold;
  record->styles[3] = boldItalic;
  record->group = group;
  fonts_.push_back(std::move(record));
}

bool CFontCombo::HasFont(const std::string& name) const {
  return std::any_of(fonts_.begin(), fonts_.end(), [&](const auto& record) { return record->name == name; });
}

void CFontCombo::MergeFontStyles(const std::string& name, int regular, int italic, int bold, int boldItalic) {
  const int given[4] = {regular, italic, bold, boldItalic};
  for (auto& record : fonts_) {
    if (record->name != name) continue;
    // Styles are joined and reduced to 0 or 1: held {1,0,0,0} with given {0,0,1,0} becomes
    // {1,0,1,0}. The group stays as AddFont set it.
    for (int i = 0; i < 4; ++i) record->styles[i] = (record->styles[i] != 0 || given[i] != 0) ? 1 : 0;
  }
}

bool FontRecordBefore(const FontRecord& a, const FontRecord& b) {
  if (a.group != b.group) return a.group > b.group;
  const bool aVertical = !a.name.empty() && a.name[0] == '@';
  const bool bVertical = !b.name.empty() && b.name[0] == '@';
  // Within one group "Beta" comes before "@Alpha", since the at sign is weighed before the name.
  // The name comparison that follows is by character code, so capitals precede small letters.
  if (aVertical != bVertical) return bVertical;
  return a.name < b.name;
}

void CFontCombo::Fill(bool withFonts, bool withNames, unsigned codePage) {
  ResetContent();
  // Sorting moves the owning pointers and not the records, so record addresses stay the same.
  std::stable_sort(fonts_.begin(), fonts_.end(),
                   [](const auto& a, const auto& b) { return FontRecordBefore(*a, *b); });
  std::stable_sort(names_.begin(), names_.end());
  if (withFonts) {
    for (const auto& record : fonts_) {
      const int line = AddString(record->name);
      if (line >= 0) SetItemData(line, reinterpret_cast<DWORD_PTR>(record.get()));
    }
  }
  if (withNames && codePage == 1252) {
    for (const auto& name : names_) {
      const int line = AddString(name);
      // The value -1 marks a line without a font record; Paint tests for it before treating the
      // data as a pointer.
      if (line >= 0) SetItemData(line, static_cast<DWORD_PTR>(-1));
    }
  }
}

void CFontCombo::MeasureItem(MEASUREITEMSTRUCT* measure) {
  if (measure != nullptr) measure->itemHeight = static_cast<UINT>(ScaleByDpi(dpiScale_, 14));
}

void CFontCombo::DrawItem(DRAWITEMSTRUCT* draw) {
  // An item id of all ones means there is no line to draw, as in an empty combo.
  if (draw == nullptr || draw->hDC == nullptr || draw->itemID == 0xFFFFFFFFu) return;
  pal::Dc& dc = *pal::DcFromHandle(draw->hDC);
  const bool selected = (draw->itemState & pal::ODS_SELECTED) != 0;
  // A full draw paints the normal colours first, and a selected line is then painted over in the
  // highlight colours. A change of selection alone skips the first pass, and a line losing the
  // selection is repainted normally by the last test.
  if (draw->itemAction & pal::ODA_DRAWENTIRE)
    Paint(dc, *draw, pal::GetSysColor(pal::COLOR_WINDOWTEXT), pal::GetSysColor(pal::COLOR_WINDOW));
  if (selected && (draw->itemAction & (pal::ODA_DRAWENTIRE | pal::ODA_SELECT))) {
    Paint(dc, *draw, pal::GetSysColor(pal::COLOR_HIGHLIGHTTEXT), pal::GetSysColor(pal::COLOR_HIGHLIGHT));
    return;
  }
  if (!selected && (draw->itemAction & pal::ODA_SELECT))
    Paint(dc, *draw, pal::GetSysColor(pal::COLOR_WINDOWTEXT), pal::GetSysColor(pal::COLOR_WINDOW));
}

void CFontCombo::Paint(pal::Dc& dc, const DRAWITEMSTRUCT& draw, COLORREF text, COLORREF background) {
  const int line = static_cast<int>(draw.itemID);
  if (line < 0 || line >= GetCount()) return;
  const std::string label = GetLBText(line);
  if (label.empty()) return;
  const int previousMode = dc.SetBkMode(pal::TRANSPARENT);
  RECT area = draw.rcItem;
  // The picture's strip, 18 pixels at scale 1, is left out of the fill, so the highlight begins
  // beside the picture.
  area.left += ScaleByDpi(dpiScale_, 18);
  (void)dc.FillRect(area, pal::CreateSolidBrush(background));
  const COLORREF previousText = dc.SetTextColor(text);
  const std::u16string wide = pal::windowTextUtf16(label);
  // Top left, as the list's text format asks.
  (void)dc.TextOutW(area.left, area.top, wide.c_str(), static_cast<int>(wide.size()));
  (void)dc.SetTextColor(previousText);
  const DWORD_PTR data = draw.itemData;
  UINT icon = kFontIcon;
  // This test must come first, because -1 is not zero and would otherwise be dereferenced as a
  // record in the next branch.
  if (data == static_cast<DWORD_PTR>(-1))
    icon = kNameIcon;
  else if (data != 0 && reinterpret_cast<const FontRecord*>(data)->group != 0)
    icon = kPreferredFontIcon;
  if (HICON picture = pal::LoadIconResource(icon))
    (void)pal::DrawIconEx(dc, draw.rcItem.left, draw.rcItem.top, picture, 16, 16, 0, nullptr, pal::DI_NORMAL);
  (void)dc.SetBkMode(previousMode);
}

void EnumerateTrueTypeFonts(CFontCombo& combo) {
  for (const pal::fonts::ListedFont& face : pal::fonts::listTrueTypeFaces()) {
    int styles[4] = {0, 0, 0, 0};
    // Styles 1 to 4 map to slots 0 to 3, so style 3 gives {0,0,1,0}, the bold slot. Clamping keeps
    // the index in range: 0 counts as regular and 7 as bold italic.
    styles[std::clamp(face.style, 1, 4) - 1] = 1;
    if (combo.HasFont(face.family))
      combo.MergeFontStyles(face.family, styles[0], styles[1], styles[2], styles[3]);
    else
      combo.AddFont(face.family, styles[0], styles[1], styles[2], styles[3], 1);
  }
}
