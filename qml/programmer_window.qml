// Placeholder for the programmer window: its size and title only, until its contents land.
import QtQuick 2.15
import QtQuick.Controls 2.15

ApplicationWindow {
    objectName: "programmerWindow"
    title: qsTr("Programmer")
    width: 1480
    height: 800
    visible: true
}
