// The print set-up object of the window framework: the default printer
// with its own settings, the printer's device context of the form as it
// lies, and its platform dialog (the printers, their forms, the
// orientation), driven here through its own widgets on Qt's offscreen
// platform.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

#include <filesystem>
#include <memory>

#include "pal/printing.h"
#include "pal/qt_print/print_setup.h"
#include "pal/qt_test/app_fixture.h"
#include "pal/qt_test/modal_script.h"
#include "testkit/scratch_folder.h"

namespace pal {
namespace {
namespace print_setup_test {

constexpr DWORD kSetupFlags = 0x14000C;

struct PrintSetupTest : pal_test::App {
  void SetUp() override {
    pal_test::App::SetUp();
    folder = testkit::testScratchFolder("zoreza-print-setup-");
    setPrintBackend(std::make_shared<FileSinkPrintBackend>(
        folder.string(), std::vector<PrinterInfo>{{"", "Office", ""}, {"", "Plotter", ""}}));
  }
  void TearDown() override {
    setPrintBackend(nullptr);
    std::filesystem::remove_all(folder);
    pal_test::App::TearDown();
  }
  std::filesystem::path folder;
};

// The print set-up object: the default printer with its own settings, the
// device context of the form as it lies, and the platform dialog, whose OK
// takes the printer, form and orientation shown and whose Cancel keeps the
// choice made before.
TEST_F(PrintSetupTest, TheDefaultPrinterTheFormAsItLiesAndTheDialogsChoice) {
  CPrintDialog setup(TRUE, kSetupFlags);
  EXPECT_EQ(setup.GetDevMode(), nullptr);
  ASSERT_TRUE(setup.GetDefaults());
  EXPECT_EQ(setup.GetDeviceName(), "Office");
  ASSERT_NE(setup.GetDevMode(), nullptr);
  EXPECT_EQ(setup.GetDevMode()->dmFormName, "A4");
  EXPECT_EQ(setup.GetDevMode()->dmOrientation, DMORIENT_PORTRAIT);
  setup.GetDevMode()->dmFormName = "Letter";
  setup.GetDevMode()->dmOrientation = DMORIENT_LANDSCAPE;
  ASSERT_TRUE(setup.CreatePrinterDC());
  EXPECT_EQ(setup.GetPrinterDC()->dc().GetDeviceCaps(HORZSIZE), 279);
  EXPECT_EQ(setup.GetPrinterDC()->dc().GetDeviceCaps(VERTSIZE), 216);
  EXPECT_TRUE(setup.GetDefaults());  // a printer chosen stays
  EXPECT_EQ(setup.GetDevMode()->dmFormName, "Letter");

  // What the user picks in the dialog's own widgets.
  auto pick = [](CDialog& d, int printer, const QString& form, bool landscape) {
    auto* window = static_cast<QWidget*>(d.nativeWidget());
    const QList<QComboBox*> combos = window->findChildren<QComboBox*>();
    EXPECT_EQ(combos.size(), 2);
    if (combos.size() != 2) return;
    EXPECT_EQ(combos[0]->count(), 2);
    combos[0]->setCurrentIndex(printer);
    combos[1]->setCurrentIndex(combos[1]->findText(form));
    for (QRadioButton* radio : window->findChildren<QRadioButton*>())
      if (radio->text() == (landscape ? "Landscape" : "Portrait")) radio->setChecked(true);
  };
  pal_test::ModalScript script;
  script.expectDialogClass("CPrintDialog", [&](CDialog& d) -> INT_PTR {
    pick(d, 1, "A3", false);
    return IDCANCEL;
  });
  EXPECT_EQ(setup.DoModal(), IDCANCEL);
  EXPECT_EQ(setup.GetDeviceName(), "Office");
  EXPECT_EQ(setup.GetDevMode()->dmFormName, "Letter");
  script.expectDialogClass("CPrintDialog", [&](CDialog& d) -> INT_PTR {
    pick(d, 1, "A3", true);
    d.SendMessage(WM_COMMAND, IDOK, 0);
    return d.result();
  });
  EXPECT_EQ(setup.DoModal(), IDOK);
  EXPECT_EQ(script.pending(), 0u);
  EXPECT_EQ(setup.GetDeviceName(), "Plotter");
  EXPECT_EQ(setup.GetDevMode()->dmFormName, "A3");
  EXPECT_EQ(setup.GetDevMode()->dmOrientation, DMORIENT_LANDSCAPE);
  EXPECT_EQ(setup.GetPrinterDC(), nullptr);  // made again for the printer chosen
}

TEST_F(PrintSetupTest, WithoutPrintersThereIsNoDefaultAndNoDeviceContext) {
  setPrintBackend(std::make_shared<FileSinkPrintBackend>(folder.string(), std::vector<PrinterInfo>{}));
  CPrintDialog setup(TRUE, kSetupFlags);
  EXPECT_FALSE(setup.GetDefaults());
  EXPECT_EQ(setup.GetDevMode(), nullptr);
  EXPECT_FALSE(setup.CreatePrinterDC());
  EXPECT_NE(setup.m_pd.Flags & PD_PRINTSETUP, 0u);
}

// Without a printer of the spooler the platform's PDF file printer is the
// default, and the dialog offers it with its OK open; beside real printers
// it comes last.
TEST_F(PrintSetupTest, ThePdfFilePrinterIsOfferedWhereTheSpoolerHasNone) {
  auto spooler = std::make_shared<FileSinkPrintBackend>(folder.string(), std::vector<PrinterInfo>{});
  setPrintBackend(std::make_shared<PlatformPrintBackend>(spooler));
  CPrintDialog setup(TRUE, kSetupFlags);
  ASSERT_TRUE(setup.GetDefaults());
  EXPECT_EQ(setup.GetDeviceName(), kPdfFilePrinter);
  ASSERT_TRUE(setup.CreatePrinterDC());
  EXPECT_EQ(setup.GetPrinterDC()->dc().GetDeviceCaps(HORZSIZE), 210);

  auto offered = [](CDialog& d) {
    std::vector<std::string> names;
    auto* window = static_cast<QWidget*>(d.nativeWidget());
    const QList<QComboBox*> combos = window->findChildren<QComboBox*>();
    if (combos.isEmpty()) return names;
    EXPECT_TRUE(combos[0]->isEnabled());
    for (int i = 0; i < combos[0]->count(); ++i) names.push_back(combos[0]->itemText(i).toStdString());
    const QList<QDialogButtonBox*> boxes = window->findChildren<QDialogButtonBox*>();
    EXPECT_EQ(boxes.size(), 1);
    if (!boxes.isEmpty()) {
      EXPECT_TRUE(boxes[0]->button(QDialogButtonBox::Ok)->isEnabled());
    }
    return names;
  };
  std::vector<std::string> names;
  pal_test::ModalScript script;
  script.expectDialogClass("CPrintDialog", [&](CDialog& d) -> INT_PTR {
    names = offered(d);
    d.SendMessage(WM_COMMAND, IDOK, 0);
    return d.result();
  });
  EXPECT_EQ(setup.DoModal(), IDOK);
  EXPECT_EQ(names, std::vector<std::string>{std::string(kPdfFilePrinter)});
  EXPECT_EQ(setup.GetDeviceName(), kPdfFilePrinter);

  setPrintBackend(std::make_shared<PlatformPrintBackend>(std::make_shared<FileSinkPrintBackend>(
      folder.string(), std::vector<PrinterInfo>{{"", "Office", ""}, {"", "Plotter", ""}})));
  CPrintDialog withPrinters(TRUE, kSetupFlags);
  ASSERT_TRUE(withPrinters.GetDefaults());
  EXPECT_EQ(withPrinters.GetDeviceName(), "Office");
  script.expectDialogClass("CPrintDialog", [&](CDialog& d) -> INT_PTR {
    names = offered(d);
    return IDCANCEL;
  });
  EXPECT_EQ(withPrinters.DoModal(), IDCANCEL);
  EXPECT_EQ(names, (std::vector<std::string>{"Office", "Plotter", std::string(kPdfFilePrinter)}));
  EXPECT_EQ(script.pending(), 0u);
}

}  // namespace print_setup_test
}  // namespace
}  // namespace pal
