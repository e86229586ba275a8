import QtQuick 2.15
import QtQuick.Controls 2.15

// The job under way, in one strip: what it does and where it stands, the
// time left, Stop in its two forms, the jobs waiting in the queue (each can
// be taken out), and once a job has ended what it did and, for a round
// that stopped part-way, the way to go on. The main window's status area
// and every window that starts jobs show the same strip.
Rectangle {
    id: indicator

    readonly property var jobs: appCore ? appCore.jobs : null
    // The main window is not rebuilt on a language switch: each text reads
    // the translator's empty string itself, so that it is made again on a
    // switch (a property in between would not tell, its value stays "").
    // The translator goes before the window at exit, hence the check.
    readonly property bool running: jobs ? jobs.busy : false
    readonly property int queued: jobs ? jobs.queuedCount : 0
    // The outcome of the last job, until the next one starts.
    readonly property bool showsOutcome: !running && jobs !== null && jobs.lastOutcome !== ""

    implicitHeight: 40
    height: implicitHeight
    color: Theme.panelColor
    border.color: Theme.frameColor
    border.width: 1
    clip: true

    ProgressBar {
        id: bar
        objectName: "jobProgress"
        anchors.left: parent.left
        anchors.leftMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        width: 140
        from: 0
        to: 1
        value: indicator.jobs ? indicator.jobs.fraction : 0
        visible: indicator.running
        Accessible.name: qsTr("Progress of the job under way") + (rusTrans ? rusTrans.emptyString : "")
    }

    Label {
        id: statusText
        objectName: "jobStatusText"
        anchors.left: indicator.running ? bar.right : parent.left
        anchors.leftMargin: 8
        anchors.right: buttons.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        elide: Text.ElideRight
        textFormat: Text.PlainText
        font.pixelSize: Theme.messagePixelSize
        color: indicator.running || !indicator.showsOutcome || indicator.jobs.lastOutcomeOk ? Theme.okColor
                                                                                           : Theme.badColor
        text: {
            if (!indicator.jobs)
                return ""
            if (indicator.running) {
                var line = indicator.jobs.title
                if (indicator.jobs.progressText !== "")
                    line += ": " + indicator.jobs.progressText
                if (indicator.jobs.projectNote !== "")
                    line += ". " + indicator.jobs.projectNote
                return line
            }
            return indicator.jobs.lastOutcome
        }
    }

    Row {
        id: buttons
        anchors.right: parent.right
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4

        Button {
            objectName: "stopNowButton"
            height: 32
            visible: indicator.running
            enabled: indicator.jobs ? !indicator.jobs.stopping : false
            text: qsTr("Stop now") + (rusTrans ? rusTrans.emptyString : "")
            onClicked: indicator.jobs.stopNow()
        }
        Button {
            objectName: "stopAfterStationButton"
            height: 32
            visible: indicator.running && indicator.jobs.multiStation
            enabled: indicator.jobs ? !indicator.jobs.stopping : false
            text: qsTr("Stop after this station") + (rusTrans ? rusTrans.emptyString : "")
            onClicked: indicator.jobs.stopAfterStation()
        }
        Button {
            objectName: "continueButton"
            height: 32
            visible: !indicator.running && indicator.jobs !== null && indicator.jobs.canContinue
            text: indicator.jobs ? indicator.jobs.continueText : ""
            Accessible.name: text !== "" ? text : qsTr("Continue") + (rusTrans ? rusTrans.emptyString : "")
            onClicked: indicator.jobs.continueLast()
        }
        // New rows of the station reports: the window does not come forward
        // for each; this opens it.
        Button {
            objectName: "stationReportsButton"
            readonly property var reports: appCore ? appCore.stationReports : null
            height: 32
            visible: reports !== null && reports.unseen > 0
            text: (reports ? qsTr("Station reports: %n new", "", reports.unseen) : "")
                  + (rusTrans ? rusTrans.emptyString : "")
            palette.buttonText: reports && reports.unseenNoAnswer > 0 ? Theme.badColor : Theme.okColor
            onClicked: reports.requestShow()
        }
        Button {
            objectName: "queueButton"
            height: 32
            visible: indicator.queued > 0
            text: qsTr("Queued: %1").arg(indicator.queued) + (rusTrans ? rusTrans.emptyString : "")
            onClicked: queuePopup.open()
        }
    }

    // The jobs waiting, in the order they will run.
    Popup {
        id: queuePopup
        objectName: "queuePopup"
        width: 560
        height: Math.min(360, queueList.contentHeight + 60)
        x: indicator.width - width - 4
        y: -height - 4
        padding: 8
        modal: false
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        onOpened: if (indicator.queued === 0) close()

        Label {
            id: queueTitle
            width: parent.width
            font.bold: true
            font.pixelSize: Theme.messagePixelSize
            text: qsTr("Waiting to run, in this order:") + (rusTrans ? rusTrans.emptyString : "")
        }
        ListView {
            id: queueList
            objectName: "queueList"
            anchors.top: queueTitle.bottom
            anchors.topMargin: 6
            anchors.bottom: parent.bottom
            width: parent.width
            clip: true
            model: indicator.jobs ? indicator.jobs.queue : null
            ScrollBar.vertical: ScrollBar {}
            delegate: Item {
                objectName: "queuedJob" + index
                width: queueList.width
                height: 36
                Label {
                    anchors.left: parent.left
                    anchors.right: removeButton.left
                    anchors.rightMargin: 6
                    anchors.verticalCenter: parent.verticalCenter
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                    font.pixelSize: Theme.messagePixelSize
                    text: (index + 1) + ". " + model.title
                }
                Button {
                    id: removeButton
                    objectName: "removeQueued"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    height: 30
                    text: qsTr("Remove") + (rusTrans ? rusTrans.emptyString : "")
                    onClicked: {
                        indicator.jobs.remove(index)
                        if (indicator.queued === 0)
                            queuePopup.close()
                    }
                }
            }
        }
    }
}
