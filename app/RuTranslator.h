// RuTranslator switches the interface between English (the texts as written
// in the documents) and Russian (the catalogue "main_ru" from ":/translator")
// and announces every switch, on which the main window rebuilds its views.
// The English plural forms of counted texts ("1 station", "2 stations")
// come from the catalogue "main_en", installed for the whole run: the
// Russian one, when chosen, is looked at first.
#pragma once

#include <QObject>
#include <QString>
#include <QTranslator>

class QCoreApplication;

class RuTranslator : public QObject
{
    Q_OBJECT
    // Always empty; documents may append it to translated texts so that their
    // bindings are evaluated again on a switch.
    Q_PROPERTY(QString emptyString READ emptyString NOTIFY languageChanged)

public:
    explicit RuTranslator(QCoreApplication *app, QObject *parent = nullptr);

    QString emptyString() const { return QString(); }

signals:
    // 1 after Russian was chosen, 0 after anything else.
    void languageChanged(int langState);

public slots:
    void updateLanguage(int lang);

private:
    QCoreApplication *m_app;
    QTranslator m_plurals;
    QTranslator m_translator;
    QTranslator m_qtTexts;
};
