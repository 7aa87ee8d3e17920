#pragma once

#include <QString>
#include <stdexcept>

namespace malvor {

// What the program was doing with the file.
enum class FileAction { Read, Write };

// Why it failed, where the program can tell; Other keeps only the system's text.
enum class FileProblem {
    Missing,       // the file is not there
    MissingFolder, // the folder it should be in is not there
    NoPermission,
    ReadOnly,       // the file system takes no writes
    DiskFull,       // no room left, or the user's quota used up
    IsFolder,       // a folder where a file was expected
    NotRegularFile, // a device, a named pipe, a socket
    Busy,           // another program keeps the folder locked for its own save
    Other,
};

// A failed file operation with its cause, the file's name and the system's own
// text, so that each front end can word it for its reader. what() is the plain
// form "NAME: system text".
class FileError : public std::runtime_error {
public:
    FileError(FileAction action, FileProblem problem, const QString& fileName,
              const QString& systemText);

    // From an errno value; for a missing file it looks whether the folder is there.
    static FileError fromErrno(FileAction action, const QString& fileName, int errorNumber);
    // The system's wording of an errno value.
    static QString systemText(int errorNumber);

    FileAction action() const { return action_; }
    FileProblem problem() const { return problem_; }
    const QString& fileName() const { return fileName_; }
    const QString& systemText() const { return systemText_; }

private:
    FileAction action_;
    FileProblem problem_;
    QString fileName_;
    QString systemText_;
};

} // namespace malvor
