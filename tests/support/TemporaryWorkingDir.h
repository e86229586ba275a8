// Puts a test into a fresh, empty working directory for its lifetime and
// restores the old one: "history", "configure.txt" and project files named
// without a folder live in the working directory.
#pragma once

#include <QDir>
#include <QString>
#include <QTemporaryDir>

class TemporaryWorkingDir
{
public:
    TemporaryWorkingDir() : m_old(QDir::currentPath())
    {
        if (m_dir.isValid())
            QDir::setCurrent(m_dir.path());
    }
    ~TemporaryWorkingDir() { QDir::setCurrent(m_old); } // before m_dir removes the folder

    TemporaryWorkingDir(const TemporaryWorkingDir &) = delete;
    TemporaryWorkingDir &operator=(const TemporaryWorkingDir &) = delete;

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }

private:
    QString m_old;
    QTemporaryDir m_dir;
};
