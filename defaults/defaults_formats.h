#pragma once
// Whole files of the defaults' stored forms, written from a container: the
// text form (".adf"), or the zip package holding one XML document (".zip"),
// and the options of a repository node description read back into a
// container's values.
//
// writeDefaultsFile writes "DEFAULTS" (or "PARAMETERS" for the content of a
// parameter set) and the container's section, to a temporary file first, and
// replaces the target only when everything was written; the file caches then
// hold what was written. A value that the form cannot hold (a line break in
// the text form, a ";" inside a string-list item) fails the write with the
// target left as it was and the reason in the last defaults error text.
#include <string>

#include "defaults/defaults_tree.h"

namespace defaults {

// 0 written, 13 not written (also for a repository path: the repository
// client is not part of this build).
// The mode reaches the writers (the XML writers' kind, and
// defaultsWriteMode() while the text form is written); 8 is the package mode.
std::int32_t writeDefaultsFile(CDefaultContainer& container, const WText& path);
std::int32_t writeDefaultsFile(CDefaultContainer& container, const WText& path, std::int32_t mode);
std::int32_t defaultsWriteMode();

// The release text written as the last saved version.
inline constexpr char16_t kReleaseVersion[] = u"26.07";

// Sets each value of the container but "PathName" from the member of the
// node description's "properties"/"options" object named by its file key
// (string members only). False when the text is not a JSON object.
bool readNodeOptions(CDefaultContainer& container, const std::string& nodeJson);

}  // namespace defaults
