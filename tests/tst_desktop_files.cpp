// What the package gives the desktop besides the programs: the project files'
// MIME type, as the desktop's MIME database takes it (installed into a
// database of the test's own with shared-mime-info's update-mime-database,
// read with QMimeDatabase), the menu entry that opens such files, and the
// bash completion of configurator-cli, driven as bash drives it on a Tab.
#include "Builders.h"
#include "common/ProjectDocument.h"
#include "core/AppCore.h"
#include "Files.h"
#include "TemporaryWorkingDir.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The path is worked out from where this source file was compiled, so the test reads the packaging
// directory of the source tree, whatever its working directory, and needs that tree still in place
// at run time.
QString packagingFile(const QString &name)
{
    return QFileInfo(QStringLiteral(__FILE__)).absoluteDir().absoluteFilePath(QStringLiteral("../packaging/") + name);
}

// The base name shared by the packaged files: with ".mime.xml" it gives the MIME description, with
// ".desktop" the menu entry.
const QString appId = QStringLiteral("example.zelmar.configurator");
const QString projectType = QStringLiteral("application/x-zelmar-configurator-project");

} // namespace

class TestDesktopFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void projectFilesAreKnownByTheirContent_data();
    void projectFilesAreKnownByTheirContent();
    void theMenuEntryOpensProjectFiles();
    void bashCompletesConfiguratorCli_data();
    void bashCompletesConfiguratorCli();

private:
    QTemporaryDir m_data;
    QTemporaryDir m_files;
    // False until initTestCase has gone through every installation step; while it is false the
    // MIME test skips itself, giving m_mimeProblem as the reason.
    bool m_mimeInstalled = false;
    QString m_mimeProblem;
};

// The MIME data in a database of this test's own, searched before the
// system's (which has application/json), before anything reads the database.
void TestDesktopFiles::initTestCase()
{
    QVERIFY(m_data.isValid() && m_files.isValid());
    // Native user settings are sent to the temporary directory before an AppCore exists, since
    // setPath has no effect on QSettings objects already made.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_files.filePath(QStringLiteral("config")));
    const QString packages = m_data.filePath(QStringLiteral("mime/packages"));
    QVERIFY(QDir().mkpath(packages));
    // The installed copy loses the ".mime" part of its name. QFile::copy creates no directories,
    // hence the mkpath before it.
    QVERIFY(QFile::copy(packagingFile(appId + QStringLiteral(".mime.xml")), packages + QLatin1Char('/') + appId
                                                                                + QStringLiteral(".xml")));
    const QString update = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
    // A plain return, not a failure: the menu entry and the completion need no MIME database, so
    // their tests still run without the tool.
    if (update.isEmpty()) {
        m_mimeProblem = QStringLiteral("update-mime-database (shared-mime-info) is not installed");
        return;
    }
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    // The tool takes the directory above "packages": it reads the XML files below it and writes
    // mime.cache beside them.
    process.start(update, {m_data.filePath(QStringLiteral("mime"))});
    QVERIFY(process.waitForFinished(60000));
    QVERIFY2(process.exitCode() == 0, process.readAll().constData());
    QVERIFY(QFile::exists(m_data.filePath(QStringLiteral("mime/mime.cache"))));
    qputenv("XDG_DATA_DIRS", (m_data.path() + QStringLiteral(":/usr/local/share:/usr/share")).toLocal8Bit());
    // The data home is searched even before XDG_DATA_DIRS. Pointing it at a directory this test
    // never fills keeps types installed by the current user from deciding the result.
    qputenv("XDG_DATA_HOME", m_data.filePath(QStringLiteral("home")).toLocal8Bit());
    m_mimeInstalled = true;
}

void TestDesktopFiles::projectFilesAreKnownByTheirContent_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content"); // empty: saved by the configurator
    QTest::addColumn<QString>("type");
    QTest::newRow("saved by the configurator") << "site.json" << QByteArray() << projectType;
    // With no suffix to go by, only the content can give the project type here.
    QTest::newRow("saved, without a suffix") << "site" << QByteArray() << projectType;
    QTest::newRow("a Cyrillic name") << QStringLiteral("Объект.json") << QByteArray() << projectType;
    // Hand-made projects still open by their name; they are JSON to the desktop.
    QTest::newRow("a project written by hand") << "hand.json"
                                               << QByteArray("{\n  \"groupsAll\": [],\n  \"stationsAll\": []\n}\n")
                                               << "application/json";
    QTest::newRow("any other .json file") << "package.json" << QByteArray("{\"name\": \"x\"}") << "application/json";
}

void TestDesktopFiles::projectFilesAreKnownByTheirContent()
{
    if (!m_mimeInstalled)
        QSKIP(qPrintable(m_mimeProblem));
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, type);
    const QString path = m_files.filePath(name);
    // Empty content selects the branch that saves a real project, so a row cannot stand for a file
    // that is truly empty.
    if (content.isEmpty()) {
        const TemporaryWorkingDir cwd; // the core keeps its "history" there
        AppCore core;
        const ProjectDocument site = Kit::smallSite();
        // The lists are put straight into the core and written by its own save method, so the MIME
        // rules are tried on the layout the configurator really produces and not on a copy kept in
        // the test.
        core.listOfStations = site.stations;
        core.listOfGroups = site.groups;
        core.saveListOfStationAndGroupsQJson(path);
        QVERIFY(QFile::exists(path));
    } else {
        QVERIFY(Kit::writeFile(path, content));
    }
    // The default mode weighs both name and content; the MatchExtension lookup at the end of this
    // method uses the name alone.
    const QMimeType mime = QMimeDatabase().mimeTypeForFile(path);
    QCOMPARE(mime.name(), type);
    if (type == projectType) {
        // Being a kind of JSON keeps project files open to programs that only declare
        // application/json.
        QVERIFY(mime.inherits(QStringLiteral("application/json")));
        // In the language of the machine's locale.
        const QStringList comments{QStringLiteral("Zelmar configurator project"),
                                   QStringLiteral("Проект конфигуратора Зелмар")};
        QVERIFY2(comments.contains(mime.comment()), qPrintable(mime.comment()));
    }
    // By the name alone a .json file is JSON: the type never claims them all.
    QCOMPARE(QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension).name(),
             name.endsWith(QLatin1String(".json")) ? QStringLiteral("application/json")
                                                   : QStringLiteral("application/octet-stream"));
}

// The entry takes the file the desktop opens, for project files alone, and
// names the windows' class.
void TestDesktopFiles::theMenuEntryOpensProjectFiles()
{
    // Groups are not tracked: the whole file goes into one map, and a key repeated in a later
    // group would replace the earlier value.
    QMap<QString, QString> entry;
    const QList<QByteArray> lines = Kit::readFile(packagingFile(appId + QStringLiteral(".desktop"))).split('\n');
    for (const QByteArray &line : lines) {
        const int at = line.indexOf('=');
        // Blank lines and group headers without "=" give -1 and are dropped. The cut is at the
        // first "=", so "Exec=configurator %f" gives the key "Exec" and the value "configurator
        // %f", and a value may itself hold more "=" signs.
        if (at > 0 && !line.startsWith('#'))
            entry.insert(QString::fromUtf8(line.left(at)), QString::fromUtf8(line.mid(at + 1)));
    }
    QCOMPARE(entry.value(QStringLiteral("Exec")), QStringLiteral("configurator %f"));
    // Lists in a desktop entry end with a semicolon. The whole value is compared, so one more type
    // in the list would fail the test.
    QCOMPARE(entry.value(QStringLiteral("MimeType")), projectType + QLatin1Char(';'));
    QCOMPARE(entry.value(QStringLiteral("StartupWMClass")), QStringLiteral("configurator"));
}

void TestDesktopFiles::bashCompletesConfiguratorCli_data()
{
    QTest::addColumn<QStringList>("words"); // after the program, the last one being completed
    QTest::addColumn<QStringList>("replies");
    QTest::newRow("the commands")
        << QStringList{""}
        << QStringList{"verify", "document", "encrypt", "report", "scan", "write",
                       "reboot", "delete", "upload", "diff", "textconv", "merge", "status"};
    QTest::newRow("a command begun") << QStringList{"wr"} << QStringList{"write"};
    QTest::newRow("two commands begun alike") << QStringList{"re"} << QStringList{"report", "reboot"};
    QTest::newRow("after --lang") << QStringList{"--lang", "ru", "ver"} << QStringList{"verify"};
    // The word being completed is empty, so the word before it has to select the values.
    QTest::newRow("--lang's values") << QStringList{"--lang", ""} << QStringList{"en", "ru"};
    QTest::newRow("a command's options") << QStringList{"verify", "--"}
                                         << QStringList{"--json", "--lang", "--verbose", "--help"};
    QTest::newRow("an option begun") << QStringList{"write", "--in"} << QStringList{"--interface"};
    QTest::newRow("--frames' values") << QStringList{"document", "site.json", "100", "--frames", ""}
                                      << QStringList{"udp", "serial"};
    QTest::newRow("files, spaces and all") << QStringList{"verify", "si"}
                                           << QStringList{"site one.json", "site2.json"};
}

// A fresh bash loads the completion file, checks how the function is registered, calls it by hand
// with the row's words and prints one reply per line.
void TestDesktopFiles::bashCompletesConfiguratorCli()
{
    QFETCH(QStringList, words);
    QFETCH(QStringList, replies);
    const QString bash = QStandardPaths::findExecutable(QStringLiteral("bash"));
    if (bash.isEmpty())
        QSKIP("no bash");
    // File names are completed from the working directory, so bash runs in one whose contents are
    // known.
    QTemporaryDir cwd;
    QVERIFY(Kit::writeFile(cwd.filePath(QStringLiteral("site one.json")), "{}"));
    QVERIFY(Kit::writeFile(cwd.filePath(QStringLiteral("site2.json")), "{}"));
    QVERIFY(Kit::writeFile(cwd.filePath(QStringLiteral("other.bin")), "x"));
    // What bash sets before it calls the function of `complete -F`.
    const QString script = QStringLiteral(
        "source \"$1\"; shift\n"
        "[ \"$(complete -p configurator-cli)\" = 'complete -F _configurator_cli configurator-cli' ] || exit 3\n"
        "COMP_WORDS=(\"$@\"); COMP_CWORD=$(($# - 1))\n"
        "_configurator_cli \"$1\" \"${COMP_WORDS[COMP_CWORD]}\" \"${COMP_WORDS[COMP_CWORD - 1]}\"\n"
        "printf '%s\\n' \"${COMPREPLY[@]}\"\n");
    QProcess process;
    process.setWorkingDirectory(cwd.path());
    // After -c and the script, bash takes the next word as $0, the completion file as $1 and the
    // rest from $2. The script's shift then leaves the program as $1. For the word "wr",
    // COMP_WORDS is the program and "wr", COMP_CWORD is 1, and the function gets the program, "wr"
    // and the program again.
    process.start(bash, QStringList{QStringLiteral("--norc"), QStringLiteral("-c"), script, QStringLiteral("bash"),
                                    packagingFile(QStringLiteral("bash-completion/configurator-cli")),
                                    QStringLiteral(CLI_BINARY)}
                            + words);
    QVERIFY(process.waitForFinished(30000));
    // Exit code 3 comes from the script itself, when the completion is not registered exactly as
    // expected.
    QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());
    // With no replies printf still prints one bare newline; skipping empty parts turns that into
    // an empty list. Splitting at newlines alone keeps "site one.json" whole.
    QStringList got = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Both lists are sorted because the order of replies is not part of the check; a missing,
    // extra or doubled reply still fails.
    got.sort();
    replies.sort();
    QCOMPARE(got, replies);
}

QTEST_GUILESS_MAIN(TestDesktopFiles)
#include "tst_desktop_files.moc"
