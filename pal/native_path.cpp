#include "pal/native_path.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unicode/unistr.h>

#include <ctime>
#include <cstdlib>
#include <mutex>
#include <unordered_map>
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

// A name without regard to case, as UTF-8: full Unicode case folding; a
// name of ASCII letters alone folds by its bytes (ICU folds them so too,
// and only non-ASCII names can fold onto ASCII ones, as U+212A onto "k").
std::string folded(std::string_view s) {
  bool ascii = true;
  for (char c : s) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  std::string out;
  if (ascii) {
    out.assign(s);
    for (char& c : out)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c | 0x20);
    return out;
  }
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())));
  u.foldCase();
  u.toUTF8String(out);
  return out;
}

// Whether a name folds to `want` (a folded name).
bool sameFolded(std::string_view name, const std::string& want) {
  bool ascii = true;
  for (char c : name) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (!ascii) return folded(name) == want;
  if (name.size() != want.size()) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    const char c = name[i] >= 'A' && name[i] <= 'Z' ? static_cast<char>(name[i] | 0x20) : name[i];
    if (c != want[i]) return false;
  }
  return true;
}

// Folder listings by folded name, each entry the first of its folder (in
// byte order) with that folded name. A listing holds while its folder's
// change time stays (an entry added, removed or renamed moves it, and no
// program can set it back) and that time lay well before the listing was
// made: a folder changed within the clock's step of its listing is listed
// again, as its time would not show a further change in that step.
struct FolderListing {
  timespec changed{};
  ino_t inode = 0;
  dev_t device = 0;
  std::unordered_map<std::string, std::string> byFoldedName;
};

constexpr size_t kListingsKept = 16;
constexpr int64_t kSettledNanoseconds = 20'000'000;  // far above the file system clock's step

std::mutex g_listingMutex;
std::unordered_map<std::string, FolderListing>& listings() {
  static std::unordered_map<std::string, FolderListing> kept;
  return kept;
}

int64_t nanoseconds(const timespec& t) { return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec; }

bool sameFolder(const FolderListing& l, const struct stat& st) {
  return l.inode == st.st_ino && l.device == st.st_dev && l.changed.tv_sec == st.st_ctim.tv_sec &&
         l.changed.tv_nsec == st.st_ctim.tv_nsec;
}

// The entry of folder dir (native; empty for the current folder) that equals
// name without regard to case, or "" when there is none.
std::string findNoCase(const std::string& dir, const std::string& name) {
  const std::string folder = dir.empty() ? "." : dir;
  const std::string want = folded(name);
  struct stat st;
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
  std::string key = folder;
  if (folder[0] != '/') {
    // A relative folder is kept under the current folder it was read in.
    char here[4096];
    key.clear();
    if (::getcwd(here, sizeof here) != nullptr) {
      key.append(here).append("//").append(folder);
    }
  }
  if (!key.empty()) {
    std::lock_guard lock(g_listingMutex);
    auto& kept = listings();
    if (auto it = kept.find(key); it != kept.end()) {
      if (sameFolder(it->second, st)) {
        const auto found = it->second.byFoldedName.find(want);
        return found != it->second.byFoldedName.end() ? found->second : std::string();
      }
      kept.erase(it);
    }
  }
  DIR* d = ::opendir(folder.c_str());
  if (!d) return {};
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  const bool settled = !key.empty() && nanoseconds(now) - nanoseconds(st.st_ctim) > kSettledNanoseconds;
  if (!settled) {
    // A folder that changes as it is read is not kept: each name is
    // compared as it comes, a plain ASCII one without folding it.
    std::string best;
    while (dirent* e = ::readdir(d)) {
      const std::string_view entry = e->d_name;
      if (entry == "." || entry == "..") continue;
      if (sameFolded(entry, want) && (best.empty() || entry < best)) best = entry;
    }
    ::closedir(d);
    return best;
  }
  FolderListing listing;
  listing.changed = st.st_ctim;
  listing.inode = st.st_ino;
  listing.device = st.st_dev;
  while (dirent* e = ::readdir(d)) {
    std::string entry = e->d_name;
    if (entry == "." || entry == "..") continue;
    auto [at, made] = listing.byFoldedName.try_emplace(folded(entry), entry);
    if (!made && entry < at->second) at->second = entry;
  }
  ::closedir(d);
  const auto found = listing.byFoldedName.find(want);
  std::string best = found != listing.byFoldedName.end() ? found->second : std::string();
  std::lock_guard lock(g_listingMutex);
  auto& kept = listings();
  if (kept.size() >= kListingsKept) kept.clear();
  kept[key] = std::move(listing);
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
