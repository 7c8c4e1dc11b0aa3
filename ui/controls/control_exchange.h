#pragma once
// The exchange between a dialog's fields and the controls of its template:
// texts of edits and statics, radio groups, check boxes, the entries of a
// drop-down list, and enabling and showing controls, each found by its id
// among the dialog's child windows.
//
// A dialog keeps its values in its fields and writes them into its controls
// or reads them back through these calls. A control that does not exist
// (the dialog's window is not made, or its template has no such control) is
// left out: writing does nothing and reading answers false with the field
// unchanged, so the fields alone carry the dialog where there are no
// controls (a test drives the fields and the handlers directly).
#include <string>
#include <vector>

#include "pal/qt_wnd/afx.h"

namespace controls {

// Texts of edits and statics.
void SetControlText(CWnd& dialog, UINT id, const std::string& text);
bool GetControlText(const CWnd& dialog, UINT id, std::string& text);

// A radio group given by the ids of its buttons in order: choice k checks
// the k-th button and clears the others (a choice outside the group clears
// all). Reading gives the index of the checked button, -1 when none is.
void SetRadioChoice(CWnd& dialog, const std::vector<UINT>& group, int choice);
bool GetRadioChoice(const CWnd& dialog, const std::vector<UINT>& group, int& choice);

// Check boxes (BST_CHECKED or BST_UNCHECKED).
void SetCheckState(CWnd& dialog, UINT id, int checked);
bool GetCheckState(const CWnd& dialog, UINT id, int& checked);

// A drop-down list: its entries replaced and the entry shown; the entry
// chosen (-1 for none).
void FillDropList(CWnd& dialog, UINT id, const std::vector<std::string>& entries, int selected);
bool GetDropListChoice(const CWnd& dialog, UINT id, int& selected);

void EnableControl(CWnd& dialog, UINT id, bool enable);
// An edit that takes no typing (EM_SETREADONLY).
void SetEditReadOnly(CWnd& dialog, UINT id, bool readOnly);
void ShowControl(CWnd& dialog, UINT id, bool show);

}  // namespace controls
