#include "pal/resources/resource_blob.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <type_traits>
#include <vector>

#include "pal/resources/rc_parser.h"

namespace pal::res {

namespace {

namespace fs = std::filesystem;

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint32_t kFormat = 1;

bool isPng(const Bytes& b) { return b.size() >= 8 && std::memcmp(b.data(), kPngSignature, 8) == 0; }

void putU32(Bytes& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

bool readFile(const fs::path& p, Bytes& out) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

void addEntry(Bytes& blob, BlobKind kind, const std::string& name, const Bytes& data) {
  blob.push_back(static_cast<std::uint8_t>(kind));
  blob.push_back(static_cast<std::uint8_t>(name.size()));
  blob.push_back(static_cast<std::uint8_t>(name.size() >> 8));
  blob.insert(blob.end(), name.begin(), name.end());
  putU32(blob, static_cast<std::uint32_t>(data.size()));
  blob.insert(blob.end(), data.begin(), data.end());
}

// A picture's file stem: a number 1..65535, or a name of capitals, digits and '_'.
bool validPictureName(const std::string& stem, bool allowName) {
  if (stem.empty() || stem.size() > 64) return false;
  if (std::all_of(stem.begin(), stem.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    long v = std::strtol(stem.c_str(), nullptr, 10);
    return stem.size() <= 5 && v > 0 && v <= 0xFFFF;
  }
  return allowName && std::all_of(stem.begin(), stem.end(), [](char c) {
           return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
         });
}

// Files of a folder with the extension, in name order.
std::vector<fs::path> filesOf(const fs::path& dir, const char* ext) {
  std::vector<fs::path> out;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return out;
  for (const auto& e : fs::directory_iterator(dir, ec))
    if (e.is_regular_file() && e.path().extension() == ext) out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

bool addPicture(ResourceModule& m, BlobKind kind, const std::string& name, Bytes data, std::string& error) {
  if (!isPng(data)) { error = name + ": not a PNG picture"; return false; }
  if (!validPictureName(name, kind == BlobKind::Bitmap)) { error = name + ": bad picture name"; return false; }
  bool numbered = std::isdigit(static_cast<unsigned char>(name[0])) != 0;
  UINT id = numbered ? static_cast<UINT>(std::stoul(name)) : 0;
  switch (kind) {
    case BlobKind::Bitmap:
      if (numbered) m.bitmaps[id] = std::move(data);
      else m.namedBitmaps[name] = std::move(data);
      return true;
    case BlobKind::Png: m.pngs[id] = std::move(data); return true;
    case BlobKind::Icon: m.icons[id] = std::move(data); return true;
    case BlobKind::Cursor: m.cursors[id] = std::move(data); return true;
    default: error = name + ": bad entry kind"; return false;
  }
}

// ---- the compiled entry: the scripts' resources as the parser left them ----
// Numbers little-endian, texts as u32 length and bytes, every list and map
// as a u32 count and its members in order.

class Writer {
 public:
  explicit Writer(Bytes& out) : out_(out) {}
  void u8(std::uint8_t v) { out_.push_back(v); }
  void u16(std::uint16_t v) { u8(static_cast<std::uint8_t>(v)); u8(static_cast<std::uint8_t>(v >> 8)); }
  void u32(std::uint32_t v) { putU32(out_, v); }
  void i32(int v) { u32(static_cast<std::uint32_t>(v)); }
  void count(std::size_t n) { u32(static_cast<std::uint32_t>(n)); }
  void text(const std::string& t) {
    count(t.size());
    out_.insert(out_.end(), t.begin(), t.end());
  }
  void menu(const std::vector<MenuNode>& nodes) {
    count(nodes.size());
    for (const MenuNode& n : nodes) {
      text(n.text);
      u32(n.id);
      u8(n.separator ? 1 : 0);
      menu(n.popup);
    }
  }
  void toolbar(const ToolbarResource& bar) {
    u16(bar.version);
    u16(bar.width);
    u16(bar.height);
    count(bar.items.size());
    for (WORD item : bar.items) u16(item);
  }
  void dialog(const DialogTemplate& d) {
    for (int v : {d.x, d.y, d.w, d.h}) i32(v);
    text(d.caption);
    text(d.style);
    text(d.exStyle);
    i32(d.fontSize);
    text(d.fontFace);
    count(d.controls.size());
    for (const DialogControl& c : d.controls) {
      text(c.kind);
      text(c.text);
      u32(c.id);
      for (int v : {c.x, c.y, c.w, c.h}) i32(v);
      text(c.style);
      text(c.className);
      text(c.exStyle);
    }
  }
  template <typename T, typename Put>
  void list(const std::vector<T>& items, Put put) {
    count(items.size());
    for (const T& item : items) put(item);
  }
  template <typename Map, typename Put>
  void map(const Map& m, Put put) {
    count(m.size());
    for (const auto& [key, value] : m) {
      if constexpr (std::is_same_v<typename Map::key_type, std::string>) text(key);
      else u32(key);
      put(value);
    }
  }

 private:
  Bytes& out_;
};

class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : p_(data), end_(data + size) {}
  bool u8(std::uint8_t& v) {
    if (end_ - p_ < 1) return false;
    v = *p_++;
    return true;
  }
  bool u16(WORD& v) {
    if (end_ - p_ < 2) return false;
    v = static_cast<WORD>(p_[0] | p_[1] << 8);
    p_ += 2;
    return true;
  }
  bool u32(std::uint32_t& v) {
    if (end_ - p_ < 4) return false;
    v = static_cast<std::uint32_t>(p_[0]) | static_cast<std::uint32_t>(p_[1]) << 8 |
        static_cast<std::uint32_t>(p_[2]) << 16 | static_cast<std::uint32_t>(p_[3]) << 24;
    p_ += 4;
    return true;
  }
  bool i32(int& v) {
    std::uint32_t u = 0;
    if (!u32(u)) return false;
    v = static_cast<int>(u);
    return true;
  }
  // A count of members that take at least `least` bytes each: never more
  // than the bytes left can hold.
  bool count(std::size_t& n, std::size_t least = 1) {
    std::uint32_t v = 0;
    if (!u32(v) || v > static_cast<std::size_t>(end_ - p_) / least) return false;
    n = v;
    return true;
  }
  bool text(std::string& t) {
    std::size_t n = 0;
    if (!count(n)) return false;
    t.assign(reinterpret_cast<const char*>(p_), n);
    p_ += n;
    return true;
  }
  bool menu(std::vector<MenuNode>& nodes, int depth = 0) {
    std::size_t n = 0;
    if (depth > kMenuDepth || !count(n, 13)) return false;
    nodes.resize(n);
    for (MenuNode& node : nodes) {
      std::uint8_t separator = 0;
      if (!text(node.text) || !u32(node.id) || !u8(separator) || separator > 1 || !menu(node.popup, depth + 1))
        return false;
      node.separator = separator != 0;
    }
    return true;
  }
  bool toolbar(ToolbarResource& bar) {
    std::size_t n = 0;
    if (!u16(bar.version) || !u16(bar.width) || !u16(bar.height) || !count(n, 2)) return false;
    bar.items.resize(n);
    for (WORD& item : bar.items)
      if (!u16(item)) return false;
    return true;
  }
  bool dialog(DialogTemplate& d) {
    std::size_t n = 0;
    if (!i32(d.x) || !i32(d.y) || !i32(d.w) || !i32(d.h) || !text(d.caption) || !text(d.style) || !text(d.exStyle) ||
        !i32(d.fontSize) || !text(d.fontFace) || !count(n, 40))
      return false;
    d.controls.resize(n);
    for (DialogControl& c : d.controls)
      if (!text(c.kind) || !text(c.text) || !u32(c.id) || !i32(c.x) || !i32(c.y) || !i32(c.w) || !i32(c.h) ||
          !text(c.style) || !text(c.className) || !text(c.exStyle))
        return false;
    return true;
  }
  // A list of members of at least `least` bytes each.
  template <typename T, typename Get>
  bool list(std::vector<T>& items, std::size_t least, Get get) {
    std::size_t n = 0;
    if (!count(n, least)) return false;
    items.resize(n);
    for (T& item : items)
      if (!get(item)) return false;
    return true;
  }
  template <typename Map, typename Get>
  bool map(Map& m, Get get) {
    std::size_t n = 0;
    if (!count(n, 4)) return false;
    for (std::size_t i = 0; i < n; ++i) {
      typename Map::key_type key{};
      if constexpr (std::is_same_v<typename Map::key_type, std::string>) {
        if (!text(key)) return false;
      } else if (!u32(key)) {
        return false;
      }
      auto [at, added] = m.try_emplace(std::move(key));
      if (!added || !get(at->second)) return false;  // a key twice is a malformed entry
    }
    return true;
  }
  bool atEnd() const { return p_ == end_; }

 private:
  static constexpr int kMenuDepth = 32;
  const std::uint8_t* p_;
  const std::uint8_t* end_;
};

Bytes compileScripts(const ResourceModule& m) {
  Bytes out;
  Writer w(out);
  w.map(m.strings, [&](const std::string& t) { w.text(t); });
  w.map(m.menus, [&](const std::vector<MenuNode>& menu) { w.menu(menu); });
  w.map(m.accelerators, [&](const std::vector<AccelEntry>& table) {
    w.list(table, [&](const AccelEntry& e) {
      w.u8(e.flags);
      w.u16(e.key);
      w.u16(e.cmd);
    });
  });
  w.map(m.toolbars, [&](const ToolbarResource& bar) { w.toolbar(bar); });
  w.map(m.namedToolbars, [&](const ToolbarResource& bar) { w.toolbar(bar); });
  w.map(m.dialogs, [&](const DialogTemplate& d) { w.dialog(d); });
  w.map(m.namedDialogs, [&](const DialogTemplate& d) { w.dialog(d); });
  w.map(m.dlgInit, [&](const std::vector<DlgInitRecord>& records) {
    w.list(records, [&](const DlgInitRecord& r) {
      w.u16(r.control);
      w.u16(r.message);
      w.text(r.data);
    });
  });
  const VersionBlock& v = m.version;
  w.u8(v.present ? 1 : 0);
  for (WORD x : v.fileVersion) w.u16(x);
  for (WORD x : v.productVersion) w.u16(x);
  for (DWORD x : {v.fileFlagsMask, v.fileFlags, v.fileOS, v.fileType, v.fileSubtype}) w.u32(x);
  w.text(v.blockName);
  w.list(v.values, [&](const std::pair<std::string, std::string>& kv) {
    w.text(kv.first);
    w.text(kv.second);
  });
  w.u16(v.translationLanguage);
  w.u16(v.translationCodePage);
  return out;
}

bool holdsScriptResources(const ResourceModule& m) {
  return !m.strings.empty() || !m.menus.empty() || !m.accelerators.empty() || !m.toolbars.empty() ||
         !m.namedToolbars.empty() || !m.dialogs.empty() || !m.namedDialogs.empty() || !m.dlgInit.empty() ||
         m.version.present;
}

bool readCompiledScripts(const std::uint8_t* data, std::size_t size, ResourceModule& m) {
  Reader r(data, size);
  const bool read =
      r.map(m.strings, [&](std::string& t) { return r.text(t); }) &&
      r.map(m.menus, [&](std::vector<MenuNode>& menu) { return r.menu(menu); }) &&
      r.map(m.accelerators,
            [&](std::vector<AccelEntry>& table) {
              return r.list(table, 5, [&](AccelEntry& e) { return r.u8(e.flags) && r.u16(e.key) && r.u16(e.cmd); });
            }) &&
      r.map(m.toolbars, [&](ToolbarResource& bar) { return r.toolbar(bar); }) &&
      r.map(m.namedToolbars, [&](ToolbarResource& bar) { return r.toolbar(bar); }) &&
      r.map(m.dialogs, [&](DialogTemplate& d) { return r.dialog(d); }) &&
      r.map(m.namedDialogs, [&](DialogTemplate& d) { return r.dialog(d); }) &&
      r.map(m.dlgInit, [&](std::vector<DlgInitRecord>& records) {
        return r.list(records, 8,
                      [&](DlgInitRecord& rec) { return r.u16(rec.control) && r.u16(rec.message) && r.text(rec.data); });
      });
  if (!read) return false;
  VersionBlock& v = m.version;
  std::uint8_t present = 0;
  if (!r.u8(present) || present > 1) return false;
  v.present = present != 0;
  for (WORD& x : v.fileVersion)
    if (!r.u16(x)) return false;
  for (WORD& x : v.productVersion)
    if (!r.u16(x)) return false;
  for (DWORD* x : {&v.fileFlagsMask, &v.fileFlags, &v.fileOS, &v.fileType, &v.fileSubtype}) {
    std::uint32_t u = 0;
    if (!r.u32(u)) return false;
    *x = u;
  }
  const auto readValue = [&](std::pair<std::string, std::string>& kv) { return r.text(kv.first) && r.text(kv.second); };
  if (!r.text(v.blockName) || !r.list(v.values, 8, readValue)) return false;
  return r.u16(v.translationLanguage) && r.u16(v.translationCodePage) && r.atEnd();
}

struct PictureFolder {
  const char* folder;
  BlobKind kind;
};
constexpr PictureFolder kFolders[] = {
    {"bitmap", BlobKind::Bitmap}, {"png", BlobKind::Png}, {"icon", BlobKind::Icon}, {"cursor", BlobKind::Cursor}};

}  // namespace

bool buildResourceBlob(const std::string& dir, Bytes& blob, std::string& error) {
  blob.assign({'L', 'P', 'A', 'K'});
  putU32(blob, kFormat);
  putU32(blob, 0);
  std::uint32_t count = 0;
  ResourceModule check;  // the scripts' resources, then the pictures (which catches errors by file)
  for (const auto& p : filesOf(dir, ".rc")) {
    Bytes text;
    if (!readFile(p, text)) { error = p.string() + ": cannot read"; return false; }
    if (!parseResourceScript(std::string(text.begin(), text.end()), p.filename().string(), check, error)) return false;
    ++count;
  }
  if (count == 0) { error = dir + ": no resource script"; return false; }
  addEntry(blob, BlobKind::Compiled, "scripts", compileScripts(check));
  count = 1;
  for (const auto& f : kFolders) {
    for (const auto& p : filesOf(fs::path(dir) / f.folder, ".png")) {
      Bytes data;
      if (!readFile(p, data)) { error = p.string() + ": cannot read"; return false; }
      if (!addPicture(check, f.kind, p.stem().string(), data, error)) return false;
      addEntry(blob, f.kind, p.stem().string(), data);
      ++count;
    }
  }
  for (int i = 0; i < 4; ++i) blob[8 + i] = static_cast<std::uint8_t>(count >> (8 * i));
  return true;
}

bool decodeResourceBlob(const std::uint8_t* data, std::size_t size, ResourceModule& module, std::string& error) {
  std::size_t pos = 0;
  auto u32 = [&](std::uint32_t& v) {
    if (size - pos < 4) return false;
    v = static_cast<std::uint32_t>(data[pos]) | static_cast<std::uint32_t>(data[pos + 1]) << 8 |
        static_cast<std::uint32_t>(data[pos + 2]) << 16 | static_cast<std::uint32_t>(data[pos + 3]) << 24;
    pos += 4;
    return true;
  };
  std::uint32_t format = 0, count = 0;
  if (data == nullptr || size < 12 || std::memcmp(data, "LPAK", 4) != 0) { error = "not a resource blob"; return false; }
  pos = 4;
  if (!u32(format) || format != kFormat) { error = "unknown resource blob format"; return false; }
  if (!u32(count)) { error = "truncated resource blob"; return false; }
  for (std::uint32_t i = 0; i < count; ++i) {
    if (size - pos < 3) { error = "truncated resource blob"; return false; }
    auto kind = static_cast<BlobKind>(data[pos]);
    std::size_t nameLen = data[pos + 1] | static_cast<std::size_t>(data[pos + 2]) << 8;
    pos += 3;
    if (size - pos < nameLen) { error = "truncated resource blob"; return false; }
    std::string name(reinterpret_cast<const char*>(data + pos), nameLen);
    pos += nameLen;
    std::uint32_t len = 0;
    if (!u32(len) || size - pos < len) { error = "truncated resource blob"; return false; }
    const std::uint8_t* const bytes = data + pos;
    pos += len;
    if (kind == BlobKind::Script) {
      if (!parseResourceScript(std::string(reinterpret_cast<const char*>(bytes), len), name, module, error)) return false;
    } else if (kind == BlobKind::Compiled) {
      // The scripts' resources as a whole: into a module that holds none yet.
      if (holdsScriptResources(module)) {
        error = name + ": compiled resources after others";
        return false;
      }
      if (!readCompiledScripts(bytes, len, module)) {
        error = name + ": malformed compiled resources";
        return false;
      }
    } else if (name.empty() || !addPicture(module, kind, name, Bytes(bytes, bytes + len), error)) {
      if (error.empty()) error = "bad picture entry";
      return false;
    }
  }
  if (pos != size) { error = "trailing bytes after the resource blob"; return false; }
  return true;
}

bool readResourceTree(const std::string& dir, ResourceModule& module, std::string& error) {
  Bytes blob;
  return buildResourceBlob(dir, blob, error) && decodeResourceBlob(blob.data(), blob.size(), module, error);
}

}  // namespace pal::res
