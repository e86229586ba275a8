#!/usr/bin/env bash
# Writes the COMMANDS section of configurator-cli's manual page, a help2man
# include, from the program itself: each command of `configurator-cli --help`
# with its `configurator-cli COMMAND --help` (usage, description, options),
# so that the page says what the program says.
#
#   tools/man-cli-commands.sh CLI_BINARY OUTPUT
set -euo pipefail
cli=$1
out=$2

commands=$("$cli" --help | awk '/^Commands:$/ { on = 1; next } on && /^  [a-z]/ { print $1 } on && /^$/ { exit }')
[ -n "$commands" ] || { echo "$0: $cli --help lists no commands" >&2; exit 1; }

{
    echo "[COMMANDS]"
    for command in $commands; do
        "$cli" "$command" --help | awk -v command="$command" '
            # roff: backslashes and minus signs escaped, a line never starting with a control character
            function roff(s) {
                gsub(/\\/, "\\e", s)
                gsub(/-/, "\\-", s)
                if (s ~ /^[.\047]/) s = "\\&" s
                return s
            }
            BEGIN { print ".SS " command }
            /^Usage: / { sub(/^Usage: /, ""); print ".nf"; print roff($0); usage = 1; next }
            usage && /^       / { sub(/^ +/, ""); print roff($0); next }
            usage { print ".fi"; usage = 0 }
            /^Options:$/ { options = 1; next }
            # The exit statuses are the same for every command: the page says them once.
            /^Exit status:/ { next }
            /^$/ { next }
            options && /^  / {
                line = $0; sub(/^  /, "", line)
                at = match(line, /   */)
                print ".TP"
                print "\\fB" roff(substr(line, 1, at - 1)) "\\fR"
                print roff(substr(line, at + RLENGTH))
                next
            }
            { print ".PP"; print roff($0) }
        '
    done
} >"$out"
