#include "pal/resources/resource_blob.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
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
  ResourceModule check;  // the blob is decoded once more below; this catches errors by file
  for (const auto& p : filesOf(dir, ".rc")) {
    Bytes text;
    if (!readFile(p, text)) { error = p.string() + ": cannot read"; return false; }
    if (!parseResourceScript(std::string(text.begin(), text.end()), p.filename().string(), check, error)) return false;
    addEntry(blob, BlobKind::Script, p.filename().string(), text);
    ++count;
  }
  if (count == 0) { error = dir + ": no resource script"; return false; }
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
    Bytes bytes(data + pos, data + pos + len);
    pos += len;
    if (kind == BlobKind::Script) {
      if (!parseResourceScript(std::string(bytes.begin(), bytes.end()), name, module, error)) return false;
    } else if (name.empty() || !addPicture(module, kind, name, std::move(bytes), error)) {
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
