// The findings of the last check, grouped by station, with the count of each
// kind; a double click (or Enter) on a finding shows its station (and key)
// in the editor. The "Messages" page keeps the check's lines as they have
// always been written, one per signal. Every verification window that exists
// shows every check, whichever check or send it comes from.
import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Window 2.15
import QtQuick.Layouts 1.15
import Qt.labs.settings 1.1

import "components"
import "documents.js" as Documents

ApplicationWindow {
    id: verificationWindow
    objectName: "verification"
    title: qsTr("Verification")
    // Large enough for a finding with its hint under a few sections; the
    // size the user gives it is kept for the next window.
    width: 640
    height: 560
    minimumWidth: 320
    minimumHeight: 240
    visible: true

    // Written through at once: the next check's window may open right away.
    Settings {
        id: keptSize
        category: "verificationWindow"
    }
    property bool sized: false
    onWidthChanged: if (sized) keptSize.setValue("width", width)
    onHeightChanged: if (sized) keptSize.setValue("height", height)

    // The core's findings model. The window may outlive the core at the end
    // of a run: every use of it is guarded.
    readonly property QtObject findings: appCore ? appCore.findings : null
    readonly property string scope: findings ? findings.scope : "none"
    readonly property int errorCount: findings ? findings.errorCount : 0
    readonly property int warningCount: findings ? findings.warningCount : 0

    Component.onCompleted: {
        width = Math.max(minimumWidth, Number(keptSize.value("width", 640)))
        height = Math.max(minimumHeight, Number(keptSize.value("height", 560)))
        Documents.placeOverOwner(verificationWindow, Documents.nextCascadeOffset())
        sized = true
    }
    // A report window: Escape closes it, and the window it was opened from
    // takes the keyboard back.
    Shortcut {
        sequence: "Escape"
        onActivated: verificationWindow.close()
    }
    onClosing: Documents.returnKeyboard(verificationWindow)

    // A check of a big faulty site sends a line pair per fault: appending each
    // to the page would cost time in proportion to the page, so the lines of
    // one check go in together, once it has ended.
    property var pendingLines: []
    function addLine(text) {
        pendingLines.push(text)
        if (pendingLines.length === 1)
            Qt.callLater(flushLines)
    }
    function flushLines() {
        if (pendingLines.length === 0)
            return
        var lines = pendingLines
        pendingLines = []
        verificationText.append(lines.join("\n"))
    }
    function addFinding(name, text) {
        addLine(name + " " + text)
    }

    // What the check looked at and what it found, in one line.
    function summary() {
        switch (scope) {
        case "none":
            return qsTr("Nothing has been checked yet.")
        case "noStation":
            return qsTr("No station is selected. Select one in the navigator, then check it with F5.")
        }
        var subject = scope === "station" ? qsTr("Station %1").arg(findings.checkedStation) : qsTr("Project")
        var found = errorCount > 0 ? qsTr("errors: %n", "", errorCount) : qsTr("no errors")
        if (warningCount > 0)
            found += ", " + qsTr("warnings: %n", "", warningCount)
        return subject + " — " + found
    }

    function severityColour(severity) {
        return severity === "error" ? Theme.badColor : Theme.warningColor
    }

    function show(row) {
        if (row >= 0 && appCore)
            appCore.findings.showFinding(row)
    }

    // The findings of a check come after its lines.
    Connections {
        target: verificationWindow.findings
        function onChanged() { verificationWindow.flushLines() }
    }

    Connections {
        target: appCore
        function onSendOkGeneric() {
            addLine(qsTr("The project does not contain errors"))
            flushLines()
        }
        function onSendWrongGeneric() { addLine(qsTr("Something went wrong")) }
        function onSendWrongNameId(nameOfStation) { addFinding(nameOfStation, qsTr("name identifier for stations")) }
        function onSendWrongNameInGroupsId(nameOfGroup) { addFinding(nameOfGroup, qsTr("name identifier for groups")) }
        function onSendWrongName(nameOfStation) { addFinding(nameOfStation, qsTr("name for stations")) }
        function onSendWrongTypeAssign(nameOfStation) { addFinding(nameOfStation, qsTr("type of assignment")) }
        function onSendWrongIdKeyNotValid(nameOfStation) { addFinding(nameOfStation, qsTr("the key id is invalid")) }
        function onSendWrongIp(nameOfStation) { addFinding(nameOfStation, qsTr("IP is not valid")) }
        function onSendWrongMask(nameOfStation) { addFinding(nameOfStation, qsTr("mask is not valid")) }
        function onSendWrongGateway(nameOfStation) { addFinding(nameOfStation, qsTr("gateway is not valid")) }
        function onSendWrongNumberKeyNotValid(nameOfStation) {
            addFinding(nameOfStation, qsTr("this key number is not valid"))
        }
        function onSendWrongFunctionKeys(nameOfStation) { addFinding(nameOfStation, qsTr("function for keys")) }
        function onSendWrongCidId(nameOfStation) { addFinding(nameOfStation, qsTr("CID ID for stations")) }
        function onSendWrongMode(nameOfStation) { addFinding(nameOfStation, qsTr("a mode of this key is not valid")) }
        function onSendWrongPriority(nameOfStation) {
            addFinding(nameOfStation, qsTr("a priority of this key is not valid"))
        }
    }

    component PageButton: TabButton {
        id: pageButton
        font.pixelSize: Theme.textPixelSize
        contentItem: Text {
            text: pageButton.text
            font: pageButton.font
            color: Theme.okColor
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
        background: Rectangle {
            implicitHeight: 36
            color: pageButton.checked ? Theme.panelColor : Theme.barColor
            border.color: Theme.barColor
        }
    }

    header: TabBar {
        id: pages
        objectName: "verificationPages"
        PageButton {
            objectName: "findingsPage"
            text: qsTr("Findings")
        }
        PageButton {
            objectName: "messagesPage"
            text: qsTr("Messages")
        }
    }

    StackLayout {
        anchors.fill: parent
        currentIndex: pages.currentIndex

        ColumnLayout {
            spacing: 0

            Label {
                id: summaryText
                objectName: "findingsSummary"
                Layout.fillWidth: true
                Layout.margins: 6
                text: verificationWindow.summary()
                wrapMode: Text.Wrap
                font.pixelSize: Theme.textPixelSize
                font.bold: true
                color: errorCount > 0 || scope === "noStation" ? Theme.badColor : Theme.okColor
            }

            // The count of each kind found, errors first; a click shows only
            // that kind, another click (or "All") shows every finding again.
            Flow {
                objectName: "kindCounts"
                Layout.fillWidth: true
                Layout.leftMargin: 6
                Layout.rightMargin: 6
                Layout.bottomMargin: visibleChildren.length > 0 ? 6 : 0
                spacing: 4
                Repeater {
                    model: findings ? findings.kindCounts : []
                    delegate: Rectangle {
                        id: chip
                        objectName: "kindCount_" + modelData.kind
                        readonly property bool chosen: findings !== null && findings.kindFilter === modelData.kind
                        readonly property color tone: verificationWindow.severityColour(modelData.severity)
                        width: countText.implicitWidth + 10
                        height: countText.implicitHeight + 4
                        radius: 3
                        color: chosen ? tone : "transparent"
                        border.color: tone
                        Accessible.role: Accessible.StaticText
                        Accessible.name: countText.text
                        HoverHandler { id: chipHover }
                        ToolTip.visible: chipHover.hovered
                        ToolTip.delay: 600
                        ToolTip.text: (modelData.severity === "error"
                                       ? qsTr("Errors of this kind: %1; each is in the list below")
                                       : qsTr("Warnings of this kind: %1; each is in the list below")).arg(modelData.count)
                                      + (rusTrans ? rusTrans.emptyString : "")
                        Text {
                            id: countText
                            objectName: "kindCountText"
                            anchors.centerIn: parent
                            text: modelData.title + ": " + modelData.count
                            color: chip.chosen ? Theme.panelColor : chip.tone
                            font.pixelSize: Theme.finePixelSize
                        }
                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: findings.kindFilter = chip.chosen ? "" : modelData.kind
                        }
                    }
                }
                Rectangle {
                    objectName: "kindCountAll"
                    visible: findings !== null && findings.kindFilter !== ""
                    width: allText.implicitWidth + 10
                    height: allText.implicitHeight + 4
                    radius: 3
                    color: "transparent"
                    border.color: Theme.okColor
                    Text {
                        id: allText
                        anchors.centerIn: parent
                        text: qsTr("All findings")
                        color: Theme.okColor
                        font.pixelSize: Theme.finePixelSize
                    }
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: findings.kindFilter = ""
                    }
                }
            }

            Rectangle {
                Layout.fillWidth: true
                height: 1
                color: Theme.okColor
                opacity: 0.3
                visible: findingsList.count > 0
            }

            ListView {
                id: findingsList
                objectName: "findingsList"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                model: findings
                currentIndex: -1
                boundsBehavior: Flickable.StopAtBounds
                keyNavigationEnabled: true
                activeFocusOnTab: true
                // Entered by the keyboard, the first finding is current.
                onActiveFocusChanged: if (activeFocus && currentIndex < 0 && count > 0) currentIndex = 0
                Accessible.role: Accessible.List
                Accessible.name: qsTr("Findings") + (rusTrans ? rusTrans.emptyString : "")
                Accessible.description: qsTr("Return shows the finding in the editor") + (rusTrans ? rusTrans.emptyString : "")
                ScrollBar.vertical: ScrollBar {
                    objectName: "findingsScrollBar"
                    policy: findingsList.contentHeight > findingsList.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
                }
                Keys.onReturnPressed: verificationWindow.show(currentIndex)
                Keys.onEnterPressed: verificationWindow.show(currentIndex)
                // A new check starts with no row chosen.
                Connections {
                    target: verificationWindow.findings
                    function onModelReset() { findingsList.currentIndex = -1 }
                }

                section.property: "section"
                section.criteria: ViewSection.FullString
                section.delegate: Rectangle {
                    objectName: "findingsSection"
                    width: findingsList.width
                    height: sectionTitleText.implicitHeight + 8
                    color: Theme.barColor
                    Text {
                        id: sectionTitleText
                        objectName: "findingsSectionTitle"
                        // Names come from the project: shown as they are, never as markup.
                        textFormat: Text.PlainText
                        anchors.verticalCenter: parent.verticalCenter
                        x: 6
                        width: parent.width - 12
                        // "station 3|CID 101  KVT16-2": the title follows the "|".
                        text: section.substring(section.indexOf("|") + 1)
                        elide: Text.ElideRight
                        font.pixelSize: Theme.textPixelSize
                        font.bold: true
                    }
                }

                delegate: Rectangle {
                    id: row
                    objectName: "finding" + index
                    width: findingsList.width - (findingsList.ScrollBar.vertical.visible ? 10 : 0)
                    height: rowColumn.implicitHeight + 8
                    color: ListView.isCurrentItem ? Theme.selectionColor : Theme.panelColor
                    Accessible.role: Accessible.ListItem
                    Accessible.name: [model.title, model.place, model.text].filter(function(t) { return t !== "" }).join(", ")
                    Accessible.description: model.hint || ""
                    Accessible.selected: ListView.isCurrentItem

                    FocusRing { shown: row.ListView.isCurrentItem && findingsList.activeFocus }

                    Rectangle {
                        width: 4
                        height: parent.height
                        color: verificationWindow.severityColour(model.severity)
                    }

                    Column {
                        id: rowColumn
                        x: 12
                        y: 4
                        width: parent.width - 18
                        spacing: 1
                        Text {
                            objectName: "findingTitle"
                            width: parent.width
                            text: model.title
                            wrapMode: Text.Wrap
                            color: verificationWindow.severityColour(model.severity)
                            font.pixelSize: Theme.messagePixelSize
                            font.bold: true
                        }
                        Text {
                            objectName: "findingPlace"
                            // Names come from the project: shown as they are, never as markup.
                            textFormat: Text.PlainText
                            width: parent.width
                            text: Theme.keepTogether(model.place + (model.severity === "warning" ? " · " + model.text : ""))
                            wrapMode: Text.Wrap
                            font.pixelSize: Theme.smallPixelSize
                        }
                        // The chosen error's own message, as the log and the "Messages" page have it.
                        Text {
                            objectName: "findingMessage"
                            width: parent.width
                            text: Theme.keepTogether(model.text)
                            visible: row.ListView.isCurrentItem && model.severity === "error"
                            wrapMode: Text.Wrap
                            textFormat: Text.PlainText
                            color: Theme.secondaryTextColor
                            font.pixelSize: Theme.smallPixelSize
                            font.italic: true
                        }
                        Text {
                            objectName: "findingHint"
                            // Names come from the project: shown as they are, never as markup.
                            textFormat: Text.PlainText
                            width: parent.width
                            text: Theme.keepTogether(model.hint)
                            visible: text !== ""
                            wrapMode: Text.Wrap
                            color: Theme.secondaryTextColor
                            font.pixelSize: Theme.smallPixelSize
                        }
                    }

                    Rectangle {
                        anchors.bottom: parent.bottom
                        width: parent.width
                        height: 1
                        color: Theme.barColor
                    }

                    MouseArea {
                        id: rowMouse
                        objectName: "findingMouse"
                        anchors.fill: parent
                        onClicked: {
                            findingsList.currentIndex = index
                            findingsList.forceActiveFocus()
                        }
                        onDoubleClicked: {
                            findingsList.currentIndex = index
                            verificationWindow.show(index)
                        }
                    }
                }
            }
        }

        // One row per line: a view draws only the rows in sight, where a
        // text area lays out and draws the whole page, which takes minutes
        // for the lines of a big faulty site.
        ListView {
            id: verificationText
            objectName: "verificationText"
            // Every line of the page, one per signal.
            property var lines: []
            // The page as one text, as the lines were always written.
            readonly property string text: lines.join("\n")
            function append(block) {
                lines = lines.concat(block.split("\n"))
            }

            clip: true
            model: lines
            boundsBehavior: Flickable.StopAtBounds
            leftMargin: 6
            rightMargin: 6
            topMargin: 4
            bottomMargin: 4
            ScrollBar.vertical: ScrollBar {
                objectName: "messagesScrollBar"
                policy: verificationText.contentHeight > verificationText.height ? ScrollBar.AlwaysOn
                                                                                  : ScrollBar.AsNeeded
            }
            // The newest lines in sight, as in the page it replaces.
            onCountChanged: positionViewAtEnd()

            delegate: Text {
                width: verificationText.width - verificationText.leftMargin - verificationText.rightMargin
                       - (verificationText.ScrollBar.vertical.visible ? 10 : 0)
                text: modelData
                // Names come from the project: shown as they are, never as markup.
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pointSize: Theme.smallPointSize
            }
        }
    }
}
