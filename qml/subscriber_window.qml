import QtQuick 2.15
import QtQuick.Window 2.15
import QtQuick.Controls 2.15

import "components"

// The function picker of a key: the chosen function goes back to the station
// editor through the core's relay as a code and the row number it was opened with.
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

    Column {
        anchors.top: parent.top
        anchors.topMargin: 5
        width: parent.width
        spacing: 2

        Repeater {
            model: entries
            delegate: Rectangle {
                objectName: "functionEntry" + index
                width: parent.width
                height: 40
                color: index === chosenEntry ? Theme.barColor : "transparent"

                Text {
                    anchors.centerIn: parent
                    text: modelData.text
                    font.pointSize: Theme.pointSize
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
