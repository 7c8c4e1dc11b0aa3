#pragma once
// Where a document was read from, in the form the usage events report it.
#include <string>
#include <vector>

#include "ui/app/usage_tracking.h"

namespace documents {

class CQNDoc;

// "URL" when the document's path is an HTTP or HTTPS address (the scheme in
// either case), else "File". For a document that is not a 3D document the
// selected part of its workspace is applied again, so that the engine's part
// selection matches what the document shows. A null document gives "File".
std::string DocumentSourceKind(CQNDoc* document);

// Appends "ec_s@Unit": "MM" when the document's unit factor is below 1.005,
// else "IN". False (and nothing appended) without a document.
bool AddUnitProperty(CQNDoc* document, std::vector<NameValuePair>& pairs);

}  // namespace documents
