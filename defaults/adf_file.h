#pragma once
// The key-value text form of the defaults (".adf" files): a reader that walks
// the indexed sections of a file and a writer that buffers the text and
// replaces the file when closed.
//
// Reading: the file's content (ANSI code page, carriage returns removed,
// lines cut at line feeds, a last line without a line feed included) comes
// from the process-wide text-form content cache, or is read whole into a new
// cache entry. Opening indexes the sections: after the first line ("DEFAULTS"
// or "PARAMETERS"), in header state an empty line is skipped, "_" closes the
// current section and any other line opens a section inside it; in value state
// "_" closes the section and an empty line returns to header state.
//
// The cache is searched by path without regard to case, lives for the run and
// is only replaced, never emptied; a file already cached is not read again.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "defaults/defaults_strings.h"

namespace defaults {

// The sections of a file, flat: each names its enclosing section by index
// (kTopSection for the sections at the top). Kept flat so that deeply nested
// input costs no recursion.
inline constexpr std::size_t kTopSection = static_cast<std::size_t>(-1);

struct AdfSection {
  WText name;              // the header line ("#" kept)
  std::size_t start = 0;   // index of the line after the header
  std::size_t enclosing = kTopSection;
};

struct AdfContent {
  std::vector<WText> lines;
  std::vector<AdfSection> sections;  // in file order
};

class CDefaultsADFFile {
 public:
  // Reading: false when the file cannot be read.
  bool OpenForReading(const WText& path);
  // The next line, or false at the end.
  bool ReadLine(WText& line);
  // The first line of the file (empty when there is none).
  WText FirstLine() const;
  // Finds a "\"-separated path part by part, names compared without regard to
  // case, from the top of the file; the read position moves to the section's
  // start. Every part must be found (an empty path is the top).
  bool SeekSection(const WText& path);
  // Skips the rest of the current section (its value lines and nested
  // sections) up to and including its "_"; false when the file ends first.
  bool SkipSection();

  // Writing: the text is buffered and written when closed.
  bool OpenForWriting(const WText& path);
  void WriteText(const WText& text);
  // Writes the buffer to the file, replacing it; true on success.
  bool Close();
  // After a successful save: the written content becomes the cache entry of path.
  void CacheAs(const WText& path);
  const std::string& buffer() const { return buffer_; }
  // The file being written.
  const WText& path() const { return writePath_; }

 private:
  std::shared_ptr<const AdfContent> content_;
  std::size_t position_ = 0;
  WText writePath_;
  std::string buffer_;
  bool writing_ = false;
};

// Splits and indexes a text form held in memory (ANSI bytes).
std::shared_ptr<const AdfContent> indexAdfText(const std::string& bytes);
// The text-form content cache.
std::shared_ptr<const AdfContent> findCachedAdf(const WText& path);
void cacheAdf(const WText& path, std::shared_ptr<const AdfContent> content);

// Native path of a defaults file path (engine path forms are mapped).
std::string nativeDefaultsPath(const WText& path);
// Whether two paths name the same cache entry (case-insensitive).
bool samePathNoCase(const WText& a, const WText& b);

}  // namespace defaults
