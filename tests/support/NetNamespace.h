// Tests that send or receive datagrams run in a network namespace of their
// own, never on the machine's interfaces. NETNS_TEST_MAIN moves the process
// into a fresh namespace before Qt starts (as root, or as a user through a
// user namespace), brings loopback up with multicast and routes 232.0.0.0/8
// through it. Where no namespace can be made the tests skip with the reason,
// unless CONFIGURATOR_REQUIRE_NETNS is set (CI), where they fail.
#pragma once

#include <QCoreApplication>
#include <QGuiApplication>
#include <QString>
#include <QtTest>

namespace NetNamespace {

// Call first in main(), while the process has a single thread.
void enterAtStart();
bool available();
QString reason();

// Runs `ip` with these arguments inside the namespace; false on failure.
bool ip(const QStringList &args);

// A veth pair inside the namespace, both ends up with multicast, addresses
// from 192.0.2.0/24, and 232.0.0.0/8 routed through `first` (which replaces
// the loopback route). Gives an interface that is not loopback.
bool addVethPair(const QString &first, const QString &firstAddress, const QString &second,
                 const QString &secondAddress);

// Lets the two ends of a pair take each other's datagrams (see addVethPair).
bool acceptOwnAddresses(const QStringList &interfaces);

} // namespace NetNamespace

#define NETNS_REQUIRE()                                                                                   \
    do {                                                                                                  \
        if (!NetNamespace::available()) {                                                                 \
            if (qEnvironmentVariableIsSet("CONFIGURATOR_REQUIRE_NETNS"))                                  \
                QFAIL(qPrintable(QStringLiteral("no network namespace: ") + NetNamespace::reason()));    \
            QSKIP(qPrintable(QStringLiteral("no network namespace: ") + NetNamespace::reason()));        \
        }                                                                                                 \
    } while (0)

#define NETNS_TEST_MAIN_WITH(AppClass, TestObject)                                                        \
    int main(int argc, char *argv[])                                                                      \
    {                                                                                                     \
        NetNamespace::enterAtStart();                                                                     \
        AppClass app(argc, argv);                                                                         \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                          \
        TestObject tc;                                                                                    \
        QTEST_SET_MAIN_SOURCE_PATH                                                                        \
        return QTest::qExec(&tc, argc, argv);                                                             \
    }

#define NETNS_TEST_MAIN(TestObject) NETNS_TEST_MAIN_WITH(QCoreApplication, TestObject)
#define NETNS_GUI_TEST_MAIN(TestObject) NETNS_TEST_MAIN_WITH(QGuiApplication, TestObject)
