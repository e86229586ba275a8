// Placeholder for the firmware window: its size and title only, until its contents land.
import QtQuick 2.15
import QtQuick.Controls 2.15

ApplicationWindow {
    objectName: "firmware"
    title: qsTr("Software Update")
    width: 900
    height: 680
    visible: true
}
