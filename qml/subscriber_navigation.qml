import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Window 2.15
import Configurator 1.0

import "components"
import "documents.js" as Documents

// The station navigator: the project's stations, "Add device" and
// "Remove device", and the "Groups" strip. It keeps the counters new stations
// are named and numbered from; the project itself lives in the core, and so
// do the rows: the list is the core's model of the project's stations
// (StationListModel), which follows every change of the project, and this
// document keeps no copy of them.
//
// Above the list, a search field shows only the stations whose name,
// identifier or address hold every word typed (filtered by NavigatorModel,
// a proxy in the core, not here); its context menu sorts them by name or
// identifier. Several stations can be selected for work on many at once
// (Shift+click, Ctrl+click, "Select all" in the context menu; Ctrl+A stays
// "Save project as"): that selection is kept by station identifier, apart
// from the one station the editor shows (the current row), which only a
// plain click changes.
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
    property color canvasColor: Theme.canvasColor
    property color defaultColor: Theme.selectionColor
    property int baseHeight: 40
    property int currentPosition: -1

    // The list's selection (a row of the list: the station's place in the
    // project), -1 for none. Kept by the navigator's model rather than read
    // back from the view: a ListView selects its first row by itself when
    // rows arrive in an empty list, and rows must never become selected by
    // themselves. It stays on its station as stations come and go before it.
    property alias currentRow: navigatorModel.currentRow
    // The "Groups" strip is active from its click until a row is clicked.
    property bool groupsActive: false
    // The shown row the keyboard is on, -1 before the list is first entered:
    // apart from the editor's station (currentRow), which Return changes.
    property int cursorRow: -1

    width: parent ? parent.width : 600
    height: parent ? parent.height : 1000
    color: canvasColor

    // The project's stations, as the core holds them; a change of one
    // station tells its row alone.
    StationListModel {
        id: listModelDigitalStation
        objectName: "listModelDigitalStation"
        project: appCore ? appCore.project : null
    }

    // currentRow is a row of the whole list; the view shows the rows the
    // search leaves, so its current index is that row's place among them.
    function selectRow(row) {
        currentRow = row
        showCurrentRow()
    }

    function showCurrentRow() {
        stationList.currentIndex = navigatorModel.rowOfSource(currentRow)
    }

    // A click on a shown row: alone, it selects that station and shows it in
    // the editor; with Ctrl or Shift it changes the selection only.
    function rowClicked(shownRow, modifiers) {
        cursorRow = shownRow
        if (modifiers & Qt.ShiftModifier) {
            navigatorModel.extendTo(shownRow, (modifiers & Qt.ControlModifier) !== 0)
        } else if (modifiers & Qt.ControlModifier) {
            navigatorModel.toggle(shownRow)
        } else {
            navigatorModel.selectOnly(shownRow)
            openStation(navigatorModel.sourceRow(shownRow))
        }
    }

    // --- the keyboard in the list -------------------------------------------

    // Into the list: on the row the keyboard was on, else the editor's
    // station, else the first row.
    function enterList() {
        if (cursorRow < 0 || cursorRow >= stationList.count)
            cursorRow = stationList.currentIndex >= 0 ? stationList.currentIndex : (stationList.count > 0 ? 0 : -1)
        focusCursor()
    }

    function focusCursor() {
        if (cursorRow < 0) {
            stationList.forceActiveFocus()
            return
        }
        stationList.positionViewAtIndex(cursorRow, ListView.Contain)
        var row = stationList.itemAtIndex(cursorRow)
        if (row)
            row.forceActiveFocus()
        else
            stationList.forceActiveFocus()
    }

    // Alone, a move selects the row it lands on, as a click does (without
    // opening it); with Shift it extends the selection from the anchor, with
    // Ctrl it moves the keyboard only.
    function moveCursor(to, modifiers) {
        if (stationList.count === 0)
            return
        var from = cursorRow
        to = Math.max(0, Math.min(to, stationList.count - 1))
        cursorRow = to
        if (modifiers & Qt.ShiftModifier) {
            // Nothing selected yet: the selection starts where the keyboard was.
            if (navigatorModel.selectedCount === 0 && from >= 0)
                navigatorModel.toggle(from)
            navigatorModel.extendTo(to, (modifiers & Qt.ControlModifier) !== 0)
        } else if (!(modifiers & Qt.ControlModifier)) {
            navigatorModel.selectOnly(to)
        }
        focusCursor()
    }

    function pageOfRows() {
        return Math.max(1, Math.floor(stationList.height / baseHeight) - 1)
    }

    // Return: the station in the editor; the selection stays as it is.
    function openCursor() {
        if (cursorRow < 0 || cursorRow >= stationList.count)
            return
        var row = cursorRow
        openStation(navigatorModel.sourceRow(row))
        cursorRow = row
        focusCursor()
    }

    // Delete: as "Remove device", on the row the keyboard is on unless
    // several stations are selected.
    function deleteAtCursor() {
        if (cursorRow >= 0 && cursorRow < stationList.count && navigatorModel.selectedCount <= 1
                && navigatorModel.sourceRow(cursorRow) !== currentRow)
            openStation(navigatorModel.sourceRow(cursorRow))
        removeDevice()
        cursorRow = stationList.currentIndex
        focusCursor()
    }

    function listKeyPressed(event) {
        var modifiers = event.modifiers & (Qt.ShiftModifier | Qt.ControlModifier)
        var at = cursorRow >= 0 ? cursorRow : stationList.currentIndex
        switch (event.key) {
        case Qt.Key_Up:
            moveCursor(at < 0 ? 0 : at - 1, modifiers)
            break
        case Qt.Key_Down:
            moveCursor(at + 1, modifiers)
            break
        case Qt.Key_Home:
            moveCursor(0, modifiers)
            break
        case Qt.Key_End:
            moveCursor(stationList.count - 1, modifiers)
            break
        case Qt.Key_PageUp:
            moveCursor(at - pageOfRows(), modifiers)
            break
        case Qt.Key_PageDown:
            moveCursor(Math.max(at, 0) + pageOfRows(), modifiers)
            break
        case Qt.Key_Space:
            if (at < 0)
                at = 0
            if (at >= stationList.count)
                break
            cursorRow = at
            if (modifiers & Qt.ShiftModifier)
                navigatorModel.extendTo(at, (modifiers & Qt.ControlModifier) !== 0)
            else
                navigatorModel.toggle(at)
            focusCursor()
            break
        case Qt.Key_Return:
        case Qt.Key_Enter:
            if (cursorRow < 0)
                cursorRow = at
            openCursor()
            break
        case Qt.Key_Delete:
            deleteAtCursor()
            break
        case Qt.Key_Menu:
            var on = cursorRow >= 0 ? stationList.itemAtIndex(cursorRow) : null
            if (on)
                navigatorMenu.popup(on, 20, baseHeight)
            else
                navigatorMenu.popup(stationList, 20, 0)
            break
        default:
            event.accepted = false
            return
        }
        event.accepted = true
    }

    // The keyboard comes back here when what had it went: to the list, or
    // to "Add device" while there is no station.
    function takeKeyboard() {
        if (stationList.count > 0)
            enterList()
        else
            addDeviceButton.forceActiveFocus()
    }

    function openFirstFound() {
        if (stationList.count === 0)
            return
        if (cursorRow < 0 || cursorRow >= stationList.count)
            cursorRow = 0
        openCursor()
    }

    // What a screen reader says of a row: the station's name, identifier and
    // address, and whether it is the editor's and whether it is selected.
    function rowDescription(row, name, id, selected) {
        var parts = [name, id, navigatorModel.addressAt(row)]
        if (row === stationList.currentIndex)
            parts.push(qsTr("shown in the editor"))
        if (selected)
            parts.push(qsTr("selected"))
        return parts.filter(function(part) { return part !== "" }).join(", ")
    }

    function openAddressRange() {
        var ids = navigatorModel.selectedIds()
        if (ids.length === 0)
            return
        var window = Documents.instantiate(Qt.createComponent("address_range.qml"), subscriberNavigation,
                                           { "ids": ids })
        if (window)
            window.requestActivate()
    }

    // The key table of the station the editor shows (or a template) onto
    // the selected stations.
    function openKeyCopy() {
        if (keyCopyWindow)
            keyCopyWindow.close()
        var window = Documents.instantiate(Qt.createComponent("key_copy.qml"), subscriberNavigation,
                                           { "sourceId": currentRow >= 0 ? cidOf(currentRow) : "",
                                             "sourceName": currentRow >= 0
                                                           ? listModelDigitalStation.nameAt(currentRow) : "",
                                             "ids": navigatorModel.selectedIds() })
        if (!window)
            return
        keyCopyWindow = window
        window.closing.connect(function() { keyCopyWindow = null })
        window.requestActivate()
    }
    // The open copy window follows the selection: its targets can be chosen
    // while it is up.
    property var keyCopyWindow: null
    Connections {
        target: navigatorModel
        function onSelectionChanged() {
            if (subscriberNavigation.keyCopyWindow)
                subscriberNavigation.keyCopyWindow.ids = navigatorModel.selectedIds()
        }
    }

    function fillTemplates() {
        var chosen = templateBox.currentIndex > 0 ? templateBox.currentText : ""
        var names = appCore.keyTables.keyTemplateNames()
        templateBox.model = [qsTr("the model's default keys")].concat(names)
        templateBox.currentIndex = Math.max(0, names.indexOf(chosen) + 1)
    }

    function cidOf(row) {
        return listModelDigitalStation.idAt(row)
    }

    // The names and addresses of new stations go on from the project's own
    // (a project opened, or made anew, or the navigator made anew).
    function continueNumbering() {
        if (!appCore)
            return
        var n = appCore.addresses.newStationNumbering(modelComboBox.model)
        counterKVT16 = n.counters[0]
        counterKVT16N = n.counters[1]
        counterKVT32 = n.counters[2]
        counterRM1 = n.counters[3]
        ip1 = n.ip1
        ip2 = n.ip2
        ip3 = n.ip3
        counterIpStation = n.nextHost
    }

    // What a language switch keeps of the navigator made before it.
    function keptState() {
        return { "template": templateBox.currentIndex > 0 ? templateBox.currentText : "",
                 "selection": navigatorModel.selectedIds(),
                 "counters": [counterKVT16, counterKVT16N, counterKVT32, counterRM1],
                 "ip": [ip1, ip2, ip3, counterIpStation] }
    }
    function restoreState(state) {
        if (!state)
            return
        var names = appCore.keyTables.keyTemplateNames()
        templateBox.currentIndex = Math.max(0, names.indexOf(state.template) + 1)
        navigatorModel.selectIds(state.selection)
        counterKVT16 = state.counters[0]
        counterKVT16N = state.counters[1]
        counterKVT32 = state.counters[2]
        counterRM1 = state.counters[3]
        ip1 = state.ip[0]
        ip2 = state.ip[1]
        ip3 = state.ip[2]
        counterIpStation = state.ip[3]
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
        var id = appCore.protocol.stationIdentifier(counterDigitalStation)
        var ip = ip1 + "." + ip2 + "." + ip3 + "." + counterIpStation
        var name = nextStationName()
        counterDigitalStation++
        counterIpStation++
        appCore.keyTables.saveStationWithKeyTemplate(name, id, ip,
                                                     templateBox.currentIndex > 0 ? templateBox.currentText : "")
        // The list has the new station's row from the core. The core announced
        // the new keys to the editor; showing the selected station again
        // replaces those rows. The new station stays unselected.
        if (currentRow >= 0)
            appCore.sendCurrentIndexOfDigitalStation(currentRow, cidOf(currentRow))
        selectRow(currentRow)
    }

    // With several stations selected, those (after a question), as one undo
    // step; else the station the editor shows. The core removes the first
    // station with the row's identifier, and the list follows it.
    function removeDevice() {
        var ids = navigatorModel.selectedIds()
        if (ids.length > 1) {
            removeQuestion.ask(qsTr("Remove %n stations?", "", ids.length), qsTr("Remove"),
                               function() { removeStations(ids) })
            return
        }
        if (currentRow < 0)
            return
        var removed = currentRow
        appCore.deleteStation(cidOf(removed))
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

    function removeStations(ids) {
        var current = currentRow
        // The rows that go above the current one: for each identifier its
        // first rows, as the core takes the first stations.
        var left = {}
        for (var i = 0; i < ids.length; ++i)
            left[ids[i]] = (left[ids[i]] || 0) + 1
        var before = 0
        for (var r = 0; r < current; ++r) {
            var id = cidOf(r)
            if (left[id] > 0) {
                left[id]--
                ++before
            }
        }
        if (navigatorModel.removeStations(ids) === 0)
            return
        if (current < 0) {
            selectRow(-1)
            return
        }
        if (listModelDigitalStation.count === 0) {
            selectRow(-1)
            appCore.clearVisibleSubsriber()
            return
        }
        // The list kept the current station where it now is; gone, the one
        // that took its place is shown.
        var currentGone = currentRow < 0
        selectRow(currentGone ? Math.min(current - before, listModelDigitalStation.count - 1) : currentRow)
        if (currentGone || before > 0)
            appCore.sendCurrentIndexOfDigitalStation(currentRow, cidOf(currentRow))
    }

    ConfirmDialog {
        id: removeQuestion
        objectName: "removeStationsQuestion"
    }

    function openStation(row) {
        // Taking the focus ends an edit still open in the station editor, so
        // that it reaches the core before another station is shown.
        stationList.forceActiveFocus()
        if (row < 0 || row >= listModelDigitalStation.count)
            return
        groupsActive = false
        selectRow(row)
        appCore.sendCurrentIndexOfDigitalStation(row, cidOf(row))
    }

    // A finding of the verification window asks for its station: the row of
    // that station (the one at its position when several share the
    // identifier) is selected as a click selects it.
    function showStation(index, id) {
        var row = listModelDigitalStation.find("cidName", id, index)
        if (row < 0)
            return
        // A station the search hides is shown with the search cleared.
        if (navigatorModel.rowOfSource(row) < 0)
            searchField.text = ""
        navigatorModel.selectOnly(navigatorModel.rowOfSource(row))
        openStation(row)
        stationList.positionViewAtIndex(navigatorModel.rowOfSource(row), ListView.Contain)
    }

    function openGroups() {
        groupsStrip.forceActiveFocus()
        groupsActive = true
        selectRow(-1)
        navigatorModel.clearSelection()
        appCore.enableVisibleGroups()
    }


    Connections {
        target: appCore

        function onNextIp(num1, num2, num3, num4) {
            ip1 = num1
            ip2 = num2
            ip3 = num3
            counterIpStation = num4 + 1
        }
        // The rows are the core's; a list emptied or refilled has no
        // selection afterwards.
        function onClearListOfStations() { selectRow(-1) }
        function onSendClearAllListOfStations() { selectRow(-1) }
        function onGetCurrentPositionListOfStation() { currentPosition = currentRow }
        function onRestoreCurrentPositionListOfStation() { selectRow(currentPosition) }
        function onGetStartVerificationStation() {
            if (currentRow >= 0)
                appCore.startVerificationStation(cidOf(currentRow))
        }
        function onSetCounterDigitalStation(idSetStaion) { counterDigitalStation = idSetStaion + 1 }
    }

    Connections {
        target: appCore ? appCore.project : null
        function onShowStationRequested(indexOfStation, nameOfStation) { showStation(indexOfStation, nameOfStation) }
        function onShowGroupRequested(indexOfGroup, nameOfGroup) { openGroups() }
        function onReplaced() { Qt.callLater(continueNumbering) }
    }

    Connections {
        target: appCore ? appCore.history : null
        // After an undo or redo (whose rows the list has from the core): the
        // station the editor now shows, or the groups editor.
        function onHistoryStationShown(indexOfStation, nameOfStation, uidOfKey) {
            groupsActive = false
            selectRow(indexOfStation)
            var shown = navigatorModel.rowOfSource(currentRow)
            if (shown >= 0)
                stationList.positionViewAtIndex(shown, ListView.Contain)
        }
        function onHistoryGroupShown(indexOfGroup) {
            groupsActive = true
            selectRow(-1)
        }
    }

    Connections {
        target: appCore ? appCore.keyTables : null
        // From the station editor's key table: its station's keys onto the
        // selected stations (the editor shows the current row's station).
        function onKeyTableCopyRequested(nameOfStation) { openKeyCopy() }
    }

    Connections {
        target: appCore ? appCore.addresses : null
        // The editor shows the new address of its station.
        function onStationAddressesChanged(ids) {
            if (currentRow >= 0 && ids.indexOf(cidOf(currentRow)) >= 0)
                appCore.sendCurrentIndexOfDigitalStation(currentRow, cidOf(currentRow))
        }
    }

    // What the list shows: the stations the search leaves, and which of them
    // are selected.
    NavigatorModel {
        id: navigatorModel
        objectName: "navigatorModel"
        project: appCore ? appCore.project : null
        sourceModel: listModelDigitalStation
        searchText: searchField.text
        onCountsChanged: subscriberNavigation.showCurrentRow()
        onCurrentRowChanged: subscriberNavigation.showCurrentRow()
    }

    Shortcut {
        sequence: StandardKey.Find
        onActivated: searchField.forceActiveFocus()
    }

    Button {
        id: addDeviceButton
        objectName: "addDeviceButton"
        width: 160
        height: baseHeight
        text: qsTr("Add device")
        font.family: Theme.fontFamily
        font.pointSize: Theme.largePointSize
        onClicked: addDevice()
    }

    ChoiceBox {
        id: modelComboBox
        objectName: "modelComboBox"
        anchors.left: addDeviceButton.right
        anchors.leftMargin: 5
        width: 150
        height: baseHeight
        font.family: Theme.fontFamily
        font.pointSize: Theme.largePointSize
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
        font.family: Theme.fontFamily
        font.pointSize: Theme.largePointSize
        onClicked: removeDevice()
    }

    // The keys "Add device" gives a new station: its model's, or a template's.
    Row {
        id: templateRow
        anchors.top: addDeviceButton.bottom
        anchors.topMargin: 4
        x: 5
        height: 36
        spacing: 8
        Label {
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Keys of a new device:")
            font.family: Theme.fontFamily
            font.pointSize: Theme.pointSize
        }
        ComboBox {
            id: templateBox
            objectName: "templateBox"
            width: 330
            height: 36
            font.family: Theme.fontFamily
            font.pointSize: Theme.pointSize
            Component.onCompleted: fillTemplates()
            Connections {
                target: appCore ? appCore.keyTables : null
                function onKeyTemplatesChanged() { fillTemplates() }
            }
        }
    }

    Rectangle {
        id: groupsStrip
        objectName: "groupsStrip"
        anchors.top: templateRow.bottom
        width: parent.width
        height: baseHeight
        color: groupsActive ? defaultColor : canvasColor
        activeFocusOnTab: true
        Keys.onSpacePressed: openGroups()
        Keys.onReturnPressed: openGroups()
        Keys.onEnterPressed: openGroups()
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("Groups")
        Accessible.description: qsTr("Shows the groups editor")
        Accessible.focusable: true
        Accessible.onPressAction: openGroups()

        FocusRing { shown: groupsStrip.activeFocus }

        Text {
            anchors.fill: parent
            anchors.margins: 5
            verticalAlignment: Text.AlignVCenter
            text: qsTr("Groups")
            color: Theme.stripTextColor
            font.bold: true
            font.family: Theme.fontFamily
            font.pointSize: Theme.largePointSize
        }
        MouseArea {
            anchors.fill: parent
            onClicked: openGroups()
        }
    }

    TextField {
        id: searchField
        objectName: "searchField"
        anchors.top: groupsStrip.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 5
        anchors.rightMargin: 5
        height: 36
        rightPadding: clearSearch.width + 4
        selectByMouse: true
        font.family: Theme.fontFamily
        font.pointSize: Theme.pointSize
        placeholderText: qsTr("Search by name, identifier or address")
        Accessible.name: qsTr("Search stations")
        Accessible.searchEdit: true
        Keys.onEscapePressed: text = ""
        // Down goes into the list; Return opens the first station found.
        Keys.onDownPressed: enterList()
        Keys.onReturnPressed: openFirstFound()
        Keys.onEnterPressed: openFirstFound()

        ToolButton {
            id: clearSearch
            objectName: "clearSearchButton"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: 32
            height: parent.height - 4
            visible: searchField.text !== ""
            text: "\u2715"
            onClicked: searchField.text = ""
        }
    }

    // How many stations are shown and selected, and the work on the selected.
    Item {
        id: selectionStrip
        anchors.top: searchField.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 5
        anchors.rightMargin: 5
        height: 34

        Label {
            objectName: "searchCount"
            anchors.left: parent.left
            anchors.right: keyCopyButton.left
            anchors.verticalCenter: parent.verticalCenter
            elide: Text.ElideRight
            color: Theme.secondaryTextColor
            font.family: Theme.fontFamily
            font.pointSize: Theme.pointSize
            text: (navigatorModel.searchText.trim() !== ""
                   ? qsTr("Shown: %1 of %2").arg(navigatorModel.shownCount).arg(navigatorModel.totalCount)
                   : qsTr("Stations: %1").arg(navigatorModel.totalCount))
                  + (navigatorModel.selectedCount > 0 ? ", " + qsTr("selected: %n", "", navigatorModel.selectedCount)
                                                      : "")
        }
        Button {
            id: keyCopyButton
            objectName: "keyCopyButton"
            anchors.right: addressesButton.left
            anchors.rightMargin: 5
            anchors.verticalCenter: parent.verticalCenter
            height: 32
            enabled: navigatorModel.selectedCount > 0
            text: qsTr("Keys…")
            font.family: Theme.fontFamily
            font.pointSize: Theme.pointSize
            onClicked: openKeyCopy()
            Accessible.description: keysTip
            readonly property string keysTip: qsTr("Copies a key table to the selected stations") + (rusTrans ? rusTrans.emptyString : "")
            ToolTip.visible: hovered
            ToolTip.delay: 600
            ToolTip.text: keysTip
        }
        Button {
            id: addressesButton
            objectName: "addressesButton"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            height: 32
            enabled: navigatorModel.selectedCount > 0
            text: qsTr("Addresses…")
            font.family: Theme.fontFamily
            font.pointSize: Theme.pointSize
            onClicked: openAddressRange()
            Accessible.description: addressesTip
            readonly property string addressesTip: qsTr("Gives the selected stations addresses from a range") + (rusTrans ? rusTrans.emptyString : "")
            ToolTip.visible: hovered
            ToolTip.delay: 600
            ToolTip.text: addressesTip
        }
    }

    FitMenu {
        id: navigatorMenu
        objectName: "navigatorMenu"
        font.family: Theme.fontFamily
        font.pointSize: Theme.pointSize
        // As wide as its longest entry, in either language.
        width: {
            var widest = 0
            for (var i = 0; i < count; ++i) {
                var entry = itemAt(i)
                if (entry)
                    widest = Math.max(widest, entry.implicitWidth)
            }
            return Math.max(implicitWidth, widest + leftPadding + rightPadding)
        }
        MenuItem {
            objectName: "selectAllEntry"
            text: qsTr("Select all")
            onTriggered: navigatorModel.selectAll()
        }
        MenuItem {
            objectName: "clearSelectionEntry"
            text: qsTr("Clear selection")
            enabled: navigatorModel.selectedCount > 0
            onTriggered: navigatorModel.clearSelection()
        }
        MenuSeparator {}
        // The order of the rows; the project keeps its own order.
        MenuItem {
            objectName: "projectOrderEntry"
            text: qsTr("In project order")
            checkable: true
            checked: navigatorModel.sortOrder === NavigatorModel.ProjectOrder
            onTriggered: navigatorModel.sortOrder = NavigatorModel.ProjectOrder
        }
        MenuItem {
            objectName: "sortByNameEntry"
            text: qsTr("Sorted by name")
            checkable: true
            checked: navigatorModel.sortOrder === NavigatorModel.ByName
            onTriggered: navigatorModel.sortOrder = NavigatorModel.ByName
        }
        MenuItem {
            objectName: "sortByIdentifierEntry"
            text: qsTr("Sorted by identifier")
            checkable: true
            checked: navigatorModel.sortOrder === NavigatorModel.ByIdentifier
            onTriggered: navigatorModel.sortOrder = NavigatorModel.ByIdentifier
        }
        MenuSeparator {}
        MenuItem {
            objectName: "addressesEntry"
            text: qsTr("Addresses of the selected…")
            enabled: navigatorModel.selectedCount > 0
            onTriggered: openAddressRange()
        }
        MenuItem {
            objectName: "keyCopyEntry"
            text: qsTr("Copy key table to the selected…")
            enabled: navigatorModel.selectedCount > 0
            onTriggered: openKeyCopy()
        }
    }

    ListView {
        id: stationList
        objectName: "stationList"
        anchors.top: selectionStrip.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        model: navigatorModel
        currentIndex: -1
        boundsBehavior: Flickable.StopAtBounds
        highlightMoveDuration: 100
        highlightMoveVelocity: -1
        // One stop of the Tab chain; inside it the keys move (listKeyPressed).
        activeFocusOnTab: true
        Keys.onPressed: listKeyPressed(event)
        // The view keeps the last row that had the keyboard, maybe another
        // row by now: the keyboard comes in on the cursor's row.
        onActiveFocusChanged: {
            if (activeFocus && (cursorRow < 0 || Window.activeFocusItem !== stationList.itemAtIndex(cursorRow)))
                enterList()
        }
        Accessible.role: Accessible.List
        Accessible.name: qsTr("Stations")
        Accessible.description: stationList.count === 0 ? qsTr("No stations") : ""
        // As wide as the row's texts when a long name reaches past the row.
        // The list sizes the highlight to the 300 px row: the mark inside
        // keeps its own width.
        // The editor's station: filled while it is among the selected (a
        // plain click), only framed once Ctrl+click has taken it out or
        // the selection was cleared, so that what is marked is always what
        // the work on the selected takes.
        highlight: Item {
            Rectangle {
                objectName: "selectionMark"
                readonly property bool inSelection: stationList.currentItem !== null
                                                    && stationList.currentItem.selected
                width: stationList.currentItem ? stationList.currentItem.markWidth : parent.width
                height: parent.height
                color: inSelection ? defaultColor : "transparent"
                border.color: defaultColor
                border.width: inSelection ? 0 : 3
            }
        }
        ScrollBar.vertical: ListScrollBar {
            objectName: "stationListScrollBar"
        }

        // A right click beside the rows opens the menu too.
        MouseArea {
            width: stationList.width
            height: Math.max(stationList.height, stationList.contentHeight)
            z: -1
            acceptedButtons: Qt.RightButton
            onClicked: navigatorMenu.popup()
        }

        delegate: Item {
            id: stationRow
            objectName: "stationRow" + index
            // Also marked when it is not the editor's station.
            readonly property bool selected: model.selected
            Accessible.role: Accessible.ListItem
            Accessible.name: rowDescription(index, model.name, model.cidName, selected)
            Accessible.selectable: true
            Accessible.selected: selected
            Accessible.focusable: true
            Accessible.focused: activeFocus
            x: 5
            width: 300
            height: baseHeight
            // The marks and the click area cover the texts, also those of a
            // long name that reach past the row.
            readonly property real markWidth: Math.max(width, rowTexts.implicitWidth + 10)

            Rectangle {
                x: -5
                width: parent.markWidth
                height: parent.height
                visible: parent.selected && index !== stationList.currentIndex
                color: Theme.multiSelectionColor
            }
            // The row the keyboard is on.
            Item {
                x: -5
                width: parent.markWidth
                height: parent.height
                FocusRing { objectName: "stationRowFocus"; shown: stationRow.activeFocus }
            }

            Row {
                id: rowTexts
                anchors.verticalCenter: parent.verticalCenter
                spacing: 10
                Text {
                    objectName: "stationRowName"
                    // A long name keeps its beginning and its end, where
                    // names of one site differ ("Hall 3 … desk 12"), and
                    // leaves the identifier in view.
                    width: Math.min(implicitWidth, 330)
                    elide: Text.ElideMiddle
                    text: model.name
                    font.family: Theme.fontFamily
                    font.pointSize: Theme.largePointSize
                }
                Text {
                    text: ".  .  .  .  ."
                    font.family: Theme.fontFamily
                    font.pointSize: Theme.largePointSize
                }
                Text {
                    objectName: "stationRowId"
                    text: model.cidName
                    font.family: Theme.fontFamily
                    font.pointSize: Theme.largePointSize
                }
            }
            MouseArea {
                width: parent.markWidth - 5
                height: parent.height
                acceptedButtons: Qt.LeftButton | Qt.RightButton
                onClicked: {
                    if (mouse.button === Qt.RightButton)
                        navigatorMenu.popup()
                    else
                        rowClicked(index, mouse.modifiers)
                }
            }
        }
    }
}
