#pragma once
// Private working folders: a folder the program makes for itself below the
// temporary folder (the files embedded in a design are written into one), and
// its removal again. The folder is made with mode 0700, so other users can
// neither read it nor put anything into it; making it is atomic, so two
// documents or two running programs never get the same folder.
//
// Removal takes only the folder that was made (it is recognised by its device
// and inode, remembered when it was made): a folder replaced by another entry,
// or by a symbolic link, since then is left alone. Inside it every entry that
// is not a folder is unlinked (a symbolic link goes itself, never what it
// points at); folders inside are not entered, so nothing is removed
// recursively, and the folder then stays when it is not empty.
// Failures set the thread's last error (pal/win_error.h).
#include <cstdint>
#include <string>

namespace pal {

struct PrivateFolder {
  std::string path;      // native path without trailing separator; empty: none
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
};

// Makes the folder `path` (its parent must exist). False when it exists
// already (whatever stands there) or cannot be made.
[[nodiscard]] bool createPrivateFolder(const std::string& path, PrivateFolder& out);

// Whether the folder holds any entry besides "." and "..". False when it
// cannot be opened as the folder that was made.
bool privateFolderHasEntries(const PrivateFolder& folder);

// Removes the entries and the folder as described above. True when the
// folder is gone.
bool removePrivateFolder(const PrivateFolder& folder);

}  // namespace pal

namespace pal {

// Folders and files kept for one user in a folder others share (the dump
// file and the assertion settings under the temporary folder). A folder is
// the caller's when it is a real folder (not a link), owned by the effective
// user and writable by no one else; then no other user can put or swap an
// entry in it, and a check of an entry inside stays true until it is opened.
bool isCallersOwnFolder(const std::string& path);
// The folder made with mode 0700 when it is missing (its parent must exist);
// true when it then is the caller's own as above.
bool makeCallersOwnFolder(const std::string& path);
// A regular file, not a link, owned by the effective user, in a folder that
// is the caller's own.
bool isCallersOwnFile(const std::string& path);
// Nothing stands at the path, or a regular file (not a link) owned by the
// effective user: a file the caller may append to without writing into
// another user's file.
bool isMissingOrCallersFile(const std::string& path);

}  // namespace pal
