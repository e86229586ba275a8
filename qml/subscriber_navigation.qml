import QtQuick 2.15
import QtQuick.Controls 2.15

// The station navigator: the project's stations, "Add device" and
// "Remove device", and the "Groups" strip. It keeps the counters new stations
// are named and numbered from; the project itself lives in the core.
Rectangle {
    id: subscriberNavigation
    objectName: "subscriberNavigation"

    property int counterDigitalStation: 100
    property int counterIpStation: 1
    property int ip1: 192
    property int ip2: 168
    property int ip3: 108
    property int counterKVT16: 1
    property int counterKVT16N: 1
    property int counterKVT32: 1
    property int counterRM1: 1
    property color canvasColor: "#F8FACF"
    property color defaultColor: "#D7C6A7"
    property int baseHeight: 40
    property int currentPosition: -1

    // The list's selection, -1 for none. Kept here rather than read back from
    // the view: a ListView selects its first row by itself when rows arrive
    // in an empty list, and rows must never become selected by themselves.
    property int currentRow: -1
    // The "Groups" strip is active from its click until a row is clicked.
    property bool groupsActive: false

    width: 600
    height: parent ? parent.height : 1000
    color: canvasColor

    ListModel {
        id: listModelDigitalStation
    }

    // The rows shown, kept beside the model for cheap comparison.
    property var shownNames: []
    property var shownIds: []

    // A refill (a clearing signal, then one signal per station) is applied as
    // differences against the rows shown, not by emptying the list and
    // appending every row again: typing a station's name refills the list on
    // every keystroke, and only that one row changes. refillRow is the next
    // row a refill matches, -1 outside a refill; rows left over are dropped
    // when the refill ends.
    property int refillRow: -1

    function appendRow(name, id) {
        listModelDigitalStation.append({ "name": name, "cidName": id })
        shownNames.push(name)
        shownIds.push(id)
    }

    function removeRows(first, count) {
        if (count <= 0)
            return
        listModelDigitalStation.remove(first, count)
        shownNames.splice(first, count)
        shownIds.splice(first, count)
    }

    function beginRefill() {
        endRefill()
        refillRow = 0
        selectRow(-1)
        Qt.callLater(endRefill)
    }

    function refillWith(name, id) {
        if (refillRow < 0 || refillRow >= listModelDigitalStation.count) {
            appendRow(name, id)
            if (refillRow >= 0)
                refillRow++
            return
        }
        var row = refillRow++
        if (shownNames[row] !== name) {
            listModelDigitalStation.setProperty(row, "name", name)
            shownNames[row] = name
        }
        if (shownIds[row] !== id) {
            listModelDigitalStation.setProperty(row, "cidName", id)
            shownIds[row] = id
        }
    }

    function endRefill() {
        if (refillRow < 0)
            return
        var kept = refillRow
        refillRow = -1
        removeRows(kept, listModelDigitalStation.count - kept)
        selectRow(currentRow)
    }

    function selectRow(row) {
        currentRow = (row >= 0 && row < listModelDigitalStation.count) ? row : -1
        stationList.currentIndex = currentRow
    }

    function cidOf(row) {
        return shownIds[row]
    }

    function nextStationName() {
        var model = modelComboBox.currentText
        switch (modelComboBox.currentIndex) {
        case 0: return model + "-" + counterKVT16++
        case 1: return model + "-" + counterKVT16N++
        case 2: return model + "-" + counterKVT32++
        default: return model + "-" + counterRM1++
        }
    }

    function addDevice() {
        endRefill()
        var id = "CID " + counterDigitalStation
        var ip = ip1 + "." + ip2 + "." + ip3 + "." + counterIpStation
        var name = nextStationName()
        appendRow(name, id)
        counterDigitalStation++
        counterIpStation++
        appCore.saveStation(name, id, ip)
        // The core announced the new keys to the editor; showing the selected
        // station again replaces those rows. The new station stays unselected.
        if (currentRow >= 0)
            appCore.sendCurrentIndexOfDigitalStation(currentRow, cidOf(currentRow))
        selectRow(currentRow)
    }

    function removeDevice() {
        endRefill()
        if (currentRow < 0)
            return
        var removed = currentRow
        appCore.deleteStation(cidOf(removed))
        removeRows(removed, 1)
        if (listModelDigitalStation.count === 0) {
            selectRow(-1)
            // Nothing is left to show: the editor must not keep the removed
            // station on screen.
            appCore.clearVisibleSubsriber()
            return
        }
        selectRow(Math.min(removed, listModelDigitalStation.count - 1))
        appCore.sendCurrentIndexOfDigitalStation(currentRow, cidOf(currentRow))
    }

    function openStation(row) {
        // Taking the focus ends an edit still open in the station editor, so
        // that it reaches the core before another station is shown.
        stationList.forceActiveFocus()
        endRefill()
        if (row >= listModelDigitalStation.count)
            return
        groupsActive = false
        selectRow(row)
        appCore.sendCurrentIndexOfDigitalStation(row, cidOf(row))
    }

    function openGroups() {
        groupsStrip.forceActiveFocus()
        endRefill()
        groupsActive = true
        selectRow(-1)
        appCore.enableVisibleGroups()
    }

    function clearStations() {
        refillRow = -1
        removeRows(0, listModelDigitalStation.count)
        selectRow(-1)
    }

    Connections {
        target: appCore

        function onNextIp(num1, num2, num3, num4) {
            ip1 = num1
            ip2 = num2
            ip3 = num3
            counterIpStation = num4 + 1
        }
        function onSendUpdateListOfStationsFromFile(nameOfStation, nameOfId) { refillWith(nameOfStation, nameOfId) }
        function onClearListOfStations() { clearStations() }
        function onSendClearAllListOfStations() { beginRefill() }
        // The core sends the groups right after the stations of a refill.
        function onSendClearAllListOfGroups() { endRefill() }
        function onProjectLoaded(path) { endRefill() }
        function onGetCurrentPositionListOfStation() {
            endRefill()
            currentPosition = currentRow
        }
        function onRestoreCurrentPositionListOfStation() {
            endRefill()
            selectRow(currentPosition)
        }
        function onGetStartVerificationStation() {
            endRefill()
            if (currentRow >= 0)
                appCore.startVerificationStation(cidOf(currentRow))
        }
        function onSetCounterDigitalStation(idSetStaion) { counterDigitalStation = idSetStaion + 1 }
    }

    Button {
        id: addDeviceButton
        objectName: "addDeviceButton"
        width: 160
        height: baseHeight
        text: qsTr("Add device")
        font.family: "Arial"
        font.pointSize: 14
        onClicked: addDevice()
    }

    ComboBox {
        id: modelComboBox
        objectName: "modelComboBox"
        anchors.left: addDeviceButton.right
        anchors.leftMargin: 5
        width: 150
        height: baseHeight
        font.family: "Arial"
        font.pointSize: 14
        model: [qsTr("KVT16"), qsTr("KVT16N"), qsTr("KVT32"), "RM1"]
    }

    Button {
        id: removeDeviceButton
        objectName: "removeDeviceButton"
        anchors.left: modelComboBox.right
        anchors.leftMargin: 5
        width: 180
        height: baseHeight
        text: qsTr("Remove device")
        font.family: "Arial"
        font.pointSize: 14
        onClicked: removeDevice()
    }

    Rectangle {
        id: groupsStrip
        objectName: "groupsStrip"
        anchors.top: addDeviceButton.bottom
        width: parent.width
        height: baseHeight
        color: groupsActive ? defaultColor : canvasColor

        Text {
            anchors.fill: parent
            anchors.margins: 5
            verticalAlignment: Text.AlignVCenter
            text: qsTr("Groups")
            color: "blue"
            font.bold: true
            font.family: "Arial"
            font.pointSize: 14
        }
        MouseArea {
            anchors.fill: parent
            onClicked: openGroups()
        }
    }

    ListView {
        id: stationList
        objectName: "stationList"
        anchors.top: groupsStrip.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        model: listModelDigitalStation
        currentIndex: -1
        boundsBehavior: Flickable.StopAtBounds
        highlightMoveDuration: 100
        highlightMoveVelocity: -1
        highlight: Rectangle {
            color: defaultColor
        }
        ScrollBar.vertical: ScrollBar {
            objectName: "stationListScrollBar"
        }

        delegate: Item {
            objectName: "stationRow" + index
            x: 5
            width: 300
            height: baseHeight

            Row {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 10
                Text {
                    text: model.name
                    font.family: "Arial"
                    font.pointSize: 14
                }
                Text {
                    text: ".  .  .  .  ."
                    font.family: "Arial"
                    font.pointSize: 14
                }
                Text {
                    text: model.cidName
                    font.family: "Arial"
                    font.pointSize: 14
                }
            }
            MouseArea {
                anchors.fill: parent
                onClicked: openStation(index)
            }
        }
    }
}
