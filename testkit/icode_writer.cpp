/*
 * Lays out a paged container in memory and returns its bytes. Positions count from kPageSize, so
 * the first byte has position kPageSize and data_ is indexed by position minus kPageSize. The
 * place and reserve calls move the write position on, while the put calls write anywhere and leave
 * it alone; this lets writeContainer reserve address tables first and fill them once the section
 * addresses are known. Numbers are stored with the high byte first.
 */
#include "testkit/icode_writer.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <fstream>

namespace testkit {

namespace {
// Just past the header: seven tag bytes, three platform bytes, then the version at offset 10 and
// the kind at 12, two bytes each.
constexpr std::int32_t kPage1TablePosition = kPageSize + 14;
}

IcodeWriter::IcodeWriter() : data_(kPageSize, 0), position_(kPage1TablePosition) {
  setTag("I-code ");
  setVersion(kCurrentVersion);
  setKind(kCurrentKind);
}

// Grows the buffer with zeros and never shrinks it. The position must be at least kPageSize, or
// the unsigned difference wraps.
void IcodeWriter::ensure(std::int32_t position, std::size_t length) {
  const std::size_t need = static_cast<std::size_t>(position - kPageSize) + length;
  if (data_.size() < need) data_.resize(need, 0);
}

void IcodeWriter::nextPage() {
  // A position already on a page boundary stays. If pages held 1000 bytes, 2300 would move to 3000
  // and 3000 would not move.
  if (position_ % kPageSize != 0) position_ = (position_ / kPageSize + 1) * kPageSize;
}

std::int32_t IcodeWriter::reserveRecord(int length) {
  // Keeps a record of up to one page from crossing a boundary; one ending exactly at the page's
  // end still fits. The bytes skipped stay zero.
  if (position_ % kPageSize + length > kPageSize) nextPage();
  const std::int32_t start = position_;
  ensure(start, static_cast<std::size_t>(length));
  position_ += length;
  return start;
}

std::int32_t IcodeWriter::placeRecord(std::span<const std::uint8_t> bytes) {
  const std::int32_t start = reserveRecord(static_cast<int>(bytes.size()));
  putBytes(start, bytes);
  return start;
}

// Unlike placeRecord, the bytes start right at the current position and may run across pages.
std::int32_t IcodeWriter::placeRun(std::span<const std::uint8_t> bytes) {
  const std::int32_t start = position_;
  putBytes(start, bytes);
  position_ += static_cast<std::int32_t>(bytes.size());
  return start;
}

std::int32_t IcodeWriter::reserveAddressTable(std::size_t entries) {
  // Ten bytes an entry (a 16-bit number and two 32-bit positions) and two for the closing zero:
  // three entries take 32.
  return reserveRecord(static_cast<int>(entries * 10 + 2));
}

// Fills a table reserved earlier without moving the write position. More entries than were
// reserved would overwrite what follows.
void IcodeWriter::writeAddressTable(std::int32_t position, const std::vector<AddressEntry>& entries) {
  std::int32_t p = position;
  for (const AddressEntry& e : entries) {
    put16(p, e.number);
    put32(p + 2, e.start);
    put32(p + 6, e.end);
    p += 10;
  }
  put16(p, 0);
}

std::int32_t IcodeWriter::placeAddressTable(const std::vector<AddressEntry>& entries) {
  const std::int32_t start = reserveAddressTable(entries.size());
  writeAddressTable(start, entries);
  return start;
}

void IcodeWriter::put8(std::int32_t position, std::uint8_t value) {
  ensure(position, 1);
  data_[position - kPageSize] = value;
}

std::uint8_t IcodeWriter::get8(std::int32_t position) const {
  // Worked out in 64 bits so the subtraction cannot overflow; positions outside the buffer read as
  // 0.
  const std::int64_t i = static_cast<std::int64_t>(position) - kPageSize;
  return i >= 0 && i < static_cast<std::int64_t>(data_.size()) ? data_[static_cast<size_t>(i)] : 0;
}

// The shifts work on the unsigned value, so negative numbers keep their two's complement bits;
// 0x1234 is stored as 12 34.
void IcodeWriter::put16(std::int32_t position, std::int16_t value) {
  const auto u = static_cast<std::uint16_t>(value);
  const std::uint8_t b[2] = {static_cast<std::uint8_t>(u >> 8), static_cast<std::uint8_t>(u)};
  putBytes(position, b);
}

void IcodeWriter::put32(std::int32_t position, std::int32_t value) {
  const auto u = static_cast<std::uint32_t>(value);
  const std::uint8_t b[4] = {static_cast<std::uint8_t>(u >> 24), static_cast<std::uint8_t>(u >> 16),
                             static_cast<std::uint8_t>(u >> 8), static_cast<std::uint8_t>(u)};
  putBytes(position, b);
}

void IcodeWriter::putFloat(std::int32_t position, float value) {
  put32(position, static_cast<std::int32_t>(std::bit_cast<std::uint32_t>(value)));
}

void IcodeWriter::putBytes(std::int32_t position, std::span<const std::uint8_t> bytes) {
  // Growing comes first, because a resize can move the buffer that data() points to.
  ensure(position, bytes.size());
  if (!bytes.empty()) std::memcpy(data_.data() + (position - kPageSize), bytes.data(), bytes.size());
}

void IcodeWriter::setTag(std::string_view sevenBytes) {
  // Longer text is cut and shorter text padded with zeros, so an old tag is fully replaced.
  for (int i = 0; i < 7; ++i) {
    data_[i] = i < static_cast<int>(sevenBytes.size()) ? static_cast<std::uint8_t>(sevenBytes[i]) : 0;
  }
}

void IcodeWriter::setPlatformBytes(std::string_view threeBytes) {
  for (int i = 0; i < 3; ++i) {
    data_[7 + i] = i < static_cast<int>(threeBytes.size()) ? static_cast<std::uint8_t>(threeBytes[i]) : 0;
  }
}

void IcodeWriter::setVersion(std::int16_t version) { put16(kPageSize + 10, version); }
void IcodeWriter::setKind(std::int16_t kind) { put16(kPageSize + 12, kind); }

std::vector<std::uint8_t> IcodeWriter::bytes() const {
  std::vector<std::uint8_t> out = data_;
  // Rounds up to whole pages on a copy, so the writer itself is not padded.
  const std::size_t pages = (out.size() + kPageSize - 1) / kPageSize;
  out.resize(pages * kPageSize, 0);
  return out;
}

SectionSpec byteSection(std::int16_t entry, std::vector<std::uint8_t> bytes) {
  // The lambda owns the bytes, so the section can be written after the caller's vector is gone.
  return {entry, [bytes = std::move(bytes)](IcodeWriter& w) { w.placeRun(bytes); }};
}

SectionSpec emptySection(std::int16_t entry) {
  return {entry, [](IcodeWriter&) {}};
}

namespace {

std::vector<AddressEntry> writeSections(IcodeWriter& w, const std::vector<SectionSpec>& sections) {
  std::vector<AddressEntry> entries;
  for (const SectionSpec& s : sections) {
    // Taken before the write, so if the section's first record jumps to a new page, the range
    // includes the skipped zeros. A section that writes nothing gets equal start and end.
    const std::int32_t start = w.position();
    if (s.write) s.write(w);
    entries.push_back({s.entry, start, w.position()});
  }
  return entries;
}

}  // namespace

std::vector<std::uint8_t> writeContainer(const ContainerSpec& spec) {
  IcodeWriter w;
  w.setVersion(spec.version);
  w.setKind(spec.kind);
  w.setPlatformBytes(spec.platformBytes);

  // Reserved before anything else so that it follows the header; the extra entry is the
  // directory's.
  const std::int32_t page1Table = w.reserveAddressTable(1 + spec.page1Sections.size());

  // Directory records: name, zero byte, table position (filled in below).
  const std::int32_t directoryStart = w.position();
  std::vector<std::int32_t> recordPositions;
  for (const DesignSpec& d : spec.designs) {
    std::vector<std::uint8_t> rec(d.name.begin(), d.name.end());
    rec.push_back(0);
    rec.resize(rec.size() + 4, 0);
    const std::int32_t at = w.placeRecord(rec);
    // The table position follows the name and its zero byte: for a name of three letters it is at
    // + 4.
    recordPositions.push_back(at + static_cast<std::int32_t>(d.name.size()) + 1);
  }

  std::vector<std::int32_t> tables;
  for (const DesignSpec& d : spec.designs) {
    tables.push_back(w.reserveAddressTable(d.sections.size() + d.extraEntries.size()));
  }
  // Ends at the first design's table, so it takes in any gap left by a page jump; with no designs
  // the directory is empty.
  const std::int32_t directoryEnd = tables.empty() ? w.position() : tables.front();

  std::vector<AddressEntry> page1 = {{spec.directoryEntry, directoryStart, directoryEnd}};
  for (const AddressEntry& e : writeSections(w, spec.page1Sections)) page1.push_back(e);
  w.writeAddressTable(page1Table, page1);

  for (std::size_t i = 0; i < spec.designs.size(); ++i) {
    std::vector<AddressEntry> entries = writeSections(w, spec.designs[i].sections);
    for (const AddressEntry& e : spec.designs[i].extraEntries) entries.push_back(e);
    // Possible only now that the sections have their addresses; the directory record is then
    // pointed at this table.
    w.writeAddressTable(tables[i], entries);
    w.put32(recordPositions[i], tables[i]);
  }
  // Runs last, so the patch can overwrite finished fields, and before bytes() pads the final page.
  if (spec.patch) spec.patch(w);
  return w.bytes();
}

std::vector<std::uint8_t> writeWorkspace(std::vector<SectionSpec> sections, std::int16_t kind,
                                         std::int16_t version) {
  ContainerSpec spec;
  spec.kind = kind;
  spec.version = version;
  spec.designs.push_back({"", std::move(sections), {}});
  return writeContainer(spec);
}

bool writeFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  // Replaces existing content. If the open fails, the write does nothing and the result is false.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace testkit
