// Turning a firmware image into an encrypted upload file, and uploading it
// to one station or to all. Each firmware window has its own path, key,
// results and target; the key is shown as dots unless asked for, and goes
// nowhere but to the encryption.
import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Dialogs 1.3

import "documents.js" as Documents
import "file_dialogs.js" as FileDialogs

ApplicationWindow {
    id: firmwareWindow
    objectName: "firmware"
    title: qsTr("Software Update")
    width: 900
    height: 680
    visible: true

    property int spaceDefault: 5
    property int sizeDefault: 40

    property string pathText: ""
    property string sizeText: ""
    property string md5Text: ""
    property string timeStampText: ""
    property string encPathText: ""

    property string message: ""
    property bool messageIsError: false

    // Set while this window's own call runs: the core's answers are
    // broadcast to every firmware window.
    property bool generating: false
    property bool uploading: false
    property bool uploadStarted: false
    property bool uploadCardMissing: false
    property int uploadProgressed: 0
    property int uploadTotal: 0

    readonly property string operation: "firmware"
    // An operation of the core is under way. The core goes before the
    // windows at exit, hence the check.
    readonly property bool coreBusy: appCore ? appCore.busy : false
    readonly property bool hasResults: sizeText !== "" || md5Text !== "" || encPathText !== ""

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
        if (keyField.text.length !== 16)
            return
        timeStampText = timeStampOf(new Date())
        say("", false)
        generating = true
        appCore.encryptionBinFile(pathText, keyField.text, timeStampText)
        generating = false
    }

    function upload() {
        say("", false)
        uploading = true
        uploadStarted = false
        uploadCardMissing = false
        uploadProgressed = 0
        appCore.startLoadFirmware(stationField.text, everyoneBox.checked)
        uploading = false
        if (!uploadStarted)
            say(qsTr("Nothing to upload: generate the encrypted firmware first."), true)
    }

    function uploadEnded(ok) {
        if (ok)
            say(qsTr("The firmware was sent: %1 chunks.").arg(uploadTotal), false)
        else if (uploadCardMissing)
            say(qsTr("Choose a network card, then upload again: the encrypted firmware is kept."), true)
        else if (uploadProgressed === 0 && !everyoneBox.checked)
            say(qsTr("Nothing was sent: \"%1\" is not a station of the project. Generate the encrypted firmware again before the next upload.").arg(stationField.text), true)
        else
            say(qsTr("The upload did not complete (see the log)."), true)
    }

    // Another window's generation replaced the image the core holds: what
    // this one shows would no longer be what an upload sends.
    function resultsReplaced() {
        if (!hasResults)
            return
        sizeText = md5Text = encPathText = ""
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
            if (generating)
                sizeText = sizeFile
        }
        function onFirmwareEncryptionFailed(path, reason) {
            if (!generating)
                return
            sizeText = md5Text = encPathText = ""
            say(qsTr("The encrypted firmware was not made: %1").arg(reason), true)
        }
        function onSendToQmlSubscriberAssignmentFirmware(strAssignmentName) { stationField.text = strAssignmentName }
        function onNeedSelectNetworkCard() {
            if (uploading)
                uploadCardMissing = true
        }
        function onOperationStarted(operation, total) {
            if (!uploading || operation !== firmwareWindow.operation)
                return
            uploadStarted = true
            uploadTotal = total
            progressBar.to = Math.max(total, 1)
            progressBar.value = 0
            say(qsTr("Chunk %1 of %2").arg(1).arg(total), false)
        }
        function onOperationProgress(operation, done, total, msLeft) {
            if (!uploading || operation !== firmwareWindow.operation)
                return
            uploadProgressed = done
            progressBar.value = done
            say(qsTr("Chunk %1 of %2, %3").arg(done).arg(total).arg(timeLeftText(msLeft)), false)
        }
        function onOperationFinished(operation, ok) {
            if (uploading && operation === firmwareWindow.operation)
                uploadEnded(ok)
        }
    }

    Component.onCompleted: {
        Documents.placeOverOwner(firmwareWindow, Documents.nextCascadeOffset())
        pathText = appCore.defaultFirmwareFileUrl()
        keyField.text = appCore.defaultFirmwareKey()
    }

    FileDialog {
        id: fileDialog
        objectName: "firmwareFileDialog"
        title: qsTr("Select firmware file")
        folder: shortcuts.home
        selectExisting: true
        nameFilters: [qsTr("Firmware file (* .bin)")]
        onAccepted: chooseFile(fileUrl)
    }

    component RowLabel: Label {
        height: sizeDefault
        verticalAlignment: Text.AlignVCenter
        font.pixelSize: 14
    }

    // A result the user may want to copy (a digest, a path).
    component ValueText: TextInput {
        height: sizeDefault
        verticalAlignment: TextInput.AlignVCenter
        readOnly: true
        selectByMouse: true
        clip: true
        font.pixelSize: 14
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
            enabled: !coreBusy
            onClicked: FileDialogs.open(fileDialog)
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
            TextField {
                id: keyField
                objectName: "keyField"
                width: parent.width - showKeyButton.width - keyLength.width - 2 * spaceDefault
                height: sizeDefault
                echoMode: showKeyButton.checked ? TextInput.Normal : TextInput.Password
                inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                selectByMouse: true
                font.pixelSize: 14
            }
            Label {
                id: keyLength
                objectName: "keyLength"
                width: 60
                height: sizeDefault
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: keyField.length + "/16"
                color: keyField.length === 16 ? "#333" : "red"
            }
            Button {
                id: showKeyButton
                objectName: "showKeyButton"
                width: 150
                height: sizeDefault
                checkable: true
                text: checked ? qsTr("Hide key") : qsTr("Show key")
            }
        }
        Button {
            objectName: "generateButton"
            width: parent.width
            height: sizeDefault
            text: qsTr("Generate Encrypted Firmware")
            enabled: !coreBusy
            onClicked: generate()
        }
        ResultRow { label: qsTr("Size of encrypted firmware:"); value: sizeText; valueName: "sizeText" }
        ResultRow { label: qsTr("MD5:"); value: md5Text; valueName: "md5Text" }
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

        Row {
            width: parent.width
            height: sizeDefault
            spacing: 10
            Button {
                objectName: "uploadButton"
                width: 200
                height: sizeDefault
                text: qsTr("Upload firmware")
                enabled: !coreBusy
                onClicked: upload()
            }
            Button {
                id: pickerButton
                objectName: "pickerButton"
                width: 45
                height: sizeDefault
                text: "..."
                visible: !everyoneBox.checked
                enabled: !coreBusy
                onClicked: openPicker()
            }
            TextField {
                id: stationField
                objectName: "stationField"
                width: 150
                height: sizeDefault
                visible: !everyoneBox.checked
                selectByMouse: true
            }
            Text {
                objectName: "stationLabel"
                width: 250
                height: sizeDefault
                verticalAlignment: Text.AlignVCenter
                wrapMode: Text.Wrap
                font.pixelSize: 12
                visible: !everyoneBox.checked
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
            color: "#b35900"
            font.pixelSize: 13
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
            font.pixelSize: 13
            color: messageIsError ? "red" : "#333"
            text: message
        }
    }
}
