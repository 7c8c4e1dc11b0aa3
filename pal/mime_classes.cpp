/*
 * Answers registry-style class lookups by reading the MIME database files afresh on each call,
 * with no cache. A name starting with "." goes through the globs2 pattern lists to a type name;
 * other names are taken as type names and lead to that type's XML file. Both paths walk the same
 * folder list, and the first folder with an answer hides the later ones. Type names are checked
 * before they become part of a file path, and text is UTF-16 outside but UTF-8 within.
 */
#include "pal/mime_classes.h"

#include <unicode/unistr.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace pal {

namespace {

// The description files are small; a larger one is not read.
constexpr std::streamsize kLargestTypeFile = 1 << 20;

// The order is the precedence: the user's folder comes first, then the system folders as listed.
// Relative entries are skipped, so the current folder never affects a lookup. HOME serves only
// when XDG_DATA_HOME holds no absolute path.
std::vector<std::string> mimeFolders() {
  std::vector<std::string> folders;
  const char* home = std::getenv("XDG_DATA_HOME");
  if (home != nullptr && *home == '/') {
    folders.push_back(std::string(home) + "/mime");
  } else if (const char* user = std::getenv("HOME"); user != nullptr && *user == '/') {
    folders.push_back(std::string(user) + "/.local/share/mime");
  }
  const char* dirs = std::getenv("XDG_DATA_DIRS");
  std::string list = dirs != nullptr && *dirs != '\0' ? dirs : "/usr/local/share:/usr/share";
  std::stringstream parts(list);
  std::string part;
  while (std::getline(parts, part, ':')) {
    if (!part.empty() && part[0] == '/') folders.push_back(part + "/mime");
  }
  return folders;
}

std::string utf8(const std::u16string& text) {
  std::string out;
  icu::UnicodeString(text.data(), static_cast<int32_t>(text.size())).toUTF8String(out);
  return out;
}

std::u16string utf16(const std::string& text) {
  const icu::UnicodeString u = icu::UnicodeString::fromUTF8(text);
  // The length is passed because the ICU buffer need not end in NUL.
  return std::u16string(reinterpret_cast<const char16_t*>(u.getBuffer()), static_cast<size_t>(u.length()));
}

// Folds only A to Z, whatever the locale; the bytes of non-ASCII characters stay as they are and
// must match exactly.
std::string lowerAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// A type name: media "/" subtype of plain characters, so it names a file
// inside the database and nothing else.
bool isTypeName(const std::string& name) {
  const size_t slash = name.find('/');
  if (slash == std::string::npos || slash == 0 || slash + 1 == name.size()) return false;
  if (name.find('/', slash + 1) != std::string::npos || name[0] == '.' || name[slash + 1] == '.') return false;
  for (char c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                       c == '+' || c == '-' || c == '.' || c == '_';
    if (!plain) return false;
  }
  return name.find("..") == std::string::npos;
}

// The type whose pattern "*.ext" of greatest weight takes the extension.
bool typeOfExtension(const std::string& extension, std::string& type) {
  // Wildcards are refused because the extension is compared as literal text, never as a pattern.
  if (extension.empty() || extension.find_first_of("*?[/") != std::string::npos) return false;
  const std::string lower = lowerAscii(extension);
  for (const std::string& folder : mimeFolders()) {
    std::ifstream globs(folder + "/globs2");
    if (!globs) continue;
    int bestWeight = -1;
    std::string line;
    while (std::getline(globs, line)) {
      if (line.empty() || line[0] == '#') continue;
      // weight:type:pattern[:flags]
      const size_t first = line.find(':');
      // For "50:application/pdf:*.pdf" the colons are at 2 and 18, which gives weight 50, the type
      // between them and the tail "pdf".
      const size_t second = first == std::string::npos ? first : line.find(':', first + 1);
      if (second == std::string::npos) continue;
      const size_t third = line.find(':', second + 1);
      const std::string pattern = line.substr(second + 1, third == std::string::npos ? third : third - second - 1);
      const bool caseSensitive = third != std::string::npos && line.find("cs", third) != std::string::npos;
      if (pattern.size() < 3 || pattern[0] != '*' || pattern[1] != '.') continue;
      const std::string tail = pattern.substr(2);
      if (tail.find_first_of("*?[") != std::string::npos) continue;
      if (caseSensitive ? tail != extension : lowerAscii(tail) != lower) continue;
      const int weight = std::atoi(line.substr(0, first).c_str());
      // Strictly greater, so among equal weights the earliest line stays.
      if (weight > bestWeight) {
        bestWeight = weight;
        type = line.substr(first + 1, second - first - 1);
      }
    }
    // Weights compete only within one folder: a match here ends the search, even when its type
    // name is then refused.
    if (bestWeight >= 0) return isTypeName(type);
  }
  return false;
}

// Decodes in a single pass, so "&amp;lt;" becomes "&lt;" and is not decoded again. An unknown
// entity keeps its "&" and passes through unchanged.
std::string unescapeXml(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '&') {
      out += text[i];
      continue;
    }
    static const struct {
      const char* entity;
      char value;
    } kEntities[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    bool known = false;
    for (const auto& e : kEntities) {
      const size_t n = std::char_traits<char>::length(e.entity);
      if (text.compare(i, n, e.entity) == 0) {
        out += e.value;
        // The loop's own increment steps over the entity's last character.
        i += n - 1;
        known = true;
        break;
      }
    }
    if (!known) out += '&';
  }
  return out;
}

// The first folder holding the type's file decides: when that file has no usable comment the
// answer is false, and later folders are not tried.
bool typeDescription(const std::string& type, std::string& out) {
  if (!isTypeName(type)) return false;
  for (const std::string& folder : mimeFolders()) {
    std::ifstream file(folder + "/" + type + ".xml", std::ios::binary);
    if (!file) continue;
    std::string body(static_cast<size_t>(kLargestTypeFile), '\0');
    file.read(body.data(), kLargestTypeFile);
    body.resize(static_cast<size_t>(file.gcount()));
    // The closing bracket is part of the search text, so a tag with an xml:lang attribute does not
    // match.
    const std::string open = "<comment>";
    const size_t start = body.find(open);
    if (start == std::string::npos) return false;
    const size_t end = body.find("</comment>", start);
    if (end == std::string::npos) return false;
    out = unescapeXml(body.substr(start + open.size(), end - start - open.size()));
    return !out.empty();
  }
  return false;
}

}  // namespace

bool mimeClassKeyExists(const std::u16string& name) {
  // A backslash would separate registry subkeys, and these keys have none.
  if (name.empty() || name.find(u'\\') != std::u16string::npos) return false;
  const std::string text = utf8(name);
  std::string type;
  if (text[0] == '.') return typeOfExtension(text.substr(1), type);
  std::string description;
  return isTypeName(text) && typeDescription(text, description);
}

// Writes out only on success. For example, ".pdf" can give "application/pdf", and passing that
// name back in gives its description.
bool mimeClassDefaultText(const std::u16string& name, std::u16string& out) {
  if (name.empty() || name.find(u'\\') != std::u16string::npos) return false;
  const std::string text = utf8(name);
  std::string value;
  if (text[0] == '.') {
    if (!typeOfExtension(text.substr(1), value)) return false;
  } else if (!typeDescription(text, value)) {
    return false;
  }
  out = utf16(value);
  return true;
}

}  // namespace pal
