import QtQuick 2.15
import QtQuick.Controls 2.15

ApplicationWindow {
    id: mainWindow
    title: qsTr("Software configurator (version from 01.2023)")
    width: 1920
    height: 1000
    visibility: "Maximized"
    visible: true
}
