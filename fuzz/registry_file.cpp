// Registry files are edited by hand and by installers: any content must be
// read without a crash, and what cannot be read must count as absent.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "fuzz/registry_reads.h"
#include "pal/registry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string file = "/tmp/zoreza-fuzz-registry-machine.json";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  pal::setRegistryFiles("/tmp/zoreza-fuzz-registry-user.json", file, "/tmp/zoreza-fuzz-registry-overlay.json");
  fuzzing::readSomeKeysAndValues(pal::HKEY_LOCAL_MACHINE);
  return 0;
}
