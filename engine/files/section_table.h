#pragma once
// The nesting of a stored design. Its item stream is flat; the section
// table (entry 12 of the design's address table) holds one 35-byte record
// per section, in the order the sections start in the stream: level, name,
// box and the start and end positions of the section in the stream. The
// reader here merges the two into items with SECTION and END items around
// each section's contents, builds the workspace's section tree from them,
// narrows the reading to one named section, and places the reader on the
// main design or on an embedded one-up design of the file.
//
// Status words: "ZZSTOP" the user interrupted the reading; "SECERR" sections nested deeper than 54 levels; "USNNOT" a
// section path the table does not hold; "NICODW" a design whose stream does
// not open with its top section, or whose table holds a section that no
// record of the stream starts; "UIFEOF" a table that runs past the file's
// end.
#include <array>
#include <cstdint>
#include <string>

#include "engine/base/bounding_box.h"
#include "engine/files/item_stream.h"
#include "engine/files/workspace_file.h"

namespace engine {

struct CodePageConverter;
struct EngineContext;
struct Item;
struct ItemTreeNode;
struct SectionItem;

inline constexpr int kMaxSectionDepth = 54;
inline constexpr int kSectionRecordSize = 35;

// One record of the section table.
struct SectionRecordFields {
  int level = 0;
  std::array<char, 10> name{};
  BoundingBox box;
  std::int32_t start = 0;
  std::int32_t end = 0;
};

// The reading state of one design: the item-stream attributes and the
// nesting of its sections.
struct DesignReader {
  ItemStreamState stream;
  std::array<std::int32_t, kMaxSectionDepth + 1> endStack{};  // by depth
  std::int32_t nextSectionStart = 0;  // 0 when no section remains
  SectionSpan table;                  // the section table still to read
  std::int32_t tableRecords = 0;      // records in `table`
};

// Record k (from 1) of the section table starting at tableStart; records
// never cross a page end. False when the page could not be fetched.
bool readSectionRecord(FileLayer& fl, int code, std::int32_t tableStart, std::int32_t k,
                       SectionRecordFields& out);
// How many records the table between start and end holds.
std::int32_t sectionRecordCount(std::int32_t start, std::int32_t end);

// Places the reader on the design the options ask for (the main design when
// they name none or are null) and stores the positions of its sections in
// the file. With options naming no design, their list of one-ups is filled
// from the design directory. 0 when the requested one-up is not in it.
int readEmbeddedOneUps(FileLayer& fl, WorkspaceFile& file, DesignReader& reader,
                       RestoreOptions* options, const CodePageConverter& converter);
// Fills the options' one-ups from the design directory between start and
// end: every entry after the first (the main design), at most 100.
void readDesignDirectory(FileLayer& fl, int code, std::int32_t start, std::int32_t end,
                         RestoreOptions& options, const CodePageConverter& converter);

// The next item of the design in stream order, SECTION and END items
// included; false with *out null at the end of the design or on a status.
// Sections still open where the stream ends are closed by END items there.
bool readNextItem(Item** out, FileLayer& fl, WorkspaceFile& file, DesignReader& reader,
                  const CodePageConverter& converter);
// Fills a SECTION item from the next record of the section table.
void readSectionHeader(SectionItem& section, FileLayer& fl, WorkspaceFile& file, DesignReader& reader,
                       const CodePageConverter& converter);

// Reads every item of the design (or of the named section the reader was
// narrowed to) into a new section tree and returns its top section node
// (null when the stream does not open with a section). hasTexts tells
// whether texts were met, whose sections' boxes were left empty to be
// computed again once the file is closed.
ItemTreeNode* insertReadItems(EngineContext* workspace, FileLayer& fl, WorkspaceFile& file,
                              DesignReader& reader, const CodePageConverter& converter, bool& hasTexts);

// Narrows the reader to the section the path names (":A:B" names B inside
// A inside the top section). The images met before the section go to the
// images list (a chain of items the caller frees), so that the section's
// own images can share them. "USNNOT" when the table has no such section.
void readNamedSection(const std::string& path, FileLayer& fl, WorkspaceFile& file, DesignReader& reader,
                      RestoreOptions* options, const CodePageConverter& converter, Item** images);

// Numbers the entries of a section again from 100 with the largest step of
// 100, 10, 5, 2 or 1 that keeps them at or below 30000, and returns the next
// free number; with too many entries the number given comes back unchanged.
std::int16_t renumberSectionEntries(ItemTreeNode* section, std::int16_t number);

}  // namespace engine
