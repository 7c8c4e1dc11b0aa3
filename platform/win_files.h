#pragma once
// Small file, folder and text services used across the program: wildcard
// matching, path separators, temporary folders and files, removing, moving
// and testing files, the current folder and the process number. Paths are
// UTF-8 text with either slash. Failures are results (false, empty text, 1),
// never exceptions.
#include <string>

namespace platform {

// Case-insensitive match of a subject against a pattern. A pattern without
// '*' and '?' matches when the subject contains it anywhere.
bool matchesWildcard(const std::string& subject, const std::string& pattern);
// The matcher behind it: '?' takes one character, '*' any run; a '*' facing a
// '*' in the subject is taken literally, and a '*' that is not the pattern's
// last character does not match at the end of the subject.
bool wildcardMatch(const char16_t* pattern, const char16_t* subject);

// A copy of text with every '/' turned into '\'.
std::string toBackslashes(std::string text);
// An engine name rooted without a drive letter ("\Ovra\x", "\..\..\tmp"),
// which Windows reads as a place on the current drive, with that drive's
// letter and a colon put in front, so that it stays under the drive root as
// every engine path with a drive letter does; any other name as it is
// (native paths, which begin with "/", too).
std::string onCurrentDrive(std::string_view name);
// Begins "http://" or "https://", without regard to case.
bool isHttpUrl(const std::string& text);
// Not empty and begins with "@".
bool isAtName(const std::string& text);
// The process number (never negative).
int processId();

// The current folder; empty on failure.
std::string currentDirectoryUtf8();
// Changes the current folder: 0 on success, 1 on failure.
int setCurrentDirectoryUtf8(const std::string& path);

// The temporary folder, always ending in "\"; "C:\temp\" when the system has
// none. Found once and kept for the process.
std::u16string tempFolder();
std::string tempFolderUtf8();
// Creates an empty file "TMP<hex>.<extension>" in the temporary folder;
// extension may be given with or without its dot. name is empty on failure.
bool createTempFile(const std::string& extension, std::string& name);
// Renames a file to base[n].extension, base being path without its extension
// and n the first of "", 1, 2, ... that gives a free name. newName is the
// new name, or path on failure.
bool renameWithExtension(const std::string& path, const std::string& extension, std::string& newName);

// Deletes a file or an empty folder; true when something was removed.
bool removeFile(const std::string& path);
bool removeFileWide(const std::u16string& path);
// A file or folder of that name exists; a symbolic link counts even when its
// target is missing.
bool pathExists(const std::string& path);
// The extension of the last path element with its dot ("" when there is none;
// ".", ".." and names that only begin with a dot have none).
std::string fileExtension(const std::string& path);
// The last path element.
std::string fileNamePart(const std::string& path);
// Copies the file over any existing target, then removes the source. A
// target that is the source itself (under any spelling or link) is refused:
// false, ERROR_SHARING_VIOLATION, and the file stays as it was.
bool moveFile(const std::string& from, const std::string& to);
// Whether the program can write there: into a folder (a probe file is made
// and removed) or to an existing file.
bool isWritablePath(const std::string& path);
// Whether an engine file name can be written: printers yes, web addresses no,
// new names yes, existing ones when isWritablePath says so.
bool isWritableTarget(const std::string& name);

}  // namespace platform
