#include "print/PdfPages.h"

#include <QDir>
#include <stdexcept>

namespace malvor {

namespace {

[[noreturn]] void fail(const QString& fileName, const QString& reason) {
    throw std::runtime_error(
        QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(fileName), reason).toStdString());
}

} // namespace

QPageLayout TPdfPages::A4Page() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
}

TPdfPages::TPdfPages(const QString& fileName, const QPageLayout& layout, int resolution)
    : fileName_(fileName), file_(fileName), buffer_(&document_), writer_(&buffer_) {
    if (!file_.open(QIODevice::WriteOnly))
        fail(fileName_, file_.errorString());
    buffer_.open(QIODevice::WriteOnly);
    writer_.setResolution(resolution);
    writer_.setPageLayout(layout);
    writer_.setTitle(JobTitle);
    writer_.setCreator(JobTitle);
}

void TPdfPages::Finish() {
    // One write reports a full disk with its cause; commit() alone would put
    // in place a file whose buffered tail never reached the disk.
    if (file_.write(document_) != document_.size() || !file_.flush()) {
        const QString reason = file_.errorString();
        file_.cancelWriting();
        fail(fileName_, reason);
    }
    if (!file_.commit())
        fail(fileName_, file_.errorString());
}

} // namespace malvor
