#!/usr/bin/env bash
# Tries the Debian packages that `./run.sh package` made, on this machine, the
# way a user gets them: installs them with apt, starts the installed
# configurator from its menu entry (working directory: the user's home) under
# Xvfb and checks that it shows its window, upgrades it over an earlier build
# and over itself, and removes it, checking that nothing of it is left.
#
#   tools/check-package.sh [BUILD_DIR]     (as root; BUILD_DIR defaults to build/)
#
# Also checked: lintian finds no error and no warning in either package (its
# informational tags are listed); the menu entry and the AppStream data pass
# their validators; the station emulator is only in the -tools package; the
# package's version is the project's with packaging/changelog's revision, and
# AppStream's newest release is the project's version; no dependency is named
# twice; the manual pages, the bash completion of configurator-cli (which is
# driven once installed) and the project files' MIME type (which the MIME
# database knows once installed, and forgets at removal) are there; every QML
# module the documents import (and those import) and every QML plugin the
# running program loads comes with the package's dependencies. The menu entry
# is started as a file manager starts it for a project file: the window must
# show that project, and be of the entry's StartupWMClass. The configurator
# joins its multicast group at start, so it runs inside a network namespace of
# its own and never touches the machine's interfaces. The screenshot is left
# in BUILD_DIR/check-package.png.
# Refuses to start if the packages are already installed: it would remove them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
main_pkg=zelmar-configurator
tools_pkg=zelmar-configurator-tools
app_id=example.zelmar.configurator

say() { echo "check-package: [$SECONDS s] $*"; }
fail() { echo "check-package: FAIL: $*" >&2; exit 1; }

[ "$(id -u)" -eq 0 ] || fail "run it as root: it installs and removes packages with apt"

need=(xvfb imagemagick appstream desktop-file-utils dpkg-dev iproute2 util-linux lintian x11-utils shared-mime-info)
missing=()
for p in "${need[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    say "installing ${missing[*]}"
    apt-get -o DPkg::Lock::Timeout=300 update -q
    DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 install -y -q --no-install-recommends \
        "${missing[@]}"
fi

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
for p in "$main_pkg" "$tools_pkg"; do
    ! installed "$p" || fail "$p is installed already; remove it first (apt-get remove $p)"
done

shopt -s nullglob
debs=("$build/${main_pkg}"_*.deb); [ ${#debs[@]} -eq 1 ] || fail "want one ${main_pkg}_*.deb in $build (./run.sh package)"
main_deb=${debs[0]}
debs=("$build/${tools_pkg}"_*.deb); [ ${#debs[@]} -eq 1 ] || fail "want one ${tools_pkg}_*.deb in $build"
tools_deb=${debs[0]}
shopt -u nullglob

work=$(mktemp -d /tmp/check-package.XXXXXX)
chmod 755 "$work"   # apt reads the .deb files as its own unprivileged user
xvfb_pid="" app_pid="" we_installed=0
cleanup() {
    [ -z "$app_pid" ] || kill "$app_pid" 2>/dev/null || true
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
    if [ "$we_installed" = 1 ]; then
        for p in "$tools_pkg" "$main_pkg"; do
            ! installed "$p" || apt-get -o DPkg::Lock::Timeout=300 remove -y -q "$p" >/dev/null 2>&1 || true
        done
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# apt, quiet unless it fails; waits for another apt on this machine to finish.
apt_do() {
    if ! DEBIAN_FRONTEND=noninteractive apt-get -y -q -o DPkg::Lock::Timeout=300 "$@" >"$work/apt.log" 2>&1; then
        cat "$work/apt.log" >&2
        fail "apt-get $*"
    fi
}
version_of() { dpkg-query -W -f='${Version}' "$1"; }

# --- What is in the packages -------------------------------------------------
cp "$main_deb" "$tools_deb" "$work/"
main_deb=$work/$(basename "$main_deb")
tools_deb=$work/$(basename "$tools_deb")
chmod 644 "$work"/*.deb

project_version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
changelog_version=$(sed -n '1s/^[^ ]* (\([^)]*\)).*/\1/p' "$root/packaging/changelog")
version=$(dpkg-deb -f "$main_deb" Version)
[ "$version" = "$changelog_version" ] || fail "package version $version, packaging/changelog's top entry $changelog_version"
[ "${version%-*}" = "$project_version" ] || fail "package version $version, project version $project_version"
[ "$(dpkg-deb -f "$tools_deb" Version)" = "$version" ] || fail "the packages' versions differ"
for deb in "$main_deb" "$tools_deb"; do
    twice=$(dpkg-deb -f "$deb" Depends | tr ',|' '\n\n' | sed 's/(.*//; s/^ *//; s/ *$//' | grep -v '^$' | sort | uniq -d)
    [ -z "$twice" ] || fail "$(basename "$deb") names a dependency twice: $twice"
done

# lintian of this machine's distribution: errors and warnings fail; what it
# says for information is shown. Overrides (packaging/lintian-overrides) say
# why a tag does not apply.
lintian --fail-on error,warning --display-info --pedantic "$main_deb" "$tools_deb" >"$work/lintian.log" 2>&1 \
    || { cat "$work/lintian.log" >&2; fail "lintian"; }
grep -E '^[IP]: ' "$work/lintian.log" | sed 's/^/check-package:   lintian /' || true
say "lintian: no error, no warning"

dpkg-deb -c "$main_deb" | awk '{print $6}' | sed 's|^\./|/|; s|/$||' | grep -v '^$' >"$work/main.list"
dpkg-deb -c "$tools_deb" | awk '{print $6}' | sed 's|^\./|/|; s|/$||' | grep -v '^$' >"$work/tools.list"
for f in /usr/bin/configurator /usr/bin/configurator-cli /usr/share/applications/$app_id.desktop /usr/share/metainfo/$app_id.metainfo.xml \
         /usr/share/doc/$main_pkg/README.md /usr/share/doc/$main_pkg/copyright /usr/share/doc/$main_pkg/changelog.Debian.gz \
         /usr/share/man/man1/configurator.1.gz /usr/share/man/man1/configurator-cli.1.gz \
         /usr/share/bash-completion/completions/configurator-cli /usr/share/mime/packages/$app_id.xml; do
    grep -Fqx "$f" "$work/main.list" || fail "$main_pkg lacks $f"
done
for f in /usr/share/doc/$tools_pkg/copyright /usr/share/doc/$tools_pkg/changelog.Debian.gz \
         /usr/share/man/man1/station-emulator.1.gz; do
    grep -Fqx "$f" "$work/tools.list" || fail "$tools_pkg lacks $f"
done
for n in 16 22 24 32 48 64 128 256 512; do
    grep -Fqx "/usr/share/icons/hicolor/${n}x${n}/apps/$app_id.png" "$work/main.list" || fail "$main_pkg lacks the ${n}x${n} icon"
done
! grep -q station-emulator "$work/main.list" || fail "the station emulator is in $main_pkg"
grep -Fqx /usr/bin/station-emulator "$work/tools.list" || fail "$tools_pkg lacks /usr/bin/station-emulator"
! grep -qv '^/usr' "$work/main.list" "$work/tools.list" || fail "a package installs outside /usr"

mkdir "$work/unpacked"
dpkg-deb -x "$main_deb" "$work/unpacked"
desktop-file-validate "$work/unpacked/usr/share/applications/$app_id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$work/unpacked/usr/share/metainfo/$app_id.metainfo.xml" >"$work/appstream.log" 2>&1 \
    || { cat "$work/appstream.log" >&2; fail "appstreamcli validate --no-net"; }
for n in 16 22 24 32 48 64 128 256 512; do
    size=$(identify -format '%wx%h' "$work/unpacked/usr/share/icons/hicolor/${n}x${n}/apps/$app_id.png")
    [ "$size" = "${n}x${n}" ] || fail "the ${n}x${n} icon is $size"
done
entry=$work/unpacked/usr/share/applications/$app_id.desktop
exec_line=$(sed -n 's/^Exec=//p' "$entry")
mime_type=$(sed -n 's/.*<mime-type type="\([^"]*\)".*/\1/p' "$work/unpacked/usr/share/mime/packages/$app_id.xml")
[ -n "$mime_type" ] || fail "no MIME type in $app_id.xml"
case " $exec_line " in *" %f "*) ;; *) fail "the menu entry's Exec ($exec_line) takes no file (%f)" ;; esac
[ "$(sed -n 's/^MimeType=//p' "$entry")" = "$mime_type;" ] \
    || fail "the menu entry's MimeType is not $mime_type alone (never every .json file)"
wm_class=$(sed -n 's/^StartupWMClass=//p' "$entry")
[ -n "$wm_class" ] || fail "the menu entry has no StartupWMClass"
release=$(grep -o '<release version="[^"]*"' "$work/unpacked/usr/share/metainfo/$app_id.metainfo.xml" | head -n1 | cut -d'"' -f2)
[ "$release" = "$project_version" ] || fail "AppStream's newest release is ${release:-none}, the project is $project_version"
for page in configurator configurator-cli; do
    # configurator-cli's options are each command's
    zcat "$work/unpacked/usr/share/man/man1/$page.1.gz" | grep -qE '^\.SH (OPTIONS|COMMANDS)' || fail "the manual page of $page has no options"
    zcat "$work/unpacked/usr/share/man/man1/$page.1.gz" | grep -qi 'exit status' || fail "the manual page of $page has no exit status"
done
say "package $main_pkg $version: contents, menu entry, AppStream data and manual pages checked"

# --- An earlier build, then this one over it ---------------------------------
# The same files under a lower version, so that the second install is a real
# upgrade of the package.
dpkg-deb -R "$main_deb" "$work/earlier"
sed -i "s/^Version: .*/Version: ${version}~earlier/" "$work/earlier/DEBIAN/control"
dpkg-deb --root-owner-group -b "$work/earlier" "$work/earlier.deb" >/dev/null
chmod 644 "$work/earlier.deb"

# What of the packages' paths exists before: only the rest must go at removal.
cat "$work/main.list" "$work/tools.list" | sort -u >"$work/all.list"
while read -r f; do [ ! -e "$f" ] || echo "$f"; done <"$work/all.list" >"$work/before.list"

# The user's own files, which no install, upgrade or removal may touch.
home=$work/home
mkdir -p "$home/.config/Zelmar" "$work/runtime"
chmod 700 "$work/runtime"
printf '%s\n' "$home/site-a.json" "$home/site-b.json" "" >"$home/history"
# The first of them, as the configurator writes a project (its written form
# is what the MIME type knows it by).
cp "$root/tools/station-emulator/demo/demo-site.json" "$home/site-a.json"
printf '[firmware]\ndefaultFileUrl=file://%s/station.bin\n' "$home" >"$home/.config/Zelmar/Zelmar.conf"
(cd "$home" && md5sum history) >"$work/home.md5"

we_installed=1
apt_do install "$work/earlier.deb"
[ "$(version_of "$main_pkg")" = "${version}~earlier" ] || fail "the earlier build did not install"
apt_do install "$main_deb"
[ "$(version_of "$main_pkg")" = "$version" ] || fail "the upgrade to $version did not happen"
say "installed ${version}~earlier, upgraded to $version"

# Installed as the desktop has it: the MIME database knows project files (its
# trigger ran), man finds the pages, bash completes configurator-cli's commands.
[ -f "/usr/share/mime/${mime_type}.xml" ] || fail "the MIME database does not know $mime_type after the install"
for page in configurator configurator-cli; do
    [ "$(man -w "$page" 2>/dev/null)" = "/usr/share/man/man1/$page.1.gz" ] || fail "man does not find $page"
done
completed=$(bash -c 'source /usr/share/bash-completion/completions/configurator-cli
    COMP_WORDS=(configurator-cli wr); COMP_CWORD=1; _configurator_cli; echo "${COMPREPLY[*]}"')
[ "$completed" = write ] || fail "bash completes \"configurator-cli wr\" as \"$completed\", not \"write\""
say "the MIME type, the manual pages and the bash completion work once installed"

# --- Dependencies ------------------------------------------------------------
apt-cache depends --recurse --installed --no-recommends --no-suggests --no-conflicts --no-breaks \
    --no-replaces --no-enhances "$main_pkg" | grep -v '^ ' | tr -d '<>' | sort -u >"$work/closure.list"
in_closure() { grep -Fqx "$1" "$work/closure.list"; }
owners() {   # files, one a line in $1 -> "file package" lines (merged /usr: dpkg
             # knows some of them by their /lib name)
    { cat "$1"; sed -n 's|^/usr/lib/|/lib/|p' "$1"; } | xargs -r dpkg -S 2>/dev/null \
        | awk -F': ' '!/^diversion/ { p = $1; sub(/[:,].*/, "", p); f = $2; sub(/^\/lib\//, "/usr/lib/", f); print f, p }' \
        || true
}
owner_in() { awk -v f="$2" '$1 == f { print $2; exit }' "$1"; }

# QML imports are resolved at run time: follow them from the documents through
# every module they reach, and find each module's package among the
# dependencies. A module's own files may name modules that only some of its
# types use and that its package leaves out (Controls 1 styles name Extras):
# those are the module's business when they are not installed.
qml_root=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/qt5/qml
import_re='^[[:space:]]*import[[:space:]]+[A-Za-z][A-Za-z0-9_.]*[[:space:]]+[0-9]+(\.[0-9]+)?'
module_files() {   # a module's .qml files, not those of modules nested in it nor Qt Creator's
    find "$1" -mindepth 1 -type d \( -name designer -o -exec test -e '{}/qmldir' ';' \) -prune \
        -o -name '*.qml' -print
}
# "module version from", from = ours or the importing module
grep -rhoE --include='*.qml' --include='*.js' "$import_re" "$root/qml" | awk '{print $2, $3, "ours"}' \
    | sort -u >"$work/imports.todo"
: >"$work/imports.seen"
: >"$work/modules.list"
problems=()
while [ -s "$work/imports.todo" ]; do
    read -r module ver from <"$work/imports.todo"
    sed -i 1d "$work/imports.todo"
    grep -Fqx "$module $ver" "$work/imports.seen" && continue
    echo "$module $ver" >>"$work/imports.seen"
    path=$qml_root/${module//.//}
    dir=""
    for d in "$path.$ver" "$path.${ver%%.*}" "$path"; do
        [ -e "$d/qmldir" ] && { dir=$d; break; }
    done
    if [ -z "$dir" ]; then
        [ "$from" = ours ] || continue
        # A type the application registers itself.
        grep -rqs "qmlRegister[A-Za-z]*<[^>]*>(\"$module\"" "$root/app" "$root/core" && continue
        problems+=("QML module $module $ver is not installed")
        continue
    fi
    echo "$dir/qmldir $module $ver $from" >>"$work/modules.list"
    { module_files "$dir" | xargs -r grep -hoE "$import_re" || true; } | awk -v m="$module" '{print $2, $3, m}' \
        >"$work/imports.new"
    awk -v m="$module" '$1 == "depends" && $3 ~ /^[0-9]/ {print $2, $3, m}' "$dir/qmldir" >>"$work/imports.new"
    # Only what is neither done nor waiting.
    awk 'FILENAME != ARGV[3] { known[$1 " " $2] = 1; next } !known[$1 " " $2]++' \
        "$work/imports.seen" "$work/imports.todo" "$work/imports.new" >"$work/imports.add"
    cat "$work/imports.add" >>"$work/imports.todo"
done
cut -d' ' -f1 "$work/modules.list" >"$work/qmldirs.list"
owners "$work/qmldirs.list" >"$work/qmldirs.owners"
while read -r qmldir module ver from; do
    owner=$(owner_in "$work/qmldirs.owners" "$qmldir")
    in_closure "$owner" || problems+=("QML module $module $ver ($from) comes from ${owner:-no package}, not a dependency")
done <"$work/modules.list"
[ ${#problems[@]} -eq 0 ] || { printf '  %s\n' "${problems[@]}" >&2; fail "QML modules missing from the dependencies"; }
say "$(wc -l <"$work/imports.seen") QML imports all come with the dependencies"

# --- Start it as the menu does, for a project file ----------------------------
exec 3>"$work/displayfd"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 50); do [ -s "$work/displayfd" ] && break; sleep 0.1; done
[ -s "$work/displayfd" ] || { cat "$work/xvfb.log" >&2; fail "Xvfb did not start"; }
display=:$(head -n1 "$work/displayfd")

# The Exec line with its %f as a launcher fills it, for the project that is
# first among the recent ones (so that the history stays as it is).
project=$home/site-a.json
command_line=${exec_line//%f/$project}
# A network namespace with only loopback, the station group routed there.
# The program reaches Xvfb through its socket file, which no namespace hides.
# shellcheck disable=SC2086 # the Exec line is a command line
(cd "$home" && exec env -i HOME="$home" PATH=/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin LANG=C.UTF-8 DISPLAY="$display" \
    XDG_RUNTIME_DIR="$work/runtime" unshare --net sh -c '
        ip link set lo up && ip link set lo multicast on && ip route add 232.0.0.0/8 dev lo \
            || { echo "no network namespace of its own" >&2; exit 97; }
        exec "$@"' sh $command_line) >"$work/app.log" 2>&1 &
app_pid=$!
shot=$build/check-package.png
shown=0
for _ in $(seq 60); do
    sleep 0.5
    kill -0 "$app_pid" 2>/dev/null || break
    import -display "$display" -window root "$shot" 2>/dev/null || continue
    [ "$(convert "$shot" -format '%k' info:)" -ge 16 ] && { shown=1; break; }
done
if [ "$shown" != 1 ]; then
    cat "$work/app.log" >&2
    fail "the installed configurator showed no window ($exec_line, screenshot $shot)"
fi
sleep 1   # let it finish painting: the shot is for people to look at
import -display "$display" -window root "$shot"
# The window that shows the project given, of the entry's window class.
found=""
for w in $(xwininfo -display "$display" -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) .*/\1/p'); do
    title=$(xprop -display "$display" -id "$w" _NET_WM_NAME WM_CLASS 2>/dev/null || true)
    case $title in *"site-a.json"*) found=$title ;; esac
done
[ -n "$found" ] || { cat "$work/app.log" >&2; fail "no window shows the project $project ($command_line)"; }
case $found in *"\"$wm_class\""*) ;; *) fail "the window's WM_CLASS is not the entry's StartupWMClass $wm_class: $found" ;; esac
[ "$(readlink "/proc/$app_pid/ns/net")" != "$(readlink /proc/self/ns/net)" ] \
    || fail "the configurator runs in the machine's own network namespace"
[ "$(readlink "/proc/$app_pid/exe")" = /usr/bin/configurator ] || fail "not the installed program: $(readlink "/proc/$app_pid/exe")"
[ "$(readlink "/proc/$app_pid/cwd")" = "$home" ] || fail "working directory $(readlink "/proc/$app_pid/cwd")"

# The QML plugins the running program loaded (a controls style, say) must come
# with the dependencies. Other libraries outside them are Qt's optional
# loads, taken because this machine has them (an image format, the cursor
# theme library): named, not failed.
awk '$6 ~ /\.so/ {print $6}' "/proc/$app_pid/maps" | sort -u >"$work/maps.list"
owners "$work/maps.list" >"$work/maps.owners"
problems=() optional=()
while read -r f; do
    owner=$(owner_in "$work/maps.owners" "$f")
    in_closure "$owner" && continue
    case $f in
        "$qml_root"/*) problems+=("$f (${owner:-no package})") ;;
        *) optional+=("${owner:-$f}") ;;
    esac
done <"$work/maps.list"
[ ${#problems[@]} -eq 0 ] || { printf '  %s\n' "${problems[@]}" >&2; fail "QML plugins loaded from outside the dependencies"; }
[ ${#optional[@]} -eq 0 ] \
    || say "optional libraries it found on this machine: $(printf '%s\n' "${optional[@]}" | sort -u | tr '\n' ' ')"
kill "$app_pid"
wait "$app_pid" 2>/dev/null || true
app_pid=""
kill "$xvfb_pid"
wait "$xvfb_pid" 2>/dev/null || true
xvfb_pid=""
say "$command_line started from the menu entry in $display, the project shown ($shot)"
# The program keeps its own settings; from here on only the package manager
# runs, and it must leave them as they are.
(cd "$home" && md5sum .config/Zelmar/Zelmar.conf) >>"$work/home.md5"

# --- Over itself, the tools beside it, then away -----------------------------
apt_do install --reinstall "$main_deb"
if ! changed=$(dpkg --verify "$main_pkg" 2>&1) || [ -n "$changed" ]; then
    fail "installed files differ from the package after the reinstall: $changed"
fi
# The command line starts from the package's dependencies alone, without a display.
[ "$(command -v configurator-cli)" = /usr/bin/configurator-cli ] || fail "configurator-cli is not on the PATH"
(cd "$work" && env -u DISPLAY configurator-cli verify --help >/dev/null) || fail "the installed configurator-cli does not start"
apt_do install "$tools_deb"
[ "$(command -v station-emulator)" = /usr/bin/station-emulator ] || fail "station-emulator is not on the PATH"
station-emulator --help >/dev/null || fail "the installed station-emulator does not start"
say "reinstalled over itself; $tools_pkg installs beside it"

apt_do remove "$tools_pkg" "$main_pkg"
for p in "$main_pkg" "$tools_pkg"; do
    ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -qv 'not-installed' \
        || fail "$p is still known to dpkg: $(dpkg-query -W -f='${Status}' "$p")"
done
we_installed=0
left=()
while read -r f; do
    grep -Fqx "$f" "$work/before.list" || [ ! -e "$f" ] || left+=("$f")
done <"$work/all.list"
[ ${#left[@]} -eq 0 ] || { printf '  %s\n' "${left[@]}" >&2; fail "left behind after removal"; }
[ ! -e "/usr/share/mime/${mime_type}.xml" ] || fail "the MIME database still knows $mime_type after the removal"
(cd "$home" && md5sum -c --quiet "$work/home.md5") || fail "the user's history or settings changed"
say "removed: nothing of the packages left under /usr; the user's history and settings kept"
