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
  if (number >= 0) items_.itemNumber(number);
  Entry e;
  e.level = static_cast<int>(open_.size()) + 1;
  e.name = name;
  e.box = box;
  e.startMark = mark();
  open_.push_back(static_cast<int>(entries_.size()));
  entries_.push_back(e);
  return *this;
}

DesignWriter& DesignWriter::openExternal(const std::string& name, int number, int fileRef,
                                         std::array<float, 6> placement) {
  open(name, number);
  RecordBytes r;
  r.u8(253).u8(fileRef);
  for (float v : placement) r.f32(v);
  items_.record(r);
  return *this;
}

DesignWriter& DesignWriter::close() {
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
                   layout->streamEnd = w.position();
                 }});
  const std::vector<Entry> entries = entries_;
  out.push_back({12, [entries, layout](IcodeWriter& w) {
                   for (const Entry& e : entries) {
                     RecordBytes r;
                     r.u8(e.levelOverride >= 0 ? e.levelOverride : e.level);
                     std::string name = e.name;
                     name.resize(10, ' ');
                     r.text(name);
                     for (float v : e.box) r.f32(v);
                     r.i32(e.startOverride >= 0 ? e.startOverride : layout->marks[static_cast<size_t>(e.startMark)]);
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

std::vector<std::uint8_t> writeDesignWorkspace(const DesignWriter& design, std::vector<SectionSpec> more) {
  std::vector<SectionSpec> sections = design.sections();
  for (SectionSpec& s : more) sections.push_back(std::move(s));
  return writeWorkspace(std::move(sections));
}

}  // namespace testkit
