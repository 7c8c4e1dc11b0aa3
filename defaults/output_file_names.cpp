#include "defaults/output_file_names.h"

#include "defaults/output_destination_table.h"
#include "defaults/output_groups.h"
#include "defaults/property_groups.h"
#include "pal/file_api.h"
#include "platform/strings.h"

namespace defaults {

namespace {

constexpr std::u16string_view kRefusedCharacters = u"\\/:*?\"<>|";

// What stands under the path now: nothing, an ordinary file or anything
// else. The listing describes the entry itself, so a link is seen as a link.
bool isFreeOrPlainFile(const std::string& path) {
  pal::WIN32_FIND_DATA entry;
  pal::HANDLE find = pal::FindFirstFile(path, &entry);
  if (find == pal::INVALID_HANDLE_VALUE) return true;
  bool plain = true;
  do {
    plain = entry.dwFileAttributes == pal::FILE_ATTRIBUTE_NORMAL;
  } while (plain && pal::FindNextFile(find, &entry));
  pal::FindClose(find);
  return plain;
}

}  // namespace

bool isPlainFileName(const WText& name) {
  if (name.empty() || name == u"." || name == u"..") return false;
  for (char16_t c : name)
    if (c < 0x20 || kRefusedCharacters.find(c) != std::u16string_view::npos) return false;
  return true;
}

OutputNameStatus outputFileInFolder(const WText& folder, const WText& name, const WText& extension,
                                    std::string& path) {
  if (folder.empty()) return OutputNameStatus::kNoFolder;
  WText element = name;
  if (!extension.empty()) element += (extension.front() == u'.' ? extension : u"." + extension);
  if (!isPlainFileName(name) || !isPlainFileName(element)) return OutputNameStatus::kNotPlain;
  WText joined = folder;
  if (joined.back() != u'\\' && joined.back() != u'/') joined += u'\\';
  const std::string candidate = platform::wstringToUtf8(joined + element);
  // Every entry that matches the name without regard to case is the one the
  // engine's paths would reach.
  if (!isFreeOrPlainFile(candidate)) return OutputNameStatus::kNotAFile;
  path = candidate;
  return OutputNameStatus::kOk;
}

OutputNameStatus outputFilePath(const COutputFileInfo& file, const WText& name, const WText& defaultFolder,
                                std::string& path) {
  WText folder = TextAt(file, COutputFileInfo::kDirectory);
  if (folder.empty()) folder = defaultFolder;
  return outputFileInFolder(folder, name, TextAt(file, COutputFileInfo::kExtension), path);
}

OutputNameStatus spoolFilePath(const COutputDestinationItem& destination, const WText& spoolFolder,
                               std::string& path) {
  return outputFileInFolder(spoolFolder, destination.GetSpoolName(), WText(), path);
}

}  // namespace defaults
