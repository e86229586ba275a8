// Placeholder for the RS232 window: its size and title only, until its contents land.
import QtQuick 2.15
import QtQuick.Controls 2.15

ApplicationWindow {
    objectName: "updateRs232"
    title: qsTr("Download configuration via RS232")
    width: 270
    height: 400
    visible: true
}
