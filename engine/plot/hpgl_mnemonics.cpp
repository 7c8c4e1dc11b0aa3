/*
 * Finds a two-character HPGL mnemonic by binary search over a sorted constant table, after folding
 * letter case, and supplies the DXF interface name.
 */
#include "engine/plot/hpgl_mnemonics.h"

#include <array>
#include <cctype>

namespace engine {

namespace {

// "OH" is listed twice, as in the table the halving search was made for.
constexpr std::array<const char*, kHpglMnemonicCount> kMnemonics = {
    "\x1b.", "%0", "&L", "AA", "AF", "AH", "AP", "AR", "AS", "BL", "CA", "CC", "CI", "CM", "CP",
    "CS",    "CT", "DC", "DF", "DI", "DL", "DP", "DR", "DS", "DT", "EA", "EC", "EP", "ER", "ES",
    "EW",    "FP", "FR", "FS", "FT", "GP", "IM", "IN", "IP", "IV", "IW", "LB", "LO", "LT", "NR",
    "OA",    "OC", "OD", "OE", "OF", "OH", "OH", "OI", "OL", "OO", "OP", "OS", "OT", "OW", "PA",
    "PB",    "PD", "PG", "PM", "PR", "PS", "PT", "PU", "PW", "RA", "RO", "RR", "SA", "SC", "SG",
    "SI",    "SL", "SM", "SP", "SR", "SS", "TL", "UC", "UF", "VS", "WG", "WU", "XT", "YT",
};

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

// Takes an unsigned char because toupper is undefined for negative values other than EOF.
// Characters that are not letters, such as ESC, pass unchanged.
int code(unsigned char c) { return std::toupper(c); }

}  // namespace

int findHpglMnemonic(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && isLineEnd(text[i])) ++i;
  if (i >= text.size()) return -1;
  const int a = code(static_cast<unsigned char>(text[i++]));
  while (i < text.size() && isLineEnd(text[i])) ++i;
  if (i >= text.size()) return -1;
  const int b = code(static_cast<unsigned char>(text[i]));

  // The search relies on kMnemonics staying sorted by first, then second character, as unsigned
  // codes. For "OH" the midpoints run 44, 66, 55, 49, 52, 50, so the duplicate at 51 is never
  // returned. When lo passes hi, the pair is absent.
  int lo = 0;
  int hi = kHpglMnemonicCount - 1;
  while (lo <= hi) {
    const int mid = (lo + hi) / 2;
    const int ma = static_cast<unsigned char>(kMnemonics[mid][0]);
    const int mb = static_cast<unsigned char>(kMnemonics[mid][1]);
    const int cmp = a != ma ? a - ma : b - mb;
    if (cmp == 0) return mid;
    if (cmp < 0) {
      hi = mid - 1;
    } else {
      lo = mid + 1;
    }
  }
  return -1;
}

void dxfInterfaceName(std::string& out) { out = "DXFc"; }

}  // namespace engine
