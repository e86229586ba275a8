// A pseudo-terminal pair standing in for a serial line: the core opens the
// slave by its path with QSerialPort, the test plays the station on the
// master side.
#pragma once

#include <QByteArray>
#include <QString>

class Pty
{
public:
    Pty();
    ~Pty();
    Pty(const Pty &) = delete;
    Pty &operator=(const Pty &) = delete;

    bool isValid() const { return m_master >= 0; }
    QString slavePath() const { return m_slavePath; }

    // Everything the core wrote so far, waiting up to `ms` for at least
    // `atLeast` bytes in all.
    QByteArray readAvailable(int atLeast = 0, int ms = 0);
    bool write(const QByteArray &bytes);
    // Closes the master: the slave then reports a hang-up, as an unplugged adapter.
    void closeMaster();

private:
    int m_master = -1;
    QString m_slavePath;
};
