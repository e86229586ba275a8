// RuLang gives the documents the two language codes (Qt's locale codes for
// English and Russian) as RuLang.ENG and RuLang.RUS.
#pragma once

#include <QObject>

class RuLang : public QObject
{
    Q_OBJECT

public:
    enum E_Languages {
        ENG = 31,
        RUS = 96,
    };
    Q_ENUM(E_Languages)

    using QObject::QObject;
};
