// Says where an export of the stations went: the stations file and, beside
// it, the keys file, with what each holds.
import QtQuick 2.15
import QtQuick.Controls 2.15

import "components"
import "documents.js" as Documents

ApplicationWindow {
    id: exportWindow
    objectName: "stationExport"

    property string stationsPath: ""
    property string keysPath: ""
    property int stations: 0
    property int keys: 0

    title: qsTr("Export stations")
    width: 560
    height: Math.max(160, content.implicitHeight + okButton.height + 40)
    minimumWidth: 400
    minimumHeight: 160
    visible: true
    font.family: Theme.fontFamily
    font.pixelSize: Theme.textPixelSize

    onClosing: {
        Documents.returnKeyboard(exportWindow)
        exportWindow.destroy()
    }
    onActiveChanged: if (active && !okButton.activeFocus) okButton.forceActiveFocus()
    DialogKeys {
        onAccepted: exportWindow.close()
        onRejected: exportWindow.close()
    }

    Column {
        id: content
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 14
        spacing: 8

        Label {
            width: parent.width
            font.bold: true
            font.pixelSize: Theme.headingPixelSize
            text: qsTr("The stations were exported.")
        }
        Label {
            objectName: "exportStationsLine"
            width: parent.width
            wrapMode: Text.WrapAnywhere
            textFormat: Text.PlainText
            text: qsTr("Stations (%n): ", "", exportWindow.stations) + exportWindow.stationsPath
        }
        Label {
            objectName: "exportKeysLine"
            width: parent.width
            wrapMode: Text.WrapAnywhere
            textFormat: Text.PlainText
            text: qsTr("Keys (%n): ", "", exportWindow.keys) + exportWindow.keysPath
        }
    }

    Button {
        id: okButton
        objectName: "exportOk"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 8
        text: qsTr("Ok")
        highlighted: true
        Accessible.defaultButton: true
        onClicked: exportWindow.close()
    }
}
