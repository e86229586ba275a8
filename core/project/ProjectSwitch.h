// Another project took the place of the one open: loaded, new, or
// recovered. What this run kept of the one before (the run's record for the
// report, the scan, the offer to continue a stopped job or round, the
// navigator's selection) belongs to that project and ends with it; each
// keeper clears its own when it hears previousProjectLeft(). AppCore owns
// one (AppCore::projectSwitch()); whatever replaces the project calls
// anotherProjectOpened() once the new project is in place.
#pragma once

#include <QObject>

class ProjectSwitch final : public QObject
{
    Q_OBJECT

public:
    explicit ProjectSwitch(QObject *parent = nullptr) : QObject(parent) {}

public slots:
    void anotherProjectOpened() { emit previousProjectLeft(); }

signals:
    void previousProjectLeft();
};
