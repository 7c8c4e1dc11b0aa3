/*
 * Turns numeric string ids into UTF-16 texts and puts arguments into them. Two constant tables,
 * one of messages and one of display names, are searched in turn by LoadResourceWString, which
 * hands out a copy of the text and answers an unknown id with an empty one. formatMessage goes
 * from an id to a finished sentence: it looks the text up and passes it to fillMessage, which can
 * also be called directly when a number has to go in. The tables are built on first use and do not
 * change afterwards, so the functions need no set-up and can be called in either order.
 */
#include "defaults/defaults_strings.h"

#include <map>
#include <string>

namespace defaults {

namespace {

// The table is a local static, built at the first call. A global object elsewhere that looks up a
// text in its constructor therefore still finds a filled table, whatever order the globals are
// constructed in.
const std::map<int, WText>& stringTable() {
  // Ids must be unique here: a std::map keeps one entry for a key and drops a second one without a
  // message. The placeholders in the texts must be ones fillMessage knows, "%s", "%1" or "%d";
  // other "%" sequences are shown as they stand.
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
      {kStrStyleCopyOf, u"Copy_of_%s"},
      {kStrStyleCopyOfNumbered, u"Copy_of_%s(%d)"},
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

// The display names of the catalogue's folders and groups.
const std::map<int, WText>& displayNameTable() {
  // Keyed by plain numbers because the nodes pass their label ids to the lookup. A text does not
  // identify its id: "PDF Options" stands under both 18574 and 18440, so a search from text back
  // to id would be ambiguous.
  static const std::map<int, WText> table = {
      {22614, u"Default"},
      {22575, u"Bridging"},
      {24067, u"Tack Bridging"},
      {24274, u"Nick Formulas"},
      {22548, u"Startup defaults"},
      {23001, u"Design defaults"},
      {22545, u"Property defaults"},
      {22582, u"Units and formatting"},
      {22966, u"View tools options"},
      {22580, u"Snap options"},
      {22556, u"Overrun/Underrun"},
      {23951, u"Counter Sheet"},
      {23994, u"Most Recently Used File List"},
      {24029, u"Output Scale Table"},
      {24034, u"AutoSave Options"},
      {24035, u"Local Temp Directory"},
      {24308, u"Dimension Format Override"},
      {24400, u"Default MFG User Layers"},
      {24663, u"Auto-Repeat Options"},
      {24867, u"3D Tools Defaults"},
      {25031, u"3D Light source"},
      {18236, u"Spelling"},
      {18229, u"3D Import"},
      {18517, u"Embedded Design Check"},
      {18325, u"Manufacturing View Options"},
      {18371, u"Stretch by polygon options"},
      {18386, u"3D View mode"},
      {18412, u"Embedded Design Window Size"},
      {18523, u"Line type label options"},
      {18574, u"PDF Options"},
      {18587, u"Hatch tool options"},
      {18766, u"Mate tool options"},
      {20081, u"Nudge options"},
      {18605, u"DWG/DXF Options"},
      {18830, u"Pallet Application"},
      {28155, u"Artwork Panels"},
      {28156, u"Varigraph"},
      {29515, u"Dropout Check Options"},
      {19458, u"Document Name Case"},
      {19522, u"Color Palette Options"},
      {19711, u"Canvas/Parts Options"},
      {19815, u"Canvas Layout Options"},
      {19928, u"3D Hardware Options"},
      {25265, u"Tool Layer Options"},
      {25278, u"Rectangle From Line Options"},
      {25049, u"3D Quick Views"},
      {1103, u"Automatic Panning Options"},
      {25046, u"Preflight Options"},
      {24556, u"Most Recently Used Project List"},
      {24349, u"Revision Disk File Format"},
      {20557, u"Mouse Settings"},
      {20577, u"Station Numbers Options"},
      {20718, u"3D Fill Display Options"},
      {22579, u"Screen color"},
      {22879, u"Default board"},
      {23265, u"Default parameter sets"},
      {22955, u"Default View Mode"},
      {24247, u"Rule Labels"},
      {18502, u"Distribute to Layers"},
      {22974, u"Database"},
      {23237, u"Default bridging formula"},
      {22550, u"Arrow"},
      {22551, u"Detail"},
      {22595, u"Dimensions"},
      {22552, u"Geometry"},
      {22553, u"Hatch"},
      {22554, u"Text"},
      {23219, u"Graphics"},
      {23282, u"Default JPEG Quality"},
      {24858, u"3D Dimensions"},
      {18369, u"Line type label"},
      {18597, u"Mate"},
      {22913, u"Application Data"},
      {23374, u"Tree Last Reg Key"},
      {26851, u"Default Window Position"},
      {24605, u"Open File Dialog Position"},
      {18544, u"Defaults Dialog Position"},
      // The output tables and the groups of their items.
      {22741, u"Outputs"},
      {18249, u"Outputs-3D"},
      {22625, u"Output Destination"},
      {22792, u"Device"},
      {22742, u"Position"},
      {22768, u"Reports"},
      {23639, u"Sample Making"},
      {22773, u"Directories"},
      {22762, u"View"},
      {22933, u"Print Sample "},
      {23087, u"Database synchronization complete."},
      {23375, u"Optimization"},
      {23775, u"HLD Link"},
      {23779, u"All tiles (%s-%s)"},
      {26844, u"Information Filter"},
      {26845, u"Send to"},
      {23785, u"Group"},
      {23803, u"Advanced Data"},
      {23939, u"Intelligent Counters"},
      {18135, u"Sequencing"},
      {18278, u"Rubber sheet layouts"},
      {18440, u"PDF Options"},
      {25209, u"U3D Options"},
      {18624, u"Bill of Materials Output Options"},
      {18250, u"Bitmap Options"},
      {24426, u"VRML Export Options for Nordix"},
      {18231, u"SolidWorks Export"},
      {24487, u"3D Animation"},
      {18254, u"Plot Options"},
      {18738, u"Movie Options"},
      {18824, u"Collada Options"},
      {18240, u"3D Export"},
      {20732, u"glTF Options"},
  };
  return table;
}

}  // namespace

WText LoadResourceWString(int id) {
  // The loop runs over pointers, so neither map is copied. Messages come first, which means that
  // an id entered in both tables would give the message and hide the display name.
  for (const std::map<int, WText>* table : {&stringTable(), &displayNameTable()}) {
    auto it = table->find(id);
    if (it != table->end()) return it->second;
  }
  // Id 0 ends here too, as neither table holds it; a node without a label thus gets an empty
  // display name.
  return WText();
}

// Walks the message once and builds the result in a separate text, so what has been inserted is
// not scanned again. With "Copy of %s(%d)", the argument "Flap" and the number 2, the plain
// characters are copied, "%s" becomes "Flap" and "%d" becomes "2", giving "Copy of Flap(2)".
WText fillMessage(const WText& message, const WText& argument, const int* number) {
  WText out;
  bool numberUsed = false;
  for (std::size_t i = 0; i < message.size(); ++i) {
    char16_t c = message[i];
    // The zero stands in for the character after the last one. A "%" at the very end then matches
    // no placeholder and is copied as it is.
    char16_t next = i + 1 < message.size() ? message[i + 1] : u'\0';
    if (c == u'%' && (next == u's' || next == u'1')) {
      out += argument;
      // Skips the second character of the placeholder; the loop's own increment passes the "%".
      // Without this the "s" or "1" would be copied after the argument.
      ++i;
    } else if (c == u'%' && next == u'd' && number && !numberUsed) {
      // The digits and a possible minus sign are ASCII, so widening a char gives the right UTF-16
      // unit.
      for (char ch : std::to_string(*number)) out += static_cast<char16_t>(ch);
      // From here on a further "%d" falls through to the plain copy and stays visible in the
      // result.
      numberUsed = true;
      ++i;
    } else {
      out += c;
    }
  }
  return out;
}

// Has no way to pass a number, so a "%d" in the text stays in the result; numbered names such as
// kStrNewFolder need fillMessage with a number.
WText formatMessage(int id, const WText& argument) {
  if (id == 0) return argument;
  WText message = LoadResourceWString(id);
  // An empty argument leaves the placeholder in the text: kStrCopyOf then gives "Copy of %s". An
  // unknown id with a non-empty argument gives an empty text, because there is no placeholder to
  // take the argument.
  return argument.empty() ? message : fillMessage(message, argument);
}

}  // namespace defaults
