/*
 * Builds design files in memory and returns their bytes. A flat design is drawn on a DesignWriter
 * through nested open and close calls and then handed to writeDesignWorkspace; a folded one takes
 * the writer's sections, appends variables and a scene holding the base frames and folds, and goes
 * to writeWorkspace. Section and item numbers are in hundredths, so 100 means 1.00, and the lines
 * of a section step by 1.00. The order of calls is the order of the stream: a line type holds for
 * what is drawn after it, and an open section takes what follows until its close.
 */
#include "testkit/sample_designs.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "testkit/design_writer.h"
#include "testkit/scene_writer.h"

namespace testkit {

namespace {
// Line types of the die-making table: cut and crease rules.
constexpr int kCutLineType = 1;
constexpr int kCreaseLineType = 2;
// The line type record (209) is a state of the stream: texts that follow a
// rule take it back to 0, their font.
constexpr int kLineTypeRecord = 209;

// Draws into the caller's writer and closes what it opens, so the writer ends at the level where
// it began. That lets writeLayeredDesign add its layers beside "S" afterwards. The flag must guard
// the two opens and the two closes alike, or the nesting goes out of step.
void writeCarton(DesignWriter& d, bool inLayer = true) {
  d.number(100);
  // Texts 6 high, upright, unslanted.
  d.items().floatsRecord(237, {6.0f}).floatsRecord(238, {0.0f}).floatsRecord(239, {0.0f});
  d.items().text(0, -20, 6, "Tuck-end carton 60 x 40 x 120");
  // The drawing lies in the standard layer's user section, as in every
  // design the program makes.
  if (inLayer) {
    d.open("S", 200, {0, 200, 0, 160});
    d.open("U", 200, {0, 200, 0, 160});
  }
  d.open("CUT", 200, {0, 200, 0, 160});
  d.number(100);
  d.items().shortAttr(kLineTypeRecord, kCutLineType);
  d.items().moveTo(0, 40).lineTo(60, 40).lineTo(60, 0).lineTo(100, 0).lineTo(100, 40);
  d.items().lineTo(160, 40).lineTo(200, 40).lineTo(200, 120).lineTo(0, 120).lineTo(0, 40);
  // The tuck notch: from (60, 120) around the centre (80, 120) the radius is 20, and half a turn
  // passes (80, 100) and ends at (100, 120).
  d.items().moveTo(60, 120).arc(80, 120, 3.14159265f);
  d.close();
  d.open("CREASE", 300, {0, 200, 40, 120});
  d.number(100);
  d.items().shortAttr(kLineTypeRecord, kCreaseLineType).byteAttr(233, 2);
  d.items().moveTo(60, 40).lineTo(60, 120).moveTo(100, 40).lineTo(100, 120);
  // The two creases above take the numbers 1.00 and 2.00, so "PANEL" follows at 3.00. A further
  // line before it would take 3.00 itself, and this number would have to rise.
  d.open("PANEL", 300, {100, 160, 40, 120});
  d.number(100);
  // No line type is written here: the crease type set in "CREASE" still holds in the stream, which
  // makes the line at x = 160 a crease as well.
  d.items().moveTo(160, 40).lineTo(160, 120);
  d.items().shortAttr(kLineTypeRecord, 0);
  d.items().floatsRecord(237, {6.0f}).floatsRecord(238, {0.0f}).floatsRecord(239, {0.0f});
  d.items().text(130, 80, 4, "Front");
  d.close();
  d.close();
  if (inLayer) {
    d.close();
    d.close();
  }
}

}  // namespace

// Groups nest, and their names join up: the "BOARD." inside "DBREC." gives "DBREC.BOARD.KEYID",
// apart from the outer "BOARD." with the board's name and its "CAL" of 0.5.
std::vector<std::uint8_t> writeSampleCarton() {
  DesignWriter d("CARTON");
  writeCarton(d);
  // A metric design: its lengths are millimetres, as its title says. It
  // carries its database record and its board, which the board information
  // shows.
  return writeDesignWorkspace(
      d, {variablesSection(
             {numberVariable("GRAIN", 1.0f), numberVariable("SIDE", 1.0f), textVariable("UNI$", "M"),
              groupVariable("DBREC.", {textVariable("NAME$", "Tuck-end carton"),
                                       textVariable("DESC$", "Tuck-end carton 60 x 40 x 120"),
                                       textVariable("AUTHR$", "Sample"), numberVariable("REV", 1.0f),
                                       groupVariable("BOARD.", {numberVariable("KEYID", 1.0f),
                                                                numberVariable("STATUS", 1.0f)})}),
              groupVariable("BOARD.", {textVariable("BRD$", "WLC 450"),
                                       textVariable("BDD$", "White-lined chipboard"), numberVariable("CAL", 0.5f),
                                       numberVariable("IL", 0.0f), numberVariable("OG", 0.0f)})})});
}

// Without the layer's two opens, "CUT" lands in the top section at 2.00, the number "S" has in the
// layered carton, and "CREASE" at 3.00. The title text before them keeps 1.00.
std::vector<std::uint8_t> writeCartonInTopSections() {
  DesignWriter d("CARTON");
  writeCarton(d, false);
  return writeDesignWorkspace(d, {variablesSection({numberVariable("GRAIN", 1.0f), numberVariable("SIDE", 1.0f),
                                                    textVariable("UNI$", "M")})});
}

// Hands over no variables at all, so the units "UNI$" are left out together with the side and
// grain.
std::vector<std::uint8_t> writeCartonWithoutSideAndGrain() {
  DesignWriter d("CARTON");
  writeCarton(d);
  return writeDesignWorkspace(d);
}

// The crease type is written as given, with no check of its range. The sections mirror the sample
// carton's, with the outline and the crease in separate sections, so a test can vary the crease
// while the cut lines stay the same.
std::vector<std::uint8_t> writeCreasedPanel(int creaseType) {
  DesignWriter d("PANEL");
  d.open("S", 200, {0, 100, 0, 50});
  d.open("U", 200, {0, 100, 0, 50});
  d.open("CUT", 200, {0, 100, 0, 50});
  d.number(100);
  d.items().shortAttr(kLineTypeRecord, kCutLineType);
  d.items().moveTo(0, 0).lineTo(100, 0).lineTo(100, 50).lineTo(0, 50).lineTo(0, 0);
  d.close();
  // A box lists low x, high x, low y, high y. The crease is upright at x = 50, so its box has no
  // width: 50 to 50 in x, 0 to 50 in y.
  d.open("CREASE", 300, {50, 50, 0, 50});
  d.number(100);
  d.items().shortAttr(kLineTypeRecord, creaseType).byteAttr(233, 2);
  d.items().moveTo(50, 0).lineTo(50, 50);
  d.close();
  d.close();
  d.close();
  return writeDesignWorkspace(d, {variablesSection({numberVariable("GRAIN", 1.0f), numberVariable("SIDE", 1.0f),
                                                    textVariable("UNI$", "M")})});
}

// The crease is drawn before "CUT" is opened because it belongs to "S" itself. It takes the number
// 1.00 there and "CUT" follows at 2.00; a second loose line would need "CUT" moved up.
std::vector<std::uint8_t> writeDesignTemplate() {
  DesignWriter d("BOX");
  d.open("S", 200, {0, 100, 0, 50});
  d.number(100);
  d.items().shortAttr(kLineTypeRecord, 2).byteAttr(233, 2);
  d.items().moveTo(50, 0).lineTo(50, 50);
  d.open("CUT", 200, {0, 100, 0, 50});
  d.number(100);
  d.items().shortAttr(kLineTypeRecord, kCutLineType);
  d.items().moveTo(0, 0).lineTo(100, 0).lineTo(100, 50).lineTo(0, 50).lineTo(0, 0);
  d.close();
  d.close();
  return writeDesignWorkspace(d, {variablesSection({textVariable("UNI$", "M")})});
}

// Opens no section, so both lines lie in the top section: the crease at 1.00 and the cut line at
// 2.00. The order counts, as the line type must change between the two.
std::vector<std::uint8_t> writeItemTemplate() {
  DesignWriter d("ITEM");
  d.number(100);
  d.items().shortAttr(kLineTypeRecord, 2).byteAttr(233, 2);
  d.items().moveTo(0, 0).lineTo(25, 0);
  d.items().shortAttr(kLineTypeRecord, kCutLineType);
  d.items().moveTo(0, 10).lineTo(25, 10);
  return writeDesignWorkspace(d, {variablesSection({textVariable("UNI$", "M")})});
}

namespace {

// One panel's outline as the lines (and the arc) of its OUTSIDE section,
// numbered from firstNumber (hundredths).
void faceSection(DesignWriter& d, int face, const std::vector<std::array<float, 2>>& corners,
                 int firstNumber = 100) {
  // Faces are numbered in tenths: face 3 becomes "FACE3" at 0.30. The corner list must not be
  // empty, since its first entry is read without a check.
  d.open("FACE" + std::to_string(face), 10 * face);
  d.open("OUTSIDE", 100);
  d.number(firstNumber);
  d.items().shortAttr(kLineTypeRecord, kCutLineType);
  d.items().moveTo(corners.front()[0], corners.front()[1]);
  for (std::size_t k = 1; k < corners.size(); ++k) d.items().lineTo(corners[k][0], corners[k][1]);
  // Returns to the first corner, so the list must not repeat it at the end. Four corners give four
  // lines, numbered 1.00 to 4.00 when firstNumber is 100.
  d.items().lineTo(corners.front()[0], corners.front()[1]);
  d.close();
  d.close();
}

}  // namespace

namespace {

// A light matt board outside (shaded, base, highlight, fourth), a matt
// kraft inside; neither glows.
void cartonBoard(SceneDesignSpec& design) {
  design.frontCmyk = {10, 5, 0, 5};
  design.frontColours = {0x3E4244, 0xD0DCE4, 0x191919, 0};
  design.frontShininess = 10.0f;
  design.backCmyk = {0, 5, 20, 10};
  design.backColours = {0x30363C, 0xA0B4C8, 0x191919, 0};
  design.backShininess = 10.0f;
}

// Shared base of the folded carton and its variants: firstOutlineNumber and cornerY reach face 1
// alone, and the sections in more go to the end of the file, after the scene. With 100 and the
// default corner height the result is the plain sample.
std::vector<std::uint8_t> foldedCarton(std::vector<SectionSpec> more, const std::string& units,
                                       int firstOutlineNumber, float cornerY = 120.0f) {
  constexpr float kRightAngle = 1.5707964f;
  DesignWriter d("CARTON");
  // "FOLDED" is written empty, at 2.00, and the flat panels go into "UNFOLDED" at 3.00. How the
  // carton stands is told by the folds of the scene below, not by the drawn lines.
  d.open("FOLDED", 200);
  d.close();
  d.open("UNFOLDED", 300, {0, 200, 0, 120});
  d.open("D1", 10, {0, 200, 0, 120});
  // Only the fourth corner follows cornerY. The boxes of "UNFOLDED" and "D1" stay at y 0 to 120,
  // so a corner height above 120 puts the outline outside them.
  faceSection(d, 1, {{0, 40}, {60, 40}, {60, 120}, {0, cornerY}}, firstOutlineNumber);
  // The flap panel: up the crease at 100, back along the tuck notch (an arc
  // through (80, 100)) and down the crease at 60.
  d.open("FACE2", 20);
  d.open("OUTSIDE", 100);
  d.number(100);
  d.items().shortAttr(kLineTypeRecord, kCutLineType);
  // Written out by hand because faceSection draws straight lines only. From (100, 120) around (80,
  // 120) the negative half turn passes (80, 100) and ends at (60, 120); the last line then goes
  // down to the start at (60, 0).
  d.items().moveTo(60, 0).lineTo(100, 0).lineTo(100, 120).arc(80, 120, -3.14159265f).lineTo(60, 0);
  d.close();
  d.close();
  faceSection(d, 3, {{100, 40}, {160, 40}, {160, 120}, {100, 120}});
  faceSection(d, 4, {{160, 40}, {200, 40}, {200, 120}, {160, 120}});
  d.close();
  d.close();

  SceneSpec scene;
  SceneDesignSpec carton;
  carton.caliper = 0.5f;
  carton.innerThickness = 0.25f;
  carton.code = 3;  // the base face
  carton.faceCount = 4;
  cartonBoard(carton);
  // Listed outwards from the base face: a fold's near face is the base face 3 or the far face of
  // an earlier fold. Face 2 is reached from 3, then 1 from 2, and 4 from 3. The order also sets
  // the numbers, so x = 100 is fold 1, x = 60 fold 2 and x = 160 fold 3.
  const struct {
    float x;
    int nearFace, farFace;
  } folds[] = {{100, 3, 2}, {60, 2, 1}, {160, 3, 4}};
  int number = 0;
  for (const auto& f : folds) {
    FoldSpec fold;
    fold.angle = kRightAngle;
    fold.secondAngle = kRightAngle;
    // The lower end of the edge both faces share. Y is 40 for the three folds because the panels
    // begin there; the flap of face 2 below it has no part in a fold.
    fold.point = {f.x, 40, 0};
    fold.nearFace = f.nearFace;
    fold.farFace = f.farFace;
    fold.number = ++number;
    carton.folds.push_back(fold);
  }
  // The scene takes a copy, so the design must be complete, folds included, by this point. Later
  // changes to carton would not reach the file.
  scene.designs.push_back(carton);

  std::vector<SectionSpec> sections = d.sections();
  // A saved scene names its design count in "FOLD.NBASES", which tells a
  // file with a folded scene from a flat design.
  sections.push_back(variablesSection({numberVariable("GRAIN", 1.0f), numberVariable("SIDE", 1.0f),
                                       textVariable("UNI$", units),
                                       groupVariable("FOLD.", {numberVariable("NBASES", 1.0f)})}));
  sections.push_back(sceneSection(scene).spec());
  // The caller's sections are moved, which is why the list is taken by value. They must come after
  // the scene, as an animation or a mate stream refers to what the scene sets up.
  for (SectionSpec& section : more) sections.push_back(std::move(section));
  // The version comes from the same scene object that the scene section was written from, so the
  // two agree. It is cut to 16 bits here.
  return writeWorkspace(std::move(sections), kCurrentKind, static_cast<std::int16_t>(scene.version));
}

}  // namespace

std::vector<std::uint8_t> writeSampleFoldedCarton(std::vector<SectionSpec> more, const std::string& units) {
  return foldedCarton(std::move(more), units, 100);
}

std::vector<std::uint8_t> writeAnimatedFoldedCarton() {
  // A fold angle of pi lays two panels in one plane and a smaller one closes them: the carton
  // stands at pi / 2, and the last frame, at pi / 4, folds it further than that.
  constexpr float kFlat = 3.1415927f;
  constexpr float kQuarter = 0.7853982f;
  auto frame = [](float seconds, float angle) {
    SnapshotSpec snapshot;
    snapshot.value = seconds;
    // The numbers 1 to 3 are those foldedCarton hands out to its folds. A fold added there would
    // be missing from the snapshots until this bound is raised too.
    for (int fold = 1; fold <= 3; ++fold) snapshot.folds.push_back({1, fold, angle});
    return snapshot;
  };
  AnimationSpec open;
  open.name = "OPEN";
  // One text for each of the three frames, though only two snapshots follow: the first frame is
  // the standing carton and needs no snapshot of its own.
  open.frameTexts = {"", "", ""};
  open.first = {frame(0.5f, kFlat), frame(1.5f, kQuarter)};
  return foldedCarton({animationSection(29070, false, 0, {open}).spec()}, "M", 100);
}

std::vector<std::uint8_t> writeFoldedCreasedPanels() {
  constexpr float kRightAngle = 1.5707964f;
  // Indexed by design number less one: the first design gets the ordinary crease, the second the
  // reverse one.
  const int types[] = {kCreaseLineType, 8};
  DesignWriter d("PANELS");
  d.open("FOLDED", 200);
  d.close();
  d.open("UNFOLDED", 300, {0, 100, 0, 50});
  SceneSpec scene;
  for (int n = 1; n <= 2; ++n) {
    d.open("D" + std::to_string(n), 10 * n, {0, 100, 0, 50});
    // Each half of the panel, its edge along the crease of the crease's
    // line type.
    for (int face = 1; face <= 2; ++face) {
      const float x0 = face == 1 ? 0.0f : 50.0f;
      d.open("FACE" + std::to_string(face), 10 * face);
      d.open("OUTSIDE", 100);
      d.number(100);
      d.items().shortAttr(kLineTypeRecord, kCutLineType);
      // Both faces run counterclockwise, so the shared edge goes up in face 1 and down in face 2.
      // In face 1 it is the second line, and the cut type must be set again after it; in face 2 it
      // comes last, and the next face sets its own type before it draws.
      if (face == 1) {
        d.items().moveTo(0, 0).lineTo(50, 0);
        d.items().shortAttr(kLineTypeRecord, types[n - 1]).lineTo(50, 50);
        d.items().shortAttr(kLineTypeRecord, kCutLineType).lineTo(0, 50).lineTo(0, 0);
      } else {
        d.items().moveTo(x0, 0).lineTo(100, 0).lineTo(100, 50).lineTo(x0, 50);
        d.items().shortAttr(kLineTypeRecord, types[n - 1]).lineTo(x0, 0);
      }
      d.close();
      d.close();
    }
    d.close();
    SceneDesignSpec panel;
    panel.caliper = 0.5f;
    panel.innerThickness = 0.25f;
    panel.code = 1;  // the base face
    panel.faceCount = 2;
    // Three axes, then the origin: the axes are left unturned, and the origin's y of 150 sets the
    // second panel clear of the first, which is 50 deep.
    panel.frame = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, n == 1 ? 0.0f : 150.0f, 0};
    cartonBoard(panel);
    FoldSpec fold;
    // A reverse crease's fold keeps its angle negated, as the engine holds it.
    fold.angle = n == 1 ? kRightAngle : -kRightAngle;
    fold.secondAngle = fold.angle;
    // The point is in the design's own coordinates. It is therefore the same for both designs,
    // although the frame moves the second one by 150.
    fold.point = {50, 0, 0};
    fold.nearFace = 1;
    fold.farFace = 2;
    fold.number = 1;
    panel.folds.push_back(fold);
    scene.designs.push_back(panel);
  }
  d.close();
  std::vector<SectionSpec> sections = d.sections();
  // The count of 2 is written out by hand and must match the number of designs the loop adds.
  sections.push_back(variablesSection({numberVariable("GRAIN", 1.0f), numberVariable("SIDE", 1.0f),
                                       textVariable("UNI$", "M"),
                                       groupVariable("FOLD.", {numberVariable("NBASES", 2.0f)})}));
  sections.push_back(sceneSection(scene).spec());
  return writeWorkspace(std::move(sections), kCurrentKind, static_cast<std::int16_t>(scene.version));
}

namespace {

// A rectangular panel of a one-face design, placed by its base frame.
struct Panel {
  float width, height;
  // Twelve numbers: the directions of the face's x axis, its y axis and its normal, then the
  // origin. A face point (a, b) lands at the origin plus a times the first direction plus b times
  // the second.
  std::array<float, 12> frame;
};

// A 3D workspace file of one-face designs of board 3 thick, with the
// variables given besides the units, grain and side.
std::vector<std::uint8_t> panelScene(const std::string& title, const std::vector<Panel>& panels,
                                     std::vector<StoredVariable> variables) {
  DesignWriter d(title);
  d.open("FOLDED", 200);
  d.close();
  // The box is fixed, not worked out from the panels. It holds the largest panel now used, the
  // back wall of 600 x 1000; a larger one would need it widened.
  d.open("UNFOLDED", 300, {0, 600, 0, 1000});
  SceneSpec scene;
  int n = 0;
  for (const Panel& panel : panels) {
    ++n;
    d.open("D" + std::to_string(n), 10 * n, {0, panel.width, 0, panel.height});
    // Each panel is drawn flat from (0, 0) whatever its place in space, so panels of different
    // designs overlap in the drawing. Only the frame given to the scene tells them apart.
    faceSection(d, 1, {{0, 0}, {panel.width, 0}, {panel.width, panel.height}, {0, panel.height}});
    d.close();
    SceneDesignSpec design;
    design.caliper = 3.0f;
    design.innerThickness = 0.0f;
    design.code = 1;  // the base face
    design.faceCount = 1;
    design.frame = panel.frame;
    design.frontCmyk = {10, 5, 0, 5};
    design.frontColours = {0x3E4244, 0xD0DCE4, 0x191919, 0};
    design.frontShininess = 10.0f;
    design.backCmyk = design.frontCmyk;
    design.backColours = design.frontColours;
    design.backShininess = 10.0f;
    scene.designs.push_back(design);
  }
  d.close();
  std::vector<SectionSpec> sections = d.sections();
  std::vector<StoredVariable> all = {numberVariable("GRAIN", 1.0f), numberVariable("SIDE", 1.0f),
                                     textVariable("UNI$", "M")};
  for (StoredVariable& v : variables) all.push_back(std::move(v));
  // The count is taken from the list, so a caller can add a panel without touching it. The
  // caller's variables should hold no "FOLD." group, as this one is added in any case.
  all.push_back(groupVariable("FOLD.", {numberVariable("NBASES", static_cast<float>(panels.size()))}));
  sections.push_back(variablesSection(std::move(all)));
  sections.push_back(sceneSection(scene).spec());
  return writeWorkspace(std::move(sections), kCurrentKind, static_cast<std::int16_t>(scene.version));
}

}  // namespace

std::vector<std::uint8_t> writeShelfDisplay() {
  // Example for the right wall: its far corner (200, 1000) goes to (600, 0, 0) + 200 along y +
  // 1000 along z, which is (600, 200, 1000). The back wall stands at y = 200, the depth of the
  // floor, so it meets the rear edges of both side walls.
  const std::vector<Panel> panels = {
      {600, 200, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}},       // the floor
      {200, 1000, {0, 1, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0}},      // left wall
      {200, 1000, {0, 1, 0, 0, 0, 1, 1, 0, 0, 600, 0, 0}},    // right wall
      {600, 1000, {1, 0, 0, 0, 0, 1, 0, -1, 0, 0, 200, 0}},   // back wall
      {600, 200, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 500}},     // the shelf
  };
  return panelScene("DISPLAY", panels,
                    {numberVariable("NSH", 1.0f), numberVariable("LSH", 600.0f), numberVariable("WSH", 200.0f),
                     groupVariable("STDR.", {numberVariable("NPARTS", 1.0f)}),
                     groupVariable("SHELF.", {numberVariable("GUT", 5.0f), numberVariable("VGUT", 10.0f)})});
}

// The frame is the identity, so the board's own coordinates are those of the space. With no
// further variables, the file lacks the ones that mark a display.
std::vector<std::uint8_t> writeShelfBoard() {
  return panelScene("SHELF", {{400, 100, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}}}, {});
}

// A value of 120 gives the ordinary rectangle back; the other three faces and the folds do not
// change.
std::vector<std::uint8_t> writeFoldedCartonWithFaceCornerAt(float cornerY) {
  return foldedCarton({}, "M", 100, cornerY);
}

// The number goes to face 1 alone, so the other three faces keep their outlines from 1.00 and the
// scene still names four faces and three folds.
std::vector<std::uint8_t> writeFoldedCartonWithoutFaceOutline() {
  // 0x7F64: the high byte of 100 (0x0064) turned to 0x7F.
  return foldedCarton({}, "M", 0x7F64);
}

namespace {

// The carton blank of the sample design, from (x, y).
void cartonBlank(DesignWriter& d, float x, float y) {
  // Covers 200 x 120 from (x, y): at (20, 40) it fills x 20 to 220 and y 40 to 160, the box its
  // callers give the section. Cut lines and creases share one section here, and the line type is
  // left at crease afterwards.
  d.items().shortAttr(kLineTypeRecord, kCutLineType);
  d.items().moveTo(x, y + 40).lineTo(x + 60, y + 40).lineTo(x + 60, y).lineTo(x + 100, y).lineTo(x + 100, y + 40);
  d.items().lineTo(x + 160, y + 40).lineTo(x + 200, y + 40).lineTo(x + 200, y + 120).lineTo(x, y + 120);
  d.items().lineTo(x, y + 40);
  d.items().shortAttr(kLineTypeRecord, kCreaseLineType);
  d.items().moveTo(x + 60, y + 40).lineTo(x + 60, y + 120).moveTo(x + 100, y + 40).lineTo(x + 100, y + 120);
  d.items().moveTo(x + 160, y + 40).lineTo(x + 160, y + 120);
}

// A tray blank 100 x 80 with walls 30 high, from (x, y).
void trayBlank(DesignWriter& d, float x, float y) {
  // Covers 160 x 140, the base plus a wall on either side. The four corners are cut away, so the
  // outline starts at (x + 30, y) and the point (x, y) itself lies outside the blank.
  d.items().shortAttr(kLineTypeRecord, kCutLineType);
  d.items().moveTo(x + 30, y).lineTo(x + 130, y).lineTo(x + 130, y + 30).lineTo(x + 160, y + 30);
  d.items().lineTo(x + 160, y + 110).lineTo(x + 130, y + 110).lineTo(x + 130, y + 140).lineTo(x + 30, y + 140);
  d.items().lineTo(x + 30, y + 110).lineTo(x, y + 110).lineTo(x, y + 30).lineTo(x + 30, y + 30).lineTo(x + 30, y);
  d.items().shortAttr(kLineTypeRecord, kCreaseLineType);
  d.items().moveTo(x + 30, y + 30).lineTo(x + 130, y + 30).lineTo(x + 130, y + 110).lineTo(x + 30, y + 110);
  d.items().lineTo(x + 30, y + 30);
}

// The group is named by the part number and belongs inside "STDR.", which gives names such as
// "STDR.P2.NAME$". Type 1 is used for the placed designs and type 4 for the layouts and their
// sheets. The extra members follow the common three.
StoredVariable partEntry(int part, const std::string& name, int type, std::vector<StoredVariable> more,
                         float copies = 1.0f) {
  std::vector<StoredVariable> members{textVariable("NAME$", name), numberVariable("TYPE", static_cast<float>(type)),
                                      numberVariable("NCOPY", copies)};
  for (StoredVariable& v : more) members.push_back(std::move(v));
  return groupVariable("P" + std::to_string(part) + ".", std::move(members));
}

// The board of part n's design: white-lined chipboard of 0.5.
StoredVariable partBoard(int part) {
  return groupVariable("DB" + std::to_string(part) + ".",
                       {groupVariable("BOARD.", {textVariable("BRD$", "WLC 450"),
                                                 textVariable("BDD$", "White-lined chipboard"),
                                                 numberVariable("CAL", 0.5f), numberVariable("IL", 0.0f),
                                                 numberVariable("OG", 0.0f)})});
}

}  // namespace

std::vector<std::uint8_t> writeSampleCanvas() {
  // Line type of a sheet's edge; the class of the layer that holds the
  // layout parts' sections, and the class base of a placement's part
  // reference (the placed part number is added to it).
  constexpr int kSheetEdgeLineType = 98;
  // The value 98 occurs twice with different meanings: in record 209 it is the line type of a
  // sheet's edge, in record 236 the class of the parts container. Changing one must not change the
  // other.
  constexpr int kSectionClassRecord = 236;
  constexpr int kPartsContainerClass = 98;
  constexpr int kPartReferenceClass = 2000;
  // The sheet lies below the designs; the layout places each design on it
  // 250 lower than the design itself.
  constexpr float kSheetShift = -250.0f;
  DesignWriter d("CANVAS");
  d.open("S", 100, {20, 420, 20, 160});
  d.open("D", 100);
  d.close();
  d.open("U", 200, {20, 420, 20, 160});
  d.open("P1", 100, {20, 220, 40, 160});
  d.number(100);
  cartonBlank(d, 20, 40);
  d.close();
  d.open("P2", 200, {260, 420, 20, 160});
  d.number(100);
  trayBlank(d, 260, 20);
  d.close();
  d.close();
  d.close();
  // The class record is written just before the section it is meant for, here "O1". The part
  // references below do the same, so the order of these calls must stay.
  d.items().shortAttr(kSectionClassRecord, kPartsContainerClass);
  d.open("O1", 200, {0, 450, -240, -40});
  d.open("P3", 100, {0, 450, -240, -40});
  d.open("EDGE", 100, {0, 450, -240, -40});
  d.number(100);
  d.items().shortAttr(kLineTypeRecord, kSheetEdgeLineType);
  d.items().moveTo(0, -240).lineTo(450, -240).lineTo(450, -40).lineTo(0, -40).lineTo(0, -240);
  d.close();
  d.open("LAYOUT", 200, {20, 420, -230, -90});
  // The boxes of the parts with the shift applied to y. The carton's 40 to 160 becomes -210 to -90
  // and the tray's 20 to 160 becomes -230 to -90; together they span the box of "LAYOUT", within
  // the sheet's -240 to -40.
  const std::array<float, 4> placedBoxes[] = {{20, 220, 40 + kSheetShift, 160 + kSheetShift},
                                              {260, 420, 20 + kSheetShift, 160 + kSheetShift}};
  // A placement "N<i>P<j>" holds at 2.00 the reference that places part j.
  for (int part = 1; part <= 2; ++part) {
    d.open("N1P" + std::to_string(part), part * 100, placedBoxes[part - 1]);
    d.items().shortAttr(kSectionClassRecord, kPartReferenceClass + part);
    // The first two numbers shift the part by 0 in x and -250 in y; the other four are a unit
    // matrix, so it is neither turned nor scaled. The reference is a section as well, hence two
    // closes: one for it and one for the placement.
    d.openExternal("P" + std::to_string(part), 200, 1, {0, kSheetShift, 1, 0, 0, 1}, placedBoxes[part - 1]);
    d.close();
    d.close();
  }
  d.close();
  d.close();
  d.close();
  // These figures repeat the drawing and must be kept in step with it: three parts, a sheet of 450
  // by 200, and a gap of 40 between the carton's right edge at 220 and the tray's left edge at
  // 260.
  const StoredVariable table = groupVariable(
      "STDR.",
      {numberVariable("NPARTS", 3.0f), numberVariable("IPART", 1.0f), numberVariable("NSHEET", 1.0f),
       numberVariable("SSIZEX", 450.0f), numberVariable("SSIZEY", 200.0f), numberVariable("MARL", 10.0f),
       numberVariable("MARR", 10.0f), numberVariable("MART", 10.0f), numberVariable("MARB", 10.0f),
       numberVariable("SGUT", 10.0f), numberVariable("GUTX", 40.0f), numberVariable("GUTY", 40.0f),
       numberVariable("ESIZEX", 254.0f), numberVariable("ESIZEY", 254.0f),
       partEntry(1, "Carton", 1, {textVariable("FNAME$", "carton.xrq")}),
       partEntry(2, "Tray", 1, {textVariable("FNAME$", "tray.xrq")}),
       partEntry(3, "Sheet 1", 4, {numberVariable("NSHEET", 1.0f), textVariable("LNAME$", "Layout 1")})});
  return writeDesignWorkspace(
      d, {variablesSection({numberVariable("GRAIN", 1.0f), numberVariable("SIDE", 1.0f), textVariable("UNI$", "M"),
                            numberVariable("ZNOL", 1.0f), textVariable("O1N$", "LAYOUT"), partBoard(1), partBoard(2),
                            partBoard(3), table})});
}

std::vector<std::uint8_t> writeTwoJobCanvas() {
  constexpr int kSheetEdgeLineType = 98;
  constexpr int kSectionClassRecord = 236;
  constexpr int kPartsContainerClass = 98;
  constexpr int kPartReferenceClass = 2000;
  DesignWriter d("CANVAS");
  d.open("S", 100, {20, 420, 20, 160});
  d.open("D", 100);
  d.close();
  d.open("U", 200, {20, 420, 20, 160});
  d.open("P1", 100, {20, 220, 40, 160});
  d.number(100);
  cartonBlank(d, 20, 40);
  d.close();
  d.open("P2", 200, {260, 420, 20, 160});
  d.number(100);
  trayBlank(d, 260, 20);
  d.close();
  d.close();
  d.close();
  d.items().shortAttr(kSectionClassRecord, kPartsContainerClass);
  d.open("O1", 200, {0, 1450, -240, -40});
  // One sheet 450 x 200 of part n from x0, below the designs, with its
  // placements: (placed part, shift in x).
  auto sheet = [&](int n, int number, float x0, const std::vector<std::pair<int, float>>& placed) {
    d.open("P" + std::to_string(n), number, {x0, x0 + 450, -240, -40});
    d.open("EDGE", 100, {x0, x0 + 450, -240, -40});
    d.number(100);
    d.items().shortAttr(kLineTypeRecord, kSheetEdgeLineType);
    d.items().moveTo(x0, -240).lineTo(x0 + 450, -240).lineTo(x0 + 450, -40).lineTo(x0, -40).lineTo(x0, -240);
    d.close();
    d.open("LAYOUT", 200, {x0, x0 + 450, -240, -40});
    int i = 0;
    for (const auto& [part, dx] : placed) {
      ++i;
      const std::array<float, 4> box = part == 1 ? std::array<float, 4>{20 + dx, 220 + dx, -210, -90}
                                                 : std::array<float, 4>{260 + dx, 420 + dx, -230, -90};
      // The counter runs over the placements of the sheet, so a part placed twice still gets two
      // names and numbers: the sheet of part 4 holds "N1P1" at 1.00 and "N2P1" at 2.00.
      d.open("N" + std::to_string(i) + "P" + std::to_string(part), i * 100, box);
      d.items().shortAttr(kSectionClassRecord, kPartReferenceClass + part);
      d.openExternal("P" + std::to_string(part), 200, 1, {dx, -250, 1, 0, 0, 1}, box);
      d.close();
      d.close();
    }
    d.close();
    d.close();
  };
  sheet(3, 100, 0, {{1, 0}, {2, 0}});
  sheet(4, 200, 500, {{1, 500}, {1, 700}});
  sheet(5, 300, 1000, {{2, 1000}});
  d.close();
  // The sheet counts add up: part 3 has one sheet, and part 4 has two, itself and part 5, which
  // names it as "MASTER". That makes the 3 of the table. Part 5 carries no job name or quantity of
  // its own.
  const StoredVariable table = groupVariable(
      "STDR.",
      {numberVariable("NPARTS", 5.0f), numberVariable("IPART", 1.0f), numberVariable("NSHEET", 3.0f),
       numberVariable("GUTX", 30.0f), numberVariable("GUTY", 40.0f),
       partEntry(1, "Carton", 1, {textVariable("FNAME$", "carton.xrq")}, 10.0f),
       partEntry(2, "Tray", 1, {textVariable("FNAME$", "tray.xrq")}),
       partEntry(3, "Sheet 1", 4, {numberVariable("NSHEET", 1.0f), textVariable("LNAME$", "Job A"),
                                   numberVariable("ROTYP", 0.0f), numberVariable("JBQ", 1.0f)}),
       partEntry(4, "Sheet 2", 4,
                 {numberVariable("NSHEET", 2.0f), textVariable("LNAME$", "Job B"), numberVariable("ROTYP", 1.0f),
                  numberVariable("JBQ", 2.0f)},
                 3.0f),
       partEntry(5, "Sheet 3", 4, {numberVariable("MASTER", 4.0f)})});
  return writeDesignWorkspace(
      d, {variablesSection({numberVariable("GRAIN", 1.0f), numberVariable("SIDE", 1.0f), textVariable("UNI$", "M"),
                            numberVariable("ZNOL", 1.0f), textVariable("O1N$", "LAYOUT"), partBoard(1), partBoard(2),
                            partBoard(3), partBoard(4), partBoard(5), table})});
}

std::vector<std::uint8_t> writeGeneratedDesign(int items) {
  // Numbers step by 1.00 from 1.00, so a section holds at most 300 items.
  constexpr int kGeneratedSectionItems = 250;
  DesignWriter d("GENERATED");
  int section = 0;
  // The inner loop counts done up, so this loop ends when the items run out: 600 items give
  // sections of 250, 250 and 100. For zero or fewer no section is written. Section n is numbered
  // n.00, so 75,000 items already reach 300.00.
  for (int done = 0; done < items;) {
    ++section;
    d.open("S" + std::to_string(section), section * 100);
    d.number(100);
    d.items().moveTo(0, static_cast<float>(section));
    for (int i = 0; i < kGeneratedSectionItems && done < items; ++i, ++done) {
      const float x = static_cast<float>(i);
      // Every fourth item is an arc. At i = 3 the pen stands at (3, y) after the line before it,
      // so the arc around (3, y + 1) has radius 1 and sweeps 1 radian; the next line starts where
      // it ends.
      if (i % 4 == 3) {
        d.items().arc(x, static_cast<float>(section) + 1.0f, 1.0f);
      } else {
        d.items().lineTo(x + 1.0f, static_cast<float>(section));
      }
    }
    d.close();
  }
  return writeDesignWorkspace(d);
}

std::vector<std::uint8_t> writeGroupedDesign(int items) {
  constexpr int kSectionItems = 250;
  constexpr int kGroupSections = 100;
  DesignWriter d("GROUPED");
  int row = 0;
  for (int done = 0, group = 1; done < items; ++group) {
    d.open("G" + std::to_string(group), group * 100);
    // Section names and numbers start again in each group, while row runs on through the groups,
    // so that no two sections begin at the same height. For example, 60,000 items make 240
    // sections in groups of 100, 100 and 40.
    for (int section = 1; section <= kGroupSections && done < items; ++section, ++row) {
      d.open("S" + std::to_string(section), section * 100);
      d.number(100);
      const float y = static_cast<float>(row);
      d.items().moveTo(0, y);
      for (int i = 0; i < kSectionItems && done < items; ++i, ++done) {
        const float x = static_cast<float>(i);
        if (i % 4 == 3) {
          d.items().arc(x, y + 0.5f, 1.0f);
        } else {
          d.items().lineTo(x + 1.0f, y);
        }
      }
      d.close();
    }
    d.close();
  }
  return writeDesignWorkspace(d);
}

// The layers are numbered on from the carton's "S" at 2.00: "O1" at 3.00, "O2" at 4.00. The view
// state lists 2 and 4, and the missing 3 is what hides "O1". "ZNOL" is 2 because it leaves "S" out
// of the count.
std::vector<std::uint8_t> writeLayeredDesign() {
  DesignWriter d("LAYERED");
  writeCarton(d);
  d.open("O1", 300, {-20, 220, -40, 160});
  d.number(100);
  d.items().shortAttr(kLineTypeRecord, kCutLineType);
  d.items().moveTo(-20, -40).lineTo(220, -40).lineTo(220, 160).lineTo(-20, 160).lineTo(-20, -40);
  d.close();
  d.open("O2", 400, {0, 200, -30, -30});
  d.number(100);
  d.items().shortAttr(kLineTypeRecord, kCutLineType);
  d.items().moveTo(0, -30).lineTo(200, -30);
  d.close();
  return writeDesignWorkspace(
      d, {variablesSection({numberVariable("GRAIN", 1.0f), numberVariable("SIDE", 1.0f), textVariable("UNI$", "M"),
                            numberVariable("ZNOL", 2.0f), textVariable("O1N$", "Dimensions"),
                            textVariable("O2N$", "Notes"),
                            groupVariable("STATE.", {textVariable("OVSON$", "2,4"),
                                                     textVariable("OVSLK$", "2")})})});
}

std::vector<std::uint8_t> writeSheetLayout(const std::string& oneupFile) {
  DesignWriter d("LAYOUT");
  d.open("S", 100, {0, 20, 0, 0});
  d.open("U", 200, {0, 20, 0, 0});
  d.number(100);
  d.items().shortAttr(kLineTypeRecord, kCutLineType);
  d.items().moveTo(0, 0).lineTo(10, 0).lineTo(20, 0);
  d.close();
  d.close();
  d.open("L1", 200, {0, 200, 0, 160});
  // No shift and a unit matrix: the one-up stays where its own file draws it, and the box equals
  // that of the carton's "S" section. The die frame further down lies 50 outside this box on all
  // four sides.
  d.openExternal("N1", 100, 1, {0, 0, 1, 0, 0, 1}, {0, 200, 0, 160});
  d.close();
  d.close();
  d.open("DIE", 300, {-50, 250, -50, 210});
  d.open("FIXED", 100, {-50, 250, -50, 210});
  d.number(100);
  d.items().shortAttr(kLineTypeRecord, 12);
  d.items().moveTo(-50, -50).lineTo(250, -50).lineTo(250, 210).lineTo(-50, 210).lineTo(-50, -50);
  d.close();
  d.close();
  d.open("L1O1", 400, {0, 0, 0, 0});
  d.close();
  // The file name is stored twice, here and in "LAY.FIL1.NAME$" below. Both come from the one
  // argument, so they cannot differ.
  d.externalNames({oneupFile});
  return writeDesignWorkspace(
      d, {variablesSection({numberVariable("GRAIN", 1.0f), numberVariable("SIDE", 1.0f), textVariable("UNI$", "M"),
                            groupVariable("LAY.", {numberVariable("N1UPS", 1.0f),
                                                   groupVariable("FIL1.", {textVariable("NAME$", oneupFile)})}),
                            groupVariable("OLAY.", {groupVariable("SHT1.", {numberVariable("N", 1.0f),
                                                    groupVariable("O1.", {textVariable("NAME$", "Varnish plate")})})})})});
}

// Draws the carton in its layer, so its extent fits the box writeSheetLayout gives the placement.
// It stores a name for layer 1 but opens no "O1" section.
std::vector<std::uint8_t> writeOneupDesign() {
  DesignWriter d("ONEUP");
  writeCarton(d);
  return writeDesignWorkspace(
      d, {variablesSection({numberVariable("GRAIN", 1.0f), numberVariable("SIDE", 1.0f), textVariable("UNI$", "M"),
                            textVariable("O1N$", "Graphics"), numberVariable("ZNOL", 1.0f)})});
}

}  // namespace testkit
