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

#include "engine/files/file_layer.h"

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

// Adds a library entry for the text "folder\name" or "name": the library file
// (the name with ".I" appended, or the name itself when it exists as given)
// is opened in the folder given, else in the folders of the I entries in
// order, and its program index is built; an already open library gets one
// more use. The entry's folder becomes the folder where the library was
// found followed by its name. A library that cannot be found ("UFANEX") or
// holds no program directory ("NICODE") is not added.
[[nodiscard]] bool addLibrarySearchEntry(FileLayer& fl, std::string_view text, bool atFront);

}  // namespace engine
