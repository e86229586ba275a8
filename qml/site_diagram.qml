// Who calls whom: the station selected in the navigator (or one found by the
// search field) with its neighbours, grown a step at a time, or the whole
// site. A click on a station selects it in the navigator.
import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Dialogs 1.3
import QtQuick.Layouts 1.15
import Configurator.Report 1.0

import "components"
import "documents.js" as Documents
import "file_dialogs.js" as FileDialogs

ApplicationWindow {
    id: diagramWindow
    objectName: "siteDiagram"
    title: qsTr("Site diagram")
    width: 1100
    height: 760
    visible: true
    // The window it was opened from takes the keyboard back.
    onClosing: Documents.returnKeyboard(diagramWindow)

    Component.onCompleted: {
        Documents.placeOverOwner(diagramWindow, Documents.nextCascadeOffset())
        var selected = appCore.project.selectedStation()
        if (selected !== "")
            diagram.showStation(selected)
    }

    Connections {
        target: appCore
        // The navigator opened a station: show it, when following; in the
        // whole site, mark it there rather than lay out its neighbourhood.
        function onSendInfoNetworkAboutTheStation(nameOfStationMain, nameOfId, nameIP, nameMaskNetwork, nameGateway) {
            if (!followBox.checked || diagram.busy)
                return
            if (diagram.wholeSite)
                diagram.selectNode(nameOfId)
            else
                diagram.showStation(nameOfId)
        }
    }

    // On a narrow window the tools go on to a second line rather than past
    // the window's edge.
    header: ToolBar {
        background: Rectangle { color: Theme.barColor }
        contentHeight: tools.implicitHeight
        Flow {
            id: tools
            width: parent.width
            padding: 4
            spacing: 6
            TextField {
                id: searchField
                objectName: "diagramSearch"
                Accessible.name: qsTr("Station to show")
                Accessible.searchEdit: true
                width: 220
                placeholderText: qsTr("Identifier, number or name")
                selectByMouse: true
                onAccepted: diagram.showStation(text)
            }
            Button {
                objectName: "diagramShowButton"
                text: qsTr("Show")
                onClicked: diagram.showStation(searchField.text)
            }
            CheckBox {
                id: followBox
                objectName: "diagramFollow"
                text: qsTr("Follow the navigator")
                checked: true
            }
            Button {
                objectName: "diagramGrowButton"
                text: qsTr("One step further")
                enabled: diagram.centre !== "" && !diagram.wholeSite && !diagram.busy
                onClicked: diagram.grow()
            }
            Button {
                objectName: "diagramWholeButton"
                text: qsTr("Whole site")
                enabled: !diagram.busy
                onClicked: diagram.showWholeSite()
            }
            Button {
                objectName: "diagramStopButton"
                text: qsTr("Stop")
                visible: diagram.busy
                onClicked: diagram.stop()
            }
            ProgressBar {
                objectName: "diagramProgress"
                visible: diagram.busy
                width: 120
                indeterminate: diagram.progressTotal <= 1
                from: 0
                to: Math.max(1, diagram.progressTotal)
                value: diagram.progressDone
            }
            CheckBox {
                objectName: "diagramLegend"
                text: qsTr("Legend")
                checked: diagram.legendShown
                onToggled: diagram.legendShown = checked
            }
            ToolButton { text: "−"; onClicked: diagram.zoomBy(1 / 1.25); ToolTip.text: qsTr("Zoom out"); ToolTip.visible: hovered }
            ToolButton { text: "+"; onClicked: diagram.zoomBy(1.25); ToolTip.text: qsTr("Zoom in"); ToolTip.visible: hovered }
            Button { text: qsTr("Fit"); onClicked: diagram.fit() }
            Button {
                objectName: "diagramSvgButton"
                text: qsTr("Export SVG…")
                enabled: diagram.nodeCount > 0
                onClicked: { exportDialog.png = false; FileDialogs.open(exportDialog) }
            }
            Button {
                objectName: "diagramPngButton"
                text: qsTr("Export PNG…")
                enabled: diagram.nodeCount > 0
                onClicked: { exportDialog.png = true; FileDialogs.open(exportDialog) }
            }
        }
    }

    SiteDiagram {
        id: diagram
        objectName: "diagram"
        anchors.fill: parent
        core: appCore
    }

    Rectangle {
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.margins: 6
        visible: hoverLabel.text !== ""
        width: hoverLabel.implicitWidth + 12
        height: hoverLabel.implicitHeight + 8
        color: Theme.hintColor
        border.color: Theme.frameColor
        Label {
            id: hoverLabel
            objectName: "diagramHover"
            anchors.centerIn: parent
            text: diagram.hoverText
            font.family: Theme.fontFamily
        }
    }

    footer: Label {
        objectName: "diagramStatus"
        padding: 4
        font.family: Theme.fontFamily
        text: (diagram.message !== "" ? diagram.message + "   " : "")
              + (diagram.wholeSite ? qsTr("Whole site") + ": "
                                   : diagram.centre !== "" ? diagram.centre + ", " + qsTr("%n step(s)", "", diagram.depth) + ": " : "")
              + qsTr("%n node(s)", "", diagram.nodeCount) + ", " + qsTr("%n link(s)", "", diagram.edgeCount)
              + (diagram.wholeSite && diagram.selected !== "" ? "; " + qsTr("marked: %1").arg(diagram.selected) : "")
    }

    FileDialog {
        id: exportDialog
        objectName: "diagramExportDialog"
        property bool png: false
        title: png ? qsTr("Export the diagram as PNG") : qsTr("Export the diagram as SVG")
        folder: shortcuts.home
        selectExisting: false
        nameFilters: png ? [qsTr("PNG image (*.png)")] : [qsTr("SVG drawing (*.svg)")]
        defaultSuffix: FileDialogs.suffixOf(selectedNameFilter)
        onAccepted: {
            var path = FileDialogs.localPath(fileUrl)
            var ext = png ? ".png" : ".svg"
            if (path.toLowerCase().slice(-4) !== ext)
                path += ext
            if (png)
                diagram.exportPng(path)
            else
                diagram.exportSvg(path)
        }
    }
}
