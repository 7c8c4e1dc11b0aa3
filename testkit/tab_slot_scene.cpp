/*
 * Writes a complete workspace file with two slotted boards, once as flat outlines in the section
 * tree and once as designs of the 3D scene. The outlines D1 and D2 are drawn first, then the scene
 * gets one design for each in the same order, and the variables and the scene section are appended
 * before the file is written.
 */
#include "testkit/tab_slot_scene.h"

#include <array>
#include <string>
#include <vector>

#include "testkit/design_writer.h"
#include "testkit/scene_writer.h"

namespace testkit {

namespace {

// Opens three nested sections and closes all three, so the caller's section is current again. The
// corners must not be empty. Eight corners give eight lines, the last one back to the start.
void boardSection(DesignWriter& d, int design, const std::vector<std::array<float, 2>>& corners) {
  d.open("D" + std::to_string(design), 10 * design, {0, 200, 0, 60});
  d.open("FACE1", 10);
  d.open("OUTSIDE", 100);
  d.number(100);
  d.items().shortAttr(kLineTypeRecord, kCutLineType);
  d.items().moveTo(corners.front()[0], corners.front()[1]);
  for (std::size_t k = 1; k < corners.size(); ++k) d.items().lineTo(corners[k][0], corners[k][1]);
  d.items().lineTo(corners.front()[0], corners.front()[1]);
  d.close();
  d.close();
  d.close();
}

}  // namespace

std::vector<std::uint8_t> writeInterlockingSlotScene() {
  DesignWriter d("SLOTS");
  d.open("FOLDED", 200);
  d.close();
  d.open("UNFOLDED", 300, {0, 200, 0, 60});
  // Each slot is 30.25 - 29.75 = 0.5 wide, the caliper of the boards, and 20 deep, half their
  // height of 40, so the two slots together make up the full height.
  boardSection(d, 1,
               {{0, 0}, {29.75f, 0}, {29.75f, 20}, {30.25f, 20}, {30.25f, 0}, {60, 0}, {60, 40}, {0, 40}});
  boardSection(
      d, 2,
      {{100, 0}, {160, 0}, {160, 40}, {130.25f, 40}, {130.25f, 20}, {129.75f, 20}, {129.75f, 40}, {100, 40}});
  d.close();

  // The defaults stay in force: level 4 puts the scene in entry 26, and version 29070 includes the
  // extension fields.
  SceneSpec scene;
  for (int k = 0; k < 2; ++k) {
    SceneDesignSpec board;
    board.caliper = 0.5f;
    board.innerThickness = 0.25f;
    board.code = 1;  // the base face
    board.faceCount = 1;
    board.frontColours = {0x3E4244, 0xD0DCE4, 0x191919, 0};
    board.backColours = {0x30363C, 0xA0B4C8, 0x191919, 0};
    scene.designs.push_back(board);
  }
  std::vector<SectionSpec> sections = d.sections();
  sections.push_back(variablesSection({numberVariable("GRAIN", 1.0f), numberVariable("SIDE", 1.0f),
                                       textVariable("UNI$", "M"),
                                       groupVariable("FOLD.", {numberVariable("NBASES", 2.0f)})}));
  sections.push_back(sceneSection(scene).spec());
  return writeWorkspace(std::move(sections), kCurrentKind, static_cast<std::int16_t>(scene.version));
}

}  // namespace testkit
