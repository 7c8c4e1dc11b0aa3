// Writes the designs of the layer and overlay checks into a folder: the
// sheet layout LAYOUT.XRQ with its one-up ONEUP1.XRQ, and LAYERED.XRQ whose
// view state hides and locks layers.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "testkit/sample_designs.h"

namespace {

bool save(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: layer_files FOLDER\n");
    return 2;
  }
  const std::string folder = std::string(argv[1]) + "/";
  const bool ok = save(folder + "ONEUP1.XRQ", testkit::writeOneupDesign()) &&
                  save(folder + "LAYOUT.XRQ", testkit::writeSheetLayout("ONEUP1.XRQ")) &&
                  save(folder + "LAYERED.XRQ", testkit::writeLayeredDesign());
  return ok ? 0 : 1;
}
