// Writing one station's configuration over a serial port: the ports present
// (polled every second), opening and closing one at a chosen speed, the
// station picker, and the progress of a send.
import QtQuick 2.15
import QtQuick.Controls 2.15

import "documents.js" as Documents

ApplicationWindow {
    id: rs232Window
    objectName: "updateRs232"
    title: qsTr("Download configuration via RS232")
    width: 270
    height: 400
    visible: true

    property string portOpen: qsTr("Open port: ")
    property string portText: qsTr("Open port:")
    property bool portIsOpen: false

    // The line under "Send configuration": progress of a send, its outcome,
    // or why a port could not be opened.
    property string message: ""
    property bool messageIsError: false
    property bool sendRunning: false

    // Set while "Send configuration" runs, to tell afterwards why nothing
    // was sent when no send started.
    property bool sending: false
    property bool sendStarted: false
    property int sendFindings: 0
    property bool sendChecked: false

    readonly property string operation: "rs232"
    // An operation of the core is under way. The core goes before the
    // windows at exit, hence the check.
    readonly property bool coreBusy: appCore ? appCore.busy : false

    function say(text, isError) {
        message = text
        messageIsError = isError
    }

    function openPort() {
        if (portBox.currentText === "") {
            console.log(Qt.formatTime(new Date(), "hh:mm:ss") + " No port selected for connection")
            return
        }
        say("", false)
        appCore.receiveFromQmlOpenPort(portBox.currentText, parseInt(speedBox.currentText, 10))
    }

    function closePort() {
        appCore.receiveFromQmlClosePort()
    }

    function sendConfiguration() {
        var stationID = stationField.text
        say("", false)
        sending = true
        sendStarted = false
        sendFindings = 0
        sendChecked = false
        appCore.sendConfigJsonToStation(stationID)
        sending = false
        if (sendStarted)
            return
        // The core builds the configuration, then checks the project, then
        // looks at the port: how far it came tells why it stopped.
        if (stationID === "")
            say(qsTr("Enter or choose the station to configure."), true)
        else if (sendFindings > 0)
            say(qsTr("The project contains errors: nothing was sent. \"Check project\" (F3) lists them."), true)
        else if (sendChecked && !portIsOpen)
            say(qsTr("Open a port first: nothing was sent."), true)
        else
            say(qsTr("Nothing was sent: the configuration of this station cannot be built (see the log)."), true)
    }

    function openPicker() {
        Documents.openBeside("assignment_list_rs232.qml", rs232Window, pickerButton)
    }

    Connections {
        target: appCore
        function onSendToQmlPortSerial(portSerialTxt) {
            portModel.append({ "name": portSerialTxt })
            if (portBox.currentIndex < 0)
                portBox.currentIndex = 0
        }
        function onSendToQmlPortSerialDeleteIndex(deleteIndex) {
            if (deleteIndex >= 0 && deleteIndex < portModel.count)
                portModel.remove(deleteIndex)
        }
        function onSendToQmlPortSerialDeleteAll() { portModel.clear() }
        function onSendToQmlPortOpenedPort(openedPort) {
            portText = portOpen + openedPort
            portIsOpen = openedPort !== ""
        }
        function onSerialPortOpenFailed(dev, reason) {
            say(qsTr("The port %1 cannot be opened: %2").arg(dev).arg(reason), true)
        }
        function onSendToQmlSubscriberAssignmentRs232(strAssignmentName) { stationField.text = strAssignmentName }
        function onSendWrongGeneric() {
            if (sending)
                sendFindings++
        }
        function onSendOkGeneric() {
            if (sending)
                sendChecked = true
        }
        function onOperationStarted(operation, total) {
            if (operation !== rs232Window.operation)
                return
            sendStarted = true
            sendRunning = true
            progressBar.to = Math.max(total, 1)
            progressBar.value = 0
            say(qsTr("Sending frame %1 of %2").arg(1).arg(total), false)
        }
        function onOperationProgress(operation, done, total, msLeft) {
            if (operation !== rs232Window.operation)
                return
            progressBar.value = done
            if (done < total)
                say(qsTr("Sending frame %1 of %2").arg(done + 1).arg(total), false)
            else
                say(qsTr("Waiting for the station's answer…"), false)
        }
        function onOperationFinished(operation, ok) {
            if (operation !== rs232Window.operation)
                return
            sendRunning = false
            if (ok)
                say(qsTr("The station confirmed the configuration."), false)
            else
                say(qsTr("No confirmation came from the station."), true)
        }
    }

    // The ports follow what is plugged in; the first scan at once.
    Timer {
        id: portTimer
        objectName: "portTimer"
        interval: 1000
        repeat: true
        onTriggered: appCore.updateListOfUsbUarts()
    }

    Component.onCompleted: {
        Documents.placeOverOwner(rs232Window, 0)
        appCore.receiveInformationAboutPort()
        appCore.updateListOfUsbUarts()
        portTimer.start()
    }

    ListModel {
        id: portModel
        objectName: "portModel"
    }

    component SmallText: Text {
        width: parent ? parent.width : 250
        font.pixelSize: 12
        wrapMode: Text.Wrap
    }

    Column {
        x: (parent.width - width) / 2
        y: 4
        width: 250
        spacing: 3

        SmallText { text: qsTr("Choosing ttyUSBx/COMx port") }
        ComboBox {
            id: portBox
            objectName: "portComboBox"
            width: 250
            height: 35
            model: portModel
            textRole: "name"
            enabled: !coreBusy
        }
        SmallText { text: qsTr("Speed") }
        ComboBox {
            id: speedBox
            objectName: "speedComboBox"
            width: 250
            height: 40
            model: ["1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"]
            currentIndex: 7
            enabled: !coreBusy
        }
        Item {
            width: 250
            height: 40
            Button {
                objectName: "openPortButton"
                width: 120
                height: 40
                text: qsTr("Open port")
                enabled: !coreBusy
                onClicked: openPort()
            }
            Button {
                objectName: "closePortButton"
                anchors.right: parent.right
                width: 120
                height: 40
                text: qsTr("Close port")
                enabled: !coreBusy
                onClicked: closePort()
            }
        }
        SmallText {
            height: 65
            text: qsTr("* 8 data bits, no flow control, no parity bit, two-way data transfer, 1 stop bit, the structure is speed-8-N-1")
        }
        SmallText {
            objectName: "portText"
            text: portText
            elide: Text.ElideRight
            wrapMode: Text.NoWrap
            textFormat: Text.PlainText
        }
        SmallText { text: qsTr("Station ID for configuration") }
        Row {
            spacing: 5
            TextField {
                id: stationField
                objectName: "stationField"
                width: 250 - 45 - 5
                height: 40
                selectByMouse: true
            }
            Button {
                id: pickerButton
                objectName: "pickerButton"
                width: 45
                height: 40
                text: "..."
                enabled: !coreBusy
                onClicked: openPicker()
            }
        }
        Button {
            objectName: "sendButton"
            width: 250
            height: 40
            text: qsTr("Send configuration")
            enabled: !coreBusy
            onClicked: sendConfiguration()

            // Along the button's lower edge while a send runs.
            ProgressBar {
                id: progressBar
                objectName: "progressBar"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: 4
                from: 0
                to: 1
                visible: sendRunning
            }
        }
        SmallText {
            objectName: "messageText"
            text: message
            textFormat: Text.PlainText
            maximumLineCount: 3
            elide: Text.ElideRight
            color: messageIsError ? "red" : "#333"
        }
    }
}
