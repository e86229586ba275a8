import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Window 2.15
import Configurator 1.0

import "components"

// The groups editor: the group calls with their identifiers and names, the
// members of the selected group and the stations that could still join it.
// Every change goes to the core at once; the core owns the groups and says
// what the two member lists hold. The three lists are the core's models of
// the project, which follow its every change; each selection is a proxy
// over its list. This document keeps no copy of the rows.
Rectangle {
    id: groups
    objectName: "groups"

    // Number of the next new group.
    property int counter: 0
    property int baseHeight: 40

    // The selection of each list, -1 for none.
    property alias groupRow: listModelGroups.currentRow
    // The identifier of the group last selected: an undo or redo with no
    // group of its own selects it again, where it is still there.
    property string keptGroup: ""
    property alias includedRow: listModelIncluded.currentRow
    property alias possibleRow: listModelPossible.currentRow
    // The project changed while the member lists were hidden: they are
    // asked for again when the editor is shown.
    property bool membersStale: false

    // The narrow layout (a window under 1780 pixels): the overview above the
    // members, each as wide as the editor.
    readonly property bool compact: parent !== null && parent.compact === true

    width: compact ? parent.width : 1260
    height: compact ? membersPanel.y + membersPanel.height : 600
    color: Theme.canvasColor
    visible: false

    // The groups; the members of the group selected and the stations that
    // could join it, followed while the editor is shown.
    GroupListModel {
        id: groupRows
        project: appCore ? appCore.project : null
    }
    GroupMembersModel {
        id: includedRows
        project: appCore ? appCore.project : null
        group: groupRow
        active: groups.visible
    }
    // Why the selected member is red, and its update to its station as it is now.
    GroupMemberUpdate {
        id: memberCheck
        project: appCore ? appCore.project : null
    }
    // Counts the changes of the member rows: what is said about the
    // selected member is read again after each.
    property int membersRevision: 0
    Connections {
        target: includedRows
        function onDataChanged() { groups.membersRevision++ }
        function onModelReset() { groups.membersRevision++ }
        function onCountChanged() { groups.membersRevision++ }
    }
    readonly property bool selectedMemberRed: membersRevision >= 0 && includedRow >= 0
                                              && includedRow < includedRows.count
                                              && includedRows.textAt(includedRow, "isColor") === Theme.badColor
    readonly property string selectedMemberProblem: selectedMemberRed
                                                    ? memberCheck.memberProblem(groupName(), includedRow) : ""
    readonly property bool selectedMemberUpdatable: selectedMemberRed
                                                    && memberCheck.canUpdateMember(groupName(), includedRow)
    readonly property bool anyMemberRed: membersRevision >= 0 && includedRows.find("isColor", Theme.badColor) >= 0

    GroupCandidatesModel {
        id: possibleRows
        project: appCore ? appCore.project : null
        group: groupRow
        active: groups.visible
    }
    // The selections, one row each ("borderSize" 2 on the selected row).
    CurrentRowProxy {
        id: listModelGroups
        objectName: "listModelGroups"
        sourceModel: groupRows
    }
    CurrentRowProxy {
        id: listModelIncluded
        objectName: "listModelIncluded"
        sourceModel: includedRows
    }
    CurrentRowProxy {
        id: listModelPossible
        objectName: "listModelPossible"
        sourceModel: possibleRows
    }

    function groupName() {
        return groupRows.textAt(groupRow, "name")
    }

    function groupIdent(row) {
        return groupRows.textAt(row, "ident")
    }

    // No member row is selected.
    function clearMembers() {
        includedRow = -1
        possibleRow = -1
    }

    function isGroupUsed(name, ident) {
        return groupRows.find("name", name) >= 0 || groupRows.find("ident", ident) >= 0
    }

    // "+": a new group named and numbered from the counter. A number whose
    // name or identifier a group already has is passed over, so that names
    // stay unique and the core's look-ups by name find the right group.
    function addGroup() {
        var name = qsTr("Group call") + " " + counter
        var ident = appCore.protocol.groupIdentifier(counter)
        while (isGroupUsed(name, ident)) {
            counter++
            name = qsTr("Group call") + " " + counter
            ident = appCore.protocol.groupIdentifier(counter)
        }
        appCore.createGroup(name, ident)
        counter++
    }

    function removeGroup() {
        if (groupRows.count === 0 || groupRow < 0)
            return
        var removed = groupRow
        appCore.deleteGroup(groupName())
        groupRow = -1
        clearMembers()
        if (groupRows.count === 0) {
            // No group is left whose members could be shown.
            keptGroup = ""
            return
        }
        groupRow = Math.max(removed - 1, 0)
        keptGroup = groupIdent(groupRow)
        appCore.updateViewListOfGroups(groupName())
    }

    function pressGroup(row) {
        if (row < 0 || row >= groupRows.count)
            return
        groupRow = row
        keptGroup = groupIdent(row)
        appCore.updateViewListOfGroups(groupName())
    }

    // After an undo or redo: the group the step changed, or with none (-1)
    // the group selected before, where it is still there.
    function showHistoryGroup(index) {
        var row = index >= 0 ? index : (keptGroup !== "" ? groupRows.find("ident", keptGroup) : -1)
        if (row < 0 || row >= groupRows.count) {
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
        var row = groupRows.find("ident", ident, index)
        if (row >= 0)
            pressGroup(row)
    }

    // Keystroke by keystroke; the core answers with the value it keeps.
    function editIdent(row, text) {
        if (row >= 0 && row < groupRows.count)
            appCore.upgradeListOfGroupsIdent(row, text)
    }
    function editName(row, text) {
        if (row >= 0 && row < groupRows.count)
            appCore.upgradeListOfGroupsName(row, text)
    }

    // The core's answer: the cell shows the value the group holds (the list
    // has it from the core), also when that is the value the cell showed
    // before the keystroke.
    function showGroupValue(row) {
        if (row < 0 || row >= groupRows.count)
            return
        var item = groupList.itemAtIndex(row)
        if (item)
            item.resync()
    }

    // The row before the one chosen is selected afterwards (the first when
    // it was the first), where the list still has rows.
    function addMember() {
        if (possibleRow < 0 || groupRow < 0 || possibleRows.count === 0)
            return
        var position = possibleRow
        appCore.addNewStationToGroup(groupName(), possibleRows.textAt(position, "identOfStation"))
        possibleRow = Math.max(position - 1, 0)
    }

    function removeMember() {
        if (includedRow < 0 || groupRow < 0 || includedRows.count === 0)
            return
        var position = includedRow
        appCore.deleteStationFromGroup(groupName(), includedRows.textAt(position, "identOfStation"))
        includedRow = Math.max(position - 1, 0)
    }

    // --- the keyboard ----------------------------------------------------------------
    // The group list is a table of two columns (identifier, name) in which
    // the keys move the selection and start and end edits as in the key
    // table; the member lists are lists whose row Return (or Space) adds to
    // the group or takes out of it, as "<-- Add" and "--> Delete" do.
    property int groupColumn: 0

    function selectGroupCell(row, column) {
        if (groupRows.count === 0) {
            groupList.forceActiveFocus()
            return
        }
        row = Math.max(0, Math.min(row, groupRows.count - 1))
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
        if (at < 0 || at >= groupRows.count * 2)
            leaveFrom(groupList, forward)
        else
            selectGroupCell(Math.floor(at / 2), at % 2)
    }

    function groupKeyPressed(event) {
        var row = groupRow >= 0 ? groupRow : 0
        var page = Math.max(1, Math.floor(groupList.height / 39) - 1)
        var modifiers = event.modifiers
        switch (event.key) {
        case Qt.Key_Up: selectGroupCell(row - 1, groupColumn); break
        case Qt.Key_Down: selectGroupCell(row + 1, groupColumn); break
        case Qt.Key_PageUp: selectGroupCell(row - page, groupColumn); break
        case Qt.Key_PageDown: selectGroupCell(row + page, groupColumn); break
        case Qt.Key_Home: selectGroupCell(modifiers & Qt.ControlModifier ? 0 : row, 0); break
        case Qt.Key_End: selectGroupCell(modifiers & Qt.ControlModifier ? groupRows.count - 1 : row, 1); break
        case Qt.Key_Left: selectGroupCell(row, groupColumn - 1); break
        case Qt.Key_Right: selectGroupCell(row, groupColumn + 1); break
        case Qt.Key_Tab:
        case Qt.Key_Backtab:
            var forward = event.key === Qt.Key_Tab && !(modifiers & Qt.ShiftModifier)
            if ((modifiers & Qt.ControlModifier) || groupRows.count === 0)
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
            if (groupRows.count > 0 && typed.length === 1 && typed.charCodeAt(0) >= 32 && typed.charCodeAt(0) !== 127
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
        case Qt.Key_Down: selectGroupCell(Math.min(row + 1, groupRows.count - 1), column); break
        case Qt.Key_Up: selectGroupCell(row - 1, column); break
        case Qt.Key_Tab: groupTab(row, column, !(modifiers & Qt.ShiftModifier)); break
        case Qt.Key_Backtab: groupTab(row, column, false); break
        default: selectGroupCell(row, column)
        }
    }

    // A member list's keys: its selection moves; Return and Space act on the
    // row (add, or take out), as does Delete in the included list.
    function memberKeyPressed(event, list, included) {
        var rows = included ? includedRows : possibleRows
        var selected = included ? includedRow : possibleRow
        var page = Math.max(1, Math.floor(list.view.height / 39) - 1)
        var to = -2
        switch (event.key) {
        case Qt.Key_Up: to = selected - 1; break
        case Qt.Key_Down: to = selected + 1; break
        case Qt.Key_PageUp: to = selected - page; break
        case Qt.Key_PageDown: to = selected + page; break
        case Qt.Key_Home: to = 0; break
        case Qt.Key_End: to = rows.count - 1; break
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
        if (to !== -2 && rows.count > 0) {
            to = Math.max(0, Math.min(to, rows.count - 1))
            if (included)
                includedRow = to
            else
                possibleRow = to
            list.view.positionViewAtIndex(to, ListView.Contain)
        }
        event.accepted = true
    }

    // Into a member list: on its selected row, else the first.
    function enterMembers(included) {
        if (included && includedRow < 0 && includedRows.count > 0)
            includedRow = 0
        else if (!included && possibleRow < 0 && possibleRows.count > 0)
            possibleRow = 0
    }

    Connections {
        target: appCore

        function onSendVisibleGroups(stateOnVisible) {
            groups.visible = stateOnVisible
            if (stateOnVisible && membersStale) {
                membersStale = false
                if (groupRow >= 0 && groupRow < groupRows.count)
                    appCore.updateViewListOfGroups(groupName())
            }
        }
        // The rows are the core's; a refill of the groups leaves no group
        // selected, so no members are shown.
        function onSendClearAllListOfGroups() {
            groupRow = -1
            clearMembers()
        }
        function onClearListOfGroups() {
            groupRow = -1
            keptGroup = ""
            clearMembers()
        }
        function onSendIndexCorrectDataIdentListOfGroups(index, dataIdent) { showGroupValue(index) }
        function onSendIndexCorrectDataNameListOfGroups(index, dataName) { showGroupValue(index) }
        // The member lists are refilled: no member row is selected.
        function onSendClearListOfStations() { includedRow = -1 }
        function onSendClearListOfParts() { possibleRow = -1 }
        function onSetCounterGroup(idSetStaion) { counter = idSetStaion + 1 }
    }

    Connections {
        target: appCore ? appCore.project : null
        // The member lists follow the project while they are shown; hidden,
        // they are asked for again when the editor is next shown.
        function onChanged() {
            if (!groups.visible && groupRow >= 0)
                membersStale = true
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
                if (!activeFocus || groupRows.count === 0)
                    return
                var row = groupRow >= 0 ? groupList.itemAtIndex(groupRow) : null
                var cell = row ? row.cellAt(groupColumn) : null
                var on = Window.activeFocusItem
                if (!cell || (on !== cell && !cell.editing))
                    selectGroupCell(groupRow >= 0 ? groupRow : 0, groupColumn)
            }
            Accessible.role: Accessible.Table
            Accessible.name: qsTr("Group calls")
            Accessible.description: groupRows.count === 0 ? qsTr("No group calls") : ""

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
            height: parent.height - y - memberProblemRow.height - 15
            title: qsTr("Participants Included")
            rows: listModelIncluded
            rowName: "includedRow"
            coloured: true
            selectedRow: includedRow
            action: qsTr("Return takes the station out of the group")
            onKeyPressed: memberKeyPressed(event, includedList, true)
            onEntered: enterMembers(true)
            onRowClicked: includedRow = row
        }

        // The selected red member: why, and its update in one step.
        Row {
            id: memberProblemRow
            objectName: "memberProblemRow"
            x: 10
            y: parent.height - height - 10
            height: 34
            spacing: 10
            Text {
                objectName: "memberProblem"
                width: Math.min(implicitWidth, membersPanel.width - 30
                                - (updateMemberButton.visible ? updateMemberButton.width + 10 : 0))
                height: parent.height
                verticalAlignment: Text.AlignVCenter
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Theme.badColor
                font.pointSize: Theme.pointSize
                text: selectedMemberProblem !== "" ? selectedMemberProblem
                      : anyMemberRed ? qsTr("Select a red member to see why it differs from its station.") : ""
            }
            Button {
                id: updateMemberButton
                objectName: "updateMemberButton"
                height: parent.height
                visible: selectedMemberUpdatable
                text: qsTr("Update to the station")
                font.pointSize: Theme.pointSize
                onClicked: memberCheck.updateMember(groupName(), includedRow)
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
            onRowClicked: possibleRow = row
        }
    }
}
