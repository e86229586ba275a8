import QtQuick 2.15
import QtQuick.Window 2.15
import QtQuick.Controls 2.15

import "components"

// The function picker of a key: the chosen function goes back to the station
// editor through the core's relay as a code and the row number it was opened with.
// From the keyboard: typing in the filter field keeps the functions whose
// text holds it, Up and Down choose, Return confirms (the first function
// found when none is chosen), Escape closes without a choice.
Window {
    id: subscriberWindow
    objectName: "subscriberWindow"

    property string mainText: ""
    property string tempText: mainText
    property int mainNumber: 0
    // The highlighted entry, -1 for none.
    property int chosenEntry: -1

    readonly property string baseTitle: qsTr("Key function")
    // Entries in the order shown, with their codes: the one list of the
    // key table's menu too.
    FunctionChoices { id: choices }
    readonly property var entries: choices.entries

    width: 320
    height: 420
    minimumWidth: width
    maximumWidth: width
    minimumHeight: height
    maximumHeight: height
    flags: Theme.fixedWindowFlags
    title: baseTitle
    visible: true

    function choose(entry) {
        chosenEntry = entry
        title = baseTitle + " (" + entries[entry].text + ")"
        tempText = entries[entry].text
    }

    function confirm() {
        mainText = tempText
        if (mainNumber >= 1) {
            for (var i = 0; i < entries.length; ++i) {
                if (entries[i].text === mainText) {
                    appCore.receiveFromQmlSubscriber(entries[i].code, mainNumber)
                    break
                }
            }
        }
        close()
    }

    function cancel() {
        chosenEntry = -1
        title = baseTitle
        tempText = mainText
    }

    // The entries the filter keeps, by their place in `entries`.
    function shownEntry(index) {
        var words = filterField.text.toLowerCase().split(/\s+/).filter(function(word) { return word !== "" })
        var text = entries[index].text.toLowerCase()
        for (var i = 0; i < words.length; ++i)
            if (text.indexOf(words[i]) < 0)
                return false
        return true
    }
    function shownEntries() {
        var shown = []
        for (var i = 0; i < entries.length; ++i)
            if (shownEntry(i))
                shown.push(i)
        return shown
    }
    function filterChanged() {
        var shown = shownEntries()
        if (chosenEntry >= 0 && shown.indexOf(chosenEntry) < 0)
            cancel()
        if (filterField.text.trim() !== "" && shown.length > 0)
            choose(shown[0])
    }
    function moveChoice(by) {
        var shown = shownEntries()
        if (shown.length === 0)
            return
        var at = shown.indexOf(chosenEntry)
        at = at < 0 ? (by > 0 ? 0 : shown.length - 1) : Math.max(0, Math.min(at + by, shown.length - 1))
        choose(shown[at])
    }
    function confirmFromKeyboard() {
        var shown = shownEntries()
        if (chosenEntry < 0 && shown.length > 0 && filterField.text.trim() !== "")
            choose(shown[0])
        confirm()
    }
    function pickerKeyPressed(event) {
        switch (event.key) {
        case Qt.Key_Up: moveChoice(-1); break
        case Qt.Key_Down: moveChoice(1); break
        case Qt.Key_Home: moveChoice(-entries.length); break
        case Qt.Key_End: moveChoice(entries.length); break
        case Qt.Key_Return:
        case Qt.Key_Enter: confirmFromKeyboard(); break
        case Qt.Key_Escape: close(); break
        default:
            event.accepted = false
            return
        }
        event.accepted = true
    }

    // The window the picker was opened from takes the keyboard back.
    onClosing: if (transientParent) transientParent.requestActivate()
    onActiveChanged: if (active && !filterField.activeFocus) filterField.forceActiveFocus()

    TextField {
        id: filterField
        objectName: "pickerFilter"
        x: 5
        y: 5
        width: parent.width - 10
        height: 36
        focus: true
        selectByMouse: true
        placeholderText: qsTr("Type to find a function")
        Accessible.name: qsTr("Find")
        Accessible.searchEdit: true
        onTextChanged: filterChanged()
        Keys.onPressed: pickerKeyPressed(event)
    }

    Column {
        id: entryColumn
        anchors.top: filterField.bottom
        anchors.topMargin: 5
        width: parent.width
        spacing: 2
        Accessible.role: Accessible.List
        Accessible.name: baseTitle

        Repeater {
            model: entries
            delegate: Rectangle {
                objectName: "functionEntry" + index
                width: parent.width
                // The entries the filter leaves out take no room.
                readonly property bool shown: filterField.text === "" || subscriberWindow.shownEntry(index)
                visible: shown
                height: shown ? 40 : 0
                color: index === chosenEntry ? Theme.barColor : "transparent"
                Accessible.role: Accessible.ListItem
                Accessible.name: modelData.text
                Accessible.selectable: true
                Accessible.selected: index === chosenEntry

                Text {
                    anchors.centerIn: parent
                    text: modelData.text
                    font.pointSize: Theme.pointSize
                    Accessible.ignored: true
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: choose(index)
                    onDoubleClicked: {
                        choose(index)
                        confirm()
                    }
                }
            }
        }
    }

    Button {
        objectName: "cancelButton"
        anchors.left: parent.left
        anchors.leftMargin: 25
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 15
        text: qsTr("Cancel")
        onClicked: cancel()
        onDoubleClicked: {
            cancel()
            confirm()
        }
    }

    Button {
        objectName: "okButton"
        anchors.right: parent.right
        anchors.rightMargin: 25
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 15
        text: qsTr("Ok")
        onClicked: confirm()
    }
}
