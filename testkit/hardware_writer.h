#pragma once
// Hardware design files for tests: 3D workspace files whose "FOLD.HWTYP$"
// names the hardware kind, with flat parts (designs of one rectangular face)
// and hardware meshes (designs shown only by a solid model of one box mesh).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace testkit {

struct HardwarePartSpec {
  std::array<float, 4> face{0, 40, 0, 20};  // xmin, xmax, ymin, ymax of the face
  std::array<float, 3> origin{};            // where the design stands
  float caliper = 0.5f;
};

struct HardwareMeshSpec {
  std::string modelName;                        // empty: the model has none
  std::array<float, 6> box{0, 10, 0, 4, 0, 2};  // xmin, xmax, ymin, ymax, zmin, zmax of the mesh
  std::array<float, 3> origin{};                // where the design stands
  // A "HARDWARE" section with "ALIGN" (two lines at x = 2 and x = 6) and
  // "GRIPSIZE" of this box (xmin, xmax, ymin, ymax); none when empty.
  std::vector<float> gripBox;
};

struct HardwareFileSpec {
  std::string type = "PowerWingClip";  // "FOLD.HWTYP$"; empty: not defined
  std::vector<HardwarePartSpec> parts{HardwarePartSpec{}};
  std::vector<HardwareMeshSpec> meshes{HardwareMeshSpec{}};
  std::array<float, 3> viewCentre{0, 0, 0};             // "FOLD.VCENX" ...
  std::array<float, 3> viewPoint{0, 0, 100};            // "FOLD.VPTX" ...
  std::array<float, 3> calibration{1.5f, 2.5f, 30.0f};  // "FOLD.HWCAL1", "FOLD.HWCAL2", "FOLD.HWLEN"
};

// The parts come first (designs 1..), then the meshes.
std::vector<std::uint8_t> writeHardwareFile(const HardwareFileSpec& spec);

}  // namespace testkit
