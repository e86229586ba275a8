#include "app/ReportExport.h"

#include "core/AppCore.h"
#include "report/CommissioningReport.h"
#include "report/ReportDetails.h"

#include <QDateTime>
#include <QUrl>

struct ReportExport::Job
{
    Report::Input input;
    QString path;
    bool html = false;
    bool ok = false;
    QString error;
};

ReportExport::ReportExport(QObject *parent) : QObject(parent)
{
    connect(&m_run, &BackgroundRun::progressChanged, this, &ReportExport::progressChanged);
    connect(&m_run, &BackgroundRun::finished, this, &ReportExport::ended);
}

// A run still going stops at its next station and removes its partial file.
ReportExport::~ReportExport() = default;

QObject *ReportExport::core() const
{
    return m_core;
}

void ReportExport::setCore(QObject *core)
{
    // An object of another type casts to null and so clears the core.
    AppCore *c = qobject_cast<AppCore *>(core);
    if (c == m_core)
        return;
    m_core = c;
    emit coreChanged();
}

QString ReportExport::defaultSiteName() const
{
    return m_core ? Report::defaultSiteName(*m_core) : QString();
}

QString ReportExport::version() const
{
    return QStringLiteral(CONFIGURATOR_VERSION);
}

QVariantMap ReportExport::savedDetails() const
{
    const Report::Details d = m_core ? Report::savedDetails(Report::projectPath(*m_core)) : Report::Details();
    return {{QStringLiteral("siteName"), d.siteName},
            {QStringLiteral("customer"), d.customer},
            {QStringLiteral("author"), d.author}};
}

bool ReportExport::exportReport(const QString &file, const QString &siteName, const QString &customer,
                                const QString &author)
{
    if (m_run.busy())
        return false;
    const QUrl url(file);
    const QString path = url.isLocalFile() ? url.toLocalFile() : file;
    m_error.clear();
    if (!m_core || path.isEmpty()) {
        m_error = tr("No file was chosen.");
        emit finished(false, path);
        return false;
    }
    Report::TitlePage title;
    title.siteName = siteName.trimmed().isEmpty() ? defaultSiteName() : siteName.trimmed();
    title.customer = customer.trimmed();
    title.author = author.trimmed();
    title.date = QDateTime::currentDateTime();
    title.version = version();
    // Kept for the next report of this project; a site name as the file's is
    // not kept, so that it follows the file.
    Report::saveDetails(Report::projectPath(*m_core),
                        {title.siteName == defaultSiteName() ? QString() : title.siteName, title.customer, title.author});

    // A copy of the project as it is now: editing goes on while the report is written.
    auto job = std::make_shared<Job>();
    // The journal's history is read from its file on the background run.
    job->input = Report::gather(*m_core, title, true);
    job->path = path;
    job->html = path.endsWith(QLatin1String(".html"), Qt::CaseInsensitive)
        || path.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive);
    m_job = job;
    m_run.start([job](const BackgroundRun::Progress &progress) {
        Report::takeJournalHistory(job->input);
        job->ok = job->html ? Report::writeHtml(job->input, job->path, &job->error, progress)
                            : Report::writePdf(job->input, job->path, &job->error, progress);
    });
    emit busyChanged();
    return true;
}

void ReportExport::stop()
{
    m_run.stop();
}

void ReportExport::ended()
{
    const std::shared_ptr<Job> job = std::move(m_job);
    m_error = job->error;
    emit busyChanged();
    emit finished(job->ok, job->path);
}
