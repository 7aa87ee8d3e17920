// Feeds arbitrary bytes to the RTF reader and on into a text document: no
// input may crash it, hang it or make a sanitizer speak.
#include "help/RtfParser.h"
#include "help/RtfTextBuilder.h"

#include <QGuiApplication>
#include <QTextBlock>
#include <QTextDocument>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Fonts in text formats want a GUI application; no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int appArgc = 1;
    static char* appArgv[] = {(*argc > 0) ? (*argv)[0] : const_cast<char*>("rtf_fuzz"), nullptr};
    static QGuiApplication app(appArgc, appArgv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QTextDocument doc;
    const malvor::rtf::Document read = malvor::rtf::loadRtf(bytes, doc);
    // Walk what was built, so a broken structure shows up here.
    qsizetype length = 0;
    for (QTextBlock b = doc.firstBlock(); b.isValid(); b = b.next())
        length += b.length();
    if (length < static_cast<qsizetype>(read.paragraphs.size()))
        __builtin_trap();
    return 0;
}
