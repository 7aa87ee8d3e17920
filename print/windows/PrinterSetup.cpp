#include "print/windows/PrinterSetup.h"

#include "files/windows/FileCommands.h"
#include "print/PdfPages.h"
#include "ui/DialogSeam.h"

#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <stdexcept>

namespace malvor {

const QString TPrinterSetup::PdfCaption = QString::fromUtf8("Imprimir para um ficheiro PDF");
const QString TPrinterSetup::PdfFilter = QStringLiteral("Documentos PDF (*.pdf)");

namespace {

const QString PdfSuffix = QStringLiteral("pdf");

class PrinterPages final : public PageSurface {
public:
    explicit PrinterPages(QPrinter& printer) : printer_(printer) {}

    QPaintDevice& Device() override { return printer_; }
    bool NewPage() override { return printer_.newPage(); }
    void Finish() override {
        if (printer_.printerState() == QPrinter::Error)
            throw std::runtime_error(QString::fromUtf8("%1: a impressora não aceitou o documento")
                                         .arg(Name())
                                         .toStdString());
    }
    QString Name() const override { return printer_.printerName(); }

private:
    QPrinter& printer_;
};

} // namespace

TPrinterSetup::TPrinterSetup() : PrinterNames(&QPrinterInfo::availablePrinterNames) {}

TPrinterSetup::~TPrinterSetup() = default;

QPrinter& TPrinterSetup::Printer() {
    if (!printer_) {
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer_->setDocName(JobTitle);
    }
    return *printer_;
}

bool TPrinterSetup::Execute(QWidget* parent) {
    QPrintDialog dialog(&Printer(), parent);
    // A job is always the whole document; the dialog chooses the printer and the paper.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize |
                      QAbstractPrintDialog::PrintCollateCopies);
    if (dialogs().exec(&dialog) != QDialog::Accepted)
        return false;
    chosen_ = true;
    // A file named there is where the next job's PDF is proposed to go.
    if (Printer().outputFormat() == QPrinter::PdfFormat && !Printer().outputFileName().isEmpty())
        pdfName_ = Printer().outputFileName();
    return true;
}

std::unique_ptr<PageSurface> TPrinterSetup::Open(QWidget* parent) {
    QPrinter& printer = Printer();
    printer.setDocName(JobTitle);
    printer.setPageOrientation(QPageLayout::Portrait);
    // Every job that ends in a PDF names its file, and asks before replacing
    // one: a job never writes silently over the last one's file.
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        if (chosen_)
            return AskForPdf(parent, printer.pageLayout(), printer.resolution());
    } else if (!printer.printerName().isEmpty() && (chosen_ || !PrinterNames().isEmpty())) {
        return std::make_unique<PrinterPages>(printer);
    }
    return AskForPdf(parent, TPdfPages::A4Page(), TPdfPages::Resolution);
}

std::unique_ptr<PageSurface> TPrinterSetup::AskForPdf(QWidget* parent, const QPageLayout& layout,
                                                      int resolution) {
    const QString chosen =
        dialogs().saveFileName(parent, PdfCaption, pdfName_, PdfFilter, PdfSuffix);
    if (chosen.isEmpty())
        return nullptr;
    const QString name = WithDefaultSuffix(chosen, PdfSuffix);
    pdfName_ = name;
    if (QFileInfo::exists(name) && !askYesNo(parent, FileCommands::OverwriteQuestion))
        return nullptr;
    // The print dialog shows the file last named, as it shows its own.
    if (chosen_ && Printer().outputFormat() == QPrinter::PdfFormat)
        Printer().setOutputFileName(name);
    return std::make_unique<TPdfPages>(name, layout, resolution);
}

} // namespace malvor
