// Writing one station's configuration over a serial port: the ports present
// (polled every second), opening and closing one at a chosen speed, the
// station picker, and the progress of a send.
import QtQuick 2.15
import QtQuick.Controls 2.15

import "components"
import "documents.js" as Documents

ApplicationWindow {
    id: rs232Window
    objectName: "updateRs232"
    title: qsTr("Download configuration via RS232")
    // Wide enough for its title in either language under a window manager.
    width: 340
    height: 400
    minimumWidth: width
    maximumWidth: width
    minimumHeight: height
    maximumHeight: height
    flags: Theme.fixedWindowFlags
    visible: true
    // The window it was opened from takes the keyboard back.
    onClosing: Documents.returnKeyboard(rs232Window)

    property string portOpen: qsTr("Open port: ")
    property string portText: qsTr("Open port:")
    property bool portIsOpen: false

    // The line under "Send configuration": progress of a send, its outcome,
    // or why a port could not be opened.
    property string message: ""
    property bool messageIsError: false
    // This window's send (a job's id) while it runs or waits in the queue; 0 when none.
    property int myJob: 0
    property bool claiming: false
    property string sentStation: ""
    property bool awaitingAnswer: false
    property int answerSecondsLeft: 0

    // The core goes before the windows at exit, hence the checks.
    readonly property var jobs: appCore ? appCore.jobs : null
    readonly property bool sendRunning: jobs !== null && myJob !== 0 && jobs.currentId === myJob
    // A send is using the line: the port stays as it is until it ends.
    readonly property bool lineInUse: jobs !== null && jobs.operation === "rs232"
    readonly property string operation: "rs232"

    function say(text, isError) {
        message = text
        messageIsError = isError
    }

    // The port open (its description "/dev/ttyUSB0 115200-8-N-1"): the
    // boxes show it and its speed, also in a window opened after it.
    property string openDevice: ""
    function showOpenPort(description) {
        var space = description.lastIndexOf(" ")
        openDevice = space > 0 ? description.substring(0, space) : ""
        if (openDevice === "")
            return
        for (var i = 0; i < portModel.count; ++i)
            if (portModel.get(i).name === openDevice)
                portBox.currentIndex = i
        var speed = speedBox.model.indexOf(description.substring(space + 1).split("-")[0])
        if (speed >= 0)
            speedBox.currentIndex = speed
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

    // Started while another job runs, the send waits in the queue.
    function sendConfiguration() {
        sentStation = stationField.text
        say("", false)
        claiming = true
        appCore.sendConfigJsonToStation(sentStation)
        claiming = false
        var id = jobs.lastAddedId
        if (jobs.lastId === id) // ended already: sendEnded has said why
            return
        myJob = id
        if (jobs.currentId !== id)
            say(qsTr("Queued: the send starts when the job under way ends."), false)
    }

    function sendEnded(outcome) {
        myJob = 0
        awaitingAnswer = false
        if (jobs.lastReason === "notBuilt" && sentStation === "")
            say(qsTr("Enter or choose the station to configure."), true)
        else
            say(outcome, !jobs.lastOutcomeOk)
    }

    function openPicker() {
        Documents.openBeside("assignment_list_rs232.qml", rs232Window, pickerButton)
    }

    Connections {
        target: appCore
        function onSendToQmlPortSerial(portSerialTxt) {
            portModel.append({ "name": portSerialTxt })
            if (portBox.currentIndex < 0 || portSerialTxt === openDevice)
                portBox.currentIndex = portModel.count - 1
        }
        function onSendToQmlPortSerialDeleteIndex(deleteIndex) {
            if (deleteIndex >= 0 && deleteIndex < portModel.count)
                portModel.remove(deleteIndex)
        }
        function onSendToQmlPortSerialDeleteAll() { portModel.clear() }
        function onSendToQmlPortOpenedPort(openedPort) {
            portText = portOpen + openedPort
            portIsOpen = openedPort !== ""
            showOpenPort(openedPort)
        }
        function onSendToQmlSubscriberAssignmentRs232(strAssignmentName) { stationField.text = strAssignmentName }
    }

    Connections {
        target: appCore ? appCore.serial : null
        function onSerialPortOpenFailed(dev, reason) {
            say(qsTr("The port %1 cannot be opened: %2").arg(dev).arg(reason), true)
        }
    }

    Connections {
        target: appCore ? appCore.jobs : null
        function onOperationStarted(operation, total) {
            if (operation !== rs232Window.operation || !sendRunning)
                return
            progressBar.to = Math.max(total, 1)
            progressBar.value = 0
            say(qsTr("Sending frame %1 of %2").arg(1).arg(total), false)
        }
        function onOperationProgress(operation, done, total, msLeft) {
            if (operation !== rs232Window.operation || !sendRunning)
                return
            progressBar.value = done
            if (done < total) {
                say(qsTr("Sending frame %1 of %2").arg(done + 1).arg(total), false)
            } else {
                say(qsTr("Waiting for the station's answer…"), false)
                answerSecondsLeft = Math.ceil(msLeft / 1000)
                awaitingAnswer = true
            }
        }
    }

    // The adapter was unplugged (or its line hung up): the core has closed the port.
    Connections {
        target: appCore ? appCore.serialLine : null
        function onDeviceLost(device, reason) {
            rs232Window.say(qsTr("The device was disconnected, and the port is closed. Plug it in again, then open the port: %1")
                            .arg(device), true)
        }
    }

    Connections {
        target: rs232Window.jobs
        function onJobAdded(id, operation) {
            if (rs232Window.claiming)
                rs232Window.myJob = id
        }
        function onJobFinished(id, operation, end, outcome) {
            if (id === rs232Window.myJob)
                rs232Window.sendEnded(outcome)
        }
        // The answer has begun to come: said at once; the read goes on
        // until the line falls silent.
        function onProgressChanged() {
            if (rs232Window.sendRunning && rs232Window.awaitingAnswer && rs232Window.jobs.answerArriving)
                rs232Window.say(qsTr("The station answered; waiting for the line to fall silent"), false)
        }
    }

    // The real time the answer may still take: until it begins, the silence
    // rule's 10 s; once it trickles in, the rest of the 30 s after the last
    // frame at the latest (the core reports which).
    Timer {
        interval: 250
        repeat: true
        running: rs232Window.awaitingAnswer && rs232Window.sendRunning
        onTriggered: rs232Window.answerSecondsLeft = Math.ceil(Math.max(0, rs232Window.jobs.timeLeftMs()) / 1000)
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
        font.pixelSize: Theme.smallPixelSize
        wrapMode: Text.Wrap
    }

    Column {
        x: (parent.width - width) / 2
        y: 4
        width: 250
        spacing: 3

        SmallText { text: qsTr("Choosing ttyUSBx/COMx port") }
        ChoiceBox {
            id: portBox
            objectName: "portComboBox"
            width: 250
            height: 35
            model: portModel
            textRole: "name"
            enabled: !lineInUse
        }
        SmallText { text: qsTr("Speed") }
        ChoiceBox {
            id: speedBox
            objectName: "speedComboBox"
            width: 250
            height: 40
            model: ["1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"]
            currentIndex: 7
            enabled: !lineInUse
        }
        Item {
            width: 250
            height: 40
            Button {
                objectName: "openPortButton"
                width: 120
                height: 40
                text: qsTr("Open port")
                enabled: !lineInUse
                onClicked: openPort()
            }
            Button {
                objectName: "closePortButton"
                anchors.right: parent.right
                width: 120
                height: 40
                text: qsTr("Close port")
                enabled: !lineInUse
                onClicked: closePort()
            }
        }
        SmallText {
            height: 65
            text: qsTr("* 8 data bits, no flow control, no parity bit, two-way data transfer, 1 stop bit, the structure is speed-8-N-1")
        }
        SmallText {
            objectName: "portText"
            // A long device path goes on a second line, at a word: the
            // setting ("115200-8-N-1") is never cut in two.
            text: Theme.keepTogether(portText)
            maximumLineCount: 2
            elide: Text.ElideMiddle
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
                Accessible.name: qsTr("Station ID for configuration")
            }
            Button {
                id: pickerButton
                objectName: "pickerButton"
                Accessible.name: qsTr("Choose the station from a list")
                ToolTip.visible: hovered
                ToolTip.delay: 600
                ToolTip.text: qsTr("Choose the station from a list")
                width: 45
                height: 40
                text: "..."
                onClicked: openPicker()
            }
        }
        Row {
            spacing: 5
            FitButton {
                objectName: "sendButton"
                width: 250 - stopButton.width - 5
                leftPadding: 4
                rightPadding: 4
                height: 40
                text: qsTr("Send configuration")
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
            // Ends this window's send after the frame in hand (a wait for the
            // answer at once), or takes it out of the queue.
            Button {
                id: stopButton
                objectName: "stopButton"
                width: 70
                height: 40
                text: qsTr("Stop")
                enabled: myJob !== 0
                onClicked: jobs.cancel(myJob)
            }
        }
        SmallText {
            objectName: "messageText"
            text: Theme.keepTogether(message)
            textFormat: Text.PlainText
            maximumLineCount: 3
            elide: Text.ElideRight
            color: messageIsError ? Theme.badColor : Theme.okColor
        }
        SmallText {
            objectName: "answerTimeText"
            visible: awaitingAnswer && sendRunning
            color: Theme.secondaryTextColor
            text: qsTr("at most %1 s more").arg(answerSecondsLeft)
        }
    }
}
