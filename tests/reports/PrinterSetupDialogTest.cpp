#include "platform/ResourcesFolder.h"
#include "platform/ui/QtUiServices.h"
#include "reports/PrinterSetupFile.h"
#include "reports/SpooledPrint.h"
#include "tests/support/ModalDialogs.h"
#include "tests/support/PdfReadBack.h"
#include "tests/support/PrintedFile.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>

#include <functional>
#include <optional>

// The shipped printer set-up through Qt's real print dialog, accepted from the test, and the CUPS
// server that scripts/test.sh starts: every setting reaches the dialog and the job our spool hands
// to the queue, and what the user changes in the dialog wins.
namespace {

using ModalDialogs::DialogAction;
using ModalDialogs::isPrintDialog;
using ModalDialogs::whenShown;

bool isPropertiesDialog(QWidget& widget) {
    return !isPrintDialog(widget) && widget.findChild<QComboBox*>("pageSizeCombo") != nullptr;
}

// The user opens the dialog's properties page, does `act` there and leaves it with OK or Cancel.
void onPropertiesPage(QDialog& printDialog, const DialogAction& act) {
    whenShown(isPropertiesDialog, act);
    printDialog.findChild<QPushButton*>("properties")->click();
}

QPageSize paperShown(QDialog& properties) {
    return properties.findChild<QComboBox*>("pageSizeCombo")->currentData().value<QPageSize>();
}

void choosePaper(QDialog& properties, const QString& name) {
    auto* paper = properties.findChild<QComboBox*>("pageSizeCombo");
    const int index = paper->findText(name);
    ASSERT_GE(index, 0) << name.toStdString();
    paper->setCurrentIndex(index);
}

std::string jobAttribute(const QString& attributes, const QString& name) {
    const QRegularExpression line(QStringLiteral("^\\s*%1 \\([^)]*\\) = (.*)$").arg(name),
                                  QRegularExpression::MultilineOption);
    return line.match(attributes).captured(1).trimmed().toStdString();
}

// The colour of a point of a printed page, given as a fraction of the page's width and height.
QColor colourOnPage(const QString& pdf, QPointF where) {
    const QImage page = PdfReadBack::renderPage(pdf, 1, 20, PdfReadBack::Colours::Colour);
    return page.pixelColor(int(where.x() * page.width()), int(where.y() * page.height()));
}

struct PrintedJob {
    QString pageSize;    // pdfinfo's, e.g. "595 x 842 pts (A4)"
    QString attributes;  // the job's attributes as CUPS keeps them
    QColor redPatch;     // the printed colour of a patch painted red
};

class PrinterSetupDialogTest : public testing::Test {
protected:
    void SetUp() override {
        printed_ = qEnvironmentVariable("VANTREL_TEST_PRINTED");
        otherPrinted_ = qEnvironmentVariable("VANTREL_TEST_OTHER_PRINTED");
        if (printed_.isEmpty() || otherPrinted_.isEmpty()) GTEST_SKIP() << "no test printer (scripts/test.sh starts one)";
        ResourcesFolder::setOverride(folder_.path());
        previous_ = ui::install(std::make_unique<ui::QtUiServices>());
    }
    void TearDown() override {
        if (previous_) ui::install(std::move(previous_));
        ResourcesFolder::setOverride(QString());
    }

    static QString otherQueue() { return qEnvironmentVariable("VANTREL_TEST_OTHER_PRINTER"); }

    void writeSetUp(QString text) {
        QFile setup(PrinterSetupFile::path());
        ASSERT_TRUE(setup.open(QIODevice::WriteOnly));
        setup.write(text.replace("%OTHER%", otherQueue()).toUtf8());
    }

    // Applies the set-up, shows the real dialog, lets the user do `user` there, accepts it and
    // prints one page with a red patch in its upper left quarter.
    void printThroughTheDialog(QPrinter& printer, const DialogAction& user = {}) {
        QFile::remove(printed_);
        QFile::remove(otherPrinted_);
        printer.setFullPage(true);
        notice_ = PrinterSetupFile::applyTo(printer);
        whenShown(isPrintDialog, [user](QDialog& dialog) {
            if (user) user(dialog);
            dialog.accept();
        });
        ASSERT_TRUE(ui::services().showPrinterDialog(printer));
        SpooledPrint::print(printer, [&printer] {
            QPainter painter(&printer);
            const QRect page = painter.viewport();
            painter.fillRect(QRect(0, 0, page.width() / 2, page.height() / 2), Qt::red);
            painter.drawText(page.center(), "Vantrel");
            return 1;
        });
    }

    static int lastJobId() {
        QProcess lpstat;
        lpstat.start("lpstat", {"-W", "all", "-o"});
        EXPECT_TRUE(lpstat.waitForFinished()) << "lpstat did not end";
        int last = 0;
        static const QRegularExpression id(QStringLiteral("^\\S+-(\\d+)\\s"), QRegularExpression::MultilineOption);
        for (auto match = id.globalMatch(QString::fromUtf8(lpstat.readAllStandardOutput())); match.hasNext();)
            last = std::max(last, match.next().captured(1).toInt());
        return last;
    }

    // The last job printed, once `file`, the output of its queue, is whole.
    PrintedJob printedJob(const QString& file) {
        PrintedJob job;
        const bool whole = waitForPrintedFile(file);
        EXPECT_TRUE(whole) << file.toStdString();
        if (!whole) return job;
        job.pageSize = PdfReadBack::info(file)["Page size"];
        job.redPatch = colourOnPage(file, {0.25, 0.25});
        QProcess ipptool;
        ipptool.start("ipptool", {"-tv", QString("ipp://%1/jobs/%2").arg(qEnvironmentVariable("CUPS_SERVER")).arg(lastJobId()),
                                  "get-job-attributes.test"});
        EXPECT_TRUE(ipptool.waitForFinished()) << "ipptool did not end";
        job.attributes = QString::fromUtf8(ipptool.readAllStandardOutput());
        return job;
    }

    QTemporaryDir folder_;
    std::optional<QString> notice_;  // what applying the set-up had to tell
    QString printed_;
    QString otherPrinted_;
    std::unique_ptr<ui::UiServices> previous_;
};

// Each setting alone and all of them together, left as the dialog shows them.
TEST_F(PrinterSetupDialogTest, EverySettingOfTheSetUpReachesThePrintedJob) {
    const struct {
        const char* setup;
        const char* pageSize;  // empty: not set up
        const char* media;     // the job's, where the paper is set up
        const char* copies;  // empty: one copy, which CUPS does not list
        bool grayscale;
        bool otherQueue;
    } cases[] = {
        {"paper = A4\n", "595 x 842", "A4", "", false, false},
        {"paper = Letter\n", "612 x 792", "Letter", "", false, false},
        {"paper = A4\norientation = landscape\n", "842 x 595", "A4", "", false, false},
        {"copies = 2\n", "", "", "2", false, false},
        {"copies = 999\n", "", "", "999", false, false},  // the most the dialog takes
        {"color = grayscale\n", "", "", "", true, false},
        {"printer = %OTHER%\npaper = A4\n", "595 x 842", "A4", "", false, true},
        {"printer = %OTHER%\npaper = A4\norientation = landscape\ncopies = 2\ncolor = grayscale\n", "842 x 595", "A4", "2",
         true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setup);
        writeSetUp(c.setup);
        QPrinter printer(QPrinter::HighResolution);
        printThroughTheDialog(printer);
        EXPECT_EQ(notice_, std::nullopt);
        const QString queue = c.otherQueue ? otherQueue() : qEnvironmentVariable("VANTREL_TEST_PRINTER");
        EXPECT_EQ(printer.printerName(), queue);
        EXPECT_EQ(printer.colorMode(), c.grayscale ? QPrinter::GrayScale : QPrinter::Color);

        const PrintedJob job = printedJob(c.otherQueue ? otherPrinted_ : printed_);
        if (*c.pageSize) {
            EXPECT_TRUE(job.pageSize.startsWith(c.pageSize)) << job.pageSize.toStdString();
            EXPECT_EQ(jobAttribute(job.attributes, "media"), c.media);
        }
        EXPECT_EQ(jobAttribute(job.attributes, "copies"), c.copies);
        const std::string printedOn = jobAttribute(job.attributes, "job-printer-uri");
        EXPECT_TRUE(printedOn.ends_with("/printers/" + queue.toStdString())) << printedOn;
        if (c.grayscale) {
            EXPECT_EQ(job.redPatch.red(), job.redPatch.green()) << job.redPatch.name().toStdString();
        } else {
            EXPECT_GT(job.redPatch.red(), job.redPatch.green() + 100) << job.redPatch.name().toStdString();
        }
    }
}

TEST_F(PrinterSetupDialogTest, TheDialogShowsTheSetUpAndTheUsersChangesWin) {
    writeSetUp("printer = %OTHER%\npaper = A4\norientation = landscape\ncopies = 2\ncolor = grayscale\n");
    QPrinter printer(QPrinter::HighResolution);
    QString queueShown;
    std::string paperShownFirst, paperShownAgain;
    int copiesShown = 0, mostCopies = 0;
    bool grayscaleShown = false, landscapeShown = false;
    printThroughTheDialog(printer, [&](QDialog& dialog) {
        queueShown = dialog.findChild<QComboBox*>("printers")->currentText();
        copiesShown = dialog.findChild<QSpinBox*>("copies")->value();
        mostCopies = dialog.findChild<QSpinBox*>("copies")->maximum();
        grayscaleShown = dialog.findChild<QRadioButton*>("grayscale")->isChecked();
        onPropertiesPage(dialog, [&](QDialog& properties) {
            paperShownFirst = paperShown(properties).key().toStdString();
            landscapeShown = properties.findChild<QRadioButton*>("landscape")->isChecked();
            choosePaper(properties, "US Letter");
            properties.findChild<QRadioButton*>("portrait")->click();
            properties.accept();
        });
        // Second thoughts, taken back.
        onPropertiesPage(dialog, [&](QDialog& properties) {
            paperShownAgain = paperShown(properties).key().toStdString();
            choosePaper(properties, "A4");
            properties.findChild<QRadioButton*>("landscape")->click();
            properties.reject();
        });
        dialog.findChild<QSpinBox*>("copies")->setValue(3);
        dialog.findChild<QRadioButton*>("color")->click();
    });
    EXPECT_EQ(queueShown, otherQueue());
    EXPECT_EQ(copiesShown, 2);
    // The set-up refuses every count the dialog's field cannot take.
    EXPECT_EQ(mostCopies, PrinterSetupFile::MostCopies);
    EXPECT_TRUE(grayscaleShown);
    EXPECT_EQ(paperShownFirst, "A4");
    EXPECT_TRUE(landscapeShown);
    EXPECT_EQ(paperShownAgain, "Letter");

    const PrintedJob job = printedJob(otherPrinted_);
    EXPECT_TRUE(job.pageSize.startsWith("612 x 792")) << job.pageSize.toStdString();
    EXPECT_EQ(jobAttribute(job.attributes, "media"), "Letter");
    EXPECT_EQ(jobAttribute(job.attributes, "copies"), "3");
    EXPECT_GT(job.redPatch.red(), job.redPatch.green() + 100) << job.redPatch.name().toStdString();
}

// A printer the system does not have is named in a message, and the dialog opens on the
// default printer with the rest of the set-up.
TEST_F(PrinterSetupDialogTest, APrinterThatDoesNotExistIsNamedAndTheDialogOpensOnTheDefaultPrinter) {
    writeSetUp("paper = A4\nprinter = NoSuchPrinter\n");
    QPrinter printer(QPrinter::HighResolution);
    QString queueShown;
    printThroughTheDialog(printer, [&](QDialog& dialog) { queueShown = dialog.findChild<QComboBox*>("printers")->currentText(); });
    EXPECT_EQ(notice_, "The printer set-up " + QDir::toNativeSeparators(PrinterSetupFile::path()) +
                           " names a printer that does not exist on line 2: NoSuchPrinter. "
                           "The printer dialog opens on the default printer.");
    const QString defaultQueue = qEnvironmentVariable("VANTREL_TEST_PRINTER");
    EXPECT_EQ(queueShown, defaultQueue);
    const PrintedJob job = printedJob(printed_);
    EXPECT_EQ(jobAttribute(job.attributes, "media"), "A4");
    const std::string printedOn = jobAttribute(job.attributes, "job-printer-uri");
    EXPECT_TRUE(printedOn.ends_with("/printers/" + defaultQueue.toStdString())) << printedOn;
}

// A properties page the user opens and leaves with Cancel changes nothing.
TEST_F(PrinterSetupDialogTest, ACancelledPropertiesPageKeepsTheSetUpPaper) {
    writeSetUp("paper = A4\n");
    QPrinter printer(QPrinter::HighResolution);
    std::string paperShownThere;
    printThroughTheDialog(printer, [&](QDialog& dialog) {
        onPropertiesPage(dialog, [&](QDialog& properties) {
            paperShownThere = paperShown(properties).key().toStdString();
            choosePaper(properties, "US Letter");
            properties.reject();
        });
    });
    EXPECT_EQ(paperShownThere, "A4");
    const PrintedJob job = printedJob(printed_);
    EXPECT_TRUE(job.pageSize.startsWith("595 x 842")) << job.pageSize.toStdString();
    EXPECT_EQ(jobAttribute(job.attributes, "media"), "A4");
}

// Qt builds a new properties page for another printer; the paper the user chose before stays.
TEST_F(PrinterSetupDialogTest, ThePaperTheUserChoseStaysOnAnotherPrinter) {
    writeSetUp("paper = Letter\n");
    QPrinter printer(QPrinter::HighResolution);
    printThroughTheDialog(printer, [&](QDialog& dialog) {
        onPropertiesPage(dialog, [&](QDialog& properties) {
            choosePaper(properties, "A4");
            properties.accept();
        });
        auto* printers = dialog.findChild<QComboBox*>("printers");
        printers->setCurrentIndex(printers->findText(otherQueue()));
    });
    const PrintedJob job = printedJob(otherPrinted_);
    EXPECT_TRUE(job.pageSize.startsWith("595 x 842")) << job.pageSize.toStdString();
    EXPECT_EQ(jobAttribute(job.attributes, "media"), "A4");
}

}  // namespace
