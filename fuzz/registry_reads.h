// What the program's start reads of a hive, for the fuzz targets of the
// registry's files: a few keys below the root and a few values of each.
#pragma once

#include "pal/registry.h"

namespace fuzzing {

inline void readSomeKeysAndValues(pal::HKEY root) {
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
}

}  // namespace fuzzing
