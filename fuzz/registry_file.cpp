// Registry files are edited by hand and by installers: any content must be
// read without a crash, and what cannot be read must count as absent.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "pal/registry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string file = "/tmp/zoreza-fuzz-registry-machine.json";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  pal::setRegistryFiles("/tmp/zoreza-fuzz-registry-user.json", file, "/tmp/zoreza-fuzz-registry-overlay.json");
  pal::HKEY root = pal::HKEY_LOCAL_MACHINE;
  std::u16string keyName;
  for (pal::DWORD k = 0; k < 8 && pal::RegEnumKey(root, k, keyName) == 0; ++k) {
    pal::HKEY key = nullptr;
    if (pal::RegOpenKeyEx(root, keyName, 0, pal::KEY_READ, &key) != 0) continue;
    std::u16string valueName;
    for (pal::DWORD v = 0; v < 16 && pal::RegEnumValue(key, v, valueName) == 0; ++v) {
      pal::BYTE buf[64];
      pal::DWORD type = 0, len = sizeof buf;
      pal::RegQueryValueEx(key, valueName, &type, buf, &len);
    }
    pal::RegCloseKey(key);
  }
  return 0;
}
