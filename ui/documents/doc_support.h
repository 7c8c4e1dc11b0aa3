#pragma once
// The application's shared services as the documents use them: string
// texts by id, message handlers, path helpers, engine command lines and the
// one quoting helper (ui/app), plus the "%1" formatting of prompt strings.
#include <memory>
#include <string>
#include <string_view>

#include "platform/cloud_docs.h"

#include "pal/qt_wnd/afx.h"
#include "ui/app/cad_app.h"
#include "ui/app/ui_helpers.h"

namespace documents {

// The string of that id, or an empty text when there is none.
inline std::string loadString(UINT id) { return LoadResourceString(id); }
// The pattern with every marker ("%1" unless given) replaced by the argument.
std::string formatString1(std::string_view pattern, std::string_view argument, std::string_view marker = "%1");

// The document context of a path: a repository document ("eri://") is
// opened through the repository client and read from its local copy; any
// other path is its own local file. `found` is false when a repository
// document cannot be opened (the client reports its own failures).
struct DocumentContext {
  bool found = false;
  std::string localPath;
  std::unique_ptr<platform::CINetDocContext> repository;  // released with the context
};
DocumentContext GetDocumentContext(const std::string& path);

}  // namespace documents
