#include "ui/EasyReg.h"

#include "files/AtomicSaveFile.h"
#include "files/FileNames.h"
#include "files/RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <cerrno>
#include <memory>

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
#define MALVOR_STORE_IS_A_FILE
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace malvor {

namespace {

const char* const NotCreated = "Erro: Valor não criado";

QSettings::Scope scopeOf(const TEasyReg& reg) {
    return reg.RegBaseKey == TRootKey::bkHKEY_LOCAL_MACHINE ? QSettings::SystemScope
                                                            : QSettings::UserScope;
}

#ifdef MALVOR_STORE_IS_A_FILE

// The file QSettings keeps these names' values in, found without opening it:
// a QSettings reads its files as it is made. One made for a name no one uses
// tells the folder and the extension, and reads nothing that is there.
QString storeFileOf(const TEasyReg& reg) {
    const QString probeName = QStringLiteral("malvor-settings-folder-probe");
    const QString probe = QSettings(QSettings::NativeFormat, scopeOf(reg), probeName).fileName();
    const qsizetype at = probe.lastIndexOf(probeName);
    if (at < 0)
        return {};
    return probe.left(at) + reg.CompanyName.trimmed() + u'/' + reg.ProgramName.trimmed() +
           probe.mid(at + probeName.size());
}

std::optional<FileError> refusalOf(FileAction action, const QString& file) {
    struct stat info {};
    // A link is followed, as any program follows it. None there (or out of
    // reach): nothing to read, and a write says why it fails.
    if (::stat(fileNameBytes(file).constData(), &info) != 0)
        return std::nullopt;
    if (S_ISDIR(info.st_mode))
        return FileError(action, FileProblem::IsFolder, file, FileError::systemText(EISDIR));
    if (!S_ISREG(info.st_mode))
        return FileError(action, FileProblem::NotRegularFile, file,
                         QStringLiteral("Not a regular file"));
    if (info.st_size > TEasyReg::MaxFileBytes)
        return FileError(
            action, FileProblem::Other, file,
            QString::fromUtf8("o ficheiro tem mais de %1 KiB.").arg(TEasyReg::MaxFileBytes / 1024));
    return std::nullopt;
}

// The lock QSettings takes beside the file while it writes it. It is opened
// and read as the file is, so it must be a regular file too, or none.
QString lockOf(const QString& file) {
    return file + QStringLiteral(".lock");
}

std::optional<FileError> storeRefusalOf(FileAction action, const QString& file) {
    if (auto refused = refusalOf(action, file))
        return refused;
    return refusalOf(action, lockOf(file));
}

// The file as it was before a write: put back when the write would leave it
// larger than the store reads.
struct Previous {
    bool exists = false;
    QByteArray content;
};

std::optional<Previous> previousOf(const QString& file) {
    if (!QFileInfo::exists(file))
        return Previous{};
    try {
        const auto in = openRegularFile(file);
        Previous previous{true, in->read(TEasyReg::MaxFileBytes + 1)};
        if (previous.content.size() <= TEasyReg::MaxFileBytes)
            return previous;
    } catch (const FileError&) {
    }
    return std::nullopt;
}

bool largerThanRead(const QString& file) {
    struct stat info {};
    return ::stat(fileNameBytes(file).constData(), &info) == 0 && S_ISREG(info.st_mode) &&
           info.st_size > TEasyReg::MaxFileBytes;
}

// Why a write to the file failed, found by doing what QSettings does to
// write it: open the file for writing, make its folder where missing, and
// put a new file beside it.
FileError writeFailureOf(const QString& file) {
    const auto failure = [&file](const FileError& error) {
        return FileError(FileAction::Write, error.problem(), file, error.systemText());
    };
    if (auto refused = storeRefusalOf(FileAction::Write, file))
        return *refused;
    const int fd = ::open(fileNameBytes(file).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0)
        ::close(fd);
    else if (errno != ENOENT)
        return FileError::fromErrno(FileAction::Write, file, errno);
    try {
        checkSaveCanBegin(file);
    } catch (const FileError& error) {
        if (error.problem() != FileProblem::MissingFolder)
            return failure(error);
        // The folder is made where missing: the nearest one there must take
        // the first missing one.
        QString missing = QFileInfo(file).absolutePath();
        QString folder = QFileInfo(missing).absolutePath();
        while (!QFileInfo::exists(folder) && folder != missing) {
            missing = folder;
            folder = QFileInfo(folder).absolutePath();
        }
        try {
            checkSaveCanBegin(missing);
        } catch (const FileError& nearest) {
            return failure(nearest);
        }
        return failure(error);
    }
    return FileError(FileAction::Write, FileProblem::Other, file,
                     QString::fromUtf8("o valor não ficou guardado."));
}

#endif

std::unique_ptr<QSettings> openKey(const TEasyReg& reg) {
#ifdef MALVOR_STORE_IS_A_FILE
    const QString file = storeFileOf(reg);
    if (file.isEmpty() || storeRefusalOf(FileAction::Read, file))
        return nullptr;
    // That file alone: no other file that QSettings would also read can hold
    // the program up.
    auto settings = std::make_unique<QSettings>(file, QSettings::NativeFormat);
#else
    auto settings =
        std::make_unique<QSettings>(QSettings::NativeFormat, scopeOf(reg),
                                    reg.CompanyName.trimmed(), reg.ProgramName.trimmed());
#endif
    if (settings->status() != QSettings::NoError)
        return nullptr;
    settings->beginGroup(reg.ProgramVersion.trimmed());
    return settings;
}

} // namespace

QString TEasyReg::SettingsKeyPath() const {
    return QStringLiteral("Software\\") + CompanyName + u'\\' + ProgramName + u'\\' +
           ProgramVersion + u'\\';
}

bool TEasyReg::HasSetting(const QString& name) const {
    if (name.isEmpty())
        return false;
    const auto key = openKey(*this);
    return key && key->contains(name);
}

void TEasyReg::ReadSetting(const QString& name, QString& text) const {
    const auto key = openKey(*this);
    if (!key)
        return;
    text = key->value(name).toString();
}

void TEasyReg::WriteSetting(const QString& name, const QString& text) {
    bool written = false;
#ifdef MALVOR_STORE_IS_A_FILE
    const QString file = StoreFile();
    const std::optional<Previous> previous = previousOf(file);
#endif
    if (auto key = openKey(*this); key) {
        key->setValue(name, text);
        key->sync();
        written = key->status() == QSettings::NoError;
    }
#ifdef MALVOR_STORE_IS_A_FILE
    // Our own write never leaves the file larger than the store reads: every
    // value stored there would be lost to the next start. The file goes back
    // as it was, and the new value is not stored.
    if (written && previous && largerThanRead(file)) {
        try {
            if (previous->exists)
                saveFileAtomically(file, previous->content);
            else
                QFile::remove(file);
        } catch (const FileError&) {
        }
        if (failureReported_)
            return;
        failureReported_ = true;
        throw TEasyRegException(
            NotCreated, FileError(FileAction::Write, FileProblem::Other, file,
                                  QString::fromUtf8("o ficheiro ficaria com mais de %1 KiB.")
                                      .arg(MaxFileBytes / 1024)));
    }
#endif
    // Read back through a fresh handle: the value must really be in the store.
    if (written) {
        const auto check = openKey(*this);
        written = check && check->contains(name) && check->value(name).toString() == text;
    }
    if (written || failureReported_)
        return;
    failureReported_ = true;
#ifdef MALVOR_STORE_IS_A_FILE
    if (!file.isEmpty())
        throw TEasyRegException(NotCreated, writeFailureOf(file));
#endif
    throw TEasyRegException(NotCreated);
}

QString TEasyReg::StoreFile() const {
#ifdef MALVOR_STORE_IS_A_FILE
    return storeFileOf(*this);
#else
    return QString();
#endif
}

std::optional<FileError> TEasyReg::Refusal() const {
#ifdef MALVOR_STORE_IS_A_FILE
    if (const QString file = StoreFile(); !file.isEmpty())
        return storeRefusalOf(FileAction::Read, file);
#endif
    return std::nullopt;
}

} // namespace malvor
