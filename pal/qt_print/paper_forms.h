#pragma once
// The forms (paper sizes) a printer offers and the part of the paper it
// cannot print on. The forms are the page sizes the print support knows
// (named by their standard keys: "A4", "Letter", "Legal"...); a printer the
// print system knows offers its own list and margins, any other printer
// (a spooler queue it does not see, the file sink of the tests) offers
// every standard form with no margins.
#include <string>
#include <vector>

namespace pal {

struct PaperForm {
  std::string name;
  double widthMm = 0.0;   // portrait
  double heightMm = 0.0;
};

// The page layout of a form on a printer, in millimetres: the paper as it
// lies (width and height swapped for landscape) and the margins it cannot
// print on.
struct PrinterPaper {
  PaperForm form;
  double widthMm = 0.0;
  double heightMm = 0.0;
  double marginLeftMm = 0.0, marginTopMm = 0.0, marginRightMm = 0.0, marginBottomMm = 0.0;
};

// Every standard form, in the print support's order (no custom size).
const std::vector<PaperForm>& StandardPaperForms();
// The forms the printer offers.
std::vector<PaperForm> PrinterForms(const std::string& printer);
// The form a printer starts with: its own default page size when the print
// system knows the printer, else "A4".
std::string PrinterDefaultForm(const std::string& printer);
// The form of that name (any case) among the standard forms; false when
// there is none.
bool FindPaperForm(const std::string& name, PaperForm& form);
// The printer's layout of the named form (A4 when the name is no form) in
// the orientation (1 portrait, 2 landscape).
PrinterPaper PrinterPaperLayout(const std::string& printer, const std::string& formName, int orientation);

}  // namespace pal
