#!/usr/bin/env bash
# End-to-end tests of Tessaly.exe under Wine in a virtual X display, each run in a fresh Wine
# prefix: the window and its controls, keys, the About box, a conversion each way checked byte
# for byte against tessaly-cli, two conversions in a row in a synced folder's stand-in, file
# errors, restoring kept saves, the question about a newer target, quoted and dropped paths, and
# screenshots of the main window and the restore dialog; the
# fonts that the texts are drawn in, in the project's prefix (whose font replacements show Chinese
# in the dialogs' own font), in a fresh prefix without them (an installed CJK font instead), and
# in one where no font has Chinese (a box at start says what to install).
# Usage: tests/wine/run-e2e.sh [WINDOWS_BUILD_DIR [NATIVE_TESSALY_CLI [OUTPUT_DIR]]]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath "${1:-$root/build-windows}")
cli=$(realpath "${2:-$root/build/tools/cli/tessaly-cli}")
out=$(realpath -m "${3:-$build/e2e}")
exe=$build/app/Tessaly.exe
driver=$build/tests/wine/tessaly-e2e-driver.exe
steps_tests=$build/tests/wine/tessaly_app_tests.exe
for f in "$exe" "$driver" "$steps_tests" "$cli"; do
  [ -e "$f" ] || { echo "run-e2e.sh: missing $f (build the windows and default presets)" >&2; exit 2; }
done
mkdir -p "$out"

# The Wine prefix and the display's files, under the build folder.
work=$(mktemp -d "$build/tessaly-e2e.XXXXXX")
xvfb_pid=
cleanup() {
  for p in "$work"/prefix*; do WINEPREFIX=$p wineserver -k >/dev/null 2>&1 || true; done
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
echo "-- fresh Wine prefix"
bash "$root/scripts/wine-prefix.sh" "$WINEPREFIX"
# No window manager runs in Xvfb: Wine then draws the windows' frames and captions itself.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
# The link's address goes to a recorder instead of a browser.
printf '#!/bin/sh\necho "$1" >>"%s/opened-urls"\n' "$work" >"$work/record-url"
chmod +x "$work/record-url"
wine reg add 'HKCU\Software\Wine\WineBrowser' /v Browsers /d "$work/record-url" /f >/dev/null 2>&1
# Wine links the documents folder to the home folder; the saves of the default paths stay in the
# prefix instead.
docs=$WINEPREFIX/drive_c/users/$(id -un)/Documents
if [ -L "$docs" ]; then rm "$docs"; fi
mkdir -p "$docs"
# The programs below must meet a new Wine session, one that uses the virtual display.
wineserver -w

# The running window's fonts (tessaly-e2e-driver fonts MODE), then a screenshot of the message box
# that the driver leaves open, which Enter then closes.
fonts_and_box() {  # fonts_and_box template|installed PNG
  echo "-- fonts ($1)"
  if timeout 120 env "${window_env[@]}" wine "$driver" ${language_option:+"$language_option"} fonts "$1" >"$work/fonts.out"; then
    tr -d '\r' <"$work/fonts.out" | sed '$d'
    read -r bx by bw bh < <(tail -n1 "$work/fonts.out" | tr -d '\r')
    sleep 1
    import -window root -crop "${bw}x${bh}+${bx}+${by}" +repage "$2"
    echo "screenshot: $2"
  else
    tr -d '\r' <"$work/fonts.out"
    fail "fonts ($1)"
  fi
  local box
  box=$(xdotool search --onlyvisible --name '^Tessaly$' | head -n1) || true
  [ -z "$box" ] || xdotool key --window "$box" Return 2>/dev/null || true
  sleep 1
  ! xdotool search --onlyvisible --name '^Tessaly$' >/dev/null || fail "Enter did not close the message box"
}

# A display of our own: Xvfb picks a free number and writes it to the file.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { cat "$work/xvfb.log" >&2; echo "run-e2e.sh: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(head -n1 "$work/display")
echo "-- display $DISPLAY"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
winpath() { winepath -w "$1" 2>/dev/null; }
run_driver() {
  echo "-- driver $1"
  timeout 180 wine "$driver" "$@" || fail "driver $1"
}
same() {  # same FILE EXPECTED WHAT
  if ! cmp -s "$1" "$2"; then fail "$3: $(basename "$1") differs from the expected bytes"; fi
}
absent() { [ ! -e "$1" ] || fail "$2: $1 should not exist"; }

starts=0

# The program's start-up steps on their own, in the same fresh prefix.
echo "-- start-up steps"
timeout 120 wine "$steps_tests" --gtest_brief=1 || fail "start-up steps"

# The window, its controls and texts, keys and the About box.
python3 "$root/tests/wine/expected_info_texts.py" "$root/res/info/dlluse.utf8.txt" >"$work/info.txt"
run_driver ui "$(winpath "$exe")" "$(winpath "$work/info.txt")"
starts=$((starts + 1))

# A conversion each way by the buttons, in a folder with a Chinese name. The source saves are
# random bytes of odd lengths; the expected results come from tessaly-cli on the same files
# (with --force: like the buttons, it then converts saves that fail its check).
drive_c=$WINEPREFIX/drive_c
conv="$drive_c/存档 e2e"
mkdir -p "$conv/en" "$conv/tc" "$work/expect"
head -c 1237 /dev/urandom >"$conv/en/save.dat"
head -c 901 /dev/urandom >"$conv/tc/save.dat"
cp "$conv/en/save.dat" "$work/expect/en0"
cp "$conv/tc/save.dat" "$work/expect/tc0"
cp "$work/expect/en0" "$work/expect/en"
"$cli" en-to-tc --force "$work/expect/en" "$work/expect/tc1" >/dev/null
"$cli" tc-to-en --force "$work/expect/tc1" "$work/expect/en2" >/dev/null
run_driver convert "$(winpath "$exe")" 'C:\存档 e2e\en\save.dat' 'C:\存档 e2e\tc\save.dat'
starts=$((starts + 1))
same "$conv/tc/save.dat" "$work/expect/tc1" "EN to TC"
same "$conv/tc/save.dat.bak" "$work/expect/tc0" "backup of the TC save"
same "$conv/en/save.dat" "$work/expect/en2" "TC to EN"
same "$conv/en/save.dat.bak" "$work/expect/en0" "backup of the EN save"
absent "$conv/tc/save.dat.qordata" "EN to TC"
absent "$conv/en/save.dat.qordata" "TC to EN"

# Two conversions EN to TC one after another in a folder that a sync client keeps, by the copy of
# Tessaly.exe under the stand-in for one (tests/synced_folder_hook.cpp) that shows every file,
# the run's own too, as a cloud placeholder: a reparse point that is no link. The second replaces
# the backup that the first made.
synced_exe=$build/tests/wine/synced/Tessaly.exe
synced=$drive_c/e2e-synced/Documents
mkdir -p "$synced/en" "$synced/tc"
head -c 1503 /dev/urandom >"$synced/en/save.dat"
head -c 777 /dev/urandom >"$synced/tc/save.dat"
head -c 1111 /dev/urandom >"$work/expect/synced-en2"
cp "$synced/en/save.dat" "$work/expect/synced-en"
"$cli" en-to-tc --force "$work/expect/synced-en" "$work/expect/synced-tc1" >/dev/null
"$cli" en-to-tc --force "$work/expect/synced-en2" "$work/expect/synced-tc2" >/dev/null
cp "$work/expect/synced-en2" "$drive_c/e2e-synced/next-en.dat"
echo "-- driver twice (synced folder)"
TESSALY_SYNCED_ROOT='C:\e2e-synced\Documents' TESSALY_SYNCED_MODE=all timeout 180 wine "$driver" \
  twice "$(winpath "$synced_exe")" 'C:\e2e-synced\Documents\en\save.dat' \
  'C:\e2e-synced\Documents\tc\save.dat' 'C:\e2e-synced\next-en.dat' || fail "driver twice"
starts=$((starts + 1))
same "$synced/tc/save.dat" "$work/expect/synced-tc2" "second EN to TC in the synced folder"
same "$synced/tc/save.dat.bak" "$work/expect/synced-tc1" "backup of the first in the synced folder"
leftovers=$(find "$synced" -name '*.~*' -o -name '*.qordata' -o -name '*.lock')
[ -z "$leftovers" ] || fail "the conversions in the synced folder left $leftovers"

# A missing source, then a target held open by another program, then the same window converting;
# run from a renamed copy, whose name the message boxes must carry as their caption.
errs=$drive_c/e2e-errors
renamed=$drive_c/存档工具.exe
cp "$exe" "$renamed"
mkdir -p "$errs"
head -c 777 /dev/urandom >"$errs/en.dat"
cp "$errs/en.dat" "$work/expect/errors-en"
"$cli" en-to-tc --force "$work/expect/errors-en" "$work/expect/errors-tc" >/dev/null
run_driver errors 'C:\存档工具.exe' 'C:\e2e-errors\en.dat' 'C:\e2e-errors\tc.dat'
starts=$((starts + 1))
absent "$errs/en.dat.missing.qordata" "missing source"
absent "$errs/tc.dat.qordata" "errors"
same "$errs/tc.dat" "$work/expect/errors-tc" "conversion after the errors"
# The held target was created empty by the holder; its backup is that empty file.
[ -f "$errs/tc.dat.bak" ] && [ ! -s "$errs/tc.dat.bak" ] || fail "backup of the held target"

# Every kept save put back from the window. The default paths hold an EN save, a TC save saved
# earlier, and an EN backup from before there was a history, each a whole save of its edition
# (made by tessaly-cli from random bytes); the driver checks each restore.
en_dir="$docs/Morkessa/Skyreach/Savedata"
tc_dir="$docs/Morkessa/Vantarra TC/Savedata"
mkdir -p "$en_dir" "$tc_dir"
for save in en:2100:tc-to-en tc:1900:en-to-tc en-bak:1300:tc-to-en; do
  IFS=: read -r name size command <<<"$save"
  head -c "$size" /dev/urandom >"$work/expect/restore-random-$name"
  "$cli" "$command" --force "$work/expect/restore-random-$name" "$work/expect/restore-$name" >/dev/null
done
cp "$work/expect/restore-en" "$en_dir/save.dat"
cp "$work/expect/restore-tc" "$tc_dir/save.dat"
cp "$work/expect/restore-en-bak" "$en_dir/save.dat.bak"
touch -d '-2 hours' "$tc_dir/save.dat"
touch -d '-3 hours' "$en_dir/save.dat.bak"
run_driver restore "$(winpath "$exe")"
starts=$((starts + 1))
same "$en_dir/save.dat" "$work/expect/restore-en" "EN save after the restores"
same "$tc_dir/save.dat" "$work/expect/restore-tc" "TC save after the restores"

# Paths typed with quotes around them, and a target saved later than its source: No changes
# nothing, Yes converts; then the other way, over an older target, nothing is asked. Both saves
# are whole saves of their editions (made by tessaly-cli from random bytes).
newer=$drive_c/e2e-newer
mkdir -p "$newer"
head -c 1500 /dev/urandom >"$work/expect/newer-random-en"
head -c 1400 /dev/urandom >"$work/expect/newer-random-tc"
"$cli" tc-to-en --force "$work/expect/newer-random-en" "$work/expect/newer-en" >/dev/null
"$cli" en-to-tc --force "$work/expect/newer-random-tc" "$work/expect/newer-tc0" >/dev/null
"$cli" en-to-tc "$work/expect/newer-en" "$work/expect/newer-tc1" >/dev/null
"$cli" tc-to-en "$work/expect/newer-tc1" "$work/expect/newer-en2" >/dev/null
cp "$work/expect/newer-en" "$newer/en.dat"
cp "$work/expect/newer-tc0" "$newer/tc.dat"
touch -d '2025-03-01 10:00:00' "$newer/en.dat"
touch -d '2025-03-01 12:30:00' "$newer/tc.dat"
run_driver newer "$(winpath "$exe")" 'C:\e2e-newer\en.dat' 'C:\e2e-newer\tc.dat'
starts=$((starts + 1))
while IFS='|' read -r file expected what; do
  same "$newer/$file" "$work/expect/$expected" "$what"
done <<'END'
tc.dat|newer-tc1|EN to TC over the newer target
tc.dat.bak|newer-tc0|backup of the newer target
en.dat|newer-en2|TC to EN over the older target
en.dat.bak|newer-en|backup of the older target
END

# Files dropped on the fields and the window, the drop made inside the program by a hook.
run_driver drop "$(winpath "$exe")" 'C:\拖放 e2e\一.dat' 'D:\x y\two.dat'
starts=$((starts + 1))

# The screenshot, for a person to look at.
echo "-- screenshot"
# Into a file: the program started by the driver keeps the driver's output open while it runs.
if timeout 120 wine "$driver" show "$(winpath "$exe")" >"$work/geometry"; then
  starts=$((starts + 1))
  read -r x y w h < <(tr -d '\r' <"$work/geometry")
  sleep 1
  import -window root -crop "${w}x${h}+${x}+${y}" +repage "$out/tessaly-main.png"
  echo "screenshot: $out/tessaly-main.png"
  # The replacements show Chinese in the templates' own font: nothing changes.
  fonts_and_box template "$out/tessaly-box.png"

  # Real key presses through the X server: Esc and Enter leave the window as it is; the system
  # menu's last item, reached from the keyboard, opens the About box, which Enter closes.
  main_id=$(xdotool search --name 'PC 存档转换工具' | head -n1)
  xdotool key --window "$main_id" Escape Return Escape
  sleep 1
  [ "$(xdotool search --name 'PC 存档转换工具' | wc -l)" -eq 1 ] || fail "real Esc/Enter closed the window"
  xdotool search --name '关于 Tessaly' >/dev/null && fail "real Esc/Enter opened a window"
  # The link: a click opens its address; with the focus on it, Enter opens it once more, Space
  # does not.
  url=https://forum.example.org/vantarra/
  opens() { grep -cx "$url" "$work/opened-urls" 2>/dev/null || true; }
  read -r lx ly < <(timeout 60 wine "$driver" point 1004 | tr -d '\r')
  xdotool mousemove "$lx" "$ly"
  sleep 0.3
  xdotool mousedown 1
  sleep 0.3
  xdotool mouseup 1
  sleep 2
  after_click=$(opens)
  [ "$after_click" -ge 1 ] || fail "a click on the link did not open its address"
  xdotool key --window "$main_id" Return
  sleep 2
  [ "$(opens)" -eq $((after_click + 1)) ] || fail "Enter on the link did not open its address once"
  xdotool key --window "$main_id" space
  sleep 2
  [ "$(opens)" -eq $((after_click + 1)) ] || fail "Space on the link opened its address"
  [ "$(wc -l <"$work/opened-urls")" -eq "$(opens)" ] || fail "the link opened another address"

  # The restore dialog from the system menu's last item, by the keyboard: it lists the saves
  # that the restores above kept; Esc closes it.
  xdotool key --window "$main_id" alt+space
  sleep 0.5
  xdotool key --window "$main_id" Up Return
  restore_id=
  for _ in $(seq 50); do restore_id=$(xdotool search --name '^还原存档$' | head -n1) && [ -n "$restore_id" ] && break; sleep 0.1; done
  if [ -n "$restore_id" ]; then
    sleep 0.5
    eval "$(xdotool getwindowgeometry --shell "$restore_id")"
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$out/tessaly-restore.png"
    echo "screenshot: $out/tessaly-restore.png"
    xdotool key --window "$restore_id" Escape 2>/dev/null || true
    sleep 1
    ! xdotool search --name '^还原存档$' >/dev/null || fail "Esc did not close the restore dialog"
  else
    fail "the system menu's last item did not open the restore dialog"
  fi

  # The About box from the system menu's item before the last, by the keyboard.
  xdotool key --window "$main_id" alt+space
  sleep 0.5
  xdotool key --window "$main_id" Up Up Return
  about_id=
  for _ in $(seq 50); do about_id=$(xdotool search --name '关于 Tessaly' | head -n1) && [ -n "$about_id" ] && break; sleep 0.1; done
  if [ -n "$about_id" ]; then
    sleep 0.5
    import -window root "$out/tessaly-about-screen.png"
    # The box goes on the key's press, so sending its release may find no window: not an error.
    # Under load Wine may still be activating the box when the first press comes and drop it, so
    # one more press is sent before it counts as not closed.
    closed=
    for _ in 1 2; do
      xdotool key --window "$about_id" Return 2>/dev/null || true
      for _ in $(seq 50); do
        xdotool search --name '关于 Tessaly' >/dev/null || { closed=1; break; }
        sleep 0.1
      done
      [ -z "$closed" ] || break
    done
    [ -n "$closed" ] || fail "Enter did not close the About box"
  else
    fail "the system menu's item before the last did not open the About box"
  fi
  timeout 60 wine "$driver" close || fail "closing the window for the screenshot"
else
  fail "the window for the screenshot did not open"
fi

# A fresh prefix as a player has it: no font replacements, a CJK font installed on the system. The
# window, its dialogs and message boxes take an installed font that has the glyphs.
fresh_prefix() {  # fresh_prefix DIR
  WINEPREFIX=$1 wineboot -i >/dev/null 2>&1
  WINEPREFIX=$1 wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
  WINEPREFIX=$1 wineserver -w
}
# The window started in the prefix $WINEPREFIX, its fonts checked, screenshots of it and of a
# message box, closed.
# window_env: what env sets for the window (its locale); language_option: the driver's --traditional.
window_env=()
language_option=
window_fonts() {  # window_fonts template|installed NAME
  if timeout 120 env "${window_env[@]}" wine "$driver" ${language_option:+"$language_option"} show "$(winpath "$exe")" >"$work/geometry"; then
    read -r x y w h < <(tr -d '\r' <"$work/geometry")
    sleep 1
    import -window root -crop "${w}x${h}+${x}+${y}" +repage "$out/tessaly-main-$2.png"
    echo "screenshot: $out/tessaly-main-$2.png"
    fonts_and_box "$1" "$out/tessaly-box-$2.png"
    timeout 60 env "${window_env[@]}" wine "$driver" ${language_option:+"$language_option"} close || fail "closing the window in the $2"
  else
    fail "the window did not open in the $2"
  fi
  wineserver -k >/dev/null 2>&1 || true
}
echo "-- fresh Wine prefix without font replacements"
fresh_prefix "$work/prefix-fresh"
WINEPREFIX=$work/prefix-fresh window_fonts installed fresh-prefix

# The window in Traditional Chinese where Windows' display language is Chinese of Taiwan, Hong Kong
# or Macau, and as ever in Chinese (PRC) for every other. Wine takes the display language from the
# locale, so each runs in one made here: the system need not have it.
echo "-- the window's language"
locales=$work/locales
mkdir -p "$locales"
for locale in zh_TW zh_HK zh_CN en_US; do
  localedef -i "$locale" -f UTF-8 "$locales/$locale.UTF-8" || fail "cannot make the locale $locale.UTF-8"
done
mkdir -p "$drive_c/e2e-language"
head -c 1111 /dev/urandom >"$drive_c/e2e-language/not-a-save.dat"
# The info texts each language's window shows, from the info text's source in that language.
python3 "$root/tests/wine/expected_info_texts.py" "$root/res/info/dlluse-zh-Hant.utf8.txt" >"$work/info-zh-Hant.txt"
for case in zh_TW:--traditional:info-zh-Hant.txt zh_HK:--traditional:info-zh-Hant.txt zh_CN::info.txt en_US::info.txt; do
  IFS=: read -r locale option info <<<"$case"
  echo "-- driver language ($locale.UTF-8)"
  mkdir -p "$out/$locale"
  LOCPATH=$locales LC_ALL=$locale.UTF-8 timeout 180 wine "$driver" ${option:+"$option"} language \
    "$(winpath "$exe")" "$(winpath "$work/$info")" 'C:\e2e-language\not-a-save.dat' 'C:\e2e-language\target.dat' "$(winpath "$out/$locale")" ||
    fail "the window in $locale.UTF-8"
  starts=$((starts + 1))
  for picture in "$out/$locale"/*.bmp; do
    [ -e "$picture" ] && convert "$picture" "${picture%.bmp}.png" && rm "$picture" && echo "screenshot: ${picture%.bmp}.png"
  done
done
absent "$drive_c/e2e-language/target.dat" "the window's language"
# Traditional Chinese in a fresh prefix without font replacements: where the dialogs' font has no
# Chinese (the display language Taiwan's, the system's code page a Western one), an installed font
# with the Traditional glyphs is taken.
echo "-- fresh Wine prefix without font replacements, in Traditional Chinese"
window_env=(-u LC_ALL "LOCPATH=$locales" LANG=en_US.UTF-8 LC_MESSAGES=zh_TW.UTF-8)
language_option=--traditional
WINEPREFIX=$work/prefix-fresh window_fonts installed fresh-prefix-zh_TW
window_env=()
language_option=

# A prefix where the dialogs' font reaches Chinese only through a font link, as Wine links Tahoma
# to SimSun: static texts and buttons would show it, but Wine's edit fields follow no link, so
# the installed font is taken here too.
echo "-- fresh Wine prefix whose dialog font links to a CJK font"
fresh_prefix "$work/prefix-linked"
(
  export WINEPREFIX=$work/prefix-linked
  wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes' /v "MS Shell Dlg" /d "DejaVu Sans" /f >/dev/null 2>&1
  wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' /v "DejaVu Sans" /t REG_MULTI_SZ /d 'wqy-microhei.ttc,WenQuanYi Micro Hei' /f >/dev/null 2>&1
  wineserver -w
)
WINEPREFIX=$work/prefix-linked window_fonts installed linked-prefix

# Where Wine finds no font with Chinese (fontconfig shows it only DejaVu), a box says so at start.
echo "-- fresh Wine prefix without a CJK font"
cat >"$work/latin-fonts.conf" <<'END'
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig><dir>/usr/share/fonts/truetype/dejavu</dir></fontconfig>
END
(
  export WINEPREFIX=$work/prefix-latin FONTCONFIG_FILE=$work/latin-fonts.conf
  fresh_prefix "$WINEPREFIX"
  echo "-- driver nofont"
  timeout 180 wine "$driver" nofont "$(winpath "$exe")"
) || fail "driver nofont"
WINEPREFIX=$work/prefix-latin wineserver -k >/dev/null 2>&1 || true

# The settings key is named, but nothing is ever written under it.
if wine reg query 'HKCU\Software\Pellmarsh' >/dev/null 2>&1; then fail "values under the settings key"; fi

# Every start leaves one more hidden package file in the temporary folder.
packages=$(find "$drive_c/users" -iname 'qor*.sogp' | wc -l)
[ "$packages" -eq "$starts" ] || fail "$starts starts left $packages package files"

if [ "$failures" -ne 0 ]; then
  echo "end-to-end tests: $failures failed"
  exit 1
fi
echo "end-to-end tests passed"
