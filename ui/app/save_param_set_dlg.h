#pragma once
// The question asked before a parameter set's own file is written while the
// defaults are saved: Yes writes the file, "Yes to all" writes it and every
// later set of the run without asking, No leaves it unwritten.
#include <string>

#include "pal/qt_wnd/afx.h"

class CSaveParamSetDlg : public CDialog {
  DECLARE_DYNAMIC(CSaveParamSetDlg)
 public:
  static constexpr UINT IDD = 596;
  static constexpr UINT kQuestionText = 3006;
  static constexpr UINT kYesToAll = 3007;
  static constexpr UINT kQuestionString = 26781;  // "%1" the set, "%2" its file

  CSaveParamSetDlg(std::string setName, std::string filePath, CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  const std::string& Question() const { return question_; }

 private:
  void OnYesToAll();
  std::string setName_;
  std::string filePath_;
  std::string question_;
  CStatic questionText_;
  DECLARE_MESSAGE_MAP()
};

// The defaults tree's questions as this application's dialogs: the save
// question of a parameter set's file (above), the save-as file dialog of a
// container saved without a path, the yes/no questions before overwriting or
// deleting, and the task-modal warnings of the defaults.
void installDefaultsQuestions();
// Takes them away again: every question is then answered No (nothing is
// overwritten, deleted or written).
void removeDefaultsQuestions();
