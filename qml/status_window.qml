// A station reported an upload: "Uploaded Firmware: CID 7".
import QtQuick 2.15
import QtQuick.Controls 2.15

ApplicationWindow {
    id: statusWindow
    objectName: "statusWindow"
    title: qsTr("Status window")
    width: 300
    height: 100
    minimumWidth: 300
    maximumWidth: 300
    minimumHeight: 100
    maximumHeight: 100
    visible: true

    property string nameId: ""
    property string statusStr: ""


    Label {
        objectName: "statusText"
        anchors.fill: parent
        anchors.margins: 5
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        font.pixelSize: 14
        text: qsTr("Uploaded ") + statusWindow.statusStr + ": " + statusWindow.nameId
    }
}
