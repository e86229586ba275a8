// The commissioning report's export: the title page's site name (the project
// file's name at first), customer and author (as the last report of the
// project gave them), then the file (PDF, or HTML when its name ends in .html).
import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Dialogs 1.3
import QtQuick.Layouts 1.15
import Configurator.Report 1.0

import "components"
import "documents.js" as Documents
import "file_dialogs.js" as FileDialogs

ApplicationWindow {
    id: reportWindow
    objectName: "reportExport"
    title: qsTr("Export report")
    width: 560
    height: 330
    visible: true
    // The window it was opened from takes the keyboard back.
    onClosing: Documents.returnKeyboard(reportWindow)

    property string result: ""
    property bool failed: false
    property bool working: false

    Component.onCompleted: {
        Documents.placeOverOwner(reportWindow, 0)
        // What the last report of this project said.
        var saved = exporter.savedDetails()
        siteField.text = saved.siteName !== "" ? saved.siteName : exporter.defaultSiteName()
        customerField.text = saved.customer
        authorField.text = saved.author
        siteField.forceActiveFocus()
    }

    // Return exports the PDF; Escape closes.
    DialogKeys {
        acceptEnabled: !reportWindow.working
        onAccepted: pdfButton.clicked()
        onRejected: reportWindow.close()
    }

    ReportExport {
        id: exporter
        core: appCore
        onFinished: {
            reportWindow.working = false
            reportWindow.failed = !ok
            reportWindow.result = ok ? qsTr("The report was written to %1").arg(path)
                                     : qsTr("The report was not written: %1").arg(exporter.error)
        }
    }

    function exportTo(url, html) {
        var path = FileDialogs.localPath(url)
        var lower = path.toLowerCase()
        if (html && lower.slice(-5) !== ".html" && lower.slice(-4) !== ".htm")
            path += ".html"
        if (!html && lower.slice(-4) !== ".pdf")
            path += ".pdf"
        result = qsTr("Writing the report…")
        failed = false
        working = exporter.exportReport(path, siteField.text, customerField.text, authorField.text)
    }

    GridLayout {
        anchors.fill: parent
        anchors.margins: 12
        columns: 2
        rowSpacing: 8
        columnSpacing: 10

        Label { id: siteLabel; text: qsTr("Site name"); font.family: Theme.fontFamily }
        TextField {
            id: siteField
            objectName: "reportSite"
            Layout.fillWidth: true
            selectByMouse: true
            Accessible.name: siteLabel.text
        }
        Label { id: customerLabel; text: qsTr("Customer"); font.family: Theme.fontFamily }
        TextField {
            id: customerField
            objectName: "reportCustomer"
            Layout.fillWidth: true
            selectByMouse: true
            Accessible.name: customerLabel.text
        }
        Label { id: authorLabel; text: qsTr("Author"); font.family: Theme.fontFamily }
        TextField {
            id: authorField
            objectName: "reportAuthor"
            Layout.fillWidth: true
            selectByMouse: true
            Accessible.name: authorLabel.text
        }
        Label { text: qsTr("Version"); font.family: Theme.fontFamily }
        Label { text: exporter.version(); font.family: Theme.fontFamily }

        RowLayout {
            Layout.columnSpan: 2
            Layout.alignment: Qt.AlignRight
            Button {
                id: pdfButton
                objectName: "reportPdfButton"
                highlighted: true
                Accessible.defaultButton: true
                text: qsTr("Export PDF…")
                enabled: !reportWindow.working
                onClicked: { saveDialog.html = false; FileDialogs.open(saveDialog) }
            }
            Button {
                objectName: "reportHtmlButton"
                text: qsTr("Export HTML…")
                enabled: !reportWindow.working
                onClicked: { saveDialog.html = true; FileDialogs.open(saveDialog) }
            }
            Button {
                objectName: "reportStopButton"
                text: qsTr("Stop")
                visible: exporter.busy
                onClicked: exporter.stop()
            }
            Button {
                text: qsTr("Close")
                onClicked: reportWindow.close()
            }
        }
        Label {
            objectName: "reportResult"
            Layout.columnSpan: 2
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            text: reportWindow.result
            color: reportWindow.failed ? Theme.alertColor : Theme.keyTextColor
            font.family: Theme.fontFamily
        }
        ProgressBar {
            objectName: "reportProgress"
            Layout.columnSpan: 2
            Layout.fillWidth: true
            visible: exporter.busy
            from: 0
            to: Math.max(1, exporter.progressTotal)
            value: exporter.progressDone
        }
        Item { Layout.fillHeight: true }
    }

    FileDialog {
        id: saveDialog
        objectName: "reportSaveDialog"
        property bool html: false
        title: html ? qsTr("Export the report as HTML") : qsTr("Export the report as PDF")
        folder: shortcuts.home
        selectExisting: false
        nameFilters: html ? [qsTr("HTML page (*.html)")] : [qsTr("PDF document (*.pdf)")]
        defaultSuffix: FileDialogs.suffixOf(selectedNameFilter)
        onAccepted: reportWindow.exportTo(fileUrl, html)
    }
}
