/*
 * Fills the 3D lists of a design from one section of its file. readSceneDesigns picks the highest
 * scene entry that holds data, and that level and the file's version form a SceneLayout that is
 * handed down to the readers of models, meshes and designs. They share one forward-moving cursor,
 * so they must run in stored order: header, models, pairs, designs, dimensions, settings. Models
 * come before designs because a design may name one. A helper's false becomes kSceneCorrupt, and
 * negative results travel up unchanged. The second vertex arrays are read afterwards from another
 * section and matched to meshes already in the lists.
 */
#include "engine/files/scene_readers.h"

#include "engine/base/colour_model.h"
#include "engine/context/scene_records.h"
#include "engine/files/codepage.h"
#include "engine/files/icode_container.h"
#include "engine/files/scene_cursor.h"

namespace engine {

namespace {

// Text kinds of the stored UTF-8 texts.
constexpr int kModelNameText = 3;
constexpr int kDesignText1 = 5;
constexpr int kDesignText2 = 6;
constexpr int kDesignText3 = 2;
constexpr int kExtensionValueText = 7;
constexpr int kExtensionSingleText = 8;
constexpr int kExtensionLabelledValueText = 9;
constexpr int kExtensionLabelText = 10;

// Applied only to designs that have faces; a design without faces keeps the caliper it was stored
// with.
constexpr float kMinimumCaliper = 0.1f;

// The header's counts and what the level and version make of the layout.
struct SceneLayout {
  // 1 to 4 once a scene entry is found, 0 while there is none. Level 4 stores models as meshes,
  // the lower levels as vertices and faces.
  int level = 0;
  std::uint16_t version = 0;
  bool counts() const { return version >= kSceneCountsVersion; }
  bool extension() const { return version >= kSceneExtensionVersion; }
};

// A run of count groups of per floats each.
bool readFloatRun(SceneCursor& in, std::vector<float>& out, std::int64_t count, int per) {
  // The size is worked out in 64 bits and compared with what is left before anything is reserved,
  // so a damaged count cannot ask for a huge buffer: 1000 groups of 3 need 12000 bytes. A refusal
  // also marks the cursor as failed.
  if (count < 0 || count * per * 4 > in.remaining()) return in.fail(), false;
  out.clear();
  out.reserve(static_cast<std::size_t>(count * per));
  for (std::int64_t i = 0; i < count; ++i) {
    // Taken group by group, not as one block, because a group that does not fit in the rest of a
    // page starts on the next one.
    const std::uint8_t* p = in.take(per * 4);
    if (!p) return false;
    FieldReader r(p);
    for (int k = 0; k < per; ++k) out.push_back(r.f32());
  }
  return true;
}

bool readIntRun(SceneCursor& in, std::vector<std::int32_t>& out, std::int64_t count) {
  // The same guard as for floats, with four bytes to each number.
  if (count < 0 || count * 4 > in.remaining()) return in.fail(), false;
  out.clear();
  out.reserve(static_cast<std::size_t>(count));
  for (std::int64_t i = 0; i < count; ++i) {
    const std::uint8_t* p = in.take(4);
    if (!p) return false;
    out.push_back(getBE32(p));
  }
  return true;
}

// A material colour record: the inks, then from version 10360 the four
// colours; older files get them computed from the inks.
void readMaterial(FieldReader& r, MaterialColours& m, bool withColours) {
  for (float& ink : m.cmyk) ink = r.f32();
  if (withColours) {
    for (std::uint32_t& colour : m.colours) colour = static_cast<std::uint32_t>(r.s32());
  } else {
    // The highlight is worked out from the shininess the record holds at this moment, as no
    // shininess is read here.
    materialColoursFromInks(m);
  }
}

// Twelve floats, 48 bytes, which designRecordSize counts as the frame.
Frame3D readFrame(FieldReader& r) {
  Frame3D frame;
  for (int i = 0; i < 12; ++i) frameValue(frame, i) = r.f32();
  return frame;
}

// A counted text converted with its kind and keys.
bool readSceneText(SceneCursor& in, const CodePageConverter& converter, int length, int kind, int key1,
                   int key2, std::string& out) {
  // The keys tell where the text belongs, such as a design number and an entry's index, and are
  // passed to the converter with the kind.
  std::string raw;
  if (!in.takeText(length, raw)) return false;
  convertText(converter, out, raw, kind, key1, key2);
  return true;
}

bool readNamedValue(SceneCursor& in, const CodePageConverter& converter, int kind, int design, int index,
                    NamedValue& out) {
  // Four bytes of value, four of number and one of text length; the text follows as its own read,
  // at most 255 bytes long.
  const std::uint8_t* p = in.take(9);
  if (!p) return false;
  FieldReader r(p);
  out.value = r.f32();
  out.number = r.s32();
  const int length = r.u8();
  return readSceneText(in, converter, length, kind, design, index, out.text);
}

// Reads the parts in stored order: the fixed head, the plain values, the labelled values, the
// optional single value, and last the labels.
bool readExtension(SceneCursor& in, const CodePageConverter& converter, int design, DesignExtension& ext) {
  const std::uint8_t* p = in.take(19);
  if (!p) return false;
  FieldReader r(p);
  const int values = r.u8();
  const int labelled = r.u8();
  ext.hasSingleValue = r.u8() != 0;
  for (std::uint8_t& b : ext.bytes) b = r.u8();
  for (float& f : ext.floats) f = r.f32();
  // The design keeps room for five values and four labelled ones.
  if (values > kMaxExtensionValues || labelled > kMaxLabelledValues) return in.fail(), false;
  // Both counts are within their limits here, so the lists can be sized before their entries are
  // read.
  ext.values.resize(static_cast<std::size_t>(values));
  for (int i = 0; i < values; ++i)
    if (!readNamedValue(in, converter, kExtensionValueText, design, i, ext.values[i])) return false;
  ext.labelledValues.resize(static_cast<std::size_t>(labelled));
  for (int i = 0; i < labelled; ++i)
    if (!readNamedValue(in, converter, kExtensionLabelledValueText, design, i, ext.labelledValues[i]))
      return false;
  if (ext.hasSingleValue && !readNamedValue(in, converter, kExtensionSingleText, design, 0, ext.singleValue))
    return false;
  // The labelled count is used twice: once for the labelled values above and again for this
  // separate run of labels, so both lists have the same length.
  ext.labelled.resize(static_cast<std::size_t>(labelled));
  for (int i = 0; i < labelled; ++i) {
    p = in.take(9);
    if (!p) return false;
    FieldReader e(p);
    LabelledEntry& entry = ext.labelled[i];
    entry.values[0] = e.f32();
    entry.values[1] = e.f32();
    const int length = e.u8();
    if (!readSceneText(in, converter, length, kExtensionLabelText, design, i, entry.text)) return false;
  }
  return true;
}

// A level-4 mesh: its header, vertices, texture coordinates, indices and
// part starts.
int readMesh(SceneCursor& in, const SceneLayout& layout, SceneMesh& mesh) {
  // Three counts take 12 bytes, the inks 16, the values 12 and the flag 2, which makes 42; the
  // four stored colours add 16 more for 58. A field added here must change both sizes.
  const std::uint8_t* p = in.take(layout.counts() ? 58 : 42);
  if (!p) return kSceneCorrupt;
  FieldReader r(p);
  mesh.vertexCount = r.s32();
  mesh.indexCount = r.s32();
  mesh.partCount = r.s32();
  for (std::int32_t count : {mesh.vertexCount, mesh.indexCount, mesh.partCount})
    if (count < 0 || count > kMaxMeshCount) return kSceneCorrupt;
  readMaterial(r, mesh.material, layout.counts());
  for (float& v : mesh.values) v = r.f32();
  mesh.texCoordFlag = r.s16();
  if (!readFloatRun(in, mesh.vertices, mesh.vertexCount, 3)) return kSceneCorrupt;
  // A zero flag means that no coordinates are stored, so reading them anyway would consume the
  // indices that follow.
  if (mesh.texCoordFlag != 0 && !readFloatRun(in, mesh.texCoords, mesh.vertexCount, 2)) return kSceneCorrupt;
  if (!readIntRun(in, mesh.indices, mesh.indexCount)) return kSceneCorrupt;
  // There is one number more than there are parts: a mesh of 3 parts stores 4, and a mesh of none
  // still stores 1.
  if (!readIntRun(in, mesh.partStarts, std::int64_t{mesh.partCount} + 1)) return kSceneCorrupt;
  return 0;
}

// Reads the header for the level, then either meshes or vertices, faces and face groups, and last
// the marks, which both layouts share. The number counts models from 1 and serves as the key of
// the name text.
int readSolidModel(SceneCursor& in, const SceneLayout& layout, const CodePageConverter& converter, int number,
                   SolidModelRecord& model) {
  std::int32_t vertexCount = 0;
  std::int32_t faceCount = 0;
  int markCount = 0;
  int nameLength = 0;
  const bool named = layout.version >= kModelNamesVersion;
  if (layout.level == 4) {
    // Three shorts and a four-byte mesh count make 10 bytes; the name length adds one.
    const std::uint8_t* p = in.take(named ? 11 : 10);
    if (!p) return kSceneCorrupt;
    FieldReader r(p);
    model.kind = r.s16();
    model.secondCode = r.s16();
    model.meshCount = r.s32();
    // A count above 32767 that was sign-extended from 16 bits arrives negative and is brought
    // back: -1 becomes 65535 and -32768 becomes 32768. Values below -65536 stay negative and are
    // refused below.
    if (model.meshCount < 0) model.meshCount += 65536;
    markCount = r.s16();
    if (named) nameLength = r.u8();
    if (model.meshCount < 0 || model.meshCount > kMaxMeshCount) return kSceneCorrupt;
    if (named && !readSceneText(in, converter, nameLength, kModelNameText, number, 0, model.name))
      return kSceneCorrupt;
  } else {
    const std::uint8_t* p = in.take(14);
    if (!p) return kSceneCorrupt;
    FieldReader r(p);
    model.kind = r.s16();
    model.faceGroupCount = r.s16();
    vertexCount = r.s32();
    faceCount = r.s32();
    markCount = r.s16();
    if (named && !in.take(1)) return kSceneCorrupt;  // the length of a name these levels do not store
    if (model.faceGroupCount < 0 || vertexCount < 0 || faceCount < 0) return kSceneCorrupt;
  }
  if (markCount < 0) return kSceneCorrupt;

  if (layout.level == 4) {
    // Each mesh takes at least its header: a count the section cannot hold
    // is refused before anything is made for it.
    if (std::int64_t{model.meshCount} * 42 > in.remaining()) return kSceneCorrupt;
    // The 42 bytes tested above are the smaller of the two mesh header sizes, so the test suits
    // every version; readMesh still checks each mesh's own size.
    model.meshes.resize(static_cast<std::size_t>(model.meshCount));
    for (SceneMesh& mesh : model.meshes)
      if (const int result = readMesh(in, layout, mesh); result < 0) return result;
  } else {
    if (!readFloatRun(in, model.vertices, vertexCount, 3)) return kSceneCorrupt;
    // A face has three vertex numbers, 12 bytes. Kind 1 adds 24 bytes of texture coordinates, a
    // short and a byte, which gives 39.
    const int faceSize = model.kind == 1 ? 39 : 12;
    if (std::int64_t{faceCount} * faceSize > in.remaining()) return kSceneCorrupt;
    model.faces.resize(static_cast<std::size_t>(faceCount));
    for (ModelFace& face : model.faces) {
      const std::uint8_t* p = in.take(faceSize);
      if (!p) return kSceneCorrupt;
      FieldReader r(p);
      for (std::int32_t& v : face.vertices) v = r.s32();
      if (model.kind == 1) {
        for (float& t : face.texCoords) t = r.f32();
        face.value = r.s16();
        face.byte = r.u8();
      }
    }
    if (std::int64_t{model.faceGroupCount} * 26 > in.remaining()) return kSceneCorrupt;
    // Each group is 26 bytes: two codes, two four-byte values, 12 bytes of floats and a closing
    // short.
    model.faceGroups.resize(static_cast<std::size_t>(model.faceGroupCount));
    for (FaceGroup& group : model.faceGroups) {
      const std::uint8_t* p = in.take(26);
      if (!p) return kSceneCorrupt;
      FieldReader r(p);
      group.codes[0] = r.s16();
      group.codes[1] = r.s16();
      group.values[0] = r.s32();
      group.values[1] = r.s32();
      for (float& f : group.floats) f = r.f32();
      group.last = r.s16();
    }
  }
  // The count came from a signed short and is not negative, so at most 32767 marks are made before
  // their data is checked.
  model.marks.resize(static_cast<std::size_t>(markCount));
  for (int i = 0; i < markCount; ++i) {
    const std::uint8_t* p = in.take(22);
    if (!p) return kSceneCorrupt;
    FieldReader r(p);
    ModelMark& mark = model.marks[i];
    // The index is the mark's place counted from 1; it is not stored in the file, unlike the
    // number after it.
    mark.index = i + 1;
    mark.number = r.s16();
    for (float& f : mark.point) f = r.f32();
    for (float& f : mark.values) f = r.f32();
  }
  return 0;
}

// The fixed part of a design record.
int designRecordSize(const SceneLayout& layout) {
  int size = 4 + 1 + 2 + 2 + 2 + 48;  // caliper, kind byte, code, faces, folds, frame
  if (layout.extension()) size += 4 + 1 + 1;  // inner thickness, second byte, texture byte
  if (layout.level >= 2) size += 2;           // solid model number
  // With counts, each material has 16 bytes of inks, 16 of colours and 4 of shininess, then come
  // one float and three text lengths. Without them there are eight ink bytes and two lengths.
  size += layout.counts() ? 36 + 36 + 4 + 3 : 8 + 2;
  return size;
}

// Reads the fixed record in one piece, then the texts, the extension and the folds. The number is
// the design's place counted from 1 and is used as a text key; models must already hold the
// scene's models.
int readDesign(SceneCursor& in, const SceneLayout& layout, const CodePageConverter& converter, int number,
               std::vector<SolidModelRecord>& models, DesignRecord& d) {
  const std::uint8_t* p = in.take(designRecordSize(layout));
  if (!p) return kSceneCorrupt;
  FieldReader r(p);
  d.caliper = r.f32();
  if (layout.extension()) {
    d.innerThickness = r.f32();
    d.secondByte = r.u8();
  } else {
    d.innerThickness = d.caliper * 0.5f;
  }
  d.kindByte = r.u8();
  d.code = r.s16();
  d.faceCount = r.s16();
  d.foldCount = r.s16();
  if (layout.level >= 2) d.solidModelNumber = r.s16();
  d.frame = readFrame(r);
  if (layout.counts()) {
    readMaterial(r, d.front, true);
    d.front.shininess = r.f32();
    readMaterial(r, d.back, true);
    d.back.shininess = r.f32();
    d.thirdMaterialValue = r.f32();
  } else {
    // Older records keep each ink as one whole byte, front before back, and store no colours.
    for (MaterialColours* m : {&d.front, &d.back}) {
      for (float& ink : m->cmyk) ink = r.u8();
      materialColoursFromInks(*m);
    }
  }
  if (layout.extension()) d.textureByte = r.u8();
  // Elements in braces are evaluated left to right, so the lengths are read in stored order. An
  // absent third text gets length 0 and is not read below.
  int lengths[3] = {r.u8(), r.u8(), layout.counts() ? r.u8() : 0};
  if (d.faceCount < 0 || d.foldCount < 0) return kSceneCorrupt;
  if (d.faceCount > 0 && d.caliper < kMinimumCaliper) d.caliper = kMinimumCaliper;

  const int kinds[3] = {kDesignText1, kDesignText2, kDesignText3};
  for (int t = 0; t < (layout.counts() ? 3 : 2); ++t)
    if (!readSceneText(in, converter, lengths[t], kinds[t], number, 0, d.texts[t])) return kSceneCorrupt;
  if (layout.extension()) {
    d.hasExtension = true;
    if (!readExtension(in, converter, number, d.extension)) return kSceneCorrupt;
  }

  // Levels 1 and 2 end a fold after its two faces, 26 bytes; from level 3 a two-byte fold number
  // follows.
  const int foldSize = layout.level <= 2 ? 26 : 28;
  if (std::int64_t{d.foldCount} * foldSize > in.remaining()) return kSceneCorrupt;
  d.folds.resize(static_cast<std::size_t>(d.foldCount));
  for (FoldRecord& fold : d.folds) {
    p = in.take(foldSize);
    if (!p) return kSceneCorrupt;
    FieldReader f(p);
    fold.angle = f.f32();
    for (float& v : fold.point) v = f.f32();
    fold.secondAngle = f.f32();
    fold.foldByte = f.u8();
    fold.kind = f.u8();
    fold.nearFace = f.s16();
    fold.farFace = f.s16();
    if (foldSize == 28) fold.number = f.s16();
  }

  // A design without faces shows its solid model; a number naming no model
  // is kept as it stands.
  if (d.faceCount == 0 && d.solidModelNumber > 0 &&
      d.solidModelNumber <= static_cast<int>(models.size())) {
    // Turns the number, counted from 1, into an index: number 3 among five models becomes index 2.
    // The number is then cleared, so a nonzero one means that it was not resolved.
    d.solidModel = d.solidModelNumber - 1;
    d.solidModelNumber = 0;
  }
  return 0;
}

// Returns the design count or a negative answer. What was read before an error stays in the lists.
int readScene(Scene3DLists& lists, SceneCursor& in, const SceneLayout& layout, const CodePageConverter& converter) {
  int modelCount = 0, pairCount = 0, dimensionCount = 0;
  std::int32_t designCount = 0;
  if (layout.level >= 2) {
    // Two shorts take 4 bytes; the design and dimension counts bring it to 10, the format word to
    // 12. Level 1 has no such header, so its counts stay 0.
    const std::uint8_t* p = in.take(layout.extension() ? 12 : layout.counts() ? 10 : 4);
    if (!p) return kSceneCorrupt;
    FieldReader r(p);
    modelCount = r.s16();
    pairCount = r.s16();
    if (layout.counts()) {
      designCount = r.s32();
      dimensionCount = r.s16();
    }
    // Compared as unsigned, so a word with its top bit set, such as 65535, counts as too new
    // instead of passing as -1.
    if (layout.extension() && static_cast<std::uint16_t>(r.s16()) > 1) return kSceneTooNew;
    if (modelCount < 0 || pairCount < 0 || designCount < 0 || dimensionCount < 0) return kSceneCorrupt;
  }

  lists.models.resize(static_cast<std::size_t>(modelCount));
  for (int m = 0; m < modelCount; ++m)
    if (const int result = readSolidModel(in, layout, converter, m + 1, lists.models[m]); result < 0) return result;

  lists.designPairs.resize(static_cast<std::size_t>(pairCount));
  for (DesignPair& pair : lists.designPairs) {
    const std::uint8_t* p = in.take(4);
    if (!p) return kSceneCorrupt;
    pair.first = getBE16(p);
    pair.second = getBE16(p + 2);
  }

  int read = 0;
  // Without a stored count the designs run to the end of the section. With one, the loop must stop
  // there, because dimensions and settings follow.
  while (!in.atEnd() && (!layout.counts() || read < designCount)) {
    DesignRecord design;
    if (const int result = readDesign(in, layout, converter, read + 1, lists.models, design); result < 0)
      return result;
    lists.designs.push_back(std::move(design));
    ++read;
  }
  if (in.failed()) return kSceneCorrupt;
  // Older scenes end with their designs, so the default settings set before reading remain in
  // place.
  if (!layout.counts()) return read;

  // One dimension is 66 bytes, and the whole run must fit before the list is sized.
  if (std::int64_t{dimensionCount} * 66 > in.remaining()) return kSceneCorrupt;
  lists.dimensions.resize(static_cast<std::size_t>(dimensionCount));
  for (Dimension3DRecord& dim : lists.dimensions) {
    const std::uint8_t* p = in.take(66);
    if (!p) return kSceneCorrupt;
    FieldReader r(p);
    for (float& f : dim.first) f = r.f32();
    for (float& f : dim.second) f = r.f32();
    for (float& f : dim.third) f = r.f32();
    dim.value = r.s16();
    for (std::uint8_t& b : dim.bytes) b = r.u8();
    for (std::uint8_t& b : dim.moreBytes) b = r.u8();
  }
  const std::uint8_t* p = in.take(4 * kSceneSettingCount);
  if (!p) return kSceneCorrupt;
  FieldReader r(p);
  for (float& f : lists.settings) f = r.f32();
  // Set only after every setting has been read.
  lists.settingsRead = true;
  return designCount;
}

}  // namespace

// Answers with an empty span when there is no table or the lookup fails. The present flag tells a
// section that has addresses but no data from one that is not there at all.
SectionSpan lookupSceneSection(FileLayer& fl, const WorkspaceFile& file, std::int32_t table, int entry,
                               bool* present) {
  SectionSpan span;
  if (table != 0) lookupAddressTable(fl, file.fileCode, table, entry, span.start, span.end);
  if (!fl.status.isBlank()) {
    fl.status.clear();  // a missing section is no error
    // The lookup may have written one of the addresses before it failed, so both are reset.
    span = SectionSpan{};
  }
  if (present) *present = span.start != 0 || span.end != 0;
  return span;
}

// The inks and the shininess must be set before the call. A shininess of 50 scales white by 0.5.
void materialColoursFromInks(MaterialColours& material) {
  InkPercent inks;
  inks.cyan = material.cmyk[0];
  inks.magenta = material.cmyk[1];
  inks.yellow = material.cmyk[2];
  inks.black = material.cmyk[3];
  const COLORREF base = cmykToColorref(inks);
  material.colours[kBaseColour] = base;
  material.colours[kShadedColour] = scaleColorref(base, 0.3);
  material.colours[kHighlightColour] = scaleColorref(0xFFFFFF, material.shininess / 100.0);
  material.colours[kFourthColour] = base;
}

// A failed lookup answers 0, which lookupSceneSection takes as having no table, so the sections
// then read as missing.
std::int32_t sceneDesignTable(FileLayer& fl, const WorkspaceFile& file, const RestoreOptions* options) {
  const std::int32_t table = designTablePosition(fl, file, options);
  if (!fl.status.isBlank()) {
    fl.status.clear();
    return 0;
  }
  return table;
}

int readSceneDesigns(Scene3DLists& lists, FileLayer& fl, WorkspaceFile& file, std::int32_t table,
                     const CodePageConverter& converter) {
  lists.designs.clear();
  lists.models.clear();
  lists.dimensions.clear();
  lists.animations.clear();
  lists.designPairs.clear();
  lists.formatLevel = 0;
  // Set before any return, so a missing or empty scene also leaves usable settings.
  defaultSceneSettings(lists);

  // Ordered from the highest level down, so place i stands for level 4 - i.
  static constexpr int kSceneEntries[] = {kEntryScene4, kEntryScene3, kEntryScene2, kEntryScene1};
  bool anyPresent = false;
  SceneLayout layout;
  layout.version = file.formatVersion;
  SectionSpan span;
  for (int i = 0; i < 4; ++i) {
    bool present = false;
    span = lookupSceneSection(fl, file, table, kSceneEntries[i], &present);
    anyPresent = anyPresent || present;
    // An entry that is present but empty does not end the search; a lower level may still hold the
    // data.
    if (!span.empty()) {
      layout.level = 4 - i;
      break;
    }
  }
  if (layout.level == 0) return anyPresent ? 0 : kSceneMissing;
  // readWorkspaceSection31 relies on this level later.
  lists.formatLevel = layout.level;

  SceneCursor in(fl, span);
  const int result = readScene(lists, in, layout, converter);
  if (result < 0) defaultSceneSettings(lists);
  return result;
}

// Needs readSceneDesigns to have filled the models, and does nothing unless the scene is level 4.
void readWorkspaceSection31(Scene3DLists& lists, FileLayer& fl, WorkspaceFile& file, std::int32_t table) {
  if (lists.formatLevel != 4 || lists.models.empty()) return;
  const SectionSpan span = lookupSceneSection(fl, file, table, kEntryMeshVertices, nullptr);
  if (span.empty()) return;
  SceneCursor in(fl, span);
  std::size_t modelAt = 0;
  std::size_t meshAt = 0;
  while (!in.atEnd()) {
    const std::uint8_t* p = in.take(10);
    if (!p) break;
    FieldReader r(p);
    const int model = r.s16();
    const std::int32_t mesh = r.s32();
    const std::int32_t count = r.s32();
    // Forward only: an entry before the last one, or naming a mesh that is
    // not there or has another vertex count, ends the section.
    if (model < 1 || static_cast<std::size_t>(model) > lists.models.size()) break;
    const auto m = static_cast<std::size_t>(model - 1);
    if (m < modelAt) break;
    if (m > modelAt) {
      modelAt = m;
      // Mesh numbers start again with each model, so the forward-only check starts again too.
      meshAt = 0;
    }
    std::vector<SceneMesh>& meshes = lists.models[m].meshes;
    if (mesh < 1 || static_cast<std::size_t>(mesh) > meshes.size()) break;
    const auto k = static_cast<std::size_t>(mesh - 1);
    if (k < meshAt) break;
    meshAt = k;
    SceneMesh& target = meshes[k];
    if (target.vertexCount != count) break;
    // Read into a local list first, so a run that breaks off leaves the mesh as it was.
    std::vector<float> vertices;
    if (!readFloatRun(in, vertices, count, 3)) break;
    target.secondVertices = std::move(vertices);
    target.hasSecondVertices = true;
  }
  // These arrays are optional: trouble while reading them must not make the whole design fail.
  fl.status.clear();
}

}  // namespace engine
