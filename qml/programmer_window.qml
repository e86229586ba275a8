// The stations of the project with what they report on the network, and the
// commands sent to the ticked ones. While this window exists it hands every
// device report of the status receiver to the core, which redraws the list.
import QtQuick 2.15
import QtQuick.Controls 2.15

import "documents.js" as Documents

ApplicationWindow {
    id: programmerWindow
    objectName: "programmerWindow"
    title: qsTr("Programmer")
    width: 1480
    height: 800
    visible: true

    property string message: ""
    property bool messageIsError: false
    // A round of commands is being sent, one ticked station after another.
    property bool running: false
    property bool cardMissing: false
    // The outcome of the configuration write under way.
    property bool writeStarted: false
    property bool writeOk: false
    // What the round is doing now, shown with the frame under way.
    property string doingNow: ""

    readonly property var columnWidths: [200, 200, 350, 250, 200, 200]
    // An operation of the core is under way. The core goes before the
    // windows at exit, hence the check.
    readonly property bool coreBusy: appCore ? appCore.busy : false

    RefillListModel {
        id: listModelStations
        objectName: "listModelStations"
        identityRoles: ["numberOfId"]
    }

    function say(text, isError) {
        message = text
        messageIsError = isError
    }

    function row(number, name, ip, colour, mac, version, fwName) {
        return { "borderSize": 1, "checkedStatus": false, "colorStatus": colour, "numberOfId": number,
                 "nameOfId": name, "versionOfSoftware": version, "nameOfSoftware": fwName, "ipOfDevice": ip,
                 "macOfDevice": mac }
    }

    function tickedStations() {
        var ids = []
        var rows = listModelStations.shown
        for (var i = 0; i < rows.length; ++i) {
            if (rows[i].checkedStatus)
                ids.push(rows[i].numberOfId)
        }
        return ids
    }

    function readConfiguration() {
        listModelStations.endRefill()
        cardMissing = false
        appCore.readStatusFromStations("")
        if (cardMissing)
            say(qsTr("Choose a network card, then read again."), true)
        else
            say(qsTr("The stations were asked to report."), false)
        cardMissing = false
    }

    // One call per ticked row, in row order. The ticks are read first: a
    // report arriving during a command's pauses rebuilds the list.
    function sendToTicked(slot, doing, done) {
        listModelStations.endRefill()
        var ids = tickedStations()
        if (ids.length === 0) {
            say(qsTr("Tick the stations first."), true)
            return
        }
        running = true
        cardMissing = false
        progressBar.to = ids.length
        progressBar.value = 0
        var failed = []
        for (var i = 0; i < ids.length; ++i) {
            doingNow = doing.arg(ids[i]).arg(i + 1).arg(ids.length)
            say(doingNow, false)
            writeStarted = false
            writeOk = false
            appCore[slot](ids[i])
            progressBar.value = i + 1
            // Without a card every further command would be refused the
            // same way, and each would ask for a card again.
            if (cardMissing)
                break
            // A configuration that cannot be built starts no write.
            if (slot === "writeConfigMcuByJson" && !(writeStarted && writeOk))
                failed.push(ids[i])
        }
        running = false
        if (cardMissing)
            say(qsTr("Choose a network card, then send again."), true)
        else if (failed.length > 0)
            say(qsTr("Not written to %1: the configuration cannot be built (see the log; \"Check project\" lists the errors).").arg(failed.join(", ")), true)
        else
            say(done.arg(ids.length), false)
        cardMissing = false
    }

    Connections {
        target: appCore
        function onFillInfoForProgrammerWindow(fillNumber, fillName, fillIp) {
            listModelStations.put(row(fillNumber, fillName, fillIp, "grey", "", "", ""))
        }
        function onFillInfoForProgrammerWindowByJson(fillNumber, fillName, fillIp, fillColor, fillMac, fillVersion,
                                                     fillNameFware) {
            listModelStations.put(row(fillNumber, fillName, fillIp, fillColor, fillMac, fillVersion, fillNameFware))
        }
        function onClearListOfStationsStatus() { listModelStations.beginRefill() }
        function onNeedSelectNetworkCard() { cardMissing = true }
        function onOperationStarted(operation, total) {
            if (operation !== "ethernet")
                return
            writeStarted = true
            if (running)
                say(qsTr("%1 frame %2 of %3").arg(doingNow).arg(1).arg(total), false)
        }
        function onOperationProgress(operation, done, total, msLeft) {
            if (operation === "ethernet" && running && done < total)
                say(qsTr("%1 frame %2 of %3").arg(doingNow).arg(done + 1).arg(total), false)
        }
        function onOperationFinished(operation, ok) {
            if (operation === "ethernet")
                writeOk = ok
        }
    }

    Connections {
        target: receiver
        function onStatusChangedJson(idJson, versionJson, fwNameJson, macJson, ipJson) {
            appCore.statusChangedJson(idJson, versionJson, fwNameJson, macJson, ipJson)
            listModelStations.endRefill()
        }
    }

    Component.onCompleted: {
        Documents.placeOverOwner(programmerWindow, 0)
        deviceList.currentIndex = -1
        appCore.getInformationForProgrammerWindow()
    }

    component CommandButton: Button {
        height: 40
        font.family: "Arial"
        font.pointSize: 14
        enabled: !programmerWindow.coreBusy && !programmerWindow.running
    }

    component Cell: Rectangle {
        property alias text: cellText.text
        property alias fontSize: cellText.font.pointSize
        height: 40
        color: "white"
        border.color: "#333"
        border.width: 1
        TextInput {
            id: cellText
            anchors.fill: parent
            anchors.leftMargin: 5
            anchors.rightMargin: 5
            verticalAlignment: TextInput.AlignVCenter
            readOnly: true
            selectByMouse: true
            clip: true
            font.family: "Arial"
            font.pointSize: 12
        }
    }

    Row {
        id: commands
        x: 5
        y: 5
        spacing: 5
        CommandButton {
            objectName: "readButton"
            text: qsTr("Read configuration")
            onClicked: readConfiguration()
        }
        CommandButton {
            objectName: "writeButton"
            text: qsTr("Write configuration")
            onClicked: sendToTicked("writeConfigMcuByJson", qsTr("Writing the configuration of %1 (%2 of %3)…"),
                                    qsTr("The configuration was sent to %1 stations."))
        }
        CommandButton {
            objectName: "deleteButton"
            text: qsTr("Delete configuration")
            onClicked: sendToTicked("deleteConfigMcuByJson", qsTr("Deleting the configuration of %1 (%2 of %3)…"),
                                    qsTr("The deletion was sent to %1 stations."))
        }
        CommandButton {
            objectName: "rebootButton"
            text: qsTr("Reboot")
            onClicked: sendToTicked("rebootMcuByJson", qsTr("Rebooting %1 (%2 of %3)…"),
                                    qsTr("The reboot was sent to %1 stations."))
        }
    }

    Column {
        anchors.left: commands.right
        anchors.leftMargin: 20
        anchors.right: parent.right
        anchors.rightMargin: 5
        anchors.verticalCenter: commands.verticalCenter
        spacing: 3
        Label {
            objectName: "messageText"
            width: parent.width
            elide: Text.ElideRight
            textFormat: Text.PlainText
            font.pixelSize: 14
            color: messageIsError ? "red" : "#333"
            text: message
        }
        ProgressBar {
            id: progressBar
            objectName: "progressBar"
            width: parent.width
            from: 0
            to: 1
            opacity: running ? 1 : 0
        }
    }

    Row {
        id: header
        x: 5
        y: commands.y + commands.height + 5
        spacing: -1
        Cell { width: 40 }
        Cell { width: 40 }
        Cell { width: columnWidths[0]; text: qsTr("Device number"); fontSize: 14 }
        Cell { width: columnWidths[1]; text: qsTr("Device name"); fontSize: 14 }
        Cell { width: columnWidths[2]; text: qsTr("Firmware version"); fontSize: 14 }
        Cell { width: columnWidths[3]; text: qsTr("Firmware name"); fontSize: 14 }
        Cell { width: columnWidths[4]; text: "IP"; fontSize: 14 }
        Cell { width: columnWidths[5]; text: "MAC"; fontSize: 14 }
    }

    ListView {
        id: deviceList
        objectName: "deviceList"
        x: header.x
        y: header.y + header.height
        width: parent.width - x
        height: parent.height - y - 5
        clip: true
        model: listModelStations
        currentIndex: -1
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        // Room below the last row.
        footer: Item { width: 1; height: 60 }

        delegate: Row {
            objectName: "deviceRow" + index
            height: 40
            spacing: -1
            Rectangle {
                width: 40
                height: 40
                border.color: "#333"
                border.width: model.borderSize
                CheckBox {
                    objectName: "tick"
                    anchors.centerIn: parent
                    checked: model.checkedStatus
                    onToggled: listModelStations.setRole(index, "checkedStatus", checked)
                }
            }
            Rectangle {
                objectName: "state"
                width: 40
                height: 40
                color: model.colorStatus
                border.color: "#333"
                border.width: model.borderSize
            }
            Cell { width: columnWidths[0]; text: model.numberOfId; border.width: model.borderSize }
            Cell { width: columnWidths[1]; text: model.nameOfId; border.width: model.borderSize }
            Cell { width: columnWidths[2]; text: model.versionOfSoftware; border.width: model.borderSize }
            Cell { width: columnWidths[3]; text: model.nameOfSoftware; border.width: model.borderSize }
            Cell { width: columnWidths[4]; text: model.ipOfDevice; border.width: model.borderSize }
            Cell { width: columnWidths[5]; text: model.macOfDevice; border.width: model.borderSize }
        }
    }
}
