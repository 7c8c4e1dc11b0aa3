#pragma once
// CCanvasDoc: the document of a canvas file (.XCQ), a design workspace that
// holds several designs as numbered parts and lays them out on sheets. It is
// the design document with three additions: a new or loaded canvas gets the
// canvas settings it lacks (part spacing, sheet, nesting) from the defaults,
// a canvas saved with the older construction-line types of part references
// is converted as it loads, and it answers its document kind (17).
//
// The settings live only in the workspace's "STDR." variables; the document
// adds no members of its own.
#include "engine/context/workspace.h"
#include "frontend/canvas_entries.h"
#include "frontend/canvas_settings_entries.h"
#include "frontend/canvas_sheet_entries.h"
#include "ui/documents/des_doc.h"

namespace defaults {
class CPartsMgmtOptions;
class CCanvasLayoutOptions;
}

namespace documents {

// The canvas settings a group of defaults gives, or the built-in ones when
// the defaults cannot be loaded.
struct CanvasDefaults {
  engine::CanvasGutters spacing;
  engine::SheetSettings sheet;
  engine::CanvasNesting nesting;
};
CanvasDefaults BuiltInCanvasDefaults();
// The settings of loaded groups; a null group gives its built-in values.
CanvasDefaults CanvasDefaultsFrom(const defaults::CPartsMgmtOptions* parts,
                                  const defaults::CCanvasLayoutOptions* layout);
// Writes each of the three groups the workspace lacks: part spacing when
// "STDR.GUTX" is undefined, the sheet when "STDR.SSIZEX" is, nesting when
// "STDR.VLOTO.ROTYP" is (keeping the nesting flag and job quantity read
// back). A group the workspace has is left as it stands.
void ApplyCanvasSettings(engine::EngineContext* workspace, const CanvasDefaults& values);

// The commands that turn the older part references into the current type.
inline constexpr const char* kPartReferenceUpgrade[] = {
    "BEGINUNDO", "LOGGEOM 'cha all con level 0 type 32..34 to type 35'", "ENDUNDO"};

inline constexpr int kCanvasDocumentKind = 17;

class CCanvasDoc : public CDesDoc {
  DECLARE_DYNCREATE(CCanvasDoc)
 public:
  CCanvasDoc() = default;
  ~CCanvasDoc() override = default;

  // The design document's new document, then the canvas defaults (applied
  // whatever the base answered); the base's answer.
  BOOL OnNewDocument() override;
  // The design document's load, the canvas defaults, then the conversion of
  // older part references when the engine asks for it; the base's answer.
  int AfterLoad(const std::string& path) override;

  // Loads the parts-management and canvas-layout defaults (shared, then the
  // user's) and writes the settings the workspace lacks.
  void ApplyCanvasDefaults();
  virtual int GetDocumentKind() const { return kCanvasDocumentKind; }
};

}  // namespace documents
