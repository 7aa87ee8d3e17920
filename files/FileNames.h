#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace malvor {

// File names as the system's bytes. These agree with QFile::encodeName and
// QFile::decodeName on every name that is valid UTF-8; Qt's pair turns any
// other byte into U+FFFD, so such a name would lead to another file. Here each
// byte that is not part of valid UTF-8 becomes the lone surrogate U+DC80..U+DCFF
// and goes back to the same byte, so every name reaches the very file named.
QString fileNameFromBytes(QByteArrayView bytes);
QByteArray fileNameBytes(const QString& name);

// The name as a full path. A relative name is joined to the current folder
// as the system's bytes, so a folder whose name is not UTF-8 is kept too.
QString absoluteFileName(const QString& name);

// Deletes the file of that name (bytes as above); false when it could not.
bool removeFile(const QString& name);

// True when something that is not a folder is there under that name.
bool fileExists(const QString& name);
// True unless the name, or a folder on its way, is missing: a folder counts,
// and so does a name that cannot be looked at for want of permission.
bool pathExists(const QString& name);

} // namespace malvor
