#pragma once

#include "files/FileError.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QSaveFile;

namespace malvor {

// How a save treats the name it is given and the other runs saving beside it.
struct SaveRules {
    // A link at the name is written through to the regular file it leads to.
    // Off, the name itself is the file: a link there is refused, and one put
    // there while the save runs is replaced by name, never written through.
    bool followLinks = true;
    // How long a save waits for another run's save in the same folder to end;
    // then it gives up (FileProblem::Busy) with nothing changed.
    std::chrono::milliseconds lockWait = std::chrono::seconds(60);
};

class FoldersLocked;

// The lock a save takes on its target's folder while it puts files in place,
// held across more than one step: a read, a change and the save that follows
// (which takes no second lock in this thread) are then one step for every
// run. Throws FileError (FileProblem::Busy) when another run keeps it past
// the wait; a folder that cannot be opened or locked is not locked.
class FolderLock {
public:
    FolderLock(const QString& fileName, std::chrono::milliseconds wait);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    std::unique_ptr<FoldersLocked> locked_;
};

// A file to write and its whole content.
struct FileContent {
    QString fileName;
    QByteArray content;
};

// Replaces a file whole or not at all. What is written goes into a new file in
// the target's folder, which is flushed, checked and synced to the disk, and
// only then renamed over the target; the folder is synced after the rename.
// Any failure before the rename leaves the target byte for byte as it was and
// no temporary file behind; so does a signal that ends the program
// (EndingSignals.h). Where the file system allows, the new file has no name
// until it is complete, so even a kill leaves nothing; elsewhere its name
// carries the process's number, and a later save in that folder removes
// what a run that no longer exists left there. When the target's name leaves no room for the usual
// temporary name beside it, a short one in the same folder is used.
//
// A target that exists must be a regular file or, unless the rules say not
// to follow links, a symbolic link to one (the file it points to is replaced,
// keeping its permissions), and this user must
// be allowed to write it, as for any program that writes a file; a folder,
// device, named pipe or socket is refused before anything is written. Names
// are the system's bytes (FileNames.h).
class AtomicSaveFile : public QIODevice {
public:
    explicit AtomicSaveFile(const QString& fileName, const SaveRules& rules = {});
    ~AtomicSaveFile() override; // an unfinished save is cancelled

    const QString& fileName() const { return fileName_; }

    // Checks the target and creates the temporary file. Throws FileError.
    void begin();
    // Puts what was written in place of the target. Throws FileError, also
    // for an earlier write that failed; the save is then cancelled.
    void commit();
    // Drops what was written; the target stays as it was.
    void cancel();

    // The first write that failed (QIODevice::write returned -1 for it).
    const std::optional<FileError>& failure() const { return failure_; }

    bool isSequential() const override { return true; }

    // The steps of a save; Keep gives a target a second name while the
    // targets of a group are replaced. A test can make one fail with an
    // errno value; the hook is asked once per file at each step, and at
    // Lock each time a group finds its folder locked by another run.
    enum class Step { Create, Write, Sync, Close, Keep, Rename, SyncFolder, Lock };
    using FaultHook = std::function<int(Step)>; // returns 0 for no fault
    static void setFaultHook(FaultHook hook);

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override;

private:
    friend void saveFilesAtomically(const std::vector<FileContent>& files, const SaveRules& rules);

    // Flushes, syncs and closes the temporary file, which then holds the
    // whole content. Throws FileError; the save is then cancelled.
    void complete();
    // Renames every completed temporary file over its target, all or none,
    // then syncs their folders. Throws FileError; every save is then
    // cancelled and every target is as it was.
    static void putInPlace(const std::vector<AtomicSaveFile*>& saves);

    // Links a file made without a name (O_TMPFILE) under its temporary name.
    // Throws FileError.
    void giveName();
    bool flushBuffer();
    void fail(int errorNumber);
    [[noreturn]] void cancelAndThrow(const FileError& error);
    [[noreturn]] void cancelAndThrow(int errorNumber);

    QString fileName_;
    SaveRules rules_;
    std::optional<FileError> failure_;
#ifdef Q_OS_UNIX
    QByteArray target_;    // the file replaced, a symbolic link resolved
    QByteArray folder_;    // its folder
    QByteArray temporary_; // the new file while it is written
    QByteArray buffer_;
    bool targetExists_ = false;
    bool unnamed_ = false; // the temporary file has no name yet; its descriptor names it
    int fd_ = -1;
#else
    std::unique_ptr<QSaveFile> file_;
#endif
};

// Whether a save of that name can begin, checked before any work that would
// be lost or left behind: the target is a regular file that this user may
// write, or none, and its folder takes a new file. Throws the FileError the
// save would meet.
void checkSaveCanBegin(const QString& fileName, const SaveRules& rules = {});
// The same for every file of a group, in their order.
void checkSavesCanBegin(const QStringList& fileNames, const SaveRules& rules = {});

// Writes the whole content with an AtomicSaveFile. Throws FileError.
void saveFileAtomically(const QString& fileName, const QByteArray& content,
                        const SaveRules& rules = {});

// Writes several files all or none: every target is checked, then each
// content goes whole into its temporary file, and only when all are complete
// do they replace their targets. A failure, or a signal that ends the
// program, leaves every target as it was and no temporary file. Throws FileError.
void saveFilesAtomically(const std::vector<FileContent>& files, const SaveRules& rules = {});

// Creates a new, empty file whose name is the pattern with its XXXXXX made
// unique, never opening one that exists; returns the name. Throws FileError.
QString createUniqueFile(const QString& pattern);

} // namespace malvor
