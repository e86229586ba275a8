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

#include <cstring>

class JsonWriter
{
public:
    JsonWriter() = default;
    JsonWriter(const JsonWriter &) = delete;
    JsonWriter &operator=(const JsonWriter &) = delete;
    explicit JsonWriter(int reserveBytes)
    {
        m_out.resize(reserveBytes);
        m_data = m_out.data();
    }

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

    QByteArray text() const { return QByteArray(m_data, m_used); }
    QByteArray take();

    static void appendEscaped(QByteArray &out, const QString &text);

private:
    void separate();
    char *grow(int n)
    {
        if (m_used + n > m_out.size())
            return growSlow(n);
        char *at = m_data + m_used;
        m_used += n;
        return at;
    }
    char *growSlow(int n);
    void append(const char *bytes, int n);
    void append(char c) { *grow(1) = c; }
    void append(const char *text) { append(text, int(std::strlen(text))); }
    void appendEscapedHere(const QString &text);

    QByteArray m_out; // written up to m_used, never shared while writing
    char *m_data = nullptr;
    int m_used = 0;
    QVarLengthArray<bool, 16> m_first; // per open container: nothing written yet
    bool m_afterKey = false;
    QString m_error;
};

// One-shot form of writeVariant.
QByteArray toJsonText(const QVariant &v, bool *ok = nullptr, QString *error = nullptr);
