#pragma once

#include "files/FileError.h"

#include <QString>
#include <optional>
#include <stdexcept>

namespace malvor {

// The store's own error class; TEasyRegException derives from it.
class ERegistryException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TEasyRegException : public ERegistryException {
public:
    using ERegistryException::ERegistryException;
    // With the file that could not be written and why, where the store can tell.
    TEasyRegException(const char* text, const FileError& cause)
        : ERegistryException(text), cause_(cause) {}

    const std::optional<FileError>& cause() const { return cause_; }

private:
    std::optional<FileError> cause_;
};

// Where the values live; only the machine-wide root maps to a different scope here.
enum class TRootKey {
    bkHKEY_LOCAL_MACHINE,
    bkHKEY_CLASSES_ROOT,
    bkHKEY_CURRENT_USER,
    bkHKEY_USERS,
    bkHKEY_CURRENT_CONFIG
};

// A few named string values kept per user under Company / Program / Version.
// Nothing is cached: every call opens the store afresh.
//
// Where the store is a file, it is looked at before it is opened: one that is
// not a regular file (a named pipe would block the program for good) or is
// larger than MaxFileBytes (the program writes a few hundred bytes) cannot be
// opened, so it is neither read nor written; the same holds for the lock
// beside it (the file's name with ".lock"), which every write opens and
// reads. A write that would leave the file larger than that puts it back as
// it was and fails.
class TEasyReg {
public:
    static constexpr qint64 MaxFileBytes = 64 * 1024;

    TRootKey RegBaseKey = TRootKey::bkHKEY_CURRENT_USER;
    QString CompanyName;
    QString ProgramName;
    QString ProgramVersion;

    QString SettingsKeyPath() const;
    bool HasSetting(const QString& name) const;
    // Leaves text as it was when the store cannot be opened.
    void ReadSetting(const QString& name, QString& text) const;
    // Throws TEasyRegException "Erro: Valor não criado", with the file and the
    // cause where known, unless the value is there afterwards. The player is
    // told once: after a failed write has thrown, later ones leave their value
    // unstored for this run and return.
    void WriteSetting(const QString& name, const QString& text);

    // The file the values live in; empty where the store is no file (the
    // Windows registry).
    QString StoreFile() const;
    // Why the store's file cannot be opened now, if it cannot.
    std::optional<FileError> Refusal() const;

private:
    bool failureReported_ = false;
};

} // namespace malvor
