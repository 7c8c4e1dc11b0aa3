#pragma once
// The folder of embedded designs beside a document: whether it holds files,
// and its removal with the files directly inside it. Paths are engine texts
// (either slash, drive letters mapped by the platform layer).
//
// Nothing is removed recursively and nothing is followed: folders inside
// are not entered (the folder then stays), a symbolic link inside is removed
// as the link itself, and an entry whose name would read as a path (it
// holds a backslash) is left alone. A path of separators alone (or an
// empty one) names no folder: nothing is listed or removed. Failures are silent: an unreadable
// folder counts as holding no files. Nothing is kept between calls.
#include <string>

namespace defaults {

// Deletes every file directly inside the folder, then removes the folder
// (named by the path as given, trailing separators included); a folder that
// still holds sub-folders or undeletable files stays.
void removeFolderWithFiles(std::string folderPath);

// False when the folder directly holds at least one entry that is not a
// folder; true otherwise, also when it does not exist or cannot be listed.
bool isFolderWithoutFiles(std::string folderPath);

}  // namespace defaults
