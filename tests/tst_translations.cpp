// The Russian catalogue is complete: every translated text of every document
// and of the C++ sources has a finished Russian entry under its context, and
// the compiled catalogue in the resources carries it. Every counted text has
// its English singular and plural in the English catalogue (main_en).
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtTest>

#include <algorithm>

namespace {

// One message of a catalogue. Context, source and comment together are its identity: the tests
// match an extracted text to a catalogue entry by comparing all three, so the same words in two
// documents count as two texts.
struct Entry
{
    QString context;
    QString source;
    QString comment;
    QString translation;
    QStringList forms; // of a counted text, one per plural form
    bool numerus = false;
    // True when the translation element carries no type attribute and neither the text nor a
    // plural form is blank. Linguist marks open or dropped entries through that attribute, for
    // example type="unfinished".
    bool finished = false;
};

QString sourceRoot()
{
    // Starts from the path the compiler was given for this source, so the catalogues are read from
    // the source tree and not from the build directory. A relative path would be resolved against
    // the working directory.
    return QFileInfo(QStringLiteral(__FILE__)).absoluteDir().absoluteFilePath(QStringLiteral(".."));
}

// Reads a Qt Linguist catalogue; an empty list and a message when it cannot.
QList<Entry> readCatalogue(const QString &path, QString *error)
{
    QList<Entry> entries;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = path + QStringLiteral(": ") + file.errorString();
        return entries;
    }
    QXmlStreamReader xml(&file);
    // Lives outside the loop because a context names itself once, before its messages; each
    // message then copies the latest name.
    QString context;
    Entry entry;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const QStringRef name = xml.name();
        if (name == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (name == QLatin1String("message")) {
            // Starts from a blank entry, or a message without a comment or plural forms would
            // inherit those of the message before it.
            entry = Entry();
            entry.context = context;
            entry.numerus = xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
        } else if (name == QLatin1String("source")) {
            entry.source = xml.readElementText();
        } else if (name == QLatin1String("comment")) {
            entry.comment = xml.readElementText();
        } else if (name == QLatin1String("translation")) {
            // Read before the loop below moves on, since the attributes belong to the current
            // start element.
            const QString type = xml.attributes().value(QLatin1String("type")).toString();
            // A counted text (%n) holds one <numerusform> per plural form;
            // each is a translation of its own.
            QString text;
            // Walks the children by hand because readElementText() in its default mode reports an
            // error at the first nested element, which would reject every counted text.
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isEndElement() && xml.name() == QLatin1String("translation"))
                    break;
                // For a counted text this also gathers the line breaks and indentation between the
                // forms; that text is dropped below once forms exist.
                if (xml.isCharacters())
                    text += xml.text();
                else if (xml.isStartElement() && xml.name() == QLatin1String("numerusform"))
                    entry.forms << xml.readElementText(QXmlStreamReader::IncludeChildElements);
            }
            entry.translation = entry.forms.isEmpty() ? text : entry.forms.join(QLatin1Char('\n'));
            // With no forms all_of() yields true, so a plain text is judged by its translation
            // alone. One blank form out of three makes a counted text unfinished.
            const bool formsFinished = std::all_of(entry.forms.cbegin(), entry.forms.cend(),
                                                   [](const QString &f) { return !f.trimmed().isEmpty(); });
            entry.finished = type.isEmpty() && !entry.translation.trimmed().isEmpty() && formsFinished;
            // The entry is stored when its translation has been read, so source and comment must
            // come before the translation in the message, as Linguist writes them.
            entries.append(entry);
        }
    }
    // Entries read before the parse error are still returned, so a caller has to look at the
    // message and not at the length of the list.
    if (xml.hasError())
        *error = path + QStringLiteral(": ") + xml.errorString();
    return entries;
}

QString describe(const Entry &e)
{
    // Works on a copy of the source and shows a line break as \n, so that each text takes one line
    // in the failure lists.
    QString text = e.context + QStringLiteral(": \"") + QString(e.source).replace(QLatin1Char('\n'), "\\n")
                   + QLatin1Char('"');
    if (!e.comment.isEmpty())
        text += QStringLiteral(" (") + e.comment + QLatin1Char(')');
    return text;
}

QString lupdatePath()
{
    // Prefers the tool of the Qt installation this test runs with and falls back to the search
    // path. The result is empty when neither has it, which initTestCase() turns into a failure.
    const QString bundled = QLibraryInfo::location(QLibraryInfo::BinariesPath) + QStringLiteral("/lupdate");
    if (QFileInfo(bundled).isExecutable())
        return bundled;
    return QStandardPaths::findExecutable(QStringLiteral("lupdate"));
}

} // namespace

// QtTest runs initTestCase() first and skips the other tests if it fails, so they can rely on both
// lists being filled. They only read the lists and do not depend on each other's order.
class TestTranslations : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyTextOfTheDocumentsHasRussian();
    void compiledCatalogueCarriesEveryText();
    void translationsKeepMnemonicsAndEdges();
    void countedTextsHaveTheirEnglishForms();

private:
    // Holds the freshly extracted catalogue and is deleted together with the test object.
    QTemporaryDir m_dir;
    QList<Entry> m_texts;     // as the documents have them
    QList<Entry> m_catalogue; // translations/main_ru.ts
};

void TestTranslations::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QString lupdate = lupdatePath();
    QVERIFY2(!lupdate.isEmpty(), "lupdate not found: install qttools5-dev-tools");

    // Extract the texts exactly as Qt's tools see them: one context per
    // document, named after the file.
    const QString extracted = m_dir.filePath(QStringLiteral("documents.ts"));
    QProcess process;
    // Puts the tool's error output into the same stream, so that readAll() below can show it when
    // the exit code is not 0.
    process.setProcessChannelMode(QProcess::MergedChannels);
    const QDir root(sourceRoot());
    // Source positions are left out because the comparison does not use them.
    QStringList arguments{QStringLiteral("-silent"), QStringLiteral("-locations"), QStringLiteral("none"),
                          QStringLiteral("-extensions"), QStringLiteral("qml,js,cpp,h")};
    for (const char *folder : {"qml", "app", "common", "core", "net"})
        arguments << root.absoluteFilePath(QLatin1String(folder));
    // The output file does not exist yet, so lupdate writes a new catalogue that holds just the
    // texts found now, with no translations. That is why the tests use these entries for identity
    // and the numerus flag, not for their finished state.
    process.start(lupdate, arguments << QStringLiteral("-ts") << extracted);
    // Also false when the process could not be started, so the exit code is looked at only after a
    // real run.
    QVERIFY(process.waitForFinished(60000));
    QVERIFY2(process.exitCode() == 0, process.readAll().constData());

    QString error;
    m_texts = readCatalogue(extracted, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // The error string can be reused: the check above has returned unless it is still empty.
    m_catalogue = readCatalogue(QDir(sourceRoot()).absoluteFilePath(QStringLiteral("translations/main_ru.ts")), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));

    // The extraction really saw the documents.
    const bool sawTitle = std::any_of(m_texts.cbegin(), m_texts.cend(), [](const Entry &e) {
        return e.context == QLatin1String("main")
            && e.source == QLatin1String("Software configurator (version from 01.2023)");
    });
    QVERIFY2(sawTitle, "lupdate found no texts in qml/main.qml");
    // The title above vouches for the documents and this context for the C++ sources. Without both
    // checks an empty extraction would let the loops of the later tests pass with nothing to
    // compare.
    const bool sawCore = std::any_of(m_texts.cbegin(), m_texts.cend(),
                                     [](const Entry &e) { return e.context == QLatin1String("JobQueue"); });
    QVERIFY2(sawCore, "lupdate found no texts in core/");
}

void TestTranslations::everyTextOfTheDocumentsHasRussian()
{
    QStringList missing;
    for (const Entry &text : qAsConst(m_texts)) {
        const auto found = std::find_if(m_catalogue.cbegin(), m_catalogue.cend(), [&text](const Entry &e) {
            return e.context == text.context && e.source == text.source && e.comment == text.comment;
        });
        // An entry that exists but is unfinished counts as missing, just like one that is absent.
        if (found == m_catalogue.cend() || !found->finished)
            missing << describe(text);
    }
    QVERIFY2(missing.isEmpty(),
             qPrintable(QStringLiteral("%1 text(s) without a finished Russian translation in "
                                       "translations/main_ru.ts (run tools/update-translations.sh, then write "
                                       "the Russian):\n    %2")
                            .arg(missing.size())
                            .arg(missing.join(QStringLiteral("\n    ")))));
}

void TestTranslations::compiledCatalogueCarriesEveryText()
{
    // Asked directly and not installed in the application, so no other translator can supply an
    // answer.
    QTranslator translator;
    QVERIFY2(translator.load(QStringLiteral("main_ru"), QStringLiteral(":/translator")),
             "no catalogue main_ru in :/translator");
    QStringList missing;
    for (const Entry &text : qAsConst(m_texts)) {
        // The temporary byte arrays live until the end of the whole statement, so the pointers
        // taken from them stay valid during the call. An empty result means that the text was not
        // found.
        const QString russian = translator.translate(text.context.toUtf8().constData(), text.source.toUtf8().constData(),
                                                     text.comment.isEmpty() ? nullptr : text.comment.toUtf8().constData());
        if (russian.isEmpty())
            missing << describe(text);
    }
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("not in the compiled catalogue:\n    ")
                                           + missing.join(QStringLiteral("\n    "))));
}

// Texts are joined to others ("Phone: " + number) and carry menu mnemonics
// ("&File"): a translation keeps the spaces at its ends and its one "&".
void TestTranslations::translationsKeepMnemonicsAndEdges()
{
    QStringList wrong;
    for (const Entry &e : qAsConst(m_catalogue)) {
        if (!e.finished)
            continue;
        // A doubled "&&" is a literal ampersand and is taken out of a copy first: "Cut && &Paste"
        // counts as one mnemonic, "A && B" as none.
        const auto mnemonics = [](const QString &s) { return QString(s).remove(QStringLiteral("&&")).count('&'); };
        if (!e.forms.isEmpty() && e.forms.size() != 3) // Russian counts in three forms
            wrong << describe(e) + QStringLiteral(": %1 plural forms instead of 3").arg(e.forms.size());
        // Each plural form is compared with the one source text, so every form needs the same
        // mnemonic count and the same outer spaces.
        for (const QString &translation : e.forms.isEmpty() ? QStringList{e.translation} : e.forms)
            if (mnemonics(e.source) != mnemonics(translation) || e.source.endsWith(' ') != translation.endsWith(' ')
                || e.source.startsWith(' ') != translation.startsWith(' '))
                wrong << describe(e) + QStringLiteral(" -> \"") + translation + QLatin1Char('"');
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
}

// English needs "1 station" and "2 stations": the source says "%n
// station(s)", and main_en gives its two forms, in the compiled catalogue too.
void TestTranslations::countedTextsHaveTheirEnglishForms()
{
    QString error;
    const QList<Entry> english
        = readCatalogue(QDir(sourceRoot()).absoluteFilePath(QStringLiteral("translations/main_en.ts")), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QTranslator compiled;
    QVERIFY2(compiled.load(QStringLiteral("main_en"), QStringLiteral(":/translator")), "no catalogue main_en in :/translator");
    QStringList wrong;
    // Counts the texts that were really examined; the check after the loop fails if there were
    // none, since an empty loop would prove nothing.
    int counted = 0;
    for (const Entry &text : qAsConst(m_texts)) {
        if (!text.numerus)
            continue;
        ++counted;
        const auto found = std::find_if(english.cbegin(), english.cend(), [&text](const Entry &e) {
            return e.context == text.context && e.source == text.source && e.comment == text.comment;
        });
        // English needs exactly two forms. Without them the compiled lookup is skipped, so a text
        // is listed once.
        if (found == english.cend() || !found->finished || found->forms.size() != 2) {
            wrong << describe(text) + QStringLiteral(": no English forms");
            continue;
        }
        const QByteArray context = text.context.toUtf8();
        const QByteArray source = text.source.toUtf8();
        // The numbers 1 and 2 select the singular and the plural. QTranslator hands back the
        // stored form with its %n still in place, so the wording can be examined as it was
        // written.
        const QString one = compiled.translate(context.constData(), source.constData(), nullptr, 1);
        const QString two = compiled.translate(context.constData(), source.constData(), nullptr, 2);
        // A "(s)" left in a form shows that the source wording was taken over instead of a real
        // singular or plural.
        if (one.isEmpty() || one.contains(QLatin1String("(s)")) || two.contains(QLatin1String("(s)")))
            wrong << describe(text) + QStringLiteral(": compiled as \"%1\" / \"%2\"").arg(one, two);
    }
    QVERIFY(counted > 0);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
}

// Provides a main() with a QCoreApplication, so no display is needed. The moc include below is
// required because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestTranslations)
#include "tst_translations.moc"
