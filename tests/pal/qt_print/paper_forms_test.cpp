// The forms a printer offers: the standard page sizes by name, the paper
// as it lies in each orientation, and a printer the print system does not
// know, which offers every standard form without margins.
#include "pal/qt_print/paper_forms.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "testkit/loaded_files.h"

namespace {
namespace paper_forms_test {

TEST(PaperForms, StandardFormsAreFoundByNameInAnyCase) {
  struct Case {
    const char* name;
    double width, height;
  };
  for (const Case& c : {Case{"A4", 210.0, 297.0}, Case{"letter", 215.9, 279.4}, Case{"LEGAL", 215.9, 355.6},
                        Case{"A3", 297.0, 420.0}}) {
    pal::PaperForm form;
    ASSERT_TRUE(pal::FindPaperForm(c.name, form)) << c.name;
    EXPECT_NEAR(form.widthMm, c.width, 0.1) << c.name;
    EXPECT_NEAR(form.heightMm, c.height, 0.1) << c.name;
  }
  pal::PaperForm none;
  EXPECT_FALSE(pal::FindPaperForm("Napkin", none));
  EXPECT_GT(pal::StandardPaperForms().size(), 50u);
}

TEST(PaperForms, AnUnknownPrinterOffersEveryFormWithoutMargins) {
  const std::string printer = "No Such Queue 7f3a";
  EXPECT_EQ(pal::PrinterForms(printer).size(), pal::StandardPaperForms().size());
  const pal::PrinterPaper portrait = pal::PrinterPaperLayout(printer, "Letter", 1);
  EXPECT_NEAR(portrait.widthMm, 215.9, 0.1);
  EXPECT_NEAR(portrait.heightMm, 279.4, 0.1);
  EXPECT_EQ(portrait.marginLeftMm + portrait.marginTopMm + portrait.marginRightMm + portrait.marginBottomMm, 0.0);
  const pal::PrinterPaper landscape = pal::PrinterPaperLayout(printer, "Letter", 2);
  EXPECT_NEAR(landscape.widthMm, 279.4, 0.1);
  EXPECT_NEAR(landscape.heightMm, 215.9, 0.1);
  // A name that is no form gives A4.
  const pal::PrinterPaper fallback = pal::PrinterPaperLayout(printer, "", 1);
  EXPECT_EQ(fallback.form.name, "A4");
  EXPECT_NEAR(fallback.heightMm, 297.0, 0.1);
}

// Qt's print support (and the spooler library under it) comes in with the
// first question about a printer; the standard forms and a printer named by
// no one need neither (in a process of its own, where no other test has
// asked).
TEST(PaperFormsDeathTest, ThePrintSupportIsLoadedByTheFirstQuestionAboutAPrinter) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        pal::PaperForm form;
        const bool standard = pal::FindPaperForm("A4", form) && pal::PrinterForms("").size() > 50u &&
                              pal::PrinterDefaultForm("") == "A4";
        const bool before = testkit::isFileMapped("/libQt6PrintSupport.so.");
        const bool unknown = pal::PrinterDefaultForm("No Such Queue 7f3a") == "A4";
        const bool after = testkit::isFileMapped("/libQt6PrintSupport.so.");
        std::_Exit(standard && !before && unknown && after ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace paper_forms_test
}  // namespace
