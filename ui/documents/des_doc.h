#pragma once
// CDesDoc: the document of a 2D structural design (native .XRQ files and the
// foreign drawing formats the engine reads into a design), and the base of
// the canvas document. On top of the common base it runs the engine's import
// check after a load, marks the workspace as a design's, frees its workspace
// between loads and reports load failures with the document's path and the
// engine's message.
#include <array>
#include <string>

#include "ui/documents/qn_doc.h"

namespace documents {

class CDesDoc : public CQNDoc {
  DECLARE_DYNCREATE(CDesDoc)
 public:
  CDesDoc() = default;
  ~CDesDoc() override = default;

  BOOL OnNewDocument() override;
  void DeleteContents() override;
  void OnCloseDocument() override;
  void ReportSaveLoadException(const char* lpszPathName, CException* e, BOOL bSaving, UINT nIDPDefault) override;

  int BeforeOpen(const std::string& path) override;
  int AfterLoad(const std::string& path) override;
  // Writes the application's drawing parameters into the design's variables.
  void ApplyCurrentDrawingParameters() override;

  // Own operations, in slot order.
  // A new design's property defaults and drawing parameters (no new design
  // is made in this edition: OnNewDocument refuses first).
  virtual void ApplyNewDocumentDefaults();
  // Gives a loaded design its drawing parameters: for each part the design's
  // own "PDEF." variables when it has them all, else the application's part;
  // details always come from the application.
  virtual void ApplyStartupDesignSettings();
  virtual void ReservedOperation() {}

  float GetDesignAngleByIndex(int index) const { return designAngles.at(index == 1 ? 1 : 0); }
  std::string GetExtendedEntryName(int) const { return std::string(); }
  // After an open: 1 keep the document (the only answer in this edition).
  int ReviewOpenedFile(const std::string& path, std::string& replacement, int option);

  std::array<float, 2> designAngles{45.0f, 45.0f};

 protected:
  // Before a load: the application's dimension and line-label parts.
  void ApplyBeforeOpenDrawingDefaults();
  bool isDesignDocument() const override { return true; }
};

}  // namespace documents
