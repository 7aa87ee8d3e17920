#pragma once

#include <QString>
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
class TEasyReg {
public:
    TRootKey RegBaseKey = TRootKey::bkHKEY_CURRENT_USER;
    QString CompanyName;
    QString ProgramName;
    QString ProgramVersion;

    QString SettingsKeyPath() const;
    bool HasSetting(const QString& name) const;
    // Leaves text as it was when the store cannot be opened.
    void ReadSetting(const QString& name, QString& text) const;
    // Throws TEasyRegException "Erro: Valor não criado" unless the value is there afterwards.
    void WriteSetting(const QString& name, const QString& text);
};

} // namespace malvor
