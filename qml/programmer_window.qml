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
    property bool messageIsWarning: false // done, not all as wished (some did not acknowledge)
    property bool cardMissing: false
    // This window's round (a job's id) while it runs or waits in the queue; 0 when none.
    property int myJob: 0
    property bool claiming: false

    // Number, name, firmware version, firmware name, IP, MAC, the state the
    // journal gives, and the result of the last round. The result takes what
    // is left, so that on a small screen every column stays in view; on a
    // wide one the others grow too, up to a third.
    readonly property var baseColumnWidths: [140, 150, 145, 140, 130, 150, 220]
    readonly property int baseColumnsWidth: baseColumnWidths.reduce(function(a, b) { return a + b }, 0)
    // The room left beside the ticks and a result of 180.
    readonly property real columnScale: Math.max(1, Math.min(4 / 3, (width - 10 - 14 - 80 + 7 - 180) / baseColumnsWidth))
    readonly property var fixedColumnWidths: baseColumnWidths.map(function(w) { return Math.floor(w * columnScale) })
    readonly property int fixedColumnsWidth: 80 + fixedColumnWidths.reduce(function(a, b) { return a + b }, 0)
                                             - fixedColumnWidths.length
    readonly property var columnWidths: fixedColumnWidths.concat([Math.max(180, width - 10 - 14 - fixedColumnsWidth)])
    // The journal of the project (site.journal): each station's state.
    readonly property var journal: appCore ? appCore.journal : null
    // Bumped whenever the journal's states may have changed.
    readonly property int journalTick: journal ? journal.revision : 0
    // Bumped whenever a row's tick changes: the header's tick of the rows shown reads them again.
    property int shownTicks: 0
    // The core goes before the windows at exit, hence the checks.
    readonly property var jobs: appCore ? appCore.jobs : null
    readonly property bool running: jobs !== null && myJob !== 0 && jobs.currentId === myJob

    // The rows, the ticks and each station's result, as the core keeps them.
    ProgrammerRowsModel {
        id: listModelStations
        objectName: "listModelStations"
        programmer: appCore ? appCore.programmer : null
    }

    // The rows shown: all of them, or those of one state, sorted by state
    // when asked.
    Connections {
        target: listModelStations
        function onDataChanged() { programmerWindow.shownTicks++ }
    }

    // By the last scan's colour and the last round's result, under the journal's states.
    RowOutcomeFilter {
        id: outcomeRows
        objectName: "outcomeRows"
        rows: listModelStations
    }

    StationStateFilter {
        id: shownRows
        objectName: "shownRows"
        rows: outcomeRows
        journal: programmerWindow.journal
    }

    // The state column's texts: the state, and when the station was written.
    function journalStateText(id, tick) {
        return journal ? journal.stateText(id) : ""
    }
    function journalStateNote(id, tick) {
        return journal ? journal.stateNote(id) : ""
    }
    function journalStateIsUpToDate(id, tick) {
        return journal ? journal.stateOf(id) === 0 : false
    }

    // "The stations not up to date": ticked, and every other unticked.
    function tickNotUpToDate() {
        var ids = journal.notUpToDateStations()
        appCore.programmer.setTickedStations(ids)
        if (ids.length === 0)
            say(qsTr("Every station is up to date."), false)
    }

    // The write of an earlier run that did not finish, from the journal:
    // its stations left, as a round of this window.
    function continueFromJournal() {
        var ids = journal.continueStations()
        if (ids.length === 0)
            return
        if (journal.continueOperation() === "upload") {
            continueUploadFromJournal()
            return
        }
        var plan = appCore.rounds.planWrite(ids)
        question.ask(journal.continueText + "?", plan.text, qsTr("Write configuration"),
                     function() {
                         journal.continueOfferWithNextRun()
                         startRound("write", ids)
                     })
    }

    // An upload goes to every station again, with the image it sent: the
    // Firmware window's encrypted image, when it is that one.
    function continueUploadFromJournal() {
        var image = journal.continueImage()
        var md5 = journal.continueImageMd5()
        if (!journal.continueImageHeld()) {
            say(qsTr("Generate the encrypted firmware of %1 (MD5 %2) in the Firmware window, then Continue.")
                .arg(image !== "" ? image : "?").arg(md5 !== "" ? md5 : "?"), true)
            return
        }
        question.ask(journal.continueText + "?",
                     qsTr("The firmware %1 (MD5 %2) is uploaded to every station again.").arg(image).arg(md5),
                     qsTr("Upload firmware"),
                     function() {
                         journal.continueOfferWithNextRun()
                         appCore.startLoadFirmware("", true)
                     })
    }

    function say(text, isError, isWarning) {
        message = text
        messageIsError = isError
        messageIsWarning = isWarning === true
    }

    // Every row ticked, or none; of one state, the rows shown.
    function tickAll(ticked) {
        if (shownRows.stateShown === -1 && !outcomeRows.filtering)
            appCore.programmer.setAllStationsTicked(ticked)
        else
            appCore.programmer.setTickedStations(ticked ? shownRows.shownStations() : [])
    }

    // Every row shown ticked (of one state).
    function allShownTicked() {
        var ids = shownRows.shownStations()
        if (ids.length === 0)
            return false
        for (var j = 0; j < ids.length; ++j) {
            if (!appCore.programmer.isStationTicked(ids[j]))
                return false
        }
        return true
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

    // At most ten identifiers, then how many more.
    function shortList(ids) {
        if (ids.length <= 10)
            return ids.join(", ")
        return qsTr("%1 and %2 more").arg(ids.slice(0, 10).join(", ")).arg(ids.length - 10)
    }

    // The scan in counts, refreshed twice a second while reports come (one
    // pass over the list, not one per report).
    property string scanSummaryText: ""
    Timer {
        interval: 500
        repeat: true
        running: programmerWindow.visible
        triggeredOnStart: true
        onTriggered: programmerWindow.scanSummaryText = appCore
                     ? appCore.programmer.scanSummary(outsideReports.count + outsideReports.leftOut) : ""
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
            // Stations that did not answer the last scan, or answered from
            // elsewhere, will likely not take the write either.
            var states = appCore.programmer.tickedByState()
            var warning = ""
            if (states.grey.length > 0)
                warning += " " + qsTr("Ticked but silent at the last scan: %1.").arg(shortList(states.grey))
            if (states.red.length > 0)
                warning += " " + qsTr("Ticked but at another address at the last scan: %1.").arg(shortList(states.red))
            // Nothing buildable: the question says why, and there is nothing to confirm.
            question.ask(qsTr("Write the configuration of the ticked stations?") + (rusTrans ? rusTrans.emptyString : ""),
                         plan.text + warning, qsTr("Write configuration"), function() { startRound(kind, ids) },
                         plan.stations > 0)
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

    // A round that ran to its end is never shown as a failure: all well is
    // green, some stations without an acknowledgement a warning.
    function roundEnded(outcome, end) {
        myJob = 0
        if (jobs.lastReason === "noCard")
            say(qsTr("Choose a network card, then send again."), true)
        else if (end === 0)
            say(outcome, false, !jobs.lastOutcomeOk)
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
                programmerWindow.roundEnded(outcome, end)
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
        function ask(heading, details, yesText, onYes, canDo) {
            question.heading = heading
            question.details = details
            question.yesText = yesText
            question.onYes = onYes
            yesButton.enabled = canDo === undefined || canDo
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
            color: messageIsError && !running ? Theme.badColor
                 : messageIsWarning && !running ? Theme.warningColor : Theme.okColor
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

    // What the journal says of the stations, how to show them, and the
    // write of an earlier run that can go on.
    Flow {
        id: journalBar
        objectName: "journalBar"
        x: 5
        y: summary.y + summary.height + 5
        width: parent.width - 10
        spacing: 10
        visible: journal !== null && journal.path !== ""
        height: visible ? implicitHeight : 0
        Label {
            objectName: "stateCounts"
            height: 34
            verticalAlignment: Text.AlignVCenter
            textFormat: Text.PlainText
            font.pixelSize: Theme.textPixelSize
            text: journal ? (journal.loading ? qsTr("Reading the journal…") : journal.countsText)
                            + (rusTrans ? rusTrans.emptyString : "") : ""
        }
        Label {
            height: 34
            verticalAlignment: Text.AlignVCenter
            font.pixelSize: Theme.textPixelSize
            text: qsTr("Show:")
        }
        ChoiceBox {
            id: stateChoice
            objectName: "stateChoice"
            height: 34
            width: 250
            font.pixelSize: Theme.textPixelSize
            textRole: "text"
            // -1 every station, -2 those not up to date, else a state.
            model: [
                { "value": -1, "text": qsTr("every station") + (rusTrans ? rusTrans.emptyString : "") },
                { "value": -2, "text": qsTr("not up to date") + (rusTrans ? rusTrans.emptyString : "") },
                { "value": 1, "text": journal ? journal.stateName(1) + (rusTrans ? rusTrans.emptyString : "") : "" },
                { "value": 2, "text": journal ? journal.stateName(2) + (rusTrans ? rusTrans.emptyString : "") : "" },
                { "value": 3, "text": journal ? journal.stateName(3) + (rusTrans ? rusTrans.emptyString : "") : "" },
                { "value": 4, "text": journal ? journal.stateName(4) + (rusTrans ? rusTrans.emptyString : "") : "" },
                { "value": 5, "text": journal ? journal.stateName(5) + (rusTrans ? rusTrans.emptyString : "") : "" },
                { "value": 0, "text": journal ? journal.stateName(0) + (rusTrans ? rusTrans.emptyString : "") : "" }
            ]
            onActivated: shownRows.stateShown = model[index].value
        }
        Label {
            objectName: "shownCount"
            visible: shownRows.stateShown !== -1 || outcomeRows.filtering
            height: 34
            verticalAlignment: Text.AlignVCenter
            font.pixelSize: Theme.textPixelSize
            text: qsTr("%1 of %2 shown").arg(shownRows.count).arg(listModelStations.count)
        }
        CheckBox {
            objectName: "sortByState"
            height: 34
            font.pixelSize: Theme.textPixelSize
            text: qsTr("Sort by state")
            onToggled: shownRows.sortedByState = checked
        }
        Button {
            objectName: "tickNotUpToDate"
            height: 34
            text: qsTr("Tick the stations not up to date")
            enabled: journal !== null && !journal.loading
            onClicked: tickNotUpToDate()
        }
        // Not while this run's own round offers to go on: that is the same write.
        Row {
            objectName: "journalContinue"
            spacing: 10
            visible: journal !== null && journal.canContinue && !(appCore && appCore.rounds.roundCanContinue) && !running
            Label {
                objectName: "journalContinueText"
                height: 34
                verticalAlignment: Text.AlignVCenter
                textFormat: Text.PlainText
                font.pixelSize: Theme.textPixelSize
                color: Theme.warningColor
                text: journal ? journal.continueText + (rusTrans ? rusTrans.emptyString : "") : ""
            }
            Button {
                objectName: "journalContinueButton"
                height: 34
                text: qsTr("Continue")
                onClicked: continueFromJournal()
            }
            Button {
                objectName: "journalDismissButton"
                height: 34
                text: qsTr("Dismiss")
                onClicked: journal.dismissContinue()
            }
        }
    }

    // The rows of one colour or one result, and their order.
    Flow {
        id: outcomeBar
        objectName: "outcomeBar"
        x: 5
        y: journalBar.y + journalBar.height + (journalBar.visible ? 5 : 0)
        width: parent.width - 10
        spacing: 10
        Label {
            height: 34
            verticalAlignment: Text.AlignVCenter
            font.pixelSize: Theme.textPixelSize
            text: qsTr("Colour:")
        }
        ChoiceBox {
            objectName: "colourChoice"
            height: 34
            width: 170
            font.pixelSize: Theme.textPixelSize
            textRole: "text"
            Accessible.name: qsTr("Show the stations of one colour")
            model: [
                { "value": "", "text": qsTr("every colour") + (rusTrans ? rusTrans.emptyString : "") },
                { "value": "red", "text": qsTr("red") + (rusTrans ? rusTrans.emptyString : "") },
                { "value": "grey", "text": qsTr("grey") + (rusTrans ? rusTrans.emptyString : "") },
                { "value": "green", "text": qsTr("green") + (rusTrans ? rusTrans.emptyString : "") }
            ]
            onActivated: outcomeRows.colourShown = model[index].value
        }
        Label {
            height: 34
            verticalAlignment: Text.AlignVCenter
            font.pixelSize: Theme.textPixelSize
            text: qsTr("Result:")
        }
        // The values are StationResult's kinds; acknowledged takes the late ones too.
        ChoiceBox {
            objectName: "resultChoice"
            height: 34
            width: 210
            font.pixelSize: Theme.textPixelSize
            textRole: "text"
            Accessible.name: qsTr("Show the stations of one result")
            model: [
                { "value": -1, "text": qsTr("every result") + (rusTrans ? rusTrans.emptyString : "") },
                { "value": 7, "text": qsTr("no answer") + (rusTrans ? rusTrans.emptyString : "") },
                { "value": 8, "text": qsTr("refused") + (rusTrans ? rusTrans.emptyString : "") },
                { "value": 10, "text": qsTr("failed") + (rusTrans ? rusTrans.emptyString : "") },
                { "value": 9, "text": qsTr("stopped") + (rusTrans ? rusTrans.emptyString : "") },
                { "value": 11, "text": qsTr("not sent") + (rusTrans ? rusTrans.emptyString : "") },
                { "value": 4, "text": qsTr("sent") + (rusTrans ? rusTrans.emptyString : "") },
                { "value": 5, "text": qsTr("acknowledged") + (rusTrans ? rusTrans.emptyString : "") },
                { "value": 0, "text": qsTr("no result") + (rusTrans ? rusTrans.emptyString : "") }
            ]
            onActivated: outcomeRows.resultShown = model[index].value
        }
        Label {
            height: 34
            verticalAlignment: Text.AlignVCenter
            font.pixelSize: Theme.textPixelSize
            text: qsTr("Sort:")
        }
        ChoiceBox {
            objectName: "outcomeSortChoice"
            height: 34
            width: 190
            font.pixelSize: Theme.textPixelSize
            textRole: "text"
            Accessible.name: qsTr("Sort the stations")
            model: [
                { "value": 0, "text": qsTr("in list order") + (rusTrans ? rusTrans.emptyString : "") },
                { "value": 1, "text": qsTr("by colour") + (rusTrans ? rusTrans.emptyString : "") },
                { "value": 2, "text": qsTr("by result") + (rusTrans ? rusTrans.emptyString : "") }
            ]
            onActivated: outcomeRows.sortedBy = model[index].value
        }
        Label {
            objectName: "outcomeShownCount"
            visible: outcomeRows.filtering && !journalBar.visible
            height: 34
            verticalAlignment: Text.AlignVCenter
            font.pixelSize: Theme.textPixelSize
            text: qsTr("%1 of %2 shown").arg(shownRows.count).arg(listModelStations.count)
        }
    }

    Row {
        id: header
        x: 5
        y: outcomeBar.y + outcomeBar.height + 5
        spacing: -1
        // Ticks or unticks every row.
        Cell {
            width: 40
            CheckBox {
                id: tickAllBox
                objectName: "tickAll"
                anchors.centerIn: parent
                checked: shownRows.stateShown === -1 && !outcomeRows.filtering ? listModelStations.allTicked
                         : (programmerWindow.shownTicks >= 0 && shownRows.count >= 0 && programmerWindow.journalTick >= 0
                            && programmerWindow.allShownTicked())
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
        Cell { width: columnWidths[6]; text: qsTr("Configuration"); fontSize: Theme.largePointSize }
        Cell { width: columnWidths[7]; text: qsTr("Result"); fontSize: Theme.largePointSize }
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
        Label {
            objectName: "scanSummary"
            visible: text !== ""
            height: 30
            verticalAlignment: Text.AlignVCenter
            font.pixelSize: Theme.textPixelSize
            font.bold: true
            textFormat: Text.PlainText
            text: programmerWindow.scanSummaryText
        }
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
        model: shownRows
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
            // The journal's state, and under it when the station was written.
            Cell {
                objectName: "stateCell"
                width: columnWidths[6]
                text: programmerWindow.journalStateText(model.numberOfId, programmerWindow.journalTick)
                      + (rusTrans ? rusTrans.emptyString : "")
                border.width: model.borderSize
                textTopMargin: stateNote.text !== "" ? -10 : 0
                Label {
                    id: stateNote
                    objectName: "stateNote"
                    visible: text !== ""
                    x: 5
                    y: 22
                    width: parent.width - 10
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                    font.pixelSize: Theme.finePixelSize
                    color: programmerWindow.journalStateIsUpToDate(model.numberOfId, programmerWindow.journalTick)
                           ? Theme.secondaryTextColor : Theme.warningColor
                    text: programmerWindow.journalStateNote(model.numberOfId, programmerWindow.journalTick)
                }
                // The firmware it last took and when a scan last heard it, on hover.
                MouseArea {
                    id: stateHover
                    anchors.fill: parent
                    hoverEnabled: true
                    acceptedButtons: Qt.NoButton
                }
                ToolTip.visible: stateHover.containsMouse && ToolTip.text !== ""
                ToolTip.delay: 500
                ToolTip.text: stateHover.containsMouse && journal
                              ? journal.firmwareAndScan(model.numberOfId) + (rusTrans ? rusTrans.emptyString : "") : ""

            }
            Cell {
                objectName: "resultCell"
                width: columnWidths[7]
                text: model.result || ""
                border.width: model.borderSize
            }
        }
    }
}
