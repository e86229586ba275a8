#include "RuTranslator.h"
#include "RuLang.h"

#include <QCoreApplication>

RuTranslator::RuTranslator(QCoreApplication *app, QObject *parent)
    : QObject(parent)
    , m_app(app)
{
}

void RuTranslator::updateLanguage(int lang)
{
    if (lang == RuLang::RUS) {
        // Installed even when the catalogue is missing: the views then keep
        // their English texts while the menu takes its Russian layout.
        (void)m_translator.load(QStringLiteral("main_ru"), QStringLiteral(":/translator"));
        QCoreApplication::installTranslator(&m_translator);
        emit languageChanged(1);
    } else {
        QCoreApplication::removeTranslator(&m_translator);
        emit languageChanged(0);
    }
}
