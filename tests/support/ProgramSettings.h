// The settings of a configurator that a test or a benchmark starts as a
// program: a folder of its own (XDG_CONFIG_HOME), never the user's, in which
// the interface language is set, so that the program speaks English (unless
// a test asks for Russian) whatever the machine's locale.
#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace Kit {

// The configurator's setting of the interface language (DesktopSession's).
inline constexpr const char *languageSettingKey = "interface/language";

// The same in this process's own settings (QSettings()), for a test that
// starts the configurator's objects in-process as start-up does.
void keepLanguage(const QString &language = QStringLiteral("en"));

// Writes configHome/Zelmar/Zelmar.conf with the language ("en" or "ru");
// false when it cannot.
bool writeLanguageSetting(const QString &configHome, const QString &language = QStringLiteral("en"));
// The language kept there; empty when none is.
QString languageSettingIn(const QString &configHome);

// The system's environment with the settings in configHome, the language
// written there as above, and the offscreen platform with Qt Quick's
// software backend.
QProcessEnvironment programEnvironment(const QString &configHome, const QString &language = QStringLiteral("en"));

} // namespace Kit
