#!/usr/bin/env bash
# Checks the Debian package as Debian's tools and a user see it: lintian, the desktop
# entry, the AppStream metainfo and the man pages; then installs it with apt-get,
# runs what it installed, opens a .syx file through its file type, and removes it again.
#   check_deb.sh DEB VERSION LINUX_BUILD_DIR     (installs the package: root, or sudo)
set -euo pipefail
deb=$(realpath "$1")
version=$2
build=$(realpath "$3")
work=$(mktemp -d "${TMPDIR:-/tmp}/opalwing-check-deb.XXXXXX")
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
. "$(dirname "$0")/../support/checks.sh"
installed_here=0
cleanup() {
  [ "$installed_here" -eq 1 ] && $SUDO apt-get purge -y -qq opalwing >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT

# What Debian's tools say. Lintian's warnings fail too: each is fixed, or
# overridden with its reason in the package's override file.
# Lintian leaves its ELF cache in the temporary folder: ours, removed at the end.
TMPDIR="$work" lintian --fail-on error,warning "$deb" && ok "lintian" || fail "lintian"
# With every informational and pedantic tag shown: no hardening flag missing (the
# build takes dpkg-buildflags'), and no section that Debian's strip removes.
tags=$(TMPDIR="$work" lintian -I --pedantic "$deb" 2>/dev/null | grep -E 'hardening|unneeded-section' || true)
[ -z "$tags" ] && ok "lintian -I --pedantic: no hardening or section tag" ||
  fail "lintian -I --pedantic: $tags"
tree="$work/tree"
dpkg-deb -x "$deb" "$tree"
desktop-file-validate "$tree/usr/share/applications/opalwing.desktop" && ok "desktop entry" ||
  fail "desktop-file-validate"
for metainfo in "$tree"/usr/share/metainfo/*.metainfo.xml; do
  appstreamcli validate --no-net --pedantic "$metainfo" >/dev/null && ok "metainfo" ||
    { appstreamcli validate --no-net --pedantic "$metainfo"; fail "appstreamcli validate"; }
done
appstreamcli validate-tree --no-net "$tree" >/dev/null && ok "metainfo with its desktop entry" ||
  fail "appstreamcli validate-tree"
for page in "$tree"/usr/share/man/man1/*.1.gz; do
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
             man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] && ok "man -l $(basename "$page") without warnings" ||
    fail "man -l $(basename "$page"): $warnings"
done

# Installed as a user installs it, so that its dependencies resolve.
# A package installed before is the user's own: it is left alone, and the check stops.
if [ "$(dpkg-query -W -f='${Status}' opalwing 2>/dev/null)" = "install ok installed" ]; then
  echo "FAILED: opalwing is already installed here; remove it before this check"
  exit 1
fi
installed_here=1
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "$deb" >/dev/null
[ "$(command -v opalwing-cli)" = /usr/bin/opalwing-cli ] || fail "opalwing-cli not on the PATH"
[ "$(opalwing-cli --version)" = "opalwing-cli $version" ] && ok "opalwing-cli --version" ||
  fail "opalwing-cli --version says '$(opalwing-cli --version)', not $version"

# The installed companion converts the tests' bank exactly as the build tree's does.
for side in installed built; do
  mkdir -p "$work/$side"
  "$build/tests/packaging/opalwing_write_test_bank" "$work/$side/Factory.syx"
done
cli_of_installed=/usr/bin/opalwing-cli
cli_of_built=$build/cli/opalwing-cli
for side in installed built; do
  cli_var=cli_of_$side
  (cd "$work/$side" && "${!cli_var}" Factory.syx >messages.txt) || fail "$side opalwing-cli failed"
done
outputs=(DX9_Factory_1.syx DX9_Factory_1.txt DX9_Factory_2.syx DX9_Factory_2.txt messages.txt)
for file in "${outputs[@]}"; do
  cmp "$work/installed/$file" "$work/built/$file" && ok "installed cli: $file as built" ||
    fail "installed cli: $file differs from the build tree's"
done

# The installed desktop program starts and ends with 0 once its window is closed;
# a preloaded test library closes it (Qt runs its start-up function), as the close
# box would. Started from a terminal (script gives it one), it logs in the working
# folder.
mkdir -p "$work/window"
if (cd "$work/window" && QT_QPA_PLATFORM=offscreen \
    LD_PRELOAD="$build/tests/packaging/libopalwing_close_window_preload.so" \
    script -qec "timeout 60 /usr/bin/opalwing" /dev/null </dev/null >/dev/null); then
  grep -aq "Log Closed" "$work/window/Opalwing.log" && ok "opalwing starts and ends with 0" ||
    fail "opalwing ended with 0 but its log has no closing entry"
else
  fail "opalwing did not end with 0 (status $?)"
fi

# Installed, it defines the type of .syx files (and of a Yamaha dump under another
# name) and is the program offered for it; opened as a file manager opens a .syx file,
# through the desktop entry's Exec line, the file joins the list selected and converts.
# The preloaded library of the window's tests reports the list and presses Convert.
mkdir -p "$work/opened"
"$build/tests/packaging/opalwing_write_test_bank" "$work/opened/Factory.syx"
cp "$work/opened/Factory.syx" "$work/opened/Factory bank"
for file in Factory.syx "Factory bank"; do
  type=$(xdg-mime query filetype "$work/opened/$file")
  [ "$type" = application/x-sysex ] && ok "xdg-mime query filetype '$file': $type" ||
    fail "xdg-mime query filetype '$file' gives '$type', not application/x-sysex"
done
entry=$(xdg-mime query default application/x-sysex)
[ "$entry" = opalwing.desktop ] && ok "xdg-mime offers opalwing.desktop for application/x-sysex" ||
  fail "xdg-mime query default application/x-sysex gives '$entry'"
read -ra command <<<"$(sed -n 's/^Exec=//p' /usr/share/applications/opalwing.desktop)"
[ "${command[*]}" = "opalwing %F" ] || fail "the desktop entry's Exec line is '${command[*]}'"
# Started as the desktop starts it (no terminal), it logs in the state folder.
if (cd "$work/opened" && QT_QPA_PLATFORM=offscreen OPALWING_LIST_REPORT="$work/opened/report" \
    XDG_STATE_HOME="$work/state" \
    LD_PRELOAD="$build/tests/shell/qt/libopalwing_list_report_preload.so" \
    timeout 60 "${command[0]}" "$work/opened/Factory.syx" </dev/null >"$work/opened/output" 2>&1); then
  [ "$(sed -n 1p "$work/opened/report")" = "* $work/opened/Factory.syx" ] &&
    [ -f "$work/opened/DX9_Factory_1.syx" ] && [ -f "$work/opened/DX9_Factory_2.syx" ] &&
    ok "a .syx opened through the desktop entry is listed, selected, and converts" ||
    fail "a .syx opened through the desktop entry: $(cat "$work/opened/report")"
  grep -aq "Log Closed" "$work/state/opalwing/Opalwing.log" &&
    ok "opened through the desktop entry, it logs in \$XDG_STATE_HOME/opalwing" ||
    fail "no log in \$XDG_STATE_HOME/opalwing after a start from the desktop entry"
else
  fail "opalwing started from its desktop entry with a file ended with status $?"
fi

[ "$(man -w opalwing-cli)" = /usr/share/man/man1/opalwing-cli.1.gz ] &&
  MANPAGER=cat man opalwing-cli 2>/dev/null | grep -q "EXIT STATUS" && ok "man opalwing-cli" ||
  fail "man opalwing-cli does not find the page"

# Removed, it leaves nothing of its own under /usr.
$SUDO apt-get purge -y -qq opalwing >/dev/null
installed_here=0
left=""
while IFS= read -r path; do
  [ -e "/$path" ] && [ ! -d "/$path" ] && left+=" /$path"
done < <(cd "$tree" && find usr ! -type d)
[ -d /usr/share/doc/opalwing ] && left+=" /usr/share/doc/opalwing"
[ -z "$left" ] && ok "nothing left under /usr after removal" || fail "left after removal:$left"
exit $status
