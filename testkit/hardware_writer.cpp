/*
 * Turns a HardwareFileSpec into a workspace by filling two things side by side: the nested design
 * sections and the 3D scene. Parts and then meshes each add one numbered "D" section and one scene
 * design, in the same order, so the two stay matched by position. The variables come last, because
 * they hold the final design count.
 */
#include "testkit/hardware_writer.h"

#include <string>
#include <utility>
#include <vector>

#include "testkit/design_writer.h"
#include "testkit/scene_writer.h"

namespace testkit {

namespace {

constexpr int kLineTypeRecord = 209;
constexpr int kCutLineType = 1;

// Corner k takes its maximum x, y or z where bit 0, 1 or 2 of k is set: k = 5 is (xmax, ymin,
// zmax).
MeshSpec boxMesh(const std::array<float, 6>& b) {
  MeshSpec mesh;
  for (int k = 0; k < 8; ++k) {
    mesh.vertices.push_back(b[(k & 1) ? 1 : 0]);
    mesh.vertices.push_back(b[(k & 2) ? 3 : 2]);
    mesh.vertices.push_back(b[(k & 4) ? 5 : 4]);
  }
  // Each face runs counterclockwise seen from outside the box, given minimums below maximums;
  // reordering a row can turn its normal inward.
  const int quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                           {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  // Starts with 0 and gains the end of each quad, giving 0, 4, 8 up to 24: seven entries for six
  // faces.
  mesh.partStarts.push_back(0);
  for (const auto& q : quads) {
    for (int v : q) mesh.indices.push_back(v);
    mesh.partStarts.push_back(static_cast<std::int32_t>(mesh.indices.size()));
  }
  return mesh;
}

}  // namespace

std::vector<std::uint8_t> writeHardwareFile(const HardwareFileSpec& spec) {
  DesignWriter d("HARDWARE");
  d.open("FOLDED", 200);
  d.close();
  d.open("UNFOLDED", 300);
  SceneSpec scene;
  // Runs on from the parts into the meshes, so with one part the first mesh is D2.
  int number = 0;
  for (const HardwarePartSpec& part : spec.parts) {
    ++number;
    const auto& f = part.face;
    d.open("D" + std::to_string(number), 10 * number, {f[0], f[1], f[2], f[3]});
    d.open("FACE1", 10);
    d.open("OUTSIDE", 100, {f[0], f[1], f[2], f[3]});
    d.number(100);
    d.items().shortAttr(kLineTypeRecord, kCutLineType);
    d.items().moveTo(f[0], f[2]).lineTo(f[1], f[2]).lineTo(f[1], f[3]).lineTo(f[0], f[3]).lineTo(f[0], f[2]);
    d.close();
    d.close();
    d.close();
    SceneDesignSpec design;
    design.caliper = part.caliper;
    design.code = 1;
    design.faceCount = 1;
    // Elements 9 to 11 of the frame hold the position; the others keep their defaults.
    design.frame[9] = part.origin[0];
    design.frame[10] = part.origin[1];
    design.frame[11] = part.origin[2];
    scene.designs.push_back(design);
  }
  int model = 0;
  for (const HardwareMeshSpec& mesh : spec.meshes) {
    ++number;
    d.open("D" + std::to_string(number), 10 * number);
    // A box that is not empty must have at least four values, as g[0] to g[3] are read below.
    if (!mesh.gripBox.empty()) {
      d.open("HARDWARE", 6);
      d.open("ALIGN", 100, {2, 6, 0, 4});
      d.number(100);
      d.items().moveTo(2, 0).lineTo(2, 4).moveTo(6, 0).lineTo(6, 4);
      d.close();
      const auto& g = mesh.gripBox;
      d.open("GRIPSIZE", 200, {g[0], g[1], g[2], g[3]});
      d.number(100);
      d.items()
          .moveTo(g[0], g[2])
          .lineTo(g[1], g[2])
          .lineTo(g[1], g[3])
          .lineTo(g[0], g[3])
          .lineTo(g[0], g[2]);
      d.close();
      d.close();
    }
    d.close();
    ModelSpec solid;
    solid.name = mesh.modelName;
    solid.meshes.push_back(boxMesh(mesh.box));
    scene.models.push_back(solid);
    SceneDesignSpec design;
    // Model numbers count from 1 in the order the models are pushed, apart from the design
    // numbers.
    design.solidModel = ++model;
    design.frame[9] = mesh.origin[0];
    design.frame[10] = mesh.origin[1];
    design.frame[11] = mesh.origin[2];
    scene.designs.push_back(design);
  }
  d.close();

  std::vector<StoredVariable> fold{numberVariable("NBASES", static_cast<float>(number)),
                                   numberVariable("VCENX", spec.viewCentre[0]),
                                   numberVariable("VCENY", spec.viewCentre[1]),
                                   numberVariable("VCENZ", spec.viewCentre[2]),
                                   numberVariable("VPTX", spec.viewPoint[0]),
                                   numberVariable("VPTY", spec.viewPoint[1]),
                                   numberVariable("VPTZ", spec.viewPoint[2]),
                                   numberVariable("HWCAL1", spec.calibration[0]),
                                   numberVariable("HWCAL2", spec.calibration[1]),
                                   numberVariable("HWLEN", spec.calibration[2])};
  // Must come before fold is moved into the "FOLD." group below.
  if (!spec.type.empty()) fold.push_back(textVariable("HWTYP$", spec.type));
  std::vector<SectionSpec> sections = d.sections();
  sections.push_back(variablesSection({numberVariable("GRAIN", 1.0f), numberVariable("SIDE", 1.0f),
                                       textVariable("UNI$", "M"), groupVariable("FOLD.", std::move(fold))}));
  sections.push_back(sceneSection(scene).spec());
  return writeWorkspace(std::move(sections), kCurrentKind, static_cast<std::int16_t>(scene.version));
}

}  // namespace testkit
