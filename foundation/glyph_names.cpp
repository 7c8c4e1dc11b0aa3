// Glyph names: the maps between font glyph names and UTF-16 characters that
// the hub encoding answers from, built once from the built-in glyph list,
// and the compatibility map built beside them.
#include <cstdint>
#include <cstring>

#include "foundation/arrays.h"
#include "foundation/buffer.h"
#include "foundation/character.h"
#include "foundation/encoding.h"
#include "foundation/encoding_tables.h"
#include "foundation/hash_map.h"
#include "foundation/strings.h"

namespace foundation {

namespace {

using NameToCharacter = GHashMap<GBuffer, GCharacter>;
using CharacterToName = GHashMap<GCharacter, GBuffer>;
using CharacterToNames = GHashMap<GCharacter, GArray<GBuffer>>;
using Compatibility = GHashMap<GCharacter, GCharacter>;

// Null until InitGlyphTables and again after ReleaseGlyphTables; this pointer doubles as the sign
// that the maps are built. A listed character sits in gCharacterToName while it has one name and
// moves to gCharacterToNames at its second, so it is never left in both.
NameToCharacter* gNameToCharacter = nullptr;
CharacterToName* gCharacterToName = nullptr;
CharacterToNames* gCharacterToNames = nullptr;
Compatibility* gCompatibility = nullptr;

constexpr char kUniPrefix[] = "uni";
constexpr uint8_t kLigatureSeparator = '_';

GCharacter characterOfValue(uint32_t value) {
  if (value < 0x10000) return GCharacter::FromUnit(static_cast<uint16_t>(value));
  // A larger value is taken as two packed UTF-16 units, high half first, not as a code point:
  // 0x00410301 gives 0x0041 and 0x0301.
  return GCharacter::FromInteger(value, 4);
}

// "a" followed only by decimal digits, and "a" alone.
bool dingbatStyle(const GBuffer& name) {
  if (name.Length() < 1 || name.Data()[0] != 'a') return false;
  for (int32_t i = 1; i < name.Length(); ++i)
    if (name.Data()[i] < '0' || name.Data()[i] > '9') return false;
  return true;
}

// Whether n is preferred to e as the first name of a character.
bool ranksAbove(const GBuffer& n, const GBuffer& e) {
  const bool nd = dingbatStyle(n);
  const bool ed = dingbatStyle(e);
  // A plain name beats a digit-style one whatever the lengths, so "space" ranks above "a12".
  // Within one style the shorter wins, and a tie keeps e.
  if (ed && !nd) return true;
  if (nd == ed) return n.Length() < e.Length();
  return false;
}

// Reads "20AC" as 0x2, 0x20, 0x20A, 0x20AC. After a false answer value holds only a partial
// result. Callers pass at most six digits, so the shifts lose nothing.
bool hexValue(const uint8_t* digits, int32_t count, uint32_t& value) {
  value = 0;
  for (int32_t i = 0; i < count; ++i) {
    const uint8_t d = digits[i];
    uint32_t v;
    if (d >= '0' && d <= '9')
      v = d - '0';
    else if (d >= 'A' && d <= 'F')
      v = d - 'A' + 10;
    else if (d >= 'a' && d <= 'f')
      v = d - 'a' + 10;
    else
      return false;
    value = (value << 4) | v;
  }
  return true;
}

const GCharacter* lookUpName(const GBuffer& name) {
  return gNameToCharacter ? gNameToCharacter->Find(name) : nullptr;
}

void buildCompatibilityMap() {
  gCompatibility = new Compatibility(675);
  for (const auto& row : tables::kCompatibilityMap) {
    // A non-zero second unit makes a value of two units, the first in the high half.
    GCharacter value = row.second ? GCharacter::FromInteger((uint32_t{row.first} << 16) | row.second, 4)
                                  : GCharacter::FromUnit(row.first);
    gCompatibility->Insert(GCharacter::FromUnit(row.character), value);
  }
}

void buildGlyphMaps() {
  gNameToCharacter = new NameToCharacter(4650);
  gCharacterToName = new CharacterToName(4068);
  gCharacterToNames = new CharacterToNames(581);
  for (const tables::GlyphRow* row = tables::kGlyphList; row->name; ++row) {
    const GCharacter c = characterOfValue(row->value);
    const GBuffer n(row->name);
    gNameToCharacter->Insert(n, c);
    if (const GBuffer* e = gCharacterToName->Find(c)) {
      GArray<GBuffer> both;
      if (ranksAbove(n, *e)) {
        both.Append(n);
        both.Append(*e);
      } else {
        both.Append(*e);
        both.Append(n);
      }
      gCharacterToNames->Insert(c, both);
      // e points into the entry erased here, so both must hold its copy by now. Without the erase
      // GetGlyphNames would stop at the single name and never reach the list.
      gCharacterToName->Erase(c);
    } else if (GArray<GBuffer>* list = gCharacterToNames->Find(c)) {
      // Only the front place is ranked; the others are not sorted. "space", "a1" and "sp",
      // arriving in that order, end as "sp", "space", "a1".
      if (ranksAbove(n, (*list)[0]))
        list->Insert(0, n);
      else
        list->Append(n);
    } else {
      gCharacterToName->Insert(c, n);
    }
  }
}

}  // namespace

void GUnicodeEncoding::InitGlyphTables() {
  if (gNameToCharacter) return;
  tables::BuildReverseTables();
  try {
    buildCompatibilityMap();
    buildGlyphMaps();
  } catch (...) {
    // Without this, gNameToCharacter could stay set after a failed build, and the next call would
    // return at once with incomplete maps.
    ReleaseGlyphTables();
    throw;
  }
}

void GUnicodeEncoding::ReleaseGlyphTables() {
  // Each pointer is nulled after its delete, so the call may be repeated or follow a partial
  // build, and later lookups find nothing.
  delete gCompatibility;
  gCompatibility = nullptr;
  delete gNameToCharacter;
  gNameToCharacter = nullptr;
  delete gCharacterToName;
  gCharacterToName = nullptr;
  delete gCharacterToNames;
  gCharacterToNames = nullptr;
}

void GUnicodeEncoding::GetGlyphNames(const GCharacter& character, GArray<GBuffer>& names) const {
  names.Clear();
  // Length counts bytes, so a character of two UTF-16 units gets no names here, even when the maps
  // hold it.
  if (character.Length() != 1 && character.Length() != 2) return;
  if (!gCharacterToName) return;
  if (const GBuffer* one = gCharacterToName->Find(character)) {
    names.Append(*one);
    return;
  }
  if (const GArray<GBuffer>* several = gCharacterToNames->Find(character)) names = *several;
}

bool GUnicodeEncoding::GetGlyphName(const GCharacter& character, GBuffer& name) const {
  name.Clear();
  GArray<GBuffer> names;
  GetGlyphNames(character, names);
  if (names.IsEmpty()) return false;
  name = names[0];
  return true;
}

void GUnicodeEncoding::GetCharacterForGlyphName(const GBuffer& name, GCharacter& out) const {
  out.Clear();
  if (const GCharacter* known = lookUpName(name)) {
    out = *known;
    return;
  }
  if (ParseUnicodeGlyphName(name, out) || ParseLigatureGlyphName(name, out)) return;
  // The search starts at 1 so that the leading dot of ".notdef" is not taken for a suffix.
  // "f_i.alt" is first tried whole, with "i.alt" as a component, and then again as "f_i".
  const int32_t stop = name.FindByte('.', 1);
  if (stop > 0) {
    const GBuffer base = name.Mid(0, stop);
    if (const GCharacter* known = lookUpName(base)) {
      out = *known;
      return;
    }
    if (ParseLigatureGlyphName(base, out)) return;
  }
  out.Clear();
}

bool GUnicodeEncoding::ParseUnicodeGlyphName(const GBuffer& name, GCharacter& out) {
  const uint8_t* d = name.Data();
  const int32_t n = name.Length();
  uint32_t value = 0;
  bool read = false;
  // "uni" takes exactly four digits, a plain "u" four to six: "uni20AC" gives 0x20AC and "u1F600"
  // gives 0x1F600. The length tests also keep the reads of d inside the name.
  if (n == 7 && std::memcmp(d, kUniPrefix, 3) == 0) {
    read = hexValue(d + 3, 4, value);
  } else if (n >= 5 && n <= 7 && d[0] == 'u') {
    read = hexValue(d + 1, n - 1, value);
  }
  GCharacter parsed;
  // Six digits can exceed the range of code points, so SetCodePoint has the last word on the
  // value.
  if (!read || !parsed.SetCodePoint(value)) {
    out.Clear();
    return false;
  }
  out = parsed;
  return true;
}

bool GUnicodeEncoding::ParseLigatureGlyphName(const GBuffer& name, GCharacter& out) {
  out.Clear();
  if (name.FindByte(kLigatureSeparator, 0) < 0) return false;
  GBuffer joined;
  for (int32_t i = 0; i < name.Length(); ++i)
    if (name.Data()[i] != kLigatureSeparator) joined.AppendByte(name.Data()[i]);
  // The joined spelling comes first: "f_i" takes the character listed for "fi", if there is one,
  // before being built from "f" and "i".
  if (const GCharacter* known = lookUpName(joined)) {
    out = *known;
    return true;
  }
  GBuffer units;
  int32_t start = 0;
  // The last component has no separator after it: end becomes the length and start then moves past
  // it, ending the loop. Empty components, as in "f__i", are skipped, and one unknown component
  // fails the whole name.
  while (start <= name.Length()) {
    int32_t end = name.FindByte(kLigatureSeparator, start);
    if (end < 0) end = name.Length();
    if (end > start) {
      const GBuffer component = name.Mid(start, end - start);
      GCharacter part;
      if (const GCharacter* known = lookUpName(component))
        part = *known;
      else if (!ParseUnicodeGlyphName(component, part))
        return false;
      units.Append(part);
    }
    start = end + 1;
  }
  // The units of all components must fit in one character; two components of one unit each, as in
  // "T_h", need four bytes.
  if (units.Length() > GCharacter::kLongestCharacter) return false;
  out.SetBytes(units.Data(), units.Length());
  return true;
}

bool GUnicodeEncoding::GetCompatibilityCharacter(const GCharacter& character, GCharacter& out) const {
  if (!gCompatibility) return false;
  const GCharacter* mapped = gCompatibility->Find(character);
  // A false answer leaves out untouched.
  if (!mapped) return false;
  out = *mapped;
  return true;
}

}  // namespace foundation
