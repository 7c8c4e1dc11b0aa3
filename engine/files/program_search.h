#pragma once
// Finding a program by name along the engine's search list, and the library
// entries of that list. Each entry serves one kind: T text programs and I
// compiled programs are files in the entry's folder; an L entry is a program
// library (one compiled file holding many programs, looked up through its
// program index) whose file code the entry keeps open (SearchPathEntry's
// `extra`, one use held by the list). The list is walked in its order, so a
// program in a folder comes before the same name in a library listed later.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/files/file_layer.h"
#include "platform/search_path.h"

namespace engine {

// Where a program was found.
struct ProgramLocation {
  std::string path;         // a T or I entry: the file found (empty for a library)
  int libraryCode = 0;      // an L entry: the library's file code, one more use taken
  std::int32_t start = 0;   // with it, the program's address-table position
};

// Walks the search list in order; a name that is not searched for (absolute,
// special) or an empty list tests the name itself. "UFANEX", the name being
// the last file name for the message, when nothing holds the program.
[[nodiscard]] bool findProgramAlongSearchList(FileLayer& fl, const std::string& name, ProgramLocation& out);

// Makes an entry of the folder, second text and kind and inserts it at the
// front of the list or appends it. An L entry opens its library first: the
// text "folder\name" or "name" names the library file (the name with ".I"
// appended, or the name itself when it exists as given), which is opened in
// the folder given, else in the folders of the list's I entries in order (the
// name alone when the list is empty); its program index is built and the
// entry keeps its file code, one use held by the list (an already open
// library gets one more use). The entry's folder becomes the folder where the
// library was found followed by its name. A library that cannot be found
// ("UFANEX", the name being the last file name) or holds no program
// directory ("NICODE") is not added.
[[nodiscard]] bool addSearchPathEntry(FileLayer& fl, const std::string& folder, const std::string& text,
                                      std::int32_t kind, std::vector<platform::SearchPathEntry>& list, bool atFront);
// The same on the engine's search list, unless it has an entry of that kind
// and folder already (true then).
[[nodiscard]] bool addSearchPathEntryOnce(FileLayer& fl, const std::string& folder, const std::string& text,
                                          std::int32_t kind, bool atFront);
// Whether the engine's search list has an entry of that kind whose folder is
// the given one, letter case aside.
bool hasSearchPathEntry(std::string_view folder, std::int32_t kind);
// Removes the first such entry from the engine's search list; an L entry
// gives its library's use back. False when there is none.
bool removeSearchPathEntry(FileLayer& fl, std::string_view folder, std::int32_t kind);

// Splits a path at the end of its folder part (after its last "\\", "/",
// "]" or ":"): when characters follow, they become name (up to a NUL) and
// path keeps the folder part with its separator; otherwise both stay. True
// when the path has a folder part or the engine's search list is empty;
// false for a bare name while a search list exists (the caller then looks
// the name up along it).
bool splitFolderAndName(std::string& path, std::string& name);

// The letter an entry's kind is shown by: T, I, W or L.
char searchKindLetter(std::int32_t kind);
// The list as text: each run of consecutive entries with one folder gives
// the folder once, then "," and the kind letters of the run; runs are
// separated by ";", and a run without a folder after one with a folder
// shows "=" for it ("C:\P\,TI;=,W").
std::string searchPathText(const std::vector<platform::SearchPathEntry>& list);
// The folders of the engine's entries of that kind, separated by ", ".
std::string searchPathFolders(std::int32_t kind);

// A program of a program file named by the caller (a menu's FILe option):
// the file is looked for in the I entries of the search list in order (its
// own name when it is not searched for, or the list is empty), then the
// program in it. Its file code, with the use the open took, and the table
// position; false with the status ("UFANEX" for the file or the program).
[[nodiscard]] bool findMenuProgram(FileLayer& fl, const std::string& programFile, const std::string& name, int& code,
                                   std::int32_t& position);

}  // namespace engine
