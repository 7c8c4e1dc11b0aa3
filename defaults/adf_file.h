#pragma once
// The key-value text form of the defaults (".adf" files).
//
// A file's whole content is held in memory as a CDefaultsFileCache: equal
// byte buffers (ANSI code page, line feeds ending lines) and an index of the
// file's sections. Every content read, and every content saved and then
// published, stays registered for the run under its path (compared without
// regard to case), so a path is read from disk once; a save of the same path
// replaces the entry.
//
// Writing collects the text in 2048-byte buffers; nothing reaches the disk
// before Close, which writes it into a new temporary file created exclusively
// in the target's folder and renames that over the target, so a failed or
// abandoned save leaves the old file whole.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "defaults/defaults_strings.h"

namespace pal {
struct FolderFileWrite;
}

namespace defaults {

// The file objects of the defaults: the text form and the XML forms.
class CDefaultsFileBase {
 public:
  virtual ~CDefaultsFileBase() = default;
  virtual WText GetName() const = 0;
};

// One section of an indexed file: its header line as read ("#" kept) and the
// offset of the line after the header. A node owns its children; deleting it
// deletes them (without recursion, so deeply nested input is harmless).
struct ADFSectionNode {
  ADFSectionNode() = default;
  ADFSectionNode(const ADFSectionNode&) = delete;
  ADFSectionNode& operator=(const ADFSectionNode&) = delete;
  ~ADFSectionNode();
  void ClearChildren();

  std::vector<std::unique_ptr<ADFSectionNode>> children;
  WText name;
  std::uint64_t offset = 0;
};

struct CDefaultsFileCache {
  CDefaultsFileCache() = default;
  CDefaultsFileCache(const CDefaultsFileCache&) = delete;
  CDefaultsFileCache& operator=(const CDefaultsFileCache&) = delete;
  ~CDefaultsFileCache();
  // Appends a new buffer of bufferSize bytes; null when none can be had.
  char* AppendBuffer();

  std::vector<char*> buffers;  // C allocator, freed by the cache
  std::uint32_t bufferSize = 0;
  std::uint64_t length = 0;
  ADFSectionNode root;
  WText name;
};

// The size of the buffers a file of n bytes is read into: 4096 for an empty
// file, n + 1 below 4096, else 4096 or 2048 by the slack of the last page.
std::uint32_t adfReadBufferSize(std::uint64_t n);

class CDefaultsADFFile : public CDefaultsFileBase {
 public:
  CDefaultsADFFile();
  ~CDefaultsADFFile() override;
  CDefaultsADFFile(const CDefaultsADFFile&) = delete;
  CDefaultsADFFile& operator=(const CDefaultsADFFile&) = delete;

  // The name of the content held (its path, A to Z lowered), or empty.
  WText GetName() const override;
  // The line at the position, carriage returns removed; false at the end of
  // the content (and for a last line that the content ends before a line
  // feed; its text is still given).
  bool ReadLine(WText& line);
  // Positions at the body of the section named by a "\"-separated path of
  // header names (each compared without regard to case with the children of
  // the section reached so far); a name that matches no child leaves the
  // section where it is and the next name is sought among the same children.
  // The answer is that of the last name.
  bool SeekSection(const WText& path);
  // Reads past the rest of the section whose header was just read.
  bool SkipSection();
  // Appends text (turned into the ANSI code page) to a file open for writing.
  void WriteText(const WText& text);
  // Writes the collected text and puts the file in place (true at once when
  // nothing is open for writing); the reason of a failure in errorText.
  bool Close(WText& errorText);
  // Registers the content held under name (replacing any entry of that name)
  // and indexes its sections anew.
  void PublishAs(const WText& name);
  // The path this object was opened on, as given (the file being written).
  const WText& path() const { return path_; }
  // The content held (tests and fuzzing).
  const std::shared_ptr<CDefaultsFileCache>& cache() const { return cache_; }

 private:
  friend bool openDefaultsADFFile(CDefaultsADFFile&, const WText&, bool, WText&);
  friend void indexADFSections(CDefaultsADFFile&);
  void Drop();

  std::shared_ptr<CDefaultsFileCache> cache_;
  std::unique_ptr<pal::FolderFileWrite> fileAccess_;
  std::uint64_t position_ = 0;
  WText path_;
};

// Opens path for reading (from the registry of contents when it holds it,
// else from disk, registered at once) or for writing; false with the reason
// in errorText when the file cannot be opened.
bool openDefaultsADFFile(CDefaultsADFFile& file, const WText& path, bool forWriting, WText& errorText);
// Indexes the sections of the content file holds (after its first line,
// "DEFAULTS" or "PARAMETERS"; any other first line indexes nothing).
void indexADFSections(CDefaultsADFFile& file);

// The registry of contents.
std::shared_ptr<CDefaultsFileCache> findCachedADFContent(const WText& name);
void registerADFContent(std::shared_ptr<CDefaultsFileCache> content);
// Registers bytes held in memory under name, buffered and indexed as a file
// of those bytes would be (fuzzing and tests).
void registerADFText(const WText& name, const std::string& bytes);

// Native path of a defaults file path (engine path forms are mapped).
std::string nativeDefaultsPath(const WText& path);
// Whether two paths name the same registered content (case-insensitive).
bool samePathNoCase(const WText& a, const WText& b);

}  // namespace defaults
