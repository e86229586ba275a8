// Asked when the application is to close while a job runs or jobs wait in
// the queue: they are named, and the user stops them (the running one after
// the frame or chunk in hand, the waiting ones dropped) before the usual
// question about unsaved changes, or keeps working. While the job stops,
// the window says how far it is.
import QtQuick 2.15
import QtQuick.Controls 2.15

import "components"
import "documents.js" as Documents

ApplicationWindow {
    id: question
    objectName: "jobsQuestion"
    title: qsTr("Jobs under way")
    width: 560
    height: Math.max(180, content.implicitHeight + answers.height + 36)
    minimumWidth: 420
    visible: true

    readonly property var jobs: appCore ? appCore.jobs : null
    // The running job first, then the waiting ones.
    property var pending: jobs ? jobs.pendingDescriptions() : []
    property bool stopping: false

    // The user chose to stop the jobs and close.
    signal stopAndClose()
    // The user keeps working.
    signal keepWorking()

    function refresh() {
        if (jobs)
            pending = jobs.pendingDescriptions()
    }

    Connections {
        target: question.jobs
        function onCurrentChanged() { question.refresh() }
        function onQueueChanged() { question.refresh() }
    }

    onClosing: {
        if (!stopping)
            keepWorking()
        Documents.returnKeyboard(question)
    }
    onActiveChanged: if (active && !stopButton.activeFocus && !keepButton.activeFocus) keepButton.forceActiveFocus()
    // Return keeps working (nothing is stopped), as does Escape.
    DialogKeys {
        onAccepted: question.close()
        onRejected: question.close()
    }

    Column {
        id: content
        x: 14
        y: 14
        width: parent.width - 28
        spacing: 8

        Label {
            width: parent.width
            wrapMode: Text.Wrap
            font.bold: true
            font.pixelSize: Theme.headingPixelSize
            text: question.pending.length > 1
                  ? qsTr("These jobs have not finished yet. Stop them and close?")
                  : qsTr("A job has not finished yet. Stop it and close?")
        }
        Repeater {
            model: question.pending
            delegate: Label {
                objectName: "pendingJob" + index
                width: content.width
                elide: Text.ElideRight
                textFormat: Text.PlainText
                font.pixelSize: Theme.messagePixelSize
                text: (index === 0 && question.jobs && question.jobs.busy ? qsTr("Running: ") : qsTr("Waiting: "))
                      + modelData
            }
        }
        Label {
            objectName: "jobsQuestionNote"
            width: parent.width
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            font.pixelSize: Theme.messagePixelSize
            color: Theme.secondaryTextColor
            text: question.stopping
                  ? qsTr("Stopping: %1").arg(question.jobs ? question.jobs.progressText : "")
                  : qsTr("The running job stops after the frame or chunk in hand; what was sent stays sent. Unsaved changes are asked about next.")
        }
    }

    Row {
        id: answers
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 8
        spacing: 8
        Button {
            id: stopButton
            objectName: "jobsStopAndClose"
            enabled: !question.stopping
            text: qsTr("Stop and close")
            onClicked: {
                question.stopping = true
                question.stopAndClose()
            }
        }
        Button {
            id: keepButton
            objectName: "jobsKeepWorking"
            enabled: !question.stopping
            text: qsTr("Keep working")
            highlighted: true
            Accessible.defaultButton: true
            onClicked: question.close()
        }
    }
}
