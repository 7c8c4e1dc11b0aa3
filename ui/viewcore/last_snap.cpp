// The last-snap record of a view: what its tools snapped last.
#include "ui/viewcore/view_records.h"

void LastSnapRecord::GetText(std::string& out) const { out = text; }

void LastSnapRecord::GetPoint(CCoord& out) const { out = point; }

void LastSnapRecord::SetText(const std::string& newText) { text = newText; }
