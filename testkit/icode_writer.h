#pragma once
// Writer of "I-code " container files for tests: native workspace files and
// compiled programs, which the viewer itself only reads. Files are pages of
// 1024 bytes with big-endian numbers; positions are page * 1024 + offset with
// pages from 1. Page 1 holds the tag "I-code ", three bytes, the format
// version and kind, then the page-1 address table from byte 14.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace testkit {

inline constexpr int kPageSize = 1024;

struct AddressEntry {
  std::int16_t number = 0;
  std::int32_t start = 0;
  std::int32_t end = 0;
};

// Page-aware byte writer. Records (address tables, directory records, items)
// never cross a page end: one that does not fit leaves the rest of the page
// zero and starts the next page. Runs of plain bytes run on over page ends.
class IcodeWriter {
 public:
  IcodeWriter();

  // The next free position.
  std::int32_t position() const { return position_; }
  // Moves to offset 0 of the next page (nothing when already there).
  void nextPage();
  // Places a record; returns its start position.
  std::int32_t placeRecord(std::span<const std::uint8_t> bytes);
  std::int32_t reserveRecord(int length);
  // Places a run of bytes; returns its start position.
  std::int32_t placeRun(std::span<const std::uint8_t> bytes);
  // An address table (entries, then a zero word) as one record.
  std::int32_t placeAddressTable(const std::vector<AddressEntry>& entries);
  std::int32_t reserveAddressTable(std::size_t entries);
  void writeAddressTable(std::int32_t position, const std::vector<AddressEntry>& entries);

  // Numbers and bytes at a position (the file grows as needed).
  void put8(std::int32_t position, std::uint8_t value);
  void put16(std::int32_t position, std::int16_t value);
  void put32(std::int32_t position, std::int32_t value);
  void putFloat(std::int32_t position, float value);
  void putBytes(std::int32_t position, std::span<const std::uint8_t> bytes);
  // The byte at a position (0 past what was written).
  std::uint8_t get8(std::int32_t position) const;

  // Page-1 header fields.
  void setTag(std::string_view sevenBytes);
  void setPlatformBytes(std::string_view threeBytes);  // bytes 7..9 ("AIX" in old files)
  void setVersion(std::int16_t version);
  void setKind(std::int16_t kind);

  // The file: whole pages unless truncated by the caller.
  std::vector<std::uint8_t> bytes() const;

 private:
  void ensure(std::int32_t position, std::size_t length);
  std::vector<std::uint8_t> data_;
  std::int32_t position_;
};

// One section of a design: the entry number and what writes its bytes at the
// writer's position. The section spans from where writing starts to where it
// ends.
struct SectionSpec {
  std::int16_t entry = 0;
  std::function<void(IcodeWriter&)> write;
};
// A section of plain bytes written as a run.
SectionSpec byteSection(std::int16_t entry, std::vector<std::uint8_t> bytes);
// A section of the given entry with nothing in it (start == end).
SectionSpec emptySection(std::int16_t entry);

struct DesignSpec {
  std::string name;                     // the main design's name may be empty
  std::vector<SectionSpec> sections;    // in the order they are written
  std::vector<AddressEntry> extraEntries;  // entries with explicit positions
};

inline constexpr std::int16_t kCurrentVersion = 29070;
inline constexpr std::int16_t kCurrentKind = 1100;

// A container of designs: the page-1 table starts with the directory entry
// (15 for workspaces, 6 for compiled programs), followed by page-1 sections
// (such as 19); the directory records name each design and its address
// table; the directory ends where the first design's table starts.
struct ContainerSpec {
  std::int16_t version = kCurrentVersion;
  std::int16_t kind = kCurrentKind;
  std::string platformBytes;  // bytes 7..9, zero when empty
  std::int16_t directoryEntry = 15;
  std::vector<SectionSpec> page1Sections;
  std::vector<DesignSpec> designs;  // the first is the main design
  // Called after the layout with the writer, to change bytes anywhere.
  std::function<void(IcodeWriter&)> patch;
};

std::vector<std::uint8_t> writeContainer(const ContainerSpec& spec);

// A workspace of one main design with the given sections.
std::vector<std::uint8_t> writeWorkspace(std::vector<SectionSpec> sections,
                                         std::int16_t kind = kCurrentKind,
                                         std::int16_t version = kCurrentVersion);

// Writes bytes to a file; false on failure.
bool writeFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace testkit
