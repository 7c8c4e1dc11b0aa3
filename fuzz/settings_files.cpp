// The settings files as a user, an installer or a crash may leave them: the
// bytes become a user hive file and its journal (the first byte tells where
// they are cut in two), which are read through the registry calls and, for
// an odd first byte, changed once, so that the journal is read under the
// lock and the hive folded or appended to. The same bytes are read as a
// log-levels file. Any content must be read without a crash, and what cannot
// be read must count as absent.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/registry_reads.h"
#include "pal/registry.h"
#include "platform/app_log.h"

namespace {

void writeBytes(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static const std::string dir = "/tmp/zoreza-fuzz-settings-" + std::to_string(::getpid());
  static const std::string user = dir + "/registry-user.json";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::size_t rest = size - 1;
  const std::size_t cut = rest * data[0] / 255;
  writeBytes(user, data + 1, cut);
  writeBytes(user + ".journal", data + 1 + cut, rest - cut);
  pal::setRegistryFiles(user, dir + "/machine.json", dir + "/overlay.json");
  fuzzing::readSomeKeysAndValues(pal::HKEY_CURRENT_USER);
  if (data[0] % 2 == 1) {
    pal::HKEY key = nullptr;
    if (pal::RegCreateKeyEx(pal::HKEY_CURRENT_USER, u"Software\\Trevan", pal::KEY_ALL_ACCESS, &key) == 0) {
      const pal::DWORD one = 1;
      pal::RegSetValueEx(key, u"Fuzzed", pal::REG_DWORD, reinterpret_cast<const pal::BYTE*>(&one), 4);
      pal::RegCloseKey(key);
    }
    fuzzing::readSomeKeysAndValues(pal::HKEY_CURRENT_USER);
  }
  platform::readLogLevelsFile(user + ".journal");
  // Letting go of the files folds what their journal holds into them.
  pal::setRegistryFiles(dir + "/gone/user.json", dir + "/gone/machine.json", dir + "/gone/overlay.json");
  return 0;
}
