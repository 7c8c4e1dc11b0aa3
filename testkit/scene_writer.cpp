/*
 * Serialises plain spec structs into the binary sections of a design file's 3D part. Each section
 * function creates a SceneSection and the helpers append groups to it in file order; spec() then
 * packs the list into a callback that places every group as one record. Version, level and format
 * decide which fields exist, so the counts in a header and the bodies after it have to follow the
 * same conditions. The override fields replace a written count only and leave the data as it is,
 * so a test can build a file whose counts disagree with its content.
 */
#include "testkit/scene_writer.h"

#include <bit>

#include "testkit/design_writer.h"

namespace testkit {

namespace {

// These are lower bounds, so a later version keeps the fields of the earlier ones: 10365 gets
// materials, dimensions and settings but no model name, and 10800 gets everything.
constexpr std::uint16_t kCountsVersion = 10360;
constexpr std::uint16_t kNamesVersion = 10370;
constexpr std::uint16_t kExtensionVersion = 10800;

// Appends to the caller's group instead of opening one, so the material stays in one record with
// the fields around it: 16 bytes, or 32 with the colours.
void material(SceneGroup& g, const std::array<float, 4>& cmyk, const std::array<std::uint32_t, 4>& colours,
              bool withColours) {
  for (float f : cmyk) g.f32(f);
  if (withColours)
    for (std::uint32_t c : colours) g.s32(static_cast<std::int32_t>(c));
}

// The length byte closes the nine-byte number group. An empty text still adds its own group, one
// without bytes.
void namedValue(SceneSection& s, const NamedValueSpec& v) {
  s.group().f32(v.value).s32(v.number).u8(static_cast<int>(v.text.size()));
  s.textGroup(v.text);
}

void writeMesh(SceneSection& s, const MeshSpec& m, std::uint16_t version) {
  const auto vertices = static_cast<std::int32_t>(m.vertices.size() / 3);
  // The list holds one entry more than there are parts: {0, 3, 6} gives 2. The empty list is
  // handled apart because it would otherwise give -1.
  const int parts = m.partStarts.empty() ? 0 : static_cast<int>(m.partStarts.size()) - 1;
  SceneGroup& h = s.group();
  // A negative override means the real count. With vertexCountOverride = 5 and nine floats the
  // header says 5 vertices while the loop below places 3.
  h.s32(m.vertexCountOverride >= 0 ? m.vertexCountOverride : vertices)
      .s32(m.indexCountOverride >= 0 ? m.indexCountOverride : static_cast<std::int32_t>(m.indices.size()))
      .s32(parts);
  material(h, m.cmyk, m.colours, version >= kCountsVersion);
  for (float f : m.values) h.f32(f);
  // Only the presence of texture coordinates is recorded, not how many pairs follow.
  h.s16(m.texCoords.empty() ? 0 : 1);
  // The bound drops an incomplete last vertex, in step with the count above: ten floats give i =
  // 0, 3 and 6, and 10 / 3 is 3.
  for (std::size_t i = 0; i + 2 < m.vertices.size(); i += 3)
    s.group().f32(m.vertices[i]).f32(m.vertices[i + 1]).f32(m.vertices[i + 2]);
  for (std::size_t i = 0; i + 1 < m.texCoords.size(); i += 2) s.group().f32(m.texCoords[i]).f32(m.texCoords[i + 1]);
  for (std::int32_t v : m.indices) s.group().s32(v);
  for (std::int32_t v : m.partStarts) s.group().s32(v);
}

void writeModel(SceneSection& s, const ModelSpec& m, const SceneSpec& spec) {
  SceneGroup& h = s.group();
  h.s16(m.kind);
  if (spec.level == 4) {
    h.s16(m.secondCode).s32(static_cast<std::int32_t>(m.meshes.size())).s16(static_cast<int>(m.markPoints.size()));
    if (spec.version >= kNamesVersion) {
      // The length has to be in h before textGroup() adds a group, since that may move the stored
      // groups and leave h dangling.
      h.u8(static_cast<int>(m.name.size()));
      s.textGroup(m.name);
    }
    for (const MeshSpec& mesh : m.meshes) writeMesh(s, mesh, spec.version);
  } else {
    h.s16(0).s32(static_cast<std::int32_t>(m.vertices.size() / 3)).s32(static_cast<std::int32_t>(m.faces.size()));
    h.s16(static_cast<int>(m.markPoints.size()));
    // Below level 4 the spec's name is not written; a single zero byte takes its place in a group
    // of its own.
    if (spec.version >= kNamesVersion) s.group().u8(0);
    for (std::size_t i = 0; i + 2 < m.vertices.size(); i += 3)
      s.group().f32(m.vertices[i]).f32(m.vertices[i + 1]).f32(m.vertices[i + 2]);
    for (const auto& face : m.faces) {
      SceneGroup& g = s.group();
      for (std::int32_t v : face) g.s32(v);
      // Faces of a kind 1 model carry 27 more zero bytes, 39 in all with the three indices.
      if (m.kind == 1) {
        for (int k = 0; k < 6; ++k) g.f32(0.0f);
        g.s16(0).u8(0);
      }
    }
  }
  int n = 0;
  for (const auto& point : m.markPoints) s.group().s16(++n).f32(point[0]).f32(point[1]).f32(point[2]).f32(0).f32(0);
}

void writeDesign(SceneSection& s, const SceneDesignSpec& d, const SceneSpec& spec) {
  const bool counts = spec.version >= kCountsVersion;
  // ext implies counts, so a design with the extension also has the materials and the third text.
  const bool ext = spec.version >= kExtensionVersion;
  SceneGroup& g = s.group();
  g.f32(d.caliper);
  if (ext) g.f32(d.innerThickness).u8(d.secondByte);
  g.u8(d.kindByte).s16(d.code).s16(d.faceCount).s16(static_cast<int>(d.folds.size()));
  if (spec.level >= 2) g.s16(d.solidModel);
  for (float f : d.frame) g.f32(f);
  // The two forms differ in size: eight ink bytes before, 76 bytes of materials from
  // kCountsVersion on (two of 32 with a shininess each, and one float).
  if (counts) {
    material(g, d.frontCmyk, d.frontColours, true);
    g.f32(d.frontShininess);
    material(g, d.backCmyk, d.backColours, true);
    g.f32(d.backShininess);
    g.f32(d.thirdMaterialValue);
  } else {
    for (std::uint8_t b : d.inks) g.u8(b);
  }
  if (ext) g.u8(d.textureByte);
  // All lengths go into g before the first text group is opened. The texts follow in the same
  // order, the third under the same condition as its length.
  g.u8(static_cast<int>(d.texts[0].size())).u8(static_cast<int>(d.texts[1].size()));
  if (counts) g.u8(static_cast<int>(d.texts[2].size()));
  s.textGroup(d.texts[0]);
  s.textGroup(d.texts[1]);
  if (counts) s.textGroup(d.texts[2]);
  if (ext) {
    SceneGroup& e = s.group();
    // With valueCountOverride = 3 and one entry in values, this byte says 3 but one value is
    // placed.
    e.u8(d.valueCountOverride >= 0 ? d.valueCountOverride : static_cast<int>(d.values.size()))
        .u8(static_cast<int>(d.labelledValues.size()))
        .u8(d.hasSingleValue ? 1 : 0);
    e.u8(0).u8(0).u8(0).u8(0).f32(0).f32(0).f32(0);
    for (const NamedValueSpec& v : d.values) namedValue(s, v);
    for (const NamedValueSpec& v : d.labelledValues) namedValue(s, v);
    if (d.hasSingleValue) namedValue(s, d.singleValue);
    for (const auto& [values, text] : d.labelled) {
      s.group().f32(values[0]).f32(values[1]).u8(static_cast<int>(text.size()));
      s.textGroup(text);
    }
  }
  for (const FoldSpec& f : d.folds) {
    SceneGroup& fg = s.group();
    fg.f32(f.angle).f32(f.point[0]).f32(f.point[1]).f32(f.point[2]).f32(f.secondAngle);
    fg.u8(f.foldByte).u8(f.kind).s16(f.nearFace).s16(f.farFace);
    // A fold takes 26 bytes at levels 1 and 2, and 28 from level 3.
    if (spec.level >= 3) fg.s16(f.number);
  }
}

// The second flag adds the face states and their count. Format 2 widens a fold state from 8 to 16
// bytes and a face state from 8 to 24, and extended adds one byte to each placement.
void writeSnapshot(SceneSection& s, const SnapshotSpec& snap, bool second, int format, bool extended) {
  SceneGroup& h = s.group();
  h.s16(static_cast<int>(snap.folds.size()));
  if (second) h.s16(static_cast<int>(snap.faces.size()));
  h.s16(static_cast<int>(snap.placements.size())).f32(snap.value);
  for (const FoldStateSpec& f : snap.folds) {
    SceneGroup& g = s.group();
    g.s16(f.design).s16(f.fold).f32(f.angle);
    if (format == 2) g.f32(0).f32(0);
  }
  if (second) {
    for (const FaceStateSpec& f : snap.faces) {
      SceneGroup& g = s.group();
      g.s16(f.design).s16(f.face).f32(f.angle);
      if (format == 2)
        for (float e : f.extra) g.f32(e);
    }
  }
  for (int design : snap.placements) {
    SceneGroup& g = s.group();
    g.s16(design);
    for (float f : {1.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f}) g.f32(f);
    if (extended) g.u8(0);
  }
}

}  // namespace

// Keeps the low 16 bits, high byte first: 300 (0x012C) becomes 01 2C, and -1 becomes FF FF.
SceneGroup& SceneGroup::s16(int v) {
  bytes_.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
  bytes_.push_back(static_cast<std::uint8_t>(v & 0xFF));
  return *this;
}
SceneGroup& SceneGroup::s32(std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  for (int shift = 24; shift >= 0; shift -= 8) bytes_.push_back(static_cast<std::uint8_t>(u >> shift));
  return *this;
}
// Writes the bit pattern, not a converted number: 1.0f goes out as 3F 80 00 00.
SceneGroup& SceneGroup::f32(float v) { return s32(static_cast<std::int32_t>(std::bit_cast<std::uint32_t>(v))); }
// Keeps the low byte only, so a length written this way can be 255 at most; 256 would come out as
// 0.
SceneGroup& SceneGroup::u8(int v) {
  bytes_.push_back(static_cast<std::uint8_t>(v));
  return *this;
}
SceneGroup& SceneGroup::text(const std::string& t) {
  bytes_.insert(bytes_.end(), t.begin(), t.end());
  return *this;
}

// The reference holds only until the next group() or textGroup() call, which may reallocate the
// vector. Finish one group before opening the next.
SceneGroup& SceneSection::group() {
  groups_.emplace_back();
  return groups_.back();
}

SceneSection& SceneSection::textGroup(const std::string& t) {
  group().text(t);
  return *this;
}

SectionSpec SceneSection::spec() const {
  // The callback owns a copy of the groups, so it can run after this SceneSection is gone, and
  // groups added later do not reach it.
  return {entry_, [groups = groups_](IcodeWriter& w) {
            for (const SceneGroup& g : groups) w.placeRecord(g.bytes());
          }};
}

SceneSection sceneSection(const SceneSpec& spec) {
  SceneSection s(static_cast<std::int16_t>(22 + spec.level));
  const bool counts = spec.version >= kCountsVersion;
  // Level 1 has no header group. For the others it takes 4 bytes, 10 from kCountsVersion and 12
  // from kExtensionVersion.
  if (spec.level >= 2) {
    SceneGroup& h = s.group();
    h.s16(static_cast<int>(spec.models.size())).s16(static_cast<int>(spec.pairs.size()));
    if (counts) {
      h.s32(spec.designCountOverride >= 0 ? spec.designCountOverride : static_cast<std::int32_t>(spec.designs.size()));
      h.s16(static_cast<int>(spec.dimensions.size()));
    }
    if (spec.version >= kExtensionVersion) h.s16(spec.meshFormat);
  }
  for (const ModelSpec& m : spec.models) writeModel(s, m, spec);
  for (const auto& pair : spec.pairs) s.group().s16(pair[0]).s16(pair[1]);
  for (const SceneDesignSpec& d : spec.designs) writeDesign(s, d, spec);
  if (counts) {
    for (const auto& dim : spec.dimensions) {
      SceneGroup& g = s.group();
      for (float f : dim) g.f32(f);
      // Zeros fill up the record behind the six given floats, to 66 bytes a dimension.
      for (int k = 0; k < 8; ++k) g.f32(0);
      g.s16(0).u8(0).u8(0);
      for (int k = 0; k < 6; ++k) g.u8(0);
    }
    SceneGroup& g = s.group();
    for (float f : spec.settings) g.f32(f);
  }
  return s;
}

SceneSection animationSection(std::uint16_t version, bool second, int format,
                              const std::vector<AnimationSpec>& animations) {
  SceneSection s(second ? 29 : 27);
  const bool extended = version >= kExtensionVersion;
  SceneGroup& h = s.group();
  h.s16(static_cast<int>(animations.size()));
  if (extended) h.s16(format);
  for (const AnimationSpec& a : animations) {
    const int frames = static_cast<int>(a.frameTexts.size());
    s.group()
        .s16(frames)
        .s16(static_cast<int>(a.first.size()))
        .s16(static_cast<int>(a.second.size()))
        .f32(a.value)
        .s16(static_cast<int>(a.name.size()));
    s.textGroup(a.name);
    if (extended) {
      // The frame numbers, counted from 1, all come before the first frame text.
      for (int f = 0; f < frames; ++f) s.group().u8(f + 1);
      for (const std::string& t : a.frameTexts) {
        s.group().u8(static_cast<int>(t.size()));
        s.textGroup(t);
      }
    }
    for (const SnapshotSpec& snap : a.first) writeSnapshot(s, snap, second, format, extended);
    for (const SnapshotSpec& snap : a.second) writeSnapshot(s, snap, second, format, extended);
  }
  return s;
}

SceneSection mateSection(const std::vector<MateEntry>& entries, std::int16_t entry) {
  SceneSection s(entry);
  for (const MateEntry& e : entries) {
    // The length byte counts the fields alone, without the tag and itself, and the fields follow
    // as a separate group.
    s.group().u8(e.tag).u8(static_cast<int>(e.fields.bytes().size()));
    s.group() = e.fields;
  }
  return s;
}

SceneSection designStatesSection(const std::vector<DesignStatesSpec>& designs, int format) {
  SceneSection s(34);
  s.group().s16(static_cast<int>(designs.size())).s16(format);
  for (const DesignStatesSpec& d : designs) {
    s.group().s16(static_cast<int>(d.states.size())).s16(d.design);
    for (const DesignStateSpec& state : d.states) {
      s.group().s16(static_cast<int>(state.name.size()));
      s.textGroup(state.name);
      s.group().s16(static_cast<int>(state.folds.size())).s16(0).s16(static_cast<int>(state.mates.size()));
      // These fold states have the 16-byte form whatever the format is; here format is only
      // written into the header.
      for (const FoldStateSpec& f : state.folds) s.group().s16(f.design).s16(f.fold).f32(f.angle).f32(0).f32(0);
      for (int mate : state.mates) {
        SceneGroup& g = s.group();
        // A mate state takes 58 bytes, of which only the mate's number is set.
        g.s32(mate);
        for (int k = 0; k < 6; ++k) g.u8(0);
        for (int k = 0; k < 12; ++k) g.s32(0);
      }
    }
  }
  return s;
}

std::vector<std::uint8_t> writeSceneWorkspace(std::vector<SectionSpec> sections, std::uint16_t version) {
  DesignWriter design("TOP");
  design.open("FOLDED", 200);
  design.number(100);
  design.items().moveTo(0, 0).lineTo(10, 0);
  design.close();
  // The design's own sections come first, then the empty section 14, then the caller's sections in
  // the order given.
  std::vector<SectionSpec> all = design.sections();
  all.push_back(emptySection(14));
  for (SectionSpec& s : sections) all.push_back(std::move(s));
  return writeWorkspace(std::move(all), kCurrentKind, static_cast<std::int16_t>(version));
}

}  // namespace testkit
