import QtQuick 2.15

// A list model that the core refills: a clearing signal, then one signal per
// row. Rather than emptying the list and appending every row again, a refill
// is applied as differences against the rows shown, so that a refill that
// changes one row (a report from one device, a station added to a group)
// touches that row only and the view keeps its other delegates.
//
// beginRefill() starts one; put(row) takes each row; endRefill() drops the
// rows left over and announces refillEnded(). A refill not ended by its owner
// ends when the event loop next runs. The rows are compared with plain
// copies kept beside the model (reading a row back from a ListModel costs
// far more), so every change goes through the functions here: add,
// insertRow, setRole, setRow, removeRows, empty. With no identity roles, rows
// are matched by position. A change of one row that its owner knows of goes
// through setRow (find finds the row), outside any refill.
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

    signal refillEnded()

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

    // One row's roles brought up to date, the others left as they are: a
    // change the core announces for one row costs that row.
    function setRow(r, row) {
        var old = shown[r]
        if (old === undefined)
            return
        for (var role in row) {
            var value = row[role]
            if (old[role] !== value) {
                setProperty(r, role, value)
                old[role] = value
            }
        }
    }

    function insertRow(r, row) {
        insert(r, row)
        shown.splice(r, 0, row)
    }

    // The row whose role has this value, the row `hint` tried first; -1
    // when there is none.
    function find(role, value, hint) {
        var rows = shown
        if (hint >= 0 && hint < rows.length && rows[hint][role] === value)
            return hint
        for (var i = 0; i < rows.length; ++i) {
            if (rows[i][role] === value)
                return i
        }
        return -1
    }

    function removeRows(first, n) {
        if (n <= 0)
            return
        remove(first, n)
        shown.splice(first, n)
    }

    function empty() {
        refill.row = -1
        refill.tail = undefined
        clear()
        shown = []
    }

    function beginRefill() {
        endRefill()
        refill.row = 0
        Qt.callLater(model.endRefill)
    }

    // Called once per row of a refill, thousands of times in a row: the
    // comparisons are written out here rather than in helper functions,
    // whose calls cost more than the comparisons themselves.
    function put(row) {
        var state = refill
        if (state.row < 0) {
            add(row)
            return
        }
        var rows = shown
        var r = state.row++
        if (r >= rows.length) {
            // Rows beyond the old end are appended together when the refill
            // ends: one insertion for the views and proxies rather than one
            // per row (a load of 20,000 stations into an empty list).
            if (state.tail === undefined)
                state.tail = []
            state.tail.push(row)
            return
        }
        var keys = identityRoles
        var old = rows[r]
        var i
        var matched = true
        for (i = 0; i < keys.length && matched; ++i)
            matched = old[keys[i]] === row[keys[i]]
        if (!matched && r + 1 < rows.length) {
            var next = rows[r + 1]
            matched = true
            for (i = 0; i < keys.length && matched; ++i)
                matched = next[keys[i]] === row[keys[i]]
            if (matched) {
                // One row fewer than before at this place.
                removeRows(r, 1)
                old = next
            }
        }
        if (!matched) {
            // One row more, or a changed one; a changed row's old self is
            // matched or dropped further on.
            insert(r, row)
            rows.splice(r, 0, row)
            return
        }
        var roles = state.roles
        if (roles === undefined)
            roles = state.roles = Object.keys(row)
        for (i = 0; i < roles.length; ++i) {
            var role = roles[i]
            var value = row[role]
            if (old[role] !== value) {
                setProperty(r, role, value)
                old[role] = value
            }
        }
    }

    function endRefill() {
        var kept = refill.row
        if (kept < 0)
            return
        refill.row = -1
        var tail = refill.tail
        if (tail !== undefined) {
            refill.tail = undefined
            append(tail)
            shown = shown.concat(tail)
            kept = shown.length
        }
        removeRows(kept, shown.length - kept)
        refillEnded()
    }
}
