// The main window: hosts the menu bar, the station navigator, the groups
// editor and the station editor, and rules closing together with the core's
// change tracking.
import QtQuick 2.15
import QtQuick.Controls 2.15
import Configurator 1.0

import "main_menu.js" as MainMenuScript
import "subscriber_navigation.js" as SubscriberNavigationScript
import "groups.js" as GroupsScript
import "subscriber.js" as SubscriberScript
import "change_window.js" as ChangeWindowScript
import "station_reports.js" as StationReportsScript
import "message_window.js" as MessageWindowScript
import "jobs_question.js" as JobsQuestionScript
import "recovery_offer.js" as RecoveryOfferScript
import "components"
import "documents.js" as Documents

ApplicationWindow {
    id: mainWindow
    objectName: "mainWindow"
    // The window outlives a language switch: the hook re-evaluates its title.
    // The translator goes before the window at exit, hence the check.
    readonly property string baseTitle: qsTr("Software configurator (version from 01.2023)")
                                        + (rusTrans ? rusTrans.emptyString : "")
    // "site.json * — Software configurator ...": the project's file and a
    // mark while there are unsaved changes. The core goes first at exit.
    title: decoratedTitle(baseTitle, appCore ? appCore.project.projectFilePath : "",
                          appCore ? appCore.project.projectModified : false)

    function decoratedTitle(base, path, modified) {
        if (path === "" && !modified)
            return base
        var name = path !== "" ? path.substring(path.lastIndexOf("/") + 1) : qsTr("New project")
        return name + (modified ? " *" : "") + " \u2014 " + base
    }

    property int widthDefault: 1920
    property int heightDefault: 1000
    property bool changeWindowState: false
    property bool closeWindow: false

    width: widthDefault
    height: heightDefault
    visibility: "Maximized"
    visible: true

    // The user chose to stop the jobs and close: once the last one has
    // ended, the close goes on to the question about unsaved changes.
    property bool closeAfterJobs: false

    // Nothing closes until the jobs under way have been stopped, if the user
    // wants them stopped, and the core has compared the project with its
    // saved copy.
    onClosing: {
        if (closeWindow)
            return
        close.accepted = false
        askToClose()
    }

    function jobsPending() {
        return appCore && appCore.jobs && (appCore.jobs.busy || appCore.jobs.queuedCount > 0)
    }

    function askToClose() {
        if (closeAfterJobs)
            return
        if (jobsPending())
            askAboutJobs()
        else
            appCore.checkChanges(true)
    }

    // A question of its own, before the one about unsaved changes.
    function askAboutJobs() {
        var open = JobsQuestionScript.jobsQuestionObject()
        if (open) {
            open.raise()
            open.requestActivate()
            return
        }
        var question = JobsQuestionScript.createJobsQuestionObject(mainWindow)
        if (!question)
            return
        question.stopAndClose.connect(function() {
            mainWindow.closeAfterJobs = true
            appCore.jobs.removeAll()
            appCore.jobs.stopNow()
            if (!appCore.jobs.busy)
                mainWindow.jobsStopped()
        })
        question.keepWorking.connect(function() { Qt.callLater(JobsQuestionScript.deleteJobsQuestionObject) })
    }

    function jobsStopped() {
        closeAfterJobs = false
        JobsQuestionScript.deleteJobsQuestionObject()
        appCore.checkChanges(true)
    }

    // The keyboard is never left nowhere: when the item that had it goes
    // (hidden with its view, disabled, destroyed by a refill or a new
    // project), the navigator takes it. A window that is not active has no
    // keyboard item for a while; it gets its own back when it is active again.
    property var lastKeyboardItem: null
    // Until an item has had the keyboard, none is given it (the start leaves
    // the first Tab to the user).
    property bool keyboardUsed: false
    onActiveFocusItemChanged: {
        if (activeFocusItem !== null && activeFocusItem !== contentItem) {
            lastKeyboardItem = activeFocusItem
            keyboardUsed = true
            scrollToKeyboard(activeFocusItem)
        }
        else if (lastKeyboardItem !== null)
            Qt.callLater(mainWindow.giveBackKeyboard)
    }
    // Active again after a modal dialog, the window may have none either:
    // the item that had it takes it back.
    onActiveChanged: if (active) Qt.callLater(mainWindow.giveBackKeyboard)
    function giveBackKeyboard() {
        if (!keyboardUsed || !active || (activeFocusItem !== null && activeFocusItem !== contentItem))
            return
        var last = lastKeyboardItem
        if (last && last.visible && last.enabled) {
            // Given back as the window's own: a field keeps its text and
            // caret, and typing goes on where it was.
            last.forceActiveFocus(Qt.ActiveWindowFocusReason)
            return
        }
        var navigator = itemSubscriberNavigation.children.length > 0 ? itemSubscriberNavigation.children[0] : null
        if (navigator && navigator.takeKeyboard)
            navigator.takeKeyboard()
    }

    // The status area: the job under way, from whichever window started it.
    footer: JobIndicator {
        objectName: "jobIndicator"
    }

    function showChangesDialog(flag, pendingAction) {
        if (changeWindowState)
            ChangeWindowScript.deleteChangeWindowObject()
        ChangeWindowScript.createChangeWindowObject(mainWindow, flag, pendingAction)
        changeWindowState = true
    }

    // Runs action (a new project, a load) at once when nothing would be
    // lost; otherwise only after the changes dialog has saved or discarded
    // the changes.
    function askBeforeReplacingProject(action) {
        appCore.project.refreshProjectState()
        if (appCore.project.projectModified)
            showChangesDialog(false, action)
        else
            action()
    }

    function showStatus(text) {
        statusText.text = text
        statusLine.visible = true
        statusTimer.restart()
    }

    // One handler for the whole switch, so the order is fixed: every view
    // exists again before the core refills the lists and the counters.
    function rebuildViews(langState) {
        // The navigator's key template, selection and numbering outlive it.
        var navigation = SubscriberNavigationScript.createdObject
        var kept = navigation ? navigation.keptState() : null
        itemSubscriber.rebuild()
        itemGroups.rebuild()
        itemSubscriberNavigation.rebuild()
        itemMainMenu.rebuild(langState)
        appCore.updateAllViews()
        appCore.getCurrentIndexInList()
        if (SubscriberNavigationScript.createdObject)
            SubscriberNavigationScript.createdObject.restoreState(kept)
    }

    // The groups editor and the station editor are hidden at start: they are
    // made right after the first frame, before the event loop handles
    // anything else, so that every signal of the core reaches them.
    property bool hiddenViewsMade: false
    function makeHiddenViews() {
        if (hiddenViewsMade)
            return
        hiddenViewsMade = true
        GroupsScript.createGroupsObject(itemGroups)
        SubscriberScript.createSubscriberObject(itemSubscriber)
    }
    // A project named on the command line (or by the file manager) opens
    // once the window is up, as File > Load project opens it.
    FirstFrame {
        window: mainWindow
        onShown: {
            mainWindow.makeHiddenViews()
            desktopSession.openStartFile()
            Qt.callLater(mainWindow.offerRecovery)
        }
    }

    // What an earlier run left unsaved, once the window is up: one window
    // for each offer, as long as the user answers them.
    function offerRecovery() {
        var recovery = appCore ? appCore.recovery : null
        if (!recovery || recovery.offerCount === 0 || RecoveryOfferScript.recoveryOfferObject())
            return
        var offer = RecoveryOfferScript.createRecoveryOfferObject(mainWindow)
        if (!offer)
            return
        offer.restoreChosen.connect(function() {
            mainWindow.askBeforeReplacingProject(function() { appCore.recovery.restoreOffer() })
        })
        offer.closing.connect(function() {
            RecoveryOfferScript.deleteRecoveryOfferObject(offer)
        })
        offer.nextOffer.connect(function() { Qt.callLater(mainWindow.offerRecovery) })
    }

    Connections {
        target: appCore ? appCore.recovery : null
        function onRestored(file) { mainWindow.showStatus(qsTr("Unsaved changes restored: save the project to keep them")) }
        function onRestoreFailed(file, reason) {
            MessageWindowScript.createMessageWindowObject(mainWindow, qsTr("The unsaved changes could not be restored"),
                                                          file, reason)
        }
        function onWriteFailed(folder, reason) {
            MessageWindowScript.createMessageWindowObject(mainWindow, qsTr("Unsaved changes cannot be kept for recovery"),
                                                          folder, reason)
        }
        function onBackupFailed(path, reason) {
            MessageWindowScript.createMessageWindowObject(mainWindow,
                qsTr("The project was saved, but its previous version was not kept as a backup"), path + "~", reason)
        }
    }

    Connections {
        target: rusTrans
        function onLanguageChanged(langState) { mainWindow.rebuildViews(langState) }
    }

    Connections {
        target: appCore
        function onWindowChangesBeforeSave() {
            mainWindow.closeWindow = false
            mainWindow.showChangesDialog(true)
        }
        function onWindowChangesMenuSave() { mainWindow.showChangesDialog(false) }
        // A station acknowledged: a row of the one reports window (the core
        // holds the rows), told of by the job indicator's count; the window
        // does not come forward over the user's work for it.
        function onCreateWindowStatus(idDevice, msgDevice) {}
        function onCloseMainWindow() {
            mainWindow.closeWindow = true
            mainWindow.close()
        }
        function onExitFromMenu() {
            if (!mainWindow.closeWindow)
                mainWindow.askToClose()
        }
    }

    Connections {
        target: appCore ? appCore.jobs : null
        // Stopped as asked, or ended by itself while the question was open:
        // the close goes on.
        function onBusyChanged(busy) {
            if (!busy && !mainWindow.jobsPending()
                && (mainWindow.closeAfterJobs || JobsQuestionScript.jobsQuestionObject()))
                mainWindow.jobsStopped()
        }
    }

    Connections {
        target: appCore ? appCore.project : null
        function onProjectLoadFailed(path, reason) {
            MessageWindowScript.createMessageWindowObject(mainWindow, qsTr("The project could not be loaded"),
                                                          path, reason)
        }
        function onProjectSaved(path) { mainWindow.showStatus(qsTr("Saved to %1").arg(path)) }
        function onProjectSaveFailed(path, reason) {
            MessageWindowScript.createMessageWindowObject(mainWindow, qsTr("The project could not be saved"),
                                                          path, reason)
        }
    }

    // Key-table copies and bulk edits say what they changed.
    Connections {
        target: appCore ? appCore.keyTables : null
        function onKeysEdited(confirmation) { mainWindow.showStatus(confirmation) }
    }
    // What the journal says once: no journal in a folder that cannot be
    // written, a change that puts every station out of date.
    Connections {
        target: appCore ? appCore.journal : null
        function onNote(text) { mainWindow.showStatus(text) }
        // A write the journal says did not finish, offered once the project
        // is opened: the programmer window goes on with it.
        function onContinueOfferChanged() {
            var journal = appCore.journal
            if (journal.canContinue && !mainWindow.toldContinueOf[journal.continueRunId()]) {
                mainWindow.toldContinueOf[journal.continueRunId()] = true
                mainWindow.showStatus(qsTr("%1: Instruments > Programmer, Continue").arg(journal.continueText))
            }
        }
    }
    // The runs whose Continue the status line has offered.
    property var toldContinueOf: ({})

    Connections {
        target: appCore ? appCore.stationIo : null
        function onStationsExportFailed(path, reason) {
            MessageWindowScript.createMessageWindowObject(mainWindow, qsTr("The stations could not be exported"),
                                                          path, reason)
        }
        function onStationsExported(stationsPath, keysPath, stations, keys) {
            var component = Qt.createComponent("station_export.qml")
            var window = Documents.instantiate(component, mainWindow, { "stationsPath": stationsPath,
                                                   "keysPath": keysPath, "stations": stations, "keys": keys })
            Documents.centreOver(window, mainWindow, 0)
            Documents.bringForward(window)
        }
    }

    Connections {
        target: appCore ? appCore.stationReports : null
        function onShowRequested() {
            StationReportsScript.showStationReports(mainWindow, true, quietWindow)
            appCore.stationReports.markSeen()
        }
        function onNoAnswerAdded() { reportsForward.restart() }
    }
    Connections {
        target: appCore ? appCore.jobs : null
        function onBusyChanged() {
            if (!appCore.jobs.busy && appCore.stationReports.unseenNoAnswer > 0)
                reportsForward.restart()
        }
    }
    // A round with a red row is over (no job runs, no more red rows for a
    // moment): the reports come forward, without the keyboard.
    Timer {
        id: reportsForward
        objectName: "reportsForward"
        interval: 1000
        onTriggered: {
            if (!appCore || appCore.jobs.busy || appCore.stationReports.unseenNoAnswer === 0)
                return
            StationReportsScript.showStationReports(mainWindow, false, quietWindow)
        }
    }
    QuietWindow {
        id: quietWindow
    }

    Connections {
        target: receiver
        // Judged by the core against what this run sent: the one entry point
        // the command line takes too.
        function onStatusFirmwareLoad(idDevice) { appCore.acknowledgements.firmwareAcknowledged(idDevice) }
        function onStatusConfigurationLoad(idDevice) {
            appCore.acknowledgements.configurationAcknowledged(idDevice)
        }
    }

    // The specified layout (navigator, key table and station information
    // side by side) needs a window this wide; a narrower one (a 1366 x 768
    // laptop) has the views reflowed into its width, the station information
    // above the key table, and scrolls only down. The menu bar stays at the
    // top in both.
    readonly property int wideLayoutWidth: 1780
    readonly property bool compact: width < wideLayoutWidth
    // The height of the scrolling area under the menu bar.
    readonly property real viewHeight: flickable.height - menuHeight
    readonly property int menuHeight: 40

    // The item the keyboard is on is scrolled into sight (also under the
    // menu bar), as Tab or Return moves it down the page.
    function scrollToKeyboard(item) {
        if (!item || !flickable.contentItem)
            return
        for (var p = item.parent; p && p !== flickable.contentItem; p = p.parent) {}
        if (!p)
            return
        var box = item.mapToItem(flickable.contentItem, 0, 0, item.width, item.height)
        var top = flickable.contentY + menuHeight
        var bottom = flickable.contentY + flickable.height
        var height = Math.min(box.height, flickable.height - menuHeight)
        if (box.y < top)
            flickable.contentY = Math.max(0, box.y - menuHeight)
        else if (box.y + height > bottom)
            flickable.contentY = Math.min(flickable.contentHeight - flickable.height, box.y + height - flickable.height)
        if (!compact) {
            if (box.x < flickable.contentX)
                flickable.contentX = Math.max(0, box.x - 5)
            else if (box.x + box.width > flickable.contentX + flickable.width)
                flickable.contentX = Math.min(flickable.contentWidth - flickable.width,
                                              box.x + Math.min(box.width, flickable.width) - flickable.width + 5)
        }
    }

    Flickable {
        id: flickable
        objectName: "mainFlickable"
        anchors.fill: parent
        clip: true
        contentWidth: compact ? width : mainWindow.widthDefault
        // The hidden editor takes no room.
        function bottomOf(host) {
            return host.children.length > 0 && host.children[0].visible ? host.y + host.height : 0
        }
        contentHeight: compact ? Math.max(height, Math.max(itemSubscriberNavigation.y + itemSubscriberNavigation.height,
                                                           bottomOf(itemSubscriber), bottomOf(itemGroups)) + 5)
                               : mainWindow.heightDefault

        ScrollBar.horizontal: ListScrollBar { id: horizontalBar; active: verticalBar.active }
        ScrollBar.vertical: ListScrollBar { id: verticalBar; active: horizontalBar.active }

        // In the narrow layout the navigator fills the height and as much of
        // the width as the key table leaves.
        readonly property real compactNavigatorWidth: Math.max(420, Math.min(600, width - 775))

        Item {
            id: itemSubscriberNavigation
            objectName: "itemSubscriberNavigation"
            readonly property bool compact: mainWindow.compact
            x: 5
            y: 45
            width: compact ? flickable.compactNavigatorWidth : 600
            height: compact ? Math.max(400, mainWindow.viewHeight - 10) : 1000
            function rebuild() {
                SubscriberNavigationScript.deleteSubscriberNavigationObject()
                SubscriberNavigationScript.createSubscriberWindowObject(itemSubscriberNavigation)
            }
            Component.onCompleted: SubscriberNavigationScript.createSubscriberWindowObject(itemSubscriberNavigation)
        }

        Item {
            id: itemGroups
            objectName: "itemGroups"
            readonly property bool compact: mainWindow.compact
            readonly property real viewHeight: mainWindow.viewHeight
            x: itemSubscriberNavigation.x + itemSubscriberNavigation.width + 5
            y: compact ? 45 : 145
            width: compact ? flickable.width - x - 5 : 1000
            height: compact && children.length > 0 ? children[0].height : 1000
            function rebuild() {
                mainWindow.hiddenViewsMade = true
                GroupsScript.deleteGroupsObject()
                GroupsScript.createGroupsObject(itemGroups)
            }
        }

        Item {
            id: itemSubscriber
            objectName: "itemSubscriber"
            readonly property bool compact: mainWindow.compact
            readonly property real viewHeight: mainWindow.viewHeight
            x: itemSubscriberNavigation.x + itemSubscriberNavigation.width + 5
            y: compact ? 45 : 230
            width: compact ? flickable.width - x - 5 : 1000
            height: compact && children.length > 0 ? children[0].height : 1000
            function rebuild() {
                mainWindow.hiddenViewsMade = true
                SubscriberScript.deleteSubscriberObject()
                SubscriberScript.createSubscriberObject(itemSubscriber)
            }
        }
    }

    // Above the views and outside the scrolling area: the menu bar never
    // scrolls out of sight (at 1920 pixels it stands where it always stood).
    Item {
        id: itemMainMenu
        objectName: "itemMainMenu"
        x: 0
        y: 0
        width: compact ? mainWindow.width : flickable.contentWidth
        height: mainWindow.menuHeight
        function rebuild(langState) {
            MainMenuScript.deleteMainMenuObject()
            MainMenuScript.createMainMenuObject(itemMainMenu, langState)
        }
        // In the language this run started in (kept from the last one).
        Component.onCompleted: MainMenuScript.createMainMenuObject(itemMainMenu, desktopSession.languageState)
    }

    // A project file dropped on the window opens as from File > Load
    // project: after the question about unsaved changes, if there are any.
    DropArea {
        id: projectDrop
        objectName: "projectDrop"
        anchors.fill: parent
        property string path: ""
        onEntered: {
            path = desktopSession.droppedProject(drag.urls)
            drag.accepted = path !== ""
        }
        onExited: path = ""
        onDropped: {
            var dropped = desktopSession.droppedProject(drop.urls)
            path = ""
            if (dropped === "")
                return
            drop.acceptProposedAction()
            console.log("Dropped: " + dropped)
            mainWindow.requestActivate()
            mainWindow.askBeforeReplacingProject(function() { appCore.loadListOfStationAndGroupsQJson(dropped) })
        }
    }

    // While a project is held over the window: where it will go.
    Rectangle {
        objectName: "projectDropMark"
        anchors.fill: parent
        anchors.margins: 4
        visible: projectDrop.containsDrag && projectDrop.path !== ""
        color: "transparent"
        border.color: Theme.dropColor
        border.width: 3
        Rectangle {
            anchors.centerIn: parent
            width: dropText.implicitWidth + 40
            height: dropText.implicitHeight + 24
            color: Theme.panelColor
            border.color: Theme.dropColor
            Label {
                id: dropText
                anchors.centerIn: parent
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pointSize: Theme.largePointSize
                // The window outlives a language switch: the hook re-evaluates it.
                text: qsTr("Drop to open the project %1").arg(projectDrop.path.substring(projectDrop.path.lastIndexOf("/") + 1))
                      + (rusTrans ? rusTrans.emptyString : "")
            }
        }
    }

    // A save, a key-table copy or a bulk edit is confirmed here for a few seconds.
    Rectangle {
        id: statusLine
        objectName: "statusLine"
        visible: false
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.margins: 8
        width: statusText.implicitWidth + 24
        height: statusText.implicitHeight + 12
        color: Theme.barColor
        border.color: Theme.frameColor
        Label {
            id: statusText
            objectName: "statusText"
            anchors.centerIn: parent
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pointSize: Theme.pointSize
        }
        Timer {
            id: statusTimer
            interval: 4000
            onTriggered: statusLine.visible = false
        }
    }
}
