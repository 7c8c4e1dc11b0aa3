#pragma once
// The 3D part of a design file as its readers take it: solid models with
// their meshes, the designs placed in the scene with their folds, the 3D
// dimensions, the animations, the mate stream's tables and the named states
// of designs. The workspace holds these lists between the reading of a file
// and the hand-over to its 3D scene (loadFoldedState), which moves them on.
//
// References between records are kept as the numbers the file gives
// (designs, folds, faces and mates from 1) or as indexes checked when they
// were read; nothing here points into another record, so a list can be moved
// or freed whole.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/frame3d.h"

namespace engine {

struct EngineContext;
struct Scene3DCore;

// Material colours: the C, M, Y, K percentages and the four packed colours
// (shaded, base, highlight, fourth) with the shininess.
struct MaterialColours {
  std::array<float, 4> cmyk{};
  std::array<uint32_t, 4> colours{};
  float shininess = 0.0f;
};
inline constexpr int kShadedColour = 0;
inline constexpr int kBaseColour = 1;
inline constexpr int kHighlightColour = 2;
inline constexpr int kFourthColour = 3;

// One polygon mesh of a solid model.
struct SceneMesh {
  int32_t vertexCount = 0;
  int32_t indexCount = 0;
  int32_t partCount = 0;
  MaterialColours material;
  std::array<float, 3> values{};
  int16_t texCoordFlag = 0;
  std::vector<float> vertices;      // three floats a vertex
  std::vector<float> texCoords;     // two floats a vertex, when the flag is set
  std::vector<int32_t> indices;
  std::vector<int32_t> partStarts;  // partCount + 1 offsets into indices
  bool hasSecondVertices = false;
  std::vector<float> secondVertices;  // from the mesh-vertex section
};

// A face of a model of the older levels: three vertex indexes, and for
// models of kind 1 texture coordinates and two further values.
struct ModelFace {
  std::array<int32_t, 3> vertices{};
  std::array<float, 6> texCoords{};
  int16_t value = 0;
  uint8_t byte = 0;
};

struct FaceGroup {
  std::array<int16_t, 2> codes{};
  std::array<int32_t, 2> values{};
  std::array<float, 3> floats{};
  int16_t last = 0;
};

// A mark of a model, numbered from 1 in its model.
struct ModelMark {
  int32_t index = 0;
  int16_t number = 0;
  std::array<float, 3> point{};
  std::array<float, 2> values{};
};

struct SolidModelRecord {
  int16_t kind = 0;
  int16_t secondCode = 0;
  int32_t meshCount = 0;
  std::string name;
  std::vector<SceneMesh> meshes;  // level 4
  // Levels 1 to 3.
  int16_t faceGroupCount = 0;
  std::vector<float> vertices;
  std::vector<ModelFace> faces;
  std::vector<FaceGroup> faceGroups;
  std::vector<ModelMark> marks;
  // From the mate stream.
  bool hasFrame = false;
  Frame3D frame;
  int16_t value = 0;
};

// A pair of designs, numbered from 1.
struct DesignPair {
  int16_t first = 0;
  int16_t second = 0;
};

struct FoldRecord {
  float angle = 0.0f;
  std::array<float, 3> point{};
  float secondAngle = 0.0f;
  uint8_t foldByte = 0;
  uint8_t kind = 0;
  int16_t nearFace = 0;  // face numbers from 1, resolved when faces exist
  int16_t farFace = 0;
  int16_t number = 0;
};

// A value of a design's extension: a float, an integer and a text.
struct NamedValue {
  float value = 0.0f;
  int32_t number = 0;
  std::string text;
};
struct LabelledEntry {
  std::array<float, 2> values{};
  std::string text;
};
inline constexpr int kMaxExtensionValues = 5;
inline constexpr int kMaxLabelledValues = 4;

struct DesignExtension {
  std::vector<NamedValue> values;           // at most kMaxExtensionValues
  std::vector<NamedValue> labelledValues;   // at most kMaxLabelledValues
  bool hasSingleValue = false;
  NamedValue singleValue;
  std::array<uint8_t, 4> bytes{};
  std::array<float, 3> floats{};
  std::vector<LabelledEntry> labelled;      // as many as labelledValues
};

struct DesignLine {
  std::array<float, 4> points{};  // two points
};

// A design of the scene as the file gives it.
struct DesignRecord {
  float caliper = 0.0f;
  float innerThickness = 0.0f;
  uint8_t secondByte = 0;
  uint8_t kindByte = 0;
  int16_t code = 0;
  int16_t faceCount = 0;
  int16_t foldCount = 0;
  int16_t solidModelNumber = 0;  // as stored; 0 once linked to its model
  int32_t solidModel = -1;       // index into the model list; -1: none
  Frame3D frame;
  MaterialColours front;
  MaterialColours back;
  float thirdMaterialValue = 0.0f;
  uint8_t textureByte = 0;
  std::array<std::string, 3> texts;
  bool hasExtension = false;
  DesignExtension extension;
  std::vector<FoldRecord> folds;
  // From the mate stream.
  std::string mateText1;  // "x"
  std::string mateText2;  // "|"
  int32_t mateModelNumber = 0;  // "i"
  float mateFloat = 0.0f;       // "l"
  int32_t mateValue = 0;        // "t"
  int16_t mateShort = 0;        // "~"
  std::array<float, 3> mateFloats{};  // "c"
  int16_t mateShort2 = 0;       // "o"
  std::array<int16_t, 3> mateCodes{};  // "q"
  float mateCodeValue = 0.0f;
  bool mateFlag = false;        // "r"
  bool hasLines = false;        // "u"
  std::vector<DesignLine> lines;
};

struct Dimension3DRecord {
  std::array<float, 6> first{};
  std::array<float, 6> second{};
  std::array<float, 2> third{};
  int16_t value = 0;
  std::array<uint8_t, 2> bytes{};
  std::array<uint8_t, 6> moreBytes{};
  bool hasText = false;
  std::string text;
  bool hasAnchor = false;
  std::array<float, 3> anchor{};
};

// Snapshot entries. Designs, folds and faces are numbered from 1; the fold
// index is the fold's place in its design's fold list.
struct FoldStateRecord {
  int16_t design = 0;
  int16_t fold = 0;
  int32_t foldIndex = -1;
  float angle = 0.0f;
  std::array<float, 2> extra{};
};
struct FaceStateRecord {
  int16_t design = 0;
  int16_t face = 0;
  float angle = 0.0f;
  std::array<float, 4> extra{0.0f, 0.0f, 3.14159274f, 3.14159274f};
};
struct PlacementRecord {
  int16_t design = 0;
  Frame3D frame;
  uint8_t byte = 0;
};
inline constexpr int kMateStateRefs = 12;
struct MateStateRecord {
  int32_t mate = 0;  // in the mate table, from 1
  std::array<int16_t, 6> values{};
  std::array<int32_t, kMateStateRefs> refs{};  // 0: none
};

struct StateSnapshotRecord {
  float value = 0.0f;
  std::vector<FoldStateRecord> foldStates;
  std::vector<FaceStateRecord> faceStates;
  std::vector<PlacementRecord> placements;
  std::vector<MateStateRecord> mateStates;
};

struct AnimationRecord {
  int16_t frameCount = 0;
  float value = 0.0f;
  std::string name;
  std::vector<uint8_t> frameBytes;   // one a frame
  std::vector<std::string> frameTexts;
  std::vector<StateSnapshotRecord> first;
  std::vector<StateSnapshotRecord> second;
};

// A record of the mate-link table ("e", "k", "w", "s", "p", "f").
struct MateLinkRecord {
  char tag = 0;
  int32_t number = 0;
  int16_t code = 0;
  float value = 0.0f;
  float secondValue = 0.0f;
  std::array<float, 2> further{};
};

// A mate between faces ("g", "z").
struct MateRecord {
  char tag = 0;
  int32_t number = 0;
  int16_t code = 0;
  int16_t kind = 0;
  int16_t side = 0;
  int16_t index = 0;
  int16_t word = 0;        // the 16-bit after the index word
  int16_t count = 0;       // "z"
  int16_t code2 = 0;
  std::array<uint8_t, 2> bytes{};
  std::array<int16_t, 2> shorts{};
  int16_t extraShort = 0;  // mate kind 2 of "z"; the three fields of "g"
  int32_t extraValue = 0;
  float extraFloat = 0.0f;
  std::vector<int32_t> values;
  std::array<float, 2> floats{};
  int16_t last = 0;
  std::string name;
  std::vector<DesignLine> lines;  // "h", "{"
};

// A record of the 28-byte link table ("m", "n").
struct LinkRecord {
  char tag = 0;
  int32_t number = 0;
  std::array<int16_t, 2> codes{};
  std::array<float, 4> values{};
};

// The named states of one design.
struct DesignStateEntry {
  bool hasSnapshot = false;
  StateSnapshotRecord snapshot;
  std::string name;
};
struct DesignStates {
  int16_t designNumber = 0;
  int32_t design = -1;  // index into the design list; -1: beyond it
  std::vector<DesignStateEntry> states;
};

inline constexpr int kSceneSettingCount = 6;

struct Scene3DLists {
  int formatLevel = 0;
  std::vector<SolidModelRecord> models;
  std::vector<DesignPair> designPairs;
  std::vector<DesignRecord> designs;
  std::vector<Dimension3DRecord> dimensions;
  std::vector<AnimationRecord> animations;
  std::array<float, kSceneSettingCount> settings{};
  bool settingsRead = false;
  std::vector<MateLinkRecord> mateLinks;
  std::vector<MateRecord> mates;  // the mate table, from 1
  std::vector<LinkRecord> links;
  std::vector<DesignStates> designStates;
};

// The default scene settings (given to files that store none).
void defaultSceneSettings(Scene3DLists& lists);
// The workspace's lists, made empty on first use.
Scene3DLists& sceneListsOf(EngineContext* workspace);
// Frees the lists and nulls the pointer; nothing for null.
void freeScene3DLists(Scene3DLists** lists);

// Hands what the workspace's lists hold to its scene: the animations become
// the scene's when it has none, everything else, the designs' records among
// it, is kept with the scene (Scene3DCore::restored) for the fold model, whose
// restore of the folded designs (the seam's restoreFoldedDesigns) makes the
// scene's designs from them; the loader's count grows by the designs handed
// over and the scene's current design is reset. The workspace's lists are freed. Returns the number of designs
// handed over; 0 and nothing done without a scene.
int loadFoldedState(EngineContext* workspace);

}  // namespace engine
