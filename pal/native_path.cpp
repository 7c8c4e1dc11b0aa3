#include "pal/native_path.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unicode/unistr.h>

#include <cstdlib>
#include <mutex>
#include <vector>

namespace pal {

namespace {

std::mutex g_rootMutex;
std::string g_driveRoot;
bool g_driveRootSet = false;

std::string defaultDriveRoot() {
  if (const char* r = std::getenv("ZOREZA_DRIVE_ROOT"); r && *r) return r;
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/zoreza/drives";
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/zoreza/drives";
  return "/tmp/zoreza/drives";
}

bool exists(const std::string& p) {
  struct stat st;
  return ::lstat(p.c_str(), &st) == 0;
}

icu::UnicodeString folded(std::string_view s) {
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())));
  u.foldCase();
  return u;
}

// The entry of folder dir (native; empty for the current folder) that equals
// name without regard to case, or "" when there is none.
std::string findNoCase(const std::string& dir, const std::string& name) {
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return {};
  icu::UnicodeString want = folded(name);
  std::string best;
  while (dirent* e = ::readdir(d)) {
    std::string entry = e->d_name;
    if (entry == "." || entry == "..") continue;
    if (folded(entry) == want && (best.empty() || entry < best)) best = entry;
  }
  ::closedir(d);
  return best;
}

// The path below a drive's folder with "." and ".." taken as Windows takes
// them: by the text alone, ".." at the drive's root staying at the root, so
// that no engine path leads out of the drive root. Empty elements and a
// trailing "/" stay as they were given.
std::string withinDrive(const std::string& rest) {
  std::vector<std::string> kept;
  size_t start = rest.empty() || rest[0] != '/' ? 0 : 1;
  while (start <= rest.size()) {
    size_t slash = rest.find('/', start);
    if (slash == std::string::npos) slash = rest.size();
    const std::string part = rest.substr(start, slash - start);
    if (part == "..") {
      if (!kept.empty()) kept.pop_back();
    } else if (part != ".") {
      kept.push_back(part);
    }
    start = slash + 1;
  }
  std::string out;
  for (size_t i = 0; i < kept.size(); ++i) {
    if (i > 0) out += '/';
    out += kept[i];
  }
  return out;
}

}  // namespace

std::string driveRoot() {
  std::lock_guard lock(g_rootMutex);
  if (!g_driveRootSet) {
    g_driveRoot = defaultDriveRoot();
    g_driveRootSet = true;
  }
  return g_driveRoot;
}

void setDriveRoot(std::string root) {
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  std::lock_guard lock(g_rootMutex);
  g_driveRoot = std::move(root);
  g_driveRootSet = true;
}

std::string nativePath(std::string_view text) {
  std::string s(text);
  for (char& c : s)
    if (c == '\\') c = '/';
  bool drive = s.size() >= 2 && s[1] == ':' &&
               ((s[0] >= 'A' && s[0] <= 'Z') || (s[0] >= 'a' && s[0] <= 'z'));
  if (!drive) return s;
  char letter = static_cast<char>(s[0] | 0x20);
  return driveRoot() + "/" + letter + "/" + withinDrive(s.substr(2));
}

char currentDriveLetter() {
  char buffer[4096];
  const std::string root = driveRoot() + "/";
  if (!::getcwd(buffer, sizeof buffer)) return 'c';
  const std::string here = std::string(buffer) + "/";
  if (here.size() < root.size() + 2 || here.compare(0, root.size(), root) != 0) return 'c';
  const char letter = here[root.size()];
  const bool isLetter = (letter >= 'a' && letter <= 'z') || (letter >= 'A' && letter <= 'Z');
  return isLetter && here[root.size() + 1] == '/' ? static_cast<char>(letter | 0x20) : 'c';
}

std::string resolveNativePath(std::string_view text) {
  std::string p = nativePath(text);
  if (p.empty() || exists(p)) return p;

  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= p.size()) {
    size_t slash = p.find('/', start);
    if (slash == std::string::npos) slash = p.size();
    parts.push_back(p.substr(start, slash - start));
    start = slash + 1;
  }
  // parts[0] is "" for an absolute path.
  std::string out = p[0] == '/' ? "/" : "";
  bool found = true;  // every element so far exists
  for (size_t i = p[0] == '/' ? 1 : 0; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    std::string dir = out;
    if (!dir.empty() && dir.back() != '/') out += '/';
    if (part.empty() || part == "." || part == ".." || !found) {
      out += part;
      continue;
    }
    if (exists(out + part)) {
      out += part;
      continue;
    }
    std::string match = findNoCase(dir, part);
    if (match.empty()) {
      found = false;
      out += part;
    } else {
      out += match;
    }
  }
  return out;
}

bool sameNameNoCase(std::string_view a, std::string_view b) { return folded(a) == folded(b); }

}  // namespace pal
