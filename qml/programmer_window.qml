// The stations of the project with what they report on the network, and the
// commands sent to the ticked ones. While this window exists it hands every
// device report of the status receiver to the core; the list is the core's
// (ProgrammerRowsModel), which changes the reporting station's row.
import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Dialogs 1.3 as Dialogs
import Configurator 1.0

import "components"
import "documents.js" as Documents
import "file_dialogs.js" as FileDialogs

ApplicationWindow {
    id: programmerWindow
    objectName: "programmerWindow"
    title: qsTr("Programmer")
    width: 1480
    height: 800
    visible: true
    // The window it was opened from takes the keyboard back.
    onClosing: Documents.returnKeyboard(programmerWindow)

    property string message: ""
    property bool messageIsError: false
    property bool cardMissing: false
    // This window's round (a job's id) while it runs or waits in the queue; 0 when none.
    property int myJob: 0
    property bool claiming: false

    // Number, name, firmware version, firmware name, IP, MAC, and the result of the last round.
    // The result takes what is left, so that on a small screen every column stays in view.
    readonly property var fixedColumnWidths: [190, 190, 185, 170, 160, 170]
    readonly property int fixedColumnsWidth: 80 + fixedColumnWidths.reduce(function(a, b) { return a + b }, 0)
                                             - fixedColumnWidths.length
    readonly property var columnWidths: fixedColumnWidths.concat([Math.max(180, width - 10 - 14 - fixedColumnsWidth)])
    // The core goes before the windows at exit, hence the checks.
    readonly property var jobs: appCore ? appCore.jobs : null
    readonly property bool running: jobs !== null && myJob !== 0 && jobs.currentId === myJob

    // The rows, the ticks and each station's result, as the core keeps them.
    ProgrammerRowsModel {
        id: listModelStations
        objectName: "listModelStations"
        programmer: appCore ? appCore.programmer : null
    }

    function say(text, isError) {
        message = text
        messageIsError = isError
    }

    // Every row ticked, or none.
    function tickAll(ticked) {
        appCore.programmer.setAllStationsTicked(ticked)
    }

    // The row the keyboard is on in the device list, -1 before it is entered.
    property int cursorRow: -1

    function focusDevice(row) {
        if (listModelStations.count === 0) {
            deviceList.forceActiveFocus()
            return
        }
        cursorRow = Math.max(0, Math.min(row, listModelStations.count - 1))
        deviceList.positionViewAtIndex(cursorRow, ListView.Contain)
        var item = deviceList.itemAtIndex(cursorRow)
        if (item)
            item.forceActiveFocus()
        else
            deviceList.forceActiveFocus()
    }

    // Up, Down, Home, End, Page Up and Page Down move; Space ticks or
    // unticks the row, Ctrl+Space every row.
    function deviceKeyPressed(event) {
        var at = cursorRow >= 0 ? cursorRow : 0
        var page = Math.max(1, Math.floor(deviceList.height / 40) - 1)
        switch (event.key) {
        case Qt.Key_Up: focusDevice(at - 1); break
        case Qt.Key_Down: focusDevice(cursorRow < 0 ? 0 : at + 1); break
        case Qt.Key_Home: focusDevice(0); break
        case Qt.Key_End: focusDevice(listModelStations.count - 1); break
        case Qt.Key_PageUp: focusDevice(at - page); break
        case Qt.Key_PageDown: focusDevice(at + page); break
        case Qt.Key_Space:
            if (event.modifiers & Qt.ControlModifier) {
                tickAll(!listModelStations.allTicked)
            } else if (at < listModelStations.count) {
                var id = listModelStations.textAt(at, "numberOfId")
                appCore.programmer.setStationTicked(id, !appCore.programmer.isStationTicked(id))
                focusDevice(at)
            }
            break
        default:
            event.accepted = false
            return
        }
        event.accepted = true
    }

    function stateText(colour) {
        return colour === "green" ? qsTr("answered from the address in the project")
             : colour === "red" ? qsTr("answered from another address")
             : qsTr("no answer since the last \"Read configuration\"")
    }

    // The ticks live in the core, by station, so that no refill loses them.
    function tickedStations() {
        return appCore.programmer.tickedStations()
    }

    function readConfiguration() {
        outsideReports.clear()
        cardMissing = false
        appCore.readStatusFromStations("")
        if (cardMissing)
            say(qsTr("Choose a network card, then read again."), true)
        else
            say(qsTr("The stations were asked to report."), false)
        cardMissing = false
    }

    // One job for the ticked stations, in project order (the ticks live in the
    // core, by station). The ticks are read first: a
    // report arriving while the job runs rebuilds the list. Started while
    // another job runs, the round waits in the queue. A write first says
    // what it will send and how long that takes; a delete or a reboot asks,
    // naming how many stations.
    function askForRound(kind) {
        var ids = tickedStations()
        if (ids.length === 0) {
            say(qsTr("Tick the stations first."), true)
            return
        }
        if (kind === "write") {
            var plan = appCore.rounds.planWrite(ids)
            question.ask(qsTr("Write the configuration of the ticked stations?") + (rusTrans ? rusTrans.emptyString : ""),
                         plan.text, qsTr("Write configuration"), function() { startRound(kind, ids) })
        } else if (kind === "delete") {
            confirmDialog.ask(qsTr("Delete the configuration of %n stations?", "", ids.length),
                              qsTr("Delete configuration"), function() { startRound(kind, ids) })
        } else {
            confirmDialog.ask(qsTr("Reboot %n stations?", "", ids.length), qsTr("Reboot"),
                              function() { startRound(kind, ids) })
        }
    }

    // start: the core's call that starts the job, given its answer.
    function claimRound(start) {
        claiming = true
        var id = start()
        claiming = false
        if (id === 0 || jobs.lastId === id) // ended already
            return
        myJob = id
        if (jobs.currentId !== id)
            say(qsTr("Queued: the round starts when the job under way ends."), false)
    }

    function startRound(kind, ids) {
        claimRound(function() { return appCore.rounds.startRound(kind, ids) })
    }

    function roundEnded(outcome) {
        myJob = 0
        if (jobs.lastReason === "noCard")
            say(qsTr("Choose a network card, then send again."), true)
        else
            say(outcome, !jobs.lastOutcomeOk)
    }

    Connections {
        target: programmerWindow.jobs
        function onJobAdded(id, operation) {
            if (programmerWindow.claiming)
                programmerWindow.myJob = id
        }
        function onJobFinished(id, operation, end, outcome) {
            if (id === programmerWindow.myJob)
                programmerWindow.roundEnded(outcome)
        }
    }

    // The question before a round: what it does, and the button that does it.
    Dialog {
        id: question
        objectName: "roundQuestion"
        property var onYes: null
        property alias heading: questionHeading.text
        property alias details: questionDetails.text
        property alias yesText: yesButton.text
        function ask(heading, details, yesText, onYes) {
            question.heading = heading
            question.details = details
            question.yesText = yesText
            question.onYes = onYes
            open()
        }
        modal: true
        anchors.centerIn: parent
        width: 620
        closePolicy: Popup.CloseOnEscape
        // "Cancel" has the keyboard: Return on it sends nothing.
        onOpened: questionCancel.forceActiveFocus()
        contentItem: Column {
            spacing: 10
            Label {
                id: questionHeading
                objectName: "questionHeading"
                width: 580
                wrapMode: Text.Wrap
                font.bold: true
                font.pixelSize: Theme.headingPixelSize
            }
            Label {
                id: questionDetails
                objectName: "questionDetails"
                width: 580
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                font.pixelSize: Theme.textPixelSize
            }
            Row {
                spacing: 10
                anchors.right: parent.right
                Button {
                    id: yesButton
                    objectName: "questionYes"
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                    onClicked: {
                        var run = question.onYes
                        question.close()
                        if (run)
                            run()
                    }
                }
                Button {
                    id: questionCancel
                    objectName: "questionCancel"
                    highlighted: true
                    Accessible.defaultButton: true
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                    text: qsTr("Cancel") + (rusTrans ? rusTrans.emptyString : "")
                    onClicked: question.close()
                }
            }
        }
    }

    Dialogs.FileDialog {
        id: exportDialog
        objectName: "resultsExportDialog"
        title: qsTr("Export the results")
        folder: shortcuts.home
        selectExisting: false
        nameFilters: [qsTr("CSV files (*.csv)"), qsTr("All files (*)")]
        defaultSuffix: FileDialogs.suffixOf(selectedNameFilter)
        onAccepted: {
            if (appCore.rounds.exportRoundResultsCsv(fileUrl.toString()))
                say(qsTr("The results were exported to %1.").arg(fileUrl.toString().replace(/^file:\/\//, "")), false)
        }
    }

    Connections {
        target: appCore ? appCore.rounds : null
        function onRoundResultsExportFailed(path, reason) {
            say(qsTr("The results could not be exported to %1: %2").arg(path).arg(reason), true)
        }
    }

    Connections {
        target: appCore
        function onNeedSelectNetworkCard() { cardMissing = true }
    }

    Connections {
        target: receiver
        function onStatusChangedJson(idJson, versionJson, fwNameJson, macJson, ipJson) {
            appCore.statusChangedJson(idJson, versionJson, fwNameJson, macJson, ipJson)
            outsideReports.report(idJson, versionJson, fwNameJson, macJson, ipJson)
        }
    }

    // Stations that answered and are not in the project: a list of their
    // own under the project's, at most maxRows of them (a flood of reports
    // is counted, not listed).
    OutsideReportsModel {
        id: outsideReports
        objectName: "outsideReports"
        project: appCore ? appCore.project : null
    }

    // The job under way, whichever window started it, with Stop and the queue.
    footer: JobIndicator {
        objectName: "jobIndicator"
    }

    Component.onCompleted: {
        Documents.placeOverOwner(programmerWindow, 0)
        deviceList.currentIndex = -1
        appCore.getInformationForProgrammerWindow()
    }

    // Declared inside this window: modal over it and over it only.
    ConfirmDialog { id: confirmDialog }

    component CommandButton: Button {
        height: 40
        font.family: Theme.fontFamily
        font.pointSize: Theme.largePointSize
    }

    component Cell: Rectangle {
        property alias text: cellText.text
        property alias fontSize: cellText.font.pointSize
        // Lifts the text to make room for a second line.
        property int textTopMargin: 0
        height: 40
        color: Theme.panelColor
        border.color: Theme.okColor
        border.width: 1
        TextInput {
            id: cellText
            anchors.fill: parent
            anchors.leftMargin: 5
            anchors.rightMargin: 5
            anchors.topMargin: parent.textTopMargin
            verticalAlignment: TextInput.AlignVCenter
            readOnly: true
            selectByMouse: true
            clip: true
            // Read as text: a row says all of its cells at once.
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            // A long name shows its beginning, not its end; it scrolls only
            // while the user selects in it.
            autoScroll: activeFocus
            font.family: Theme.fontFamily
            font.pointSize: Theme.pointSize
        }
        // The mark of a cut text, over the cell's right end.
        Rectangle {
            objectName: "cutMark"
            visible: !cellText.activeFocus && cellText.contentWidth > cellText.width
            anchors.right: parent.right
            anchors.rightMargin: parent.border.width
            anchors.verticalCenter: cellText.verticalCenter
            width: cutText.implicitWidth + 4
            height: cutText.implicitHeight
            color: parent.color
            Text {
                id: cutText
                anchors.centerIn: parent
                text: "\u2026"
                font: cellText.font
            }
        }
    }

    // On a narrow window (a 1366 px screen, the longer Russian texts) the
    // commands take a second line rather than reaching past the edge.
    Flow {
        id: commands
        objectName: "commands"
        x: 5
        y: 5
        width: parent.width - 10
        spacing: 5
        CommandButton {
            objectName: "readButton"
            text: qsTr("Read configuration")
            onClicked: readConfiguration()
        }
        CommandButton {
            objectName: "writeButton"
            text: qsTr("Write configuration")
            onClicked: askForRound("write")
        }
        CommandButton {
            objectName: "deleteButton"
            text: qsTr("Delete configuration")
            onClicked: askForRound("delete")
        }
        CommandButton {
            objectName: "rebootButton"
            text: qsTr("Reboot")
            onClicked: askForRound("reboot")
        }
        // The two stops of the job indicator, for this window's round only:
        // after the frame in hand, or once the station in hand is written.
        // Stop now stays on after the other, to cut a long station short.
        CommandButton {
            objectName: "stopButton"
            text: qsTr("Stop now")
            enabled: running
            onClicked: jobs.cancel(myJob)
        }
        CommandButton {
            objectName: "stopAfterStationButton"
            text: qsTr("Stop after this station")
            enabled: running && !jobs.stopping && jobs.multiStation
            onClicked: jobs.cancelAfterStation(myJob)
        }
    }

    // Beside the commands in a wide window, else on a line of its own
    // under them, so that the progress line is read whole.
    readonly property bool statusBelow: width - commands.childrenRect.width - 30 < 640

    Column {
        id: status
        objectName: "roundStatus"
        x: statusBelow ? 5 : commands.x + commands.childrenRect.width + 20
        y: statusBelow ? commands.y + commands.height + 5 : commands.y + (commands.height - height) / 2
        width: statusBelow ? parent.width - 10 : parent.width - x - 5
        spacing: 3
        Label {
            objectName: "messageText"
            width: parent.width
            elide: Text.ElideRight
            textFormat: Text.PlainText
            font.pixelSize: Theme.textPixelSize
            color: messageIsError && !running ? Theme.badColor : Theme.okColor
            // While the round runs: where it stands, as the job indicator says it.
            text: running ? jobs.title + ": " + jobs.progressText : message
        }
        ProgressBar {
            id: progressBar
            objectName: "progressBar"
            width: parent.width
            from: 0
            to: 1
            value: running ? jobs.fraction : 0
            opacity: running ? 1 : 0
        }
    }

    // What the last round came to, and what can follow it.
    Row {
        id: summary
        objectName: "roundSummaryRow"
        x: 5
        y: (statusBelow ? status.y + status.height : commands.y + commands.height) + 5
        height: 34
        spacing: 10
        readonly property bool shown: appCore && appCore.rounds.roundSummary !== ""
        Label {
            objectName: "roundSummary"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, programmerWindow.width - 640)
            elide: Text.ElideRight
            textFormat: Text.PlainText
            font.pixelSize: Theme.textPixelSize
            color: appCore && appCore.rounds.roundCanRetry ? Theme.warningColor : Theme.okColor
            text: appCore ? appCore.rounds.roundSummary : ""
        }
        Button {
            objectName: "retryButton"
            height: 34
            visible: appCore && appCore.rounds.roundCanRetry
            text: qsTr("Retry the unacknowledged")
            onClicked: claimRound(function() { return appCore.rounds.retryUnacknowledged() })
        }
        Button {
            objectName: "continueButton"
            height: 34
            visible: appCore && appCore.rounds.roundCanContinue
            text: qsTr("Continue")
            onClicked: claimRound(function() { return appCore.rounds.continueRound() })
        }
        Button {
            objectName: "exportResultsButton"
            height: 34
            visible: summary.shown
            text: qsTr("Export the results…")
            onClicked: FileDialogs.open(exportDialog)
        }
    }

    Row {
        id: header
        x: 5
        y: summary.y + summary.height + 5
        spacing: -1
        // Ticks or unticks every row.
        Cell {
            width: 40
            CheckBox {
                id: tickAllBox
                objectName: "tickAll"
                anchors.centerIn: parent
                checked: listModelStations.allTicked
                onToggled: programmerWindow.tickAll(checked)
                Accessible.name: qsTr("Tick every station")
                ToolTip.visible: hovered
                ToolTip.delay: 600
                ToolTip.text: qsTr("Ticks or unticks every station (Ctrl+Space in the list)")
            }
        }
        Cell { width: 40 }
        Cell { width: columnWidths[0]; text: qsTr("Device number"); fontSize: Theme.largePointSize }
        Cell { width: columnWidths[1]; text: qsTr("Device name"); fontSize: Theme.largePointSize }
        Cell { width: columnWidths[2]; text: qsTr("Firmware version"); fontSize: Theme.largePointSize }
        Cell { width: columnWidths[3]; text: qsTr("Firmware name"); fontSize: Theme.largePointSize }
        Cell { width: columnWidths[4]; text: "IP"; fontSize: Theme.largePointSize }
        Cell { width: columnWidths[5]; text: "MAC"; fontSize: Theme.largePointSize }
        Cell { width: columnWidths[6]; text: qsTr("Result"); fontSize: Theme.largePointSize }
    }

    // What the colours of the state squares mean.
    // On a narrow window the legend takes a second line rather than being cut.
    Flow {
        id: legend
        objectName: "legend"
        x: 5
        y: parent.height - height - 5
        width: parent.width - 10
        spacing: 24
        // The translator's empty text in the model: its texts are made again on a language switch.
        Repeater {
            model: [
                { "colour": "green", "text": qsTr("answered from the address in the project") + (rusTrans ? rusTrans.emptyString : "") },
                { "colour": "red", "text": qsTr("answered from another address (shown under the project's)") + (rusTrans ? rusTrans.emptyString : "") },
                { "colour": Theme.unknownStateColor, "text": qsTr("no answer since the last \"Read configuration\"") + (rusTrans ? rusTrans.emptyString : "") }
            ]
            delegate: Row {
                spacing: 6
                height: 30
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 20
                    height: 20
                    color: modelData.colour
                    border.color: Theme.okColor
                    border.width: 1
                }
                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    font.pixelSize: Theme.textPixelSize
                    text: modelData.text
                }
            }
        }
    }

    Column {
        id: outside
        objectName: "outsideReportsPanel"
        x: 5
        y: legend.y - height - 5
        width: parent.width - 10
        spacing: 2
        visible: outsideReports.count > 0 || outsideReports.leftOut > 0
        property bool expanded: false
        Row {
            spacing: 10
            height: 32
            Label {
                objectName: "outsideReportsText"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, outside.width - showOutside.width - 10)
                elide: Text.ElideRight
                textFormat: Text.PlainText
                font.pixelSize: Theme.textPixelSize
                color: Theme.warningColor
                text: qsTr("Not in the project: %n station(s) answered", "", outsideReports.count)
                      + (outsideReports.leftOut > 0
                         ? "; " + qsTr("%n more report(s) of stations not in the project left out (at most %1 are listed)",
                                       "", outsideReports.leftOut).arg(outsideReports.maxRows)
                         : "")
            }
            Button {
                id: showOutside
                objectName: "outsideReportsButton"
                height: 32
                text: outside.expanded ? qsTr("Hide") : qsTr("Show")
                onClicked: outside.expanded = !outside.expanded
            }
        }
        Row {
            visible: outside.expanded
            spacing: -1
            Cell { width: columnWidths[0]; height: 32; text: qsTr("Device number") }
            Cell { width: columnWidths[2]; height: 32; text: qsTr("Firmware version") }
            Cell { width: columnWidths[3]; height: 32; text: qsTr("Firmware name") }
            Cell { width: columnWidths[4]; height: 32; text: "IP" }
            Cell { width: columnWidths[5]; height: 32; text: "MAC" }
        }
        ListView {
            objectName: "outsideReportsList"
            visible: outside.expanded
            width: parent.width
            height: visible ? Math.min(contentHeight, 132) : 0
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ListScrollBar {}
            model: outsideReports
            delegate: Row {
                objectName: "outsideRow" + index
                height: 32
                spacing: -1
                Cell { width: columnWidths[0]; height: 32; text: model.number }
                Cell { width: columnWidths[2]; height: 32; text: model.version }
                Cell { width: columnWidths[3]; height: 32; text: model.fwName }
                Cell { width: columnWidths[4]; height: 32; text: model.ip }
                Cell { width: columnWidths[5]; height: 32; text: model.mac }
            }
        }
    }

    ListView {
        id: deviceList
        objectName: "deviceList"
        x: header.x
        y: header.y + header.height
        width: parent.width - x
        height: (outside.visible ? outside.y : legend.y) - y - 5
        clip: true
        model: listModelStations
        currentIndex: -1
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ListScrollBar {}
        // Room below the last row.
        footer: Item { width: 1; height: 60 }
        activeFocusOnTab: true
        Keys.onPressed: programmerWindow.deviceKeyPressed(event)
        onActiveFocusChanged: {
            if (activeFocus && (programmerWindow.cursorRow < 0
                                || programmerWindow.activeFocusItem !== deviceList.itemAtIndex(programmerWindow.cursorRow)))
                programmerWindow.focusDevice(programmerWindow.cursorRow >= 0 ? programmerWindow.cursorRow : 0)
        }
        Accessible.role: Accessible.List
        Accessible.name: qsTr("Stations")
        Accessible.description: qsTr("Space ticks the station for the commands")

        delegate: Row {
            id: deviceRow
            objectName: "deviceRow" + index
            height: 40
            spacing: -1
            Accessible.role: Accessible.ListItem
            Accessible.name: [model.nameOfId, model.numberOfId, model.ipOfDevice,
                              model.checkedStatus ? qsTr("ticked") : qsTr("not ticked"),
                              programmerWindow.stateText(model.colorStatus)]
                             .concat(model.reportedIp !== "" ? [qsTr("reports %1").arg(model.reportedIp)] : [])
                             .join(", ")
            Accessible.description: model.result || ""
            Accessible.checkable: true
            Accessible.checked: model.checkedStatus
            Accessible.focusable: true
            Accessible.focused: activeFocus
            Rectangle {
                width: 40
                height: 40
                border.color: Theme.okColor
                border.width: model.borderSize
                // Above the row's other cells while it holds the ring.
                z: deviceRow.activeFocus ? 1 : 0
                // Across the whole row, from its first cell: a Row places
                // only its own children.
                FocusRing {
                    objectName: "deviceRowFocus"
                    anchors.fill: undefined
                    width: deviceRow.width
                    height: 40
                    shown: deviceRow.activeFocus
                }
                CheckBox {
                    objectName: "tick"
                    anchors.centerIn: parent
                    // The list is one stop of the keyboard: Space ticks its row.
                    focusPolicy: Qt.NoFocus
                    Accessible.name: qsTr("Tick %1").arg(model.numberOfId)
                    checked: model.checkedStatus
                    onToggled: {
                        appCore.programmer.setStationTicked(model.numberOfId, checked)
                        // The tick shows the core's mark again, also after "tick all".
                        checked = Qt.binding(function() { return model.checkedStatus })
                    }
                }
            }
            Rectangle {
                objectName: "state"
                width: 40
                height: 40
                color: model.colorStatus
                border.color: Theme.okColor
                border.width: model.borderSize
            }
            Cell { width: columnWidths[0]; text: model.numberOfId; border.width: model.borderSize }
            Cell { width: columnWidths[1]; text: model.nameOfId; border.width: model.borderSize }
            Cell { width: columnWidths[2]; text: model.versionOfSoftware; border.width: model.borderSize }
            Cell { width: columnWidths[3]; text: model.nameOfSoftware; border.width: model.borderSize }
            // A red row: the address the device reported, under the project's.
            Cell {
                objectName: "ipCell"
                width: columnWidths[4]
                text: model.ipOfDevice
                border.width: model.borderSize
                textTopMargin: model.reportedIp !== "" ? -10 : 0
                Label {
                    objectName: "reportedIp"
                    visible: model.reportedIp !== ""
                    x: 5
                    y: 22
                    width: parent.width - 10
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                    font.pixelSize: Theme.finePixelSize
                    color: Theme.badColor
                    text: qsTr("reports %1").arg(model.reportedIp) + (rusTrans ? rusTrans.emptyString : "")
                }
            }
            Cell { width: columnWidths[5]; text: model.macOfDevice; border.width: model.borderSize }
            Cell {
                objectName: "resultCell"
                width: columnWidths[6]
                text: model.result || ""
                border.width: model.borderSize
            }
        }
    }
}
