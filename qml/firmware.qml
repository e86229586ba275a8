// Turning a firmware image into an encrypted upload file, and uploading it
// to one station or to all. Each firmware window has its own path, key,
// results and target; the key is shown as dots unless asked for, and goes
// nowhere but to the encryption.
import QtQuick 2.15
import QtQuick.Controls 2.15

import "components"
import "documents.js" as Documents

ApplicationWindow {
    id: firmwareWindow
    objectName: "firmware"
    title: qsTr("Software Update")
    width: 900
    height: 680
    visible: true
    // The window it was opened from takes the keyboard back.
    onClosing: Documents.returnKeyboard(firmwareWindow)

    property int spaceDefault: 5
    property int sizeDefault: 40

    property string pathText: ""
    property string sizeText: ""
    property string md5Text: ""
    property string versionText: ""
    property string timeStampText: ""
    property string encPathText: ""

    property string message: ""
    property bool messageIsError: false

    // Set while this window's own call runs: the core's answers are
    // broadcast to every firmware window.
    property bool generating: false
    // This window's upload (a job's id) while it runs or waits in the queue; 0 when none.
    property int myJob: 0
    property bool claiming: false
    property int uploadTotal: 0
    // The image shown went out with an upload: the upload consumed it.
    property bool imageUsed: false
    property bool messageIsNoImage: false
    // The Station reports' rows from this window's last upload on: its summary.
    property double reportsMark: -1
    property int reportsTick: 0
    property string uploadTarget: ""

    readonly property string operation: "firmware"
    // The core goes before the windows at exit, hence the checks.
    readonly property var jobs: appCore ? appCore.jobs : null
    readonly property bool uploading: jobs !== null && myJob !== 0 && jobs.currentId === myJob
    readonly property bool hasResults: sizeText !== "" || md5Text !== "" || encPathText !== ""
    // Why the key cannot be used (16 printable ASCII characters), from the
    // core's own rule; empty when it can.
    readonly property string keyProblem: appCore ? appCore.firmware.firmwareKeyProblem(keyField.text) : ""

    // The number part of the target's identifier, by the identifier rule.
    readonly property string targetNumber: {
        var parts = stationField.text.split(/[, ]/).filter(function(part) { return part !== "" })
        return parts.length >= 2 ? parts[1] : ""
    }
    // Stations take an image by the last three characters of its target's
    // identifier, so a longer number reaches every station ending the same.
    readonly property bool targetIsAmbiguous: !everyoneBox.checked && /^[0-9]{4,}$/.test(targetNumber)

    function say(text, isError) {
        message = text
        messageIsError = isError
        messageIsNoImage = false
    }

    function timeStampOf(date) {
        return Qt.formatDateTime(date, "dd.MM.yyyy hh:mm:ss")
    }

    // "about 4 min left", "about 12 s left".
    function timeLeftText(ms) {
        if (ms >= 60000)
            return qsTr("about %1 min left").arg(Math.round(ms / 60000))
        return qsTr("about %1 s left").arg(Math.max(1, Math.ceil(ms / 1000)))
    }

    function chooseFile(url) {
        console.log("Accepted: " + url)
        pathText = String(url)
    }

    function generate() {
        if (keyProblem !== "")
            return
        timeStampText = timeStampOf(new Date())
        say("", false)
        imageUsed = false
        generating = true
        appCore.encryptionBinFile(pathText, keyField.text, timeStampText)
        generating = false
    }

    // Started while another job runs, the upload waits in the queue; it
    // sends the image there is when its turn comes.
    function upload() {
        say("", false)
        uploadTarget = stationField.text
        reportsMark = appCore.stationReports.addedMark()
        claiming = true
        appCore.startLoadFirmware(stationField.text, everyoneBox.checked)
        claiming = false
        var id = jobs.lastAddedId
        if (jobs.lastId === id) // ended already: uploadEnded has said how
            return
        myJob = id
        if (jobs.currentId !== id)
            say(qsTr("Queued: the upload starts when the job under way ends."), false)
    }

    function uploadEnded(end, outcome) {
        myJob = 0
        var reason = jobs.lastReason
        if (end === 0 || reason === "unknownStation")
            imageUsed = hasResults
        if (end === 0)
            say(qsTr("The firmware was sent: %n chunks.", "", uploadTotal), false)
        else if (reason === "noCard")
            say(qsTr("Choose a network card, then upload again: the encrypted firmware is kept."), true)
        else if (reason === "unknownStation")
            say(qsTr("Nothing was sent: \"%1\" is not a station of the project. Generate the encrypted firmware again before the next upload.").arg(uploadTarget), true)
        else if (reason === "noImage") {
            say(qsTr("Nothing to upload: generate the encrypted firmware first."), true)
            messageIsNoImage = true
        }
        else if (end === 1)
            say(outcome + " " + qsTr("The encrypted firmware is kept."), true)
        else
            say(qsTr("The upload did not complete (see the log)."), true)
    }

    // Another window's generation replaced the image the core holds: what
    // this one shows would no longer be what an upload sends.
    function resultsReplaced() {
        if (!hasResults)
            return
        sizeText = md5Text = versionText = encPathText = ""
        say(qsTr("Another firmware window has made an encrypted image since: generate again before uploading."), true)
    }

    function openPicker() {
        Documents.openBeside("assignment_list_firmware.qml", firmwareWindow, pickerButton)
    }

    Connections {
        target: appCore
        function onSendEncFileName(encFileName) {
            if (generating)
                encPathText = encFileName
            else
                resultsReplaced()
        }
        function onSendMD5FileName(MD5) {
            if (generating)
                md5Text = MD5
        }
        function onSendSizeFileName(sizeFile) {
            if (!generating)
                return
            sizeText = sizeFile
            // The last of the three: the image is made. Its version bytes as
            // the user reads them, escaped by the core.
            versionText = appCore.runLog.firmwareVersionText()
            imageUsed = false
            if (messageIsNoImage)
                say("", false)
        }
        function onSendToQmlSubscriberAssignmentFirmware(strAssignmentName) { stationField.text = strAssignmentName }
    }

    Connections {
        target: appCore ? appCore.firmware : null
        function onFirmwareEncryptionFailed(path, reason) {
            if (!generating)
                return
            sizeText = md5Text = versionText = encPathText = ""
            say(qsTr("The encrypted firmware was not made: %1").arg(reason), true)
        }
    }

    Connections {
        target: appCore ? appCore.jobs : null
        function onOperationStarted(operation, total) {
            if (!uploading || operation !== firmwareWindow.operation)
                return
            uploadTotal = total
            progressBar.to = Math.max(total, 1)
            progressBar.value = 0
            say(qsTr("Chunk %1 of %2").arg(1).arg(total), false)
        }
        function onOperationProgress(operation, done, total, msLeft) {
            if (!uploading || operation !== firmwareWindow.operation)
                return
            progressBar.value = done
            say(qsTr("Chunk %1 of %2, %3").arg(done).arg(total).arg(timeLeftText(msLeft)), false)
        }
    }

    Connections {
        target: appCore ? appCore.stationReports : null
        function onCountChanged() { firmwareWindow.reportsTick++ }
    }

    Connections {
        target: firmwareWindow.jobs
        function onJobAdded(id, operation) {
            if (firmwareWindow.claiming)
                firmwareWindow.myJob = id
        }
        function onJobFinished(id, operation, end, outcome) {
            if (id === firmwareWindow.myJob)
                firmwareWindow.uploadEnded(end, outcome)
        }
    }

    // The job under way, whichever window started it, with Stop and the queue.
    footer: JobIndicator {
        objectName: "jobIndicator"
    }

    Component.onCompleted: {
        Documents.placeOverOwner(firmwareWindow, Documents.nextCascadeOffset())
        pathText = appCore.firmware.defaultFirmwareFileUrl()
        keyField.text = appCore.firmware.defaultFirmwareKey()
    }

    FileChooser {
        id: fileDialog
        owner: firmwareWindow
        dialogName: "firmwareFileDialog"
        folderKey: "firmwareFolder"
        title: qsTr("Select firmware file")
        selectExisting: true
        // The filter must name "*.bin" in one piece to filter anything.
        nameFilters: [qsTr("Firmware file (*.bin)"), qsTr("All files (*)")]
        onAccepted: chooseFile(fileUrl)
    }

    component RowLabel: Label {
        height: sizeDefault
        verticalAlignment: Text.AlignVCenter
        font.pixelSize: Theme.textPixelSize
    }

    // A result the user may want to copy (a digest, a path).
    component ValueText: TextInput {
        height: sizeDefault
        verticalAlignment: TextInput.AlignVCenter
        readOnly: true
        selectByMouse: true
        clip: true
        font.pixelSize: Theme.textPixelSize
        font.bold: true
    }

    component ResultRow: Item {
        property alias label: rowLabel.text
        property alias value: rowValue.text
        property alias valueName: rowValue.objectName
        width: parent.width
        height: sizeDefault
        RowLabel {
            id: rowLabel
            width: 380
        }
        ValueText {
            id: rowValue
            x: rowLabel.width + spaceDefault
            width: parent.width - x
        }
    }

    // A row whose value is a sentence: it wraps instead of being cut.
    component SentenceRow: Item {
        property alias label: sentenceLabel.text
        property alias value: sentenceValue.text
        property alias valueName: sentenceValue.objectName
        width: parent.width
        height: Math.max(sizeDefault, sentenceValue.implicitHeight + 8)
        RowLabel {
            id: sentenceLabel
            width: 380
        }
        Label {
            id: sentenceValue
            x: sentenceLabel.width + spaceDefault
            width: parent.width - x
            anchors.verticalCenter: parent.verticalCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            font.pixelSize: Theme.textPixelSize
            font.bold: true
        }
    }

    Column {
        x: spaceDefault
        y: spaceDefault
        width: parent.width - 2 * spaceDefault
        spacing: spaceDefault

        Button {
            objectName: "loadFileButton"
            width: parent.width
            height: sizeDefault
            text: qsTr("Load firmware file")
            onClicked: fileDialog.open()
        }
        RowLabel { text: qsTr("Path to the firmware file:") }
        ValueText {
            objectName: "pathText"
            width: parent.width
            text: pathText
        }
        RowLabel { text: qsTr("Encryption Key (AES 128):") }
        Row {
            width: parent.width
            spacing: spaceDefault
            // A plain text input in a frame: a screen reader hears its name,
            // which Qt Quick Controls' own field drops while it hides the text.
            Rectangle {
                width: 300
                height: sizeDefault
                color: Theme.panelColor
                border.width: keyField.activeFocus ? Theme.focusWidth : 1
                border.color: keyField.activeFocus ? Theme.focusColor : Theme.secondaryTextColor
                TextInput {
                    id: keyField
                    objectName: "keyField"
                    anchors.fill: parent
                    anchors.leftMargin: 8
                    anchors.rightMargin: 8
                    verticalAlignment: TextInput.AlignVCenter
                    clip: true
                    activeFocusOnTab: true
                    Accessible.name: qsTr("Encryption Key (AES 128):")
                    echoMode: showKeyButton.checked ? TextInput.Normal : TextInput.Password
                    inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                    selectByMouse: true
                    font.pixelSize: Theme.textPixelSize
                }
            }
            Label {
                id: keyLength
                objectName: "keyLength"
                width: 60
                height: sizeDefault
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: keyField.length + "/16"
                color: keyProblem === "" ? Theme.okColor : Theme.badColor
            }
            Button {
                id: showKeyButton
                objectName: "showKeyButton"
                width: 150
                height: sizeDefault
                checkable: true
                text: checked ? qsTr("Hide key") : qsTr("Show key")
            }
            Label {
                objectName: "keyProblem"
                width: parent.width - x
                height: sizeDefault
                verticalAlignment: Text.AlignVCenter
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 2
                font.pixelSize: Theme.smallPixelSize
                color: Theme.badColor
                text: keyProblem
            }
        }
        Button {
            objectName: "generateButton"
            width: parent.width
            height: sizeDefault
            text: qsTr("Generate Encrypted Firmware")
            enabled: keyProblem === ""
            onClicked: generate()
        }
        ResultRow {
            label: qsTr("Size of encrypted firmware:")
            value: sizeText === "" ? "" : qsTr("%n bytes", "", Number(sizeText))
            valueName: "sizeText"
        }
        ResultRow { label: qsTr("MD5:"); value: md5Text; valueName: "md5Text" }
        ResultRow { label: qsTr("Firmware version:"); value: versionText; valueName: "versionText" }
        ResultRow {
            label: qsTr("Time and date the firmware was created:")
            value: timeStampText
            valueName: "timeStampText"
        }
        ResultRow {
            label: qsTr("The path to the file with encrypted firmware:")
            value: encPathText
            valueName: "encPathText"
        }
        SentenceRow {
            label: qsTr("Encrypted image:")
            value: !hasResults ? ""
                 : imageUsed ? qsTr("used by the last upload: generate again to upload again")
                 : qsTr("ready to upload")
            valueName: "imageStateText"
        }
        SentenceRow {
            label: qsTr("Stations' answers:")
            // Counted again as rows come; the window's own upload only.
            value: { reportsTick; return reportsMark < 0 || !appCore ? "" : Theme.keepTogether(appCore.stationReports.firmwareSummarySince(reportsMark)) }
            valueName: "uploadSummaryText"
        }

        Row {
            width: parent.width
            height: sizeDefault
            spacing: 10
            Button {
                objectName: "uploadButton"
                width: 200
                height: sizeDefault
                text: qsTr("Upload firmware")
                onClicked: upload()
            }
            // Ends this window's upload after the chunk in hand, or takes it out of the queue.
            Button {
                objectName: "stopUploadButton"
                width: 80
                height: sizeDefault
                text: qsTr("Stop")
                enabled: myJob !== 0
                onClicked: jobs.cancel(myJob)
            }
            Button {
                id: pickerButton
                objectName: "pickerButton"
                Accessible.name: qsTr("Choose the station from a list")
                ToolTip.visible: hovered
                ToolTip.delay: 600
                ToolTip.text: qsTr("Choose the station from a list")
                width: 45
                height: sizeDefault
                text: "..."
                // Faded rather than hidden, so that the check box stays put.
                opacity: everyoneBox.checked ? 0 : 1
                enabled: !everyoneBox.checked
                onClicked: openPicker()
            }
            TextField {
                id: stationField
                objectName: "stationField"
                Accessible.name: qsTr("Station ID for configuration")
                width: 150
                height: sizeDefault
                opacity: everyoneBox.checked ? 0 : 1
                enabled: !everyoneBox.checked
                selectByMouse: true
            }
            // Narrow enough for the Stop button and the check box to fit
            // in the window; a long text wraps.
            Text {
                objectName: "stationLabel"
                width: 170
                height: sizeDefault
                verticalAlignment: Text.AlignVCenter
                wrapMode: Text.Wrap
                font.pixelSize: Theme.smallPixelSize
                opacity: everyoneBox.checked ? 0 : 1
                text: qsTr("Station ID for configuration")
            }
            CheckBox {
                id: everyoneBox
                objectName: "everyoneBox"
                height: sizeDefault
                text: qsTr("Send to everyone")
            }
        }

        Label {
            objectName: "ambiguityWarning"
            width: parent.width
            visible: targetIsAmbiguous
            wrapMode: Text.Wrap
            color: Theme.warningColor
            font.pixelSize: Theme.messagePixelSize
            text: qsTr("Stations take the firmware by the last three digits of their number: every station whose number ends in %1 will take this image.").arg(stationField.text.slice(-3))
        }
        ProgressBar {
            id: progressBar
            objectName: "progressBar"
            width: parent.width
            from: 0
            to: 1
            opacity: uploading ? 1 : 0
        }
        Label {
            objectName: "messageText"
            width: parent.width
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            font.pixelSize: Theme.messagePixelSize
            color: messageIsError ? Theme.badColor : Theme.okColor
            text: message
        }
    }
}
