// The last-snap record of a view: what its tools snapped last.
#include "ui/viewcore/view_records.h"

void CLastSnapRecord::GetText(std::string& out) const { out = text; }

void CLastSnapRecord::GetPoint(CCoord& out) const { out = point; }

void CLastSnapRecord::SetText(const std::string& newText) { text = newText; }
