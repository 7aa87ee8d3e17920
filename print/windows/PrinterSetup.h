#pragma once

#include "print/PrintDocument.h"

#include <QStringList>
#include <functional>
#include <memory>

class QPageLayout;
class QPrinter;
class QWidget;

namespace malvor {

// The printer setup dialog and the printer it sets up, kept for the session:
// a printer chosen once stays chosen until the program ends.
class TPrinterSetup {
public:
    TPrinterSetup();
    ~TPrinterSetup();

    TPrinterSetup(const TPrinterSetup&) = delete;
    TPrinterSetup& operator=(const TPrinterSetup&) = delete;

    // The platform's print dialog on the session's printer, shown through the
    // seam; true when the user accepted it.
    bool Execute(QWidget* parent);

    // Where the next job's pages go: the printer chosen in the dialog, else
    // the machine's default printer; a PDF file when the dialog chose one or
    // the machine has no printer, named by the user in a save dialog that
    // proposes the name last given and asks before replacing a file. nullptr
    // when the user cancels. Throws when the PDF file cannot be made.
    std::unique_ptr<PageSurface> Open(QWidget* parent);

    QPrinter& Printer();

    // The machine's printers. Tests replace it, so that no test reaches a real printer.
    std::function<QStringList()> PrinterNames;

    static const QString PdfCaption;
    static const QString PdfFilter;

private:
    std::unique_ptr<PageSurface> AskForPdf(QWidget* parent, const QPageLayout& layout,
                                           int resolution);

    // Made on first use: looking for printers can take a moment.
    std::unique_ptr<QPrinter> printer_;
    bool chosen_ = false;
    QString pdfName_;
};

} // namespace malvor
