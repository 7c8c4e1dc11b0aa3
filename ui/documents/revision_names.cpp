/*
 * Turns revision numbers into file name suffixes and back. cutSuffix serves both ParseRevisionName
 * and StripRevisionName, and rests on IsRevisionSuffix to accept a suffix and
 * RevisionNumberOfSuffix to count it; RevisionSuffix is the inverse that MakeRevisionName uses.
 * Extensions are matched through hasRecognisedExtension before a name is cut, so a suffix is
 * looked for in the stem only. A design name without a suffix can send ParseRevisionName to
 * ReadFileRevision, which loads the whole file; callers avoid that cost with skipFileRead. No
 * state is kept between calls.
 */
#include "ui/documents/revision_names.h"

#include <cctype>
#include <cmath>
#include <cstdint>

#include "engine/context/workspace.h"
#include "frontend/app_entries.h"
#include "frontend/document_entries.h"
#include "frontend/load_entry.h"
#include "engine/workspace/workspace_load.h"
#include "ui/documents/doc_support.h"

namespace documents {

namespace {

std::string upper(std::string_view text) {
  std::string out(text);
  // The cast to unsigned char is needed because std::toupper is undefined for negative char
  // values, which accented letters can have.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// The name without its extension cut at the last "_" that stands after the
// first character, when what follows is a revision suffix.
bool cutSuffix(std::string& stem, int& revision) {
  // On false both arguments stay untouched, so callers can preset the revision. "BOX_A" gives
  // "BOX" and 1; "BOX_" also matches, as an empty suffix, and gives "BOX" and 0.
  const size_t bar = stem.rfind('_');
  if (bar == std::string::npos || bar == 0 || !IsRevisionSuffix(std::string_view(stem).substr(bar + 1))) return false;
  revision = RevisionNumberOfSuffix(std::string_view(stem).substr(bar + 1));
  stem.resize(bar);
  return true;
}

// A legacy numeric name: letters G..V stand for hexadecimal digits shifted
// by the revision's bits, read from the last character to the first.
void parseLegacyName(std::string& stem, int& revision) {
  std::string digits = stem;
  int sum = 0;
  int weight = 1;
  // The weight doubles for every character, also for those skipped below, so it reflects the
  // position and not the count of letters. It stops at 2^20, far above the 500 limit, so that a
  // long name cannot overflow it.
  for (size_t i = digits.size(); i-- > 0; weight = weight < (1 << 20) ? weight * 2 : weight) {
    const char c = digits[i];
    if (c <= 'F') continue;
    sum += weight;
    if (c >= 'G' && c <= 'P') digits[i] = static_cast<char>('0' + (c - 'G'));
    if (c >= 'Q' && c <= 'V') digits[i] = static_cast<char>('A' + (c - 'Q'));
  }
  // Too large a sum means the letters are not revision bits: the name stays whole, with revision
  // 0.
  if (sum > 500) {
    revision = 0;
    return;
  }
  // "1G" has its letter in the last place: sum 1, revision 2, digits "10", which is 16, so the
  // stem becomes "16". A name without shifted letters is revision 1.
  revision = sum + 1;
  if (stem.empty() || stem.size() > 8) return;
  std::uint64_t value = 0;
  for (char c : digits) {
    // A character that is still no hexadecimal digit leaves the stem as it was, but the revision
    // set above stands.
    if (!std::isxdigit(static_cast<unsigned char>(c))) return;
    value = value * 16 + static_cast<std::uint64_t>(std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                                                                                             : std::toupper(c) - 'A' + 10);
  }
  if (value > 0) stem = std::to_string(value);
}

}  // namespace

bool hasRecognisedExtension(std::string_view name, std::string_view extension) {
  const std::string up = upper(name);
  // Only the name is upper-cased, so the extension must be passed in upper case. The first
  // occurrence decides: "A.XRQ.XRQ" is refused, since the match at 1 does not reach the end.
  const size_t at = up.find(extension);
  return at != std::string::npos && at > 0 && at + extension.size() == up.size();
}

std::string RevisionSuffix(int revision, bool bare) {
  std::string letters;
  if (revision == -1) {
    letters = "*";
  } else if (revision <= 0) {
    letters = bare ? "0" : "~";
  } else {
    // Counting from revision - 1 keeps multiples of 26 on "Z": 52 gives 51 / 26 = 1 leading "Z"
    // and 51 % 26 = 25, again "Z", so "ZZ".
    letters.assign(static_cast<size_t>((revision - 1) / 26), 'Z');
    letters += static_cast<char>('A' + (revision - 1) % 26);
  }
  return bare ? letters : "_" + letters;
}

int RevisionNumberOfSuffix(std::string_view letters) {
  int sum = 0;
  for (char c : letters) {
    const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (u == '~') break;
    // "ZB" adds 26 and 2 for 28. Characters below "A" count negative, as "*" with 42 - 64 = -22,
    // which the return raises to 0.
    sum += u - 64;
    if (u != 'Z') break;
  }
  return sum < 0 ? 0 : sum;
}

bool IsRevisionSuffix(std::string_view text) {
  const std::string up = upper(text);
  if (up.empty()) return true;
  if (up.size() == 1) return (up[0] >= 'A' && up[0] <= 'Z') || up[0] == '~';
  return up.find_first_not_of('Z') >= up.size() - 1;
}

std::string MakeRevisionName(std::string_view name, int revision) {
  if (name.empty()) return std::string();
  for (std::string_view ext : {kDesignExtension, kCanvasExtension, k3DExtension, kMfgExtension, kLegacyExtension}) {
    if (hasRecognisedExtension(name, ext)) {
      // The extension comes back in the constant's upper case, and a suffix already there is kept:
      // "box_A.xrq" with revision 2 becomes "box_A_B.XRQ".
      return std::string(name.substr(0, name.size() - ext.size())) + RevisionSuffix(revision, false) +
             std::string(ext);
    }
  }
  return std::string(name) + RevisionSuffix(revision, false);
}

std::string ParseRevisionName(std::string_view path, bool skipFileRead, int& revision, int& noSuffix) {
  std::string name = GetFileNamePart(path);
  if (UppercaseDocNames() != 0) name = upper(name);
  revision = 0;
  noSuffix = 0;
  for (std::string_view ext : {kDesignExtension, kCanvasExtension, kMfgExtension}) {
    if (!hasRecognisedExtension(name, ext)) continue;
    const std::string extension = name.substr(name.size() - ext.size());
    std::string stem = name.substr(0, name.size() - ext.size());
    if (!cutSuffix(stem, revision)) {
      // The file is read by the full path, since name has lost its folder and perhaps its letter
      // case.
      revision = skipFileRead ? 0 : ReadFileRevision(path);
      noSuffix = 1;
    }
    return stem + extension;
  }
  if (hasRecognisedExtension(name, k3DExtension)) {
    noSuffix = 1;
    return name;
  }
  if (hasRecognisedExtension(name, kLegacyExtension) && name.find('\0') == std::string::npos) {
    const std::string extension = name.substr(name.size() - kLegacyExtension.size());
    std::string stem = name.substr(0, name.size() - kLegacyExtension.size());
    parseLegacyName(stem, revision);
    return stem + extension;
  }
  return name;
}

std::string StripRevisionName(std::string_view name, int revision, char letter, bool manufacturing,
                              int& outRevision, int& recognised) {
  recognised = 1;
  // The caller's revision is the answer unless a suffix in the name replaces it.
  outRevision = revision;
  const std::string_view first = manufacturing ? kMfgExtension : kDesignExtension;
  const std::string_view second = manufacturing ? kCounterExtension : kCanvasExtension;
  for (std::string_view ext : {first, second}) {
    if (!hasRecognisedExtension(name, ext)) continue;
    std::string stem(name.substr(0, name.size() - ext.size()));
    int found = 0;
    if (cutSuffix(stem, found)) outRevision = found;
    return stem + std::string(name.substr(name.size() - ext.size()));
  }
  recognised = 0;
  std::string out(name);
  // Without a given letter the revision supplies it: 3 expects "C", so "BOXC" becomes "BOX". The
  // comparison is case-sensitive and counts only for revisions 1 to 26.
  const char expected = letter != 0 ? letter : static_cast<char>('A' + revision - 1);
  if (revision >= 1 && revision <= 26 && !out.empty() && out.back() == expected) out.pop_back();
  return out;
}

int ReadFileRevision(std::string_view path) {
  engine::WorkspacePtr workspace = engine::makeWorkspace(engine::engineServices());
  engine::LoadEntryOutcome outcome;
  if (engine::engineLoadWorkspaceFile(1, path, "", workspace.get(), engine::WorkspaceLoadRequest{}, outcome) == 0) {
    return 0;
  }
  float value = 0.0f;
  if (!engine::engineGetNumberVariable(workspace.get(), "DBREC.REV", value)) return 0;
  // Floor, not the bare cast, keeps negative values right: -1.2 gives floor(-0.7) = -1, where the
  // cast would cut to 0.
  return static_cast<int>(std::floor(value + 0.5f));
}

}  // namespace documents
