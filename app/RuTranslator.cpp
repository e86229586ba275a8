#include "app/RuTranslator.h"
#include "app/RuLang.h"

#include <QCoreApplication>
#include <QLibraryInfo>

RuTranslator::RuTranslator(QCoreApplication *app, QObject *parent)
    : QObject(parent)
    , m_app(app)
{
    if (m_plurals.load(QStringLiteral("main_en"), QStringLiteral(":/translator")))
        QCoreApplication::installTranslator(&m_plurals);
}

void RuTranslator::updateLanguage(int lang)
{
    if (lang == RuLang::RUS) {
        // Installed even when the catalogue is missing: the views then keep
        // their English texts while the menu takes its Russian layout.
        (void)m_translator.load(QStringLiteral("main_ru"), QStringLiteral(":/translator"));
        // Qt's own texts (the file dialog's buttons and columns), when the
        // system has Qt's catalogues (qttranslations5-l10n).
        if (m_qtTexts.load(QStringLiteral("qtbase_ru"), QLibraryInfo::location(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(&m_qtTexts);
        QCoreApplication::installTranslator(&m_translator);
        emit languageChanged(1);
    } else {
        QCoreApplication::removeTranslator(&m_translator);
        QCoreApplication::removeTranslator(&m_qtTexts);
        emit languageChanged(0);
    }
}
