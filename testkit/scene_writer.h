#pragma once
// Writer of the 3D part of a design file for tests: the scene section
// (entries 23 to 26 by level) with its solid models, design pairs, designs,
// 3D dimensions and settings, the mesh-vertex section (31), animations (27
// or 29), the mate stream (30 or 28) and the named states of designs (34).
// Numbers are big-endian; every group of fields is placed whole in one page
// (one that does not fit starts the next page), as the readers expect.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "testkit/icode_writer.h"

namespace testkit {

// One group of fields, placed whole in a page.
class SceneGroup {
 public:
  SceneGroup& s16(int v);
  SceneGroup& s32(std::int32_t v);
  SceneGroup& f32(float v);
  SceneGroup& u8(int v);
  SceneGroup& text(const std::string& t);
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
};

// A section built group by group.
class SceneSection {
 public:
  explicit SceneSection(std::int16_t entry) : entry_(entry) {}
  SceneGroup& group();
  // Two groups: a counted text's length group (16-bit or 8-bit) is the
  // caller's; this adds the text as its own group.
  SceneSection& textGroup(const std::string& t);
  SectionSpec spec() const;

 private:
  std::int16_t entry_;
  std::vector<SceneGroup> groups_;
};

struct MeshSpec {
  std::vector<float> vertices;   // three a vertex
  std::vector<float> texCoords;  // two a vertex; empty: none
  std::vector<std::int32_t> indices;
  std::vector<std::int32_t> partStarts;
  std::array<float, 4> cmyk{10, 20, 30, 40};
  std::array<std::uint32_t, 4> colours{0x111111, 0x222222, 0x333333, 0x444444};
  std::array<float, 3> values{};
  std::int32_t vertexCountOverride = -1;  // written in place of the real count
  std::int32_t indexCountOverride = -1;
};

struct ModelSpec {
  int kind = 0;
  int secondCode = 0;
  std::string name;
  std::vector<MeshSpec> meshes;  // level 4
  std::vector<float> vertices;   // levels 1 to 3
  std::vector<std::array<std::int32_t, 3>> faces;
  std::vector<std::array<float, 3>> markPoints;
};

struct FoldSpec {
  float angle = 0.0f;
  std::array<float, 3> point{};
  float secondAngle = 0.0f;
  int foldByte = 0;
  int kind = 0;
  int nearFace = 0;
  int farFace = 0;
  int number = 0;
};

struct NamedValueSpec {
  float value = 0.0f;
  std::int32_t number = 0;
  std::string text;
};

struct SceneDesignSpec {
  float caliper = 0.5f;
  float innerThickness = 0.25f;
  int secondByte = 0;
  int kindByte = 0;
  int code = 0;
  int faceCount = 0;
  int solidModel = 0;
  std::array<float, 12> frame{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  std::array<std::uint8_t, 8> inks{0, 0, 0, 10, 0, 0, 0, 10};  // before 10360
  std::array<float, 4> frontCmyk{1, 2, 3, 4};
  std::array<std::uint32_t, 4> frontColours{0xA, 0xB, 0xC, 0xD};
  float frontShininess = 50.0f;
  std::array<float, 4> backCmyk{};
  std::array<std::uint32_t, 4> backColours{};
  float backShininess = 0.0f;
  float thirdMaterialValue = 0.0f;
  int textureByte = 0;
  std::array<std::string, 3> texts;
  // The extension (from version 10800).
  std::vector<NamedValueSpec> values;
  std::vector<NamedValueSpec> labelledValues;
  bool hasSingleValue = false;
  NamedValueSpec singleValue;
  std::vector<std::pair<std::array<float, 2>, std::string>> labelled;
  int valueCountOverride = -1;
  std::vector<FoldSpec> folds;
};

struct SceneSpec {
  std::uint16_t version = 29070;
  int level = 4;
  int meshFormat = 0;
  std::vector<ModelSpec> models;
  std::vector<std::array<std::int16_t, 2>> pairs;
  std::vector<SceneDesignSpec> designs;
  std::int32_t designCountOverride = -1;
  std::vector<std::array<float, 6>> dimensions;  // the first six floats; the rest zero
  std::array<float, 6> settings{1, 2, 3, 4, 5, 6};
};

// The scene section of the spec's level (entry 22 + level).
SceneSection sceneSection(const SceneSpec& spec);

// Snapshot entries.
struct FoldStateSpec {
  int design = 0;
  int fold = 0;
  float angle = 0.0f;
};
struct FaceStateSpec {
  int design = 0;
  int face = 0;
  float angle = 0.0f;
  std::array<float, 4> extra{};
};
struct SnapshotSpec {
  float value = 0.0f;
  std::vector<FoldStateSpec> folds;
  std::vector<FaceStateSpec> faces;
  std::vector<int> placements;  // design numbers, identity frames
};
struct AnimationSpec {
  std::string name;
  float value = 0.0f;
  std::vector<std::string> frameTexts;  // frames from version 10800
  std::vector<SnapshotSpec> first;
  std::vector<SnapshotSpec> second;
};
// Animations in section 27, or 29 when second is set.
SceneSection animationSection(std::uint16_t version, bool second, int format,
                              const std::vector<AnimationSpec>& animations);

// One entry of the mate stream: its tag and fields (the length byte is their size).
struct MateEntry {
  char tag = 0;
  SceneGroup fields;
};
SceneSection mateSection(const std::vector<MateEntry>& entries, std::int16_t entry = 30);

struct DesignStateSpec {
  std::string name;
  std::vector<FoldStateSpec> folds;  // 16-byte fold states
  std::vector<int> mates;            // mate states of these mates
};
struct DesignStatesSpec {
  int design = 0;
  std::vector<DesignStateSpec> states;
};
SceneSection designStatesSection(const std::vector<DesignStatesSpec>& designs, int format = 0);

// A workspace file of the given version whose main design "TOP" holds the
// section "FOLDED" (item 2.00, one line), with the given sections of its 3D
// part.
std::vector<std::uint8_t> writeSceneWorkspace(std::vector<SectionSpec> sections, std::uint16_t version);

}  // namespace testkit
