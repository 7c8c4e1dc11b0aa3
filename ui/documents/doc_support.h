#pragma once
// The application's shared services as the documents use them: string
// texts by id, message handlers, path helpers, engine command lines and the
// one quoting helper (ui/app), plus the "%1" formatting of prompt strings.
#include <string>
#include <string_view>

#include "pal/qt_wnd/afx.h"
#include "ui/app/cad_app.h"
#include "ui/app/ui_helpers.h"

namespace documents {

// The string of that id, or an empty text when there is none.
inline std::string loadString(UINT id) { return LoadResourceString(id); }
// The pattern with every marker ("%1" unless given) replaced by the argument.
std::string formatString1(std::string_view pattern, std::string_view argument, std::string_view marker = "%1");

}  // namespace documents
