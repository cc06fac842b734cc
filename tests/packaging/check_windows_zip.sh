#!/usr/bin/env bash
# Checks the Windows zip as a user gets it: unpacked into an empty folder, its
# programs run under Wine from there. Run it through scripts/with-wine.
#   check_windows_zip.sh ZIP LINUX_BUILD_DIR WINDOWS_BUILD_DIR
set -euo pipefail
zip=$(realpath "$1")
linux_build=$(realpath "$2")
windows_build=$(realpath "$3")
here=$(cd "$(dirname "$0")" && pwd)
. "$(dirname "$0")/../support/checks.sh"
make_scratch_folder check-zip

unpacked="$work/Opalwing"
mkdir "$unpacked"
unzip -q "$zip" -d "$unpacked"
contents=$(cd "$unpacked" && find . -mindepth 1 -printf '%P\n' | sort | tr '\n' ' ')
[ "$contents" = "LICENSE.txt Opalwing.exe README.txt opalwing-cli.exe opalwing-render.exe " ] &&
  ok "holds the three programs, README.txt and LICENSE.txt" || fail "holds: $contents"
for text in README.txt LICENSE.txt; do
  lines=$(tr -cd '\n' <"$unpacked/$text" | wc -c)
  crlf=$(grep -c $'\r$' "$unpacked/$text" || true)
  [ "$lines" -gt 0 ] && [ "$lines" -eq "$crlf" ] && ok "$text has CR LF line ends" ||
    fail "$text: $crlf of $lines lines end in CR LF"
done

# README.txt is for the user of the zip: the Windows versions it runs on and how a file
# gets into the synthesizer, and nothing of building or testing the programs.
readme=$(tr -d '\r' <"$unpacked/README.txt")
for wanted in "Windows 10 and Windows 11" "sends SysEx files" "press Send"; do
  grep -qF "$wanted" <<<"$readme" && ok "README.txt says \"$wanted\"" ||
    fail "README.txt does not say \"$wanted\""
done
developer_words=$(grep -oiwE 'wine|cmake|mingw|build|compiled|DLL|runtime|registry|tests?|scripts?' \
  <<<"$readme" | sort -u | tr '\n' ' ' || true)
[ -z "$developer_words" ] && ok "README.txt has no developer wording" ||
  fail "README.txt speaks of: $developer_words"

# Stripped Release programs that need no DLL beyond those every Windows has.
for exe in Opalwing.exe opalwing-cli.exe opalwing-render.exe; do
  headers=$(x86_64-w64-mingw32-objdump -h -p "$unpacked/$exe")
  for dll in $(grep 'DLL Name:' <<<"$headers" | awk '{print tolower($3)}' | sort -u); do
    case "$dll" in
      kernel32.dll|user32.dll|gdi32.dll|comctl32.dll|ole32.dll|msvcrt.dll|shell32.dll|advapi32.dll) ;;
      *) fail "$exe imports $dll, which a plain Windows does not have" ;;
    esac
  done
  grep -Eq '[[:space:]]\.(debug|zdebug|stab)' <<<"$headers" && fail "$exe has debug sections" ||
    ok "$exe has no debug sections"
  x86_64-w64-mingw32-objdump -t "$unpacked/$exe" | grep -q '^no symbols$' &&
    ok "$exe has no symbol table" || fail "$exe keeps its symbols"
done

# The zip's opalwing-cli.exe converts the tests' bank as the build tree's Linux one does.
for side in zip linux; do
  mkdir "$work/$side"
  "$linux_build/tests/packaging/opalwing_write_test_bank" "$work/$side/Factory.syx"
done
(cd "$work/zip" && wine "$unpacked/opalwing-cli.exe" Factory.syx >/dev/null) ||
  fail "opalwing-cli.exe from the zip failed"
(cd "$work/linux" && "$linux_build/cli/opalwing-cli" Factory.syx >/dev/null)
for file in DX9_Factory_1.syx DX9_Factory_1.txt DX9_Factory_2.syx DX9_Factory_2.txt; do
  cmp "$work/zip/$file" "$work/linux/$file" && ok "opalwing-cli.exe: $file as on Linux" ||
    fail "opalwing-cli.exe: $file differs from the Linux build's"
done

# The zip's programs, through the Windows tests' own start and version checks.
OPALWING_EXE="Z:$unpacked/Opalwing.exe" OPALWING_CLI_EXE="Z:$unpacked/opalwing-cli.exe" \
  "$here/../shell/win32/run_windowed_test.sh" \
  "$windows_build/tests/shell/win32/opalwing_win32_shell_tests.exe" \
  --gtest_filter='ProgramStart.*:VersionResource.*' --gtest_brief=1 &&
  ok "Opalwing.exe from the zip starts and ends with 0; both programs carry their version" ||
  fail "the zip's programs under the Windows tests"
exit $status
