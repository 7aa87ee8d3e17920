#pragma once

#include "help/RtfDocument.h"

#include <QByteArray>

class QTextDocument;

namespace malvor {

// The rules-and-commands document carried in the program's resources.
inline constexpr auto HelpDocumentResource = ":/help/ajuda.rtf";

// The document's RTF bytes; empty if the resource is missing.
QByteArray helpDocumentRtf();

// Fills target with the help document; returns what was read.
rtf::Document loadHelpDocument(QTextDocument& target);

} // namespace malvor
