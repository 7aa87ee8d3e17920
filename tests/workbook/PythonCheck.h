#pragma once

#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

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

} // namespace malvor::test
