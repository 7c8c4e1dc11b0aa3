#pragma once
// The font families a dialog offers: a list of face names with three style
// flags each, filled by a callback of the platform's font-family enumeration.
#include <array>
#include <string>
#include <vector>

// The families' face names with their style flags (regular-and-all, bold,
// italic as the enumeration reports them) and whether the face uses the
// Shift-JIS character set.
class FontList {
 public:
  struct Entry {
    std::string faceName;
    std::array<bool, 3> styles{};
    int kind = 1;
    bool shiftJis = false;
  };
  void Add(const std::string& faceName, bool first, bool second, bool third, int kind, bool shiftJis);
  bool Find(const std::string& faceName) const;
  void SetStyles(const std::string& faceName, bool first, bool second, bool third, int kind);
  const std::vector<Entry>& entries() const { return entries_; }

 private:
  std::vector<Entry> entries_;
};

// What the enumeration reports of one family.
struct FontFamilyInfo {
  std::string faceName;
  int charSet = 0;  // 0 ANSI, 128 Shift-JIS
  bool italic = false;
  bool bold = false;
};

inline constexpr int kTrueTypeFontType = 4;
inline constexpr int kShiftJisCharSet = 128;
inline constexpr int kJapaneseCodePage = 932;

// Enumeration callback: takes only TrueType families; on the Japanese code
// page only the character sets 0 and 128 (128 marks the face as Shift-JIS).
// The style flags are all true for a family that reports both italic and
// bold or neither, (false, false, true) for italic only and (false, true,
// false) for bold only. A face already listed gets the flags; a new one is
// added with them. Always answers 1 so that the enumeration goes on.
int AddFontFamilyToList(const FontFamilyInfo& family, int fontType, FontList& list, int codePage);
