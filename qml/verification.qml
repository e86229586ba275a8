// Placeholder for the verification window: its size and title only, until its contents land.
import QtQuick 2.15
import QtQuick.Controls 2.15

ApplicationWindow {
    objectName: "verification"
    title: qsTr("Verification")
    width: 400
    height: 400
    visible: true
}
