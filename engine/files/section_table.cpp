/*
 * Turns an embedded design into a tree of sections and items by reading two sources in step: a
 * table of section records and a stream of item records. readEmbeddedOneUps finds both and places
 * the reader, readNamedSection can then narrow it to one section, and insertReadItems pulls items
 * through readNextItem to build the tree. Between calls the DesignReader holds one record read
 * ahead, the next section's start and a stack of section ends; comparing these positions decides
 * when a section opens or closes. Failures travel in fl.status, which must be tested even when a
 * value came back.
 */
#include "engine/files/section_table.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/files/codepage.h"
#include "engine/files/icode_container.h"
#include "engine/files/item_records.h"
#include "engine/files/page_cache.h"
#include "engine/files/section_bytes.h"
#include "engine/files/stored_images.h"
#include "engine/geometry/item_list.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

constexpr int kRecordsPerPage = kPageSize / kSectionRecordSize;
constexpr int kExternalSectionRecord = 253;
constexpr int kExternalNameKind = 17;
constexpr int kOneUpNameKind = 18;
// Section classes above this base carry a part number: the class less the base.
constexpr std::int16_t kPartNumberClassBase = 2000;

// Position of record k (from 1) of a table of 35-byte records starting at
// start, where a record that would not fit in its page starts the next one.
std::int32_t recordPosition(std::int32_t start, std::int32_t k) {
  const std::int32_t page = start / kPageSize;
  const std::int32_t offset = start % kPageSize;
  // Whole records that fit between start and its page's end. For start 100 that is 924 / 35 = 26,
  // so record 26 is at 975 and record 27 opens the next page at 1024; record 56, 29 further on,
  // opens the page at 2048.
  const std::int32_t firstPage = (kPageSize - offset) / kSectionRecordSize;
  if (k <= firstPage) return start + (k - 1) * kSectionRecordSize;
  const std::int32_t rest = k - firstPage - 1;
  return (page + 1 + rest / kRecordsPerPage) * kPageSize + (rest % kRecordsPerPage) * kSectionRecordSize;
}

std::int32_t be32(const std::uint8_t* p) {
  // Each byte is widened to unsigned before the shift, since shifting a promoted int by 24 could
  // run into its sign bit.
  return static_cast<std::int32_t>((std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) |
                                   (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]});
}
float beFloat(const std::uint8_t* p) {
  const std::uint32_t bits = static_cast<std::uint32_t>(be32(p));
  float value;
  static_assert(sizeof value == sizeof bits);
  // Copying the bits avoids reading an integer through a float pointer, which the language's
  // aliasing rules forbid.
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Reads the next record of the stream as the current one, or makes the
// stream's end the current record start when none is left.
void advanceRecord(FileLayer& fl, ItemStreamState& s) {
  if (fl.workspace.position < s.streamEnd) {
    s.record.start = s.streamEnd;  // kept when only padding is left
    readNextRecord(fl, s);
  } else {
    s.record = StreamRecord{};
    s.record.start = s.streamEnd;
  }
}

// The name of external file n (from 1): from the list of names of section
// 18, else from the 20-byte records of section 13.
std::string externalFileName(FileLayer& fl, WorkspaceFile& file, int n) {
  std::string name;
  const SectionSpan names = file.sections[kEntryExternalSectionNames];
  if (file.hasExternalSectionNames) {
    std::int32_t pos = names.start;
    int index = 0;
    while (pos < names.end && fl.status.isBlank()) {
      std::int16_t slot = 0;
      fetchPage(fl, file.fileCode, pos / kPageSize, slot);
      if (!fl.status.isBlank()) break;
      const std::uint8_t* page = slotBuffer(fl, slot);
      const int offset = pos % kPageSize;
      // A zero byte where a name should begin ends this page's names, so an empty name cannot be
      // stored and does not count towards n.
      if (page[offset] == 0) {  // the rest of the page is empty
        pos = (pos / kPageSize + 1) * kPageSize;
        continue;
      }
      int length = 0;
      while (offset + length < kPageSize && page[offset + length] != 0) ++length;
      if (++index == n) {
        name.assign(reinterpret_cast<const char*>(page + offset), static_cast<size_t>(length));
        break;
      }
      pos += length + 1;
      // A name that fills its page to the end has no zero byte to step over, so the added 1 is
      // rounded away: position 1020 with length 4 gives 1025, taken back to 1024.
      if (offset + length >= kPageSize) pos = (pos / kPageSize) * kPageSize;  // no zero byte: next page
    }
  } else {
    const SectionSpan records = file.sections[kEntryOldExternalSections];
    const std::int32_t pos = records.start + (n - 1) * 20;
    // A number outside the table leaves the name empty without setting a status, as does a record
    // that would cross its page's end.
    if (n >= 1 && pos + 20 <= records.end) {
      std::int16_t slot = 0;
      fetchPage(fl, file.fileCode, pos / kPageSize, slot);
      if (fl.status.isBlank() && pos % kPageSize + 20 <= kPageSize) {
        const std::uint8_t* p = slotBuffer(fl, slot) + pos % kPageSize;
        // The first byte of the record is not part of the name. Trailing blanks go first, then
        // everything from the first zero byte on.
        name.assign(reinterpret_cast<const char*>(p + 1), 19);
        name.resize(name.find_last_not_of(' ') == std::string::npos ? 0 : name.find_last_not_of(' ') + 1);
        if (auto nul = name.find('\0'); nul != std::string::npos) name.resize(nul);
      }
    }
  }
  return name;
}

// Looks up each section's span in the design's address table and keeps it in file. Later steps
// depend on the result: readEmbeddedOneUps takes the section table's span and the format level
// from here.
void storeSectionPositions(FileLayer& fl, WorkspaceFile& file, std::int32_t table) {
  auto look = [&](int entry) {
    SectionSpan& span = file.sections[static_cast<size_t>(entry)];
    // Emptied first, so a span left from a design read earlier cannot pass for one of this design.
    span = SectionSpan{};
    lookupAddressTable(fl, file.fileCode, table, entry, span.start, span.end);
    fl.status.clear();  // a missing section is empty
    return !span.empty();
  };
  for (int entry : {kEntrySectionTable, kEntryOldExternalSections, kEntryCommands, kEntryTextFile,
                    kEntryBridgeSets, kEntryBridgeSets2, kEntryEmbeddedFiles, kEntryAnimations,
                    kEntryDesignStates})
    look(entry);
  file.hasExternalSectionNames = look(kEntryExternalSectionNames) ? 1 : 0;
  // The older mates entry is looked up only when the newer one is empty.
  if (!look(kEntryMates)) look(kEntryMatesOld);
  file.formatLevel = 0;
  // Searched from the newest down, so the highest scene entry present sets the level: the first in
  // the list gives 4, the last gives 1, and none leaves 0.
  const int scenes[] = {kEntryScene4, kEntryScene3, kEntryScene2, kEntryScene1};
  for (int i = 0; i < 4; ++i) {
    if (look(scenes[i])) {
      file.formatLevel = static_cast<std::uint8_t>(4 - i);
      break;
    }
  }
  file.embeddedReadPosition = file.sections[kEntryEmbeddedFiles].start;
}

// Puts the stream cursor on the design's first record and the section
// table on its first record.
void startReading(FileLayer& fl, DesignReader& r, std::int32_t tableStart, std::int32_t tableEnd) {
  ItemStreamState& s = r.stream;
  r.table = SectionSpan{tableStart, tableEnd};
  r.tableRecords = sectionRecordCount(tableStart, tableEnd);
  s.sectionCount = 0;
  s.depth = 0;
  r.nextSectionStart = 0;
  if (tableEnd > tableStart) {
    // A table that runs past the file's end is damaged even where no record
    // lies past it: the page of its last byte must be in the file.
    std::int16_t slot = 0;
    fetchPage(fl, s.file.code, (tableEnd - 1) / kPageSize, slot);
    if (!fl.status.isBlank()) return;
  }
  if (r.tableRecords > 0) {
    // readNextItem opens a section when the stream reaches nextSectionStart, so the first record's
    // start must be known before any item is read.
    SectionRecordFields first;
    if (!readSectionRecord(fl, s.file.code, tableStart, 1, first)) return;
    r.nextSectionStart = first.start;
  }
  if (s.streamStart < s.streamEnd) {
    if (!seekCursor(fl, s.streamStart)) return;
    // Reads one record ahead: readNextItem compares the start of this waiting record with the
    // section starts and ends before it builds anything from it.
    advanceRecord(fl, s);
  } else {
    s.record = StreamRecord{};
    s.record.start = s.streamStart;
  }
  s.itemNumber = 0;
  s.previousNumber = 0;
}

bool sectionFollows(const DesignReader& r) { return r.stream.sectionCount < r.tableRecords; }

// Whether the reading ended with a section of the design never met: the
// table holds a further record, whose start no record of the stream had.
// A reading narrowed to a named section leaves the records after it; only
// a deeper one, a section inside it, is lost.
bool sectionsLost(FileLayer& fl, const WorkspaceFile& file, const DesignReader& r) {
  if (!sectionFollows(r)) return false;
  // An unchanged table start means the whole design was being read, so any record left over counts
  // as lost. readNamedSection moves the start, and then the levels decide: under a section of
  // level 2, a next record of level 3 is lost, while one of level 2 is merely a neighbour.
  if (r.table.start == file.sections[kEntrySectionTable].start) return true;
  SectionRecordFields top, next;
  if (!readSectionRecord(fl, file.fileCode, r.table.start, 1, top) ||
      !readSectionRecord(fl, file.fileCode, r.table.start, r.stream.sectionCount + 1, next))
    return false;
  return next.level > top.level;
}

// Length of the path up to its first blank or control character. The unsigned cast keeps bytes
// from 128 up as name characters where char is signed.
int nameLength(const std::string& path) {
  int n = 0;
  while (n < static_cast<int>(path.size()) && static_cast<unsigned char>(path[static_cast<size_t>(n)]) > ' ') ++n;
  return n;
}

// Brings a name to the fixed 10 characters of a section record so the two can be compared whole;
// longer text is cut, shorter text is filled with blanks.
std::array<char, 10> paddedName(const std::string& text) {
  std::array<char, 10> name;
  name.fill(' ');
  std::copy_n(text.begin(), std::min<size_t>(text.size(), name.size()), name.begin());
  return name;
}

}  // namespace

// Counts by the same paging rule as recordPosition, so numbers from 1 to this count are valid
// there. For start 100 and end 1094 the first page gives 924 / 35 = 26 and the other 70 bytes give
// 2, in all 28. A start of 0 or less means no table.
std::int32_t sectionRecordCount(std::int32_t start, std::int32_t end) {
  if (start <= 0 || end <= start) return 0;
  std::int32_t count = 0;
  // Whole pages hold 29 records; count the first page, then the rest.
  const std::int32_t firstEnd = std::min<std::int32_t>(end, (start / kPageSize + 1) * kPageSize);
  count += (firstEnd - start) / kSectionRecordSize;
  if (end > firstEnd) {
    const std::int32_t rest = end - firstEnd;
    count += (rest / kPageSize) * kRecordsPerPage + std::min<std::int32_t>((rest % kPageSize) / kSectionRecordSize, kRecordsPerPage);
  }
  return count;
}

// Decodes one record: level in byte 0, the name in the next 10, four big-endian floats for the box
// from byte 11, then start and end from bytes 27 and 31, 35 bytes in all. k is not checked against
// the table's size, so callers must do that; on failure out is left as it was.
bool readSectionRecord(FileLayer& fl, int code, std::int32_t tableStart, std::int32_t k, SectionRecordFields& out) {
  const std::int32_t pos = recordPosition(tableStart, k);
  std::int16_t slot = 0;
  fetchPage(fl, code, pos / kPageSize, slot);
  if (!fl.status.isBlank()) return false;
  const std::uint8_t* p = slotBuffer(fl, slot) + pos % kPageSize;
  out.level = p[0];
  std::copy_n(reinterpret_cast<const char*>(p + 1), 10, out.name.begin());
  out.box.xmin = beFloat(p + 11);
  out.box.xmax = beFloat(p + 15);
  out.box.ymin = beFloat(p + 19);
  out.box.ymax = beFloat(p + 23);
  out.start = be32(p + 27);
  out.end = be32(p + 31);
  return true;
}

void readDesignDirectory(FileLayer& fl, int code, std::int32_t start, std::int32_t end, RestoreOptions& options,
                         const CodePageConverter& converter) {
  std::vector<DirectoryRecord> records;
  readDirectoryRecords(fl, code, start, end, records);
  options.oneUps.clear();
  // The list holds 100 one-ups; further entries of a larger directory are
  // not offered.
  for (size_t i = 1; i < records.size() && options.oneUps.size() < static_cast<size_t>(kMaxOneUps); ++i) {
    OneUpDesign one;
    convertText(converter, one.name, records[i].name, kOneUpNameKind, static_cast<std::int32_t>(i), 0);
    one.tablePosition = records[i].tablePosition;
    options.oneUps.push_back(std::move(one));
  }
  options.oneUpCount = static_cast<std::int32_t>(options.oneUps.size());
}

// Returns 0 only when the requested one-up is not in the list. A failed read also returns 1, with
// the status set, so a caller has to test both.
int readEmbeddedOneUps(FileLayer& fl, WorkspaceFile& file, DesignReader& reader, RestoreOptions* options,
                       const CodePageConverter& converter) {
  ItemStreamState& s = reader.stream;
  std::int32_t dirStart = 0, dirEnd = 0;
  lookupAddressTable(fl, file.fileCode, kPage1TablePosition, kEntryDesignDirectory, dirStart, dirEnd);
  if (!fl.status.isBlank()) return 1;
  // Unless a one-up is named, the design's address table is the one that begins right where the
  // directory ends.
  std::int32_t table = dirEnd;
  if (options && !options->designName.empty()) {
    // The search uses the list an earlier call filled; with a name given, the directory is not
    // read here.
    auto it = std::find_if(options->oneUps.begin(), options->oneUps.end(),
                           [&](const OneUpDesign& d) { return d.name == options->designName; });
    if (it == options->oneUps.end()) return 0;
    table = it->tablePosition;
  } else if (options) {
    readDesignDirectory(fl, file.fileCode, dirStart, dirEnd, *options, converter);
    if (!fl.status.isBlank()) return 1;
  }
  if (!startDesignItemStream(fl, file, s, table)) return 1;
  // Must come before startReading, which needs the section table's span found here.
  storeSectionPositions(fl, file, table);
  s.file.formatLevel = file.formatLevel;
  const SectionSpan sections = file.sections[kEntrySectionTable];
  startReading(fl, reader, sections.start, sections.end);
  return 1;
}

void readSectionHeader(SectionItem& section, FileLayer& fl, WorkspaceFile& file, DesignReader& r,
                       const CodePageConverter& converter) {
  ItemStreamState& s = r.stream;
  SectionRecordFields rec;
  const std::int32_t k = s.sectionCount + 1;
  // The record counts as used before it is read, so sectionFollows below already speaks of the
  // record after this one.
  s.sectionCount = k;
  if (!readSectionRecord(fl, file.fileCode, r.table.start, k, rec)) return;
  // Tested before the push, so depth stays within kMaxSectionDepth and the write to endStack stays
  // within the depths it is meant for.
  if (s.depth >= kMaxSectionDepth) {
    fl.status.set(status::SECERR);
    return;
  }
  ++s.depth;
  // The end goes in at the new depth, counting from 1, where readNextItem looks for it to close
  // this section.
  r.endStack[static_cast<size_t>(s.depth)] = rec.end;
  section.name = rec.name;
  section.box = rec.box;
  section.number = s.itemNumber;
  s.previousNumber = 0;
  r.nextSectionStart = 0;
  if (sectionFollows(r)) {
    SectionRecordFields next;
    if (!readSectionRecord(fl, file.fileCode, r.table.start, k + 1, next)) return;
    r.nextSectionStart = next.start;
  }
  std::int16_t sectionClass = s.sectionClass;
  // An external section shows itself by the record waiting at its start. The test against the
  // stream's end keeps the placeholder left by advanceRecord from being taken for a real record.
  if (s.record.type == kExternalSectionRecord && s.record.start != s.streamEnd) {
    const StreamRecord& x = s.record;
    section.external = 1;
    section.placement = Transform2D{x.f[0], x.f[1], x.f[2], x.f[3], x.f[4], x.f[5]};
    std::string raw;
    const int n = x.n[0];
    // Class 2007, for example, gives the name -PartNumber-7, part number 7 and a type code of 0.
    // Class 2000 itself is not above the base and takes its name from the file's list.
    if (sectionClass > kPartNumberClassBase) {
      char text[32];
      std::snprintf(text, sizeof text, "-PartNumber-%d", sectionClass - kPartNumberClassBase);
      raw = text;
      section.partNumber = static_cast<std::int16_t>(sectionClass - kPartNumberClassBase);
      sectionClass = 0;
    } else {
      raw = externalFileName(fl, file, n);
      if (!fl.status.isBlank()) return;
    }
    std::string name;
    convertText(converter, name, raw, kExternalNameKind, n, 0);
    // One place is kept for the closing zero, so a longer name is cut to fit.
    const size_t length = std::min(name.size(), section.fileName.size() - 1);
    std::copy_n(name.begin(), length, section.fileName.begin());
    section.fileName[length] = '\0';
    // The external record is used up here; left waiting, it would be handed to buildItemFromRecord
    // as an item of the section.
    advanceRecord(fl, s);
  } else {
    section.external = 0;
    section.marginMode = s.marginMode;
    section.margin = s.width;
    // The box from the table is kept only for external sections; one whose items are in this
    // stream starts out empty.
    section.box = emptyBox();
  }
  section.typeCode = sectionClass;
  // Comes last because the class, margin mode and width above are still read from the stream
  // state.
  resetSectionAttributes(s);
}

// Gives the next section, end or plain item; records that make no item are passed over. False with
// a blank status is the normal end. True can come with a status already set, when a section header
// or the read ahead failed, and the caller then still has the item to free.
bool readNextItem(Item** out, FileLayer& fl, WorkspaceFile& file, DesignReader& r,
                  const CodePageConverter& converter) {
  *out = nullptr;
  ItemStreamState& s = r.stream;
  while (fl.status.isBlank()) {
    if (imageReadInterrupted()) {  // the user's interrupt request
      fl.status.set(status::ZZSTOP);
      break;
    }
    const std::int32_t at = s.record.start;
    // Opening is tested before closing, so a section without records still appears: with start and
    // end both at 5000, this call opens it and the next one closes it.
    if (sectionFollows(r) && at == r.nextSectionStart) {
      SectionItem* section = newSectionItem();
      readSectionHeader(*section, fl, file, r, converter);
      *out = section;
      return true;
    }
    const std::int32_t sectionEnd = r.endStack[static_cast<size_t>(s.depth)];
    // One level closes per call, so a stream that stops at depth 3 yields three End items on three
    // calls, and each opened section gets its End.
    if (s.depth > 0 && (at == sectionEnd || at >= s.streamEnd)) {
      // A section whose end lies elsewhere is closed where the stream ends:
      // the stream ended early or the end was passed over, so the design is
      // read in part, with the damage noted for the end of the load.
      if (at != sectionEnd) engineStatus().pendingStatusCode.set(status::NICODW);
      Item* end = nullptr;
      newItem(&end, static_cast<std::int32_t>(ItemKind::End));
      --s.depth;
      s.previousNumber = 0;
      *out = end;
      return true;
    }
    if (at >= s.streamEnd) return false;
    Item* item = nullptr;
    const bool made = buildItemFromRecord(&item, fl, s, converter);
    if (fl.status.isBlank()) advanceRecord(fl, s);
    if (made) {
      *out = item;
      return true;
    }
  }
  return false;
}

// Gives the section's entries new evenly spaced numbers from 100 up and returns the number after
// the last one given. Three entries at step 100 become 100, 200 and 300, and the result is 400. An
// empty section returns 100; when even step 1 does not fit, nothing changes and the number passed
// in comes back.
std::int16_t renumberSectionEntries(ItemTreeNode* section, std::int16_t number) {
  // The numbers are gathered first because detaching entries would change the section while it is
  // being walked.
  std::vector<std::int16_t> numbers;
  forEachEntry(section, [&](const SectionEntry& entry) { numbers.push_back(entry.number()); });
  const int n = static_cast<int>(numbers.size());
  int step = 0;
  // Takes the widest step whose last number is still within the limit.
  for (int candidate : {100, 10, 5, 2, 1}) {
    if (100 + (n - 1) * candidate <= kLastItemNumber) {
      step = candidate;
      break;
    }
  }
  if (n == 0) return 100;
  if (step == 0) return number;
  // Every entry comes out of the section, then goes back under its new number.
  std::vector<ItemTreeNode*> entries;
  // All entries leave before any returns; otherwise an entry moving from 50 to 100 could meet
  // another still holding 100.
  for (std::int16_t k : numbers)
    if (ItemTreeNode* entry = detachEntry(section, k)) entries.push_back(entry);
  int next = 100;
  for (ItemTreeNode* e : entries) {
    renumberDetachedEntry(e, static_cast<std::int16_t>(next));
    insertItemNode(e, section);
    next += step;
  }
  return static_cast<std::int16_t>(next);
}

ItemTreeNode* insertReadItems(EngineContext* workspace, FileLayer& fl, WorkspaceFile& file, DesignReader& r,
                              const CodePageConverter& converter, bool& hasTexts) {
  hasTexts = false;
  Item* first = nullptr;
  // The tree needs a section as its root; anything else is damage, unless the read itself already
  // set a more exact status.
  if (!readNextItem(&first, fl, file, r, converter) || first->kind != ItemKind::Section) {
    freeItem(&first);
    if (fl.status.isBlank()) fl.status.set(status::NICODW);
    return nullptr;
  }
  ItemTreeNode* top = makeItemNode(workspace, first);
  ItemTreeNode* p = top;
  // The top section is already open, so the loop ends when its own End brings this to 0.
  int depth = 1;
  // Depth of the section where a text was first met, or 0 when no such section is open.
  int textLevel = 0;
  bool renumberPending = false;
  // Items read for the current section and not yet inserted: a run of
  // ascending numbers is built into the section's tree at once, before
  // anything else looks at or changes the section.
  std::vector<Item*> run;
  auto flushRun = [&] {
    insertItemRunInSection(workspace, run.data(), static_cast<int>(run.size()), p);
    run.clear();
  };
  while (depth > 0 && fl.status.isBlank()) {
    Item* item = nullptr;
    if (!readNextItem(&item, fl, file, r, converter)) break;
    // An item can arrive together with a failure; it is not in the tree yet, so it has to be freed
    // here.
    if (!fl.status.isBlank()) {
      freeItem(&item);
      break;
    }
    if (SectionItem* section = asSection(item)) {
      // The checks below look at the tree, so waiting items must be in it first or their numbers
      // would go unseen.
      flushRun();
      const std::int16_t last = lastItemNumber(p);
      bool moved = false;
      // A number already taken, or any section after an out-of-range item, moves behind the last
      // entry: with 300 last, it becomes 301. Past the limit, the whole section is renumbered to
      // make room.
      if (renumberPending || hasEntry(p, section->number)) {
        moved = true;
        int number = last + 1;
        if (number > kLastItemNumber) number = renumberSectionEntries(p, static_cast<std::int16_t>(number));
        section->number = static_cast<std::int16_t>(number);
      }
      if (!moved && last > 0 && section->number > last) {
        ItemTreeNode* previous = findSectionNode(p, last);
        // Two neighbouring sections of the same name would be ambiguous, so the later one gets a
        // unique name. The status code is cleared afterwards so that the renaming leaves no trace
        // of an error.
        if (previous && previous->record->name == section->name) {
          SectionCursor cursor;
          cursor.workspace = workspace;
          cursor.section = p;
          SectionName name = section->name;
          uniqueSectionName(1, cursor, &name);
          engineStatus().statusCode.clear();
          section->name = name;
        }
      }
      ItemTreeNode* node = nullptr;
      insertItemInSection(workspace, section, p, &node);
      if (!node) break;  // cannot happen for a section node of its own
      p = node;
      ++depth;
      renumberPending = false;
    } else if (item->kind == ItemKind::End) {
      flushRun();
      freeItem(&item);
      // Boxes of sections holding text, and of those closed inside them, are emptied. With text
      // first met at depth 2, a section closing at depth 3 loses its box and the mark stays;
      // closing depth 2 empties that box too and clears the mark, so depth 1 is not affected by
      // it.
      if (textLevel > 0) p->box = emptyBox();
      ItemTreeNode* parent = p->record ? p->record->parentSection : nullptr;
      if (parent) renumberPending = false;
      --depth;
      if (textLevel > 0 && depth < textLevel) textLevel = 0;
      // The top section has no parent, so p stays on it while depth falls to 0.
      if (parent) p = parent;
    } else if (item->number < kFirstItemNumber || item->number > kLastItemNumber) {
      freeItem(&item);
      // The item is dropped, and the next section met in this one is then numbered behind the last
      // entry instead of by its own number.
      renumberPending = true;
    } else {
      if (item->kind == ItemKind::Text && textLevel == 0) {
        hasTexts = true;
        textLevel = depth;
      }
      // A run must rise strictly. After 100 and 200, a 150 or a second 200 sends the first two
      // into the tree and starts a new run.
      if (!run.empty() && item->number <= run.back()->number) flushRun();
      run.push_back(item);
    }
  }
  // Runs after a failure as well, so items read before it belong to the returned tree and are
  // freed with it.
  flushRun();
  // A section the stream never reached would leave its items in its parent.
  if (fl.status.isBlank() && sectionsLost(fl, file, r)) fl.status.set(status::NICODW);
  return top;
}

// Narrows the reader to the section a path names, so that insertReadItems then builds that section
// as if it were the whole design. It is called on a reader readEmbeddedOneUps has placed. A path
// without a colon changes nothing but the emptied image list.
void readNamedSection(const std::string& path, FileLayer& fl, WorkspaceFile& file, DesignReader& r,
                      RestoreOptions* options, const CodePageConverter& converter, Item** images) {
  freeItemList(images);
  const int length = nameLength(path);
  if (length <= 1) return;
  // The names after the first colon, each searched one level deeper.
  std::vector<std::string> names;
  {
    const std::string text = path.substr(0, static_cast<size_t>(length));
    size_t colon = text.find(':');
    while (colon != std::string::npos) {
      const size_t next = text.find(':', colon + 1);
      names.push_back(text.substr(colon + 1, next == std::string::npos ? std::string::npos : next - colon - 1));
      colon = next;
    }
  }
  if (names.empty()) return;
  ItemStreamState& s = r.stream;
  SectionRecordFields rec;
  // Record 1 is the design's own top section, so the search starts behind it, at level 2 for the
  // first name.
  std::int32_t k = 2;
  std::int32_t found = 0;
  for (size_t level = 0; level < names.size() && !found; ++level) {
    const auto wanted = paddedName(names[level]);
    const int searched = static_cast<int>(level) + 2;
    bool matched = false;
    for (; k <= r.tableRecords; ++k) {
      if (!readSectionRecord(fl, file.fileCode, r.table.start, k, rec)) return;
      // Deeper records lie inside a section that did not match and are skipped; a shallower one
      // means the enclosing section is over, so the name is not there. For A:B:C, B is sought at
      // level 2 and C at level 3 among the records right after B.
      if (rec.level > searched) continue;
      if (rec.level < searched) break;
      if (rec.name == wanted) {
        matched = true;
        break;
      }
    }
    if (!matched) {
      fl.status.set(status::USNNOT);
      return;
    }
    if (level + 1 == names.size()) found = k;
    // k goes on from the match, so the next name is looked for inside that section only.
    ++k;
  }
  const std::int32_t start = rec.start;
  const std::int32_t end = rec.end;

  // The images before the section, for the section's images to share.
  Item* tail = nullptr;
  // Goes through readNextItem like a normal load, which also opens and closes sections on the way;
  // that is why the reader has to be placed afresh afterwards.
  while (fl.status.isBlank() && s.record.start < start && s.record.start < s.streamEnd) {
    Item* item = nullptr;
    if (!readNextItem(&item, fl, file, r, converter)) break;
    if (item->kind == ItemKind::Image) {
      appendWithTail(item, images, &tail);
    } else {
      freeItem(&item);
    }
  }
  if (!fl.status.isBlank()) return;
  fl.status.clear();

  // Back on the design's start, keeping what the images read so far need.
  const std::uint8_t level = file.formatLevel;
  const std::int16_t imageCount = s.imageCount;
  const std::int32_t imageData = s.imageDataPosition, imageEnd = s.imageDataEnd, imageRead = file.imageReadPosition;
  RestoreOptions keep;
  if (options) keep = *options;
  const int placed = readEmbeddedOneUps(fl, file, r, options ? &keep : nullptr, converter);
  if (options) *options = keep;
  file.formatLevel = level;
  s.file.formatLevel = level;
  s.imageCount = imageCount;
  s.imageDataPosition = imageData;
  s.imageDataEnd = imageEnd;
  file.imageReadPosition = imageRead;
  if (!placed || !fl.status.isBlank()) return;

  // The named section becomes the design.
  s.streamStart = start;
  s.streamEnd = end;
  const std::int32_t recordAt = recordPosition(r.table.start, found);
  // The found record becomes record 1 of a shorter table. Counting from it works because
  // recordPosition accepts any record's position as a start: record 27 of a table at 100 gives a
  // table at 1024.
  r.table = SectionSpan{recordAt, r.table.end};
  r.tableRecords = sectionRecordCount(recordAt, r.table.end);
  s.sectionCount = 0;
  s.depth = 0;
  // Matches the first record's start, so the first item readNextItem returns is the named section
  // itself, as insertReadItems requires.
  r.nextSectionStart = start;
  if (start < end) {
    if (!seekCursor(fl, start)) return;
    advanceRecord(fl, s);
  } else {
    s.record = StreamRecord{};
    // For an empty section, end equals start, so the section is still opened and then closed at
    // once.
    s.record.start = end;
  }
  s.itemNumber = 0;
  s.previousNumber = 0;
}

}  // namespace engine
