// The 3D part of a design file: scenes written by the testkit's scene
// writer are read back into the workspace's 3D lists, older layouts by
// version, and corrupt or truncated parts are refused with their code.
#include "engine/files/scene_readers.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/context/scene_records.h"
#include "restore_fixture.h"
#include "testkit/scene_writer.h"

namespace {
namespace scene_readers_test {

using namespace testkit;

// Pi as the nearest float, so the stored floats can be compared with it exactly.
constexpr float kPi = 3.14159274f;

// Starts an empty group of fields, so that a record can be written as one chain of calls.
SceneGroup fields() { return SceneGroup(); }

// The smallest useful mesh: three vertices of three floats and three texture pairs. One part takes
// two entries in partStarts, its start 0 and the end 3, which equals the index count.
MeshSpec triangle() {
  MeshSpec m;
  m.vertices = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  m.texCoords = {0, 0, 1, 0, 0, 1};
  m.indices = {0, 1, 2};
  m.partStarts = {0, 3};
  return m;
}

// Two designs (the second shows solid model 1), a model with one mesh, a
// design pair and a 3D dimension, at the current layout.
SceneSpec currentScene() {
  // Other tests take this scene and change single values, so it has to stay valid as a whole. The
  // animation test also relies on its two designs, its fold numbers 3 and 4 and the three vertices
  // of its mesh.
  SceneSpec spec;
  ModelSpec model;
  model.kind = 7;
  model.name = "Bottle";
  model.meshes.push_back(triangle());
  model.markPoints.push_back({1, 2, 3});
  spec.models.push_back(model);
  spec.pairs.push_back({1, 2});
  SceneDesignSpec box;
  // Restoring raises this to 0.1, which CurrentSceneIsReadBack checks.
  box.caliper = 0.05f;  // thinner than a board can be
  box.faceCount = 3;
  box.texts = {"Box", "Board", "Third"};
  box.values = {{1.5f, 7, "first"}, {2.5f, 8, "second"}};
  box.labelledValues = {{3.5f, 9, "label"}};
  box.labelled = {{{4, 5}, "entry"}};
  box.hasSingleValue = true;
  box.singleValue = {6.5f, 10, "single"};
  // The last three values of a fold are near face, far face and fold number. The first fold joins
  // faces 1 and 2 under number 3, the second joins 2 and 3 under number 4. Animations name a fold
  // by this number and not by its place in the list.
  box.folds = {{0.5f, {1, 2, 3}, 0.25f, 1, 0, 1, 2, 3}, {0.75f, {}, 0, 0, 0, 2, 3, 4}};
  // Element 9 of the frame is read back as the x translation.
  box.frame[9] = 100.0f;
  SceneDesignSpec solid;
  // Models are named from 1 here; the restored record holds the index from 0 instead, so this 1
  // comes back as solidModel 0.
  solid.solidModel = 1;
  spec.designs = {box, solid};
  spec.dimensions.push_back({1, 2, 3, 4, 5, 6});
  return spec;
}

// Turns scene sections into a workspace file in memory, restores it with the 3D part asked for,
// and gives the tests the resulting lists. read() returns the restore status, empty on success,
// and has to run before lists() is of use. A test may call read() several times on the same
// workspace.
class SceneReadersTest : public restoretest::RestoreTest {
 protected:
  // The version here is that of the workspace file; SceneSpec carries its own for the scene
  // section. A test of an older layout sets both to the same number, as those for 10200 and 10500
  // do.
  std::string read(std::vector<SectionSpec> sections, std::uint16_t version = 29070) {
    engine::RestoreRequest request;
    request.want3D = true;
    return restore(writeSceneWorkspace(std::move(sections), version), request);
  }
  const engine::Scene3DLists& lists() {
    // Stands in when the workspace has no lists, so a check fails as a plain comparison instead of
    // following a null pointer. It is static because a reference to it is returned.
    static const engine::Scene3DLists none;
    return workspace.sceneLists ? *workspace.sceneLists : none;
  }
};

TEST_F(SceneReadersTest, CurrentSceneIsReadBack) {
  SceneSpec spec = currentScene();
  ASSERT_EQ(read({sceneSection(spec).spec()}), "");
  const engine::Scene3DLists& l = lists();
  EXPECT_EQ(l.formatLevel, 4);

  ASSERT_EQ(l.models.size(), 1u);
  const engine::SolidModelRecord& model = l.models[0];
  EXPECT_EQ(model.kind, 7);
  EXPECT_EQ(model.name, "Bottle");
  ASSERT_EQ(model.meshes.size(), 1u);
  const engine::SceneMesh& mesh = model.meshes[0];
  EXPECT_EQ(mesh.vertexCount, 3);
  EXPECT_EQ(mesh.vertices, (std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0}));
  EXPECT_EQ(mesh.texCoords.size(), 6u);
  EXPECT_EQ(mesh.indices, (std::vector<std::int32_t>{0, 1, 2}));
  EXPECT_EQ(mesh.partStarts, (std::vector<std::int32_t>{0, 3}));
  EXPECT_EQ(mesh.material.colours[engine::kShadedColour], 0x111111u);
  EXPECT_EQ(mesh.material.colours[engine::kBaseColour], 0x222222u);
  ASSERT_EQ(model.marks.size(), 1u);
  // Marks are counted from 1; the scene gave just the point {1, 2, 3}.
  EXPECT_EQ(model.marks[0].index, 1);
  EXPECT_EQ(model.marks[0].point[2], 3.0f);

  ASSERT_EQ(l.designPairs.size(), 1u);
  EXPECT_EQ(l.designPairs[0].second, 2);

  ASSERT_EQ(l.designs.size(), 2u);
  const engine::DesignRecord& box = l.designs[0];
  EXPECT_FLOAT_EQ(box.caliper, 0.1f);
  // At this layout the inner thickness does not follow from the caliper: half of 0.1 would be
  // 0.05. The older layouts tested below do take half.
  EXPECT_FLOAT_EQ(box.innerThickness, 0.25f);
  EXPECT_EQ(box.texts, (std::array<std::string, 3>{"Box", "Board", "Third"}));
  EXPECT_EQ(box.frame.translation.x, 100.0f);
  EXPECT_EQ(box.front.colours[engine::kHighlightColour], 0xCu);
  EXPECT_FLOAT_EQ(box.front.shininess, 50.0f);
  ASSERT_EQ(box.extension.values.size(), 2u);
  EXPECT_EQ(box.extension.values[1].text, "second");
  EXPECT_EQ(box.extension.values[1].number, 8);
  ASSERT_EQ(box.extension.labelled.size(), 1u);
  EXPECT_EQ(box.extension.labelled[0].text, "entry");
  EXPECT_EQ(box.extension.singleValue.text, "single");
  ASSERT_EQ(box.folds.size(), 2u);
  EXPECT_EQ(box.folds[0].point[1], 2.0f);
  EXPECT_EQ(box.folds[1].nearFace, 2);
  EXPECT_EQ(box.folds[1].number, 4);
  // -1 means no model, since 0 is the index of the first one.
  EXPECT_EQ(box.solidModel, -1);
  // A design without faces is linked to the model it names.
  EXPECT_EQ(l.designs[1].solidModel, 0);
  // The design named model 1, yet the number reads 0 after linking. The link is held by the index
  // in solidModel.
  EXPECT_EQ(l.designs[1].solidModelNumber, 0);

  ASSERT_EQ(l.dimensions.size(), 1u);
  EXPECT_EQ(l.dimensions[0].first[5], 6.0f);
  // Tells a stored row of settings from the zeros that stand there when a file has none, as in the
  // old layout below.
  EXPECT_TRUE(l.settingsRead);
  EXPECT_EQ(l.settings, (std::array<float, 6>{1, 2, 3, 4, 5, 6}));
}

// Version 10200 at level 2: a 4-byte header, design records of 71 bytes with
// ink bytes (colours computed), two texts, the default settings.
TEST_F(SceneReadersTest, OldLayoutWithInkBytes) {
  SceneSpec spec;
  spec.version = 10200;
  spec.level = 2;
  SceneDesignSpec d;
  d.caliper = 0.4f;
  d.faceCount = 2;
  // Four bytes for the front, then four for the back. All zeros leave the front white, 0xFFFFFF,
  // and the 100 in the first place of the back makes it cyan.
  d.inks = {0, 0, 0, 0, 100, 0, 0, 0};  // white front, cyan back
  d.texts = {"Old", "Card", ""};
  d.folds = {{1.0f, {}, 0, 0, 0, 1, 2, 0}};
  // The same design twice, with the checks made on the second. It comes out right only if reading
  // the first used up exactly its own bytes; a record length wrong by one would shift everything
  // after it.
  spec.designs = {d, d};
  ASSERT_EQ(read({sceneSection(spec).spec()}, 10200), "");
  const engine::Scene3DLists& l = lists();
  EXPECT_EQ(l.formatLevel, 2);
  ASSERT_EQ(l.designs.size(), 2u);
  const engine::DesignRecord& r = l.designs[1];
  // Half of the caliper, 0.4 / 2.
  EXPECT_FLOAT_EQ(r.innerThickness, 0.2f);
  EXPECT_EQ(r.texts[0], "Old");
  EXPECT_EQ(r.texts[1], "Card");
  EXPECT_EQ(r.texts[2], "");
  EXPECT_EQ(r.front.colours[engine::kBaseColour], 0xFFFFFFu);
  // Asks merely that the back is not white, so the exact computed cyan is left open.
  EXPECT_NE(r.back.colours[engine::kBaseColour], 0xFFFFFFu);
  EXPECT_EQ(r.front.colours[engine::kHighlightColour], 0u);  // no shininess stored
  ASSERT_EQ(r.folds.size(), 1u);
  EXPECT_EQ(r.folds[0].farFace, 2);
  EXPECT_FALSE(l.settingsRead);
  EXPECT_EQ(l.settings, (std::array<float, 6>{}));
}

// Version 10500: design records of 140 bytes, inner thickness half the
// caliper; a level-3 model with vertices and faces.
TEST_F(SceneReadersTest, MiddleLayoutAndOlderModels) {
  SceneSpec spec;
  spec.version = 10500;
  spec.level = 3;
  ModelSpec model;
  model.kind = 1;
  // A model of this level holds its geometry itself instead of in meshes: six floats are two
  // vertices, and the face below names its corners by vertex index.
  model.vertices = {0, 0, 0, 1, 1, 1};
  model.faces = {{0, 1, 0}};
  spec.models.push_back(model);
  SceneDesignSpec d;
  d.caliper = 0.8f;
  d.faceCount = 1;
  d.texts = {"A", "B", "C"};
  spec.designs = {d};
  ASSERT_EQ(read({sceneSection(spec).spec()}, 10500), "");
  const engine::Scene3DLists& l = lists();
  ASSERT_EQ(l.designs.size(), 1u);
  // 0.8 / 2, as the spec sets no inner thickness.
  EXPECT_FLOAT_EQ(l.designs[0].innerThickness, 0.4f);
  EXPECT_EQ(l.designs[0].texts[2], "C");
  EXPECT_FALSE(l.designs[0].hasExtension);
  ASSERT_EQ(l.models.size(), 1u);
  EXPECT_EQ(l.models[0].vertices.size(), 6u);
  ASSERT_EQ(l.models[0].faces.size(), 1u);
  EXPECT_EQ(l.models[0].faces[0].vertices[1], 1);
}

// Animations, the mate stream, named states and second mesh vertices of a
// current file; references to what does not exist are passed over.
TEST_F(SceneReadersTest, AnimationsMatesStatesAndSecondVertices) {
  SceneSpec spec = currentScene();
  AnimationSpec a;
  a.name = "Open";
  a.value = 2.5f;
  a.frameTexts = {"one", "two"};
  SnapshotSpec snap;
  // Each entry is design number, fold number and angle. Of the two for fold 3 the first stays, so
  // 0.5 is read back and 0.7 is dropped.
  snap.folds = {{1, 3, 0.5f}, {1, 3, 0.7f}, {1, 4, 0.2f}, {5, 1, 0.1f}};  // fold 3 twice; design 5 missing
  // Placements name designs from 1. Design 9 does not exist, so one of the two is kept.
  snap.placements = {1, 9};
  a.first = {snap};
  // Two snapshots are needed because the '}' entry below puts its mate state into the second of
  // them.
  a.second = {SnapshotSpec{}, SnapshotSpec{}};

  // The order of entries matters. The line of 'h' lands on the mate given by 'g' before it, and
  // 'i' makes design 2 the current one, so the line of 'u' goes there. The 'd' and 'j' entries
  // fill the scene's one dimension.
  std::vector<MateEntry> mates;
  auto entry = [&](char tag, SceneGroup g) { mates.push_back({tag, std::move(g)}); };
  // Index and side share one 16-bit value: 22 divided by 4 gives index 5, and the remainder is
  // side 2.
  entry('g', fields().s32(11).s16(1).s16(3).s16(4 * 5 + 2).s16(0).s16(0).s32(0).f32(0).f32(1.5f).f32(2.5f).s16(0).text("Flap"));
  entry('h', fields().f32(0).f32(0).f32(1).f32(1));
  entry('x', fields().s32(1).text("Lid"));
  entry('i', fields().s32(2).s32(42));
  entry('u', fields().f32(1).f32(2).f32(3).f32(4));
  entry('d', fields().text("50 mm"));
  entry('j', fields().s16(1).f32(7).f32(8).f32(9));
  entry('e', fields().s32(1).s16(2));  // shorter than its fields: passed over
  // Reading has to go on after this entry and the short one before it; the mate state found in
  // anim.second[1] shows that the next entry still arrives.
  entry('Q', fields().s32(1));        // an unknown tag
  // A mate state for the second snapshot of the animation's second list. It ends in twelve
  // references, the first 1 and the other eleven 99. Reference 1 is kept, and 99, which no mate
  // has, is read back as 0.
  entry('}', [] {
    SceneGroup g;
    g.s32(1).s16(0).u8(1).s16(2);
    for (int k = 0; k < 6; ++k) g.u8(0);
    g.s32(1);
    for (int k = 1; k < 12; ++k) g.s32(99);
    return g;
  }());
  // Must leave both designs alone: design 2 still has model number 42 afterwards.
  entry('i', fields().s32(7).s32(1));  // design 7 does not exist

  // The first record gives a count of 3, the same as the mesh's own vertices, and is taken. Its x
  // values are 10, 11 and 12, so element 6, the x of the third vertex, is 12.
  SceneSection vertices(31);
  vertices.group().s16(1).s32(1).s32(3);
  for (int v = 0; v < 3; ++v) vertices.group().f32(10.0f + v).f32(0).f32(0);
  vertices.group().s16(1).s32(1).s32(4);  // another count: the section ends here

  // Each state has a name, its fold entries and its mate numbers. Closed names mates 1 and 7, of
  // which just the first is in the table. Empty has neither folds nor mates and comes back without
  // a snapshot.
  std::vector<DesignStatesSpec> states = {{1, {{"Closed", {{1, 3, 1.0f}}, {1, 7}}, {"Empty", {}, {}}}}, {9, {{"Lost", {}, {}}}}};
  // The scene goes first, as the later sections refer to its designs, folds and meshes; the mate
  // section in turn refers to the animation before it.
  ASSERT_EQ(read({sceneSection(spec).spec(), animationSection(29070, false, 1, {a}).spec(), mateSection(mates).spec(),
                  designStatesSection(states).spec(), vertices.spec()}),
            "");
  const engine::Scene3DLists& l = lists();

  ASSERT_EQ(l.animations.size(), 1u);
  const engine::AnimationRecord& anim = l.animations[0];
  EXPECT_EQ(anim.name, "Open");
  EXPECT_EQ(anim.frameTexts, (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(anim.frameBytes, (std::vector<std::uint8_t>{1, 2}));
  ASSERT_EQ(anim.first.size(), 1u);
  const engine::StateSnapshotRecord& s = anim.first[0];
  ASSERT_EQ(s.foldStates.size(), 2u);  // fold 3 once, fold 4; design 5 passed over
  EXPECT_EQ(s.foldStates[0].angle, 0.5f);
  EXPECT_EQ(s.foldStates[0].foldIndex, 0);  // the fold numbered 3
  EXPECT_EQ(s.foldStates[1].foldIndex, 1);
  ASSERT_EQ(s.placements.size(), 1u);
  ASSERT_EQ(anim.second.size(), 2u);
  ASSERT_EQ(anim.second[1].mateStates.size(), 1u);
  EXPECT_EQ(anim.second[1].mateStates[0].refs[0], 1);
  EXPECT_EQ(anim.second[1].mateStates[0].refs[1], 0);  // no mate 99

  ASSERT_EQ(l.mates.size(), 1u);
  EXPECT_EQ(l.mates[0].number, 11);
  EXPECT_EQ(l.mates[0].kind, 3);
  EXPECT_EQ(l.mates[0].index, 5);
  EXPECT_EQ(l.mates[0].side, 2);
  EXPECT_EQ(l.mates[0].name, "Flap");
  EXPECT_EQ(l.mates[0].floats[1], 2.5f);
  EXPECT_EQ(l.mates[0].lines.size(), 1u);
  EXPECT_TRUE(l.mateLinks.empty());
  EXPECT_EQ(l.designs[0].mateText1, "Lid");
  EXPECT_EQ(l.designs[1].mateModelNumber, 42);
  ASSERT_EQ(l.designs[1].lines.size(), 1u);  // "u" goes to the current design
  EXPECT_TRUE(l.designs[1].hasLines);
  EXPECT_EQ(l.dimensions[0].text, "50 mm");
  EXPECT_TRUE(l.dimensions[0].hasAnchor);
  EXPECT_EQ(l.dimensions[0].anchor[2], 9.0f);

  ASSERT_EQ(l.designStates.size(), 2u);
  const engine::DesignStates& first = l.designStates[0];
  EXPECT_EQ(first.design, 0);
  ASSERT_EQ(first.states.size(), 2u);
  EXPECT_EQ(first.states[0].name, "Closed");
  EXPECT_TRUE(first.states[0].hasSnapshot);
  EXPECT_EQ(first.states[0].snapshot.foldStates.size(), 1u);
  EXPECT_EQ(first.states[0].snapshot.mateStates.size(), 1u);  // mate 7 is not in the table
  EXPECT_FALSE(first.states[1].hasSnapshot);
  EXPECT_EQ(l.designStates[1].design, -1);  // beyond the design list

  const engine::SceneMesh& mesh = l.models[0].meshes[0];
  EXPECT_TRUE(mesh.hasSecondVertices);
  EXPECT_EQ(mesh.secondVertices[6], 12.0f);
}

// Section 27 of version 10700: no format word, states of 8 bytes, placements
// of 50; section 29 of format 2: face counts, face states of 24 bytes; face
// states without their extra values keep pi in the last two.
TEST_F(SceneReadersTest, AnimationLayoutsByVersionAndFormat) {
  SceneSpec spec = currentScene();
  spec.version = 10700;
  for (auto& d : spec.designs) d.texts = {"a", "b", "c"};
  AnimationSpec a;
  a.name = "Turn";
  SnapshotSpec snap;
  // Fold number 4 is the second fold of design 1, hence foldIndex 1 below.
  snap.folds = {{1, 4, 0.3f}};
  snap.placements = {2};
  a.first = {snap};
  // The second argument of animationSection picks the section: false writes 27, true in the loop
  // below writes 29.
  ASSERT_EQ(read({sceneSection(spec).spec(), animationSection(10700, false, 0, {a}).spec()}, 10700), "");
  ASSERT_EQ(lists().animations.size(), 1u);
  EXPECT_EQ(lists().animations[0].first[0].foldStates[0].foldIndex, 1);
  EXPECT_EQ(lists().animations[0].first[0].placements[0].design, 2);
  EXPECT_TRUE(lists().animations[0].frameTexts.empty());

  // Both rounds restore into the same workspace. That one animation is found each time shows that
  // the lists are replaced and not added to.
  for (int format : {1, 2}) {
    SCOPED_TRACE(format);
    AnimationSpec b;
    SnapshotSpec s2;
    s2.faces = {{1, 2, 0.5f, {1, 2, 3, 4}}};
    b.first = {s2};
    ASSERT_EQ(read({sceneSection(currentScene()).spec(), animationSection(29070, true, format, {b}).spec()}), "");
    ASSERT_EQ(lists().animations.size(), 1u);
    // at(0) turns a missing face state into an exception, which the test framework reports,
    // instead of a read past the end.
    const engine::FaceStateRecord& face = lists().animations[0].first[0].faceStates.at(0);
    EXPECT_EQ(face.face, 2);
    // The spec gives the extra values 1 to 4 in both rounds, but format 1 does not store them, so
    // the reader's defaults show.
    if (format == 2) {
      EXPECT_EQ(face.extra, (std::array<float, 4>{1, 2, 3, 4}));
    } else {
      EXPECT_EQ(face.extra, (std::array<float, 4>{0, 0, kPi, kPi}));
    }
  }
}

TEST_F(SceneReadersTest, DesignStatesOfOlderFilesAreNotRead) {
  SceneSpec spec = currentScene();
  // One below 29070, at which the same kind of section is read in the test above, so this pins the
  // boundary. The restore still succeeds and the rest of the scene arrives.
  spec.version = 29069;
  std::vector<DesignStatesSpec> states = {{1, {{"Closed", {}, {}}}}};
  ASSERT_EQ(read({sceneSection(spec).spec(), designStatesSection(states).spec()}, 29069), "");
  EXPECT_EQ(lists().designs.size(), 2u);
  EXPECT_TRUE(lists().designStates.empty());
}

TEST_F(SceneReadersTest, DesignWithoutThreeDPartLeavesEmptyLists) {
  // A file with no 3D section is no error: the status is empty and the level stays 0.
  ASSERT_EQ(read({}), "");
  EXPECT_TRUE(lists().designs.empty());
  EXPECT_EQ(lists().formatLevel, 0);
}

// Corrupt parts are refused with "CICODE", newer ones with "UWSPCE".
TEST_F(SceneReadersTest, CorruptAndNewerPartsAreRefused) {
  struct Case {
    const char* name;
    std::function<std::vector<SectionSpec>()> sections;
    const char* status;
  };
  // Applies one change to an otherwise valid scene, so a refusal can be put down to that change.
  // The returned function runs later, from the table, and therefore holds its own copy of change.
  auto scene = [](std::function<void(SceneSpec&)> change) {
    return [change] {
      SceneSpec spec = currentScene();
      change(spec);
      return std::vector<SectionSpec>{sceneSection(spec).spec()};
    };
  };
  // The overrides alter the stored count and leave the data as it is. With designCountOverride at
  // 3 the section announces three designs but holds two, and the reader has to notice that by
  // itself.
  const std::vector<Case> cases = {
      {"index count over the limit", scene([](SceneSpec& s) { s.models[0].meshes[0].indexCountOverride = 200000000; }),
       "CICODE"},
      {"vertices past the section", scene([](SceneSpec& s) { s.models[0].meshes[0].vertexCountOverride = 5000000; }),
       "CICODE"},
      {"more designs than stored", scene([](SceneSpec& s) { s.designCountOverride = 3; }), "CICODE"},
      {"six extension values", scene([](SceneSpec& s) { s.designs[0].valueCountOverride = 6; }), "CICODE"},
      {"mesh format 2", scene([](SceneSpec& s) { s.meshFormat = 2; }), "UWSPCE"},
      {"animation format 3",
       [] {
         return std::vector<SectionSpec>{sceneSection(currentScene()).spec(),
                                         animationSection(29070, false, 3, {}).spec()};
       },
       "UWSPCE"},
      {"state format 2",
       [] {
         return std::vector<SectionSpec>{sceneSection(currentScene()).spec(), designStatesSection({}, 2).spec()};
       },
       "UWSPCE"},
      {"animation name past the section",
       [] {
         // Built by hand, since the name length of 900 is followed by no characters at all.
         SceneSection s(27);
         s.group().s16(1).s16(0);
         s.group().s16(0).s16(0).s16(0).f32(0).s16(900);
         return std::vector<SectionSpec>{sceneSection(currentScene()).spec(), s.spec()};
       },
       "CICODE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the status of the case before, which could otherwise be taken for the result of this
    // one.
    fl.status.clear();
    EXPECT_EQ(read(c.sections()), c.status);
  }
}

// A file whose last pages, inside its 3D part, are missing is refused as
// corrupt, never read past.
TEST_F(SceneReadersTest, TruncatedFilesAreRefused) {
  SceneSpec spec = currentScene();
  MeshSpec& mesh = spec.models[0].meshes[0];
  // 300 more vertices of three floats add 3600 bytes. The largest cut below is 3 x 1024 = 3072
  // bytes, so it still falls within the 3D part.
  for (int v = 0; v < 300; ++v) mesh.vertices.insert(mesh.vertices.end(), {1.0f * v, 0, 0});
  const std::vector<std::uint8_t> whole = writeSceneWorkspace({sceneSection(spec).spec()}, 29070);
  for (std::size_t pages = 1; pages <= 3; ++pages) {
    SCOPED_TRACE(pages);
    fl.status.clear();
    engine::RestoreRequest request;
    request.want3D = true;
    // Cuts whole pages of 1024 bytes from the end, so the file stops at a page boundary and not in
    // the middle of a page.
    const auto keep = static_cast<std::ptrdiff_t>(whole.size() - pages * 1024);
    EXPECT_EQ(restore(std::vector<std::uint8_t>(whole.begin(), whole.begin() + keep), request), "CICODE");
  }
}

}  // namespace scene_readers_test
}  // namespace
