/*
 * Turns file-type codes into the string ids, filter text and proposed file names that a prompt
 * needs. One constant table maps a code to its description and pattern strings, and both the
 * per-code filter entry and the save name look codes up through it. The append functions extend
 * the caller's filter, count and code list together, so lists that start in step stay in step and
 * an entry's position also finds its code.
 */
#include "ui/documents/file_types.h"

#include <cctype>

#include "ui/documents/doc_support.h"

namespace documents {

namespace {

struct FileTypeRow {
  zfileextcode code;
  pal::UINT description;
  pal::UINT pattern;
};

// Codes in order; a code absent here uses the default pair.
constexpr FileTypeRow kFileTypes[] = {
    {1, 0, 0},          {2, 21548, 21549},  {3, 21546, 21547},  {4, 21541, 22051},  {5, 21550, 21551},
    {6, 20207, 20206},  {7, 21542, 21538},  {8, 24912, 24915},  {9, 24913, 24915},  {10, 24914, 24915},
    {11, 21559, 22219}, {12, 21559, 22219}, {13, 21562, 21563}, {14, 21860, 21862}, {15, 21606, 21607},
    {16, 22297, 22298}, {17, 19710, 19709}, {18, 22607, 22609}, {19, 9606, 9607},   {20, 23096, 23095},
    {21, 23475, 23474}, {22, 23558, 23557}, {23, 23599, 23598}, {24, 23658, 23659}, {25, 26876, 23598},
    {26, 26877, 23659}, {27, 23948, 23949}, {28, 23961, 23962}, {29, 24082, 23598}, {30, 24083, 23659},
    {31, 21611, 21610}, {33, 26929, 26930}, {34, 24551, 23598}, {35, 24552, 23659}, {36, 18139, 18140},
    {37, 24579, 23598}, {38, 24580, 23659}, {39, 24833, 24834}, {40, 24835, 24836}, {41, 24837, 24838},
    {42, 24839, 24840}, {43, 24841, 24842}, {44, 24843, 24844}, {45, 18479, 24895}, {46, 18077, 18078},
    {47, 18081, 18082}, {48, 26825, 18218}, {49, 26823, 24885}, {50, 24892, 24893}, {51, 18089, 18080},
    {52, 18091, 18090}, {53, 9608, 9609},   {54, 25208, 25005}, {55, 26933, 26934}, {56, 18714, 18712},
    {57, 18715, 18713}, {58, 20682, 20681}, {59, 18818, 18819}, {60, 18818, 18825}, {61, 18820, 18821},
    {62, 18831, 18832}, {63, 24898, 24899}, {64, 24900, 24901}, {65, 24902, 24903}, {66, 24908, 24909},
    {67, 19825, 19826}, {68, 20493, 20494}, {73, 29502, 23598}, {74, 29503, 23659}, {75, 20509, 20508},
    {76, 26931, 26932}, {77, 20543, 20544}, {78, 25287, 25288}, {79, 20730, 20731}, {80, 20733, 20734},
};

constexpr pal::UINT kDefaultDescription = 21559;
constexpr pal::UINT kDefaultPattern = 24915;

}  // namespace

// Takes the first row with the code. Codes 0, 32 and 69 to 72 have no row and get the default
// pair, while code 1 has a row of zeros and so gives id 0, not a default.
pal::UINT GetFileTypeStringId(zfileextcode code, bool description) {
  for (const FileTypeRow& row : kFileTypes) {
    if (row.code == code) return description ? row.description : row.pattern;
  }
  return description ? kDefaultDescription : kDefaultPattern;
}

void AppendFileTypeFilter(std::string& filter, int& count, CFileextList& codes, zfileextcode code) {
  filter += loadString(GetFileTypeStringId(code, true));
  // The NUL is added as a single char, because appending it as a string literal would add nothing.
  filter += '\0';
  filter += '*';
  filter += loadString(GetFileTypeStringId(code, false));
  filter += '\0';
  ++count;
  codes.push_back(code);
}

// String 61442 is the window framework's own "all files" text, which the
// resource library does not carry.
void AppendAllFilesFilter(std::string& filter, int& count, CFileextList& codes) {
  const std::string allFiles = loadString(61442);
  // The built-in text keeps the entry from having an empty description.
  filter += allFiles.empty() ? std::string("All Files (*.*)") : allFiles;
  filter += '\0';
  filter += "*.*";
  filter += '\0';
  ++count;
  codes.push_back(kAllFilesCode);
}

std::string ProposedSaveName(const std::string& name, zfileextcode initialCode, bool haveDefaultExtension,
                             bool upperCase) {
  std::string out = name;
  const size_t dot = out.rfind('.');
  if (dot != std::string::npos) {
    // The point stays in the extension, so it is never empty and a pattern string that reads as
    // empty cannot match it.
    const std::string extension = out.substr(dot);
    bool removed = false;
    for (zfileextcode code = 0; code <= 21 && !removed; ++code) {
      if (loadString(GetFileTypeStringId(code, false)) == extension) {
        out.resize(dot);
        removed = true;
      }
    }
    std::string upper = out;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const char* versioned : {".ASM", ".PRT"}) {
      // For "box.prt.3", when no pattern equals ".3", dot is 7, the tail is ".PRT.3" and "box"
      // remains. If the loop above already cut the name, upper ends at dot, where substr still
      // gives an empty text instead of throwing.
      const std::string tail = versioned + upper.substr(dot);
      if (!removed && upper.size() >= tail.size() && upper.compare(upper.size() - tail.size(), tail.size(), tail) == 0) {
        out.resize(out.size() - tail.size());
        removed = true;
      }
    }
  }
  if (!haveDefaultExtension) {
    std::string pattern = loadString(GetFileTypeStringId(initialCode, false));
    // ".DXF" becomes "DXF". A pattern of only stars and points is erased whole, since the search
    // then gives npos, and nothing is appended.
    pattern.erase(0, pattern.find_first_not_of("*."));
    if (!pattern.empty() && pattern.find_first_not_of("*.") != std::string::npos) out += "." + pattern;
  }
  // Capitals come last: the pattern comparison above depends on case, and the appended extension
  // has to be raised too.
  if (upperCase) {
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return out;
}

}  // namespace documents
