#include "ui/app/font_family_list.h"

#include <algorithm>

void FontList::Add(const std::string& faceName, bool first, bool second, bool third, int kind, bool shiftJis) {
  entries_.push_back(Entry{faceName, {first, second, third}, kind, shiftJis});
}

bool FontList::Find(const std::string& faceName) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.faceName == faceName; });
}

void FontList::SetStyles(const std::string& faceName, bool first, bool second, bool third, int kind) {
  for (Entry& e : entries_)
    if (e.faceName == faceName) {
      e.styles = {first, second, third};
      e.kind = kind;
      return;
    }
}

int AddFontFamilyToList(const FontFamilyInfo& family, int fontType, FontList& list, int codePage) {
  if ((fontType & kTrueTypeFontType) == 0) return 1;
  bool shiftJis = false;
  if (codePage == kJapaneseCodePage) {
    if (family.charSet != 0 && family.charSet != kShiftJisCharSet) return 1;
    shiftJis = family.charSet == kShiftJisCharSet;
  }
  bool first = true, second = true, third = true;
  if (family.italic && !family.bold) first = second = false;
  if (family.bold && !family.italic) first = third = false;
  if (list.Find(family.faceName))
    list.SetStyles(family.faceName, first, second, third, 1);
  else
    list.Add(family.faceName, first, second, third, 1, shiftJis);
  return 1;
}
