#pragma once

#include <QString>

namespace malvor {

class FileError;

// A file error in the player's words: what could not be done to which file,
// and why in Portuguese where the cause is known; otherwise the system's own
// text. One sentence, e.g. Não consigo gravar o ficheiro "a.sku": o disco está cheio.
QString fileErrorText(const FileError& error);

} // namespace malvor
