#pragma once
// Writer of a stored design's nesting for tests: the item stream with the
// sections marked in it, and the section table (entry 12) whose 35-byte
// records give each section's level, name, box and its start and end in the
// stream, in the order the sections start. External sections start with a
// section-reference record and take their file names from entry 18.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "testkit/icode_writer.h"
#include "testkit/item_stream_writer.h"

namespace testkit {

class DesignWriter {
 public:
  // The top section (level 1) starts where the stream starts.
  explicit DesignWriter(const std::string& topName = "", int formatKind = 1100);

  // Records of the stream go here, between the section marks.
  ItemStreamBuilder& items() { return items_; }
  // Items take the number given and each the next hundred after it.
  DesignWriter& number(int hundredths);
  // Opens a section numbered in its parent: a number record, then the
  // section's start (a negative number writes no number record, so the
  // section starts where the stream stands). The box is (xmin, xmax, ymin,
  // ymax).
  DesignWriter& open(const std::string& name, int number, std::array<float, 4> box = {0, 0, 0, 0});
  // Opens an external section: its first record refers to external file
  // fileRef (from 1) placed by (ox, oy, a, b, c, d).
  DesignWriter& openExternal(const std::string& name, int number, int fileRef,
                             std::array<float, 6> placement = {0, 0, 1, 0, 0, 1});
  // Ends the innermost open section here.
  DesignWriter& close();
  // The names of the external files (entry 18).
  DesignWriter& externalNames(std::vector<std::string> names);
  // Changes the written level, end or start of section record k (from 1)
  // to make faulty tables; an end or start of -1 leaves it as laid out.
  DesignWriter& overrideRecord(int k, int level, std::int32_t end = -1, std::int32_t start = -1);

  // The stream (11), the section table (12) and the names (18) when given.
  // Sections still open end where the stream ends.
  std::vector<SectionSpec> sections() const;

  struct Entry {
    int level = 0;
    std::string name;
    std::array<float, 4> box{};
    int startMark = -1;
    int endMark = -1;
    int levelOverride = -1;
    std::int32_t endOverride = -1;
    std::int32_t startOverride = -1;
  };
  struct Layout {
    std::vector<std::int32_t> marks;  // writer positions where sections start or end
    std::int32_t streamEnd = 0;
  };

 private:
  int mark();
  ItemStreamBuilder items_;
  std::vector<Entry> entries_;
  std::vector<int> open_;  // indexes into entries_
  std::vector<std::string> names_;
  std::shared_ptr<Layout> layout_ = std::make_shared<Layout>();
};

// A workspace of one main design holding the sections of a DesignWriter
// (and any further sections).
std::vector<std::uint8_t> writeDesignWorkspace(const DesignWriter& design,
                                               std::vector<SectionSpec> more = {});

}  // namespace testkit
