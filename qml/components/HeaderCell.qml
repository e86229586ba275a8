import QtQuick 2.15

// A read-only cell of a table's header row: a bold title in a bordered cell.
Rectangle {
    property alias text: label.text

    height: 40
    color: Theme.panelColor
    border.width: 1
    border.color: Theme.okColor

    Text {
        id: label
        anchors.fill: parent
        anchors.leftMargin: 5
        anchors.rightMargin: 5
        verticalAlignment: Text.AlignVCenter
        font.pointSize: Theme.pointSize
        font.bold: true
        // A title wider than its cell of fixed width takes a second line, then
        // a smaller size, rather than losing its end.
        wrapMode: Text.WordWrap
        maximumLineCount: 2
        fontSizeMode: Text.Fit
        minimumPointSize: Theme.pointSize - 3
        elide: Text.ElideRight
    }
}
