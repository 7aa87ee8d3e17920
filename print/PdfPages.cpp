#include "print/PdfPages.h"

namespace malvor {

QPageLayout TPdfPages::A4Page() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
}

TPdfPages::TPdfPages(const QString& fileName, const QPageLayout& layout, int resolution)
    : file_(fileName), buffer_(&document_), writer_(&buffer_) {
    file_.begin();
    buffer_.open(QIODevice::WriteOnly);
    writer_.setResolution(resolution);
    writer_.setPageLayout(layout);
    writer_.setTitle(JobTitle);
    writer_.setCreator(JobTitle);
}

void TPdfPages::Finish() {
    file_.write(document_);
    file_.commit();
}

} // namespace malvor
