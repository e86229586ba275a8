/*
 * Settles the language of a start and opens the project the run was given. startLanguage() reads
 * the kept setting and falls back on the system's language; startIn() applies the result and from
 * then on writes each switch back to the same setting.
 */
#include "app/DesktopSession.h"
#include "app/RuLang.h"
#include "app/RuTranslator.h"
#include "core/AppCore.h"

#include <QFileInfo>
#include <QLocale>
#include <QSettings>

DesktopSession::DesktopSession(AppCore *core, QObject *parent)
    : QObject(parent)
    , m_core(core)
{
}

bool DesktopSession::systemPrefersRussian()
{
    // Only the first, most preferred language counts: a list of English then Russian gives false.
    const QStringList languages = QLocale::system().uiLanguages();
    const QLocale first = languages.isEmpty() ? QLocale::system() : QLocale(languages.first());
    return first.language() == QLocale::Russian;
}

int DesktopSession::startLanguage()
{
    const QString kept = QSettings().value(QLatin1String(languageSetting)).toString();
    if (kept == QLatin1String("ru"))
        return RuLang::RUS;
    if (kept == QLatin1String("en"))
        return RuLang::ENG;
    return systemPrefersRussian() ? RuLang::RUS : RuLang::ENG;
}

void DesktopSession::startIn(int languageCode, RuTranslator *translator)
{
    // As the Languages menu does it: the translator, then the core. English
    // is how everything starts already.
    if (languageCode == RuLang::RUS) {
        translator->updateLanguage(RuLang::RUS);
        if (m_core)
            m_core->setCurrentLanguage(RuLang::RUS);
        m_languageState = 1;
    }
    // Connected after the switch above, so that a language merely taken from the system is not
    // written down as the user's choice.
    connect(translator, &RuTranslator::languageChanged, this, [](int langState) {
        QSettings().setValue(QLatin1String(languageSetting), langState == 1 ? QStringLiteral("ru") : QStringLiteral("en"));
    });
}

QString DesktopSession::droppedProject(const QList<QUrl> &urls) const
{
    if (urls.size() != 1)
        return QString();
    const QUrl &url = urls.first();
    if (!url.isLocalFile())
        return QString();
    const QString path = url.toLocalFile();
    return QFileInfo(path).isFile() ? path : QString();
}

void DesktopSession::openStartFile()
{
    if (m_startFileOpened || m_startFile.isEmpty() || !m_core)
        return;
    // Set only once there is a file and a core to load it: a call made too early leaves a later
    // one free to open the file.
    m_startFileOpened = true;
    m_core->loadListOfStationAndGroupsQJson(m_startFile);
}
