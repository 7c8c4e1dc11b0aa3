// Programs inside a compiled program file: packed names and the index.
#include "engine/files/program_index.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "engine/files/icode_container.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

// Fills three groups of five characters and one of four. Five base-40 digits stay below 40^5 =
// 102400000, so a group fits a signed 32-bit number.
constexpr int kPackedLength = 19;
constexpr int kIndexBlockSize = 31;

// The base-40 digit of a character, or -1.
int nameDigit(char c) {
  if (c == ' ') return 0;
  if (c == '_') return 1;
  if (c == '.') return 2;
  if (c >= '0' && c <= '9') return 3 + (c - '0');
  const unsigned char u = static_cast<unsigned char>(c);
  // The test against 128 keeps out accented letters, which isalpha may accept under some locales
  // and which have no digit here.
  if (std::isalpha(u) && u < 128) return 13 + (std::toupper(u) - 'A');
  return -1;
}

// The program's own name: what follows the last "/", ":", "\" or "]".
std::string_view programPart(std::string_view name) {
  const size_t cut = name.find_last_of("/:\\]");
  return cut == std::string_view::npos ? name : name.substr(cut + 1);
}

// The program directory of the file (page-1 entry 6); "NICODE" when the file
// has none.
bool programDirectory(FileLayer& fl, int code, std::vector<DirectoryRecord>& records) {
  std::int32_t start = 0;
  std::int32_t end = 0;
  lookupAddressTable(fl, code, kPage1TablePosition, kEntryProgramDirectory, start, end);
  // A missing table entry means that this is not a compiled program file, so it is reported as
  // such. Other statuses pass through unchanged.
  if (fl.status == status::ATABLE) fl.status.set(status::NICODE);
  if (!fl.status.isBlank()) return false;
  readDirectoryRecords(fl, code, start, end, records);
  return fl.status.isBlank();
}

}  // namespace

void packProgramName(std::string_view name, PackedProgramName& out, platform::StatusWord& status) {
  out.fill(0);
  for (int i = 0; i < kPackedLength; ++i) {
    const char c = i < static_cast<int>(name.size()) ? name[static_cast<size_t>(i)] : ' ';
    const int group = i / 5;
    const int digit = nameDigit(c);
    if (digit < 0) {
      status.set(status::UFANAM);
      continue;  // the group is not multiplied for it
    }
    // For "AB" the first group runs 13, 13 * 40 + 14 = 534, then three blanks multiply it to
    // 21360, 854400 and 34176000. The other groups stay 0. Names that agree in their first 19
    // characters get the same key.
    out[static_cast<size_t>(group)] = out[static_cast<size_t>(group)] * 40 + digit;
  }
}

void sortNameIndex(ProgramIndexBlock* first, std::vector<int>* gaps) {
  // Pointers into the blocks let the sort treat the chain as one array. Only the entries' contents
  // move, never the blocks.
  std::vector<ProgramIndexEntry*> at;
  for (ProgramIndexBlock* b = first; b; b = b->next.get())
    for (int k = 0; k < b->count; ++k) at.push_back(&b->entries[static_cast<size_t>(k)]);
  const int n = static_cast<int>(at.size());
  if (n < 2) return;
  // With n = 10 the list grows to 1, 2, 3, 5, 8, 13 and the passes use the gaps 8, 5, 3, 2 and
  // then 1.
  std::vector<int> fib{1, 2};
  while (fib.back() <= n) fib.push_back(fib[fib.size() - 1] + fib[fib.size() - 2]);
  // The largest g <= n; n < g + its predecessor follows.
  size_t k = fib.size() - 2;
  while (fib[k] > n) --k;
  for (;;) {
    const int g = fib[k];
    if (gaps) gaps->push_back(g);
    bool exchanged = false;
    for (int p = 0; p + g < n; ++p) {
      // Equal keys must not be exchanged, or the passes with gap 1 would never come to an end.
      if (!(at[static_cast<size_t>(p + g)]->name < at[static_cast<size_t>(p)]->name)) continue;
      std::swap(*at[static_cast<size_t>(p)], *at[static_cast<size_t>(p + g)]);
      exchanged = true;
    }
    if (g == 1 && !exchanged) return;
    if (k > 0) --k;
  }
}

// On any failure the entry keeps no index, so a later call starts over from the directory.
void buildProgramIndex(FileLayer& fl, int code) {
  FileCodeEntry& entry = fl.codes[static_cast<size_t>(code)];
  if (entry.programIndex) return;
  std::vector<DirectoryRecord> records;
  if (!programDirectory(fl, code, records)) return;
  std::vector<ProgramIndexEntry> entries;
  for (const DirectoryRecord& r : records) {
    ProgramIndexEntry e;
    packProgramName(r.name, e.name, fl.status);
    if (!fl.status.isBlank()) return;
    e.position = r.tablePosition;
    entries.push_back(e);
  }
  // A chain of full blocks and one last block.
  std::unique_ptr<ProgramIndexBlock> head;
  std::unique_ptr<ProgramIndexBlock>* tail = &head;
  // The test of head makes one empty block for a directory without records, so findProgramInFile
  // always has a block to look at. 70 programs give blocks of 31, 31 and 8.
  for (size_t i = 0; i < entries.size() || !head; i += kIndexBlockSize) {
    *tail = std::make_unique<ProgramIndexBlock>();
    const size_t n = std::min<size_t>(kIndexBlockSize, entries.size() - std::min(i, entries.size()));
    for (size_t j = 0; j < n; ++j) (*tail)->entries[j] = entries[i + j];
    (*tail)->count = static_cast<std::int16_t>(n);
    tail = &(*tail)->next;
  }
  sortNameIndex(head.get());
  entry.programIndex = std::move(head);
}

std::int32_t findProgramInFile(FileLayer& fl, std::string_view name, int code) {
  const std::string_view own = programPart(name);
  buildProgramIndex(fl, code);
  PackedProgramName key;
  if (fl.status.isBlank()) packProgramName(own, key, fl.status);
  std::int32_t position = 0;
  if (fl.status.isBlank()) {
    // Since the sort ran across the whole chain, the last key of a block bounds all keys before
    // it, and one comparison per block finds where to search.
    const ProgramIndexBlock* block = fl.codes[static_cast<size_t>(code)].programIndex.get();
    // The block whose last key is not below the key (else the last block).
    while (block->next && block->count > 0 && key > block->entries[static_cast<size_t>(block->count - 1)].name) {
      block = block->next.get();
    }
    const auto first = block->entries.begin();
    const auto last = first + block->count;
    const auto at = std::lower_bound(first, last, key,
                                     [](const ProgramIndexEntry& e, const PackedProgramName& k) { return e.name < k; });
    if (at != last && at->name == key) position = at->position;
  }
  // Position 0 stands for not found. The error keeps the name as the caller gave it, with any path
  // in front.
  if (position == 0 && fl.status.isBlank()) {
    fl.status.set(status::UFANEX);
    fl.nameInError = std::string(name);
  }
  return position;
}

bool readProgramHeader(FileLayer& fl, int code, std::string& name, std::int32_t& position) {
  name.clear();
  position = 0;
  std::vector<DirectoryRecord> records;
  if (!programDirectory(fl, code, records)) return false;
  if (records.empty()) {
    fl.status.set(status::NICODE);
    return false;
  }
  // This is the first record in the order of the directory, not the first name of the sorted
  // index.
  name = records.front().name;
  position = records.front().tablePosition;
  return true;
}

}  // namespace engine
