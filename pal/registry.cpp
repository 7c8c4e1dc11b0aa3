#include "pal/registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <vector>

#include "pal/file_api.h"
#include "pal/handles.h"
#include "pal/mime_classes.h"
#include "pal/settings_file.h"
#include "pal/win_error.h"

namespace pal {

namespace {

using json = nlohmann::json;

std::string toUtf8(std::u16string_view s) {
  std::string out;
  icu::UnicodeString(s.data(), static_cast<int32_t>(s.size())).toUTF8String(out);
  return out;
}

std::u16string fromUtf8(std::string_view s) {
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())));
  return std::u16string(u.getBuffer(), static_cast<size_t>(u.length()));
}

std::u16string fold(std::u16string_view s) {
  icu::UnicodeString u(s.data(), static_cast<int32_t>(s.size()));
  u.foldCase();
  return std::u16string(u.getBuffer(), static_cast<size_t>(u.length()));
}

// "a\\b\c\" -> "a\b\c": empty elements dropped.
std::u16string normalKeyPath(std::u16string_view path) {
  std::u16string out;
  size_t i = 0;
  while (i < path.size()) {
    size_t j = path.find(u'\\', i);
    if (j == std::u16string_view::npos) j = path.size();
    if (j > i) {
      if (!out.empty()) out += u'\\';
      out.append(path.substr(i, j - i));
    }
    i = j + 1;
  }
  return out;
}

std::u16string joinKeyPath(const std::u16string& a, std::u16string_view b) {
  std::u16string nb = normalKeyPath(b);
  if (a.empty()) return nb;
  if (nb.empty()) return a;
  return a + u'\\' + nb;
}

struct Value {
  std::u16string name;
  DWORD type = REG_NONE;
  std::vector<BYTE> data;
};

struct Key {
  std::u16string path;  // as first written
  std::vector<Value> values;
  Value* find(std::u16string_view name) {
    std::u16string f = fold(name);
    for (auto& v : values)
      if (fold(v.name) == f) return &v;
    return nullptr;
  }
};

const std::pair<DWORD, const char*> kTypeNames[] = {
    {REG_NONE, "REG_NONE"},   {REG_SZ, "REG_SZ"},           {REG_EXPAND_SZ, "REG_EXPAND_SZ"}, {REG_BINARY, "REG_BINARY"},
    {REG_DWORD, "REG_DWORD"}, {REG_MULTI_SZ, "REG_MULTI_SZ"}, {REG_QWORD, "REG_QWORD"},
};

std::string hexOf(const std::vector<BYTE>& data) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (BYTE b : data) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

bool bytesOfHex(const std::string& hex, std::vector<BYTE>& out) {
  if (hex.size() % 2) return false;
  out.clear();
  for (size_t i = 0; i < hex.size(); i += 2) {
    auto nib = [](char c) -> int {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      if (c >= 'A' && c <= 'F') return c - 'A' + 10;
      return -1;
    };
    int hi = nib(hex[i]), lo = nib(hex[i + 1]);
    if (hi < 0 || lo < 0) return false;
    out.push_back(static_cast<BYTE>(hi * 16 + lo));
  }
  return true;
}

std::vector<BYTE> bytesOfText(const std::u16string& text) {
  std::vector<BYTE> out;
  for (char16_t c : text) {
    out.push_back(static_cast<BYTE>(c & 0xFF));
    out.push_back(static_cast<BYTE>(c >> 8));
  }
  out.push_back(0);
  out.push_back(0);
  return out;
}

// The text of string data that is exactly one NUL-terminated string.
bool textOfBytes(const std::vector<BYTE>& data, std::u16string& text) {
  if (data.size() < 2 || data.size() % 2) return false;
  text.clear();
  for (size_t i = 0; i + 1 < data.size(); i += 2) text += static_cast<char16_t>(data[i] | (data[i + 1] << 8));
  if (text.back() != 0) return false;
  text.pop_back();
  if (text.find(char16_t(0)) != std::u16string::npos) return false;
  return fromUtf8(toUtf8(text)) == text;  // no unpaired surrogates
}

json valueToJson(const Value& v) {
  json j = json::object();
  const char* typeName = nullptr;
  for (const auto& [t, n] : kTypeNames)
    if (t == v.type) typeName = n;
  if (typeName) {
    j["type"] = typeName;
  } else {
    j["type"] = v.type;
  }
  std::u16string text;
  if ((v.type == REG_SZ || v.type == REG_EXPAND_SZ) && textOfBytes(v.data, text)) {
    j["text"] = toUtf8(text);
  } else if (v.type == REG_DWORD && v.data.size() == 4) {
    j["dword"] = static_cast<std::uint32_t>(v.data[0] | (v.data[1] << 8) | (v.data[2] << 16) |
                                            (static_cast<std::uint32_t>(v.data[3]) << 24));
  } else {
    j["hex"] = hexOf(v.data);
  }
  return j;
}

bool valueFromJson(const json& j, Value& v) {
  if (j.is_string()) {
    v.type = REG_SZ;
    v.data = bytesOfText(fromUtf8(j.get<std::string>()));
    return true;
  }
  if (j.is_number_unsigned() && j.get<std::uint64_t>() <= 0xFFFFFFFFu) {
    std::uint32_t d = j.get<std::uint32_t>();
    v.type = REG_DWORD;
    v.data = {static_cast<BYTE>(d), static_cast<BYTE>(d >> 8), static_cast<BYTE>(d >> 16), static_cast<BYTE>(d >> 24)};
    return true;
  }
  if (!j.is_object() || !j.contains("type")) return false;
  const json& t = j["type"];
  if (t.is_string()) {
    bool known = false;
    for (const auto& [code, n] : kTypeNames)
      if (t.get<std::string>() == n) {
        v.type = code;
        known = true;
      }
    if (!known) return false;
  } else if (t.is_number_unsigned()) {
    v.type = t.get<DWORD>();
  } else {
    return false;
  }
  if (j.contains("text") && j["text"].is_string()) {
    v.data = bytesOfText(fromUtf8(j["text"].get<std::string>()));
  } else if (j.contains("dword") && j["dword"].is_number_unsigned() && j["dword"].get<std::uint64_t>() <= 0xFFFFFFFFu) {
    std::uint32_t d = j["dword"].get<std::uint32_t>();
    v.data = {static_cast<BYTE>(d), static_cast<BYTE>(d >> 8), static_cast<BYTE>(d >> 16), static_cast<BYTE>(d >> 24)};
  } else if (j.contains("hex") && j["hex"].is_string()) {
    if (!bytesOfHex(j["hex"].get<std::string>(), v.data)) return false;
  } else {
    v.data.clear();
  }
  return true;
}

// Every byte of a file, or false with errno set.
bool readAllBytes(int fd, std::string& out) {
  char buf[1 << 14];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    out.append(buf, static_cast<size_t>(n));
  }
}

// Writes every byte at offset, or false with errno set.
bool writeAllBytesAt(int fd, const std::string& text, off_t offset) {
  for (size_t off = 0; off < text.size();) {
    ssize_t n = ::pwrite(fd, text.data() + off, text.size() - off, offset + static_cast<off_t>(off));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    off += static_cast<size_t>(n);
  }
  return true;
}

// Copies file from into the new file to; false with errno set (EEXIST when
// to exists, which is never overwritten).
bool copyToNewFile(const std::string& from, const std::string& to) {
  int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  std::string bytes;
  bool ok = readAllBytes(in, bytes);
  int err = errno;
  ::close(in);
  if (ok) {
    int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0) return false;
    ok = writeAllBytesAt(out, bytes, 0) && ::fsync(out) == 0;
    err = errno;
    ::close(out);
    if (!ok) ::unlink(to.c_str());
  }
  errno = err;
  return ok;
}

// Keeps the file at path beside it under the first free name of
// "<path>.corrupt", "<path>.corrupt.1", "<path>.corrupt.2", ..., never over
// an earlier copy; a file already kept (a link to the same file) is not kept
// twice. False with errno set when it could not be kept.
bool keepCorruptCopy(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return errno == ENOENT;  // nothing left to keep
  for (int n = 0; n < 100000; ++n) {
    std::string kept = path + ".corrupt" + (n > 0 ? "." + std::to_string(n) : std::string());
    struct stat old;
    if (::lstat(kept.c_str(), &old) == 0) {
      if (old.st_dev == st.st_dev && old.st_ino == st.st_ino) return true;
      continue;
    }
    if (::link(path.c_str(), kept.c_str()) == 0) return true;
    if (errno == EEXIST) continue;
    if (copyToNewFile(path, kept)) return true;  // a file system without hard links
    if (errno != EEXIST) return false;
  }
  errno = EEXIST;
  return false;
}


// The Windows error of a failed open that was not to follow a link: a link
// where the file should be is refused like a file that cannot be opened.
LONG openError(int err) { return static_cast<LONG>(winErrorFromErrno(err == ELOOP ? EACCES : err)); }

// A lock on the file "<hive file>.lock" beside a hive file: exclusive while a
// change is read, made and written, so that two processes never both change
// the file from the same old contents; shared while a reader takes the file
// and its journal, so that it never meets a journal a fold has just removed.
// The lock file is never followed through a symbolic link and must be a
// regular file. It stays.
class HiveLock {
 public:
  HiveLock(const std::string& hivePath, int operation) {
    fd_ = ::open((hivePath + ".lock").c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                 0600);
    if (fd_ < 0) {
      error_ = openError(errno);
      return;
    }
    struct stat st;
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
      fail(ERROR_ACCESS_DENIED);
      return;
    }
    while (::flock(fd_, operation) != 0) {
      if (errno == EINTR) continue;
      fail(static_cast<LONG>(winErrorFromErrno(errno)));
      return;
    }
  }
  ~HiveLock() {
    if (fd_ >= 0) ::close(fd_);  // closing drops the lock
  }
  HiveLock(const HiveLock&) = delete;
  HiveLock& operator=(const HiveLock&) = delete;
  // ERROR_SUCCESS when the lock is held.
  LONG error() const { return error_; }

 private:
  void fail(LONG error) {
    error_ = error;
    ::close(fd_);
    fd_ = -1;
  }
  int fd_ = -1;
  LONG error_ = ERROR_SUCCESS;
};

// What tells a file's contents as last read from any later ones: a rename
// over it, a write or a truncation changes one of these.
struct FileStamp {
  bool exists = false;
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = 0;
  mode_t mode = 0;
  timespec mtime{};
  timespec ctime{};

  static FileStamp of(const struct stat& st) {
    return {true, st.st_dev, st.st_ino, st.st_size, st.st_mode, st.st_mtim, st.st_ctim};
  }
  bool sameFile(const FileStamp& o) const { return exists == o.exists && dev == o.dev && ino == o.ino; }
  bool operator==(const FileStamp& o) const {
    return sameFile(o) && size == o.size && mode == o.mode && mtime.tv_sec == o.mtime.tv_sec &&
           mtime.tv_nsec == o.mtime.tv_nsec && ctime.tv_sec == o.ctime.tv_sec && ctime.tv_nsec == o.ctime.tv_nsec;
  }
};

// The hive file is followed through a link (a user may keep it elsewhere);
// its journal never is.
FileStamp stampOf(const std::string& path, bool followLink) {
  struct stat st;
  const int rc = followLink ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st);
  return rc == 0 ? FileStamp::of(st) : FileStamp{};
}

FileStamp stampOfOpen(int fd) {
  struct stat st;
  return ::fstat(fd, &st) == 0 ? FileStamp::of(st) : FileStamp{};
}

// A hive file, or its journal, larger than this holds no registry: it is
// refused rather than read into memory.
constexpr std::size_t kMaxHiveBytes = std::size_t{16} << 20;

// One change to a hive, as the calls make it and as a journal line keeps it.
struct Change {
  enum class Kind { CreateKey, SetValue, DeleteValue, DeleteTree };
  Kind kind = Kind::CreateKey;
  std::u16string path;  // the key as the caller spelled it (normalised)
  Value value;          // SetValue: the value; DeleteValue: its name
};

const char* const kChangeNames[] = {"key", "set", "delete", "tree"};

json changeToJson(const Change& c) {
  json j = json::object();
  j["op"] = kChangeNames[static_cast<int>(c.kind)];
  j["path"] = toUtf8(c.path);
  if (c.kind == Change::Kind::SetValue || c.kind == Change::Kind::DeleteValue) j["name"] = toUtf8(c.value.name);
  if (c.kind == Change::Kind::SetValue) j["value"] = valueToJson(c.value);
  return j;
}

bool changeFromJson(const json& j, Change& c) {
  if (!j.is_object() || !j.contains("op") || !j["op"].is_string() || !j.contains("path") || !j["path"].is_string())
    return false;
  const std::string op = j["op"].get<std::string>();
  const auto named = std::find(std::begin(kChangeNames), std::end(kChangeNames), op);
  if (named == std::end(kChangeNames)) return false;
  c.kind = static_cast<Change::Kind>(named - std::begin(kChangeNames));
  c.path = normalKeyPath(fromUtf8(j["path"].get<std::string>()));
  if (c.kind == Change::Kind::SetValue || c.kind == Change::Kind::DeleteValue) {
    if (!j.contains("name") || !j["name"].is_string()) return false;
    c.value.name = fromUtf8(j["name"].get<std::string>());
  }
  if (c.kind == Change::Kind::SetValue) {
    const std::u16string name = c.value.name;
    if (!j.contains("value") || !valueFromJson(j["value"], c.value)) return false;
    c.value.name = name;
  }
  return true;
}

// The first line of a journal: the token of the file whose changes follow.
std::string journalHeader(const std::string& token) {
  json j = json::object();
  j["generation"] = token;
  return j.dump() + "\n";
}

std::string newToken() {
  static std::mt19937_64 random{std::random_device{}() ^ static_cast<std::uint64_t>(::getpid())};
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(random()));
  return text;
}

// One hive: a JSON file of keys and, beside it, the journal of the changes
// made since the file was last written ("<name>.journal": a line naming the
// file's token, then one line per change). A change is one line appended to
// the journal and flushed to disk, so that it costs the same however large
// the hive; the journal is folded into the file (written whole, atomically,
// under a new token) once it has grown as large as the file, when the file
// must be rewritten (it could not be taken as it stands, or has no token
// yet), and when the program lets go of the file. A journal whose token is
// not the file's belongs to a file that has since been replaced or removed:
// it is passed over. A last line without its end is a write that did not
// finish: it is passed over and cut off by the next change.
//
// Everything read is read again when the file or the journal changes on
// disk; a journal that only grew is read from where it was read to.
struct HiveFile {
  std::string path;
  std::map<std::u16string, Key> keys;  // by folded path
  std::string token;                   // the file's token ("" when it has none)
  bool known = false;                  // the fields below describe the files on disk
  FileStamp file, journal;             // the files as last read
  std::size_t journalRead = 0;         // bytes of the journal taken: its complete lines
  bool journalCurrent = false;         // the journal carries the file's token
  bool journalChanges = false;         // it holds changes the file does not
  // The file exists but could not be read (a FIFO, a device, a file too
  // large, one without read permission): nothing is written over it, so
  // that none of its values is lost.
  LONG unreadable = ERROR_SUCCESS;
  // The file could not be taken whole (it does not parse, or it holds values
  // that were passed over): it is kept aside before it is rewritten, under
  // the first free name of "<name>.corrupt", "<name>.corrupt.1", ...
  bool corrupt = false;
  bool journalDamaged = false;  // journal lines passed over: the journal is kept aside likewise
  bool rewrite = false;         // the file spells a key or value in several ways: written again

  std::string journalPath() const { return path + ".journal"; }

  // Adds a value read from the file to its key. A second value of the same
  // name (another spelling of the key or of the value) keeps the first; one
  // with other data marks the file to be kept.
  void addReadValue(Key& key, Value v) {
    if (const Value* same = key.find(v.name)) {
      if (same->type != v.type || same->data != v.data) corrupt = true;
      rewrite = true;
      return;
    }
    key.values.push_back(std::move(v));
  }

  // Reads what changed on disk since the last call: everything again when the
  // file changed, else the journal's new lines.
  void refresh(bool lockHeld) {
    FileStamp f = stampOf(path, true), j = stampOf(journalPath(), false);
    if (known && f == file && j == journal) return;
    std::unique_ptr<HiveLock> shared;
    if (!lockHeld && j.exists) {
      shared = std::make_unique<HiveLock>(path, LOCK_SH);
      f = stampOf(path, true);
      j = stampOf(journalPath(), false);
    }
    if (known && f == file && journalCurrent && j.sameFile(journal) && j.size >= static_cast<off_t>(journalRead)) {
      readJournal();
    } else {
      reload();
    }
  }

  // Reads the file and then its journal from the start.
  void reload() {
    keys.clear();
    token.clear();
    known = true;
    unreadable = ERROR_SUCCESS;
    corrupt = journalDamaged = rewrite = false;
    journalRead = 0;
    journalCurrent = journalChanges = false;
    journal = {};
    std::string text;
    const LONG err = readFile(text);
    if (err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND) {
      journal = stampOf(journalPath(), false);  // the journal of a file that is gone
      return;
    }
    if (err != ERROR_SUCCESS) {
      unreadable = err;
      return;
    }
    parse(text);
    readJournal();
  }

  LONG readFile(std::string& text) {
    file = {};
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
      const int err = errno;
      if (err == ENOENT) return ERROR_FILE_NOT_FOUND;
      if (err == ENOTDIR) return ERROR_PATH_NOT_FOUND;
      file = stampOf(path, true);
      const LONG code = err == EACCES || err == EPERM ? ERROR_ACCESS_DENIED : openError(err);
      reportRefusedSettingsFile(path, static_cast<DWORD>(code));
      return code;
    }
    file = stampOfOpen(fd);
    const LONG code = static_cast<LONG>(readSettingsFileAt(fd, 0, kMaxHiveBytes, text));
    ::close(fd);
    if (code != ERROR_SUCCESS) reportRefusedSettingsFile(path, static_cast<DWORD>(code));
    return code;
  }

  void parse(const std::string& text) {
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || (doc.contains("keys") && !doc["keys"].is_object())) {
      corrupt = true;
      return;
    }
    if (doc.contains("generation") && doc["generation"].is_string()) token = doc["generation"].get<std::string>();
    if (!doc.contains("keys")) return;
    for (const auto& [keyName, values] : doc["keys"].items()) {
      if (!values.is_object()) {
        corrupt = true;
        continue;
      }
      const std::u16string spelled = fromUtf8(keyName);
      const std::u16string keyPath = normalKeyPath(spelled);
      if (keyPath != spelled || keys.count(fold(keyPath))) rewrite = true;
      Key& k = ensureKey(keyPath);
      for (const auto& [valueName, vj] : values.items()) {
        Value v;
        v.name = fromUtf8(valueName);
        if (!valueFromJson(vj, v)) {
          corrupt = true;
          continue;
        }
        addReadValue(k, std::move(v));
      }
    }
  }

  // Takes the journal's complete lines from where it was read to. Its first
  // line must carry the file's token, else the journal is passed over.
  void readJournal() {
    const int fd = ::open(journalPath().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
      journal = stampOf(journalPath(), false);
      if (journal.exists) journalDamaged = true;  // a link or a file that cannot be opened
      return;
    }
    journal = stampOfOpen(fd);
    std::string text;
    const LONG err = static_cast<LONG>(readSettingsFileAt(fd, journalRead, kMaxHiveBytes, text));
    ::close(fd);
    if (err != ERROR_SUCCESS) {
      reportRefusedSettingsFile(journalPath(), static_cast<DWORD>(err));
      unreadable = err;
      return;
    }
    size_t start = 0;
    for (size_t end = text.find('\n'); end != std::string::npos; start = end + 1, end = text.find('\n', start)) {
      const json line = json::parse(std::string_view(text).substr(start, end - start), nullptr, false);
      if (journalRead == 0 && start == 0) {
        journalCurrent = !token.empty() && line.is_object() && line.contains("generation") &&
                         line["generation"].is_string() && line["generation"].get<std::string>() == token;
        if (!journalCurrent) return;  // another file's journal
        continue;
      }
      Change change;
      if (changeFromJson(line, change)) {
        apply(change);
        journalChanges = true;
      } else {
        journalDamaged = true;
      }
    }
    journalRead += start;
  }

  static bool makeFolders(const std::string& file) {
    std::string dir;
    size_t pos = 0;
    while ((pos = file.find('/', pos + 1)) != std::string::npos) {
      dir = file.substr(0, pos);
      if (::mkdir(dir.c_str(), 0777) != 0 && errno != EEXIST) return false;
    }
    return true;
  }

  std::string text(const std::string& newToken) const {
    json jkeys = json::object();
    for (const auto& [f, k] : keys) {
      json jv = json::object();
      for (const auto& v : k.values) jv[toUtf8(v.name)] = valueToJson(v);
      jkeys[toUtf8(k.path)] = jv;
    }
    json doc = json::object();
    doc["generation"] = newToken;
    doc["keys"] = jkeys;
    return doc.dump(2) + "\n";
  }

  // A read-only file (no write permission, or none for the process) is not
  // changed, as on Windows.
  bool writable() const { return !file.exists || ((file.mode & 0222) != 0 && ::access(path.c_str(), W_OK) == 0); }

  // Makes the change; whether anything changed.
  bool apply(const Change& c) {
    const std::u16string folded = fold(c.path);
    switch (c.kind) {
      case Change::Kind::CreateKey:
        if (hasKey(folded)) return false;
        ensureKey(c.path);
        return true;
      case Change::Kind::SetValue: {
        Key& k = ensureKey(c.path);
        if (Value* v = k.find(c.value.name)) {
          // The same type and bytes again change nothing, and nothing goes
          // to disk: the window's start stores its placement unchanged.
          if (v->type == c.value.type && v->data == c.value.data) return false;
          v->type = c.value.type;
          v->data = c.value.data;
        } else {
          k.values.push_back(c.value);
        }
        return true;
      }
      case Change::Kind::DeleteValue: {
        auto it = keys.find(folded);
        if (it == keys.end()) return false;
        auto& vals = it->second.values;
        const std::u16string name = fold(c.value.name);
        auto v = std::find_if(vals.begin(), vals.end(), [&](const Value& x) { return fold(x.name) == name; });
        if (v == vals.end()) return false;
        vals.erase(v);
        return true;
      }
      case Change::Kind::DeleteTree: {
        const std::u16string below = folded + u'\\';
        bool deleted = false;
        for (auto it = keys.begin(); it != keys.end();) {
          if (it->first == folded || it->first.compare(0, below.size(), below) == 0) {
            it = keys.erase(it);
            deleted = true;
          } else {
            ++it;
          }
        }
        return deleted;
      }
    }
    return false;
  }

  // Writes the whole hive into the file under a new token: a temporary file
  // beside it with the old file's permissions, flushed to disk, renamed over
  // it; then the journal, whose changes the file now holds, is removed. The
  // caller holds the exclusive lock.
  LONG foldJournal() {
    if (corrupt && !keepCorruptCopy(path)) return static_cast<LONG>(winErrorFromErrno(errno));
    if (journalDamaged && !keepCorruptCopy(journalPath())) return static_cast<LONG>(winErrorFromErrno(errno));
    const std::string nextToken = newToken();
    const std::string body = text(nextToken);
    std::string tmp = path + ".XXXXXX";
    int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) return static_cast<LONG>(winErrorFromErrno(errno));
    bool ok = !file.exists || ::fchmod(fd, file.mode & 07777) == 0;
    ok = ok && writeAllBytesAt(fd, body, 0) && ::fsync(fd) == 0;
    int err = errno;
    ::close(fd);
    if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) {
      ok = false;
      err = errno;
    }
    if (!ok) {
      ::unlink(tmp.c_str());
      return static_cast<LONG>(winErrorFromErrno(err));
    }
    token = nextToken;
    corrupt = journalDamaged = rewrite = false;
    file = stampOf(path, true);
    // The journal goes (a copy kept aside holds its contents); one that
    // cannot be removed carries the old token and is passed over.
    ::unlink(journalPath().c_str());
    journal = stampOf(journalPath(), false);
    journalRead = 0;
    journalCurrent = journalChanges = false;
    return ERROR_SUCCESS;
  }

  // Appends one change to the journal and flushes it; a journal of another
  // file (or none) is begun afresh with the file's token, and a last line a
  // failed write left is cut off first. A write that fails leaves nothing.
  LONG appendToJournal(const std::string& line) {
    const int fd = ::open(journalPath().c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                          file.mode & 0666);
    if (fd < 0) return openError(errno);
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      ::close(fd);
      return ERROR_ACCESS_DENIED;
    }
    const off_t at = journalCurrent ? static_cast<off_t>(journalRead) : 0;
    const std::string bytes = journalCurrent ? line : journalHeader(token) + line;
    bool ok = (st.st_mode & 07777) == (file.mode & 0666) || ::fchmod(fd, file.mode & 0666) == 0;
    ok = ok && ::ftruncate(fd, at) == 0 && writeAllBytesAt(fd, bytes, at) && ::fdatasync(fd) == 0;
    const int err = errno;
    if (!ok) {
      // A line cut short by the failure has no end: it is passed over when
      // read, and cut off by the next change in any case.
      const bool cut = ::ftruncate(fd, at) == 0;
      (void)cut;
    }
    const FileStamp written = stampOfOpen(fd);
    ::close(fd);
    if (!ok) return static_cast<LONG>(winErrorFromErrno(err));
    journal = written;
    journalRead = static_cast<size_t>(at) + bytes.size();
    journalCurrent = journalChanges = true;
    return ERROR_SUCCESS;
  }

  bool mustFold(size_t lineBytes) const {
    return !file.exists || token.empty() || corrupt || rewrite || journalDamaged ||
           journalRead + lineBytes > static_cast<size_t>(file.size);
  }

  // Reads the files afresh under the hive's exclusive lock, makes the change
  // (changed, when given, tells whether it changed anything) and writes it.
  // When the write fails the change is forgotten: the next call reads the
  // files again.
  LONG commit(const Change& change, bool* changed = nullptr) {
    if (!makeFolders(path)) return static_cast<LONG>(winErrorFromErrno(errno));
    HiveLock lock(path, LOCK_EX);
    if (lock.error() != ERROR_SUCCESS) return lock.error();
    refresh(true);
    if (unreadable != ERROR_SUCCESS) return unreadable;
    if (!writable()) return ERROR_ACCESS_DENIED;
    if (!apply(change)) return ERROR_SUCCESS;
    if (changed) *changed = true;
    const std::string line = changeToJson(change).dump() + "\n";
    const LONG err = mustFold(line.size()) ? foldJournal() : appendToJournal(line);
    if (err != ERROR_SUCCESS) known = false;
    return err;
  }

  // Folds the journal into the file, so that the file alone holds the hive:
  // when the program lets go of the file.
  void settle() {
    if (path.empty() || !stampOf(journalPath(), false).exists) return;
    HiveLock lock(path, LOCK_EX);
    if (lock.error() != ERROR_SUCCESS) return;
    refresh(true);
    if (unreadable == ERROR_SUCCESS && journalChanges && writable() && foldJournal() != ERROR_SUCCESS) known = false;
  }

  bool hasKey(const std::u16string& folded) const {
    if (folded.empty() || keys.count(folded)) return true;
    std::u16string prefix = folded + u'\\';
    auto it = keys.lower_bound(prefix);
    return it != keys.end() && it->first.compare(0, prefix.size(), prefix) == 0;
  }

  Key& ensureKey(const std::u16string& path) {
    auto& k = keys[fold(path)];
    if (k.path.empty()) k.path = path;
    return k;
  }
};

std::string configHome() {
  if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x) return x;
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.config";
  return "/tmp";
}

std::string installDataDir() {
  if (const char* d = std::getenv("ZOREZA_DATA_DIR"); d && *d) return d;
  char buf[4096];
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "/usr/share/zoreza";
  std::string exe(buf, static_cast<size_t>(n));
  return exe.substr(0, exe.find_last_of('/')) + "/../share/zoreza";
}

struct Registry {
  std::mutex mutex;
  bool configured = false;
  HiveFile user, machine, overlay;

  void configure() {
    if (configured) return;
    user.path = configHome() + "/zoreza/registry-user.json";
    overlay.path = configHome() + "/zoreza/registry-machine.json";
    machine.path = installDataDir() + "/registry-machine.json";
    configured = true;
  }
  // The changes still in the journals go into the files, which the program
  // lets go of (the installation's file is never written and has none).
  void settle() {
    if (!configured) return;
    user.settle();
    overlay.settle();
  }
  ~Registry() {
    std::lock_guard lock(mutex);
    settle();
  }
};

Registry& registry() {
  static Registry r;
  return r;
}

// The classes root is read from the MIME database (pal/mime_classes.h).
enum class Hive { User, Machine, Classes };

struct KeyObject : HandleObject {
  Hive hive = Hive::User;
  std::u16string path;
  DWORD access = 0;
};

struct KeyRef {
  Hive hive;
  std::u16string path;
  DWORD access;
};

bool resolveKey(HKEY key, KeyRef& out) {
  if (key == HKEY_CURRENT_USER) {
    out = {Hive::User, u"", KEY_ALL_ACCESS};
    return true;
  }
  if (key == HKEY_LOCAL_MACHINE) {
    out = {Hive::Machine, u"", KEY_ALL_ACCESS};
    return true;
  }
  if (key == HKEY_CLASSES_ROOT) {
    out = {Hive::Classes, u"", KEY_READ};
    return true;
  }
  auto obj = lookupHandleAs<KeyObject>(reinterpret_cast<HANDLE>(key));
  if (!obj) return false;
  out = {obj->hive, obj->path, obj->access};
  return true;
}

// The files of a hive, the one that takes writes first.
std::vector<HiveFile*> filesOf(Registry& r, Hive h) {
  r.configure();
  if (h == Hive::Classes) return {};
  std::vector<HiveFile*> files = h == Hive::User ? std::vector<HiveFile*>{&r.user}
                                                 : std::vector<HiveFile*>{&r.overlay, &r.machine};
  for (auto* f : files) f->refresh(false);
  return files;
}

HKEY newKey(Hive hive, std::u16string path, DWORD access) {
  auto obj = std::make_shared<KeyObject>();
  obj->hive = hive;
  obj->path = std::move(path);
  obj->access = access;
  return reinterpret_cast<HKEY>(registerHandle(std::move(obj)));
}

bool isThisComputer(const char16_t* machine) {
  if (!machine) return true;
  std::u16string m(machine);
  size_t start = m.find_first_not_of(u'\\');
  if (start == std::u16string::npos) return true;
  m = m.substr(start);
  std::u16string host = fromUtf8(GetComputerName());
  return fold(m) == fold(host) || fold(m) == u"localhost" || m == u".";
}

}  // namespace

LONG RegConnectRegistry(const char16_t* machine, HKEY root, HKEY* result) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  if (root != HKEY_LOCAL_MACHINE && root != HKEY_CURRENT_USER) return ERROR_INVALID_HANDLE;
  if (!isThisComputer(machine)) return ERROR_BAD_NETPATH;
  *result = newKey(root == HKEY_CURRENT_USER ? Hive::User : Hive::Machine, u"", KEY_ALL_ACCESS);
  return ERROR_SUCCESS;
}

LONG RegOpenKeyEx(HKEY parent, std::u16string_view subKey, DWORD /*options*/, DWORD access, HKEY* result) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  KeyRef ref;
  if (!resolveKey(parent, ref)) return ERROR_INVALID_HANDLE;
  std::u16string path = joinKeyPath(ref.path, subKey);
  if (ref.hive == Hive::Classes) {
    // One level of keys, each read-only.
    if (!ref.path.empty() || !mimeClassKeyExists(path)) return ERROR_FILE_NOT_FOUND;
    *result = newKey(Hive::Classes, path, access & KEY_READ);
    return ERROR_SUCCESS;
  }
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  std::u16string folded = fold(path);
  bool found = false;
  for (auto* f : filesOf(r, ref.hive)) found = found || f->hasKey(folded);
  if (!found) return ERROR_FILE_NOT_FOUND;
  *result = newKey(ref.hive, path, access);
  return ERROR_SUCCESS;
}

LONG RegCreateKeyEx(HKEY parent, std::u16string_view subKey, DWORD access, HKEY* result) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  KeyRef ref;
  if (!resolveKey(parent, ref)) return ERROR_INVALID_HANDLE;
  if (ref.hive == Hive::Classes) return ERROR_ACCESS_DENIED;
  std::u16string path = joinKeyPath(ref.path, subKey);
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  auto files = filesOf(r, ref.hive);
  std::u16string folded = fold(path);
  bool found = false;
  for (auto* f : files) found = found || f->hasKey(folded);
  if (!found && !path.empty()) {
    // Nothing is written when another process made the key meanwhile.
    LONG err = files.front()->commit({Change::Kind::CreateKey, path, {}});
    if (err != ERROR_SUCCESS) return err;
  }
  *result = newKey(ref.hive, path, access);
  return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key) {
  if (key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE || key == HKEY_CLASSES_ROOT) return ERROR_SUCCESS;
  if (!lookupHandleAs<KeyObject>(reinterpret_cast<HANDLE>(key))) return ERROR_INVALID_HANDLE;
  releaseHandle(reinterpret_cast<HANDLE>(key));
  return ERROR_SUCCESS;
}

LONG RegQueryValueEx(HKEY key, std::u16string_view name, DWORD* type, BYTE* data, DWORD* size) {
  KeyRef ref;
  if (!resolveKey(key, ref)) return ERROR_INVALID_HANDLE;
  if (!(ref.access & KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
  if (data && !size) return ERROR_INVALID_PARAMETER;
  if (ref.hive == Hive::Classes) {
    std::u16string text;
    if (!name.empty() || !mimeClassDefaultText(ref.path, text)) return ERROR_FILE_NOT_FOUND;
    text.push_back(u'\0');
    if (type) *type = REG_SZ;
    const DWORD need = static_cast<DWORD>(text.size() * sizeof(char16_t));
    if (data) {
      if (*size < need) {
        *size = need;
        return ERROR_MORE_DATA;
      }
      for (size_t i = 0; i < text.size(); ++i) {
        data[2 * i] = static_cast<BYTE>(text[i] & 0xFF);
        data[2 * i + 1] = static_cast<BYTE>(text[i] >> 8);
      }
    }
    if (size) *size = need;
    return ERROR_SUCCESS;
  }
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  std::u16string folded = fold(ref.path);
  for (auto* f : filesOf(r, ref.hive)) {
    auto it = f->keys.find(folded);
    if (it == f->keys.end()) continue;
    const Value* v = it->second.find(name);
    if (!v) continue;
    if (type) *type = v->type;
    DWORD need = static_cast<DWORD>(v->data.size());
    if (data) {
      if (*size < need) {
        *size = need;
        return ERROR_MORE_DATA;
      }
      if (need) std::memcpy(data, v->data.data(), need);
    }
    if (size) *size = need;
    return ERROR_SUCCESS;
  }
  return ERROR_FILE_NOT_FOUND;
}

LONG RegSetValueEx(HKEY key, std::u16string_view name, DWORD type, const BYTE* data, DWORD size) {
  KeyRef ref;
  if (!resolveKey(key, ref)) return ERROR_INVALID_HANDLE;
  if (!(ref.access & KEY_SET_VALUE) || ref.hive == Hive::Classes) return ERROR_ACCESS_DENIED;
  if (size && !data) return ERROR_INVALID_PARAMETER;
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  Change change{Change::Kind::SetValue, ref.path, Value{std::u16string(name), type, {}}};
  if (size) change.value.data.assign(data, data + size);
  return filesOf(r, ref.hive).front()->commit(change);
}

LONG RegDeleteValue(HKEY key, std::u16string_view name) {
  KeyRef ref;
  if (!resolveKey(key, ref)) return ERROR_INVALID_HANDLE;
  if (!(ref.access & KEY_SET_VALUE) || ref.hive == Hive::Classes) return ERROR_ACCESS_DENIED;
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  auto files = filesOf(r, ref.hive);
  const std::u16string folded = fold(ref.path);
  bool deleted = false;
  LONG err = files.front()->commit({Change::Kind::DeleteValue, ref.path, Value{std::u16string(name), REG_NONE, {}}},
                                   &deleted);
  if (err != ERROR_SUCCESS || deleted) return err;
  for (size_t i = 1; i < files.size(); ++i) {
    auto b = files[i]->keys.find(folded);
    if (b != files[i]->keys.end() && b->second.find(name)) return ERROR_ACCESS_DENIED;  // installation value
  }
  return ERROR_FILE_NOT_FOUND;
}

LONG RegEnumValue(HKEY key, DWORD index, std::u16string& name) {
  KeyRef ref;
  if (!resolveKey(key, ref)) return ERROR_INVALID_HANDLE;
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  std::u16string folded = fold(ref.path);
  std::vector<std::u16string> names;
  std::set<std::u16string> seen;
  for (auto* f : filesOf(r, ref.hive)) {
    auto it = f->keys.find(folded);
    if (it == f->keys.end()) continue;
    for (const auto& v : it->second.values)
      if (seen.insert(fold(v.name)).second) names.push_back(v.name);
  }
  if (index >= names.size()) return ERROR_NO_MORE_ITEMS;
  name = names[index];
  return ERROR_SUCCESS;
}

LONG RegEnumKey(HKEY key, DWORD index, std::u16string& name) {
  KeyRef ref;
  if (!resolveKey(key, ref)) return ERROR_INVALID_HANDLE;
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  std::u16string prefix = fold(ref.path);
  if (!prefix.empty()) prefix += u'\\';
  size_t depth = ref.path.empty() ? 0 : std::count(ref.path.begin(), ref.path.end(), u'\\') + 1;
  std::map<std::u16string, std::u16string> children;  // folded -> as written
  for (auto* f : filesOf(r, ref.hive)) {
    for (const auto& [folded, k] : f->keys) {
      if (folded.size() <= prefix.size() || folded.compare(0, prefix.size(), prefix) != 0) continue;
      // The element of the key's own spelling that follows the parent's.
      size_t start = 0;
      for (size_t i = 0; i < depth; ++i) start = k.path.find(u'\\', start) + 1;
      std::u16string child = k.path.substr(start, k.path.find(u'\\', start) - start);
      children.emplace(fold(child), child);
    }
  }
  if (index >= children.size()) return ERROR_NO_MORE_ITEMS;
  name = std::next(children.begin(), index)->second;
  return ERROR_SUCCESS;
}

LONG RegDeleteTree(HKEY parent, std::u16string_view subKey) {
  KeyRef ref;
  if (!resolveKey(parent, ref)) return ERROR_INVALID_HANDLE;
  if (!(ref.access & KEY_SET_VALUE) || ref.hive == Hive::Classes) return ERROR_ACCESS_DENIED;
  if (normalKeyPath(subKey).empty()) return ERROR_INVALID_PARAMETER;
  const std::u16string path = joinKeyPath(ref.path, subKey);
  const std::u16string folded = fold(path);
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  auto files = filesOf(r, ref.hive);
  bool found = false;
  for (auto* f : files) found = found || f->hasKey(folded);
  if (!found) return ERROR_FILE_NOT_FOUND;
  bool deleted = false;
  LONG err = files.front()->commit({Change::Kind::DeleteTree, path, {}}, &deleted);
  if (err != ERROR_SUCCESS || deleted) return err;
  return ERROR_ACCESS_DENIED;  // only the installation's values hold it
}

void setRegistryFiles(std::string userFile, std::string machineFile, std::string machineOverlayFile) {
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  r.settle();
  r.configured = false;
  r.configure();
  if (!userFile.empty()) r.user.path = std::move(userFile);
  if (!machineFile.empty()) r.machine.path = std::move(machineFile);
  if (!machineOverlayFile.empty()) r.overlay.path = std::move(machineOverlayFile);
  for (HiveFile* f : {&r.user, &r.machine, &r.overlay}) {
    f->keys.clear();
    f->known = false;
  }
}

}  // namespace pal
