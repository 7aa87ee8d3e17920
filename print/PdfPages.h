#pragma once

#include "files/AtomicSaveFile.h"
#include "print/PrintDocument.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPdfWriter>

namespace malvor {

// A PDF file written whole or not at all: the document is made in memory and
// saved atomically once it is complete; until then an earlier file of that
// name stays as it was, and no file of ours is there. Whether the file can be
// saved is checked first, so that a folder that cannot take it, or a file the
// user may not write, is known before any page is drawn.
class TPdfPages final : public PageSurface {
public:
    // The page worksheets are made on when no printer says otherwise.
    static QPageLayout A4Page();
    static constexpr int Resolution = 600;

    // Throws FileError when the file cannot be made there.
    TPdfPages(const QString& fileName, const QPageLayout& layout, int resolution);
    // A document that was not finished leaves nothing behind.
    ~TPdfPages() override = default;

    TPdfPages(const TPdfPages&) = delete;
    TPdfPages& operator=(const TPdfPages&) = delete;

    QPaintDevice& Device() override { return writer_; }
    bool NewPage() override { return writer_.newPage(); }
    void Finish() override;
    QString Name() const override { return fileName_; }

private:
    QString fileName_;
    QByteArray document_;
    QBuffer buffer_;
    QPdfWriter writer_;
};

} // namespace malvor
