#pragma once
// The registry's classes root as this system knows file types: from the
// shared MIME database (the "mime" folder of $XDG_DATA_HOME, then of each
// folder of $XDG_DATA_DIRS). The key ".ext" stands for an extension some
// type's simple pattern "*.ext" takes (in any case, unless the pattern is
// case-sensitive); its default text is that type's name ("application/pdf"),
// the class name. The key of a class name stands for a type with its own
// description file; its default text is the type's description (its first
// comment without a language). Nothing here can be written.
#include <string>

namespace pal {

// Whether the classes root holds the key (one name, no separators).
bool mimeClassKeyExists(const std::u16string& name);
// The key's default text; false when it has none.
bool mimeClassDefaultText(const std::u16string& name, std::u16string& out);

}  // namespace pal
