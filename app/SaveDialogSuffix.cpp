/*
 * Keeps the default suffix of the application's save dialogs in step with the chosen name filter.
 * An event filter on the application object sees each QFileDialog being shown and passes those
 * that save to follow(), which sets the suffix and updates it whenever another filter is picked.
 */
#include "app/SaveDialogSuffix.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QRegularExpression>

QString SaveDialogSuffix::suffixOf(const QString &nameFilter)
{
    // The patterns are in the parentheses, or the whole text without them.
    static const QRegularExpression inParentheses(QStringLiteral("\\(([^)]*)\\)"));
    const QRegularExpressionMatch match = inParentheses.match(nameFilter);
    const QString patterns = match.hasMatch() ? match.captured(1) : nameFilter;
    const QString first = patterns.split(QLatin1Char(' '), Qt::SkipEmptyParts).value(0);
    if (!first.startsWith(QLatin1String("*.")))
        return QString();
    // "PDF (*.pdf *.PDF)" gives "pdf" and "*.tar.gz" gives "tar.gz"; "All files (*)" has already
    // left with an empty suffix.
    const QString suffix = first.mid(2);
    static const QRegularExpression wildcard(QStringLiteral("[*?\\[\\]]"));
    return suffix.contains(wildcard) ? QString() : suffix;
}

void SaveDialogSuffix::follow(QFileDialog *dialog)
{
    dialog->setDefaultSuffix(suffixOf(dialog->selectedNameFilter()));
    // A dialog can be shown many times: the suffix is set afresh each time, but the property keeps
    // the connection to one.
    if (dialog->property("followsFilterSuffix").toBool())
        return;
    dialog->setProperty("followsFilterSuffix", true);
    QObject::connect(dialog, &QFileDialog::filterSelected, dialog,
                     [dialog](const QString &filter) { dialog->setDefaultSuffix(suffixOf(filter)); });
}

void SaveDialogSuffix::installOnApplication()
{
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!app || app->property("savesWithFilterSuffix").toBool())
        return;
    app->setProperty("savesWithFilterSuffix", true);
    app->installEventFilter(new SaveDialogSuffix(app));
}

bool SaveDialogSuffix::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show) {
        auto *dialog = qobject_cast<QFileDialog *>(watched);
        if (dialog && dialog->acceptMode() == QFileDialog::AcceptSave)
            follow(dialog);
    }
    // The event is passed on, so the dialog still handles its own showing.
    return QObject::eventFilter(watched, event);
}
