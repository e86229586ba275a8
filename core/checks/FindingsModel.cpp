/*
 * Holds the findings in the order the check delivered them and shows them through m_rows, a list
 * of positions into m_findings that carries the window's order and the kind filter. A new result
 * and a new filter both rebuild m_rows inside a model reset and then emit changed(), so views and
 * properties move together. data() and showFinding() go from row to finding through finding(),
 * while the counts and the text form read m_findings directly and so ignore the filter.
 */
#include "checks/FindingsModel.h"

#include "checks/CheckTexts.h"

namespace {

// "CID 101  KVT16-2"; "Group GR 2  All".
QString sectionTitle(const VerificationFinding &f)
{
    // With only one of the two present the double space is left out, so a group GR 2 without a
    // name becomes "Group GR 2".
    const QString title = f.name.isEmpty() ? f.id : f.id.isEmpty() ? f.name : f.id + QStringLiteral("  ") + f.name;
    return f.aboutGroup ? checkText(QT_TRANSLATE_NOOP("Findings", "Group %1"), true).arg(title) : title;
}

} // namespace

FindingsModel::FindingsModel(QObject *parent) : QAbstractListModel(parent) {}

int FindingsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

const VerificationFinding *FindingsModel::finding(int row) const
{
    // The pointer leads into m_findings and holds only until the next replace().
    return row >= 0 && row < m_rows.size() ? &m_findings.at(m_rows.at(row)) : nullptr;
}

// Changes the row count without telling the views, so call it only between beginResetModel() and
// endResetModel(). If finding 0 is an error and finding 1 a warning of the same station, m_rows
// becomes 1, 0; filtered to the error's kind it is just 0.
void FindingsModel::arrangeRows()
{
    const QVector<int> order = warningsFirstOrder(m_findings);
    m_rows.clear();
    m_rows.reserve(order.size());
    for (int i : order)
        if (m_kindFilter.isEmpty() || m_kindFilter == QLatin1String(findingKindName(m_findings.at(i).kind)))
            m_rows.append(i);
}

void FindingsModel::setKindFilter(const QString &kind)
{
    // Setting the same kind again must not reset the model, which would cost the views their
    // current item.
    if (kind == m_kindFilter)
        return;
    beginResetModel();
    m_kindFilter = kind;
    arrangeRows();
    endResetModel();
    emit changed();
}

QVariant FindingsModel::data(const QModelIndex &index, int role) const
{
    const VerificationFinding *f = index.isValid() ? finding(index.row()) : nullptr;
    if (!f)
        return QVariant();
    switch (role) {
    // The title is appended with + and not passed through arg(), so a "%1" inside a name stays as
    // it is.
    case SectionRole:
        // Unique per station or group, so that two that look alike stay apart;
        // the title follows the first "|".
        return QStringLiteral("%1 %2|").arg(f->aboutGroup ? QStringLiteral("group") : QStringLiteral("station"))
                   .arg(f->index)
            + sectionTitle(*f);
    case SectionTitleRole:
        return sectionTitle(*f);
    case KindRole:
        return QLatin1String(findingKindName(f->kind));
    case Qt::DisplayRole:
    case TitleRole:
        return findingTitle(f->kind);
    case SeverityRole:
        return QLatin1String(findingSeverityName(f->severity()));
    case PlaceRole:
        return findingPlace(*f);
    case TextRole:
        return findingText(*f, true);
    case HintRole:
        return findingHint(*f);
    // Stays in English, unlike the title, place, text and hint roles.
    case TextFormRole:
        return findingTextForm(*f);
    case AboutGroupRole:
        return f->aboutGroup;
    case IndexRole:
        return f->index;
    case IdRole:
        return f->id;
    case KeyUidRole:
        return f->keyUid;
    }
    return QVariant();
}

// Replaces the base class's names, so Qt::DisplayRole, though data() answers it, has no name here.
QHash<int, QByteArray> FindingsModel::roleNames() const
{
    return {
        {SectionRole, "section"},   {SectionTitleRole, "sectionTitle"}, {KindRole, "kind"},
        {TitleRole, "title"},       {SeverityRole, "severity"},         {PlaceRole, "place"},
        {TextRole, "text"},         {HintRole, "hint"},                 {TextFormRole, "textForm"},
        {AboutGroupRole, "aboutGroup"}, {IndexRole, "subjectIndex"},    {IdRole, "subjectId"},
        {KeyUidRole, "keyUid"},
    };
}

void FindingsModel::setFindings(const QVector<VerificationFinding> &findings, const QString &scope,
                                const QString &checkedStation)
{
    replace(findings, scope, checkedStation);
}

// Counts as a new result: the rows empty and the generation still goes up.
void FindingsModel::setNoStation()
{
    replace({}, QStringLiteral("noStation"), QString());
}

void FindingsModel::replace(const QVector<VerificationFinding> &findings, const QString &scope,
                            const QString &checkedStation)
{
    beginResetModel();
    m_findings = findings;
    m_scope = scope;
    m_checkedStation = checkedStation;
    // Must come before arrangeRows(), or the new findings would be narrowed by the old filter.
    m_kindFilter.clear();
    arrangeRows();
    m_errors = 0;
    for (const VerificationFinding &f : m_findings)
        m_errors += f.isError();
    m_warnings = m_findings.size() - m_errors;
    ++m_generation;
    endResetModel();
    // Sent last, when scope, counts and generation already belong to the new check.
    emit changed();
}

QVariantList FindingsModel::kindCounts() const
{
    int counts[kFindingKinds] = {};
    for (const VerificationFinding &f : m_findings)
        ++counts[int(f.kind)];
    QVariantList out;
    // The kinds are listed errors first, each in the order the rules run.
    for (int k = 0; k < kFindingKinds; ++k) {
        // Kinds that were not found get no entry, so a run without findings gives an empty list.
        if (counts[k] == 0)
            continue;
        const auto kind = FindingKind(k);
        out.append(QVariantMap{{QStringLiteral("kind"), QLatin1String(findingKindName(kind))},
                               {QStringLiteral("title"), findingTitle(kind)},
                               {QStringLiteral("severity"), QLatin1String(findingSeverityName(severityOf(kind)))},
                               {QStringLiteral("count"), counts[k]}});
    }
    return out;
}

QString FindingsModel::textForm() const
{
    QString out;
    for (const VerificationFinding &f : m_findings)
        out += findingTextForm(f) + QLatin1Char('\n');
    return out;
}

void FindingsModel::showFinding(int row)
{
    const VerificationFinding *f = finding(row);
    if (!f)
        return;
    // A copy: the handlers may run another check, which replaces the rows.
    const VerificationFinding shown = *f;
    if (shown.aboutGroup) {
        emit showGroupRequested(shown.index, shown.id);
        return;
    }
    // Goes before the key's signal, which carries no position: where stations share an identifier,
    // only this one tells which is meant.
    emit showStationRequested(shown.index, shown.id);
    if (!shown.keyUid.isEmpty())
        emit showKeyRequested(shown.id, shown.keyUid);
}
