// The one JSON text writer of the system. Every document the configurator
// writes (project file, configuration documents and frames, commands,
// firmware messages, the "who" request) uses this exact form, which stations
// and existing project files depend on byte for byte:
//   object "{ " members joined by ", " " }", member "\"name\" : value",
//   array "[ " elements joined by ", " " ]" (so empty is "[  ]"),
//   members in ascending UTF-16 order of their names, integers in decimal,
//   strings escaped with \" \\ \b \f \n \r \t and \u00xx (lowercase hex) for
//   every other code unit below 32 or from 128 up. The text is pure ASCII.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVarLengthArray>
#include <QVariant>

class JsonWriter
{
public:
    JsonWriter() = default;
    explicit JsonWriter(int reserveBytes) { m_out.reserve(reserveBytes); }

    // Streaming form for the hot paths. The caller writes an object's members
    // in ascending order of their names; writeVariant() sorts for itself.
    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    void key(const char *latin1Name);
    void key(const QString &name);
    void value(const QString &text);
    void value(qint64 number);
    void value(int number) { value(qint64(number)); }
    void value(bool flag);
    void nullValue();

    // Writes a tree of QVariantMap/QVariantHash/QVariantList/QStringList,
    // strings, integers, booleans and null. Returns false, with error() set,
    // for a value of any other type.
    bool writeVariant(const QVariant &v);
    QString error() const { return m_error; }

    const QByteArray &text() const { return m_out; }
    QByteArray take() { return std::move(m_out); }

    static void appendEscaped(QByteArray &out, const QString &text);

private:
    void separate();

    QByteArray m_out;
    QVarLengthArray<bool, 16> m_first; // per open container: nothing written yet
    bool m_afterKey = false;
    QString m_error;
};

// One-shot form of writeVariant.
QByteArray toJsonText(const QVariant &v, bool *ok = nullptr, QString *error = nullptr);
