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

// The bytes of a text value as the narrow registry calls count them: its
// UTF-8 form, the system's narrow text here.
int32_t narrowLengthOf(const std::vector<uint8_t>& utf16) {
  const GString wide(utf16.data(), static_cast<int32_t>(utf16.size() & ~size_t{1}), GEncoding::Unicode());
  return wide.EncodeTo(GEncoding::UTF8()).Length();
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
  if (isTextType(type)) {
    // The value as stored, its terminator included, must fit the buffer.
    if (static_cast<uint32_t>(narrowLengthOf(data)) > bufferSize) return false;
    // The registry keeps texts in UTF-16: they are read as such, whole,
    // where a narrow copy would lose what the code page cannot hold.
    size_t length = data.size() & ~size_t{1};
    while (length >= 2 && data[length - 1] == 0 && data[length - 2] == 0) length -= 2;
    out = GString(data.data(), static_cast<int32_t>(length), GEncoding::Unicode());
    return true;
  }
  if (size > bufferSize) return false;
  int32_t length = static_cast<int32_t>(data.size());
  while (length > 0 && data[static_cast<size_t>(length) - 1] == 0) --length;
  const GBuffer bytes(data.data(), length);
  bytes.DecodeText(out);
  return true;
}

}  // namespace foundation
