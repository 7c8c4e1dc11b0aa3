#include "engine/files/hpgl_scanner.h"

#include "engine/plot/hpgl_mnemonics.h"

namespace engine {

namespace {

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

void skipSeparators(std::string_view in, std::size_t& pos) {
  while (pos < in.size() && (isLineEnd(in[pos]) || in[pos] == ' ' || in[pos] == ';')) ++pos;
}

// Past the two characters of a mnemonic, line ends before each skipped.
void skipMnemonic(std::string_view in, std::size_t& pos) {
  for (int k = 0; k < 2; ++k) {
    while (pos < in.size() && isLineEnd(in[pos])) ++pos;
    if (pos < in.size()) ++pos;
  }
}

bool mnemonicAt(std::string_view in, std::size_t pos) {
  return pos < in.size() && findHpglMnemonic(in.substr(pos)) >= 0;
}

}  // namespace

int scanHpglCommand(std::string_view in, std::size_t& pos, std::string& text, char terminator) {
  text.clear();
  skipSeparators(in, pos);
  const int index = pos < in.size() ? findHpglMnemonic(in.substr(pos)) : -1;
  skipMnemonic(in, pos);

  if (index == kHpglDeviceControl) {
    if (pos < in.size() && (in[pos] == 'I' || in[pos] == 'N')) {
      const std::size_t colon = in.find(':', pos);
      pos = colon == std::string_view::npos ? in.size() : colon + 1;
      if (pos < in.size() && (in[pos] == ';' || mnemonicAt(in, pos))) ++pos;
    } else {
      while (pos < in.size() && in[pos] != ';' && !mnemonicAt(in, pos)) ++pos;
    }
    return index;
  }

  if (index == kHpglLabel) {
    while (pos < in.size() && in[pos] != terminator) {
      if (!isLineEnd(in[pos]) && text.size() < kHpglTextLimit) text += in[pos];
      ++pos;
    }
    if (pos < in.size()) ++pos;  // past the terminator
    return index;
  }

  while (pos < in.size() && (isLineEnd(in[pos]) || in[pos] == ' ' || in[pos] == ';')) ++pos;
  if (mnemonicAt(in, pos)) return index;
  while (pos < in.size() && in[pos] != ';' && text.size() < kHpglTextLimit && !mnemonicAt(in, pos)) {
    if (!isLineEnd(in[pos])) text += in[pos] == ',' ? ' ' : in[pos];
    ++pos;
  }
  while (pos < in.size() && (isLineEnd(in[pos]) || in[pos] == ';')) ++pos;
  return index;
}

}  // namespace engine
