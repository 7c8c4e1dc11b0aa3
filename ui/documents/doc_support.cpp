/*
 * Replaces markers in a text pattern, and resolves a document path to a local one, opening a
 * repository context when the path needs it.
 */
#include "ui/documents/doc_support.h"

namespace documents {

std::string formatString1(std::string_view pattern, std::string_view argument, std::string_view marker) {
  std::string out;
  size_t i = 0;
  while (i < pattern.size()) {
    // Inserted text is not scanned again, and an empty marker copies the pattern unchanged.
    if (!marker.empty() && pattern.substr(i, marker.size()) == marker) {
      out += argument;
      i += marker.size();
    } else {
      out += pattern[i++];
    }
  }
  return out;
}

DocumentContext GetDocumentContext(const std::string& path) {
  DocumentContext context;
  if (!platform::IsRepoPath(path)) {
    context.found = true;
    context.localPath = path;
    return context;
  }
  platform::StatusWord status;
  context.repository = platform::OpenRepoDocContext(path, false, status, false);
  if (context.repository) {
    context.found = true;
    context.localPath = context.repository->GetLocalPath();
  }
  return context;
}

}  // namespace documents
