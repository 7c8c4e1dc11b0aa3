#pragma once
// Commands that copy small template designs the user keeps as files into
// the design: DUPDESIGN (the whole template as it stands), FITDESIGN (the
// template turned and scaled into a window) and DUPITEM (the template's
// first item). The templates are found along the engine's search path and
// only read: their stored commands do not run. REPLACE puts copies of a
// section in place of marker lines.
#include <string_view>

#include "engine/context/workspace.h"
#include "engine/dispatch/dispatcher.h"

namespace engine {

// The template file loaded into a workspace of its own, with its line types
// and colours kept apart until its items are placed; null, the status
// cleared, when it cannot be found or read.
WorkspacePtr openDesignTemplate(EngineContext* workspace, std::string_view fileName);

// DUPDESIGN [ITEMREF]: "DUPDESIGN.XRQ" as a new section "DUP<n>" (class 900)
// at the ITEMREF place, else the view's next number.
void dupDesignCommand(const CommandCall& call);
// FITDESIGN WINdow x0,y0,x1,y1 [TOP|BOTtom|CENter|LEFt|RIGht] [ROTate a]
// [GAP g] [ITEMREF]: "FITDESIGN.XRQ" turned by ROTate and scaled into the
// window less GAP on every side, placed by the justification, as "FIT<n>".
void fitDesignCommand(const CommandCall& call);
// DUPITEM [ITEMREF]: the first item of "DUPITEM.XRQ" that is not a
// construction item, as a new item.
void dupItemCommand(const CommandCall& call);

// REPLACE [refs] [SNAme prefix] [FILe/SECtion source]: every line of the
// view's section that the selection and the filter pass gives way to a copy
// of the source section moved onto the line's start, named by the prefix
// ("H" without one) and the next free count, with the line's number and the
// source's class, stroke and stroke width.
void replaceCommand(const CommandCall& call);

void addTemplateCommandHandlers(CommandHandlers& table);

}  // namespace engine
