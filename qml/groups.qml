import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Window 2.15

import "components"

// The groups editor: the group calls with their identifiers and names, the
// members of the selected group and the stations that could still join it.
// Every change goes to the core at once; the core owns the groups and says
// what the two member lists hold.
Rectangle {
    id: groups
    objectName: "groups"

    // Number of the next new group.
    property int counter: 0
    property int baseHeight: 40

    // The selection of each list, -1 for none.
    property int groupRow: -1
    // The identifier of the group last selected: an undo or redo with no
    // group of its own selects it again, where it is still there.
    property string keptGroup: ""
    property int includedRow: -1
    property int possibleRow: -1
    // A station was edited while the member lists were hidden: they are
    // asked for again when the editor is shown.
    property bool membersStale: false

    // The narrow layout (a window under 1780 pixels): the overview above the
    // members, each as wide as the editor.
    readonly property bool compact: parent !== null && parent.compact === true

    width: compact ? parent.width : 1260
    height: compact ? membersPanel.y + membersPanel.height : 600
    color: Theme.canvasColor
    visible: false

    RefillListModel {
        id: listModelGroups
        objectName: "listModelGroups"
        identityRoles: ["name", "ident"]
    }
    RefillListModel {
        id: listModelIncluded
        objectName: "listModelIncluded"
        identityRoles: ["nameOfStation", "identOfStation"]
    }
    RefillListModel {
        id: listModelPossible
        objectName: "listModelPossible"
        identityRoles: ["nameOfStation", "identOfStation"]
    }

    function endRefills() {
        listModelGroups.endRefill()
        listModelIncluded.endRefill()
        listModelPossible.endRefill()
    }

    // Moves a list's selection: the old row's border back to 1, the new
    // row's to 2. Returns the new selection (-1 when the row is not there).
    function moveSelection(model, from, to) {
        if (from >= 0 && from < model.count)
            model.setRole(from, "borderSize", 1)
        if (to < 0 || to >= model.count)
            return -1
        model.setRole(to, "borderSize", 2)
        return to
    }

    function groupName() {
        return groupRow >= 0 && groupRow < listModelGroups.count ? listModelGroups.get(groupRow).name : ""
    }

    function clearMembers() {
        listModelIncluded.empty()
        listModelPossible.empty()
        includedRow = -1
        possibleRow = -1
    }

    function isGroupUsed(name, ident) {
        var rows = listModelGroups.shown
        for (var i = 0; i < rows.length; ++i) {
            if (rows[i].name === name || rows[i].ident === ident)
                return true
        }
        return false
    }

    // "+": a new group named and numbered from the counter. A number whose
    // name or identifier a group already has is passed over, so that names
    // stay unique and the core's look-ups by name find the right group.
    function addGroup() {
        endRefills()
        var name = qsTr("Group call") + " " + counter
        var ident = appCore.protocol.groupIdentifier(counter)
        while (isGroupUsed(name, ident)) {
            counter++
            name = qsTr("Group call") + " " + counter
            ident = appCore.protocol.groupIdentifier(counter)
        }
        listModelGroups.add({ "name": name, "ident": ident, "borderSize": 1 })
        appCore.createGroup(name, ident)
        counter++
    }

    function removeGroup() {
        endRefills()
        if (listModelGroups.count === 0 || groupRow < 0)
            return
        var removed = groupRow
        listModelGroups.setRole(removed, "borderSize", 1)
        appCore.deleteGroup(listModelGroups.get(removed).name)
        listModelGroups.removeRows(removed, 1)
        groupRow = -1
        if (listModelGroups.count === 0) {
            // No group is left whose members could be shown.
            keptGroup = ""
            clearMembers()
            return
        }
        groupRow = moveSelection(listModelGroups, -1, Math.max(removed - 1, 0))
        keptGroup = listModelGroups.shown[groupRow].ident
        appCore.updateViewListOfGroups(groupName())
    }

    function pressGroup(row) {
        endRefills()
        if (row < 0 || row >= listModelGroups.count)
            return
        if (groupRow >= 0 && groupRow < listModelGroups.count)
            listModelGroups.setRole(groupRow, "borderSize", 1)
        appCore.updateViewListOfGroups(listModelGroups.get(row).name)
        endRefills()
        groupRow = moveSelection(listModelGroups, -1, row)
        keptGroup = listModelGroups.shown[row].ident
    }

    // After an undo or redo: the group the step changed, or with none (-1)
    // the group selected before, where it is still there.
    function showHistoryGroup(index) {
        endRefills()
        var row = index
        for (var i = 0; row < 0 && i < listModelGroups.shown.length; ++i) {
            if (listModelGroups.shown[i].ident === keptGroup)
                row = i
        }
        if (row < 0 || row >= listModelGroups.count) {
            if (groupRow >= 0 && groupRow < listModelGroups.count)
                listModelGroups.setRole(groupRow, "borderSize", 1)
            groupRow = -1
            clearMembers()
            return
        }
        pressGroup(row)
        groupList.positionViewAtIndex(row, ListView.Contain)
    }

    // A finding of the verification window asks for its group: the one at its
    // position, or else the first with its identifier.
    function showGroup(index, ident) {
        endRefills()
        var row = index >= 0 && index < listModelGroups.count && listModelGroups.get(index).ident === ident ? index : -1
        for (var i = 0; row < 0 && i < listModelGroups.count; ++i)
            if (listModelGroups.get(i).ident === ident)
                row = i
        if (row >= 0)
            pressGroup(row)
    }

    // Keystroke by keystroke; the core answers with the value it keeps.
    function editIdent(row, text) {
        if (row >= 0 && row < listModelGroups.count)
            appCore.upgradeListOfGroupsIdent(row, text)
    }
    function editName(row, text) {
        if (row >= 0 && row < listModelGroups.count)
            appCore.upgradeListOfGroupsName(row, text)
    }

    // The core's answer: the cell shows the value the group holds, also
    // when that is the value the cell showed before the keystroke.
    function showGroupValue(row, role, value) {
        listModelGroups.endRefill()
        if (row < 0 || row >= listModelGroups.count)
            return
        listModelGroups.setRole(row, role, value)
        var item = groupList.itemAtIndex(row)
        if (item)
            item.resync()
    }

    function addMember() {
        endRefills()
        if (possibleRow < 0 || groupRow < 0 || listModelPossible.count === 0)
            return
        var position = possibleRow
        listModelPossible.setRole(position, "borderSize", 1)
        appCore.addNewStationToGroup(groupName(), listModelPossible.get(position).identOfStation)
        endRefills()
        possibleRow = moveSelection(listModelPossible, -1, Math.max(position - 1, 0))
    }

    function removeMember() {
        endRefills()
        if (includedRow < 0 || groupRow < 0 || listModelIncluded.count === 0)
            return
        var position = includedRow
        listModelIncluded.setRole(position, "borderSize", 1)
        appCore.deleteStationFromGroup(groupName(), listModelIncluded.get(position).identOfStation)
        endRefills()
        includedRow = moveSelection(listModelIncluded, -1, Math.max(position - 1, 0))
    }

    // --- the keyboard ----------------------------------------------------------------
    // The group list is a table of two columns (identifier, name) in which
    // the keys move the selection and start and end edits as in the key
    // table; the member lists are lists whose row Return (or Space) adds to
    // the group or takes out of it, as "<-- Add" and "--> Delete" do.
    property int groupColumn: 0

    function selectGroupCell(row, column) {
        endRefills()
        if (listModelGroups.count === 0) {
            groupList.forceActiveFocus()
            return
        }
        row = Math.max(0, Math.min(row, listModelGroups.count - 1))
        groupColumn = Math.max(0, Math.min(column, 1))
        if (row !== groupRow)
            pressGroup(row)
        groupList.positionViewAtIndex(row, ListView.Contain)
        var item = groupList.itemAtIndex(row)
        if (item)
            item.cellAt(groupColumn).forceActiveFocus()
        else
            groupList.forceActiveFocus()
    }

    function leaveFrom(view, forward) {
        var next = view.nextItemInFocusChain(forward)
        if (next)
            next.forceActiveFocus()
    }

    function groupTab(row, column, forward) {
        var at = row * 2 + column + (forward ? 1 : -1)
        if (at < 0 || at >= listModelGroups.count * 2)
            leaveFrom(groupList, forward)
        else
            selectGroupCell(Math.floor(at / 2), at % 2)
    }

    function groupKeyPressed(event) {
        endRefills()
        var row = groupRow >= 0 ? groupRow : 0
        var page = Math.max(1, Math.floor(groupList.height / 39) - 1)
        var modifiers = event.modifiers
        switch (event.key) {
        case Qt.Key_Up: selectGroupCell(row - 1, groupColumn); break
        case Qt.Key_Down: selectGroupCell(row + 1, groupColumn); break
        case Qt.Key_PageUp: selectGroupCell(row - page, groupColumn); break
        case Qt.Key_PageDown: selectGroupCell(row + page, groupColumn); break
        case Qt.Key_Home: selectGroupCell(modifiers & Qt.ControlModifier ? 0 : row, 0); break
        case Qt.Key_End:
            selectGroupCell(modifiers & Qt.ControlModifier ? listModelGroups.count - 1 : row, 1)
            break
        case Qt.Key_Left: selectGroupCell(row, groupColumn - 1); break
        case Qt.Key_Right: selectGroupCell(row, groupColumn + 1); break
        case Qt.Key_Tab:
        case Qt.Key_Backtab:
            var forward = event.key === Qt.Key_Tab && !(modifiers & Qt.ShiftModifier)
            if ((modifiers & Qt.ControlModifier) || listModelGroups.count === 0)
                leaveFrom(groupList, forward)
            else
                groupTab(row, groupColumn, forward)
            break
        case Qt.Key_Return:
        case Qt.Key_Enter:
        case Qt.Key_F2:
            var item = groupList.itemAtIndex(row)
            if (item)
                item.cellAt(groupColumn).startEditing()
            break
        default:
            var typed = event.text
            if (listModelGroups.count > 0 && typed.length === 1 && typed.charCodeAt(0) >= 32
                    && typed.charCodeAt(0) !== 127
                    && !(modifiers & (Qt.ControlModifier | Qt.AltModifier | Qt.MetaModifier))) {
                var target = groupList.itemAtIndex(row)
                if (target && target.cellAt(groupColumn).startEditing(typed))
                    break
            }
            event.accepted = false
            return
        }
        event.accepted = true
    }

    function groupEditLeft(row, column, key, modifiers) {
        switch (key) {
        case Qt.Key_Return:
        case Qt.Key_Enter:
        case Qt.Key_Down: selectGroupCell(Math.min(row + 1, listModelGroups.count - 1), column); break
        case Qt.Key_Up: selectGroupCell(row - 1, column); break
        case Qt.Key_Tab: groupTab(row, column, !(modifiers & Qt.ShiftModifier)); break
        case Qt.Key_Backtab: groupTab(row, column, false); break
        default: selectGroupCell(row, column)
        }
    }

    // A member list's keys: its selection moves; Return and Space act on the
    // row (add, or take out), as does Delete in the included list.
    function memberKeyPressed(event, list, included) {
        endRefills()
        var model = included ? listModelIncluded : listModelPossible
        var selected = included ? includedRow : possibleRow
        var page = Math.max(1, Math.floor(list.view.height / 39) - 1)
        var to = -2
        switch (event.key) {
        case Qt.Key_Up: to = selected - 1; break
        case Qt.Key_Down: to = selected + 1; break
        case Qt.Key_PageUp: to = selected - page; break
        case Qt.Key_PageDown: to = selected + page; break
        case Qt.Key_Home: to = 0; break
        case Qt.Key_End: to = model.count - 1; break
        case Qt.Key_Return:
        case Qt.Key_Enter:
        case Qt.Key_Space:
            if (included)
                removeMember()
            else
                addMember()
            break
        case Qt.Key_Delete:
            if (!included) {
                event.accepted = false
                return
            }
            removeMember()
            break
        default:
            event.accepted = false
            return
        }
        if (to !== -2 && model.count > 0) {
            to = Math.max(0, Math.min(to, model.count - 1))
            if (included)
                includedRow = moveSelection(model, includedRow, to)
            else
                possibleRow = moveSelection(model, possibleRow, to)
            list.view.positionViewAtIndex(to, ListView.Contain)
        }
        event.accepted = true
    }

    // Into a member list: on its selected row, else the first.
    function enterMembers(included) {
        endRefills()
        var model = included ? listModelIncluded : listModelPossible
        if (model.count === 0)
            return
        if (included && includedRow < 0)
            includedRow = moveSelection(model, -1, 0)
        else if (!included && possibleRow < 0)
            possibleRow = moveSelection(model, -1, 0)
    }

    function markMember(row, colour) {
        listModelPossible.endRefill()
        if (row >= 0 && row < listModelIncluded.count)
            listModelIncluded.setRole(row, "isColor", colour)
    }

    Connections {
        target: appCore

        function onSendVisibleGroups(stateOnVisible) {
            groups.visible = stateOnVisible
            if (stateOnVisible && membersStale) {
                membersStale = false
                endRefills()
                if (groupRow >= 0 && groupRow < listModelGroups.count) {
                    appCore.updateViewListOfGroups(groupName())
                    endRefills()
                }
            }
        }
        function onSendClearAllListOfGroups() {
            endRefills()
            // A refill replaces the groups: no group is selected afterwards,
            // so no members are shown.
            groupRow = -1
            clearMembers()
            listModelGroups.beginRefill()
        }
        function onSendUpdateListOfGroupsFromFile(nameOfGroup, nameOfId) {
            listModelGroups.put({ "name": nameOfGroup, "ident": nameOfId, "borderSize": 1 })
        }
        function onClearListOfGroups() {
            listModelGroups.empty()
            groupRow = -1
            keptGroup = ""
            clearMembers()
        }
        function onSendIndexCorrectDataIdentListOfGroups(index, dataIdent) { showGroupValue(index, "ident", dataIdent) }
        function onSendIndexCorrectDataNameListOfGroups(index, dataName) { showGroupValue(index, "name", dataName) }
        function onSendClearListOfStations() {
            endRefills()
            includedRow = -1
            listModelIncluded.beginRefill()
        }
        function onSendUpdateListOfStations(nameOfStation, nameOfId) {
            listModelIncluded.put({ "nameOfStation": nameOfStation, "identOfStation": nameOfId, "borderSize": 1,
                                    "isColor": Theme.okColor })
        }
        function onSendNumberOfErrorIndex(numberOfErrorIndex) { markMember(numberOfErrorIndex, Theme.badColor) }
        function onSendNumberOfCorrectIndex(numberOfCorrectIndex) { markMember(numberOfCorrectIndex, Theme.okColor) }
        function onSendClearListOfParts() {
            listModelIncluded.endRefill()
            listModelPossible.endRefill()
            possibleRow = -1
            listModelPossible.beginRefill()
        }
        function onSendListOfStations(nameOfStation, nameOfId) {
            listModelPossible.put({ "nameOfStation": nameOfStation, "identOfStation": nameOfId, "borderSize": 1 })
        }
        function onSetCounterGroup(idSetStaion) {
            listModelGroups.endRefill()
            counter = idSetStaion + 1
        }
    }

    Connections {
        target: appCore ? appCore.project : null
        function onStationChanged(indexOfStation, previousId, nameOfStation, nameOfId, ipOfStation) {
            if (groupRow < 0)
                return
            if (groups.visible) {
                endRefills()
                appCore.updateViewListOfGroups(groupName())
                endRefills()
            } else {
                membersStale = true
            }
        }
        function onShowGroupRequested(indexOfGroup, nameOfGroup) { showGroup(indexOfGroup, nameOfGroup) }
    }

    Connections {
        target: appCore ? appCore.history : null
        function onHistoryGroupShown(indexOfGroup) { showHistoryGroup(indexOfGroup) }
    }

    // --- cells ---------------------------------------------------------------------

    component PanelLabel: Text {
        height: baseHeight
        verticalAlignment: Text.AlignVCenter
        font.family: Theme.fontFamily
        font.pointSize: Theme.largePointSize
        font.bold: true
    }

    // A read-only cell of a member row.
    component TextCell: Rectangle {
        property alias text: label.text
        property alias textColor: label.color
        height: baseHeight
        color: Theme.panelColor
        border.color: Theme.okColor
        Text {
            id: label
            anchors.fill: parent
            anchors.leftMargin: 5
            anchors.rightMargin: 5
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            textFormat: Text.PlainText
            font.pointSize: Theme.pointSize
            Accessible.ignored: true
        }
    }

    // A list of members: a title, a header and the rows.
    component MemberList: Item {
        id: memberList
        property alias title: titleText.text
        property alias rows: view.model
        property alias view: view
        property string rowName: ""
        property bool coloured: false
        // The row the list's selection is on, for its ring.
        property int selectedRow: -1
        // What Return does on a row, for a screen reader.
        property string action: ""
        signal keyPressed(var event)
        signal entered()
        // Header and rows alike leave room for the scroll bar when it shows.
        readonly property real cellWidth: (view.width - (memberScrollBar.visible ? memberScrollBar.width : 0) + 1) / 2
        signal rowClicked(int row)

        PanelLabel {
            id: titleText
            height: 30
            font.pointSize: Theme.pointSize
        }
        Row {
            id: header
            y: titleText.height
            spacing: -1
            HeaderCell { width: memberList.cellWidth; text: qsTr("Identifier") }
            HeaderCell { width: memberList.cellWidth; text: qsTr("Name") }
        }
        ListView {
            id: view
            y: header.y + header.height - 1
            width: parent.width
            height: parent.height - y
            clip: true
            spacing: -1
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ListScrollBar { id: memberScrollBar }
            activeFocusOnTab: true
            Keys.onPressed: memberList.keyPressed(event)
            onActiveFocusChanged: if (activeFocus) memberList.entered()
            Accessible.role: Accessible.List
            Accessible.name: memberList.title
            Accessible.description: memberList.action

            delegate: Item {
                objectName: memberList.rowName + index
                width: view.width
                height: baseHeight
                Accessible.role: Accessible.ListItem
                Accessible.name: model.identOfStation + ", " + model.nameOfStation
                                 + (memberList.coloured && model.isColor === Theme.badColor
                                    ? ", " + qsTr("no longer matches a station of the project") : "")
                Accessible.selectable: true
                Accessible.selected: index === memberList.selectedRow
                TextCell {
                    width: memberList.cellWidth
                    text: model.identOfStation
                    textColor: memberList.coloured ? model.isColor : Theme.okColor
                    border.width: model.borderSize
                }
                TextCell {
                    x: memberList.cellWidth - 1
                    width: memberList.cellWidth
                    text: model.nameOfStation
                    textColor: memberList.coloured ? model.isColor : Theme.okColor
                    border.width: model.borderSize
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: memberList.rowClicked(index)
                }
                FocusRing { shown: view.activeFocus && index === memberList.selectedRow }
            }
        }
    }

    // --- layout ----------------------------------------------------------------------

    Rectangle {
        id: strip
        width: parent.width
        height: compact ? 40 : 80
        color: Theme.canvasColor
        PanelLabel {
            x: 10
            height: parent.height
            text: qsTr("Group calls")
            color: Theme.titleColor
        }
    }

    Rectangle {
        id: overviewPanel
        y: strip.height
        width: compact ? parent.width : 400
        height: compact ? 260 : parent.height - y
        color: Theme.panelColor
        border.color: Theme.okColor

        PanelLabel {
            x: 10
            width: plusButton.x - x - 5
            elide: Text.ElideRight
            text: qsTr("Group Call Overview")
        }
        Button {
            id: plusButton
            objectName: "addGroupButton"
            anchors.right: minusButton.left
            anchors.rightMargin: 1
            width: baseHeight
            height: baseHeight
            text: "+"
            font.pointSize: Theme.largePointSize
            onClicked: addGroup()
            Accessible.name: qsTr("Add a group call")
            ToolTip.visible: hovered
            ToolTip.delay: 600
            ToolTip.text: qsTr("Add a group call")
        }
        Button {
            id: minusButton
            objectName: "removeGroupButton"
            anchors.right: parent.right
            anchors.rightMargin: 10
            width: baseHeight
            height: baseHeight
            text: "-"
            font.pointSize: Theme.largePointSize
            onClicked: removeGroup()
            Accessible.name: qsTr("Remove the selected group call")
            ToolTip.visible: hovered
            ToolTip.delay: 600
            ToolTip.text: qsTr("Remove the selected group call")
        }

        Row {
            id: groupHeader
            x: (parent.width - 360) / 2
            y: plusButton.height + 5
            spacing: -1
            HeaderCell { width: groupList.cellWidth; text: qsTr("Identifier") }
            HeaderCell { width: groupList.cellWidth; text: qsTr("Name") }
        }

        ListView {
            id: groupList
            objectName: "groupList"
            x: groupHeader.x
            y: groupHeader.y + groupHeader.height - 1
            width: 360
            height: parent.height - y - 10
            clip: true
            spacing: -1
            model: listModelGroups
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ListScrollBar { id: groupScrollBar }
            // Header and rows alike leave room for the scroll bar when it shows.
            readonly property real cellWidth: (width - (groupScrollBar.visible ? groupScrollBar.width : 0) + 1) / 2
            activeFocusOnTab: true
            Keys.onPressed: groupKeyPressed(event)
            // The view keeps the last cell that had the keyboard: it comes in
            // on the selected group's cell.
            onActiveFocusChanged: {
                if (!activeFocus || listModelGroups.count === 0)
                    return
                var row = groupRow >= 0 ? groupList.itemAtIndex(groupRow) : null
                var cell = row ? row.cellAt(groupColumn) : null
                var on = Window.activeFocusItem
                if (!cell || (on !== cell && !cell.editing))
                    selectGroupCell(groupRow >= 0 ? groupRow : 0, groupColumn)
            }
            Accessible.role: Accessible.Table
            Accessible.name: qsTr("Group calls")
            Accessible.description: listModelGroups.count === 0 ? qsTr("No group calls") : ""

            delegate: Item {
                id: groupRowItem
                objectName: "groupRow" + index
                width: groupList.width
                height: baseHeight

                readonly property bool keyboardRow: groupList.activeFocus && index === groupRow
                function cellAt(column) {
                    return column === 0 ? identCell : nameCell
                }
                Accessible.role: Accessible.Row
                Accessible.name: model.ident + ", " + model.name
                Accessible.focusable: false

                // Back to showing what the model holds, after the core refused
                // a value the cell shows.
                function resync() {
                    identCell.text = Qt.binding(function() { return model.ident })
                    nameCell.text = Qt.binding(function() { return model.name })
                }

                EditCell {
                    id: identCell
                    objectName: "identCell"
                    startShownUnlessEditing: true
                    column: 0
                    accessibleName: qsTr("Identifier") + ", " + model.name
                    selectedCell: groupRowItem.keyboardRow && groupColumn === 0
                    onEditLeft: groupEditLeft(index, 0, key, modifiers)
                    width: groupList.cellWidth
                    text: model.ident
                    border.width: model.borderSize
                    onCellPressed: {
                        pressGroup(index)
                        groupColumn = 0
                    }
                    onTextChanged: if (text !== model.ident) editIdent(index, text)
                }
                EditCell {
                    id: nameCell
                    objectName: "nameCell"
                    startShownUnlessEditing: true
                    column: 1
                    accessibleName: qsTr("Name") + ", " + model.ident
                    selectedCell: groupRowItem.keyboardRow && groupColumn === 1
                    onEditLeft: groupEditLeft(index, 1, key, modifiers)
                    x: identCell.width - 1
                    width: groupList.cellWidth
                    text: model.name
                    border.width: model.borderSize
                    onCellPressed: {
                        pressGroup(index)
                        groupColumn = 1
                    }
                    onTextChanged: if (text !== model.name) editName(index, text)
                }
            }
        }
    }

    Rectangle {
        id: membersPanel
        x: compact ? 0 : overviewPanel.width
        y: compact ? overviewPanel.y + overviewPanel.height + 5 : parent.height - height
        width: parent.width - x
        height: compact ? 360 : 400
        color: Theme.panelColor
        border.color: Theme.okColor

        PanelLabel {
            id: membersLabel
            x: 10
            text: qsTr("Members")
        }

        MemberList {
            id: includedList
            objectName: "includedList"
            x: 10
            y: membersLabel.height
            width: compact ? (membersPanel.width - 170) / 2 : 360
            height: parent.height - y - 10
            title: qsTr("Participants Included")
            rows: listModelIncluded
            rowName: "includedRow"
            coloured: true
            selectedRow: includedRow
            action: qsTr("Return takes the station out of the group")
            onKeyPressed: memberKeyPressed(event, includedList, true)
            onEntered: enterMembers(true)
            onRowClicked: {
                endRefills()
                includedRow = moveSelection(listModelIncluded, includedRow, row)
            }
        }

        Button {
            id: addMemberButton
            objectName: "addMemberButton"
            x: includedList.x + includedList.width + 10
            y: includedList.y + (includedList.height - height) / 2
            width: 130
            height: baseHeight
            text: qsTr("<-- Add")
            font.pointSize: Theme.pointSize
            leftPadding: 4
            rightPadding: 4
            onClicked: addMember()
            Accessible.name: qsTr("Add to the group")
            Accessible.description: qsTr("Adds the selected possible participant to the selected group call")
            ToolTip.visible: hovered
            ToolTip.delay: 600
            ToolTip.text: qsTr("Adds the selected possible participant to the selected group call")
        }
        Button {
            id: removeMemberButton
            objectName: "removeMemberButton"
            x: addMemberButton.x
            y: addMemberButton.y + addMemberButton.height + 10
            width: 130
            height: baseHeight
            text: qsTr("--> Delete")
            font.pointSize: Theme.pointSize
            leftPadding: 4
            rightPadding: 4
            onClicked: removeMember()
            Accessible.name: qsTr("Take out of the group")
            Accessible.description: qsTr("Takes the selected participant out of the selected group call")
            ToolTip.visible: hovered
            ToolTip.delay: 600
            ToolTip.text: qsTr("Takes the selected participant out of the selected group call")
        }

        MemberList {
            id: possibleList
            objectName: "possibleList"
            x: addMemberButton.x + addMemberButton.width + 10
            y: includedList.y
            width: parent.width - x - 10
            height: includedList.height
            title: qsTr("Possible participants")
            rows: listModelPossible
            rowName: "possibleRow"
            selectedRow: possibleRow
            action: qsTr("Return adds the station to the group")
            onKeyPressed: memberKeyPressed(event, possibleList, false)
            onEntered: enterMembers(false)
            onRowClicked: {
                endRefills()
                possibleRow = moveSelection(listModelPossible, possibleRow, row)
            }
        }
    }
}
