// The report's export for the documents (QML type ReportExport): gathers what
// the core holds, then writes the PDF or the HTML file on a thread of its
// own (a site of thousands of stations takes a while), with progress and Stop.
// The title page's site name, customer and author are kept for the project
// (Report::saveDetails) and offered again by the next export.
#pragma once

#include "app/BackgroundRun.h"

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <memory>

class AppCore;

class ReportExport : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject *core READ core WRITE setCore NOTIFY coreChanged)
    Q_PROPERTY(QString error READ error NOTIFY finished)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(int progressDone READ progressDone NOTIFY progressChanged)
    Q_PROPERTY(int progressTotal READ progressTotal NOTIFY progressChanged)

public:
    explicit ReportExport(QObject *parent = nullptr);
    ~ReportExport() override;

    QObject *core() const;
    void setCore(QObject *core);
    QString error() const { return m_error; }
    bool busy() const { return m_run.busy(); }
    int progressDone() const { return m_run.done(); }
    int progressTotal() const { return m_run.total(); }

    // The project file's name without folder and extension; empty for a new project.
    Q_INVOKABLE QString defaultSiteName() const;
    // The configurator's version, from the build.
    Q_INVOKABLE QString version() const;
    // What the last report of this project said on its title page:
    // "siteName" (empty: the default), "customer" and "author".
    Q_INVOKABLE QVariantMap savedDetails() const;
    // file: a file URL or a path; ".html" or ".htm" writes HTML, anything else
    // PDF. Returns at once; finished() tells how it went. False when it could
    // not start (another export runs, no file).
    Q_INVOKABLE bool exportReport(const QString &file, const QString &siteName, const QString &customer,
                                  const QString &author);
    Q_INVOKABLE void stop();

signals:
    void coreChanged();
    void busyChanged();
    void progressChanged();
    void finished(bool ok, QString path);

private:
    struct Job;
    void ended();

    AppCore *m_core = nullptr;
    QString m_error;
    std::shared_ptr<Job> m_job;
    BackgroundRun m_run;
};
