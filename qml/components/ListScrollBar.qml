// The scroll bar of every list and table: always shown while there is more
// than fits (a bar that appears only while scrolling hides that there is
// more), with a handle large enough to grab on a list of thousands of rows.
import QtQuick 2.15
import QtQuick.Controls 2.15

ScrollBar {
    policy: size < 1.0 ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
    minimumSize: 0.04
}
