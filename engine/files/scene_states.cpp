// Readers of the animations, the mate stream and the named states of
// designs, and of the snapshot entries they share.
#include "engine/context/scene_records.h"
#include "engine/files/codepage.h"
#include "engine/files/icode_container.h"
#include "engine/files/scene_cursor.h"
#include "engine/files/scene_readers.h"

namespace engine {

namespace {

constexpr int kAnimationNameText = 11;
constexpr int kFrameText = 12;
constexpr int kDimensionText = 13;
constexpr int kDesignMateText = 4;
constexpr int kMateNameText = 14;
constexpr int kModelFrameText = 15;
constexpr int kStateNameText = 21;

// Four bytes of mate number, six single bytes and twelve four-byte references: 4 + 6 + 48.
constexpr int kMateStateSize = 58;
constexpr int kLowFoldNumbers = 100;  // of design 1, taken once per list

// Design numbers count from 1, so design n lies at index n - 1, and 0 names none.
bool designExists(const Scene3DLists& lists, int number) {
  return number >= 1 && static_cast<std::size_t>(number) <= lists.designs.size();
}

// The fold a fold state names: the last fold of the design with that number
// whose kind is 0 or 2, else the fold at that place in the design's folds.
int findFoldIndex(const DesignRecord& design, int number) {
  int found = -1;
  for (std::size_t i = 0; i < design.folds.size(); ++i) {
    const FoldRecord& fold = design.folds[i];
    // The search goes on after a match, so the last fitting fold wins.
    if (fold.number == number && (fold.kind == 0 || fold.kind == 2)) found = static_cast<int>(i);
  }
  // The fallback ignores the fold's kind: number 3 in a design of five folds gives index 2.
  // readDesign reads fold numbers only from level 3 on.
  if (found < 0 && number >= 1 && static_cast<std::size_t>(number) <= design.folds.size()) found = number - 1;
  return found;
}

// The size is 8 bytes, or 16 with two extra floats. False means that the section broke off; a
// state naming no known design or fold is dropped without an error.
bool readFoldStates(const Scene3DLists& lists, StateSnapshotRecord& snapshot, SceneCursor& in, int size,
                    int count) {
  for (int i = 0; i < count; ++i) {
    // The whole record is taken before it is judged, so skipping it leaves the cursor at the next
    // one.
    const std::uint8_t* p = in.take(size);
    if (!p) return false;
    FieldReader r(p);
    FoldStateRecord state;
    state.design = r.s16();
    state.fold = r.s16();
    state.angle = r.f32();
    if (size >= 16) {
      state.extra[0] = r.f32();
      state.extra[1] = r.f32();
    }
    if (!designExists(lists, state.design)) continue;
    state.foldIndex = findFoldIndex(lists.designs[state.design - 1], state.fold);
    if (state.foldIndex < 0) continue;
    if (state.design == 1 && state.fold < kLowFoldNumbers) {
      // Only states already kept are compared, so the first of several states for the same fold
      // stays and later ones are dropped.
      bool taken = false;
      for (const FoldStateRecord& other : snapshot.foldStates)
        taken = taken || (other.design == 1 && other.fold == state.fold);
      if (taken) continue;
    }
    snapshot.foldStates.push_back(state);
  }
  return true;
}

// The size is 8 bytes, or 24 when 16 bytes of extra floats follow. Only the design is checked; the
// face number is kept as stored.
bool readFaceStates(const Scene3DLists& lists, StateSnapshotRecord& snapshot, SceneCursor& in, int size,
                    int count) {
  for (int i = 0; i < count; ++i) {
    const std::uint8_t* p = in.take(size);
    if (!p) return false;
    FieldReader r(p);
    FaceStateRecord state;
    state.design = r.s16();
    state.face = r.s16();
    state.angle = r.f32();
    if (size >= 24)
      for (float& f : state.extra) f = r.f32();
    if (designExists(lists, state.design)) snapshot.faceStates.push_back(state);
  }
  return true;
}

bool readPlacements(const Scene3DLists& lists, StateSnapshotRecord& snapshot, SceneCursor& in, bool withByte,
                    int count) {
  for (int i = 0; i < count; ++i) {
    // Two bytes of design number and 48 of frame, with one more byte in the extended layout.
    const std::uint8_t* p = in.take(withByte ? 51 : 50);
    if (!p) return false;
    FieldReader r(p);
    PlacementRecord placement;
    placement.design = r.s16();
    for (int i = 0; i < 12; ++i) frameValue(placement.frame, i) = r.f32();
    if (withByte) placement.byte = r.u8();
    if (designExists(lists, placement.design)) snapshot.placements.push_back(placement);
  }
  return true;
}

// The six bytes and twelve mate numbers after a mate state's mate number.
void readMateStateFields(FieldReader& r, MateStateRecord& state) {
  // Each value is stored as one unsigned byte and widened, so it lies between 0 and 255.
  for (std::int16_t& v : state.values) v = r.u8();
  for (std::int32_t& ref : state.refs) ref = r.s32();
}

// Mates are numbered by their place in the table, counted from 1, and not by the number stored in
// the record. Reference 0 therefore means none.
bool mateExists(const Scene3DLists& lists, std::int32_t number) {
  return number >= 1 && static_cast<std::size_t>(number) <= lists.mates.size();
}

// Mate states of a snapshot read after the mate table: a state of a mate
// that is not there is passed over, references to such mates become none.
bool readMateStates(const Scene3DLists& lists, StateSnapshotRecord& snapshot, SceneCursor& in, int count) {
  for (int i = 0; i < count; ++i) {
    // May only run after readMates, since states and references are checked against the table at
    // once; with an empty table every state would be dropped.
    const std::uint8_t* p = in.take(kMateStateSize);
    if (!p) return false;
    FieldReader r(p);
    MateStateRecord state;
    state.mate = r.s32();
    readMateStateFields(r, state);
    if (!mateExists(lists, state.mate)) continue;
    for (std::int32_t& ref : state.refs)
      if (!mateExists(lists, ref)) ref = 0;
    snapshot.mateStates.push_back(state);
  }
  return true;
}

// Reads the header with its counts, then the fold states, face states and placements. Sizes and
// flags come from the section's format, not from the snapshot itself.
bool readAnimationSnapshot(const Scene3DLists& lists, SceneCursor& in, bool withFaceCount, int foldSize,
                           int faceSize, bool placementByte, StateSnapshotRecord& snapshot) {
  const std::uint8_t* p = in.take(withFaceCount ? 10 : 8);
  if (!p) return false;
  FieldReader r(p);
  const int folds = r.s16();
  // A header without a face count is two bytes shorter, and zero faces then makes the face reader
  // do nothing.
  const int faces = withFaceCount ? r.s16() : 0;
  const int placements = r.s16();
  snapshot.value = r.f32();
  if (folds < 0 || faces < 0 || placements < 0) return in.fail(), false;
  // The order is that of the file, and the chain stops at the first reader that fails.
  return readFoldStates(lists, snapshot, in, foldSize, folds) &&
         readFaceStates(lists, snapshot, in, faceSize, faces) &&
         readPlacements(lists, snapshot, in, placementByte, placements);
}

bool readText(SceneCursor& in, const CodePageConverter& converter, int length, int kind, int key1, int key2,
              std::string& out) {
  std::string raw;
  if (!in.takeText(length, raw)) return false;
  convertText(converter, out, raw, kind, key1, key2);
  return true;
}

// The pointer stays valid while the mate stream is read, because nothing there adds designs.
DesignRecord* designAt(Scene3DLists& lists, std::int32_t number) {
  return designExists(lists, number) ? &lists.designs[static_cast<std::size_t>(number - 1)] : nullptr;
}

// Applies one entry of the mate stream; fields holds exactly the entry's L
// bytes. Entries of other tags, or whose length is not their tag's, are
// passed over.
struct MateStreamState {
  // Set by entries that go through the design helper below, and used by later line entries that
  // carry no design number.
  DesignRecord* currentDesign = nullptr;
  // Points into lists.mates, so it is stale once that table grows; readMates renews it after each
  // entry.
  MateRecord* currentMate = nullptr;
  // Counts the dimension texts seen so far, which are matched to dimensions by order alone.
  std::size_t dimensionTexts = 0;
};

// The reader is given no length, so each case checks the entry's length before it reads fixed
// fields. Returning early is harmless to the stream, because readMates has already taken the
// entry's bytes.
void applyMateEntry(Scene3DLists& lists, const CodePageConverter& converter, char tag, const std::uint8_t* fields,
                    int length, MateStreamState& state) {
  FieldReader r(fields);
  auto text = [&](int offset, std::string& out, int kind, int key1, int key2, bool convert) {
    // Takes everything from the offset to the end of the entry. Callers must make sure that the
    // offset is not beyond the length, or the unsigned size would wrap.
    std::string raw(reinterpret_cast<const char*>(fields + offset), static_cast<std::size_t>(length - offset));
    if (convert) {
      convertText(converter, out, raw, kind, key1, key2);
    } else {
      out = raw;
    }
  };
  // The design a design entry names becomes the current one.
  auto design = [&](int fixedLength) -> DesignRecord* {
    // A wrong length or an unknown design leaves the earlier current design in place.
    if (length != fixedLength) return nullptr;
    DesignRecord* d = designAt(lists, r.s32());
    if (d) state.currentDesign = d;
    return d;
  };
  switch (tag) {
    case 'd':
      // The first text goes to dimension 0, the next to dimension 1, and texts beyond the last
      // dimension are ignored.
      if (state.dimensionTexts < lists.dimensions.size()) {
        const std::size_t index = state.dimensionTexts++;
        Dimension3DRecord& dim = lists.dimensions[index];
        text(0, dim.text, kDimensionText, static_cast<int>(index), 0, true);
        dim.hasText = true;
      }
      return;
    case 'x':
    case '|': {
      // Exactly four bytes are enough: the text is then empty. These two tags do not change the
      // current design.
      if (length < 4) return;
      const std::int32_t number = r.s32();
      DesignRecord* d = designAt(lists, number);
      if (!d) return;
      if (tag == 'x') {
        text(4, d->mateText1, kDesignMateText, number, 0, true);
      } else {
        // Kept as the raw bytes, so the kind and keys passed here have no effect.
        text(4, d->mateText2, 0, 0, 0, false);
      }
      return;
    }
    case 'e':
    case 'k':
    case 'w':
    case 's':
    case 'p':
    case 'f': {
      // The number takes 4 bytes, the code 2 and each float 4: a plain link is 10, 's' with a
      // second float 14, 'p' with four floats 22, and 'f' is the number alone.
      const int expected = tag == 'f' ? 4 : tag == 's' ? 14 : tag == 'p' ? 22 : 10;
      if (length != expected) return;
      MateLinkRecord link;
      link.tag = tag;
      link.number = r.s32();
      if (tag != 'f') link.code = r.s16();
      if (tag == 'p') {
        // For this tag the two further floats are stored ahead of the value.
        link.further[0] = r.f32();
        link.further[1] = r.f32();
        link.value = r.f32();
        link.secondValue = r.f32();
      } else if (tag != 'f') {
        link.value = r.f32();
        if (tag == 's') link.secondValue = r.f32();
      }
      lists.mateLinks.push_back(link);
      return;
    }
    case 'g':
    case 'z': {
      // For 'g' 32 bytes are the whole fixed part. For 'z' 22 bytes only reach as far as the two
      // shorts after its count, and the full length is checked once that count is known.
      if (length < (tag == 'g' ? 32 : 22)) return;
      MateRecord mate;
      mate.tag = tag;
      mate.number = r.s32();
      mate.code = r.s16();
      mate.kind = r.s16();
      // One word packs two fields, the side in the lowest two bits and the index above them: 13
      // gives side 1 and index 3. Read as unsigned, 65535 gives side 3 and index 16383 rather than
      // negative values.
      const std::uint16_t indexWord = static_cast<std::uint16_t>(r.s16());
      mate.side = static_cast<std::int16_t>(indexWord % 4);
      mate.index = static_cast<std::int16_t>(indexWord / 4);
      mate.word = r.s16();
      int fixed = 32;
      if (tag == 'g') {
        mate.extraShort = r.s16();
        mate.extraValue = r.s32();
        mate.extraFloat = r.f32();
      } else {
        mate.count = r.s16();
        mate.code2 = r.s16();
        mate.bytes[0] = r.u8();
        mate.bytes[1] = r.u8();
        mate.shorts[0] = r.s16();
        mate.shorts[1] = r.s16();
        if (mate.count < 0) return;
        // The fixed part is 32 bytes, 10 more for kind 2, plus 4 for each value: kind 2 with three
        // values needs 54. As an entry has at most 255 bytes, this also limits the count before
        // the list is sized.
        fixed = (mate.kind == 2 ? 42 : 32) + 4 * mate.count;
        if (length < fixed) return;
        // For kind 2 the three extra fields stand before the values, so they must be read first.
        if (mate.kind == 2) {
          mate.extraShort = r.s16();
          mate.extraValue = r.s32();
          mate.extraFloat = r.f32();
        }
        mate.values.resize(static_cast<std::size_t>(mate.count));
        for (std::int32_t& v : mate.values) v = r.s32();
      }
      mate.floats[0] = r.f32();
      mate.floats[1] = r.f32();
      mate.last = r.s16();
      // The place the mate is about to take, counted from 1, which is also the number that
      // mateExists accepts. It must be worked out before the push below.
      const int tableIndex = static_cast<int>(lists.mates.size()) + 1;
      text(fixed, mate.name, kMateNameText, mate.number, tableIndex, true);
      lists.mates.push_back(std::move(mate));
      // Taken after the push, when any move of the table is over, so that following line entries
      // join this mate.
      state.currentMate = &lists.mates.back();
      return;
    }
    case 'i':
      // The entry is 8 bytes, the design number and one four-byte field; the other design entries
      // check their own fixed lengths in the same way.
      if (DesignRecord* d = design(8)) d->mateModelNumber = r.s32();
      return;
    case 'l':
      if (DesignRecord* d = design(8)) d->mateFloat = r.f32();
      return;
    case 't':
      if (DesignRecord* d = design(8)) d->mateValue = r.s32();
      return;
    case '~':
      if (DesignRecord* d = design(6)) d->mateShort = r.s16();
      return;
    case 'c':
      if (DesignRecord* d = design(16))
        for (float& f : d->mateFloats) f = r.f32();
      return;
    case 'o':
      if (DesignRecord* d = design(6)) d->mateShort2 = r.s16();
      return;
    case 'q':
      if (DesignRecord* d = design(14)) {
        for (std::int16_t& c : d->mateCodes) c = r.s16();
        d->mateCodeValue = r.f32();
      }
      return;
    case 'r':
      // The entry carries nothing but the design number; its presence alone sets the flag.
      if (DesignRecord* d = design(4)) d->mateFlag = true;
      return;
    case 'h':
    case '{':
    case 'u': {
      if (length != 16) return;
      DesignLine line;
      for (float& f : line.points) f = r.f32();
      // Lines hold no owner. A 'u' line goes to the current design and the other two tags to the
      // current mate; a line that comes before its owner is dropped.
      if (tag == 'u') {
        if (!state.currentDesign) return;
        state.currentDesign->lines.push_back(line);
        state.currentDesign->hasLines = true;
      } else if (state.currentMate) {
        state.currentMate->lines.push_back(line);
      }
      return;
    }
    case 'j': {
      // A two-byte dimension number, counted from 1, and 12 bytes of anchor.
      if (length != 14) return;
      const int number = r.s16();
      if (number < 1 || static_cast<std::size_t>(number) > lists.dimensions.size()) return;
      Dimension3DRecord& dim = lists.dimensions[static_cast<std::size_t>(number - 1)];
      for (float& f : dim.anchor) f = r.f32();
      dim.hasAnchor = true;
      return;
    }
    case 'm':
    case 'n': {
      // A four-byte number, two codes and 16 bytes of floats.
      if (length != 24) return;
      LinkRecord link;
      link.tag = tag;
      link.number = r.s32();
      link.codes[0] = r.s16();
      link.codes[1] = r.s16();
      for (float& f : link.values) f = r.f32();
      lists.links.push_back(link);
      return;
    }
    case 'v': {
      // The model number and its frame take 52 bytes; whatever follows is the text.
      if (length < 52) return;
      const std::int32_t number = r.s32();
      if (number < 1 || static_cast<std::size_t>(number) > lists.models.size()) return;
      SolidModelRecord& model = lists.models[static_cast<std::size_t>(number - 1)];
      for (int i = 0; i < 12; ++i) frameValue(model.frame, i) = r.f32();
      model.hasFrame = true;
      // Goes into the same name field that readSolidModel fills for level-4 files with stored
      // names.
      text(52, model.name, kModelFrameText, number, 0, true);
      return;
    }
    case 'y': {
      if (length != 6) return;
      const std::int32_t number = r.s32();
      if (number < 1 || static_cast<std::size_t>(number) > lists.models.size()) return;
      lists.models[static_cast<std::size_t>(number - 1)].value = r.s16();
      return;
    }
    case '}': {
      // The 58 bytes of a mate state with five more after the mate number: animation, list flag
      // and snapshot.
      if (length != 63) return;
      MateStateRecord mateState;
      mateState.mate = r.s32();
      const int animation = r.s16();
      const bool secondList = r.u8() != 0;
      const int snapshot = r.s16();
      readMateStateFields(r, mateState);
      // The animation counts from 0, but the snapshot below counts from 1. Both are checked only
      // after all fields are read. The animations must have been read before the mate stream, or
      // the state has nowhere to go.
      if (animation < 0 || static_cast<std::size_t>(animation) >= lists.animations.size()) return;
      AnimationRecord& a = lists.animations[static_cast<std::size_t>(animation)];
      std::vector<StateSnapshotRecord>& frames = secondList ? a.second : a.first;
      if (snapshot < 1 || static_cast<std::size_t>(snapshot) > frames.size()) return;
      // The mate is checked once the whole table is read.
      frames[static_cast<std::size_t>(snapshot - 1)].mateStates.push_back(mateState);
      return;
    }
    default:
      return;
  }
}

}  // namespace

// Each animation is a header, a name, in extended files the frame bytes and texts, then two lists
// of snapshots. The designs must be read first, because states of unknown designs are dropped.
int readAnimations(Scene3DLists& lists, FileLayer& fl, WorkspaceFile& file, std::int32_t table,
                   const CodePageConverter& converter) {
  lists.animations.clear();
  bool second = false;
  SectionSpan span = lookupSceneSection(fl, file, table, kEntryAnimations, nullptr);
  if (span.empty()) {
    span = lookupSceneSection(fl, file, table, kEntryAnimations2, nullptr);
    // Snapshots in this other entry carry a face count in their header, so the flag is passed on
    // to their reader.
    second = true;
  }
  if (span.empty()) return 0;
  const std::uint16_t version = file.formatVersion;
  const bool extended = version >= kSceneExtensionVersion;
  SceneCursor in(fl, span);
  const std::uint8_t* p = in.take(extended ? 4 : 2);
  if (!p) return kSceneCorrupt;
  FieldReader r(p);
  const int count = r.s16();
  // Read as unsigned, so a word with its top bit set is too new rather than negative. Files
  // without the word count as format 0.
  const int format = extended ? static_cast<std::uint16_t>(r.s16()) : 0;
  if (format > 2) return kSceneTooNew;
  if (count < 0) return kSceneCorrupt;
  // Only format 2 stores the extra floats, which doubles a fold state and triples a face state.
  const int foldSize = format == 2 ? 16 : 8;
  const int faceSize = format == 2 ? 24 : 8;

  for (int a = 0; a < count; ++a) {
    // Three counts, a float and the name length: 6 + 4 + 2 bytes.
    p = in.take(12);
    if (!p) return kSceneCorrupt;
    FieldReader h(p);
    AnimationRecord animation;
    animation.frameCount = h.s16();
    const int firstCount = h.s16();
    const int secondCount = h.s16();
    animation.value = h.f32();
    const int nameLength = h.s16();
    if (animation.frameCount < 0 || firstCount < 0 || secondCount < 0 || nameLength < 0) return kSceneCorrupt;
    if (!readText(in, converter, nameLength, kAnimationNameText, a, 0, animation.name)) return kSceneCorrupt;
    if (extended) {
      // Each frame needs at least its one byte, so a count larger than what is left is refused
      // before the loops.
      if (animation.frameCount > in.remaining()) return kSceneCorrupt;
      for (int f = 0; f < animation.frameCount; ++f) {
        p = in.take(1);
        if (!p) return kSceneCorrupt;
        animation.frameBytes.push_back(*p);
      }
      animation.frameTexts.resize(static_cast<std::size_t>(animation.frameCount));
      // The frame texts come after all the frame bytes, not between them, each with a one-byte
      // length in front.
      for (int f = 0; f < animation.frameCount; ++f) {
        p = in.take(1);
        if (!p || !readText(in, converter, *p, kFrameText, a, f + 1, animation.frameTexts[f]))
          return kSceneCorrupt;
      }
    }
    // The first list is stored in full before the second, though both counts stand in the header.
    for (auto [frames, n] : {std::pair{&animation.first, firstCount}, std::pair{&animation.second, secondCount}}) {
      // Each snapshot takes at least its header.
      if (std::int64_t{n} * 8 > in.remaining()) return kSceneCorrupt;
      // The 8 bytes tested above are the shorter snapshot header, so the test also suits the
      // longer one.
      frames->resize(static_cast<std::size_t>(n));
      for (StateSnapshotRecord& snapshot : *frames)
        if (!readAnimationSnapshot(lists, in, second, foldSize, faceSize, extended, snapshot)) return kSceneCorrupt;
    }
    // Added only when complete: an error keeps the animations before it and drops the unfinished
    // one.
    lists.animations.push_back(std::move(animation));
  }
  return count;
}

// Needs the designs, dimensions, models and animations in place, because entries add to them.
// Entries that do not fit are skipped, and only a section that breaks off is an error.
int readMates(Scene3DLists& lists, FileLayer& fl, WorkspaceFile& file, std::int32_t table,
              const CodePageConverter& converter) {
  lists.mateLinks.clear();
  lists.mates.clear();
  lists.links.clear();
  SectionSpan span = lookupSceneSection(fl, file, table, kEntryMates, nullptr);
  if (span.empty()) span = lookupSceneSection(fl, file, table, kEntryMatesOld, nullptr);
  if (span.empty()) return 0;
  // The current mate is kept by its place: the table grows while it is read.
  lists.mates.reserve(64);
  SceneCursor in(fl, span);
  MateStreamState state;
  while (!in.atEnd()) {
    // Every entry begins with a tag byte and a length byte, so entries of unknown tags can be
    // stepped over.
    const std::uint8_t* p = in.take(2);
    if (!p) return kSceneCorrupt;
    const char tag = static_cast<char>(p[0]);
    const int length = p[1];
    const std::uint8_t* fields = in.take(length);
    if (!fields) return kSceneCorrupt;
    const std::size_t mateCount = lists.mates.size();
    // The place must be worked out before the call, while the pointer still belongs to the table.
    const std::ptrdiff_t current = state.currentMate ? state.currentMate - lists.mates.data() : -1;
    applyMateEntry(lists, converter, tag, fields, length, state);
    // A new mate may have moved the table: the current mate is found again.
    if (lists.mates.size() == mateCount && current >= 0) state.currentMate = &lists.mates[current];
  }
  return 1;
}

// Stream entries may add a state before its mate has been read, so the check waits until the table
// is complete. Both snapshot lists of each animation are covered.
void resolveAnimationMates(Scene3DLists& lists) {
  for (AnimationRecord& animation : lists.animations) {
    for (std::vector<StateSnapshotRecord>* frames : {&animation.first, &animation.second}) {
      for (StateSnapshotRecord& snapshot : *frames) {
        // States that pass are gathered in their old order and replace the list in one go, so
        // nothing is erased during the loop.
        std::vector<MateStateRecord> kept;
        for (MateStateRecord& state : snapshot.mateStates) {
          if (!mateExists(lists, state.mate)) continue;
          for (std::int32_t& ref : state.refs)
            if (!mateExists(lists, ref)) ref = 0;
          kept.push_back(state);
        }
        snapshot.mateStates = std::move(kept);
      }
    }
  }
}

// Needs the designs and the finished mate table, as its snapshots are checked against both while
// they are read.
int readWorkspaceSection34(Scene3DLists& lists, FileLayer& fl, WorkspaceFile& file, std::int32_t table,
                           const CodePageConverter& converter) {
  lists.designStates.clear();
  if (file.formatVersion < kDesignStatesVersion) return 0;
  const SectionSpan span = lookupSceneSection(fl, file, table, kEntryDesignStates, nullptr);
  if (span.empty()) return 0;
  SceneCursor in(fl, span);
  const std::uint8_t* p = in.take(4);
  if (!p) return kSceneCorrupt;
  const int designCount = getBE16(p);
  if (static_cast<std::uint16_t>(getBE16(p + 2)) > 1) return kSceneTooNew;
  if (designCount < 0) return kSceneCorrupt;
  // Runs on across designs as the key of the name texts: if the first design has two states, the
  // first state of the next one gets 3.
  int stateNumber = 0;
  for (int d = 0; d < designCount; ++d) {
    p = in.take(4);
    if (!p) return kSceneCorrupt;
    DesignStates states;
    const int stateCount = getBE16(p);
    states.designNumber = getBE16(p + 2);
    if (stateCount < 0) return kSceneCorrupt;
    // States of an unknown design are still read and kept with their stored number; only the index
    // stays unset.
    if (designExists(lists, states.designNumber)) states.design = states.designNumber - 1;
    for (int s = 0; s < stateCount; ++s) {
      DesignStateEntry entry;
      p = in.take(2);
      if (!p || !readText(in, converter, getBE16(p), kStateNameText, ++stateNumber, 0, entry.name))
        return kSceneCorrupt;
      p = in.take(6);
      if (!p) return kSceneCorrupt;
      const int folds = getBE16(p), faces = getBE16(p + 2), mates = getBE16(p + 4);
      if (folds < 0 || faces < 0 || mates < 0) return kSceneCorrupt;
      // With all three counts zero the entry is a name alone, and hasSnapshot keeps its initial
      // value.
      if (folds > 0 || faces > 0 || mates > 0) {
        entry.hasSnapshot = true;
        // The sizes are fixed here to the long forms with extra floats, whatever format the
        // animations use.
        if (!readFoldStates(lists, entry.snapshot, in, 16, folds) ||
            !readFaceStates(lists, entry.snapshot, in, 24, faces) ||
            !readMateStates(lists, entry.snapshot, in, mates))
          return kSceneCorrupt;
      }
      states.states.push_back(std::move(entry));
    }
    // A design's states are added only once all of them have been read.
    lists.designStates.push_back(std::move(states));
  }
  return 1;
}

}  // namespace engine
