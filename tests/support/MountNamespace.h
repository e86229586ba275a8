// Tests of file-system faults (a full disk, a read-only one) run in a mount
// namespace of their own, where they mount small file systems over folders
// of their temporary directory; nothing is seen outside the test process.
// MOUNTNS_TEST_MAIN enters the namespace before Qt starts (as root, or as a
// user through a user namespace). Where none can be made the tests skip with
// the reason, unless CONFIGURATOR_REQUIRE_NETNS is set (CI), where they fail.
#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QtTest>

namespace MountNamespace {

// Call first in main(), while the process has a single thread.
void enterAtStart();
bool available();
QString reason();

// Mounts an empty tmpfs of `bytes` over the existing folder `path`.
bool mountTmpfs(const QString &path, qint64 bytes, QString *error);
// Makes the tmpfs mounted at `path` read-only.
bool remountReadOnly(const QString &path, QString *error);
// Detaches whatever is mounted at `path`.
void unmount(const QString &path);

// A folder with a small file system of its own (a tmpfs of `bytes`),
// created if need be and unmounted again at the end.
class Disk
{
public:
    Disk(const QString &path, qint64 bytes);
    ~Disk();
    Disk(const Disk &) = delete;
    Disk &operator=(const Disk &) = delete;

    bool isValid() const { return m_ok; }
    QString error() const { return m_error; }
    QString path() const { return m_path; }
    QString file(const QString &name) const { return m_path + QLatin1Char('/') + name; }

    // Fills what is left, so that not one more block can be written.
    bool fill();
    bool makeReadOnly() { return remountReadOnly(m_path, &m_error); }
    QStringList entries() const;

private:
    QString m_path;
    QString m_error;
    bool m_ok = false;
};

} // namespace MountNamespace

#define MOUNTNS_REQUIRE()                                                                                 \
    do {                                                                                                  \
        if (!MountNamespace::available()) {                                                               \
            if (qEnvironmentVariableIsSet("CONFIGURATOR_REQUIRE_NETNS"))                                  \
                QFAIL(qPrintable(QStringLiteral("no mount namespace: ") + MountNamespace::reason()));    \
            QSKIP(qPrintable(QStringLiteral("no mount namespace: ") + MountNamespace::reason()));        \
        }                                                                                                 \
    } while (0)

#define MOUNTNS_TEST_MAIN(TestObject)                                                                     \
    int main(int argc, char *argv[])                                                                      \
    {                                                                                                     \
        MountNamespace::enterAtStart();                                                                   \
        QCoreApplication app(argc, argv);                                                                 \
        TestObject tc;                                                                                    \
        QTEST_SET_MAIN_SOURCE_PATH                                                                        \
        return QTest::qExec(&tc, argc, argv);                                                             \
    }
