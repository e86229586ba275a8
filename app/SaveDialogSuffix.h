// A file name typed without a suffix in a save dialog gets the suffix of
// the filter chosen there (".json" under "Projects (*.json)", none under
// "All files (*)"), through the dialog's own default suffix: its question
// before replacing a file then asks about the name that will be written,
// and a file saved under a filter is found under the same filter. Watches
// the application's QFileDialogs (those QtQuick.Dialogs shows) as they open.
#pragma once

#include <QObject>
#include <QString>

class QFileDialog;

class SaveDialogSuffix : public QObject
{
public:
    using QObject::QObject;

    // "json" for "Projects (*.json)", "tar.gz" for "Archives (*.tar.gz *.tgz)";
    // empty for "All files (*)" and for a pattern that names no one suffix.
    static QString suffixOf(const QString &nameFilter);
    // The dialog takes its filter's suffix now and whenever the filter changes.
    static void follow(QFileDialog *dialog);

    // Installed once on the application, when it is a QApplication.
    static void installOnApplication();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
