#include "pal/registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <vector>

#include "pal/file_api.h"
#include "pal/handles.h"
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

// Writes every byte to fd, or false with errno set.
bool writeAllBytes(int fd, const std::string& text) {
  for (size_t off = 0; off < text.size();) {
    ssize_t n = ::write(fd, text.data() + off, text.size() - off);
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
    ok = writeAllBytes(out, bytes) && ::fsync(out) == 0;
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

// An exclusive lock on the file "<hive file>.lock" beside a hive file, held
// while a change is read, made and written, so that two processes never both
// rewrite the file from the same old contents. The lock file stays.
class HiveLock {
 public:
  explicit HiveLock(const std::string& hivePath) {
    fd_ = ::open((hivePath + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) {
      error_ = static_cast<LONG>(winErrorFromErrno(errno));
      return;
    }
    while (::flock(fd_, LOCK_EX) != 0) {
      if (errno == EINTR) continue;
      error_ = static_cast<LONG>(winErrorFromErrno(errno));
      ::close(fd_);
      fd_ = -1;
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
  int fd_ = -1;
  LONG error_ = ERROR_SUCCESS;
};

// One JSON file of keys, read again when it changes on disk. Keys and values
// whose names differ only in case are one; a file that spells one key in
// several ways is read as the union of them.
struct HiveFile {
  std::string path;
  std::map<std::u16string, Key> keys;  // by folded path
  // The file could not be taken whole (it does not parse, or it holds values
  // that were passed over): it is kept aside before it is first overwritten.
  bool corrupt = false;
  bool known = false;  // stat fields below are valid
  struct stat seen {};

  bool changedOnDisk() const {
    struct stat st;
    bool exists = ::stat(path.c_str(), &st) == 0;
    if (!known) return true;
    if (!exists) return seen.st_ino != 0;
    return st.st_ino != seen.st_ino || st.st_size != seen.st_size || st.st_mtim.tv_sec != seen.st_mtim.tv_sec ||
           st.st_mtim.tv_nsec != seen.st_mtim.tv_nsec;
  }

  // Adds a value read from the file to its key. A second value of the same
  // name (another spelling of the key or of the value) keeps the first; one
  // with other data marks the file to be kept.
  void addReadValue(Key& key, Value v) {
    if (const Value* same = key.find(v.name)) {
      if (same->type != v.type || same->data != v.data) corrupt = true;
      return;
    }
    key.values.push_back(std::move(v));
  }

  void refresh() {
    if (!changedOnDisk()) return;
    keys.clear();
    corrupt = false;
    known = true;
    seen = {};
    std::ifstream in(path, std::ios::binary);
    if (!in) return;
    ::stat(path.c_str(), &seen);
    std::stringstream ss;
    ss << in.rdbuf();
    json doc = json::parse(ss.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || (doc.contains("keys") && !doc["keys"].is_object())) {
      corrupt = true;
      return;
    }
    if (!doc.contains("keys")) return;
    for (const auto& [keyName, values] : doc["keys"].items()) {
      if (!values.is_object()) {
        corrupt = true;
        continue;
      }
      Key& k = ensureKey(normalKeyPath(fromUtf8(keyName)));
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

  static bool makeFolders(const std::string& file) {
    std::string dir;
    size_t pos = 0;
    while ((pos = file.find('/', pos + 1)) != std::string::npos) {
      dir = file.substr(0, pos);
      if (::mkdir(dir.c_str(), 0777) != 0 && errno != EEXIST) return false;
    }
    return true;
  }

  std::string text() const {
    json jkeys = json::object();
    for (const auto& [f, k] : keys) {
      json jv = json::object();
      for (const auto& v : k.values) jv[toUtf8(v.name)] = valueToJson(v);
      jkeys[toUtf8(k.path)] = jv;
    }
    json doc = json::object();
    doc["keys"] = jkeys;
    return doc.dump(2) + "\n";
  }

  // Writes the whole file atomically: a temporary file beside it with the
  // old file's permissions, flushed to disk, renamed over it. The caller
  // holds the hive's lock.
  LONG save() {
    std::string body = text();
    if (corrupt && !keepCorruptCopy(path)) return static_cast<LONG>(winErrorFromErrno(errno));
    std::string tmp = path + ".XXXXXX";
    int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) return static_cast<LONG>(winErrorFromErrno(errno));
    struct stat old;
    bool ok = ::stat(path.c_str(), &old) != 0 || ::fchmod(fd, old.st_mode & 07777) == 0;
    ok = ok && writeAllBytes(fd, body) && ::fsync(fd) == 0;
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
    corrupt = false;
    ::stat(path.c_str(), &seen);
    known = true;
    return ERROR_SUCCESS;
  }

  // Reads the file afresh under the hive's lock, lets change edit the keys
  // (it answers whether it changed anything) and writes the result. When the
  // write fails the edit is forgotten: the next call reads the file again.
  template <class Change>
  LONG update(Change&& change) {
    if (!makeFolders(path)) return static_cast<LONG>(winErrorFromErrno(errno));
    HiveLock lock(path);
    if (lock.error() != ERROR_SUCCESS) return lock.error();
    known = false;
    refresh();
    if (!change(*this)) return ERROR_SUCCESS;
    LONG err = save();
    if (err != ERROR_SUCCESS) known = false;
    return err;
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
};

Registry& registry() {
  static Registry r;
  return r;
}

enum class Hive { User, Machine };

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
  auto obj = lookupHandleAs<KeyObject>(reinterpret_cast<HANDLE>(key));
  if (!obj) return false;
  out = {obj->hive, obj->path, obj->access};
  return true;
}

// The files of a hive, the one that takes writes first.
std::vector<HiveFile*> filesOf(Registry& r, Hive h) {
  r.configure();
  std::vector<HiveFile*> files = h == Hive::User ? std::vector<HiveFile*>{&r.user}
                                                 : std::vector<HiveFile*>{&r.overlay, &r.machine};
  for (auto* f : files) f->refresh();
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
  std::u16string path = joinKeyPath(ref.path, subKey);
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  auto files = filesOf(r, ref.hive);
  std::u16string folded = fold(path);
  bool found = false;
  for (auto* f : files) found = found || f->hasKey(folded);
  if (!found && !path.empty()) {
    LONG err = files.front()->update([&](HiveFile& f) {
      if (f.hasKey(folded)) return false;  // another process made it meanwhile
      f.ensureKey(path);
      return true;
    });
    if (err != ERROR_SUCCESS) return err;
  }
  *result = newKey(ref.hive, path, access);
  return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key) {
  if (key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE) return ERROR_SUCCESS;
  if (!lookupHandleAs<KeyObject>(reinterpret_cast<HANDLE>(key))) return ERROR_INVALID_HANDLE;
  releaseHandle(reinterpret_cast<HANDLE>(key));
  return ERROR_SUCCESS;
}

LONG RegQueryValueEx(HKEY key, std::u16string_view name, DWORD* type, BYTE* data, DWORD* size) {
  KeyRef ref;
  if (!resolveKey(key, ref)) return ERROR_INVALID_HANDLE;
  if (!(ref.access & KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
  if (data && !size) return ERROR_INVALID_PARAMETER;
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
  if (!(ref.access & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
  if (size && !data) return ERROR_INVALID_PARAMETER;
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  return filesOf(r, ref.hive).front()->update([&](HiveFile& f) {
    Key& k = f.ensureKey(ref.path);
    Value* v = k.find(name);
    if (!v) {
      k.values.push_back(Value{std::u16string(name), type, {}});
      v = &k.values.back();
    }
    v->type = type;
    v->data.assign(data, data + size);
    return true;
  });
}

LONG RegDeleteValue(HKEY key, std::u16string_view name) {
  KeyRef ref;
  if (!resolveKey(key, ref)) return ERROR_INVALID_HANDLE;
  if (!(ref.access & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  auto files = filesOf(r, ref.hive);
  std::u16string folded = fold(ref.path), fname = fold(name);
  bool deleted = false;
  LONG err = files.front()->update([&](HiveFile& f) {
    auto it = f.keys.find(folded);
    if (it == f.keys.end()) return false;
    auto& vals = it->second.values;
    auto v = std::find_if(vals.begin(), vals.end(), [&](const Value& x) { return fold(x.name) == fname; });
    if (v == vals.end()) return false;
    vals.erase(v);
    deleted = true;
    return true;
  });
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
  if (!(ref.access & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
  if (normalKeyPath(subKey).empty()) return ERROR_INVALID_PARAMETER;
  const std::u16string folded = fold(joinKeyPath(ref.path, subKey));
  const std::u16string below = folded + u'\\';
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  auto files = filesOf(r, ref.hive);
  bool found = false;
  for (auto* f : files) found = found || f->hasKey(folded);
  if (!found) return ERROR_FILE_NOT_FOUND;
  bool deleted = false;
  LONG err = files.front()->update([&](HiveFile& f) {
    for (auto it = f.keys.begin(); it != f.keys.end();) {
      if (it->first == folded || it->first.compare(0, below.size(), below) == 0) {
        it = f.keys.erase(it);
        deleted = true;
      } else {
        ++it;
      }
    }
    return deleted;
  });
  if (err != ERROR_SUCCESS || deleted) return err;
  return ERROR_ACCESS_DENIED;  // only the installation's values hold it
}

void setRegistryFiles(std::string userFile, std::string machineFile, std::string machineOverlayFile) {
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  r.configured = false;
  r.configure();
  if (!userFile.empty()) r.user.path = std::move(userFile);
  if (!machineFile.empty()) r.machine.path = std::move(machineFile);
  if (!machineOverlayFile.empty()) r.overlay.path = std::move(machineOverlayFile);
  for (HiveFile* f : {&r.user, &r.machine, &r.overlay}) {
    f->keys.clear();
    f->known = false;
    f->corrupt = false;
  }
}

}  // namespace pal
