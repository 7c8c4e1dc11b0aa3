#include "defaults/folder_utilities.h"

#include <algorithm>

#include "pal/file_api.h"

namespace defaults {

namespace {

std::string withoutTrailingSeparators(std::string path) {
  while (!path.empty() && (path.back() == '\\' || path.back() == '/')) path.pop_back();
  return path;
}

bool isFile(const pal::WIN32_FIND_DATA& entry) {
  return (entry.dwFileAttributes & pal::FILE_ATTRIBUTE_DIRECTORY) == 0 && !entry.cFileName.empty();
}

// Calls visit for every entry of the folder in listing order until it
// answers false.
// A path of separators alone names no folder of a document (it would list
// the root), so it lists nothing.
template <class Visit>
void visitEntries(const std::string& folder, Visit visit) {
  if (folder.empty()) return;
  pal::WIN32_FIND_DATA entry;
  pal::HANDLE find = pal::FindFirstFile(folder + "\\*", &entry);
  if (find == pal::INVALID_HANDLE_VALUE) return;
  do {
    if (!visit(entry)) break;
  } while (pal::FindNextFile(find, &entry));
  pal::FindClose(find);
}

}  // namespace

void removeFolderWithFiles(std::string folderPath) {
  const std::string folder = withoutTrailingSeparators(folderPath);
  if (folder.empty()) return;
  visitEntries(folder, [&](const pal::WIN32_FIND_DATA& entry) {
    // A backslash inside a name would turn it into a path below the folder.
    if (isFile(entry) && entry.cFileName.find('\\') == std::string::npos) {
      std::string path = folder + "\\" + entry.cFileName;
      std::replace(path.begin(), path.end(), '/', '\\');
      (void)pal::DeleteFile(path);
    }
    return true;
  });
  (void)pal::RemoveDirectory(folderPath);
}

bool isFolderWithoutFiles(std::string folderPath) {
  bool holdsFile = false;
  visitEntries(withoutTrailingSeparators(folderPath), [&](const pal::WIN32_FIND_DATA& entry) {
    holdsFile = isFile(entry);
    return !holdsFile;
  });
  return !holdsFile;
}

}  // namespace defaults
