#pragma once
// The texts of the string resources that the defaults framework shows or
// formats: message boxes, names of new and copied nodes, the messages of
// failed loads, and the display names of the catalogue's folders and groups.
// The resource library is not part of this build yet, so the framework keeps
// the texts of its own ids here; an id it does not know gives an empty text,
// as an unknown resource id does.
#include <string>

namespace defaults {

using WText = std::u16string;

WText LoadResourceWString(int id);

// Ids the framework uses.
inline constexpr int kStrCannotOpenFile = 21784;
inline constexpr int kStrWarning = 22101;
inline constexpr int kStrOverwriteGroup = 22602;
inline constexpr int kStrDeleteUserSettings = 22623;
inline constexpr int kStrDeleteWithContents = 22624;
inline constexpr int kStrOverwriteItem = 22719;
inline constexpr int kStrNewFolder = 22720;
inline constexpr int kStrNewData = 22721;
inline constexpr int kStrCannotRestore = 22810;
inline constexpr int kStrCannotSave = 22838;
inline constexpr int kStrUserValueEmpty = 23124;
inline constexpr int kStrCopyOf = 26783;
inline constexpr int kStrCopyOfNumbered = 26784;
// The copy names of plotting styles.
inline constexpr int kStrStyleCopyOf = 18143;
inline constexpr int kStrStyleCopyOfNumbered = 18144;
inline constexpr int kStrCannotOpenKey = 26819;
inline constexpr int kStrUserValueNotSet = 26820;
inline constexpr int kStrSharedValueNotSet = 26821;
inline constexpr int kStrSharedValueEmpty = 26822;

// A message with its "%s" (or "%1") argument put in; the message alone when
// the argument is empty, the argument alone when the id is 0.
WText formatMessage(int id, const WText& argument);

// Replaces each "%s" or "%1" of a message by the argument (and the first "%d"
// by number when given). The argument is inserted as it stands, never read as a
// format, so a "%" in a name or path is harmless.
WText fillMessage(const WText& message, const WText& argument, const int* number = nullptr);

}  // namespace defaults
