/*
 * Text defaults files are held in memory as equal-sized buffers, indexed into a tree of sections
 * and kept in one process-wide list that later opens share. A read goes from openDefaultsADFFile
 * through the list or the disk to indexADFSections; SeekSection then moves the position and
 * ReadLine walks on from it. A write collects bytes with WriteText, Close sends them to the folder
 * file and fixes the content's length, and PublishAs puts the content in the list. Reading,
 * indexing and writing share the one position in CDefaultsADFFile, so they cannot be interleaved
 * on one object.
 */
#include "defaults/adf_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "pal/folder_file.h"
#include "pal/native_path.h"
#include "platform/strings.h"

namespace defaults {

namespace {

constexpr std::uint32_t kWriteBufferSize = 2048;
constexpr std::uint32_t kPage = 4096;

// The shared pointers keep a content alive for files that still hold it after its entry has been
// replaced.
std::vector<std::shared_ptr<CDefaultsFileCache>>& defaultsFileCaches() {
  static std::vector<std::shared_ptr<CDefaultsFileCache>> caches;
  return caches;
}

// Gives the stored form of a name. Lookups do not depend on it, as samePathNoCase lowers both
// sides with lowerText.
WText lowerAsciiLetters(WText text) {
  for (char16_t& c : text)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  return text;
}

WText lowerText(WText text) {
  platform::lowerWStringInPlace(text);
  return text;
}

WText systemReason(int error) { return platform::utf8StringToWide(std::strerror(error)); }

// Reads a whole file into a new cache, buffer by buffer, as long as a read
// fills its buffer.
bool readIntoCache(const std::string& native, CDefaultsFileCache& cache, WText& errorText) {
  std::ifstream in(native, std::ios::binary);
  std::error_code ec;
  // A stream can open on a directory and fail only when read, so that case is refused here.
  if (!in || std::filesystem::is_directory(native, ec)) {
    errorText = systemReason(errno != 0 ? errno : ENOENT);
    return false;
  }
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  // The size found here only picks the buffer size; the loop reads until the data ends. A failed
  // tellg gives -1, which counts as 0.
  cache.bufferSize = adfReadBufferSize(size > 0 ? static_cast<std::uint64_t>(size) : 0);
  for (;;) {
    char* buffer = cache.AppendBuffer();
    if (buffer == nullptr) {
      errorText = systemReason(ENOMEM);
      return false;
    }
    in.read(buffer, cache.bufferSize);
    const auto got = static_cast<std::uint64_t>(in.gcount());
    cache.length += got;
    if (in.bad()) {
      errorText = systemReason(EIO);
      return false;
    }
    // Data that exactly fills its buffers takes one more pass: 8192 bytes make two full 4096-byte
    // buffers and an empty third, which indexing fills with line feeds.
    if (got < cache.bufferSize) return true;
  }
}

}  // namespace

ADFSectionNode::~ADFSectionNode() { ClearChildren(); }

void ADFSectionNode::ClearChildren() {
  // Takes the subtree apart level by level so that no destructor recurses.
  std::vector<std::unique_ptr<ADFSectionNode>> pending = std::move(children);
  children.clear();
  while (!pending.empty()) {
    std::unique_ptr<ADFSectionNode> node = std::move(pending.back());
    pending.pop_back();
    for (auto& child : node->children) pending.push_back(std::move(child));
    node->children.clear();
  }
}

CDefaultsFileCache::~CDefaultsFileCache() {
  for (char* buffer : buffers) std::free(buffer);
}

// bufferSize must be set before the first call and stay fixed, since a position is split into
// buffer and offset by dividing by it.
char* CDefaultsFileCache::AppendBuffer() {
  char* buffer = static_cast<char*>(std::malloc(bufferSize));
  if (buffer != nullptr) buffers.push_back(buffer);
  return buffer;
}

// The n + 1 case leaves a spare byte, so the first read comes back short and one buffer is enough.
// From 4096 up the slack decides: 5000 bytes need 2 pages with 3192 to spare, so three 2048-byte
// buffers hold them; 7000 bytes leave 1192 and keep 4096.
std::uint32_t adfReadBufferSize(std::uint64_t n) {
  if (n == 0) return kPage;
  if (n < kPage) return static_cast<std::uint32_t>(n + 1);
  const std::uint64_t pages = (n + kPage - 1) / kPage;
  const std::uint64_t slack = pages * kPage - n;
  if (slack <= 2048) return kPage;
  return pages < 10 ? 2048 : kPage;
}

std::string nativeDefaultsPath(const WText& path) {
  return pal::resolveNativePath(platform::wstringToUtf8(path));
}

bool samePathNoCase(const WText& a, const WText& b) { return lowerText(a) == lowerText(b); }

std::shared_ptr<CDefaultsFileCache> findCachedADFContent(const WText& name) {
  for (const auto& content : defaultsFileCaches())
    if (samePathNoCase(content->name, name)) return content;
  return nullptr;
}

void registerADFContent(std::shared_ptr<CDefaultsFileCache> content) {
  if (!content) return;
  auto& caches = defaultsFileCaches();
  // Other entries of this name go first, while the content itself may already be listed, as when
  // it is published again, and then stays in place.
  std::erase_if(caches, [&](const auto& entry) { return entry != content && samePathNoCase(entry->name, content->name); });
  if (std::find(caches.begin(), caches.end(), content) == caches.end()) caches.push_back(std::move(content));
}

void registerADFText(const WText& name, const std::string& bytes) {
  auto content = std::make_shared<CDefaultsFileCache>();
  content->name = lowerAsciiLetters(name);
  content->bufferSize = adfReadBufferSize(bytes.size());
  std::size_t done = 0;
  for (;;) {
    char* buffer = content->AppendBuffer();
    if (buffer == nullptr) return;
    const std::size_t piece = std::min<std::size_t>(content->bufferSize, bytes.size() - done);
    std::memcpy(buffer, bytes.data() + done, piece);
    done += piece;
    content->length = done;
    if (piece < content->bufferSize) break;
  }
  registerADFContent(content);
  // The open finds the content just registered, which gives indexADFSections a file object to read
  // through.
  CDefaultsADFFile file;
  WText ignored;
  if (openDefaultsADFFile(file, name, false, ignored)) indexADFSections(file);
}

CDefaultsADFFile::CDefaultsADFFile() = default;

CDefaultsADFFile::~CDefaultsADFFile() { Drop(); }

// A fileAccess_ still set here belongs to a save that Close has not finished, so it is abandoned.
void CDefaultsADFFile::Drop() {
  if (fileAccess_) pal::abandonFolderFile(*fileAccess_);
  fileAccess_.reset();
  cache_.reset();
  position_ = 0;
}

WText CDefaultsADFFile::GetName() const { return cache_ ? cache_->name : WText(); }

bool openDefaultsADFFile(CDefaultsADFFile& file, const WText& path, bool forWriting, WText& errorText) {
  file.Drop();
  file.path_ = path;
  const WText name = lowerAsciiLetters(path);
  if (forWriting) {
    const std::filesystem::path native(nativeDefaultsPath(path));
    auto access = std::make_unique<pal::FolderFileWrite>();
    if (!pal::beginFolderFile(*access, native.parent_path().string(), native.filename().string())) {
      errorText = systemReason(errno != 0 ? errno : EACCES);
      return false;
    }
    file.fileAccess_ = std::move(access);
    // This content is outside the list, so opens of the same path still get the old one until
    // PublishAs.
    file.cache_ = std::make_shared<CDefaultsFileCache>();
    file.cache_->name = name;
    file.cache_->bufferSize = kWriteBufferSize;
    return true;
  }
  if (auto known = findCachedADFContent(name)) {
    file.cache_ = std::move(known);
    return true;
  }
  auto content = std::make_shared<CDefaultsFileCache>();
  content->name = name;
  if (!readIntoCache(nativeDefaultsPath(path), *content, errorText)) return false;
  registerADFContent(content);
  // Indexing reads through file, so cache_ must be set before it.
  file.cache_ = std::move(content);
  indexADFSections(file);
  return true;
}

bool CDefaultsADFFile::ReadLine(WText& line) {
  line.clear();
  if (!cache_ || position_ >= cache_->length) return false;
  const CDefaultsFileCache& content = *cache_;
  // The bytes are gathered across buffers and converted once, so a character of several bytes is
  // not cut at a buffer edge.
  std::string bytes;
  bool ended = false;
  std::uint64_t at = position_;
  // The buffers past the content's length hold line feeds (indexing fills
  // the rest of the last one), so a last line without its own still ends.
  const std::uint64_t limit = static_cast<std::uint64_t>(content.buffers.size()) * content.bufferSize;
  while (at < limit) {
    const char* buffer = content.buffers[at / content.bufferSize];
    const std::uint64_t from = at % content.bufferSize;
    const void* found = std::memchr(buffer + from, '\n', content.bufferSize - from);
    if (found != nullptr) {
      const auto end = static_cast<std::uint64_t>(static_cast<const char*>(found) - buffer);
      bytes.append(buffer + from, end - from);
      at += end - from + 1;
      ended = true;
      break;
    }
    bytes.append(buffer + from, content.bufferSize - from);
    at += content.bufferSize - from;
  }
  // The position can pass length when the line feed came from the fill: DEFAULTS alone is 8 bytes
  // in a 9-byte buffer, and reading it leaves 9.
  position_ = at;
  line = platform::utf8StringToWide(
      platform::codePageCharsToUtf8(bytes.data(), static_cast<int>(bytes.size()), platform::kCodePageAnsi));
  std::erase(line, u'\r');
  return ended;
}

// Needs a final length, since it fills the last buffer from there on. Outside a value block the
// first non-empty line is a header, and an empty line ends the block. So the lines DEFAULTS, A, x,
// empty, B, y, empty, _, _ put A under the root and B under A.
void indexADFSections(CDefaultsADFFile& file) {
  file.position_ = 0;
  if (!file.cache_) return;
  CDefaultsFileCache& content = *file.cache_;
  if (!content.buffers.empty()) {
    const std::uint64_t lastStart = static_cast<std::uint64_t>(content.buffers.size() - 1) * content.bufferSize;
    const std::uint64_t used = content.length - lastStart;
    if (used < content.bufferSize) std::memset(content.buffers.back() + used, '\n', content.bufferSize - used);
  }
  content.root.ClearChildren();
  WText line;
  file.ReadLine(line);
  if (line == u"DEFAULTS" || line == u"PARAMETERS") {
    content.root.name = line;
    content.root.offset = file.position_;
    ADFSectionNode* current = &content.root;
    // Holds the parents of the current section, innermost last. The pointers stay valid as
    // children grows, because the vectors move the owning pointers and not the nodes.
    std::vector<ADFSectionNode*> open;
    bool inValues = false;
    while (file.position_ < content.length) {
      file.ReadLine(line);
      if (line.empty()) {
        inValues = false;
      } else if (line == u"_") {
        // A "_" that closes no open section leaves the top current.
        if (!open.empty()) {
          current = open.back();
          open.pop_back();
        }
        inValues = false;
      } else if (!inValues) {
        auto node = std::make_unique<ADFSectionNode>();
        node->name = line;
        node->offset = file.position_;
        ADFSectionNode* added = node.get();
        current->children.push_back(std::move(node));
        open.push_back(current);
        current = added;
        inValues = true;
      }
    }
  }
  file.position_ = 0;
}

// The position stays at the last section matched even when the answer is false. If A holds B, the
// path A\X\B misses at X, stays in A, then finds B and returns true.
bool CDefaultsADFFile::SeekSection(const WText& path) {
  position_ = 0;
  if (!cache_) return false;
  const ADFSectionNode* current = &cache_->root;
  bool found = false;
  std::size_t from = 0;
  for (;;) {
    const std::size_t cut = path.find(u'\\', from);
    const WText part = lowerText(path.substr(from, cut == WText::npos ? WText::npos : cut - from));
    found = false;
    for (const auto& child : current->children) {
      if (lowerText(child->name) == part) {
        current = child.get();
        position_ = current->offset;
        found = true;
        break;
      }
    }
    if (cut == WText::npos) return found;
    from = cut + 1;
  }
}

bool CDefaultsADFFile::SkipSection() {
  // Counts the sections still open instead of recursing into nested ones.
  WText line;
  // The header has been read, so one section is open and its values come next. For x, empty, B, y,
  // empty, _, _ the count goes 1, 2, 1, 0 and the position ends after the second "_".
  std::size_t open = 1;
  bool inValues = true;
  while (position_ < (cache_ ? cache_->length : 0)) {
    ReadLine(line);
    // As the index reads it, a "_" closes its section also among the value
    // lines (a section written without its empty line).
    if (line == u"_") {
      if (--open == 0) return true;
      inValues = false;
    } else if (inValues) {
      if (line.empty()) inValues = false;
    } else if (!line.empty()) {
      ++open;
      inValues = true;
    }
  }
  return false;
}

void CDefaultsADFFile::WriteText(const WText& text) {
  if (!fileAccess_ || !cache_) return;
  CDefaultsFileCache& content = *cache_;
  const std::string bytes = platform::wstringToAnsi(text);
  std::size_t done = 0;
  while (done < bytes.size()) {
    // At position 2040, 20 bytes go as 8 into the first 2048-byte buffer and 12 into a second one
    // added here.
    if (position_ / content.bufferSize >= content.buffers.size() && content.AppendBuffer() == nullptr) return;
    const std::uint64_t offset = position_ % content.bufferSize;
    const std::size_t piece = std::min<std::size_t>(bytes.size() - done, content.bufferSize - offset);
    // The last buffer is the right one as long as nothing but WriteText moves the position during
    // a save.
    std::memcpy(content.buffers.back() + offset, bytes.data() + done, piece);
    done += piece;
    position_ += piece;
  }
}

bool CDefaultsADFFile::Close(WText& errorText) {
  if (!fileAccess_) return true;
  bool written = true;
  // With no text collected the loop is skipped, but the commit below still runs.
  if (cache_ && position_ > 0) {
    CDefaultsFileCache& content = *cache_;
    content.length = position_;
    for (std::size_t i = 0; i < content.buffers.size() && written; ++i) {
      const std::uint64_t start = static_cast<std::uint64_t>(i) * content.bufferSize;
      // The last buffer goes out in part: 5000 bytes are written as 2048, 2048 and 904.
      const std::uint64_t size = std::min<std::uint64_t>(content.bufferSize, content.length - start);
      written = pal::writeFolderFile(*fileAccess_, content.buffers[i], static_cast<pal::DWORD>(size)) != pal::FALSE;
    }
  }
  if (!written) {
    errorText = systemReason(errno != 0 ? errno : EIO);
    pal::abandonFolderFile(*fileAccess_);
  } else if (pal::commitFolderFile(*fileAccess_) == pal::FALSE) {
    errorText = systemReason(errno != 0 ? errno : EIO);
    written = false;
  }
  // With fileAccess_ cleared, later WriteText and Close calls do nothing and Drop abandons
  // nothing; cache_ stays for PublishAs.
  fileAccess_.reset();
  position_ = 0;
  return written;
}

// After a save this must follow Close: until then length is 0, and indexing would fill line feeds
// over the text.
void CDefaultsADFFile::PublishAs(const WText& name) {
  if (!cache_) return;
  cache_->name = name;
  registerADFContent(cache_);
  indexADFSections(*this);
}

}  // namespace defaults
