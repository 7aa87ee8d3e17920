#pragma once

#include <QString>
#include <memory>

class QFile;

namespace malvor {

// Opens a file for reading without waiting for anyone: a named pipe would
// block until something writes to it and a device may never end, so only a
// regular file is opened. Throws FileError (FileAction::Read) with the cause.
std::unique_ptr<QFile> openRegularFile(const QString& fileName);

} // namespace malvor
