#pragma once
// The files an output definition names from its settings: an output file of
// a file group ("File": its "Directory" and "Extension") and the spool file
// of an output destination (its "Shortname" or the generated spool name).
//
// A file name that comes from a setting or from a file (a design's title, a
// name read from a command file, a destination's short name) is outside
// input: it must stand as one plain element of its destination folder. A
// name (extension included) is refused when it is empty, "." or "..", or
// holds a path separator, a drive colon, a wildcard, one of " < > | or a
// control character, so an absolute name or one that climbs out of the
// folder never becomes a path. An entry that already stands under the name
// must be an ordinary file: a symbolic link (wherever it points), a folder
// or another kind of entry is refused, never followed. The folder itself is
// the user's choice of destination and is taken as it stands.
//
// The paths are for the file calls of the platform layer; nothing here runs
// a process, so no name ever reaches a shell. Paths are UTF-8 engine texts.
#include <string>

#include "defaults/defaults_tree.h"

namespace defaults {

class COutputDestinationItem;
class COutputFileInfo;

// Why a file name was refused.
enum class OutputNameStatus {
  kOk,
  kNoFolder,  // no destination folder given
  kNotPlain,  // the name is not one plain element (or is empty)
  kNotAFile,  // a link, folder or other non-file stands under the name
};

// Whether the text can stand as one plain element of a folder.
bool isPlainFileName(const WText& name);

// folder + "\" + name + extension (the extension with or without its dot;
// an empty one adds nothing), checked as described above. path is set only
// on kOk.
[[nodiscard]] OutputNameStatus outputFileInFolder(const WText& folder, const WText& name, const WText& extension,
                                                  std::string& path);

// The output file of a file group for a name: in the group's "Directory",
// else in defaultFolder when that setting is empty; with the group's
// "Extension".
[[nodiscard]] OutputNameStatus outputFilePath(const COutputFileInfo& file, const WText& name,
                                              const WText& defaultFolder, std::string& path);

// The spool file of a destination in the spool folder: its spool name
// (GetSpoolName) as it stands, no extension added.
[[nodiscard]] OutputNameStatus spoolFilePath(const COutputDestinationItem& destination, const WText& spoolFolder,
                                             std::string& path);

}  // namespace defaults
