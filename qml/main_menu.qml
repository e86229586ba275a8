// The menu bar: File, Edit, Instruments, Languages and the About box. The
// tool windows are created under it, so a rebuild of the bar closes them all.
import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Window 2.15
import RuLang 1.0

import "components"
import "documents.js" as Documents
import "file_dialogs.js" as FileDialogs
import "network.js" as NetworkScript
import "update_rs232.js" as UpdateRs232Script
import "programmer_window.js" as ProgrammerWindowScript

MenuBar {
    id: mainMenuBar
    objectName: "mainMenu"
    Accessible.name: qsTr("Main menu")

    property bool rs232State: false
    property bool networkState: false
    property bool programmerWindowState: false
    property int langCurrentStatte: 0
    property string softwareVersionConfiguration: configuratorVersion

    // How many of the three recent entries hold a path.
    property int recentCount: 0
    // The project's history (Edit); the core goes before the documents at exit.
    readonly property QtObject history: appCore ? appCore.history : null

    width: parent ? parent.width : 1920
    contentHeight: 40
    font.family: Theme.fontFamily
    font.pointSize: Theme.largePointSize

    background: Rectangle {
        color: Theme.barColor
        border.color: Theme.frameColor
    }

    delegate: MenuBarItem {
        id: menuBarItem
        objectName: menuBarItem.menu ? menuBarItem.menu.objectName + "Title" : ""
        font: mainMenuBar.font
        // The title without its mnemonic's "&", for a screen reader.
        Accessible.name: text.replace(/&(.)/g, "$1")
        // After Escape has closed a menu with the pointer still on its title,
        // Qt's bar takes the next click on that title for closing the menu
        // it no longer shows: the click opens it. A press that closes the
        // open menu (the menu closes as the press arrives) leaves it closed.
        property bool menuWasOpen: false
        property bool menuJustClosed: false
        Connections {
            target: menuBarItem.menu
            function onClosed() {
                menuBarItem.menuJustClosed = true
                Qt.callLater(function() { menuBarItem.menuJustClosed = false })
            }
        }
        onPressed: menuWasOpen = menu !== null && (menu.visible || menuJustClosed)
        property bool reopening: false
        onTriggered: {
            if (menuWasOpen || reopening || !menu)
                return
            Qt.callLater(function() {
                if (!menu || menu.visible)
                    return
                reopening = true
                menuBarItem.triggered()
                reopening = false
            })
        }
        // Lit while its menu is open only: the bar's own mark stayed on a
        // title after Escape had closed the menu.
        background: Rectangle {
            implicitWidth: 40
            implicitHeight: 40
            color: menuBarItem.down || (menuBarItem.menu && menuBarItem.menu.visible) ? menuBarItem.palette.midlight
                                                                                      : "transparent"
        }
    }

    Component.onCompleted: appCore.updateInfoAboutListFiles()

    Connections {
        target: appCore
        function onHistoryOfFiles(file1, file2, file3) { mainMenuBar.showRecentFiles([file1, file2, file3]) }
        function onNeedSelectNetworkCard() { mainMenuBar.openNetworkWindow() }
    }

    // At least the long-standing width, and as wide as the widest entry
    // (a label and its shortcut, in Russian longer), so that no shortcut
    // reaches the border.
    function menuWidth(menu, least) {
        var widest = least
        for (var i = 0; i < menu.count; ++i) {
            var entry = menu.itemAt(i)
            if (entry && entry.visible)
                widest = Math.max(widest, Math.ceil(entry.implicitWidth) + menu.leftPadding + menu.rightPadding)
        }
        return widest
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

    // New, Load and the recent projects replace the project: the main
    // window asks first when that would lose changes.
    function replacingProject(action) {
        var window = mainMenuBar.ApplicationWindow.window
        if (window && window.askBeforeReplacingProject)
            window.askBeforeReplacingProject(action)
        else
            action()
    }

    function recoverChanges() {
        var window = mainMenuBar.ApplicationWindow.window
        if (!appCore || !appCore.recovery || !window)
            return
        if (appCore.recovery.lookForOffers() > 0)
            window.offerRecovery()
        else
            window.showStatus(qsTr("No unsaved changes of an earlier run are left"))
    }

    function openRecent(path) {
        if (path !== "")
            replacingProject(function() { appCore.loadListOfStationAndGroupsQJson(path) })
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
    function createToolWindow(url, properties) {
        var component = Qt.createComponent(url)
        if (component.status !== Component.Ready) {
            console.error("Cannot create " + url + ": " + component.errorString())
            return null
        }
        return component.createObject(mainMenuBar, properties || {})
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

    // Projects: a ".json" filter, and the folder of the last project.
    readonly property var projectFilters: [qsTr("Projects (*.json)"), qsTr("All files (*)")]

    FileChooser {
        owner: mainMenuBar.Window.window
        id: loadDialog
        dialogName: "loadDialog"
        title: qsTr("Load configuration")
        selectExisting: true
        nameFilters: mainMenuBar.projectFilters
        onAccepted: mainMenuBar.acceptLoad(fileUrl)
    }

    FileChooser {
        owner: mainMenuBar.Window.window
        id: saveDialog
        dialogName: "saveDialog"
        title: qsTr("Save configuration")
        selectExisting: false
        nameFilters: mainMenuBar.projectFilters
        onAccepted: mainMenuBar.acceptSave(fileUrl)
    }

    // "Save project as" keeps Ctrl+A and also answers to the usual Ctrl+Shift+S.
    Shortcut {
        objectName: "saveAsShortcut"
        sequence: "Ctrl+Shift+S"
        onActivated: saveDialog.open()
    }

    // Import and export of stations as CSV files (a spreadsheet's address
    // plan): the stations file, and beside it the keys file.
    FileChooser {
        owner: mainMenuBar.Window.window
        id: importDialog
        dialogName: "importDialog"
        folderKey: "stationsFolder"
        title: qsTr("Import stations")
        selectExisting: true
        selectMultiple: true
        nameFilters: [qsTr("CSV files (*.csv)"), qsTr("All files (*)")]
        onAccepted: mainMenuBar.openImportWindow(fileUrls)
    }

    FileChooser {
        owner: mainMenuBar.Window.window
        id: exportDialog
        dialogName: "exportDialog"
        folderKey: "stationsFolder"
        title: qsTr("Export stations")
        selectExisting: false
        nameFilters: [qsTr("CSV files (*.csv)"), qsTr("All files (*)")]
        onAccepted: mainMenuBar.exportStations(fileUrl)
    }

    // At most one import window: a new import replaces it.
    property var importWindow: null

    // Compare: another project file (or a merge's conflicts file), or the
    // saved file. At most one window: a new comparison replaces it.
    property var compareWindow: null
    function openCompareWindow(properties) {
        if (compareWindow)
            compareWindow.destroy()
        compareWindow = createToolWindow("compare_window.qml", properties)
    }

    FileChooser {
        id: compareDialog
        owner: mainMenuBar.Window.window
        dialogName: "compareDialog"
        title: qsTr("Compare with")
        selectExisting: true
        nameFilters: [qsTr("Projects and conflicts (*.json *.conflicts)"), qsTr("All files (*)")]
        onAccepted: {
            console.log("Accepted: " + fileUrl)
            mainMenuBar.openCompareWindow({ "file": String(fileUrl) })
        }
    }

    function openImportWindow(urls) {
        // The dialog's list of URLs, as plain texts the core takes.
        var files = []
        for (var i = 0; i < urls.length; ++i) {
            console.log("Accepted: " + urls[i])
            files.push(String(urls[i]))
        }
        if (importWindow)
            importWindow.destroy()
        importWindow = createToolWindow("station_import.qml", { "files": files })
        Documents.bringForward(importWindow)
    }

    function exportStations(url) {
        console.log("Accepted: " + url)
        var path = FileDialogs.localPath(url)
        // A name without its suffix gets the chosen filter's (".csv"; none
        // under "All files"), as the dialog gives it.
        var suffix = FileDialogs.suffixOf(exportDialog.chosenFilter !== "" ? exportDialog.chosenFilter
                                                                          : exportDialog.nameFilters[0])
        if (suffix !== "" && !/\.[^\/.]+$/.test(path))
            path += "." + suffix
        appCore.stationIo.exportStationsCsv(path)
    }

    Menu {
        id: menuFile
        objectName: "menuFile"
        font: mainMenuBar.font
        title: qsTr("&File")
        width: mainMenuBar.menuWidth(menuFile, 320)
        delegate: MenuEntry {}

        Action {
            objectName: "actionNewProject"
            text: qsTr("New project") + "\t\t" + shortcut
            shortcut: "Ctrl+N"
            onTriggered: mainMenuBar.replacingProject(function() { appCore.resetCurrentStateForProject() })
        }
        Action {
            objectName: "actionLoadProject"
            text: qsTr("Load project") + "\t\t" + shortcut
            shortcut: "Ctrl+O"
            onTriggered: mainMenuBar.replacingProject(function() { loadDialog.open() })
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
            onTriggered: saveDialog.open()
        }
        Action {
            objectName: "actionCompareWith"
            text: qsTr("Compare with…")
            onTriggered: compareDialog.open()
        }
        Action {
            objectName: "actionCompareWithSaved"
            text: qsTr("Compare with the saved file")
            onTriggered: mainMenuBar.openCompareWindow({ "withSaved": true })
        }
        Action {
            objectName: "actionImportStations"
            text: qsTr("Import stations…")
            onTriggered: importDialog.open()
        }
        Action {
            objectName: "actionExportStations"
            text: qsTr("Export stations…")
            onTriggered: exportDialog.open()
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
        // What an earlier run left unsaved, when it was put off at start
        // or a program ended since.
        Action {
            objectName: "actionRecoverChanges"
            text: qsTr("Recover unsaved changes…")
            onTriggered: mainMenuBar.recoverChanges()
        }
        Action {
            objectName: "actionExportReport"
            text: qsTr("Export report…")
            onTriggered: mainMenuBar.createToolWindow("report_export.qml")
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

    // Undo and redo of the project's changes, each naming its step ("Undo
    // remove station CID 104"); the core's history gives the texts.
    Menu {
        id: menuEdit
        objectName: "menuEdit"
        font: mainMenuBar.font
        title: qsTr("&Edit")
        // As wide as its longest entry: a step's text can be long, in Russian more so.
        width: Math.max(320, Math.max(undoMetrics.advanceWidth, redoMetrics.advanceWidth)
                                 + shortcutMetrics.advanceWidth + 80)
        delegate: MenuEntry {}

        TextMetrics { id: undoMetrics; font: mainMenuBar.font; text: mainMenuBar.history ? mainMenuBar.history.undoText : "" }
        TextMetrics { id: redoMetrics; font: mainMenuBar.font; text: mainMenuBar.history ? mainMenuBar.history.redoText : "" }
        TextMetrics { id: shortcutMetrics; font: mainMenuBar.font; text: "Ctrl+Shift+Z" }

        Action {
            objectName: "actionUndo"
            text: (mainMenuBar.history ? mainMenuBar.history.undoText : "") + "\t\t" + shortcut
            shortcut: "Ctrl+Z"
            enabled: mainMenuBar.history !== null && mainMenuBar.history.canUndo
            onTriggered: appCore.history.undo()
        }
        Action {
            objectName: "actionRedo"
            text: (mainMenuBar.history ? mainMenuBar.history.redoText : "") + "\t\t" + shortcut
            shortcut: "Ctrl+Shift+Z"
            enabled: mainMenuBar.history !== null && mainMenuBar.history.canRedo
            onTriggered: appCore.history.redo()
        }
    }
    // The other redo key, as many editors have it.
    Shortcut {
        objectName: "redoShortcutCtrlY"
        sequence: "Ctrl+Y"
        enabled: mainMenuBar.history !== null && mainMenuBar.history.canRedo
        onActivated: appCore.history.redo()
    }

    Menu {
        id: menuInstruments
        objectName: "menuInstruments"
        font: mainMenuBar.font
        title: qsTr("&Instruments")
        width: mainMenuBar.menuWidth(menuInstruments, 280)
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
        Action {
            objectName: "actionSiteDiagram"
            text: qsTr("Site diagram")
            onTriggered: mainMenuBar.createToolWindow("site_diagram.qml")
        }
    }

    Menu {
        id: menuLanguages
        objectName: "menuLanguages"
        font: mainMenuBar.font
        title: qsTr("&Languages")
        delegate: MenuEntry {}

        // Each language in its own tongue, so that a user who cannot read
        // the current one still finds theirs; the current one is ticked.
        Action {
            objectName: "actionRussian"
            text: "Русский"
            checkable: true
            checked: mainMenuBar.langCurrentStatte === 1
            onTriggered: mainMenuBar.chooseLanguage(RuLang.RUS, 1)
        }
        Action {
            objectName: "actionEnglish"
            text: "English"
            checkable: true
            checked: mainMenuBar.langCurrentStatte === 0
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
        background: Rectangle { color: Theme.panelColor; border.color: Theme.frameColor }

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
        Accessible.name: labelPart.replace(/&(.)/g, "$1")
        Accessible.description: shortcutPart

        contentItem: Item {
            implicitWidth: labelText.anchors.leftMargin + labelText.implicitWidth + shortcutText.implicitWidth
                           + shortcutText.anchors.rightMargin + 40
            implicitHeight: labelText.implicitHeight
            Text {
                id: labelText
                anchors.left: parent.left
                // Clear of the tick of a checkable entry (the languages).
                anchors.leftMargin: entry.checkable && entry.indicator ? entry.indicator.width + entry.spacing : 0
                anchors.verticalCenter: parent.verticalCenter
                text: entry.labelPart
                font: entry.font
                color: entry.enabled ? entry.palette.windowText : entry.palette.mid
            }
            Text {
                id: shortcutText
                anchors.right: parent.right
                // Room before the border, or before a submenu's arrow.
                anchors.rightMargin: entry.subMenu && entry.arrow ? entry.arrow.width + entry.spacing : 12
                anchors.verticalCenter: parent.verticalCenter
                text: entry.shortcutPart
                font: entry.font
                color: Theme.secondaryTextColor
            }
        }
    }

    // One recent project file; an empty entry takes no room and does nothing.
    component RecentEntry: MenuItem {
        property string path: ""
        // A "&" in a path is a letter, not a mnemonic.
        text: path.replace(/&/g, "&&")
        Accessible.name: path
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

        // At least the long-standing size; larger when the texts, in the
        // menus' size, need it, so that nothing is cut by the border.
        width: Math.max(english ? 900 : 580, Math.ceil(details.x + details.implicitWidth) + 12)
        height: Math.max(140, Math.ceil(details.implicitHeight) + 16)

        Image {
            id: logo
            objectName: "aboutLogo"
            x: 8
            anchors.verticalCenter: parent.verticalCenter
            width: about.english ? 600 : 220
            height: 128
            source: about.english ? "icons/Zelmar_en.png" : "icons/zelmar-logo.png"
            fillMode: Image.Stretch
            // Read beside the window's start rather than before its first
            // frame: the panel is shown only from the menu.
            asynchronous: true
        }

        Column {
            id: details
            objectName: "aboutDetails"
            x: logo.x + logo.width + 8
            y: 8
            spacing: 4

            Label {
                id: programName
                font.pointSize: Theme.pointSize
                font.bold: true
                text: qsTr("Software \"Configurator\" for digital system\nmultifunctional dispatch communication\nand alerts Orvesta")
            }
            Item { width: 1; height: 4 }
            Label {
                font.pointSize: Theme.pointSize
                text: qsTr("Zelmar LLC")
            }
            Label {
                font.pointSize: Theme.pointSize
                text: qsTr("Phone: ") + "+7 (495) 120-45-67"
            }
            Label {
                objectName: "aboutLink"
                font.pointSize: Theme.pointSize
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
                objectName: "aboutVersion"
                font.pointSize: Theme.pointSize
                text: qsTr("Version: ") + about.version
            }
        }
    }
}
