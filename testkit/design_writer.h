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
  // fileRef (from 1) placed by (ox, oy, a, b, c, d); the box is the placed
  // content's, as the section table keeps it.
  DesignWriter& openExternal(const std::string& name, int number, int fileRef,
                             std::array<float, 6> placement = {0, 0, 1, 0, 0, 1},
                             std::array<float, 4> box = {0, 0, 0, 0});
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

// One stored variable of a design's variables section (entry 14): a name
// part ("WIDTH", "NAME$", "TYPES."), a value by its kind, and a group's
// members, which are written in ascending key order.
struct StoredVariable {
  std::string name;
  float number = 0.0f;
  std::string text;
  std::vector<StoredVariable> members;
};
StoredVariable numberVariable(const std::string& name, float value);
StoredVariable textVariable(const std::string& name, const std::string& text);
StoredVariable groupVariable(const std::string& name, std::vector<StoredVariable> members);

// One record of the variables section (name word from packedNamePart), then a float, a counted
// text (at most 255 characters) or a member count.
std::vector<std::uint8_t> numberRecord(std::int32_t word, float value);
std::vector<std::uint8_t> textRecord(std::int32_t word, const std::string& piece);
std::vector<std::uint8_t> groupRecord(std::int32_t word, std::int16_t members);

// The variables section of the given top-level variables, records in the
// order given (the reader sorts the top level). A text over 255 characters
// is written as several records of the same name; each piece after the
// first counts as a member of a top-level group holding it.
SectionSpec variablesSection(const std::vector<StoredVariable>& variables);
// The variables section every design the program saves carries: its grain
// ("GRAIN" 1) and its side ("SIDE" 1, outside up), as the start-up defaults
// give them; with them an opened design is not asked for its side and grain.
SectionSpec nativeDesignVariables();
// A variables section of records placed as they stand.
SectionSpec variableRecordsSection(std::vector<std::vector<std::uint8_t>> records);

// The stored command lines (entry 17): a kind byte, a 16-bit length and the
// text each, then a zero kind byte.
struct StoredCommand {
  int kind = 1;
  std::string text;
};
SectionSpec storedCommandsSection(const std::vector<StoredCommand>& lines);
// The stored text file (entry 20): a 16-bit length and the text each.
SectionSpec storedTextSection(const std::vector<std::string>& lines);

// A workspace of one main design holding the sections of a DesignWriter
// (and any further sections). Without a variables section among them an
// empty one is added: every design carries entry 14.
std::vector<std::uint8_t> writeDesignWorkspace(const DesignWriter& design,
                                               std::vector<SectionSpec> more = {});

}  // namespace testkit
