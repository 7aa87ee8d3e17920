#include "ui/EasyReg.h"

#include <QSettings>
#include <memory>

namespace malvor {

namespace {

std::unique_ptr<QSettings> openKey(const TEasyReg& reg) {
    const auto scope = reg.RegBaseKey == TRootKey::bkHKEY_LOCAL_MACHINE ? QSettings::SystemScope
                                                                        : QSettings::UserScope;
    auto settings = std::make_unique<QSettings>(
        QSettings::NativeFormat, scope, reg.CompanyName.trimmed(), reg.ProgramName.trimmed());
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
    if (auto key = openKey(*this); key) {
        key->setValue(name, text);
        key->sync();
        written = key->status() == QSettings::NoError;
    }
    // Read back through a fresh handle: the value must really be in the store.
    if (written) {
        const auto check = openKey(*this);
        written = check && check->contains(name) && check->value(name).toString() == text;
    }
    if (!written)
        throw TEasyRegException("Erro: Valor não criado");
}

} // namespace malvor
