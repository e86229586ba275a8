import QtQuick 2.15

// A list model that the core refills: a clearing signal, then one signal per
// row. Rather than emptying the list and appending every row again, a refill
// is applied as differences against the rows shown, so that a refill that
// changes one row (a report from one device, a station added to a group)
// touches that row only and the view keeps its other delegates.
//
// beginRefill() starts one; put(row) takes each row; endRefill() drops the
// rows left over. A refill not ended by its owner ends when the event loop
// next runs. The rows are compared with plain copies kept beside the model
// (reading a row back from a ListModel costs far more), so every change goes
// through the functions here: add, setRole, removeRows, empty.
ListModel {
    id: model

    // The roles that tell rows apart; the others (borders, colours, ticks)
    // are only brought up to date.
    property var identityRoles: []
    // The rows as shown, in model order.
    property var shown: []
    // row: the next row a refilled row is matched with, -1 outside a
    // refill; roles: every role of a row, from the first row compared.
    // Plain fields rather than properties: they change on every row and
    // nothing binds to them. (A for-in over a row costs ten times a loop
    // over its known roles.)
    readonly property var refill: ({ "row": -1 })

    function add(row) {
        append(row)
        shown.push(row)
    }

    function setRole(r, role, value) {
        var old = shown[r]
        if (old === undefined || old[role] === value)
            return
        setProperty(r, role, value)
        old[role] = value
    }

    function removeRows(first, n) {
        if (n <= 0)
            return
        remove(first, n)
        shown.splice(first, n)
    }

    function empty() {
        refill.row = -1
        clear()
        shown = []
    }

    function beginRefill() {
        endRefill()
        refill.row = 0
        Qt.callLater(model.endRefill)
    }

    function isRow(old, row, roles) {
        for (var i = 0; i < roles.length; ++i) {
            if (old[roles[i]] !== row[roles[i]])
                return false
        }
        return true
    }

    function update(r, old, row) {
        var roles = refill.roles
        if (roles === undefined)
            roles = refill.roles = Object.keys(row)
        for (var i = 0; i < roles.length; ++i) {
            var role = roles[i]
            var value = row[role]
            if (old[role] !== value) {
                setProperty(r, role, value)
                old[role] = value
            }
        }
    }

    function put(row) {
        var state = refill
        var rows = shown
        if (state.row < 0) {
            add(row)
            return
        }
        var r = state.row++
        var roles = identityRoles
        if (r >= rows.length) {
            add(row)
        } else if (isRow(rows[r], row, roles)) {
            update(r, rows[r], row)
        } else if (r + 1 < rows.length && isRow(rows[r + 1], row, roles)) {
            // One row fewer than before at this place.
            removeRows(r, 1)
            update(r, rows[r], row)
        } else {
            // One row more, or a changed one; a changed row's old self is
            // matched or dropped further on.
            insert(r, row)
            rows.splice(r, 0, row)
        }
    }

    function endRefill() {
        var kept = refill.row
        if (kept < 0)
            return
        refill.row = -1
        removeRows(kept, shown.length - kept)
    }
}
