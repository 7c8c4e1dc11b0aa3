/*
 * Parses, normalizes and edits paths held in a generic form with "/" separators, and converts them
 * to and from native "\" texts at the edges. The free functions do the parsing on UTF-16 units,
 * and the class methods feed them path_, the one piece of state. Edits cut or extend the units and
 * mostly go back through SetPath, which normalizes. Texts that start with a single "/" follow
 * POSIX rules throughout. Even const methods may re-encode path_ as Unicode in place, while a
 * normalization that changes something stores UTF-8.
 */
#include "foundation/path_name.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "foundation/encoding.h"
#include "foundation/exceptions.h"
#include "foundation/strings.h"

namespace foundation {

namespace {

constexpr char16_t kSlash = u'/';
constexpr char16_t kBackslash = u'\\';
constexpr char16_t kColon = u':';

// The long-path prefixes of native texts.
const std::u16string kLongPrefix = u"\\\\?\\";
const std::u16string kLongServerPrefix = u"\\\\?\\UNC";
constexpr size_t kLongPathThreshold = 247;

std::u16string unitsOf(const GString& text) {
  // A text without an encoding cannot be converted and reads as empty.
  if (text.Length() == 0 || text.Encoding() == nullptr) return {};
  GBuffer bytes;
  if (text.Encoding() == GEncoding::Unicode()) {
    // Text already in Unicode is borrowed, not converted; the units are copied out before text can
    // go away.
    bytes.Borrow(text.Data(), text.Length());
  } else {
    bytes = text.EncodeTo(GEncoding::Unicode());
  }
  std::u16string units(static_cast<size_t>(bytes.UnitCount()), u'\0');
  for (int32_t i = 0; i < bytes.UnitCount(); ++i) units[static_cast<size_t>(i)] = bytes.UnitAt(i);
  return units;
}

GString unicodeString(const std::u16string& units) {
  GBuffer bytes;
  bytes.Reserve(static_cast<int32_t>(units.size() * 2));
  for (char16_t unit : units) bytes.AppendUnit(unit);
  return GString(std::move(bytes), GEncoding::Unicode());
}

GString utf8String(const std::u16string& units) {
  return GString(unicodeString(units).EncodeTo(GEncoding::UTF8()), GEncoding::UTF8());
}

// Length of the root's name without its separator: 2 for "C:/x", 8 for "//server/share", 0 for
// "a/b". A longer text that ends in a colon counts whole.
int32_t rootNameLength(const std::u16string& u) {
  const size_t n = u.size();
  if (n >= 2 && u[1] == kColon) return 2;
  if (n >= 3 && u[0] == kSlash && u[1] == kSlash) {
    const size_t next = u.find(kSlash, 2);
    return static_cast<int32_t>(next == std::u16string::npos ? n : next);
  }
  if (n < 2) return 0;
  if (u[n - 1] == kColon) return static_cast<int32_t>(n);
  return 0;
}

// Tells whether a separator follows the root name: true for "C:/x", "/x" and "//server/", false
// for "C:x", "//server" and "a/b". Texts under three units are judged by their first unit alone.
bool hasRootSeparator(const std::u16string& u) {
  const size_t n = u.size();
  if (n >= 3) {
    if (u[1] == kColon) return u[2] == kSlash;
    if (u[0] == kSlash && u[1] != kSlash) return true;
    if (u[0] == kSlash && u[1] == kSlash) return u.find(kSlash, 2) != std::u16string::npos;
    return false;
  }
  if (n >= 1) return u[0] == kSlash;
  return false;
}

// A path in POSIX form: a single "/" first. It is absolute and its native
// form is the text itself.
bool isPosixForm(const std::u16string& u) { return !u.empty() && u[0] == kSlash && (u.size() == 1 || u[1] != kSlash); }

// An empty text is relative. "C:x" is not, although it lacks a root separator, because its drive
// is already fixed; Append therefore refuses it.
bool isRelative(const std::u16string& u) {
  const size_t n = u.size();
  if (n == 0) return true;
  if (isPosixForm(u)) return false;
  if (n < 2) return true;
  if (u[1] == kColon) return false;
  if (u[0] == kSlash && u[1] == kSlash) return false;
  return u[n - 1] != kColon;
}

// Gives 3 for "C:/x", 2 for "C:x", 9 for "//server/share", 1 for "/x" and 0 for "x".
int32_t rootLength(const std::u16string& u) { return rootNameLength(u) + (hasRootSeparator(u) ? 1 : 0); }

// Index of the last component, or -1 when there is none: 2 for "a/b" and for "C:x", 0 for "x", -1
// for "C:/".
int32_t lastComponentStart(const std::u16string& u) {
  const int32_t n = static_cast<int32_t>(u.size());
  if (n == 0) return -1;
  const size_t slash = u.rfind(kSlash);
  int32_t b;
  if (slash == std::u16string::npos) {
    const size_t colon = u.rfind(kColon);
    b = colon == std::u16string::npos ? 0 : static_cast<int32_t>(colon) + 1;
  } else {
    b = static_cast<int32_t>(slash) + 1;
    // In "//server" the last slash belongs to the root, so the server name is no component.
    if (slash == 1 && u[0] == kSlash) b = -1;
  }
  return b >= 0 && b < n ? b : -1;
}

// Keeps empty parts, so "a//b" gives "a", "", "b". The result has at least one part, even for an
// empty text.
std::vector<std::u16string> componentsOf(const std::u16string& rest) {
  std::vector<std::u16string> parts;
  size_t start = 0;
  for (;;) {
    const size_t slash = rest.find(kSlash, start);
    parts.push_back(rest.substr(start, slash == std::u16string::npos ? std::u16string::npos : slash - start));
    if (slash == std::u16string::npos) break;
    start = slash + 1;
  }
  return parts;
}

// A POSIX path reads as the system reads it: empty and "." components say
// nothing, ".." takes back the component before it and stays at the root,
// and names keep their trailing dots and spaces.
std::u16string normalizedPosix(const std::u16string& u, bool& changed) {
  std::vector<std::u16string> kept;
  for (const std::u16string& part : componentsOf(u.substr(1))) {
    if (part.empty() || part == u".") continue;
    if (part == u"..") {
      if (!kept.empty()) kept.pop_back();
      continue;
    }
    kept.push_back(part);
  }
  std::u16string out(1, kSlash);
  for (size_t k = 0; k < kept.size(); ++k) {
    if (k > 0) out += kSlash;
    out += kept[k];
  }
  // Comparing the result with the input finds any rewrite without tracking each rule:
  // "/a/./b/../c." becomes "/a/c.".
  changed = out != u;
  return changed ? out : u;
}

// The normal form of u; changed tells whether any rule rewrote it.
std::u16string normalized(const std::u16string& u, bool& changed) {
  changed = false;
  if (u.empty()) return u;
  if (isPosixForm(u)) return normalizedPosix(u, changed);
  // Only the text after the root is split, so no rule below can alter the root. "C:/a/./b./../c/"
  // has r 3 and ends as "C:/a/c".
  const size_t r = static_cast<size_t>(rootLength(u));
  std::vector<std::u16string> parts = componentsOf(u.substr(r));
  size_t i = 0;
  while (i < parts.size()) {
    std::u16string& part = parts[i];
    // Trailing spaces and dots are dropped one at a time. The loop stops at "." and "..", which
    // the tests below must still see.
    while (!part.empty() && part != u"." && part != u".." && (part.back() == u' ' || part.back() == u'.')) {
      part.pop_back();
      changed = true;
    }
    // A ".." removes itself and the name before it. It stays when it comes first or follows
    // another ".." or an empty part, so "../x" is kept.
    if (i > 0 && part == u".." && parts[i - 1] != u".." && !parts[i - 1].empty()) {
      parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(i - 1), parts.begin() + static_cast<std::ptrdiff_t>(i + 1));
      // The part that slid into the gap has not been examined yet, so i steps back to it.
      --i;
      changed = true;
    } else if (part == u".") {
      // i stays put because the next part moves into this place; the reference part must not be
      // used after an erase.
      parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(i));
      changed = true;
    } else {
      ++i;
    }
  }
  // Without a root separator the text must not come to start with one: a
  // relative path (".//x", " /x") would turn into a POSIX one, a drive-relative
  // one (C:.//x) into one from the drive's root.
  if (!hasRootSeparator(u)) {
    // The last part is spared, so parts is never emptied here. ".//x" has become "", "x" by now
    // and ends as "x".
    size_t leading = 0;
    while (leading + 1 < parts.size() && parts[leading].empty()) ++leading;
    if (leading > 0) {
      parts.erase(parts.begin(), parts.begin() + static_cast<std::ptrdiff_t>(leading));
      changed = true;
    }
  }
  while (parts.size() > 1 && parts.back().empty()) {
    // A rest that is a lone "/" splits into two empty parts and is left alone: "//" has r 1 and
    // keeps both slashes.
    if (parts.size() == 2 && parts[0].empty()) break;
    parts.pop_back();
    changed = true;
  }
  // Handing back u itself lets Normalize keep the stored string and its encoding.
  if (!changed) return u;
  std::u16string out = u.substr(0, r);
  for (size_t k = 0; k < parts.size(); ++k) {
    if (k > 0) out += kSlash;
    out += parts[k];
  }
  return out;
}

std::u16string toNative(std::u16string u) {
  // Must come before the replacement, since a POSIX path keeps its forward slashes in native form.
  if (isPosixForm(u)) return u;
  for (char16_t& unit : u)
    if (unit == kSlash) unit = kBackslash;
  return u;
}

std::u16string lowered(const GString& text) {
  GString copy(text);
  copy.ToLower();
  return unitsOf(copy);
}

}  // namespace

// Platform part

int32_t PWin32PathNameImp::unitCount() const {
  // Converts the stored text in place, so that the count is in UTF-16 units whatever encoding it
  // had.
  path_.MakeUnicode();
  return path_.UnitCount();
}

// Does no conversion of its own: index counts units of a text that an earlier call, such as
// unitCount, has made Unicode.
uint16_t PWin32PathNameImp::unitAt(int32_t index) const { return path_.UnitAt(index); }

int32_t PWin32PathNameImp::GetRootNameLength() const {
  path_.MakeUnicode();
  return rootNameLength(unitsOf(path_));
}

bool PWin32PathNameImp::HasRootSeparator() const {
  path_.MakeUnicode();
  return hasRootSeparator(unitsOf(path_));
}

bool PWin32PathNameImp::IsRelative() const {
  path_.MakeUnicode();
  return isRelative(unitsOf(path_));
}

void PWin32PathNameImp::ToNative(const GString& input, GString& output) const {
  if (input.Length() == 0) {
    output = GString();
    return;
  }
  output = unicodeString(toNative(unitsOf(input)));
}

void PWin32PathNameImp::FromNative(const GString& input, GString& output) const {
  std::u16string u = unitsOf(input);
  if (u.compare(0, kLongPrefix.size(), kLongPrefix) == 0) {
    // A long server path must regain its two backslashes: "\\?\UNC\srv\x" becomes "\\srv\x" and
    // then "//srv/x". "\\?\C:\a" only loses its prefix.
    if (u.compare(kLongPrefix.size(), 4, u"UNC\\") == 0) {
      u.replace(0, 8, u"\\\\");
    } else {
      u.erase(0, kLongPrefix.size());
    }
  }
  for (char16_t& unit : u)
    if (unit == kBackslash) unit = kSlash;
  // An empty input is passed on as it is, so it is not replaced by an empty Unicode string.
  if (input.Length() == 0 && u.empty()) {
    output = input;
    return;
  }
  output = unicodeString(u);
}

GString PWin32PathNameImp::GetLongNativePath() const {
  path_.MakeUnicode();
  const std::u16string generic = unitsOf(path_);
  std::u16string native = toNative(generic);
  // Counted in UTF-16 units of the native text; shorter paths and POSIX ones get no prefix.
  if (native.size() >= kLongPathThreshold && !isPosixForm(generic)) {
    if (native.size() >= 2 && native[0] == kBackslash && native[1] == kBackslash) {
      // One backslash goes and the other joins the prefix, which ends without one: "\\srv\x"
      // becomes "\\?\UNC\srv\x". FromNative reverses this.
      native.erase(0, 1);
      native.insert(0, kLongServerPrefix);
    } else {
      native.insert(0, kLongPrefix);
    }
  }
  if (native.empty()) return GString();
  return unicodeString(native);
}

// GPathName

GPathName::GPathName(const GPathName& other) : GPathNameCommonInterface(), PWin32PathNameImp() { path_ = other.path_; }

GPathName::GPathName(GPathName&& other) noexcept : GPathNameCommonInterface(), PWin32PathNameImp() {
  path_ = std::move(other.path_);
  // Leaves the source as an empty path, whatever the string's own move leaves behind.
  other.path_.Clear();
}

GPathName::GPathName(GString path) { SetPath(std::move(path)); }

GPathName::GPathName(const char* path) { SetPath(GString(path)); }

// Copies base first; Append then throws when relative is not a relative path.
GPathName::GPathName(const GPathName& base, const GPathName& relative) : GPathName(base) { Append(relative); }

GPathName& GPathName::operator=(const GPathName& other) {
  if (this != &other) path_ = other.path_;
  return *this;
}

GPathName& GPathName::operator=(GPathName&& other) noexcept {
  // Without this test a self-move would clear the path it had just kept.
  if (this != &other) {
    path_ = std::move(other.path_);
    other.path_.Clear();
  }
  return *this;
}

GPathName::~GPathName() = default;

// The usual way for new text to enter: it takes generic form, so native text goes through
// SetNativePath first.
void GPathName::SetPath(GString path) {
  path_ = std::move(path);
  Normalize();
}

GString GPathName::GetPath() const { return path_; }

void GPathName::SetNativePath(const GString& native) {
  GString generic;
  FromNative(native, generic);
  SetPath(std::move(generic));
}

GString GPathName::GetNativePath() const {
  GString native;
  ToNative(path_, native);
  return native;
}

std::string GPathName::GetNativeText() const {
  const GString native = GetNativePath();
  if (native.Length() == 0) return {};
  return native.ToStdString(GEncoding::UTF8());
}

void GPathName::RequireAbsolute() const {
  if (IsRelative()) throw GSimpleException(kInvalidPathCode);
}

void GPathName::Normalize() {
  if (path_.Length() == 0) return;
  bool changed = false;
  std::u16string result = normalized(unitsOf(path_), changed);
  // A path already in normal form keeps its encoding; a rewritten one is stored as UTF-8.
  if (changed) path_ = utf8String(result);
}

int32_t GPathName::GetLastComponentStart() const {
  path_.MakeUnicode();
  return lastComponentStart(unitsOf(path_));
}

GPathName GPathName::GetParent() const {
  path_.MakeUnicode();
  const std::u16string u = unitsOf(path_);
  const int32_t a = lastComponentStart(u);
  // A root or an empty path is its own parent, so a loop over parents must test for a result that
  // no longer shrinks.
  if (a == -1) return *this;
  // The parent of "/x" is "/"; the general cut below would leave nothing.
  if (a == 1) return GPathName(unicodeString(u.substr(0, 1)));
  if (a == 0) return GPathName();
  const size_t rootLen = static_cast<size_t>(rootLength(u));
  bool changed = false;
  const std::u16string root = normalized(u.substr(0, rootLen), changed);
  // The separator before the component is cut too, unless it belongs to the root: "C:/a/b" gives
  // "C:/a", but "C:/a" gives "C:/" and "C:x" gives "C:".
  const size_t cut = static_cast<size_t>(a) == root.size() ? static_cast<size_t>(a) : static_cast<size_t>(a) - 1;
  return GPathName(unicodeString(u.substr(0, cut)));
}

GString GPathName::GetFileName() const {
  path_.MakeUnicode();
  const std::u16string u = unitsOf(path_);
  const int32_t a = lastComponentStart(u);
  if (a < 0) return GString();
  GString native;
  ToNative(unicodeString(u.substr(static_cast<size_t>(a))), native);
  return native;
}

GString GPathName::GetExtension() const {
  const std::u16string name = unitsOf(GetFileName());
  const size_t dot = name.rfind(u'.');
  // A leading dot starts a name and not an extension, so ".profile" has none, nor has "name.";
  // "a.tar.gz" gives "gz".
  if (dot == std::u16string::npos || dot == 0 || dot + 1 >= name.size()) return GString();
  return unicodeString(name.substr(dot + 1));
}

GString GPathName::GetBaseName() const {
  const GString file = GetFileName();
  const std::u16string name = unitsOf(file);
  const size_t dot = name.rfind(u'.');
  // Unlike GetExtension, this splits at a final dot too: "name." gives "name", while ".profile"
  // stays whole.
  if (dot == std::u16string::npos || dot == 0) return file;
  return unicodeString(name.substr(0, dot));
}

void GPathName::SetFileName(const GString& nativeName) {
  GString name;
  FromNative(nativeName, name);
  path_.MakeUnicode();
  std::u16string u = unitsOf(path_);
  const int32_t a = lastComponentStart(u);
  if (a != -1) {
    // Drop the old last component and the separator before it.
    const bool separatorBefore = a > 1 && u[static_cast<size_t>(a) - 1] == kSlash;
    // "C:/a/b" is cut to "C:/a" and AppendComponent puts the separator back. For "/b" a is 1, so
    // the slash stays and the path remains rooted.
    u.resize(static_cast<size_t>(separatorBefore ? a - 1 : a));
    path_ = unicodeString(u);
  }
  // After a bare name such as "b" nothing is left, and the new name becomes the whole path.
  if (path_.Length() == 0) {
    path_ = name;
    return;
  }
  AppendComponent(name);
}

void GPathName::SetExtension(const GString& extension) {
  std::u16string name = unitsOf(GetFileName());
  if (name.empty()) return;
  const size_t dot = name.rfind(u'.');
  const std::u16string ext = unitsOf(extension);
  // "a.txt" with "md" gives "a.md", and so do "a." and "a"; ".profile" gives ".profile.md", as its
  // dot is at 0. The extension is passed without a dot.
  if (dot != std::u16string::npos && dot > 0) {
    if (dot + 1 == name.size()) {
      name += ext;
    } else {
      name = name.substr(0, dot) + u"." + ext;
    }
  } else {
    name += u"." + ext;
  }
  SetFileName(unicodeString(name));
}

void GPathName::AppendComponent(const GString& text) {
  if (text.Length() == 0) return;
  if (path_.Length() == 0) {
    // Joining to an empty path would put a "/" in front and turn a relative text into an absolute
    // one.
    SetPath(text);
    return;
  }
  path_.MakeUnicode();
  std::u16string u = unitsOf(path_);
  if (u.empty() || u.back() != kSlash) u += kSlash;
  u += unitsOf(text);
  // The text may hold several components, and normalizing resolves them against the path: "C:/a"
  // with "../b" becomes "C:/b".
  SetPath(unicodeString(u));
}

void GPathName::Append(const GPathName& relative) {
  if (!relative.IsRelative()) throw GSimpleException(kPathNotRelativeCode);
  AppendComponent(relative.path_);
}

int32_t GPathName::CountComponents() const {
  path_.MakeUnicode();
  const int32_t r = rootLength(unitsOf(path_));
  GPathName current(*this);
  int32_t count = 0;
  // Counts the steps up to the root: "C:/a/b" with r 3 goes from 6 units to 4 and then 3, giving
  // 2.
  while (current.unitCount() > r) {
    GPathName parent = current.GetParent();
    ++count;
    // Stops when the parent is no shorter, which would otherwise repeat forever.
    if (parent.unitCount() >= current.unitCount()) break;
    current = std::move(parent);
  }
  return count;
}

// Case is ignored for every path, POSIX ones included, and encodings do not matter, as both sides
// are compared as lowered UTF-16 units.
bool GPathName::operator==(const GPathName& other) const { return lowered(path_) == lowered(other.path_); }

bool GPathName::IsWithin(const GPathName& other) const {
  path_.MakeUnicode();
  other.path_.MakeUnicode();
  const std::u16string mine = unitsOf(path_);
  const std::u16string theirs = unitsOf(other.path_);
  const size_t m = theirs.size();
  const size_t n = mine.size();
  if (m >= 1 && m < n) {
    // The prefix must end at a separator: "C:/ab" is not within "C:/a", since unit 4 is "b". When
    // the outer path ends in "/", as "C:/" does, that slash itself is tested.
    const size_t k = theirs.back() == kSlash ? m - 1 : m;
    if (mine[k] != kSlash) return false;
    return GPathName(unicodeString(mine.substr(0, m))) == other;
  }
  // Equal paths count as within each other; an empty outer path contains only an empty one.
  if (m == n) return *this == other;
  return false;
}

}  // namespace foundation
