#pragma once

#include "print/PrintDocument.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPdfWriter>
#include <QSaveFile>

namespace malvor {

// A PDF file written whole or not at all: the document is made in memory and
// written to a temporary file beside the named one, which takes its place
// only once every byte is on the disk. Until then an earlier file of that
// name stays as it was. The temporary file is made first, so that a folder
// that cannot take the file is known before any page is drawn.
class TPdfPages final : public PageSurface {
public:
    // The page worksheets are made on when no printer says otherwise.
    static QPageLayout A4Page();
    static constexpr int Resolution = 600;

    // Throws std::runtime_error ("fileName: reason") when the file cannot be made.
    TPdfPages(const QString& fileName, const QPageLayout& layout, int resolution);
    // A document that was not finished leaves nothing behind.
    ~TPdfPages() override = default;

    QPaintDevice& Device() override { return writer_; }
    bool NewPage() override { return writer_.newPage(); }
    void Finish() override;
    QString Name() const override { return fileName_; }

private:
    QString fileName_;
    QSaveFile file_;
    QByteArray document_;
    QBuffer buffer_;
    QPdfWriter writer_;
};

} // namespace malvor
