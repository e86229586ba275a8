// Tells the user that a project file could not be loaded or saved: where,
// and the reason the core gave.
import QtQuick 2.15
import QtQuick.Controls 2.15

import "components"
import "documents.js" as Documents

ApplicationWindow {
    id: messageWindow
    objectName: "messageWindow"
    title: qsTr("Project file")
    width: 520
    height: Math.max(150, content.implicitHeight + okButton.height + 40)
    minimumWidth: 360
    minimumHeight: 150
    visible: true

    property string heading: ""
    property string path: ""
    property string reason: ""


    onClosing: {
        Documents.returnKeyboard(messageWindow)
        messageWindow.destroy()
    }
    onActiveChanged: if (active && !okButton.activeFocus) okButton.forceActiveFocus()
    DialogKeys {
        onAccepted: messageWindow.close()
        onRejected: messageWindow.close()
    }

    Rectangle {
        id: sign
        x: 14
        y: 14
        width: 32
        height: 32
        radius: 16
        color: Theme.alertColor
        Text {
            anchors.centerIn: parent
            text: "!"
            color: Theme.alertMarkColor
            font.bold: true
            font.pixelSize: Theme.alertMarkPixelSize
        }
    }

    Column {
        id: content
        anchors.left: sign.right
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.leftMargin: 12
        anchors.rightMargin: 14
        anchors.topMargin: 14
        spacing: 8

        Label {
            objectName: "messageHeading"
            width: parent.width
            wrapMode: Text.Wrap
            font.bold: true
            font.pixelSize: Theme.headingPixelSize
            color: Theme.alertColor
            text: messageWindow.heading
        }
        Label {
            objectName: "messagePath"
            width: parent.width
            wrapMode: Text.WrapAnywhere
            textFormat: Text.PlainText
            text: qsTr("File: ") + messageWindow.path
        }
        Label {
            objectName: "messageReason"
            width: parent.width
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: qsTr("Reason: ") + Theme.keepTogether(messageWindow.reason)
        }
    }

    Button {
        id: okButton
        objectName: "messageOk"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 8
        text: qsTr("Ok")
        highlighted: true
        Accessible.defaultButton: true
        onClicked: messageWindow.close()
    }
}
