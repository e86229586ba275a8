// The identifier rule and the JSON text form, which every document the
// configurator writes depends on byte for byte; the pool of shared texts;
// outside text cut and escaped for logs and messages, and the bound on the
// lines one kind of event logs.
#include "common/Identifier.h"
#include "common/JsonText.h"
#include "common/LogRate.h"
#include "common/OutsideText.h"
#include "common/TextPool.h"

#include <QDate>
#include <QtTest>

#include <limits>

// Checks shared text code by feeding it small inputs and comparing results with literal text,
// exact bytes, counts or, for the text pool, buffer addresses. Where a slot has a partner ending
// in _data, Qt Test runs the partner first to fill a table, then runs the slot once per row, and
// QFETCH reads the row's columns by name. The class has no fields and each slot builds its own
// inputs, writers, pool or clock, so the slots can run alone and in any order. Several slots send
// one input down two paths, such as tree and stream or decoded text and raw bytes, and require the
// same answer.
class TestSharedHelpers : public QObject
{
    Q_OBJECT

private slots:
    void splitIdentifier_data();
    void splitIdentifier();
    void writesTheWorkedExampleDocumentAndFrame();
    void writesEmptyContainersWithTwoSpaces();
    void escapes_data();
    void escapes();
    void ordersMembersByUtf16CodeUnit();
    void streamingWriterMatchesTreeWriter();
    void refusesUnsupportedValues();
    void writesIntegersInDecimal();
    void escapesLiteralMemberNamesAsStrings();
    void writesPiecesAsTheEscapingPathDoes();
    void textPoolSharesEqualTexts();
    void outsideTextIsEscaped_data();
    void outsideTextIsEscaped();
    void outsideTextIsCutForTheLog_data();
    void outsideTextIsCutForTheLog();
    void outsideTextExcerpts_data();
    void outsideTextExcerpts();
    void utf16IsRecognised_data();
    void utf16IsRecognised();
    void logRateLetsAHundredASecondThrough();
};

void TestSharedHelpers::splitIdentifier_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("parts");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<int>("number");

    // A single separator and a run of them count alike, because empty pieces are dropped: "CID,
    // 100" has a comma and a space between its parts but still gives 2 parts.
    QTest::newRow("space") << "CID 100" << 2 << "CID" << 100;
    QTest::newRow("comma") << "CID,100" << 2 << "CID" << 100;
    QTest::newRow("comma and space") << "CID, 100" << 2 << "CID" << 100;
    QTest::newRow("several spaces") << "CID   100" << 2 << "CID" << 100;
    QTest::newRow("leading separators") << " ,GR 3" << 2 << "GR" << 3;
    // The count covers all the pieces, here "CID", "105" and "extra", while prefix and number come
    // from the first two.
    QTest::newRow("extra parts ignored") << "CID 105, extra" << 3 << "CID" << 105;
    QTest::newRow("no separator") << "CID100" << 1 << "CID100" << 0;
    QTest::newRow("empty") << "" << 0 << "" << 0;
    QTest::newRow("only separators") << " , ," << 0 << "" << 0;
    // A second part that is not a whole decimal number reads as 0, the same answer as having no
    // second part. Only the part count tells "GR x" (2 parts) from "CID100" (1 part).
    QTest::newRow("not a number") << "GR x" << 2 << "GR" << 0;
    QTest::newRow("negative") << "GR -1" << 2 << "GR" << -1;
    QTest::newRow("plus sign") << "CID +5" << 2 << "CID" << 5;
    QTest::newRow("hexadecimal is not base 10") << "CID 0x10" << 2 << "CID" << 0;
    QTest::newRow("tab is not a separator") << "CID\t100" << 1 << "CID\t100" << 0;
}

void TestSharedHelpers::splitIdentifier()
{
    QFETCH(QString, text);
    QFETCH(int, parts);
    QFETCH(QString, prefix);
    QFETCH(int, number);

    // The leading :: is needed: inside this slot the plain name finds the slot itself, which takes
    // no arguments and hides the free function.
    const Identifier id = ::splitIdentifier(text);
    QCOMPARE(id.parts.size(), parts);
    // Well-formed means two parts or more and says nothing about the number, so "GR x" passes with
    // number 0.
    QCOMPARE(id.isWellFormed(), parts >= 2);
    QCOMPARE(id.prefix(), prefix);
    QCOMPARE(id.number(), number);
    // The same as the regular-expression split the rule is stated with.
    QCOMPARE(id.parts, text.split(QRegularExpression(QStringLiteral("[, ]")), Qt::SkipEmptyParts));
    // The in-place reading agrees on the first two parts.
    const IdentifierView view = identifierView(text);
    QCOMPARE(view.wellFormed, id.isWellFormed());
    // The view's texts are compared only for a well-formed identifier. For "CID100" the split form
    // still gives the prefix "CID100", but nothing here requires that of the view.
    if (view.wellFormed) {
        QCOMPARE(view.prefix.toString(), id.prefix());
        QCOMPARE(view.numberText.toString(), id.numberText());
    }
}

void TestSharedHelpers::writesTheWorkedExampleDocumentAndFrame()
{
    // QVariantMap keeps its keys sorted, so the order in these initialisers has no effect: ownId
    // is listed first in the document below, yet is written after groupsAll.
    const QVariantMap block{{"id", 100}, {"ip", "192.168.0.100"}, {"mask", "255.255.255.0"}, {"gateway", "0.0.0.0"}};
    const QVariantMap station{{"name", block}, {"keys", QVariantList()}};
    const QVariantMap doc{{"ownId", 100}, {"stationsAll", QVariantList{station}}, {"groupsAll", QVariantList()}};

    bool ok = false;
    const QByteArray text = toJsonText(doc, &ok);
    QVERIFY(ok);
    QCOMPARE(text,
             QByteArray("{ \"groupsAll\" : [  ], \"ownId\" : 100, \"stationsAll\" : [ { \"keys\" : [  ], \"name\" : "
                        "{ \"gateway\" : \"0.0.0.0\", \"id\" : 100, \"ip\" : \"192.168.0.100\", \"mask\" : "
                        "\"255.255.255.0\" } } ] }"));
    // These two counts explain the frame's length below. Inside the frame each of the 24 quotes
    // gains a backslash, so the text takes 174 + 24 = 198 bytes, and the 79 bytes around it make
    // 277.
    QCOMPARE(text.size(), 174);
    QCOMPARE(text.count('"'), 24);

    // The size member holds the document's length before escaping, 174, not the 198 bytes it takes
    // up within the frame.
    const QVariantMap frame{{"writeConfigId", 100}, {"number", 0}, {"all", 0}, {"size", 174},
                            {"config", QString::fromLatin1(text)}};
    const QByteArray frameText = toJsonText(frame);
    QCOMPARE(frameText.size(), 277);
    QVERIFY(frameText.startsWith("{ \"all\" : 0, \"config\" : \"{ \\\"groupsAll\\\" : [  ]"));
    QVERIFY(frameText.endsWith("\", \"number\" : 0, \"size\" : 174, \"writeConfigId\" : 100 }"));
}

void TestSharedHelpers::writesEmptyContainersWithTwoSpaces()
{
    // An opening bracket brings a space after it and a closing one a space before it. With nothing
    // between them the two spaces meet, and they must not be merged into one.
    QCOMPARE(toJsonText(QVariantMap{{"groupsAll", QVariantList()}, {"stationsAll", QVariantList()}}),
             QByteArray("{ \"groupsAll\" : [  ], \"stationsAll\" : [  ] }"));
    QCOMPARE(toJsonText(QVariantMap()), QByteArray("{  }"));
    QCOMPARE(toJsonText(QVariantList{QVariantMap(), QVariantList(), -7, QString()}),
             QByteArray("[ {  }, [  ], -7, \"\" ]"));
    // A null string is written as an empty string, not as the JSON word null.
    QCOMPARE(toJsonText(QVariantMap{{"who", QString()}}), QByteArray("{ \"who\" : \"\" }"));
    QCOMPARE(toJsonText(QVariantMap{{"who", QString()}}).size(), 14);
}

void TestSharedHelpers::escapes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("json");

    QTest::newRow("two-character escapes") << QString::fromLatin1("\"\\\b\f\n\r\t")
                                           << QByteArray("\"\\\"\\\\\\b\\f\\n\\r\\t\"");
    QTest::newRow("other control characters") << QString::fromLatin1("\x01\x1f") << QByteArray("\"\\u0001\\u001f\"");
    QTest::newRow("slash and DEL stay") << QString::fromLatin1("/\x7f") << QByteArray("\"/\x7f\"");
    QTest::newRow("latin-1") << QString::fromUtf8("é") << QByteArray("\"\\u00e9\"");
    QTest::newRow("cyrillic, lowercase hex") << QString::fromUtf8("Жэ") << QByteArray("\"\\u0416\\u044d\"");
    // Escaping works on UTF-16 units, so U+1F600, which is the surrogate pair d83d de00, becomes
    // two escapes.
    QTest::newRow("outside the basic plane") << QString::fromUtf8("😀") << QByteArray("\"\\ud83d\\ude00\"");
    QTest::newRow("null string") << QString() << QByteArray("\"\"");
}

void TestSharedHelpers::escapes()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, json);
    const QByteArray out = toJsonText(text);
    QCOMPARE(out, json);
    // The output must be pure ASCII. That is why the frame test can pass a document through
    // fromLatin1 without changing a byte.
    for (char c : out)
        QVERIFY(uchar(c) < 128);
    // Qt's parser reads it back unchanged.
    const QJsonDocument back = QJsonDocument::fromJson("[" + out + "]");
    // The value was wrapped in brackets to give the parser an array, so it is read back as element
    // 0. A null string returns as an empty one.
    QCOMPARE(back.array().at(0).toString(), text.isNull() ? QString("") : text);
}

void TestSharedHelpers::ordersMembersByUtf16CodeUnit()
{
    // The last two keys tell unit order from code point order. U+1F600 is the greater code point,
    // but its first unit, d83d, is below ffff, so it must come first.
    const QVariantMap map{{"a", 1}, {"B", 2}, {"_", 3}, {QString::fromUtf8("\xef\xbf\xbf"), 4},
                          {QString::fromUtf8("😀"), 5}};
    QCOMPARE(toJsonText(map),
             QByteArray("{ \"B\" : 2, \"_\" : 3, \"a\" : 1, \"\\ud83d\\ude00\" : 5, \"\\uffff\" : 4 }"));
    // A hash has no order of its own, so the writer has to sort its keys to give the same bytes
    // each time.
    const QVariantHash hash{{"b", 1}, {"a", 2}};
    QCOMPARE(toJsonText(hash), QByteArray("{ \"a\" : 2, \"b\" : 1 }"));
}

void TestSharedHelpers::streamingWriterMatchesTreeWriter()
{
    JsonWriter w;
    // The calls hand over the keys in the sorted order that the map on the other side holds. The
    // mix covers both forms of key name, an empty object inside an array, and a number beyond 32
    // bits.
    w.beginObject();
    w.key("all");
    w.value(2);
    w.key("list");
    w.beginArray();
    w.value(QStringLiteral("x"));
    w.beginObject();
    w.endObject();
    w.value(true);
    // The counterpart in the tree is an invalid QVariant, which is written as null.
    w.nullValue();
    w.endArray();
    w.key(QStringLiteral("z"));
    w.value(qint64(-9000000000));
    w.endObject();
    QCOMPARE(w.text(), toJsonText(QVariantMap{{"all", 2},
                                              {"list", QVariantList{"x", QVariantMap(), true, QVariant()}},
                                              {"z", qint64(-9000000000)}}));
}

void TestSharedHelpers::refusesUnsupportedValues()
{
    // Starting from true shows that the call itself sets the flag to false on failure.
    bool ok = true;
    QString error;
    const QByteArray out = toJsonText(QVariantMap{{"d", QDate(2023, 1, 1)}}, &ok, &error);
    QVERIFY(!ok);
    // One unsupported value anywhere empties the whole result, so a caller never gets half a
    // document.
    QVERIFY(out.isEmpty());
    QVERIFY(error.contains(QLatin1String("QDate")));
}

void TestSharedHelpers::writesIntegersInDecimal()
{
    // The values sit where digit code tends to go wrong: zero, the step from one digit to two,
    // both ends of the 32-bit range and both ends of qint64. The lowest qint64 has no positive
    // counterpart, so it cannot simply be negated before its digits are taken.
    const qint64 values[] = {0, 7, -1, 10, -10, 2147483647, -2147483647 - 1, 9000000000,
                             std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min()};
    for (const qint64 v : values) {
        JsonWriter w;
        w.value(v);
        QCOMPARE(w.text(), QByteArray::number(v));
    }
}

void TestSharedHelpers::escapesLiteralMemberNamesAsStrings()
{
    for (const char *name : {"plain", "", "quo\"te", "back\\slash", "tab\t", "\xe9t\xe9"}) {
        JsonWriter fromLiteral;
        fromLiteral.beginObject();
        fromLiteral.key(name);
        fromLiteral.value(1);
        fromLiteral.endObject();
        JsonWriter fromString;
        fromString.beginObject();
        fromString.key(QString::fromLatin1(name));
        fromString.value(1);
        fromString.endObject();
        QCOMPARE(fromLiteral.text(), fromString.text());
    }
}


void TestSharedHelpers::textPoolSharesEqualTexts()
{
    TextPool pool;
    const QString first = pool.latin1("CID 101", 7);
    QCOMPARE(first, QStringLiteral("CID 101"));
    const ushort units[] = {'C', 'I', 'D', ' ', '1', '0', '1'};
    // Joined at run time, this text has a buffer of its own. Equal addresses below therefore mean
    // that the pool returned its stored copy, not merely an equal text.
    const QString made = QStringLiteral("CID") + QStringLiteral(" 101");
    for (const QString &again : {pool.latin1("CID 101", 7), pool.utf16(units, 7), pool.text(made)}) {
        QCOMPARE(again, first);
        QCOMPARE(again.constData(), first.constData());
    }
    // Thousands of texts, the table growing under them: each is found again.
    QVector<QString> texts;
    for (int i = 0; i < 5000; ++i) {
        const QByteArray bytes = QByteArray::number(i * 7919);
        texts.append(pool.latin1(bytes.constData(), bytes.size()));
    }
    // This second pass starts only after all the insertions, so texts stored early must have kept
    // their buffers through every growth of the table.
    for (int i = 0; i < 5000; ++i) {
        const QString text = pool.text(QString::number(i * 7919));
        QCOMPARE(text, texts[i]);
        QCOMPARE(text.constData(), texts[i].constData());
    }
    // That is "CID 101" and the 5000 numbers; looking texts up again added nothing.
    QCOMPARE(pool.size(), 5001);
    const QString cyrillic = QString::fromUtf8("Пост №1");
    QCOMPARE(pool.utf16(cyrillic.utf16(), cyrillic.size()).constData(), pool.text(cyrillic).constData());
    // Empty and long texts are taken as they are.
    QVERIFY(pool.text(QString()).isNull());
    // A null text stays null and an empty one stays non-null, and neither takes a place in the
    // pool.
    QVERIFY(!pool.latin1("", 0).isNull());
    // One character over the limit is the shortest length that is not pooled, so two equal texts
    // keep separate buffers. The final count of 5002 has grown by the Cyrillic text alone.
    const QString long1 = pool.text(QString(TextPool::kMaxLength + 1, QLatin1Char('x')));
    const QString long2 = pool.text(QString(TextPool::kMaxLength + 1, QLatin1Char('x')));
    QCOMPARE(long1, long2);
    QVERIFY(long1.constData() != long2.constData());
    QCOMPARE(pool.size(), 5002);
}

void TestSharedHelpers::outsideTextIsEscaped_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("fromUtf8");
    QTest::addColumn<QString>("asBytes");
    // A backslash is not doubled, so the escaped form is for reading and cannot be turned back
    // into the exact bytes.
    QTest::newRow("plain") << QByteArray("CID 100 \\ ok") << "CID 100 \\ ok" << "CID 100 \\ ok";
    QTest::newRow("terminal escape") << QByteArray("a\x1b[2Jb\n") << R"(a\x1b[2Jb\x0a)" << R"(a\x1b[2Jb\x0a)";
    QTest::newRow("zero and DEL") << QByteArray("x\0y\x7f", 4) << R"(x\x00y\x7f)" << R"(x\x00y\x7f)";
    QTest::newRow("Cyrillic") << QByteArray("\xd0\x9f\xd1\x83") << QString::fromUtf8("Пу") << R"(\xd0\x9f\xd1\x83)";
    // The bytes c2 9b decode to the single control character U+009B, giving one escape when read
    // as UTF-8 and two when taken byte by byte.
    QTest::newRow("C1 control") << QByteArray("\xc2\x9b" "1m") << R"(\x9b1m)" << R"(\xc2\x9b1m)";
    // Bytes that do not decode are escaped one by one, including a final c3 whose second byte is
    // absent. QString::fromUtf8 would replace them with U+FFFD and lose their values, so the check
    // on decoded text passes such rows by.
    QTest::newRow("not UTF-8") << QByteArray("\xff\xfe{\xc3") << R"(\xff\xfe{\xc3)" << R"(\xff\xfe{\xc3)";
    QTest::newRow("overlong and surrogate") << QByteArray("\xc0\xaf\xed\xa0\x80") << R"(\xc0\xaf\xed\xa0\x80)"
                                            << R"(\xc0\xaf\xed\xa0\x80)";
    QTest::newRow("outside the basic plane") << QByteArray("\xf0\x9f\x98\x80") << QString::fromUtf8("\xf0\x9f\x98\x80")
                                             << R"(\xf0\x9f\x98\x80)";
}

void TestSharedHelpers::outsideTextIsEscaped()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, fromUtf8);
    QFETCH(QString, asBytes);
    QCOMPARE(OutsideText::escapedUtf8(bytes), fromUtf8);
    QCOMPARE(OutsideText::escapedBytes(bytes), asBytes);
    // Text already decoded takes the same rule, where it decodes.
    if (!bytes.contains('\xff') && !bytes.contains('\xc0'))
        QCOMPARE(OutsideText::escaped(QString::fromUtf8(bytes.constData(), bytes.size())), fromUtf8);
}

void TestSharedHelpers::outsideTextIsCutForTheLog_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("logged");
    const QString ellipsis(QChar(0x2026));
    QTest::newRow("short") << "{ \"ID\" : 100 }" << "{ \"ID\" : 100 }";
    // The limit is inclusive: 256 characters go in whole, and the ellipsis and byte count of a
    // longer text are added on top of the 256.
    QTest::newRow("exactly 256") << QString(256, 'a') << QString(256, 'a');
    QTest::newRow("257") << QString(257, 'a') << QString(256, 'a') + " " + ellipsis + " (257 bytes)";
    QTest::newRow("64 KB") << QString(65000, 'a') << QString(256, 'a') + " " + ellipsis + " (65000 bytes)";
    // Counted in bytes of UTF-8, cut in characters.
    QTest::newRow("Cyrillic") << QString(300, QChar(0x0444)) << QString(256, QChar(0x0444)) + " " + ellipsis + " (600 bytes)";
    // An escape is never split: 254 letters and a control take 258 characters.
    QTest::newRow("escape at the end") << QString(254, 'a') + "\x1b" + "b"
                                       << QString(254, 'a') + " " + ellipsis + " (256 bytes)";
    QTest::newRow("escapes inside") << QString(2, '\n') << R"(\x0a\x0a)";
}

void TestSharedHelpers::outsideTextIsCutForTheLog()
{
    QFETCH(QString, text);
    QFETCH(QString, logged);
    // The limit applies to the escaped text: 254 letters, an escape character and "b" are only 256
    // characters, but would take 259 once escaped, so the text is cut after the letters. The count
    // in brackets is that of the original bytes.
    QCOMPARE(OutsideText::forLog(text), logged);
    QCOMPARE(OutsideText::forLog(text.toUtf8()), logged);
}

void TestSharedHelpers::outsideTextExcerpts_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("excerpt");
    const QString ellipsis(QChar(0x2026));
    QTest::newRow("short") << QByteArray("CID 7") << "CID 7";
    QTest::newRow("80") << QByteArray(80, 'x') << QString(80, 'x');
    // Here the ellipsis counts towards the limit, so 79 characters are kept to make 80 in all.
    QTest::newRow("a long line") << QByteArray(5000, 'x') << QString(79, 'x') + ellipsis;
    QTest::newRow("binary") << QByteArray("\x7f" "ELF\x02\x01\x01\0\0", 9) << R"(\x7fELF\x02\x01\x01\x00\x00)";
    // Each byte takes four characters. Twenty would fill all 80 and leave no room for the
    // ellipsis, so 19 are kept, 77 characters with it.
    QTest::newRow("binary, long") << QByteArray(100, '\x1b') << QString(R"(\x1b)").repeated(19) + ellipsis;
}

void TestSharedHelpers::outsideTextExcerpts()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, excerpt);
    const QString made = OutsideText::excerpt(bytes);
    QCOMPARE(made, excerpt);
    QVERIFY(made.size() <= OutsideText::kMessageCharacters);
    QCOMPARE(OutsideText::excerpt(QString::fromLatin1(bytes.constData(), bytes.size())), excerpt);
}

void TestSharedHelpers::utf16IsRecognised_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("utf16");
    const QString json = QStringLiteral("{ \"groupsAll\" : [  ] }");
    // utf16() gives the units in the machine's own byte order, so these bytes are little-endian on
    // a little-endian machine. The loop below swaps each pair to get the other order.
    const QByteArray le(reinterpret_cast<const char *>(json.utf16()), json.size() * 2);
    QByteArray be;
    for (int i = 0; i + 1 < le.size(); i += 2)
        be.append(le[i + 1]).append(le[i]);
    QTest::newRow("UTF-16LE with its mark") << QByteArray("\xff\xfe") + le << true;
    QTest::newRow("UTF-16BE with its mark") << QByteArray("\xfe\xff") + be << true;
    QTest::newRow("UTF-16LE without") << le << true;
    QTest::newRow("UTF-16BE without") << be << true;
    QTest::newRow("UTF-8") << json.toUtf8() << false;
    QTest::newRow("UTF-8 with its mark") << QByteArray("\xef\xbb\xbf") + json.toUtf8() << false;
    // Zeros in every other byte are not enough. These would read as the control characters U+0001
    // to U+0003 in big-endian order, and must still be refused.
    QTest::newRow("binary with zeros") << QByteArray("\0\x01\0\x02\0\x03", 6) << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TestSharedHelpers::utf16IsRecognised()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, utf16);
    QCOMPARE(OutsideText::looksLikeUtf16(bytes), utf16);
}

void TestSharedHelpers::logRateLetsAHundredASecondThrough()
{
    qint64 now = 5000;
    // The limiter reads its time from this function, which captures now by reference, so adding to
    // now moves the clock and the test never waits.
    LogRate rate(100, [&now] { return now; });
    for (int i = 0; i < 100; ++i) {
        const LogRate::Admission a = rate.admit();
        QVERIFY(a.log);
        QCOMPARE(a.leftOutBefore, 0);
    }
    for (int i = 0; i < 40; ++i)
        QVERIFY(!rate.admit().log);
    // At 5999 the second that began at 5000 is still running, so this event is refused too and the
    // count rises from 40 to 41.
    now += 999;
    QVERIFY(!rate.admit().log);
    QCOMPARE(rate.leftOut(), 41);
    // The next second: the count is said once, with the first event logged.
    now += 1;
    LogRate::Admission a = rate.admit();
    QVERIFY(a.log);
    QCOMPARE(a.leftOutBefore, 41);
    // Reporting the count also clears it, so the next event in the same second carries 0.
    a = rate.admit();
    QVERIFY(a.log);
    QCOMPARE(a.leftOutBefore, 0);
    // A second without omissions says nothing.
    now += 5000;
    a = rate.admit();
    QVERIFY(a.log);
    QCOMPARE(a.leftOutBefore, 0);
}

// This main creates a QCoreApplication, so the tests run without a display. The include that
// follows brings in the meta-object code, needed here because the Q_OBJECT class is declared in a
// .cpp file.
QTEST_GUILESS_MAIN(TestSharedHelpers)

#include "tst_shared_helpers.moc"

// Plain texts and names go in whole, others through the escaping path; a
// writer without a reserve grows as it goes. Both give the same bytes.
void TestSharedHelpers::writesPiecesAsTheEscapingPathDoes()
{
    const QStringList texts{"", "1", "CID 100", "e5a4c0de-1b2a-4c3d-9e8f-0123456789ab", "quote \" in",
                            "back\\slash", "tab\tline\n", QString::fromUtf8("Пульт"), QString(QChar(0x7f)),
                            QString(QChar(31)), QString(300, QLatin1Char('x'))};
    // Each pass writes about 120,000 bytes, more than the 65,536 reserved, so even the writer with
    // a reserve has to grow before the end.
    for (const bool reserved : {false, true}) {
        JsonWriter w = reserved ? JsonWriter(1 << 16) : JsonWriter();
        QByteArray expected("[ ");
        w.beginArray();
        for (int round = 0; round < 200; ++round) {
            for (const QString &t : texts) {
                // The expected text starts as the two bytes "[ ", so anything longer already holds
                // an element and needs a comma first.
                if (expected.size() > 2)
                    expected += ", ";
                QByteArray escaped;
                // appendEscaped adds no quotes around the text, so they are put in by hand on the
                // next line.
                JsonWriter::appendEscaped(escaped, t);
                expected += "{ \"name\" : \"" + escaped + "\" }";
                w.beginObject();
                w.key("name");
                w.value(t);
                w.endObject();
            }
        }
        w.endArray();
        expected += " ]";
        QCOMPARE(w.text(), expected);
        // take() hands over the text and leaves the writer empty, as the second call shows, so
        // text() has to be compared before it.
        QCOMPARE(w.take(), expected);
        QCOMPARE(w.take(), QByteArray());
    }
}
