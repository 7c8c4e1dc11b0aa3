#pragma once
// Revision suffixes of design file names. A design's revision is written into
// its file name as "_" and letters: "Z" once for every full 26 above the
// first 26, then one letter A (1) to Z (26): BOX_A.XRQ is revision 1, _Z 26,
// _ZA 27, _ZZA 53. Revision -1 is "_*", 0 or below "_~". Older designs kept
// the revision as a trailing letter or in a numeric legacy ".DES" name.
//
// A native extension (.XRQ design, .XCQ canvas and parts layout, .X3Q 3D,
// .MFG manufacturing, .CTL counter layout, .DES the legacy numeric name) is
// recognised only where its first occurrence in the upper-case name starts
// after the first character and ends the name.
#include <string>
#include <string_view>

namespace documents {

inline constexpr std::string_view kDesignExtension = ".XRQ";   // string 22298
inline constexpr std::string_view kCanvasExtension = ".XCQ";   // string 19709
inline constexpr std::string_view k3DExtension = ".X3Q";       // string 22219
inline constexpr std::string_view kMfgExtension = ".MFG";      // string 22609
inline constexpr std::string_view kCounterExtension = ".CTL";  // string 23949
inline constexpr std::string_view kLegacyExtension = ".DES";   // string 23471

// Whether the name ends in that extension as described above (case ignored).
bool hasRecognisedExtension(std::string_view name, std::string_view extension);

// The suffix of the revision; with bare, no leading "_" (and "0" for 0 or below).
std::string RevisionSuffix(int revision, bool bare);
// Sum of (letter - 64) up to and including the first letter that is not "Z";
// a "~" stops the sum; never below 0.
int RevisionNumberOfSuffix(std::string_view letters);
// In upper case: empty yes; one character a letter or "~"; longer texts when
// every character but the last is "Z".
bool IsRevisionSuffix(std::string_view text);
// The suffix inserted before a recognised .XRQ/.XCQ/.X3Q/.MFG/.DES extension,
// else appended. An empty name stays empty.
std::string MakeRevisionName(std::string_view name, int revision);
// The file name of the path split into name without suffix and revision;
// noSuffix is 1 when a design name carried none (the revision then comes
// from the file's "DBREC.REV" unless skipFileRead).
// The name is upper-cased when the application's document names are.
std::string ParseRevisionName(std::string_view path, bool skipFileRead, int& revision, int& noSuffix);
// Removes a revision suffix (or a trailing legacy revision letter).
std::string StripRevisionName(std::string_view name, int revision, char letter, bool manufacturing,
                              int& outRevision, int& recognised);
// "DBREC.REV" of the file rounded to the nearest whole number; 0 when the
// file cannot be read or has no such variable.
int ReadFileRevision(std::string_view path);

}  // namespace documents
