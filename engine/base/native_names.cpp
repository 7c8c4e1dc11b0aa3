/*
 * Takes file names apart and derives version numbers. The native test compares the last four
 * bytes, while extensionOf searches for the last dot and serves the other two strip functions for
 * extensions. That search and stripDirectory share lastCharacter, which steps by whole UTF-8
 * sequences.
 */
#include "engine/base/native_names.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/strings.h"

namespace engine {

bool hasNativeExtension(std::string_view name) {
  // A bare ".xrq" passes, and stripNativeExtension then returns an empty string.
  if (name.size() < 4) return false;
  std::string tail(name.substr(name.size() - 4));
  for (char& c : tail) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return tail == ".XRQ" || tail == ".MFG";
}

std::string stripNativeExtension(std::string_view name) {
  return std::string(hasNativeExtension(name) ? name.substr(0, name.size() - 4) : name);
}

namespace {

std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// The byte position of the last character the test accepts, -1 when none;
// the text is walked by UTF-8 sequences.
template <typename Accept>
int lastCharacter(std::string_view text, Accept accept) {
  int found = -1;
  for (size_t i = 0; i < text.size();) {
    if (accept(text[i])) found = static_cast<int>(i);
    // The loop needs a length of at least 1 to advance, even on a stray byte.
    i += static_cast<size_t>(platform::utf8SequenceLength(static_cast<unsigned char>(text[i])));
  }
  return found;
}

}  // namespace

int extensionOf(const char* path, std::string& out) {
  out.clear();
  if (path == nullptr) return -1;
  const std::string_view text(path);
  const int dot = lastCharacter(text, [](char c) { return c == '.'; });
  // A leading dot starts no extension: ".abc" returns 0 with out empty, "a.b.c" returns 3 with
  // ".c".
  if (dot > 0) out.assign(text.substr(static_cast<size_t>(dot)));
  return dot;
}

void stripExtension(std::string& path) {
  std::string extension;
  const int dot = extensionOf(path.c_str(), extension);
  if (dot > 0) path.erase(static_cast<size_t>(dot));
}

std::string stripDocumentExtension(std::string_view path) {
  std::string out(path);
  std::string extension;
  const int dot = extensionOf(out.c_str(), extension);
  const std::string e = upper(extension);
  if (dot > 0 && (e == ".XRQ" || e == ".MFG" || e == ".X3Q" || e == ".CTL" || e == ".XCQ"))
    out.erase(static_cast<size_t>(dot));
  return out;
}

bool stripDirectory(std::string& path) {
  // Only after a leading '@' does a colon separate: "@dev:name" becomes "name", while "a:b" stays
  // whole.
  const bool device = !path.empty() && path[0] == '@';
  const int cut = lastCharacter(path, [device](char c) { return c == '\\' || c == '/' || (device && c == ':'); });
  if (cut < 0) return false;
  path.erase(0, static_cast<size_t>(cut) + 1);
  return true;
}

int engineBuildVersion(char (&date)[10]) {
  // Blank-padded to ten bytes with no terminator added, so treat date as a fixed-width field.
  std::memset(date, ' ', sizeof date);
  std::memcpy(date, kEngineBuildDate, std::min(sizeof date, std::strlen(kEngineBuildDate)));
  // Skips the first character, so the text must not be empty; "V12.3" gives 12.
  const char* p = kEngineVersionText + 1;
  while (*p && !std::isdigit(static_cast<unsigned char>(*p))) ++p;
  int number = 0;
  for (; std::isdigit(static_cast<unsigned char>(*p)); ++p) number = number * 10 + (*p - '0');
  return number;
}

int16_t engineVersionNumber(int programVersionCode) {
  // 25 gives 4250; codes above 2876 exceed the 16-bit range.
  return static_cast<int16_t>(programVersionCode * 10 + 4000);
}

}  // namespace engine
