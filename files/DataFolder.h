#pragma once

#include "files/FileError.h"

#include <QString>
#include <optional>

namespace malvor {

// A file of the program's own in its data folder (the kept game, the best
// times); the folder itself may not exist yet.
QString dataFolderFile(const QString& name);

// A link, a named pipe, a device or a folder where one of the program's own
// files goes: never read nor written over, whatever it leads to.
std::optional<FileError> notARegularFile(FileAction action, const QString& name);

// Moves a file that could not be read aside, under a dated name that says so
// ("name-ilegivel-yyyy-MM-dd-HHmmss.suffix"), never over another file, so a
// file of another version or one to mend is not lost to the next write.
// Returns the new name, or an empty text when it could not be moved.
QString setAsideUnreadable(const QString& name);

} // namespace malvor
