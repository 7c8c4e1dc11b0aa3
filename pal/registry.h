#pragma once
// The registry: a typed store of keys and values shaped like the Windows
// registry calls. Key and value names are UTF-16 and compared without regard
// to case. Two hives are kept, each in JSON files written atomically:
//   HKEY_CURRENT_USER   the user's file, $XDG_CONFIG_HOME/zoreza/registry-user.json
//                       (~/.config when XDG_CONFIG_HOME is unset);
//   HKEY_LOCAL_MACHINE  the installation's file, registry-machine.json in the
//                       installation's data folder ($ZOREZA_DATA_DIR, else
//                       <program folder>/../share/zoreza), read only, under a
//                       per-user overlay, $XDG_CONFIG_HOME/zoreza/registry-machine.json,
//                       that takes every write and is read first.
// A file changed by another process is read again on the next call.
//
// Changes. Every change is made under an exclusive lock on "<name>.lock"
// beside the file (never followed through a symbolic link) after reading
// what other processes changed meanwhile, so that processes writing at once
// lose none of each other's values. A change is appended as one line to the
// journal "<name>.journal" beside the file and flushed to disk, at a cost
// that does not grow with the hive; the journal is folded into the file,
// which is then rewritten whole and atomically (a new file beside it,
// flushed, renamed over it, keeping its permissions), once the journal has
// grown as large as the file, when the file must be rewritten, and when the
// program lets go of the file (setRegistryFiles, the end of the process). The
// file carries a "generation" token that the journal's first line repeats: a
// journal of a file that was since replaced or removed is passed over, and a
// last journal line without its end (a write that did not finish) is passed
// over and cut off by the next change. A change whose write fails is not
// kept.
//
// Files that cannot be read. Only a regular file of at most 16 MiB is read
// (pal/settings_file.h): a FIFO, a device, a folder, a file too large or one
// the process may not read is refused with a line on std::clog, its values
// count as absent (the callers' defaults are used), and every change of that
// hive is refused with the error (ERROR_ACCESS_DENIED, ERROR_FILE_TOO_LARGE),
// so that no write drops values it could not read. A read-only file (no write
// permission) is not changed either: ERROR_ACCESS_DENIED. A file that cannot
// be parsed counts as empty and is kept beside the new one before it is first
// rewritten, under the first free name of "<name>.corrupt",
// "<name>.corrupt.1", ... A file that spells one key (or value) in several
// cases is read as one key holding all their values; when two of them name
// the same value with other data the first in name order is used and the
// file is kept in the same way.
//
// File form: {"generation": "<token>", "keys": {"Software\\Trevan":
// {"LANGCODE": {"type": "REG_SZ", "text": "en"}, ...}, ...}}; values are
// {"type", "text"} for strings, {"type", "dword"} for REG_DWORD and
// {"type", "hex"} otherwise. A hand-written file may give a string or a
// number alone for REG_SZ or REG_DWORD, and needs no token. Journal lines:
// {"generation": "<token>"} first, then {"op": "key" | "set" | "delete" |
// "tree", "path": key, "name": value name, "value": value as in the file}.
#include <string>
#include <string_view>

#include "pal/win_types.h"

namespace pal {

struct HKEY__;
using HKEY = HKEY__*;
// The classes root is read-only and answers file types from the shared MIME
// database (pal/mime_classes.h): ".pdf" has the default text
// "application/pdf", "application/pdf" the type's description.
inline HKEY const HKEY_CLASSES_ROOT = reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000000u));
inline HKEY const HKEY_CURRENT_USER = reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000001u));
inline HKEY const HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000002u));

inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_EXPAND_SZ = 2;
inline constexpr DWORD REG_BINARY = 3;
inline constexpr DWORD REG_DWORD = 4;
inline constexpr DWORD REG_MULTI_SZ = 7;
inline constexpr DWORD REG_QWORD = 11;

inline constexpr DWORD KEY_QUERY_VALUE = 0x0001;
inline constexpr DWORD KEY_SET_VALUE = 0x0002;
inline constexpr DWORD KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr DWORD KEY_ENUMERATE_SUB_KEYS = 0x0008;
inline constexpr DWORD KEY_READ = 0x20019;
inline constexpr DWORD KEY_WRITE = 0x20006;
inline constexpr DWORD KEY_ALL_ACCESS = 0xF003F;

// All calls return a Windows error number (ERROR_SUCCESS on success).

// The registry of a machine: only this computer (null, empty, or its own
// name, with or without leading backslashes) can be reached.
LONG RegConnectRegistry(const char16_t* machine, HKEY root, HKEY* result);
// Opens an existing key; ERROR_FILE_NOT_FOUND when there is none.
LONG RegOpenKeyEx(HKEY parent, std::u16string_view subKey, DWORD options, DWORD access, HKEY* result);
// Opens a key, creating it and its parents when missing.
LONG RegCreateKeyEx(HKEY parent, std::u16string_view subKey, DWORD access, HKEY* result);
LONG RegCloseKey(HKEY key);
// Windows rules: with data null, *size receives the value's size; with a
// buffer smaller than the value, ERROR_MORE_DATA and the size.
LONG RegQueryValueEx(HKEY key, std::u16string_view name, DWORD* type, BYTE* data, DWORD* size);
LONG RegSetValueEx(HKEY key, std::u16string_view name, DWORD type, const BYTE* data, DWORD size);
LONG RegDeleteValue(HKEY key, std::u16string_view name);
// Value names of a key in the order they were first written; index past the
// end gives ERROR_NO_MORE_ITEMS.
LONG RegEnumValue(HKEY key, DWORD index, std::u16string& name);
// Names of the direct sub-keys of a key, in name order.
LONG RegEnumKey(HKEY key, DWORD index, std::u16string& name);
// Deletes the sub-key with every key and value below it;
// ERROR_FILE_NOT_FOUND when there is none, ERROR_INVALID_PARAMETER for an
// empty name (a hive or an open key is never emptied this way), and
// ERROR_ACCESS_DENIED when only the installation's read-only file holds it.
LONG RegDeleteTree(HKEY parent, std::u16string_view subKey);

// Where the hives live (native paths); any empty text keeps the default. Reads
// the files again. For start-up and tests.
void setRegistryFiles(std::string userFile, std::string machineFile, std::string machineOverlayFile);

}  // namespace pal
