#pragma once
// PWin32RegistryKey: a read-only view of one registry key. The key is opened
// when the object is made; a key that cannot be opened reports itself not
// open and every query answers false. The classes root holds the file
// types the system knows (pal/registry.h).
#include <cstdint>

#include "foundation/strings.h"
#include "pal/registry.h"

namespace foundation {

class PWin32RegistryKey {
 public:
  // The status a closed key reports.
  static constexpr uint32_t kClosedStatus = 21;

  PWin32RegistryKey(pal::HKEY root, const GString& path, uint32_t access);
  ~PWin32RegistryKey();
  PWin32RegistryKey(const PWin32RegistryKey&) = delete;
  PWin32RegistryKey& operator=(const PWin32RegistryKey&) = delete;

  bool IsOpen() const { return status_ == 0; }
  uint32_t Status() const { return status_; }

  // The value's type, data and size (in/out, bytes); false without touching
  // the outputs when the key is not open.
  bool QueryValue(const GString& name, uint32_t* type, uint8_t* data, uint32_t* size) const;
  // True only for a value of the 32-bit number type.
  bool QueryDword(const GString& name, uint32_t& value) const;
  // The text of a value that fits in bufferSize bytes (its terminator
  // included), without trailing zeros; false leaves out empty.
  bool QueryString(const GString& name, GString& out, uint32_t bufferSize) const;

 private:
  pal::HKEY root_;
  pal::HKEY key_ = nullptr;
  GString path_;
  uint32_t access_;
  uint32_t status_;
};

}  // namespace foundation
