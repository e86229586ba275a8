// The one window of what the stations reported: acknowledged configurations
// and firmware, "Ok" from the serial line, and the stations that gave no
// answer in time. The rows are the core's (appCore.stationReports), bounded
// there. It comes forward when the user opens it (the job indicator's count
// of new rows), and of itself only once a round with a red row is over,
// then without taking the keyboard.
import QtQuick 2.15
import QtQuick.Controls 2.15

import "components"
import "documents.js" as Documents

ApplicationWindow {
    id: reportsWindow
    objectName: "stationReportsWindow"
    // The translator's empty text in each binding re-evaluates it on a language switch.
    title: qsTr("Station reports") + (rusTrans ? rusTrans.emptyString : "")
    width: 640
    height: 480
    minimumWidth: 420
    minimumHeight: 200
    visible: true
    // The window it was opened from takes the keyboard back.
    onClosing: Documents.returnKeyboard(reportsWindow)

    readonly property var reports: appCore ? appCore.stationReports : null

    // Shown, its rows are seen; new rows after that are counted on the job
    // indicator while the window may stand behind others, until the pointer
    // comes over it.
    onVisibleChanged: if (visible && reports) reports.markSeen()
    HoverHandler {
        onHoveredChanged: if (hovered && reportsWindow.reports) reportsWindow.reports.markSeen()
    }
    // A report window: Escape closes it.
    Shortcut {
        sequence: "Escape"
        onActivated: reportsWindow.close()
    }

    function outcomeColor(outcome) {
        return outcome === "no-answer" ? Theme.badColor
             : outcome === "acknowledged-late" || outcome === "stopped" ? Theme.warningColor : Theme.okColor
    }

    Row {
        id: top
        x: 8
        y: 8
        spacing: 12
        height: clearButton.height
        Label {
            objectName: "reportsCount"
            anchors.verticalCenter: parent.verticalCenter
            font.pixelSize: Theme.textPixelSize
            text: qsTr("Reports: %1").arg(reports ? reports.count : 0) + (rusTrans ? rusTrans.emptyString : "")
        }
        Label {
            objectName: "reportsDropped"
            anchors.verticalCenter: parent.verticalCenter
            visible: reports && reports.dropped > 0
            font.pixelSize: Theme.textPixelSize
            color: Theme.warningColor
            text: qsTr("Older reports dropped: %1").arg(reports ? reports.dropped : 0) + (rusTrans ? rusTrans.emptyString : "")
        }
    }

    Button {
        id: clearButton
        objectName: "reportsClear"
        anchors.right: parent.right
        anchors.rightMargin: 8
        y: 8
        text: qsTr("Clear") + (rusTrans ? rusTrans.emptyString : "")
        enabled: reports && (reports.count > 0 || reports.dropped > 0)
        onClicked: reports.clear()
        Accessible.description: qsTr("Removes every report from this window") + (rusTrans ? rusTrans.emptyString : "")
        ToolTip.visible: hovered
        ToolTip.delay: 600
        ToolTip.text: qsTr("Removes every report from this window") + (rusTrans ? rusTrans.emptyString : "")
    }

    Rectangle {
        anchors.fill: list
        anchors.margins: -1
        color: Theme.panelColor
        border.color: Theme.okColor
        border.width: 1
    }

    ListView {
        id: list
        objectName: "reportsList"
        x: 8
        y: top.y + top.height + 8
        width: parent.width - 16
        height: parent.height - y - 8
        clip: true
        model: reports
        boundsBehavior: Flickable.StopAtBounds
        keyNavigationEnabled: true
        activeFocusOnTab: true
        focus: true
        currentIndex: -1
        onActiveFocusChanged: if (activeFocus && currentIndex < 0 && count > 0) currentIndex = count - 1
        Keys.onPressed: {
            if (event.key === Qt.Key_Home) {
                currentIndex = 0
            } else if (event.key === Qt.Key_End) {
                currentIndex = count - 1
            } else {
                return
            }
            event.accepted = true
        }
        Accessible.role: Accessible.List
        Accessible.name: qsTr("Station reports") + (rusTrans ? rusTrans.emptyString : "")
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AlwaysOn }
        // The newest row stays in sight while the user has not scrolled up.
        onCountChanged: if (atYEnd || count < 2) Qt.callLater(positionViewAtEnd)

        delegate: Item {
            id: reportRow
            width: list.width - 14
            height: 26
            Accessible.role: Accessible.ListItem
            Accessible.name: model.time + ", " + model.text
            Accessible.selected: ListView.isCurrentItem
            FocusRing { shown: reportRow.ListView.isCurrentItem && list.activeFocus }
            Label {
                id: timeText
                x: 6
                width: 70
                anchors.verticalCenter: parent.verticalCenter
                font.pixelSize: Theme.textPixelSize
                color: Theme.secondaryTextColor
                text: model.time
            }
            Label {
                objectName: "reportText"
                anchors.left: timeText.right
                anchors.leftMargin: 8
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                elide: Text.ElideRight
                textFormat: Text.PlainText
                font.pixelSize: Theme.textPixelSize
                color: outcomeColor(model.outcome)
                text: model.text
            }
        }
    }
}
