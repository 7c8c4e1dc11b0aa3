/*
 * Builds a stored design's sections in two phases: calls on the writer collect stream pieces and
 * section entries, and the callbacks handed out by sections() later produce the bytes. Positions
 * are known only during the second phase, so each section start or end is a mark, a slot in a
 * shared layout that the stream fills as it is written. The section table then reads those slots,
 * which is why entry 11 must be written before entry 12. The remaining functions turn variables,
 * command lines and text into further sections, and writeDesignWorkspace joins everything into one
 * workspace.
 */
#include "testkit/design_writer.h"

#include <algorithm>

namespace testkit {

namespace {
constexpr int kSectionRecordSize = 35;
}

DesignWriter::DesignWriter(const std::string& topName, int formatKind) : items_(formatKind) {
  Entry top;
  top.level = 1;
  top.name = topName;
  top.startMark = mark();
  entries_.push_back(top);
  open_.push_back(0);
}

// Reserves a slot and queues a zero-length step in the stream that stores the writer's position
// there. The step holds the layout by shared pointer and the slot by index, so it survives both
// the end of this object and growth of the vector.
int DesignWriter::mark() {
  auto layout = layout_;
  const int index = static_cast<int>(layout->marks.size());
  layout->marks.push_back(0);
  items_.piece([layout, index](IcodeWriter& w) { layout->marks[static_cast<size_t>(index)] = w.position(); });
  return index;
}

DesignWriter& DesignWriter::number(int hundredths) {
  items_.itemNumber(hundredths);
  return *this;
}

DesignWriter& DesignWriter::open(const std::string& name, int number, std::array<float, 4> box) {
  // The number record goes in before the mark, so it belongs to the parent and lies outside the
  // new section.
  if (number >= 0) items_.itemNumber(number);
  Entry e;
  // With only the top section open the size is 1, so its direct children get level 2.
  e.level = static_cast<int>(open_.size()) + 1;
  e.name = name;
  e.box = box;
  e.startMark = mark();
  // The index is taken before the entry is appended, so it is the new entry's own.
  open_.push_back(static_cast<int>(entries_.size()));
  entries_.push_back(e);
  return *this;
}

DesignWriter& DesignWriter::openExternal(const std::string& name, int number, int fileRef,
                                         std::array<float, 6> placement, std::array<float, 4> box) {
  // The mark is set inside open(), so the reference record that follows is the first record within
  // the section.
  open(name, number, box);
  RecordBytes r;
  r.u8(253).u8(fileRef);
  for (float v : placement) r.f32(v);
  items_.record(r);
  return *this;
}

DesignWriter& DesignWriter::close() {
  // The top section is never closed: a surplus close() does nothing, and the top entry keeps
  // endMark -1.
  if (open_.size() > 1) {
    entries_[static_cast<size_t>(open_.back())].endMark = mark();
    open_.pop_back();
  }
  return *this;
}

DesignWriter& DesignWriter::externalNames(std::vector<std::string> names) {
  names_ = std::move(names);
  return *this;
}

DesignWriter& DesignWriter::overrideRecord(int k, int level, std::int32_t end, std::int32_t start) {
  // k counts from 1 in the order sections were opened, the top being 1; a k outside the table
  // throws. A negative level, like a negative end or start, keeps the laid-out value.
  Entry& e = entries_.at(static_cast<size_t>(k - 1));
  e.levelOverride = level;
  e.endOverride = end;
  e.startOverride = start;
  return *this;
}

std::vector<SectionSpec> DesignWriter::sections() const {
  auto layout = layout_;
  std::vector<SectionSpec> out;
  SectionSpec stream = items_.section(11);
  out.push_back({11, [stream, layout](IcodeWriter& w) {
                   // A mark stays where the writer stood, also when the next
                   // record did not fit its page and went to the next one.
                   stream.write(w);
                   // Serves as the end of every section that has no end mark, the top one
                   // included.
                   layout->streamEnd = w.position();
                 }});
  // The entries are copied as they stand now, so sections opened or overridden after this call
  // don't reach the table.
  const std::vector<Entry> entries = entries_;
  out.push_back({12, [entries, layout](IcodeWriter& w) {
                   for (const Entry& e : entries) {
                     RecordBytes r;
                     r.u8(e.levelOverride >= 0 ? e.levelOverride : e.level);
                     std::string name = e.name;
                     // Longer names are cut to 10 characters and shorter ones padded with blanks,
                     // which keeps the record at 1 + 10 + 16 + 4 + 4 = 35 bytes.
                     name.resize(10, ' ');
                     r.text(name);
                     for (float v : e.box) r.f32(v);
                     r.i32(e.startOverride >= 0 ? e.startOverride : layout->marks[static_cast<size_t>(e.startMark)]);
                     // The end is the closing mark if there is one, otherwise the stream's end; an
                     // override replaces either.
                     std::int32_t end = e.endMark >= 0 ? layout->marks[static_cast<size_t>(e.endMark)] : layout->streamEnd;
                     if (e.endOverride >= 0) end = e.endOverride;
                     r.i32(end);
                     w.placeRecord(r.bytes);
                   }
                 }});
  if (!names_.empty()) {
    const std::vector<std::string> names = names_;
    out.push_back({18, [names](IcodeWriter& w) {
                     for (const std::string& n : names) {
                       std::vector<std::uint8_t> bytes(n.begin(), n.end());
                       bytes.push_back(0);
                       w.placeRecord(bytes);
                     }
                   }});
  }
  return out;
}

StoredVariable numberVariable(const std::string& name, float value) {
  StoredVariable v;
  v.name = name;
  v.number = value;
  return v;
}

StoredVariable textVariable(const std::string& name, const std::string& text) {
  StoredVariable v;
  v.name = name;
  v.text = text;
  return v;
}

StoredVariable groupVariable(const std::string& name, std::vector<StoredVariable> members) {
  StoredVariable v;
  v.name = name;
  v.members = std::move(members);
  return v;
}

std::vector<std::uint8_t> numberRecord(std::int32_t word, float value) {
  RecordBytes r;
  r.i32(word).f32(value);
  return r.bytes;
}

std::vector<std::uint8_t> textRecord(std::int32_t word, const std::string& piece) {
  RecordBytes r;
  r.i32(word).u8(static_cast<int>(piece.size())).text(piece);
  return r.bytes;
}

std::vector<std::uint8_t> groupRecord(std::int32_t word, std::int16_t members) {
  RecordBytes r;
  r.i32(word).i16(members);
  return r.bytes;
}

namespace {

// The longest piece whose length fits the single count byte of a text record.
constexpr size_t kTextPiece = 255;

// The last character of the name alone picks the record kind, whichever value field was filled: a
// numberVariable named "A$" is written as an empty text.
bool isText(const StoredVariable& v) { return !v.name.empty() && v.name.back() == '$'; }
bool isGroup(const StoredVariable& v) { return !v.name.empty() && v.name.back() == '.'; }

// Rounds up, so 600 characters give 3 pieces of 255, 255 and 90. An empty text still counts as 1,
// because the variable needs a record to exist at all.
size_t textPieces(const StoredVariable& v) {
  return v.text.empty() ? 1 : (v.text.size() + kTextPiece - 1) / kTextPiece;
}

// Records of one variable at a level (1 the top level).
void appendRecords(const StoredVariable& v, int level, std::vector<std::vector<std::uint8_t>>& out) {
  const std::int32_t word = packedNamePart(v.name);
  if (isText(v)) {
    for (size_t i = 0; i < textPieces(v); ++i) out.push_back(textRecord(word, v.text.substr(i * kTextPiece, kTextPiece)));
  } else if (isGroup(v)) {
    // Counts direct members only, not those of nested groups. In a top-level group extra text
    // pieces are added: a number and a 600-character text give 2 + 2 = 4.
    size_t count = v.members.size();
    if (level == 1)
      for (const StoredVariable& m : v.members)
        if (isText(m)) count += textPieces(m) - 1;
    out.push_back(groupRecord(word, static_cast<std::int16_t>(count)));
    std::vector<StoredVariable> members = v.members;
    // A stable sort on the packed key, the same word the records carry, so members with equal keys
    // stay in the order given.
    std::stable_sort(members.begin(), members.end(), [](const StoredVariable& a, const StoredVariable& b) {
      return packedNamePart(a.name) < packedNamePart(b.name);
    });
    for (const StoredVariable& m : members) appendRecords(m, level + 1, out);
  } else {
    out.push_back(numberRecord(word, v.number));
  }
}

}  // namespace

SectionSpec variablesSection(const std::vector<StoredVariable>& variables) {
  std::vector<std::vector<std::uint8_t>> records;
  for (const StoredVariable& v : variables) appendRecords(v, 1, records);
  return variableRecordsSection(std::move(records));
}

SectionSpec variableRecordsSection(std::vector<std::vector<std::uint8_t>> records) {
  return {14, [records = std::move(records)](IcodeWriter& w) {
            for (const auto& r : records) w.placeRecord(r);
          }};
}

SectionSpec storedCommandsSection(const std::vector<StoredCommand>& lines) {
  RecordBytes r;
  for (const StoredCommand& line : lines) r.u8(line.kind).i16(static_cast<int>(line.text.size())).text(line.text);
  // The closing zero is written for an empty list too, so the section is never without bytes.
  r.u8(0);
  return byteSection(17, r.bytes);
}

SectionSpec storedTextSection(const std::vector<std::string>& lines) {
  RecordBytes r;
  for (const std::string& line : lines) r.i16(static_cast<int>(line.size())).text(line);
  return byteSection(20, r.bytes);
}

SectionSpec nativeDesignVariables() {
  return variablesSection({numberVariable("GRAIN", 1.0f), numberVariable("SIDE", 1.0f)});
}

std::vector<std::uint8_t> writeDesignWorkspace(const DesignWriter& design, std::vector<SectionSpec> more) {
  std::vector<SectionSpec> sections = design.sections();
  // Looked up before adding the default, so a caller's own entry 14 isn't joined by a second,
  // empty one. The design's sections stay in front, keeping the stream ahead of its table.
  const bool hasVariables =
      std::any_of(more.begin(), more.end(), [](const SectionSpec& s) { return s.entry == 14; });
  for (SectionSpec& s : more) sections.push_back(std::move(s));
  if (!hasVariables) sections.push_back(emptySection(14));
  return writeWorkspace(std::move(sections));
}

}  // namespace testkit
