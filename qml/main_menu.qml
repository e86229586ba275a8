// The menu bar: File, Instruments, Languages and the About box. The tool
// windows are created under it, so a rebuild of the bar closes them all.
import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Dialogs 1.3
import RuLang 1.0

import "file_dialogs.js" as FileDialogs
import "network.js" as NetworkScript
import "update_rs232.js" as UpdateRs232Script
import "programmer_window.js" as ProgrammerWindowScript

MenuBar {
    id: mainMenuBar
    objectName: "mainMenu"

    property bool rs232State: false
    property bool networkState: false
    property bool programmerWindowState: false
    property int langCurrentStatte: 0
    property string softwareVersionConfiguration: "1.0"

    // How many of the three recent entries hold a path.
    property int recentCount: 0

    width: parent ? parent.width : 1920
    contentHeight: 40
    font.family: "Arial"
    font.pointSize: 14

    background: Rectangle {
        color: "#e1e1e2"
        border.color: "#000000"
    }

    delegate: MenuBarItem {
        id: menuBarItem
        objectName: menuBarItem.menu ? menuBarItem.menu.objectName + "Title" : ""
        font: mainMenuBar.font
    }

    Component.onCompleted: appCore.updateInfoAboutListFiles()

    Connections {
        target: appCore
        function onHistoryOfFiles(file1, file2, file3) { mainMenuBar.showRecentFiles([file1, file2, file3]) }
        function onNeedSelectNetworkCard() { mainMenuBar.openNetworkWindow() }
    }

    function showRecentFiles(files) {
        var entries = [recentEntry1, recentEntry2, recentEntry3]
        var count = 0
        for (var i = 0; i < entries.length; ++i) {
            entries[i].path = files[i] ? files[i] : ""
            if (entries[i].path !== "")
                ++count
        }
        recentCount = count
    }

    function openRecent(path) {
        if (path !== "")
            appCore.loadListOfStationAndGroupsQJson(path)
    }

    function acceptLoad(url) {
        console.log("Accepted: " + url)
        appCore.loadListOfStationAndGroupsQJson(FileDialogs.localPath(url))
    }

    function acceptSave(url) {
        console.log("Accepted: " + url)
        appCore.saveListOfStationAndGroupsQJson(FileDialogs.localPath(url))
    }

    // At most one of each: reopening replaces the window with a fresh one.
    function openNetworkWindow() {
        if (networkState)
            NetworkScript.deleteNetworkObject()
        NetworkScript.createNetworkObject(mainMenuBar)
        networkState = true
        appCore.getNetworkList()
    }

    function openRs232Window() {
        if (rs232State)
            UpdateRs232Script.deleteUpdateRs232Object()
        UpdateRs232Script.createUpdateRs232Object(mainMenuBar)
        rs232State = true
    }

    function openProgrammerWindow() {
        if (programmerWindowState)
            ProgrammerWindowScript.deleteProgrammerWindowObject()
        ProgrammerWindowScript.createProgrammerWindowObject(mainMenuBar)
        programmerWindowState = true
    }

    // Verification and firmware windows are not tracked: each command adds one.
    function createToolWindow(url) {
        var component = Qt.createComponent(url)
        if (component.status !== Component.Ready) {
            console.error("Cannot create " + url + ": " + component.errorString())
            return null
        }
        return component.createObject(mainMenuBar)
    }

    function checkProject() {
        createToolWindow("verification.qml")
        appCore.startVerificationStations()
    }

    function checkDevice() {
        createToolWindow("verification.qml")
        appCore.startVerificationStation()
    }

    function chooseLanguage(code, state) {
        // The views, this bar included, are rebuilt inside updateLanguage;
        // this bar is destroyed only after the handler has finished.
        rusTrans.updateLanguage(code)
        appCore.setCurrentLanguage(code)
        langCurrentStatte = state
    }

    FileDialog {
        id: loadDialog
        objectName: "loadDialog"
        title: qsTr("Load configuration")
        folder: shortcuts.home
        selectExisting: true
        onAccepted: mainMenuBar.acceptLoad(fileUrl)
    }

    FileDialog {
        id: saveDialog
        objectName: "saveDialog"
        title: qsTr("Save configuration")
        folder: shortcuts.home
        selectExisting: false
        onAccepted: mainMenuBar.acceptSave(fileUrl)
    }

    Menu {
        id: menuFile
        objectName: "menuFile"
        font: mainMenuBar.font
        title: qsTr("&File")
        width: 320
        delegate: MenuEntry {}

        Action {
            objectName: "actionNewProject"
            text: qsTr("New project") + "\t\t" + shortcut
            shortcut: "Ctrl+N"
            onTriggered: appCore.resetCurrentStateForProject()
        }
        Action {
            objectName: "actionLoadProject"
            text: qsTr("Load project") + "\t\t" + shortcut
            shortcut: "Ctrl+O"
            onTriggered: FileDialogs.open(loadDialog)
        }
        Action {
            objectName: "actionSaveProject"
            text: qsTr("Save project") + "\t\t" + shortcut
            shortcut: "Ctrl+S"
            onTriggered: appCore.saveListOfStationAndGroupsQJson()
        }
        Action {
            objectName: "actionSaveProjectAs"
            text: qsTr("Save project as") + "             " + shortcut
            shortcut: "Ctrl+A"
            onTriggered: FileDialogs.open(saveDialog)
        }
        Menu {
            id: menuRecent
            objectName: "menuRecent"
            font: mainMenuBar.font
            title: qsTr("Recent projects")
            width: mainMenuBar.recentCount > 0 ? 1100 : 0
            height: 40 * mainMenuBar.recentCount
            topPadding: 0
            bottomPadding: 0

            RecentEntry { id: recentEntry1; objectName: "recentEntry1"; onTriggered: mainMenuBar.openRecent(path) }
            RecentEntry { id: recentEntry2; objectName: "recentEntry2"; onTriggered: mainMenuBar.openRecent(path) }
            RecentEntry { id: recentEntry3; objectName: "recentEntry3"; onTriggered: mainMenuBar.openRecent(path) }
        }
        Action {
            objectName: "actionNetwork"
            text: qsTr("Network")
            onTriggered: mainMenuBar.openNetworkWindow()
        }
        Action {
            objectName: "actionExit"
            text: qsTr("Exit") + "\t\t\t" + shortcut
            shortcut: "Alt+F4"
            onTriggered: appCore.exitActionFromMenu()
        }
    }

    Menu {
        id: menuInstruments
        objectName: "menuInstruments"
        font: mainMenuBar.font
        title: qsTr("&Instruments")
        width: 280
        delegate: MenuEntry {}

        Action {
            objectName: "actionCheckProject"
            text: qsTr("Check project") + "\t\t" + shortcut
            shortcut: "F3"
            onTriggered: mainMenuBar.checkProject()
        }
        Action {
            objectName: "actionCheckDevice"
            text: qsTr("Check device") + "\t\t" + shortcut
            shortcut: "F5"
            onTriggered: mainMenuBar.checkDevice()
        }
        Action {
            objectName: "actionRs232"
            text: qsTr("RS232")
            onTriggered: mainMenuBar.openRs232Window()
        }
        Action {
            objectName: "actionFirmware"
            text: qsTr("Firmware")
            onTriggered: mainMenuBar.createToolWindow("firmware.qml")
        }
        Action {
            objectName: "actionProgrammer"
            text: qsTr("Programmer")
            onTriggered: mainMenuBar.openProgrammerWindow()
        }
    }

    Menu {
        id: menuLanguages
        objectName: "menuLanguages"
        font: mainMenuBar.font
        title: qsTr("&Languages")
        delegate: MenuEntry {}

        Action {
            objectName: "actionRussian"
            text: qsTr("Russian")
            onTriggered: mainMenuBar.chooseLanguage(RuLang.RUS, 1)
        }
        Action {
            objectName: "actionEnglish"
            text: qsTr("English")
            onTriggered: mainMenuBar.chooseLanguage(RuLang.ENG, 0)
        }
    }

    Menu {
        id: menuAbout
        objectName: "menuAbout"
        font: mainMenuBar.font
        title: qsTr("&About the program")
        padding: 0
        width: aboutBox.width
        height: aboutBox.height
        background: Rectangle { color: "#ffffff"; border.color: "#000000" }

        AboutBox {
            id: aboutBox
            objectName: "aboutBox"
            english: mainMenuBar.langCurrentStatte === 0
            version: mainMenuBar.softwareVersionConfiguration
        }
    }

    // An entry whose text is a label, a run of tabs or spaces and a shortcut:
    // the label is drawn on the left and the shortcut right-aligned, so the
    // shortcuts line up whatever the label's length.
    component MenuEntry: MenuItem {
        id: entry
        implicitHeight: 40
        readonly property var parts: /^(.*?)(?:\t+| {2,})(\S.*)$/.exec(text)
        readonly property string labelPart: parts ? parts[1] : text
        readonly property string shortcutPart: parts ? parts[2] : ""

        contentItem: Item {
            implicitWidth: labelText.implicitWidth + shortcutText.implicitWidth + 40
            implicitHeight: labelText.implicitHeight
            Text {
                id: labelText
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                text: entry.labelPart
                font: entry.font
                color: entry.enabled ? entry.palette.windowText : entry.palette.mid
            }
            Text {
                id: shortcutText
                anchors.right: parent.right
                anchors.rightMargin: entry.subMenu && entry.arrow ? entry.arrow.width + entry.spacing : 0
                anchors.verticalCenter: parent.verticalCenter
                text: entry.shortcutPart
                font: entry.font
                color: "#5a5a5a"
            }
        }
    }

    // One recent project file; an empty entry takes no room and does nothing.
    component RecentEntry: MenuItem {
        property string path: ""
        // A "&" in a path is a letter, not a mnemonic.
        text: path.replace(/&/g, "&&")
        visible: path !== ""
        height: path !== "" ? 40 : 0
    }

    // The drop-down panel of "About the program": the maker's logo, the
    // program's name and the maker's details.
    component AboutBox: Item {
        id: about
        property bool english: true
        property string version: ""
        readonly property string siteUrl: "https://zelmar.example"

        width: english ? 900 : 580
        height: 140

        Image {
            id: logo
            objectName: "aboutLogo"
            x: 8
            anchors.verticalCenter: parent.verticalCenter
            width: about.english ? 600 : 220
            height: 128
            source: about.english ? "icons/Zelmar_en.png" : "icons/zelmar-logo.png"
            fillMode: Image.Stretch
        }

        Column {
            x: logo.x + logo.width + 5
            y: 8
            width: about.width - x - 8

            Label {
                id: programName
                width: parent.width
                font.pixelSize: 11
                font.bold: true
                text: qsTr("Software \"Configurator\" for digital system\nmultifunctional dispatch communication\nand alerts Orvesta")
            }
            Item { width: 1; height: 8 }
            Label {
                font.pixelSize: 12
                text: qsTr("Zelmar LLC")
            }
            Item { width: 1; height: 5 }
            Label {
                font.pixelSize: 12
                text: qsTr("Phone: ") + "+7 (495) 120-45-67"
            }
            Item { width: 1; height: 5 }
            Label {
                objectName: "aboutLink"
                font.pixelSize: 12
                textFormat: Text.RichText
                text: "E-mail: <a href=\"" + about.siteUrl + "\">" + about.siteUrl + "</a>"
                onLinkActivated: Qt.openUrlExternally(link)

                MouseArea {
                    anchors.fill: parent
                    acceptedButtons: Qt.NoButton
                    cursorShape: parent.hoveredLink ? Qt.PointingHandCursor : Qt.ArrowCursor
                }
            }
            Label {
                font.pixelSize: 12
                text: qsTr("Version: ") + about.version
            }
        }
    }
}
