#pragma once
// The entries of a layout's main layer ":L1": external sections that place
// the designs of the layout's files on the sheet, each of the class of the
// item type it shows.
#include <string>

namespace engine {

struct EngineContext;

// The entries of ":L1" that place a design of that file name (compared
// ignoring case) and, when sectionClass is not 0, are of that class; 0 when
// ":L1" is missing (the status is left blank).
int countLayerItemsByFile(EngineContext* workspace, const std::string& fileName, int sectionClass);
// The entries of ":L1" that place a design and, in a canvas with parts, its
// sections whose item 2.00 places one; 0 when ":L1" is missing (the status
// is left blank).
int countLayoutEntries(EngineContext* workspace);

}  // namespace engine
