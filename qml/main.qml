// The main window: hosts the menu bar, the station navigator, the groups
// editor and the station editor, and rules closing together with the core's
// change tracking.
import QtQuick 2.15
import QtQuick.Controls 2.15

import "main_menu.js" as MainMenuScript
import "subscriber_navigation.js" as SubscriberNavigationScript
import "groups.js" as GroupsScript
import "subscriber.js" as SubscriberScript
import "change_window.js" as ChangeWindowScript
import "status_window.js" as StatusWindowScript
import "message_window.js" as MessageWindowScript

ApplicationWindow {
    id: mainWindow
    objectName: "mainWindow"
    // The window outlives a language switch: the hook re-evaluates its title.
    // The translator goes before the window at exit, hence the check.
    title: qsTr("Software configurator (version from 01.2023)") + (rusTrans ? rusTrans.emptyString : "")

    property int widthDefault: 1920
    property int heightDefault: 1000
    property bool changeWindowState: false
    property bool closeWindow: false

    width: widthDefault
    height: heightDefault
    visibility: "Maximized"
    visible: true

    // A close asked for while an operation of the core runs (the title-bar
    // button still works while input is dropped) waits for its end:
    // quitting would cut an upload or a configuration write short.
    property bool closeWhenIdle: false

    // Nothing closes until the core has compared the project with its saved copy.
    onClosing: {
        if (appCore && appCore.busy) {
            close.accepted = false
            closeWhenIdle = true
            return
        }
        if (!closeWindow) {
            close.accepted = false
            appCore.checkChanges(true)
        }
    }

    function showChangesDialog(flag) {
        if (changeWindowState)
            ChangeWindowScript.deleteChangeWindowObject()
        ChangeWindowScript.createChangeWindowObject(mainWindow, flag)
        changeWindowState = true
    }

    // One handler for the whole switch, so the order is fixed: every view
    // exists again before the core refills the lists and the counters.
    function rebuildViews(langState) {
        itemSubscriber.rebuild()
        itemGroups.rebuild()
        itemSubscriberNavigation.rebuild()
        itemMainMenu.rebuild(langState)
        appCore.updateAllViews()
        appCore.getCurrentIndexInList()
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
        function onCreateWindowStatus(idDevice, msgDevice) {
            StatusWindowScript.createStatusWindowObject(mainWindow, idDevice, msgDevice)
        }
        function onCloseMainWindow() {
            mainWindow.closeWindow = true
            mainWindow.close()
        }
        function onExitFromMenu() {
            if (!mainWindow.closeWindow)
                appCore.checkChanges(true)
        }
        function onProjectLoadFailed(path, reason) {
            MessageWindowScript.createMessageWindowObject(mainWindow, qsTr("The project could not be loaded"),
                                                          path, reason)
        }
        function onBusyChanged(busy) {
            if (!busy && mainWindow.closeWhenIdle) {
                mainWindow.closeWhenIdle = false
                Qt.callLater(mainWindow.close)
            }
        }
        function onProjectSaveFailed(path, reason) {
            MessageWindowScript.createMessageWindowObject(mainWindow, qsTr("The project could not be saved"),
                                                          path, reason)
        }
    }

    Connections {
        target: receiver
        function onStatusFirmwareLoad(idDevice) { appCore.getStatusMsg("CID " + idDevice, qsTr("Firmware")) }
        function onStatusConfigurationLoad(idDevice) {
            appCore.getStatusMsg("CID " + idDevice, qsTr("Configuration"))
        }
    }

    Flickable {
        id: flickable
        objectName: "mainFlickable"
        anchors.fill: parent
        clip: true
        contentWidth: mainWindow.widthDefault
        contentHeight: mainWindow.heightDefault

        ScrollBar.horizontal: ScrollBar { id: horizontalBar; active: verticalBar.active }
        ScrollBar.vertical: ScrollBar { id: verticalBar; active: horizontalBar.active }

        Item {
            id: itemSubscriberNavigation
            objectName: "itemSubscriberNavigation"
            x: 5
            y: 45
            width: 600
            height: 1000
            function rebuild() {
                SubscriberNavigationScript.deleteSubscriberNavigationObject()
                SubscriberNavigationScript.createSubscriberWindowObject(itemSubscriberNavigation)
            }
            Component.onCompleted: SubscriberNavigationScript.createSubscriberWindowObject(itemSubscriberNavigation)
        }

        Item {
            id: itemGroups
            objectName: "itemGroups"
            x: itemSubscriberNavigation.x + itemSubscriberNavigation.width + 5
            y: 145
            width: 1000
            height: 1000
            function rebuild() {
                GroupsScript.deleteGroupsObject()
                GroupsScript.createGroupsObject(itemGroups)
            }
            Component.onCompleted: GroupsScript.createGroupsObject(itemGroups)
        }

        Item {
            id: itemSubscriber
            objectName: "itemSubscriber"
            x: itemSubscriberNavigation.x + itemSubscriberNavigation.width + 5
            y: 230
            width: 1000
            height: 1000
            function rebuild() {
                SubscriberScript.deleteSubscriberObject()
                SubscriberScript.createSubscriberObject(itemSubscriber)
            }
            Component.onCompleted: SubscriberScript.createSubscriberObject(itemSubscriber)
        }

        // Declared last so that its drop-down menus lie above the views.
        Item {
            id: itemMainMenu
            objectName: "itemMainMenu"
            x: 0
            y: 0
            width: flickable.contentWidth
            height: 40
            function rebuild(langState) {
                MainMenuScript.deleteMainMenuObject()
                MainMenuScript.createMainMenuObject(itemMainMenu, langState)
            }
            Component.onCompleted: MainMenuScript.createMainMenuObject(itemMainMenu, 0)
        }
    }
}
