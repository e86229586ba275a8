// What a run of the configurator takes from and gives back to the desktop:
// the project named on the command line (or by the file manager), opened
// once the window is up; projects dropped on the window; the language the
// user chose, kept in the settings for the next start.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QList>
#include <QUrl>

class AppCore;
class RuTranslator;

class DesktopSession : public QObject
{
    Q_OBJECT
    // The language the views start in: 0 English, 1 Russian (as the menu
    // bar's langCurrentStatte).
    Q_PROPERTY(int languageState READ languageState CONSTANT)
    Q_PROPERTY(QString startFile READ startFile CONSTANT)

public:
    // The setting that keeps the language: "en" or "ru".
    static constexpr const char *languageSetting = "interface/language";

    explicit DesktopSession(AppCore *core, QObject *parent = nullptr);

    // The system's language for messages is Russian.
    static bool systemPrefersRussian();
    // The language of this start (RuLang's code): the one kept, or at the
    // first start Russian when the system's is, English otherwise.
    static int startLanguage();

    // At start-up, before the documents exist: puts the translator and the
    // core in `languageCode` and keeps every later switch in the settings.
    void startIn(int languageCode, RuTranslator *translator);
    void setStartFile(const QString &path) { m_startFile = path; }

    int languageState() const { return m_languageState; }
    QString startFile() const { return m_startFile; }

    // The one local file of a drop, or empty when the drop is not one file.
    Q_INVOKABLE QString droppedProject(const QList<QUrl> &urls) const;

public slots:
    // Opens the start file as File > Load project does; once, after the
    // first frame, when the views exist to show it.
    void openStartFile();

private:
    QPointer<AppCore> m_core;
    QString m_startFile;
    int m_languageState = 0;
    bool m_startFileOpened = false;
};
