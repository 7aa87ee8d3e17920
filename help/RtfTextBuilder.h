#pragma once

#include "help/RtfDocument.h"

#include <QByteArray>

class QTextDocument;

namespace malvor::rtf {

// Replaces the content of target with the paragraphs of source, with their
// looks. The page setup is kept on target as the properties "paperWidth",
// "paperHeight", "marginLeft", "marginRight", "marginTop" and
// "marginBottom" (twips), for a later print.
void fillTextDocument(const Document& source, QTextDocument& target);

// Reads rtf and fills target with it; returns what was read.
Document loadRtf(const QByteArray& rtf, QTextDocument& target);

} // namespace malvor::rtf
