#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <optional>

namespace malvor::test {

struct ToolRun {
    int exitCode = -1; // -1 when the tool crashed or timed out
    QString output;    // standard output
    QString errors;    // standard error
};

// Runs a system tool found on PATH; nullopt when it is not installed, so the
// caller can skip the check rather than fail it.
inline std::optional<ToolRun> runTool(const QString& tool, const QStringList& args,
                                      const QString& workingFolder = {}) {
    const QString path = QStandardPaths::findExecutable(tool);
    if (path.isEmpty())
        return std::nullopt;
    QProcess p;
    if (!workingFolder.isEmpty())
        p.setWorkingDirectory(workingFolder);
    p.start(path, args);
    if (!p.waitForFinished(180000)) {
        p.kill();
        p.waitForFinished();
        return ToolRun{-1, {}, QStringLiteral("timed out")};
    }
    return ToolRun{p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                   QString::fromUtf8(p.readAllStandardOutput()),
                   QString::fromUtf8(p.readAllStandardError())};
}

} // namespace malvor::test
