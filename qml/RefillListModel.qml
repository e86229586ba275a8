import QtQuick 2.15

// A list model that the core refills: a clearing signal, then one signal per
// row. Rather than emptying the list and appending every row again, a refill
// is applied as differences against the rows shown, so that a refill that
// changes one row (a report from one device, a station added to a group)
// touches that row only and the view keeps its other delegates.
//
// beginRefill() starts one; put(row) takes each row; endRefill() drops the
// rows left over. A refill not ended by its owner ends when the event loop
// next runs.
ListModel {
    id: model

    // The roles that tell rows apart; the others (borders, colours, ticks)
    // are only brought up to date.
    property var identityRoles: []
    // The next row a refilled row is matched with; -1 outside a refill.
    property int refillRow: -1

    function beginRefill() {
        endRefill()
        refillRow = 0
        Qt.callLater(model.endRefill)
    }

    function isRow(r, row) {
        var shown = get(r)
        for (var i = 0; i < identityRoles.length; ++i) {
            var role = identityRoles[i]
            if (shown[role] !== row[role])
                return false
        }
        return true
    }

    function update(r, row) {
        var shown = get(r)
        for (var role in row) {
            if (shown[role] !== row[role])
                setProperty(r, role, row[role])
        }
    }

    function put(row) {
        if (refillRow < 0) {
            append(row)
            return
        }
        var r = refillRow++
        if (r >= count) {
            append(row)
        } else if (isRow(r, row)) {
            update(r, row)
        } else if (r + 1 < count && isRow(r + 1, row)) {
            // One row fewer than before at this place.
            remove(r)
            update(r, row)
        } else {
            // One row more, or a changed one; a changed row's old self is
            // matched or dropped further on.
            insert(r, row)
        }
    }

    function endRefill() {
        if (refillRow < 0)
            return
        var kept = refillRow
        refillRow = -1
        if (count > kept)
            remove(kept, count - kept)
    }

    function empty() {
        refillRow = -1
        clear()
    }
}
