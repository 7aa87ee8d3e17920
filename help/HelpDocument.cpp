/*
 * Reads the help RTF from the program's resources and parses it into a QTextDocument; a missing
 * resource gives empty bytes and an empty document.
 */
#include "help/HelpDocument.h"

#include "help/RtfTextBuilder.h"

#include <QFile>
#include <QTextDocument>

namespace malvor {

QByteArray helpDocumentRtf() {
    QFile file(QString::fromLatin1(HelpDocumentResource));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

rtf::Document loadHelpDocument(QTextDocument& target) {
    return rtf::loadRtf(helpDocumentRtf(), target);
}

} // namespace malvor
