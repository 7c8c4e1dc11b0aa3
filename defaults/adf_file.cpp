#include "defaults/adf_file.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "defaults/zip_files.h"
#include "pal/native_path.h"
#include "platform/strings.h"

namespace defaults {

namespace {

WText lowerText(WText text) {
  platform::lowerWStringInPlace(text);
  return text;
}

struct CacheEntry {
  WText path;
  std::shared_ptr<const AdfContent> content;
};

std::vector<CacheEntry>& adfCache() {
  static std::vector<CacheEntry> cache;
  return cache;
}

std::vector<WText> splitLines(const WText& text) {
  std::vector<WText> lines;
  WText line;
  for (char16_t c : text) {
    if (c == u'\n') {
      lines.push_back(line);
      line.clear();
    } else if (c != u'\r') {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// Builds the section index of lines after the first one.
void indexSections(AdfContent& content) {
  std::vector<std::size_t> open;
  bool valueState = false;
  for (std::size_t i = 1; i < content.lines.size(); ++i) {
    const WText& line = content.lines[i];
    if (line == u"_") {
      if (!open.empty()) open.pop_back();
      valueState = false;
    } else if (valueState) {
      if (line.empty()) valueState = false;
    } else if (!line.empty()) {
      content.sections.push_back(AdfSection{line, i + 1, open.empty() ? kTopSection : open.back()});
      open.push_back(content.sections.size() - 1);
      valueState = true;
    }
  }
}

bool readFileBytes(const std::string& native, std::string& bytes) {
  std::ifstream in(native, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace

std::string nativeDefaultsPath(const WText& path) {
  return pal::resolveNativePath(platform::wstringToUtf8(path));
}

bool samePathNoCase(const WText& a, const WText& b) { return lowerText(a) == lowerText(b); }

std::shared_ptr<const AdfContent> indexAdfText(const std::string& bytes) {
  auto content = std::make_shared<AdfContent>();
  content->lines = splitLines(platform::utf8StringToWide(
      platform::codePageCharsToUtf8(bytes.data(), static_cast<int>(bytes.size()), platform::kCodePageAnsi)));
  const WText& first = content->lines.empty() ? WText() : content->lines.front();
  if (first == u"DEFAULTS" || first == u"PARAMETERS") indexSections(*content);
  return content;
}

std::shared_ptr<const AdfContent> findCachedAdf(const WText& path) {
  for (const auto& entry : adfCache())
    if (samePathNoCase(entry.path, path)) return entry.content;
  return nullptr;
}

void cacheAdf(const WText& path, std::shared_ptr<const AdfContent> content) {
  auto& cache = adfCache();
  for (auto& entry : cache) {
    if (samePathNoCase(entry.path, path)) {
      entry.content = std::move(content);
      return;
    }
  }
  cache.push_back({path, std::move(content)});
}

bool CDefaultsADFFile::OpenForReading(const WText& path) {
  writing_ = false;
  position_ = 0;
  content_ = findCachedAdf(path);
  if (!content_) {
    std::string bytes;
    if (!readFileBytes(nativeDefaultsPath(path), bytes)) return false;
    content_ = indexAdfText(bytes);
    cacheAdf(path, content_);
  }
  position_ = content_->lines.empty() ? 0 : 1;
  return true;
}

WText CDefaultsADFFile::FirstLine() const {
  return content_ && !content_->lines.empty() ? content_->lines.front() : WText();
}

bool CDefaultsADFFile::ReadLine(WText& line) {
  if (!content_ || position_ >= content_->lines.size()) return false;
  line = content_->lines[position_++];
  return true;
}

bool CDefaultsADFFile::SeekSection(const WText& path) {
  if (!content_) return false;
  if (path.empty()) return true;
  std::size_t current = kTopSection;
  std::size_t from = 0;
  for (;;) {
    std::size_t cut = path.find(u'\\', from);
    const WText part = lowerText(path.substr(from, cut == WText::npos ? WText::npos : cut - from));
    std::size_t found = kTopSection;
    for (std::size_t i = 0; i < content_->sections.size() && found == kTopSection; ++i) {
      const AdfSection& section = content_->sections[i];
      if (section.enclosing == current && lowerText(section.name) == part) found = i;
    }
    // A missing part fails the seek: reading on from the section above would
    // read another section's lines into this node.
    if (found == kTopSection) return false;
    current = found;
    position_ = content_->sections[found].start;
    if (cut == WText::npos) return true;
    from = cut + 1;
  }
}

bool CDefaultsADFFile::SkipSection() {
  // Counts the sections still open instead of recursing into nested ones.
  std::size_t open = 1;
  bool valueState = true;
  WText line;
  while (ReadLine(line)) {
    if (line == u"_") {
      if (--open == 0) return true;
      valueState = false;
    } else if (valueState) {
      if (line.empty()) valueState = false;
    } else if (!line.empty()) {
      ++open;
      valueState = true;
    }
  }
  return false;
}

bool CDefaultsADFFile::OpenForWriting(const WText& path) {
  writing_ = true;
  writePath_ = path;
  buffer_.clear();
  std::filesystem::path native(nativeDefaultsPath(path));
  std::error_code ec;
  auto folder = native.parent_path();
  return folder.empty() || std::filesystem::is_directory(folder, ec);
}

void CDefaultsADFFile::WriteText(const WText& text) {
  if (writing_) buffer_ += platform::wstringToAnsi(text);
}

bool CDefaultsADFFile::Close() {
  if (!writing_) return true;
  writing_ = false;
  return replaceFileWith(nativeDefaultsPath(writePath_), buffer_);
}

void CDefaultsADFFile::CacheAs(const WText& path) { cacheAdf(path, indexAdfText(buffer_)); }

}  // namespace defaults
