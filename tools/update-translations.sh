#!/usr/bin/env bash
# Brings translations/main_ru.ts up to date with the translatable texts of the
# documents (qml/*.qml, *.js) and of the C++ sources: new texts are added as
# unfinished entries, texts that are gone are dropped, Russian already written
# is kept. File locations are not stored, so that edits elsewhere in a file do
# not touch the catalogue. translations/main_en.ts holds the counted texts
# alone (%n), for their English singular and plural forms.
#
#   tools/update-translations.sh          update, then list the unfinished entries
#   tools/update-translations.sh --check  only list them; fails when there are any
#
# Write the Russian of each unfinished entry (in Qt Linguist, or by hand: put
# the text in <translation> and remove type="unfinished"), and the two English
# forms of each counted text; tst_translations fails while a text has none.
set -euo pipefail
cd "$(dirname "$0")/.."
ts=translations/main_ru.ts
plurals=translations/main_en.ts

lupdate=$(command -v lupdate || true)
[ -n "$lupdate" ] || lupdate=$(qmake -query QT_INSTALL_BINS 2>/dev/null)/lupdate
[ -x "$lupdate" ] || { echo "lupdate not found (Debian package qttools5-dev-tools)" >&2; exit 2; }

if [ "${1:-}" != "--check" ]; then
    "$lupdate" -silent -locations none -no-obsolete -extensions qml,js,cpp,h qml app common core net cli report -ts "$ts"
    "$lupdate" -silent -locations none -no-obsolete -pluralonly -extensions qml,js,cpp,h qml app common core net cli report \
        -ts "$plurals"
fi

# Each unfinished entry as "context: source" (line breaks shown as \n).
status=0
for catalogue in "$ts" "$plurals"; do
    unfinished=$(awk '
        /<name>/ { ctx = $0; sub(/.*<name>/, "", ctx); sub(/<\/name>.*/, "", ctx) }
        /<source>/ { src = $0; sub(/.*<source>/, "", src); insrc = 1 }
        insrc && !/<source>/ { src = src "\\n" $0 }
        insrc && /<\/source>/ { sub(/<\/source>.*/, "", src); insrc = 0 }
        /<translation/ && (/type="unfinished"/ || /<translation><\/translation>/ || /<translation\/>/) {
            gsub(/&quot;/, "\"", src); gsub(/&lt;/, "<", src); gsub(/&gt;/, ">", src); gsub(/&amp;/, "\\&", src)
            print ctx ": " src
        }' "$catalogue")
    if [ -n "$unfinished" ]; then
        echo "Entries of $catalogue still without a translation:"
        echo "$unfinished" | sed 's/^/    /'
        status=1
    fi
done
[ "${1:-}" = "--check" ] && exit "$status"
exit 0
