#include "AppCore.h"
#include "Logging.h"

#include <QFile>
#include <QSerialPortInfo>
#include <QTextStream>

QStringList presentSerialPortNames()
{
    QStringList names;
    const auto ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : ports)
        names.append(info.portName());
    // Devices the system does not enumerate (a pseudo-terminal of the station
    // emulator, an adapter behind an unusual driver), named by the user.
    const QStringList extra = qEnvironmentVariable("CONFIGURATOR_EXTRA_SERIAL_PORTS")
                                  .split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString &path : extra)
        if (!names.contains(path))
            names.append(path);
    return names;
}

AppCore::AppCore(QObject *parent)
    : QObject(parent)
    , serialPortNames(presentSerialPortNames)
    , m_waits(std::make_unique<Waits>())
{
    // The recent files of the last run; the file is rewritten by every save
    // and load with a path.
    QFile history(QStringLiteral("history"));
    if (history.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream in(&history); // the system's local 8-bit encoding
        while (!in.atEnd())
            listOfRecentFiles.append(in.readLine());
        history.close();
    }
    // Entries 0 to 2 are read wherever the list is saved, loaded or shown.
    while (listOfRecentFiles.size() < 3)
        listOfRecentFiles.append(QString());
}

AppCore::~AppCore() = default;

void AppCore::setWaits(std::unique_ptr<Waits> waits)
{
    m_waits = waits ? std::move(waits) : std::make_unique<Waits>();
}

Station *AppCore::findStation(const QString &id)
{
    for (Station &s : listOfStations)
        if (s.id == id)
            return &s;
    return nullptr;
}

const Station *AppCore::findStation(const QString &id) const
{
    for (const Station &s : listOfStations)
        if (s.id == id)
            return &s;
    return nullptr;
}

void AppCore::setCurrentLanguage(int lang)
{
    if (lang == 31)
        languageState = 0;
    else if (lang == 96)
        languageState = 1;
}

AppCore::BusyScope::BusyScope(AppCore &core, const QString &operation, const QLoggingCategory &(*category)())
    : m_core(core)
    , m_entered(core.m_runningOperation.isEmpty())
{
    if (!m_entered) {
        qCCritical(category).noquote().nospace()
            << "Something went wrong: " << operation << " refused, " << core.m_runningOperation << " is running";
        return;
    }
    core.m_runningOperation = operation;
    emit core.busyChanged(true);
}

AppCore::BusyScope::~BusyScope()
{
    if (!m_entered)
        return;
    m_core.m_runningOperation.clear();
    emit m_core.busyChanged(false);
}
