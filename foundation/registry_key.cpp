#include "foundation/registry_key.h"

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/encoding.h"
#include "foundation/strings.h"
#include "pal/registry.h"
#include "pal/win_error.h"

namespace foundation {

namespace {

std::u16string registryUnits(const GString& text) {
  if (text.Length() == 0 || text.Encoding() == nullptr) return {};
  const GBuffer bytes = text.EncodeTo(GEncoding::Unicode());
  std::u16string units(static_cast<size_t>(bytes.UnitCount()), u'\0');
  for (int32_t i = 0; i < bytes.UnitCount(); ++i) units[static_cast<size_t>(i)] = bytes.UnitAt(i);
  return units;
}

bool isTextType(uint32_t type) {
  return type == pal::REG_SZ || type == pal::REG_EXPAND_SZ || type == pal::REG_MULTI_SZ;
}

// The narrow bytes a text value reads as: UTF-8, the system's code page.
GBuffer narrowBytesOf(const std::vector<uint8_t>& utf16) {
  GString wide(utf16.data(), static_cast<int32_t>(utf16.size() & ~size_t{1}), GEncoding::Unicode());
  return wide.EncodeTo(GEncoding::UTF8());
}

// Bytes read as text: ASCII when every byte is, else UTF-8 when valid; an
// empty text when neither accepts them.
GString decodeText(const GBuffer& bytes) {
  if (GEncoding::ASCII()->IsValid(bytes)) return GString(bytes.Data(), bytes.Length(), GEncoding::ASCII());
  if (GEncoding::UTF8()->IsValid(bytes)) return GString(bytes.Data(), bytes.Length(), GEncoding::UTF8());
  return GString();
}

}  // namespace

PWin32RegistryKey::PWin32RegistryKey(pal::HKEY root, const GString& path, uint32_t access)
    : root_(root), path_(path), access_(access) {
  status_ = static_cast<uint32_t>(pal::RegOpenKeyEx(root_, registryUnits(path_), 0, access_, &key_));
  if (status_ != 0) key_ = nullptr;
}

PWin32RegistryKey::~PWin32RegistryKey() {
  if (IsOpen()) pal::RegCloseKey(key_);
  status_ = kClosedStatus;
}

bool PWin32RegistryKey::QueryValue(const GString& name, uint32_t* type, uint8_t* data, uint32_t* size) const {
  if (!IsOpen()) return false;
  return pal::RegQueryValueEx(key_, registryUnits(name), type, data, size) == pal::ERROR_SUCCESS;
}

bool PWin32RegistryKey::QueryDword(const GString& name, uint32_t& value) const {
  uint32_t type = 0;
  uint32_t data = 0;
  uint32_t size = sizeof data;
  if (!QueryValue(name, &type, reinterpret_cast<uint8_t*>(&data), &size)) return false;
  if (type != pal::REG_DWORD || size != sizeof data) return false;
  value = data;
  return true;
}

bool PWin32RegistryKey::QueryString(const GString& name, GString& out, uint32_t bufferSize) const {
  out.Clear();
  uint32_t type = 0;
  uint32_t size = 0;
  if (!QueryValue(name, &type, nullptr, &size)) return false;
  std::vector<uint8_t> data(size);
  if (size > 0 && !QueryValue(name, &type, data.data(), &size)) return false;
  data.resize(size);
  GBuffer bytes = isTextType(type) ? narrowBytesOf(data) : GBuffer(data.data(), static_cast<int32_t>(data.size()));
  // The value as stored, its terminator included, must fit the buffer.
  const uint32_t needed = static_cast<uint32_t>(bytes.Length());
  if (needed > bufferSize) return false;
  int32_t length = bytes.Length();
  while (length > 0 && bytes.Data()[length - 1] == 0) --length;
  bytes.SetLength(length);
  out = decodeText(bytes);
  return true;
}

}  // namespace foundation
