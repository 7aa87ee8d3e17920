#pragma once

#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace malvor::test {

inline const QString Python = QStringLiteral("/usr/bin/python3");

inline bool havePython() {
    return QFileInfo(Python).isExecutable();
}

struct PythonResult {
    int exitCode = -1;
    QString output; // stdout and stderr together
};

// Runs a Python script given as text with the arguments; the independent
// readers (olefile, xlrd) are driven this way.
inline PythonResult runPython(const QString& script, const QStringList& arguments,
                              int timeoutMs = 120000) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(Python, QStringList{QStringLiteral("-c"), script} + arguments);
    PythonResult result;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        result.output = QStringLiteral("python3 did not finish");
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.output = QString::fromUtf8(process.readAll());
    return result;
}

// Whether a Python module (an independent reader) can be imported.
inline bool havePythonModule(const QString& module) {
    return havePython() && runPython(QStringLiteral("import ") + module, {}).exitCode == 0;
}

inline const QString Ssconvert = QStringLiteral("/usr/bin/ssconvert");

inline bool haveSsconvert() {
    return QFileInfo(Ssconvert).isExecutable();
}

// The set-up's test run installs every reader and says so; there a missing
// reader is a broken machine, elsewhere a check passed over with its reason.
inline bool readersRequired() {
    return qEnvironmentVariableIntValue("MALVOR_REQUIRE_READERS") == 1;
}

} // namespace malvor::test

#define MALVOR_NEED_READER(present, name)                                                          \
    do {                                                                                           \
        if (!(present)) {                                                                          \
            if (::malvor::test::readersRequired())                                                 \
                FAIL() << (name) << " is not installed";                                           \
            GTEST_SKIP() << (name) << " is not installed";                                         \
        }                                                                                          \
    } while (false)
