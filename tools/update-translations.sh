#!/usr/bin/env bash
# Brings translations/main_ru.ts up to date with the translatable texts of the
# documents (qml/*.qml, *.js) and of the C++ sources: new texts are added as
# unfinished entries, texts that are gone are dropped, Russian already written
# is kept. File locations are not stored, so that edits elsewhere in a file do
# not touch the catalogue.
#
#   tools/update-translations.sh          update, then list the unfinished entries
#   tools/update-translations.sh --check  only list them; fails when there are any
#
# Write the Russian of each unfinished entry (in Qt Linguist, or by hand: put
# the text in <translation> and remove type="unfinished"); tst_translations
# fails while a text of a document has none.
set -euo pipefail
cd "$(dirname "$0")/.."
ts=translations/main_ru.ts

lupdate=$(command -v lupdate || true)
[ -n "$lupdate" ] || lupdate=$(qmake -query QT_INSTALL_BINS 2>/dev/null)/lupdate
[ -x "$lupdate" ] || { echo "lupdate not found (Debian package qttools5-dev-tools)" >&2; exit 2; }

if [ "${1:-}" != "--check" ]; then
    "$lupdate" -silent -locations none -no-obsolete -extensions qml,js,cpp,h qml app core net -ts "$ts"
fi

# Each unfinished entry as "context: source" (line breaks shown as \n).
unfinished=$(awk '
    /<name>/ { ctx = $0; sub(/.*<name>/, "", ctx); sub(/<\/name>.*/, "", ctx) }
    /<source>/ { src = $0; sub(/.*<source>/, "", src); insrc = 1 }
    insrc && !/<source>/ { src = src "\\n" $0 }
    insrc && /<\/source>/ { sub(/<\/source>.*/, "", src); insrc = 0 }
    /<translation/ && (/type="unfinished"/ || /<translation><\/translation>/ || /<translation\/>/) {
        gsub(/&quot;/, "\"", src); gsub(/&lt;/, "<", src); gsub(/&gt;/, ">", src); gsub(/&amp;/, "\\&", src)
        print ctx ": " src
    }' "$ts")
if [ -n "$unfinished" ]; then
    echo "Entries of $ts still without Russian:"
    echo "$unfinished" | sed 's/^/    /'
    [ "${1:-}" = "--check" ] && exit 1
fi
exit 0
