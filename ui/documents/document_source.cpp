/*
 * Supplies the source and unit values that OpenDocument adds to its usage event.
 */
#include "ui/documents/document_source.h"

#include "frontend/part_entries.h"
#include "ui/app/ui_helpers.h"
#include "ui/documents/qn_doc.h"

namespace documents {

std::string DocumentSourceKind(CQNDoc* document) {
  if (!document) return "File";
  if (!document->is3DDocument()) {
    const int32_t ordinal = engine::engineSelectedPartOrdinal(&document->workspace);
    engine::engineSetPartSelectionMode(&document->workspace, 0, ordinal);
  }
  return IsWebAddress(document->GetPathName()) ? "URL" : "File";
}

bool AddUnitProperty(CQNDoc* document, std::vector<NameValuePair>& pairs) {
  if (document == nullptr) return false;
  // A factor of 1.0 leaves 0.0, below the tolerance, and reports "MM"; 25.4 leaves 24.4 and
  // reports "IN".
  pairs.push_back({"ec_s@Unit", document->GetUnitFactor() - 1.0 < kUnitFactorToleranceD ? "MM" : "IN"});
  return true;
}

}  // namespace documents
