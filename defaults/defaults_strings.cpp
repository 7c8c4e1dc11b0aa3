#include "defaults/defaults_strings.h"

#include <map>
#include <string>

namespace defaults {

namespace {

const std::map<int, WText>& stringTable() {
  static const std::map<int, WText> table = {
      {kStrCannotOpenFile, u"Unable to open the file  \"%s\" "},
      {kStrWarning, u"Warning"},
      {kStrCannotSave, u"Unable to save settings in file %s.\nTry using a different filename."},
      {kStrOverwriteGroup,
       u"Values of %1 have already been given. Do you want to overwrite the current values?"},
      {kStrDeleteUserSettings, u"Do you want to delete user settings for %s?"},
      {kStrDeleteWithContents, u"Do you want to delete %s and all of its contents?"},
      {kStrOverwriteItem, u"Do you want to overwrite %1 and all of its contents?"},
      {kStrNewFolder, u"New folder %d"},
      {kStrNewData, u"New data %d"},
      {kStrCannotRestore, u"Unable to restore defaults from file %s. Verify that the pathname is correct."},
      {kStrUserValueEmpty,
       u"Registry value %s is empty. The value of this key should be the full path name of the file "
       u"containing user defaults. User defaults cannot be accessed until this key is set."},
      {kStrCopyOf, u"Copy of %s"},
      {kStrCopyOfNumbered, u"Copy of %s(%d)"},
      {kStrCannotOpenKey,
       u"Unable to open registry key %s while attempting to locate pathname of a defaults file. "},
      {kStrUserValueNotSet,
       u"Registry value %s is not set. The value of this key should be the full path name of the file "
       u"containing user defaults. User defaults cannot be accessed until this key is set."},
      {kStrSharedValueNotSet,
       u"Registry value %s is not set.The value of this key should be the full path name of the file "
       u"containing shared defaults. Shared defaults cannot be accessed until this key is set."},
      {kStrSharedValueEmpty,
       u"Registry value %s is empty. The value of this key should be the full path name of the file "
       u"containing shared defaults. Shared defaults cannot be accessed until this key is set."},
  };
  return table;
}

}  // namespace

WText loadResourceString(int id) {
  auto it = stringTable().find(id);
  return it == stringTable().end() ? WText() : it->second;
}

WText fillMessage(const WText& message, const WText& argument, const int* number) {
  WText out;
  bool numberUsed = false;
  for (std::size_t i = 0; i < message.size(); ++i) {
    char16_t c = message[i];
    char16_t next = i + 1 < message.size() ? message[i + 1] : u'\0';
    if (c == u'%' && (next == u's' || next == u'1')) {
      out += argument;
      ++i;
    } else if (c == u'%' && next == u'd' && number && !numberUsed) {
      for (char ch : std::to_string(*number)) out += static_cast<char16_t>(ch);
      numberUsed = true;
      ++i;
    } else {
      out += c;
    }
  }
  return out;
}

WText formatMessage(int id, const WText& argument) {
  if (id == 0) return argument;
  WText message = loadResourceString(id);
  return argument.empty() ? message : fillMessage(message, argument);
}

}  // namespace defaults
