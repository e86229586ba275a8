// configurator-cli's diff, textconv and merge: in-process for their outputs,
// exit statuses and files, and as the program git runs, with the README's
// attributes and configuration, in a repository of the test's own.
#include "Builders.h"
#include "Files.h"
#include "cli/CommandLine.h"
#include "common/ProjectDocument.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {

// What one run left behind. lines() drops empty parts, so the newline that ends the output adds no
// entry; a test that cares about exact bytes compares out instead.
struct Run
{
    int status = -1;
    QByteArray out;
    QByteArray err;
    QStringList lines() const { return QString::fromUtf8(out).split('\n', Qt::SkipEmptyParts); }
};

// Runs the command line in this process, with buffers standing in for its three streams. The input
// is open but empty, so a command that read it would meet its end at once. The output is taken
// from the buffers before they go out of scope.
Run cli(const QStringList &args)
{
    QBuffer out, err, in;
    out.open(QIODevice::WriteOnly);
    err.open(QIODevice::WriteOnly);
    in.open(QIODevice::ReadOnly);
    CliEnvironment env;
    env.out = &out;
    env.err = &err;
    env.in = &in;
    Run r;
    r.status = runCommandLine(args, env);
    r.out = out.data();
    r.err = err.data();
    return r;
}

// The bytes the project's own serializer gives. Tests compare files with these byte for byte, so
// the order of records and the formatting count as well as the values.
QByteArray bytesOf(const ProjectDocument &p)
{
    return serializeProjectDocument(p.stations, p.groups);
}

ProjectDocument site()
{
    return Kit::site(20, 4);
}

// A file that does not parse comes back as an empty document, not as an error, so a caller that
// indexes its stations relies on the file being a readable project.
ProjectDocument read(const QString &path)
{
    const ParsedProject p = parseProjectDocument(Kit::readFile(path));
    return p.ok ? p.document : ProjectDocument();
}

// The README's lines for git: the attribute and the configuration.
struct GitSetup
{
    QString attributes;
    QList<QPair<QString, QString>> config; // name, value
};

// Takes the settings out of the README itself, so the git tests run what a user would copy from
// there. A line counts only when it is indented by exactly four spaces; rewording or reindenting
// that part of the README changes what is found here.
GitSetup readmeGitSetup()
{
    GitSetup setup;
    const QString readme = QString::fromUtf8(Kit::readFile(QStringLiteral(SOURCE_DIR "/README.md")));
    // The multiline option lets ^ and $ match at each line of the README, not just at its two
    // ends. The capture leaves out the indent, as the line goes into .gitattributes without it.
    const QRegularExpression attribute(QStringLiteral("^    (\\S+ diff=configurator merge=configurator)$"),
                                       QRegularExpression::MultilineOption);
    const QRegularExpressionMatch a = attribute.match(readme);
    if (a.hasMatch())
        setup.attributes = a.captured(1);
    // A line reading git config diff.configurator.textconv "X" gives the pair
    // diff.configurator.textconv and X. The value may hold no double quote: such a line is skipped
    // as a whole.
    const QRegularExpression config(QStringLiteral("^    git config ((?:diff|merge)\\.configurator\\.\\w+) \"([^\"]*)\"$"),
                                    QRegularExpression::MultilineOption);
    for (auto it = config.globalMatch(readme); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        setup.config.append({m.captured(1), m.captured(2)});
    }
    return setup;
}

// git in a repository of its own, with no configuration of the machine's or the user's.
class Repository
{
public:
    Repository()
    {
        m_env = QProcessEnvironment::systemEnvironment();
        // git looks for the user's .gitconfig under HOME, so an otherwise empty folder there hides
        // the real one.
        m_env.insert("HOME", m_dir.path());
        m_env.insert("GIT_CONFIG_NOSYSTEM", "1");
        // git refuses to commit without an identity, and the configuration that would normally
        // give one is hidden. The merge commit needs it as well as the plain ones.
        m_env.insert("GIT_AUTHOR_NAME", "Integrator");
        m_env.insert("GIT_AUTHOR_EMAIL", "integrator@example.invalid");
        m_env.insert("GIT_COMMITTER_NAME", "Integrator");
        m_env.insert("GIT_COMMITTER_EMAIL", "integrator@example.invalid");
        // The tests look for words in git's output, such as CONFLICT, which a translated git would
        // print differently.
        m_env.insert("LC_ALL", "C");
    }

    QString path() const { return m_dir.path(); }
    QString file(const QString &name) const { return m_dir.filePath(name); }

    // Runs git; its exit status, with everything it printed in *output.
    int git(const QStringList &args, QString *output = nullptr) const
    {
        QProcess p;
        p.setProcessEnvironment(m_env);
        p.setWorkingDirectory(m_dir.path());
        // What the merge driver prints comes out through git, so both channels go into one text
        // and a test need not know which one carried a line.
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("git"), args);
        // A git that does not start or takes over a minute gives -1, which no exit status of git's
        // equals; *output is then left as it was.
        if (!p.waitForFinished(60000))
            return -1;
        const QString text = QString::fromUtf8(p.readAll());
        if (output)
            *output = text;
        // The exit code means nothing after a crash. The text has been handed over by now, so a
        // failing test can still show it.
        if (p.exitStatus() != QProcess::NormalExit)
            return -1;
        return p.exitCode();
    }

    // Stops at the first step that fails. The project must differ from the one last committed on
    // the branch, since git commit fails when there is nothing to commit.
    bool commitProject(const ProjectDocument &project, const QString &message) const
    {
        return Kit::writeFile(file("site.json"), bytesOf(project)) && git({"add", "site.json"}) == 0
            && git({"commit", "-q", "-m", message}) == 0;
    }

private:
    QTemporaryDir m_dir;
    QProcessEnvironment m_env;
};

} // namespace

class TestRevisionsCli : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void diffStatusesAndForms();
    void textconv();
    void mergeWritesTheResultAndItsConflicts();
    void mergeLeavesNoStaleConflicts();
    void mergeRefusesALinkForItsConflictsFile();
    void mergeOfFilesAddedOnBothBranches();
    void gitMergesThroughTheDriver();
    void gitStopsAtAConflict();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const QString &name) const { return m_dir->filePath(name); }
    // Replaces an earlier file of that name and returns its path, so that a call can stand among
    // the arguments of cli().
    QString write(const QString &name, const ProjectDocument &p) const
    {
        Kit::writeFile(path(name), bytesOf(p));
        return path(name);
    }
};

// Qt Test calls this before each test function. Replacing the pointer deletes the former folder
// with its files, so no result or conflicts file of one test is seen by the next.
void TestRevisionsCli::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestRevisionsCli::diffStatusesAndForms()
{
    // Stations count from CID 100 and keys from 1: stations[4].keys[2] is key 3 of CID 104, and
    // stations[7] is CID 107.
    ProjectDocument b = site();
    b.stations[4].keys[2].function = "6";
    b.stations.remove(7);
    const QString a = write("a.json", site());
    const QString bPath = write("b.json", b);

    // The statuses are those of diff(1): 0 for no difference, 1 for some, 2 when the comparison
    // could not be made.
    const Run same = cli({"diff", a, a});
    QCOMPARE(same.status, 0);
    QCOMPARE(same.out, QByteArray());

    const Run differ = cli({"diff", a, bPath});
    QCOMPARE(differ.status, 1);
    QCOMPARE(differ.lines(), (QStringList{QStringLiteral("CID 104 key 3 function: 3 \u2192 6"),
                                          QStringLiteral("CID 107 removed (KVT32 Hall 8, 10.0.0.8, 4 keys)")}));

    // The form of the output does not alter the status. The key is its number as shown to people,
    // as a string: "3" for keys[2].
    const Run json = cli({"diff", a, bPath, "--json"});
    QCOMPARE(json.status, 1);
    const QJsonArray changes = QJsonDocument::fromJson(json.out).array();
    QCOMPARE(changes.size(), 2);
    QCOMPARE(changes[0].toObject().value("field").toString(), QStringLiteral("function"));
    QCOMPARE(changes[0].toObject().value("key").toString(), QStringLiteral("3"));
    QCOMPARE(changes[1].toObject().value("change").toString(), QStringLiteral("removed"));

    // The language changes the words around the values, not the values or their order.
    const Run russian = cli({"diff", a, bPath, "--lang", "ru"});
    QCOMPARE(russian.lines().value(0), QStringLiteral("CID 104 клавиша 3 функция: 3 \u2192 6"));

    const Run missing = cli({"diff", a, path("none.json")});
    QCOMPARE(missing.status, 2);
    QVERIFY(missing.err.contains("none.json"));
    // JSON cut off in the middle is an error to diff, whereas textconv passes on a file it cannot
    // read as a project.
    Kit::writeFile(path("broken.json"), "{ \"stationsAll\" : [");
    QCOMPARE(cli({"diff", path("broken.json"), a}).status, 2);
    // One path alone is a mistake in the arguments, and shares status 2 with unreadable files.
    QCOMPARE(cli({"diff", a}).status, 2);
}

void TestRevisionsCli::textconv()
{
    const Run r = cli({"textconv", write("site.json", site())});
    QCOMPARE(r.status, 0);
    // A group takes a name line and ten member lines, a station four field lines and four key
    // lines: 2 * 11 + 20 * 8 = 22 + 160 = 182.
    const QStringList lines = r.lines();
    // 2 groups of 10 members, 20 stations of 4 fields and 4 keys.
    QCOMPARE(lines.size(), 2 * 11 + 20 * 8);
    QCOMPARE(lines.first(), QStringLiteral("group GR 1 name: Group call 1"));
    QVERIFY(lines.contains(QStringLiteral("station CID 104 ip: 10.0.0.5")));
    // Not a project: the bytes as they are, so that git's history still shows.
    Kit::writeFile(path("notes.json"), "[1, 2]\n");
    const Run other = cli({"textconv", path("notes.json")});
    QCOMPARE(other.status, 0);
    QCOMPARE(other.out, QByteArray("[1, 2]\n"));
    // Passing bytes through needs a file to take them from: one that does not exist is still a
    // failure.
    QCOMPARE(cli({"textconv", path("none.json")}).status, 2);
}

void TestRevisionsCli::mergeWritesTheResultAndItsConflicts()
{
    // The sides change different stations, ours CID 103 and theirs CID 109, so expected can take
    // both changes and the merge has nothing to decide.
    ProjectDocument o = site(), t = site(), expected = site();
    o.stations[3].name = expected.stations[3].name = "Ours";
    t.stations[9].ip = expected.stations[9].ip = "10.9.9.9";
    const QString basePath = write("base.json", site());
    const QString oursPath = write("ours.json", o);
    const QString theirsPath = write("theirs.json", t);

    // -o: the three stay as they are.
    const Run clean = cli({"merge", basePath, oursPath, theirsPath, "-o", path("out.json")});
    QCOMPARE(clean.status, 0);
    QCOMPARE(Kit::readFile(path("out.json")), bytesOf(expected));
    QCOMPARE(Kit::readFile(oursPath), bytesOf(o));
    QVERIFY(!QFile::exists(path("out.json.conflicts")));

    // A conflict: ours kept, listed on the output and beside the result.
    t.stations[3].name = "Theirs";
    write("theirs.json", t);
    // Without -o the result replaces the ours file, which is where git expects a merge driver to
    // leave it.
    const Run conflict = cli({"merge", basePath, oursPath, theirsPath});
    QCOMPARE(conflict.status, 1);
    QCOMPARE(conflict.lines(), QStringList{"CID 103 name: base KVT32 Hall 4, ours Ours, theirs Theirs"});
    QVERIFY(conflict.err.contains("1 conflict"));
    // expected still fits: it has our name for CID 103 and their address for CID 109. A conflict
    // in one field does not hold back the changes that merge cleanly.
    QCOMPARE(Kit::readFile(oursPath), bytesOf(expected));
    const QByteArray conflicts = Kit::readFile(oursPath + ".conflicts");
    QVERIFY(conflicts.startsWith("# configurator merge conflicts\n"));
    // In the file a tab and further text follow the line that was printed; the printed line itself
    // ends at their name.
    QVERIFY(conflicts.contains("CID 103 name: base KVT32 Hall 4, ours Ours, theirs Theirs\t{ "));

    // Beside the path git names, not beside its temporary file.
    write("ours.json", o);
    // The run before wrote its result over ours.json, hence the fresh copy. --path moves only the
    // list of conflicts; the result still goes to the ours file.
    QCOMPARE(cli({"merge", basePath, oursPath, theirsPath, "--path", path("site.json")}).status, 1);
    QVERIFY(QFile::exists(path("site.json.conflicts")));

    // Nothing readable, nothing written.
    write("ours.json", o);
    QCOMPARE(cli({"merge", basePath, oursPath, path("none.json")}).status, 2);
    QCOMPARE(Kit::readFile(oursPath), bytesOf(o));
}

void TestRevisionsCli::mergeLeavesNoStaleConflicts()
{
    ProjectDocument o = site(), t = site();
    o.stations[0].name = "Ours";
    t.stations[0].name = "Theirs";
    const QString basePath = write("base.json", site());
    const QString theirsPath = write("theirs.json", t);
    // Both sides rename CID 100, each differently, which leaves a conflicts file for the next run
    // to deal with.
    QCOMPARE(cli({"merge", basePath, write("ours.json", o), theirsPath}).status, 1);
    QVERIFY(QFile::exists(path("ours.json.conflicts")));
    // Resolved by hand, merged again: the old list would describe nothing.
    QCOMPARE(cli({"merge", basePath, write("ours.json", t), theirsPath}).status, 0);
    QVERIFY(!QFile::exists(path("ours.json.conflicts")));
    // A file of that name that is not a conflicts file is the user's.
    Kit::writeFile(path("ours.json.conflicts"), "my notes\n");
    // ours.json still equals theirs, so this merge is clean too and would drop a list of its own.
    // The notes lack the heading line that a conflicts file starts with.
    QCOMPARE(cli({"merge", basePath, path("ours.json"), theirsPath}).status, 0);
    QCOMPARE(Kit::readFile(path("ours.json.conflicts")), QByteArray("my notes\n"));
}

void TestRevisionsCli::mergeRefusesALinkForItsConflictsFile()
{
    ProjectDocument o = site(), t = site();
    o.stations[0].name = "Ours";
    t.stations[0].name = "Theirs";
    Kit::writeFile(path("elsewhere"), "kept\n");
    // The link has to be in place before the merge, at the very name the list would get. Its
    // target has known contents, so a write through the link would show.
    QVERIFY(symlink(qPrintable(path("elsewhere")), qPrintable(path("ours.json.conflicts"))) == 0);
    const Run r = cli({"merge", write("base.json", site()), write("ours.json", o), write("theirs.json", t)});
    // Still the status of a conflict, not 2: the merge itself was done, and the error output names
    // the list that could not be written.
    QCOMPARE(r.status, 1);
    QVERIFY(r.err.contains("ours.json.conflicts"));
    QCOMPARE(Kit::readFile(path("elsewhere")), QByteArray("kept\n"));
    QCOMPARE(read(path("ours.json")).stations[0].name, QStringLiteral("Ours"));
}

void TestRevisionsCli::mergeOfFilesAddedOnBothBranches()
{
    // git gives an empty base when both branches added the file: every
    // record was added on both sides.
    Kit::writeFile(path("base.json"), QByteArray());
    ProjectDocument t = site();
    t.stations.append(Kit::station("Theirs", "CID 900"));
    const QString theirsPath = write("theirs.json", t);
    // The 20 stations both sides share are identical, so they count as one addition each. CID 900
    // is in theirs alone and goes to the end, which makes the result equal to theirs.
    QCOMPARE(cli({"merge", path("base.json"), write("ours.json", site()), theirsPath}).status, 0);
    QCOMPARE(Kit::readFile(path("ours.json")), bytesOf(t));
    ProjectDocument o = site();
    o.stations[2].name = "Ours";
    const Run r = cli({"merge", path("base.json"), write("ours.json", o), theirsPath});
    QCOMPARE(r.status, 1);
    // With no base there is no telling which side changed a field, so the station is reported as a
    // whole, not by its name field.
    QCOMPARE(r.lines(), QStringList{"CID 102 added on both sides, differently (ours kept)"});
}

void TestRevisionsCli::gitMergesThroughTheDriver()
{
    if (QStandardPaths::findExecutable("git").isEmpty())
        QSKIP("git is not installed (./run.sh installs it)");
    const GitSetup setup = readmeGitSetup();
    QVERIFY2(!setup.attributes.isEmpty(), "the README shows the .gitattributes line");
    // Catches a README line that no longer fits the pattern and would otherwise be left out
    // silently.
    QCOMPARE(setup.config.size(), 3);
    Repository repo;
    QCOMPARE(repo.git({"init", "-q", "-b", "main"}), 0);
    for (const auto &c : setup.config) {
        QString value = c.second;
        // The README names the program as if installed; git must run the one just built, which
        // need not be on the PATH.
        value.replace(QStringLiteral("configurator-cli"), QStringLiteral(CLI_BINARY));
        QCOMPARE(repo.git({"config", c.first, value}), 0);
    }
    // Committed before the branches part, so the attribute is in the working tree whichever branch
    // is checked out.
    QVERIFY(Kit::writeFile(repo.file(".gitattributes"), setup.attributes.toUtf8() + '\n'));
    QCOMPARE(repo.git({"add", ".gitattributes"}), 0);
    QVERIFY(repo.commitProject(site(), "The site"));

    ProjectDocument customer = site();
    customer.stations[4].keys[1].function = "6";
    customer.stations[4].keys[1].assigned = "CID 105";
    QCOMPARE(repo.git({"switch", "-q", "-c", "customer"}), 0);
    QVERIFY(repo.commitProject(customer, "CID 104 key 2 calls CID 105"));

    ProjectDocument hall = site();
    hall.stations.append(Kit::station("Hall 3 gate", "CID 150", "10.0.3.50"));
    hall.stations[12].name = "Workshop";
    // Starts from main by name. Without it the branch would grow from customer, and the later
    // merge would be a fast-forward that never calls the driver.
    QCOMPARE(repo.git({"switch", "-q", "-c", "hall-3", "main"}), 0);
    QVERIFY(repo.commitProject(hall, "Hall 3"));

    // git diff through textconv: the key's line, not one line of JSON.
    QString shown;
    // git diff gives 0 even when it shows differences, unless it is asked for an exit code.
    QCOMPARE(repo.git({"diff", "main", "customer", "--", "site.json"}, &shown), 0);
    // The newline and the sign pin the text to the start of a removed line. The whole key is one
    // line, so changing its function and its assignment shows as one line out and one in.
    QVERIFY2(shown.contains("\n-station CID 104 key 2: name Key 2, function 2, assigned GR 2, priority 2"),
             qPrintable(shown));
    QVERIFY2(shown.contains("\n+station CID 104 key 2: name Key 2, function 6, assigned CID 105, priority 2"),
             qPrintable(shown));

    QCOMPARE(repo.git({"switch", "-q", "customer"}), 0);
    QString output;
    // customer is checked out, so it is ours and hall-3 theirs. --no-edit keeps git from opening
    // an editor for the message.
    QCOMPARE(repo.git({"merge", "--no-edit", "hall-3"}, &output), 0);
    const ProjectDocument merged = read(repo.file("site.json"));
    QCOMPARE(merged.stations.size(), 21);
    QCOMPARE(merged.stations[4].keys[1].assigned, QStringLiteral("CID 105"));
    QCOMPARE(merged.stations[12].name, QStringLiteral("Workshop"));
    QCOMPARE(merged.stations.last().id, QStringLiteral("CID 150"));
    // Built by hand from customer, with the new station last as in hall. Comparing bytes also
    // shows that the driver's file is written as the serializer would write it.
    ProjectDocument both = customer;
    both.stations[12].name = "Workshop";
    both.stations.append(hall.stations.last());
    QCOMPARE(Kit::readFile(repo.file("site.json")), bytesOf(both));
    QVERIFY(!QFile::exists(repo.file("site.json.conflicts")));
}

void TestRevisionsCli::gitStopsAtAConflict()
{
    if (QStandardPaths::findExecutable("git").isEmpty())
        QSKIP("git is not installed (./run.sh installs it)");
    const GitSetup setup = readmeGitSetup();
    Repository repo;
    QCOMPARE(repo.git({"init", "-q", "-b", "main"}), 0);
    for (const auto &c : setup.config) {
        QString value = c.second;
        value.replace(QStringLiteral("configurator-cli"), QStringLiteral(CLI_BINARY));
        QCOMPARE(repo.git({"config", c.first, value}), 0);
    }
    QVERIFY(Kit::writeFile(repo.file(".gitattributes"), setup.attributes.toUtf8() + '\n'));
    QCOMPARE(repo.git({"add", ".gitattributes"}), 0);
    QVERIFY(repo.commitProject(site(), "The site"));

    // Both sides change the function of key 1 of CID 104, from 1 to 6 and to 2. The address of CID
    // 108 changes only in theirs, to see that it gets through beside the conflict.
    ProjectDocument ours = site(), theirs = site();
    ours.stations[4].keys[0].function = "6";
    theirs.stations[4].keys[0].function = "2";
    theirs.stations[8].ip = "10.8.8.8";
    QCOMPARE(repo.git({"switch", "-q", "-c", "night-fix"}), 0);
    QVERIFY(repo.commitProject(theirs, "Night fix"));
    QCOMPARE(repo.git({"switch", "-q", "main"}), 0);
    QVERIFY(repo.commitProject(ours, "Customer"));

    QString output;
    // A git that failed to run would be nonzero too, so the text and the status checked below are
    // what show a conflict.
    QVERIFY(repo.git({"merge", "--no-edit", "night-fix"}, &output) != 0);
    QVERIFY2(output.contains("CID 104 key 1 function: base 1, ours 6, theirs 2"), qPrintable(output));
    QVERIFY2(output.contains("CONFLICT"), qPrintable(output));
    QString status;
    repo.git({"status", "--porcelain"}, &status);
    // UU is git's mark for a path changed on both sides and not yet merged: the driver's nonzero
    // status made git leave it for the user to settle.
    QVERIFY2(status.contains("UU site.json"), qPrintable(status));
    // The working tree has the merge, ours for the conflict, and the list beside it.
    const ProjectDocument merged = read(repo.file("site.json"));
    QCOMPARE(merged.stations[4].keys[0].function, QStringLiteral("6"));
    QCOMPARE(merged.stations[8].ip, QStringLiteral("10.8.8.8"));
    const QByteArray conflicts = Kit::readFile(repo.file("site.json.conflicts"));
    QVERIFY2(conflicts.contains("CID 104 key 1 function: base 1, ours 6, theirs 2\t"), conflicts.constData());
}

// Runs the tests under a QCoreApplication, so they need no display.
QTEST_GUILESS_MAIN(TestRevisionsCli)
#include "tst_revisions_cli.moc"
