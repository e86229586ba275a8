#include "ProgramSettings.h"

#include <QDir>
#include <QSettings>

namespace Kit {

namespace {

QString settingsFile(const QString &configHome)
{
    // Where QSettings puts the organisation "Zelmar"'s application "Zelmar".
    return QDir(configHome).filePath(QStringLiteral("Zelmar/Zelmar.conf"));
}

} // namespace

void keepLanguage(const QString &language)
{
    QSettings().setValue(QLatin1String(languageSettingKey), language);
}

bool writeLanguageSetting(const QString &configHome, const QString &language)
{
    QSettings settings(settingsFile(configHome), QSettings::IniFormat);
    settings.setValue(QLatin1String(languageSettingKey), language);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

QString languageSettingIn(const QString &configHome)
{
    return QSettings(settingsFile(configHome), QSettings::IniFormat).value(QLatin1String(languageSettingKey)).toString();
}

QProcessEnvironment programEnvironment(const QString &configHome, const QString &language)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    if (!language.isEmpty())
        writeLanguageSetting(configHome, language);
    return env;
}

} // namespace Kit
