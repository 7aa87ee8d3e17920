/*
 * Draws the PDF into an in-memory buffer and writes it to the named file only in Finish, through
 * the atomic save.
 */
#include "print/PdfPages.h"

namespace malvor {

QPageLayout TPdfPages::A4Page() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
}

TPdfPages::TPdfPages(const QString& fileName, const QPageLayout& layout, int resolution)
    : fileName_(fileName), buffer_(&document_), writer_(&buffer_) {
    // Checked before the buffer opens, so a file that cannot be made throws before any page is
    // drawn.
    checkSaveCanBegin(fileName_);
    buffer_.open(QIODevice::WriteOnly);
    writer_.setResolution(resolution);
    writer_.setPageLayout(layout);
    writer_.setTitle(JobTitle);
    writer_.setCreator(JobTitle);
}

void TPdfPages::Finish() {
    saveFileAtomically(fileName_, document_);
}

} // namespace malvor
