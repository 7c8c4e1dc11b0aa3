/*
 * Finds the defaults files and supplies the small text, path and version helpers that loading and
 * saving rely on. A load asks for a file by origin kind: the shared and user kinds come from the
 * machine registry and are then remembered, the package kind is built from the repository root,
 * and other kinds use the container's own path. Lookup failures travel as CDefaultsException,
 * which callers turn into a status, a message or an empty text. The remembered paths, the last
 * error text and the warning handler sit in function-local statics without locking, so their users
 * must stay on one thread.
 */
#include "defaults/defaults_services.h"

#include <cmath>
#include <optional>

#include "engine/base/engine_status.h"
#include "engine/context/workspace.h"
#include "engine/variables/variable_access.h"
#include "pal/registry.h"
#include "pal/win_error.h"
#include "platform/cloud_docs.h"
#include "platform/settings.h"
#include "platform/strings.h"

namespace defaults {

namespace {

// An empty member means not resolved yet; resolveDefaultsFile fills each one on its first success.
struct ResolvedPaths {
  WText shared;
  WText user;
};

ResolvedPaths& resolvedPaths() {
  static ResolvedPaths paths;
  return paths;
}

WText& errorText() {
  static WText text;
  return text;
}

WText lower(WText text) {
  platform::lowerWStringInPlace(text);
  return text;
}

// Lowers just the tail that is as long as the ending, so the rest of the text plays no part in the
// comparison.
bool endsWithNoCase(const WText& text, const WText& ending) {
  return text.size() >= ending.size() && lower(text.substr(text.size() - ending.size())) == lower(ending);
}

WText trimmed(WText text) {
  platform::trimLeft(text);
  platform::trimRight(text);
  return text;
}

// Looks for one kind of separator only: a "/" in an ordinary path or a "\" in a repository path
// does not count as a cut.
std::size_t lastSeparator(const WText& path) {
  return path.rfind(isRepoPath(path) ? u'/' : u'\\');
}

// Reads one value of the machine key; throws the framework's messages.
WText readDefaultsValue(std::int32_t kind) {
  const WText keyName = kDefaultsRegistryKey;
  pal::HKEY key = nullptr;
  if (pal::RegOpenKeyEx(pal::HKEY_LOCAL_MACHINE, keyName, 0, pal::KEY_READ, &key) != pal::ERROR_SUCCESS)
    throw CDefaultsException(kStrCannotOpenKey, keyName);
  const WText valueName = kind == kOriginShared ? u"SYSTEMDFLT" : u"USERDFLT";
  pal::DWORD type = 0;
  pal::DWORD size = 0;
  // Asks for the size without a buffer, which tells a missing value from one that exists but is
  // empty; the two cases throw different messages below.
  long missing = pal::RegQueryValueEx(key, valueName, &type, nullptr, &size);
  WText value;
  if (missing == pal::ERROR_SUCCESS) platform::regStringValue(value, valueName.c_str(), key, false);
  // Closed before either throw below, so neither of them leaves the key open.
  pal::RegCloseKey(key);
  if (missing != pal::ERROR_SUCCESS)
    throw CDefaultsException(kind == kOriginShared ? kStrSharedValueNotSet : kStrUserValueNotSet,
                             keyName + u"\\" + valueName);
  if (value.empty())
    throw CDefaultsException(kind == kOriginShared ? kStrSharedValueEmpty : kStrUserValueEmpty,
                             keyName + u"\\" + valueName);
  return value;
}

// Splits at each "." and keeps empty parts: "26.07" gives 26 and 7, "26." gives 26 and 0, and an
// empty text gives a single 0. The result therefore has at least one part.
std::vector<long> versionParts(const WText& text) {
  std::vector<long> parts;
  std::size_t from = 0;
  while (from <= text.size()) {
    std::size_t cut = text.find(u'.', from);
    WText part = text.substr(from, cut == WText::npos ? WText::npos : cut - from);
    parts.push_back(platform::wstringToLong(part));
    if (cut == WText::npos) break;
    from = cut + 1;
  }
  return parts;
}

}  // namespace

std::int32_t sharedDefaultsOrigin() { return kOriginShared; }

// Empty here means no repository. The folders built from it are then empty too, and
// resolveContainerFile answers kLoadNotDone for the package kind.
WText getRepoRootFolder() { return {}; }

WText getRepoDefaultsFolder() {
  WText root = getRepoRootFolder();
  return root.empty() ? WText() : root + u"Defaults";
}

WText getRepoResourcesFolder() {
  WText root = getRepoRootFolder();
  return root.empty() ? WText() : root + u"Resources";
}

WText resolveDefaultsFile(std::int32_t kind) {
  if (kind == kOriginPackage) {
    WText root = getRepoRootFolder();
    return root.empty() ? WText() : root + u"Defaults/CadDefaults.zip";
  }
  if (kind != kOriginShared && kind != kOriginUser) return {};
  // A reference to the remembered slot, so the assignment below stores the path for later calls.
  // If the registry read throws, the slot stays empty and the next call reads the registry again.
  WText& known = kind == kOriginShared ? resolvedPaths().shared : resolvedPaths().user;
  if (!known.empty()) return known;
  WText value = readDefaultsValue(kind);
  known = value;
  return known;
}

// Runs the lookup for its exception alone. A successful call also fills the remembered path, and a
// path remembered earlier gives an empty answer without a new look at the registry.
WText defaultsFileFaultText(std::int32_t kind) {
  try {
    (void)resolveDefaultsFile(kind);
  } catch (const CDefaultsException& e) {
    return e.GetMessage();
  }
  return {};
}

void resetResolvedDefaultsPaths() { resolvedPaths() = {}; }

std::int32_t resolveContainerFile(CDefaultContainer& container, WText& path, std::int32_t kind) {
  if (kind == kOriginShared || kind == kOriginUser || kind == kOriginPackage)
    path = resolveDefaultsFile(kind);
  else
    path = container.filePath;
  return path.empty() ? kLoadNotDone : kLoadDone;
}

const WText& lastDefaultsErrorText() { return errorText(); }

// Replaces the previous text. SaveToFile depends on this when it empties the text first and later
// checks whether a writer left a reason.
void setDefaultsErrorText(std::int32_t stringId, const WText& path) {
  errorText() = fillMessage(LoadResourceWString(stringId), path);
}

void setDefaultsErrorMessage(const WText& text) { errorText() = text; }

// ---- path parts --------------------------------------------------------------

bool isRepoPath(const WText& path) { return platform::StartsWithRepoScheme(platform::wstringToUtf8(path)); }

WText fileNameOfPath(const WText& path) {
  std::size_t cut = lastSeparator(path);
  return trimmed(cut == WText::npos ? path : path.substr(cut + 1));
}

WText folderOfPath(const WText& path) {
  std::size_t cut = lastSeparator(path);
  return cut == WText::npos ? WText() : trimmed(path.substr(0, cut));
}

WText extensionOfPath(const WText& path) {
  std::size_t cut = path.rfind(u'.');
  return cut == WText::npos ? WText() : trimmed(path.substr(cut));
}

namespace {

// The last of the first separator found in order of preference.
std::size_t lastOfInOrder(const WText& path, const char16_t* order) {
  // The order of the characters decides, not their position: with "\" preferred, "a\b/c" is cut
  // after "a\", although the "/" lies further right.
  for (const char16_t* c = order; *c != u'\0'; ++c)
    if (std::size_t cut = path.rfind(*c); cut != WText::npos) return cut;
  return WText::npos;
}

}  // namespace

WText directoryOfPath(const WText& path, bool noDefault) {
  const std::size_t cut = lastOfInOrder(path, u"\\/:");
  if (cut == WText::npos) return noDefault ? WText() : WText(u".\\");
  return path.substr(0, cut + 1);
}

WText nameAfterSeparator(const WText& path) {
  // A leading "@" reverses the preference, so "@lib\a:b" gives "b", and a path without "@" such as
  // "C:\a:b" gives "a:b".
  const std::size_t cut = lastOfInOrder(path, !path.empty() && path.front() == u'@' ? u":/\\" : u"\\/:");
  return cut == WText::npos ? path : path.substr(cut + 1);
}

WText withoutTrailingSeparators(const WText& path) {
  WText out = path;
  while (!out.empty() && (out.back() == u'\\' || out.back() == u'/')) out.pop_back();
  return out;
}

WText withoutExtension(const WText& path) {
  std::size_t cut = path.rfind(u'.');
  return cut == WText::npos ? path : path.substr(0, cut);
}

WText slashesToUnderscores(const WText& path) {
  WText out = path;
  for (char16_t& c : out)
    if (c == u'/') c = u'_';
  return out;
}

// The extension is lowered and has its blanks trimmed before the comparison, so "SET.ZIP " counts
// as a zip path. Loading picks the package reader or the text reader by this answer.
bool hasZipExtension(const WText& path) { return lower(extensionOfPath(path)) == zipExtension; }
bool hasADFExtension(const WText& path) { return lower(extensionOfPath(path)) == adfExtension; }
bool fileHasZipExtension(const CDefaultsFileBase& file) { return hasZipExtension(file.GetName()); }
bool fileHasADFExtension(const CDefaultsFileBase& file) { return hasADFExtension(file.GetName()); }

WText registryValueName(std::int32_t kind) {
  if (kind == kOriginShared) return u"SYSTEMDFLT";
  if (kind == kOriginUser) return u"USERDFLT";
  return {};
}

WText programRegistryKey(const WText&) { return kDefaultsRegistryKey; }

// "26.07" gives 26, 7 and 0 and answers true; "26.x" also answers true with just the major set;
// "x" answers false with all three 0.
bool parseVersionTriple(const WText& text, std::uint16_t& major, std::uint16_t& minor, std::uint16_t& build) {
  major = minor = build = 0;
  std::uint16_t* parts[] = {&major, &minor, &build};
  std::size_t from = 0;
  for (int i = 0; i < 3; ++i) {
    if (from > text.size()) return i > 0;
    const std::size_t cut = text.find(u'.', from);
    const WText part = text.substr(from, cut == WText::npos ? WText::npos : cut - from);
    // As "%hu" reads: leading blanks, digits, the value cut to 16 bits.
    std::size_t at = part.find_first_not_of(u" \t\n\r\f\v");
    if (at != WText::npos && part[at] == u'+') ++at;
    if (at == WText::npos || at >= part.size() || part[at] < u'0' || part[at] > u'9') return i > 0;
    // Cutting to 32 bits at each digit keeps a long number bounded and leaves its low 16 bits
    // right: 70000 is stored as 4464.
    unsigned long value = 0;
    for (; at < part.size() && part[at] >= u'0' && part[at] <= u'9'; ++at)
      value = (value * 10 + static_cast<unsigned long>(part[at] - u'0')) & 0xFFFFFFFFul;
    *parts[i] = static_cast<std::uint16_t>(value);
    if (cut == WText::npos) return true;
    from = cut + 1;
  }
  return true;
}

bool isMillimetreUnitScale(float unitFactor) { return std::fabs(unitFactor - 1.0f) < 0.005f; }
bool isKnownUnitScale(float unitFactor) { return isInchUnitScale(unitFactor) || isMillimetreUnitScale(unitFactor); }

// The bit is set on the unsigned form and cast back, so a marked id is negative as a signed
// number: 5 becomes 0x80000005.
std::int32_t markLabelId(bool flag, std::int32_t labelId) {
  return flag ? static_cast<std::int32_t>(static_cast<std::uint32_t>(labelId) | 0x80000000u) : labelId;
}

// ---- warnings ---------------------------------------------------------------------

namespace {

DefaultsWarningHandler& warningHandler() {
  static DefaultsWarningHandler handler;
  return handler;
}

}  // namespace

void setDefaultsWarningHandler(DefaultsWarningHandler handler) { warningHandler() = std::move(handler); }

void showDefaultsWarning(const WText& text) {
  if (const DefaultsWarningHandler& show = warningHandler()) show(text, LoadResourceWString(kStrWarning));
}

// The exception object is built only for its message formatting; it is not thrown.
void showDefaultsMessage(std::int32_t messageId, const WText& argument) {
  showDefaultsWarning(CDefaultsException(messageId, argument).GetMessage());
}

// Parts compare as numbers, so "26.10" beats "26.9", which a plain text comparison would order the
// other way.
WText pickHigherVersion(const WText& first, const WText& second) {
  std::vector<long> a = versionParts(first);
  std::vector<long> b = versionParts(second);
  for (std::size_t i = 0; i < b.size(); ++i) {
    // All parts so far were equal and the second text has more of them, so it wins even when the
    // extra part is 0: "26.07.0" is picked over "26.07".
    if (i >= a.size()) return second;
    if (a[i] != b[i]) return a[i] > b[i] ? first : second;
  }
  return first;
}

// ---- framework services --------------------------------------------------------

WText UserDefaultsFolder(CDefaultContainer&) {
  WText path;
  try {
    // The lookup throws when the registry key or value is missing or empty; here that becomes an
    // empty folder, so callers need no handler.
    path = resolveDefaultsFile(kOriginUser);
  } catch (const CDefaultsException&) {
    return {};
  }
  std::size_t cut = path.rfind(isRepoPath(path) ? u'/' : u'\\');
  return cut == WText::npos ? WText() : path.substr(0, cut);
}

// Changes the extension only between ".adf" and ".zip". Writing "main.zip" turns "sets\a.ADF" into
// "sets\a.zip"; a path with another extension, or with the matching one already, comes back
// unchanged.
WText MatchDefaultsFileExtension(const WText& writtenFile, const WText& path) {
  std::size_t dot = path.rfind(u'.');
  if (dot == WText::npos) return path;
  if (endsWithNoCase(writtenFile, u".zip") && endsWithNoCase(path, u".adf")) return path.substr(0, dot) + u".zip";
  if (endsWithNoCase(writtenFile, u".adf") && endsWithNoCase(path, u".zip")) return path.substr(0, dot) + u".adf";
  return path;
}

// "A" and "B" become A, zero, B, zero, zero; an empty list becomes a single zero. An empty item
// adds a lone zero, which a reader that stops at two zeros in a row takes for the end.
std::u16string ToMultiString(const CStringArrayDefault& list) {
  std::u16string buffer;
  for (const WText& item : list.stringList) {
    buffer += item;
    buffer += u'\0';
  }
  buffer += u'\0';
  return buffer;
}

// Slashes are replaced only when a set from the package is written as another kind: "a/b" becomes
// "a_b", one file name instead of a folder and a name.
WText GetSetFileNameForKind(CParameterSetTableData& set, std::int32_t kind) {
  WText name = set.GetPathNameText();
  return set.originKind == kOriginPackage && kind != kOriginPackage ? slashesToUnderscores(name) : name;
}

// The count goes between stem and extension. With the extension ".adf", "Beam" and "Beam.adf" both
// give "Beam(2).adf" for count 2, and "Beam.adf" for count 0 or less.
WText MakeSetFileNameWithCount(CParameterSetTableData& set, const WText& name, int count) {
  const WText extension = set.GetFileExtension();
  const bool hasExtension = endsWithNoCase(name, extension);
  if (count <= 0) return hasExtension ? name : name + extension;
  WText stem = hasExtension ? name.substr(0, name.size() - extension.size()) : name;
  return fillMessage(u"%s(%d)", stem, &count) + extension;
}

bool StripOwnPath(CDefaultContainer& container, const WText& path, WText& rest) {
  WText bare = path;
  while (!bare.empty() && bare.back() == u'@') bare.pop_back();
  const WText own = container.GetPath();
  if (bare == own) {
    rest.clear();
    return true;
  }
  // The "\" right after the own path is required, so "A\BC" is not taken to lie below "A\B", while
  // "A\B\C@" leaves "C". When nothing matches, rest keeps what the caller had in it.
  if (bare.size() > own.size() && bare.compare(0, own.size(), own) == 0 && bare[own.size()] == u'\\') {
    rest = bare.substr(own.size() + 1);
    return true;
  }
  return false;
}

// Empty as well when the second child is not a CCADDefault, so callers cannot tell that from a
// value whose text is empty.
WText GetSecondChildText(CDefaultContainer& group) {
  if (group.children.size() < 2) return {};
  auto* value = dynamic_cast<CCADDefault*>(group.children[1].get());
  return value ? value->valueText : WText();
}

// ---- engine variables ------------------------------------------------------------

// The engine front end's variable creation, as far as the defaults need it:
// parses the dotted name (groups end in ".") and creates the variable with its
// missing parent groups in the workspace's store. 1 when the status stayed
// blank; the status is reset to blank either way. The front end itself (its
// engine lock and current-context registers) is not part of this build; this
// runs on the caller's thread with the workspace passed in.
static int engineCreateVariable(engine::EngineContext* workspace, const std::string& name) {
  if (!workspace) return 0;
  // Blanked before the call, so a code left by earlier engine work is not mistaken for the outcome
  // of this one.
  engine::engineStatus().statusCode.clear();
  int answer =
      engine::defineVariable(&workspace->variables.store, engine::engineStatus().statusCode, name) == 1 ? 1
                                                                                                        : 0;
  engine::engineStatus().statusCode.clear();
  return answer;
}

// "A.B.C" creates "A.", then "A.B.", then "A.B.C", so parents come before their members. For
// "A.B." the loop stops at the final dot and the last call creates that group, once. The answers
// are dropped, so a prefix that fails does not stop the rest.
void createEngineVariable(engine::EngineContext* workspace, const std::string& name) {
  for (std::size_t dot = name.find('.'); dot != std::string::npos && dot + 1 < name.size();
       dot = name.find('.', dot + 1))
    engineCreateVariable(workspace, name.substr(0, dot + 1));
  engineCreateVariable(workspace, name);
}

}  // namespace defaults
