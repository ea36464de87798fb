#!/usr/bin/env bash
# Drives the real zentrovel, with the real module beside it, in a real
# terminal: a tmux server of its own, keys by send-keys, the screen read by
# capture-pane. Every wait polls the screen with a deadline; nothing sleeps
# for a fixed long time.
#
#   console_test.sh ZENTROVEL CASE
#
# Exit status 0: passed, 1: failed, 77: skipped (tmux is not installed).
set -euo pipefail

binary=$1
case_name=$2
module_dir=$(dirname "$binary")
title="Zentrovel, v.${ZV_VERSION:?the project version, set by ctest}"  # the dialog's title

work=$(mktemp -d "${TMPDIR:-/tmp}/zv-console.XXXXXX")
socket="zv-console-$case_name-$$"
pane=""

tmux_() { tmux -L "$socket" -f "$work/tmux.conf" "$@"; }

cleanup() {
  if [ -n "$pane" ]; then tmux_ kill-server >/dev/null 2>&1 || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL [$case_name]: $*" >&2
  if [ -n "$pane" ]; then
    echo "---- screen ----" >&2
    tmux_ capture-pane -p -t "$pane" >&2 2>/dev/null || true
    echo "----------------" >&2
  fi
  exit 1
}

# Deadlines are generous for a loaded two-core machine; a passing wait
# returns as soon as the screen shows what it waits for.
deadline=20

screen() { tmux_ capture-pane -p -t "$pane"; }

# wait_for TEXT: until the screen shows TEXT (a fixed string).
wait_for() {
  local text=$1 end=$((SECONDS + deadline))
  until screen | grep -qF -- "$text"; do
    ((SECONDS < end)) || fail "the screen never showed '$text'"
    sleep 0.05
  done
}

# wait_gone TEXT: until the screen no longer shows TEXT.
wait_gone() {
  local text=$1 end=$((SECONDS + deadline))
  while screen | grep -qF -- "$text"; do
    ((SECONDS < end)) || fail "the screen kept showing '$text'"
    sleep 0.05
  done
}

# wait_file PATH: until PATH exists and is not empty.
wait_file() {
  local path=$1 end=$((SECONDS + deadline))
  until [ -s "$path" ]; do
    ((SECONDS < end)) || fail "$path never appeared"
    sleep 0.05
  done
}

# wait_exit: until the program has ended; prints its exit status.
wait_exit() {
  local end=$((SECONDS + deadline))
  until [ -s "$work/status" ]; do
    ((SECONDS < end)) || fail "the program did not end"
    sleep 0.05
  done
  cat "$work/status"
}

expect_screen() { screen | grep -qF -- "$1" || fail "the screen does not show '$1'"; }
expect_not_screen() { if screen | grep -qF -- "$1"; then fail "the screen shows '$1'"; fi; }

# The dialog's row that begins with a label, from the label to the frame.
dialog_row() { screen | grep -F -- "$1" | sed -e "s/^.*\($1\)/\1/" -e 's/ *║.*$//'; }

expect_row() {
  local got
  got=$(dialog_row "$1")
  [ "$got" = "$1$2" ] || fail "row '$1': want '$1$2', got '$got'"
}

# expect_row_matching LABEL REGEX: what follows the label matches REGEX (ERE).
expect_row_matching() {
  local got
  got=$(dialog_row "$1")
  grep -qE -- "$2" <<<"${got#"$1"}" || fail "row '$1': want /$2/, got '$got'"
}

keys() { tmux_ send-keys -t "$pane" "$@"; }
type_text() { tmux_ send-keys -t "$pane" -l -- "$1"; }

# A mouse press and release of the first button at column x, row y (both
# 0-based) in the X10 encoding the pane's terminal type announces.
click() {
  local x=$1 y=$2
  local cx cy
  cx=$(printf "\\$(printf '%03o' $((x + 33)))")
  cy=$(printf "\\$(printf '%03o' $((y + 33)))")
  tmux_ send-keys -t "$pane" -l -- $'\e[M '"$cx$cy"
  tmux_ send-keys -t "$pane" -l -- $'\e[M#'"$cx$cy"
}

# start [ENV=VALUE...] -- [ARGUMENT...]: runs zentrovel in a pane of
# $pane_width x $pane_height (80x24) under TZ=UTC and a UTF-8 locale. The
# launcher keeps the exit status and the terminal modes from before and
# after the run, and writes no core file.
start() {
  local environment=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do environment+=("$1"); shift; done
  [ "${1:-}" = "--" ] && shift
  {
    echo 'trap : INT TERM'
    echo 'ulimit -c 0'
    echo 'unset LC_ALL LC_MESSAGES LANGUAGE WAYLAND_DISPLAY DISPLAY ZENTROVEL_CLIPBOARD_COMMAND'
    echo 'export TZ=UTC LANG=C.UTF-8 TERM=screen-256color'
    for assignment in "${environment[@]}"; do printf 'export %q\n' "$assignment"; done
    echo "stty -g > $work/stty.before"
    printf '%q' "$binary"; [ $# -eq 0 ] || printf ' %q' "$@"; echo
    echo "echo \$? > $work/status.tmp"
    echo "stty -g > $work/stty.after"
    echo "mv $work/status.tmp $work/status"
    echo 'sleep 600'
  } > "$work/launch.sh"
  printf 'set -g remain-on-exit on\nset -g status off\nset -s set-clipboard on\n' > "$work/tmux.conf"
  pane=$(tmux_ new-session -d -P -F '#{pane_id}' -x "${pane_width:-80}" -y "${pane_height:-24}" "bash $work/launch.sh")
}

# The pid of zentrovel: the launcher's child.
program_pid() {
  local shell_pid
  shell_pid=$(tmux_ display-message -p -t "$pane" '#{pane_pid}')
  cat "/proc/$shell_pid/task/$shell_pid/children" | awk '{print $1}'
}

pane_flag() { tmux_ display-message -p -t "$pane" "#{$1}"; }

expect_terminal_restored() {
  [ "$(cat "$work/stty.before")" = "$(cat "$work/stty.after")" ] ||
    fail "terminal modes not restored: $(cat "$work/stty.before") became $(cat "$work/stty.after")"
  # The pane as the shell had it: main screen, cursor shown, no mouse
  # reports, no keypad modes.
  local flag want
  for flag in alternate_on:0 cursor_flag:1 mouse_any_flag:0 mouse_standard_flag:0 mouse_button_flag:0 \
              mouse_all_flag:0 keypad_flag:0 keypad_cursor_flag:0; do
    want=${flag#*:}
    [ "$(pane_flag "${flag%:*}")" = "$want" ] || fail "after the run ${flag%:*} is $(pane_flag "${flag%:*}"), want $want"
  done
}

expect_dialog() {
  wait_for "$title"
  wait_for "[ Copy ]"
}

# Message 0 of a language file, in UTF-8: the menu entry.
menu_entry() { iconv -f "$2" -t UTF-8 "$module_dir/$1" | tr -d '\r' | grep -m1 '^"' | sed 's/^"\(.*\)"$/\1/'; }

enter_jd() {
  keys M-j
  type_text "$1"
  keys Enter
}

# ---------------------------------------------------------------------------

case_drawn() {
  start
  expect_dialog
  local rows title_row
  rows=$(screen)
  # Centred: 42x13 on 80x24 stands at column 19, row 5.
  title_row=$(sed -n 6p <<<"$rows")
  [[ "$title_row" == "                   ╔══════════ $title ═══════════╗" ]] ||
    fail "title row: '$title_row'"
  [[ "$(sed -n 18p <<<"$rows")" == "                   ╚════════════════════════════════════════╝" ]] ||
    fail "bottom row: '$(sed -n 18p <<<"$rows")'"
  for label in "DateUTC   :" "DateLoc   :" "DateJul   :" "JD        :" "CarRot    :" "Year      :" \
               "WolfNumber:"; do
    expect_screen "║  $label"
  done
  expect_screen "   CMLong:"
  expect_screen "║         [ Now ]       [ Copy ]         ║"
  expect_not_screen "&"
  # Colours: the weekday in dark cyan on light grey, the hotkey letters
  # highlighted, the field backgrounds cyan.
  local coloured
  coloured=$(tmux_ capture-pane -p -e -t "$pane")
  grep -qF $'\e[36m(' <<<"$coloured" || fail "weekday not in dark cyan"
  grep -qF $'\e[93mD\e[30mateUTC' <<<"$coloured" || fail "hotkey D of DateUTC not highlighted"
  grep -qF $'\e[46m' <<<"$coloured" || fail "no cyan field background"
  keys Escape
  wait_for "Plugins"
  keys Escape
  [ "$(wait_exit)" = 0 ] || fail "exit status $(cat "$work/status")"
  expect_terminal_restored
}

case_jd() {
  start
  expect_dialog
  enter_jd 2451545
  wait_for "JD        : 2451545.0000"
  expect_row "DateUTC   :" "01.01. 2000 12:00 (Sat)"
  expect_row "DateLoc   :" "01.01. 2000 12:00 (Sat)"
  expect_row "DateJul   :" "19.12. 1999"
  expect_row "JD        :" " 2451545.0000"
  expect_row_matching "CarRot    :" '^ 1957\.9959   CMLong:[ 0-9]{3}$'
  expect_row "Year      :" " 2000.00137"
}

case_wrong_jd() {
  start
  expect_dialog
  enter_jd abc
  wait_for "Wrong JD format !"
  expect_row "JD        :" "abc"
  # The emptied masked fields show only their fixed characters; the
  # weekday keeps its text.
  expect_row_matching "DateUTC   :" '^  \.  \.        :   \([A-Z][a-z]{2}\)$'
  expect_row "DateJul   :" "  .  ."
  expect_row "Year      :" ""
  # Correcting the text clears the message.
  enter_jd 2451545
  wait_for "JD        : 2451545.0000"
  expect_not_screen "Wrong JD format !"
}

expect_clipboard() {
  local file=$1
  wait_file "$file"
  local want
  want=$(printf '%s\n' "DateUTC   : 01.01. 2000 12:00 (Sat)" "DateLoc   : 01.01. 2000 12:00 (Sat)" \
         "DateJul   : 19.12. 1999" "JD        :  2451545.0000")
  local got
  got=$(cat "$file")
  [ "${got:0:${#want}}" = "$want" ] || fail "clipboard lines 1-4: $(od -c "$file" | head -20)"
  [ "$(tr -cd '\n' < "$file" | wc -c)" = 6 ] || fail "clipboard has not seven lines"
  [ "$(tr -cd '\r' < "$file" | wc -c)" = 0 ] || fail "clipboard lines not ended by LF alone"
  [ "$(tail -c 1 "$file" | od -An -c | tr -d ' ')" != '\n' ] || fail "clipboard ends with a line break"
  tr -d '\r' < "$file" | sed -n 5p | grep -q '^CarRot    :  1957.9959 CMLong: *[0-9]*$' || fail "clipboard line 5"
  tr -d '\r' < "$file" | sed -n 6p | grep -qx 'Year      :  2000.00137' || fail "clipboard line 6"
  tr -d '\r' < "$file" | sed -n 7p | grep -q '^WolfNumber: ' || fail "clipboard line 7"
}

case_copy() {
  start -- --clipboard-command "tee $work/clipboard"
  expect_dialog
  enter_jd 2451545
  wait_for "JD        : 2451545.0000"
  keys M-c
  expect_clipboard "$work/clipboard"
  wait_for "Copied to the clipboard (tee)."
  # Enter on the focused Copy button copies again.
  rm "$work/clipboard"
  keys Enter
  expect_clipboard "$work/clipboard"
  # The dialog is shown again as it was.
  expect_row "JD        :" " 2451545.0000"
}

case_copy_environment() {
  start "ZENTROVEL_CLIPBOARD_COMMAND=tee $work/clipboard"
  expect_dialog
  enter_jd 2451545
  wait_for "JD        : 2451545.0000"
  keys M-c
  expect_clipboard "$work/clipboard"
}

case_menu_reopen() {
  start
  expect_dialog
  enter_jd 2451545
  wait_for "JD        : 2451545.0000"
  keys Escape
  wait_for "Plugins"
  wait_for "$(menu_entry ZentrovelEng.lng IBM437)"
  expect_not_screen "$title"
  keys Enter
  expect_dialog
  # The local date and time are remembered; the rest follows from them.
  expect_row "DateLoc   :" "01.01. 2000 12:00 (Sat)"
  expect_row "DateUTC   :" "01.01. 2000 12:00 (Sat)"
  expect_row "JD        :" " 2451545.0000"
  keys Escape
  wait_for "Plugins"
  keys Escape
  [ "$(wait_exit)" = 0 ] || fail "exit status $(cat "$work/status")"
  expect_terminal_restored
}

case_menu_f10() {
  start
  expect_dialog
  keys Escape
  wait_for "Plugins"
  keys F10
  [ "$(wait_exit)" = 0 ] || fail "exit status $(cat "$work/status")"
  expect_not_screen "Plugins"
  expect_terminal_restored
}

case_too_small() {
  start
  expect_dialog
  tmux_ resize-window -t "$pane" -x 30 -y 10
  wait_for "Terminal too small:"
  wait_for "need 42x13, have 30x10"
  expect_not_screen "$title"
  type_text "7"  # keys do nothing meanwhile
  tmux_ resize-window -t "$pane" -x 41 -y 24
  wait_for "need 42x13, have 41x24"
  tmux_ resize-window -t "$pane" -x 42 -y 13
  expect_dialog
  expect_not_screen "Terminal too small"
  tmux_ resize-window -t "$pane" -x 80 -y 24
  wait_for "Tab/Up/Down move"
  expect_row_matching "DateUTC   :" '^[0-9]{2}\.[0-9]{2}\. [0-9]{4} '
  enter_jd 2451545
  wait_for "JD        : 2451545.0000"
}

# expect_cursor_in X1 X2 Y: the cursor is shown, on row Y between columns X1
# and X2 (the focused field's first and last cell).
expect_cursor_in() {
  local end=$((SECONDS + deadline)) x y shown
  for (( ; ; )); do
    shown=$(pane_flag cursor_flag)
    x=$(pane_flag cursor_x)
    y=$(pane_flag cursor_y)
    [ "$shown" = 1 ] && [ "$y" = "$3" ] && ((x >= $1 && x <= $2)) && return 0
    ((SECONDS < end)) || fail "cursor: shown $shown at ($x, $y), want shown within columns $1-$2 of row $3"
    sleep 0.05
  done
}

# The focus is seen in the terminal descriptions the host supports: the
# cursor shown inside the focused field (never past its end) and, once the
# field's text is not selected, the field drawn bold and underlined.
focus_case() {
  start "TERM=$1"
  expect_dialog
  # The dialog's corner is at (19, 5); fields start at its column 14.
  expect_cursor_in 33 43 7     # UTC date, its text selected
  keys Tab
  expect_cursor_in 45 49 7     # UTC time
  keys M-j End
  expect_cursor_in 33 45 10    # JD: " 2451545.0000" fills it; the cursor stays on its last cell
  [ "$(pane_flag cursor_x)" = 45 ] || fail "cursor past the JD field: $(pane_flag cursor_x)"
  local row
  row=$(tmux_ capture-pane -p -e -t "$pane" | sed -n 11p)
  grep -qE $'\e\\[[0-9;]*4[0-9;]*m[^\e]*(\e\\[[0-9;]*m)* [0-9]{7}' <<<"$row" ||
    fail "no focus attribute on the JD field: $(cat -v <<<"$row")"
  keys Tab Tab
  expect_cursor_in 33 44 12    # Year
}

case_focus_tmux() { focus_case tmux-256color; }
case_focus_screen() { focus_case screen; }

# A signal that ends the program restores the terminal, then ends it by that
# signal: the shell sees 128 + its number.
signal_case() {
  local name=$1 number
  number=$(kill -l "$name")
  start
  expect_dialog
  case $name in
  INT) keys C-c ;;
  QUIT) keys 'C-\' ;;
  *)
    local pid
    pid=$(program_pid)
    [ -n "$pid" ] || fail "no program process"
    kill "-$name" "$pid"
    ;;
  esac
  local status
  status=$(wait_exit)
  [ "$status" = $((128 + number)) ] || fail "SIG$name: exit status $status, want $((128 + number))"
  expect_not_screen "$title"
  expect_terminal_restored
}

for signal_name in INT TERM HUP QUIT ABRT SEGV BUS FPE ILL; do
  eval "case_signal_$signal_name() { signal_case $signal_name; }"
done

case_menu_too_small() {
  start
  expect_dialog
  keys Escape
  wait_for "Plugins"
  tmux_ resize-window -t "$pane" -x 30 -y 10
  wait_for "Terminal too small:"
  wait_for "need 36x5, have 30x10"
  # Keys do nothing meanwhile: Enter does not open the converter unseen.
  keys Enter Down Enter
  sleep 0.3
  tmux_ resize-window -t "$pane" -x 80 -y 24
  wait_for "Plugins"
  expect_not_screen "$title"
  # Esc and F10 still act.
  tmux_ resize-window -t "$pane" -x 30 -y 10
  wait_for "need 36x5, have 30x10"
  keys F10
  [ "$(wait_exit)" = 0 ] || fail "exit status $(cat "$work/status")"
  expect_terminal_restored
}

# paste TEXT: pasted as a terminal pastes it (bracketed, where asked for).
paste() {
  tmux_ set-buffer -b zv -- "$1"
  tmux_ paste-buffer -p -d -b zv -t "$pane"
}

case_dates_typed_and_pasted() {
  start
  expect_dialog
  # Short groups: the separator pads and goes on.
  type_text "2.1.2000"
  keys Tab
  type_text "7:5"
  keys Enter
  wait_for "JD        : 2451545.7951"
  expect_row "DateUTC   :" "02.01. 2000 07:05 (Sun)"
  # ISO forms pasted into the date fill the time beside it too.
  keys M-d
  paste "2000-01-01T12:00"
  wait_for "DateUTC   :01.01. 2000 12:00"
  keys Enter
  wait_for "JD        : 2451545.0000"
  keys M-l
  paste "1999-12-31"
  keys Enter
  wait_for "DateLoc   :31.12. 1999 12:00 (Fri)"
  wait_for "JD        : 2451544.0000"
  # The dialog's own form, and a plain field taking a pasted number.
  keys M-u
  paste "1.1.2000"
  keys Enter
  wait_for "DateUTC   :14.01. 2000"
  keys M-j
  paste "2451545"
  keys Enter
  wait_for "DateUTC   :01.01. 2000 12:00 (Sat)"
}

case_alt_after_a_pause() {
  # ESCDELAY sets how long the letter may come after Esc (100 ms by
  # default); a second here, so that a loaded machine cannot stretch the
  # 0.3 s pause between the two tmux commands past it.
  start ESCDELAY=1000
  expect_dialog
  keys Escape
  sleep 0.3
  keys j
  type_text 2451545
  keys Enter
  wait_for "JD        : 2451545.0000"
  # A lone Esc closes the dialog.
  keys Escape
  wait_for "Plugins"
}

case_keys_help() {
  start
  expect_dialog
  expect_screen "F1 keys"
  expect_screen "Ovr"   # typing overwrites in a masked field
  keys M-j
  wait_for "Ins"
  keys Insert
  wait_for "Ovr"
  keys F1
  wait_for "Ctrl+Y             empty the field"
  keys Space
  wait_gone "Ctrl+Y             empty the field"
  expect_dialog
  # A narrow terminal shortens the help line to whole items.
  tmux_ resize-window -t "$pane" -x 44 -y 24
  wait_for "F1 keys  Tab/Up/Down move  Enter confirm"
  expect_not_screen "Alt+"
}

case_copy_osc52() {
  # No command and no display: the text goes to the terminal, which here
  # (tmux with set-clipboard on) keeps it as a paste buffer.
  start
  expect_dialog
  enter_jd 2451545
  wait_for "JD        : 2451545.0000"
  keys M-c
  wait_for "Sent to the terminal (OSC 52)"
  tmux_ show-buffer > "$work/clipboard"
  expect_clipboard "$work/clipboard"
}

case_russian() {
  start LC_CTYPE=C.UTF-8 LANG=ru_RU.UTF-8
  expect_dialog
  # The host's own texts in Russian: the help line, the insert mode.
  wait_for "F1 клавиши  Tab/Up/Down переход"
  expect_screen "Зам"
  # Alt with the Cyrillic letter on the J key (о) is Alt+J.
  type_text $'\e''о'
  type_text 2451545
  keys Enter
  wait_for "JD        : 2451545.0000"
  keys Escape
  wait_for "Модули"
  local entry
  entry=$(menu_entry ZentrovelRus.lng IBM866)
  [ -n "$entry" ] || fail "no message 0 in ZentrovelRus.lng"
  wait_for "$entry"
  wait_for "Enter открыть"
  tmux_ resize-window -t "$pane" -x 30 -y 10
  wait_for "Терминал слишком мал:"
  wait_for "нужно 40x5, есть 30x10"
}

case_keys() {
  start -- --clipboard-command "tee $work/clipboard"
  expect_dialog
  # A key sequence the terminal description does not name types nothing.
  type_text $'\e[99~'
  # The UTC date has the focus and its text is selected: typing replaces
  # it, the points are skipped (or typed), Tab goes on to the time.
  type_text "01.01.2000"
  keys Tab
  type_text "1200"
  keys Enter
  wait_for "JD        : 2451545.0000"
  # The focus stays on the UTC time that Enter closed the dialog from; Tab
  # goes on in item order: local date, local time, Julian date, JD; editing
  # there with Left, Backspace, Home and Delete.
  keys Tab Tab Tab Tab
  type_text "9245x1546"
  keys Left Left Left Left BSpace Home Delete Enter
  wait_for "JD        : 2451546.0000"
  expect_row "DateUTC   :" "02.01. 2000 12:00 (Sun)"
  # Up from the first field wraps round to the last button: Copy.
  keys M-d Up Enter
  wait_file "$work/clipboard"
  grep -q "JD        :  2451546.0000" "$work/clipboard" || fail "copied: $(cat "$work/clipboard")"
}

case_mouse() {
  start -- --clipboard-command "tee $work/clipboard"
  expect_dialog
  # The dialog's top-left corner is at column 19, row 5: the JD field at
  # dialog column 14, row 5; "[ Copy ]" at column 24, row 10.
  click $((19 + 16)) $((5 + 5))
  keys C-y
  type_text 2451545
  keys Enter
  wait_for "JD        : 2451545.0000"
  click $((19 + 26)) $((5 + 10))
  expect_clipboard "$work/clipboard"
}

case_signal() {
  start
  expect_dialog
  local pid
  pid=$(program_pid)
  [ -n "$pid" ] || fail "no program process"
  kill -TERM "$pid"
  [ "$(wait_exit)" = 143 ] || fail "SIGTERM: exit status $(cat "$work/status")"
  expect_not_screen "$title"
  expect_terminal_restored

  rm -f "$work/status"
  tmux_ kill-server
  # A server of its own for the second run: a new session sent to the socket
  # of a server that is still shutting down would die with it.
  socket="$socket-2"
  start
  expect_dialog
  keys Escape
  wait_for "Plugins"
  keys C-c
  [ "$(wait_exit)" = 130 ] || fail "Ctrl+C: exit status $(cat "$work/status")"
  expect_not_screen "Plugins"
  expect_terminal_restored
}

case_not_a_tty() {
  local status=0
  "$binary" < /dev/null > "$work/out" 2> "$work/err" || status=$?
  [ "$status" = 2 ] || fail "stdin and stdout not a terminal: exit status $status"
  [ "$(wc -l < "$work/err")" = 1 ] || fail "want one line of error, got: $(cat "$work/err")"
  grep -q '^zentrovel: .*terminal' "$work/err" || fail "message: $(cat "$work/err")"
  status=0
  script -qec "$binary > $work/out2" /dev/null > /dev/null 2>&1 < /dev/null || status=$?
  [ "$status" = 2 ] || fail "stdout not a terminal: exit status $status"
  status=0
  script -qec "$binary < /dev/null" /dev/null > "$work/out3" 2>&1 < /dev/null || status=$?
  [ "$status" = 2 ] || fail "stdin not a terminal: exit status $status"
  grep -q 'zentrovel: standard input and output must be a terminal' "$work/out3" || fail "$(cat "$work/out3")"
}

case_options() {
  local out status
  out=$("$binary" --version)
  [ "$out" = "zentrovel $ZV_VERSION" ] || fail "--version: $out"
  "$binary" --help | grep -q -- "--clipboard-command" || fail "--help"
  status=0
  "$binary" --no-such-option 2> "$work/err" || status=$?
  [ "$status" = 2 ] || fail "unknown option: exit status $status"
  status=0
  "$binary" --module /nonexistent/Zentrovel.so --self-test-frame > /dev/null 2> "$work/err" || status=$?
  [ "$status" = 1 ] || fail "missing module: exit status $status"
  grep -q "module not found" "$work/err" || fail "missing module: $(cat "$work/err")"
  # --module names the folder as well as the file.
  "$binary" --module "$module_dir" --self-test-frame | grep -q "$title" || fail "--module FOLDER"
}

case_installed() {
  # Installed, zentrovel finds the module in its install folder, also when
  # started through a symbolic link.
  [ -n "${ZV_BUILD_DIR:-}" ] || fail "ZV_BUILD_DIR is not set"
  "${ZV_CMAKE:-cmake}" --install "$ZV_BUILD_DIR" --prefix "$work/prefix" > "$work/install.log" ||
    fail "install: $(cat "$work/install.log")"
  [ -x "$work/prefix/bin/zentrovel" ] || fail "no bin/zentrovel"
  ls "$work"/prefix/lib*/zentrovel/Zentrovel.so "$work"/prefix/lib*/zentrovel/yearly.plt > /dev/null ||
    fail "no module in lib/zentrovel"
  [ -s "$work/prefix/share/man/man1/zentrovel.1.gz" ] || fail "no manual page zentrovel(1)"
  mkdir "$work/elsewhere"
  ln -s "$work/prefix/bin/zentrovel" "$work/elsewhere/zentrovel"
  local out
  out=$(TZ=UTC LANG=C.UTF-8 "$work/elsewhere/zentrovel" --self-test-frame) || fail "installed run failed"
  grep -qF "$title" <<<"$out" || fail "installed frame: $out"
}

case_deb_package() {
  # The Debian package of this build, unpacked into a scratch root (no
  # installing), runs from there and finds its module there.
  [ -n "${ZV_BUILD_DIR:-}" ] || fail "ZV_BUILD_DIR is not set"
  command -v dpkg-deb > /dev/null || { echo "dpkg-deb is not installed: skipped"; exit 77; }
  (cd "$work" && "${ZV_CPACK:-cpack}" -G DEB --config "$ZV_BUILD_DIR/CPackConfig.cmake" -B "$work/deb" \
     > "$work/cpack.log" 2>&1) || fail "cpack: $(cat "$work/cpack.log")"
  local deb
  deb=$(ls "$work"/deb/zentrovel_0.54_*.deb 2> /dev/null | head -1)
  [ -n "$deb" ] || fail "no package: $(ls "$work/deb")"
  dpkg-deb --field "$deb" Depends | grep -q 'libncursesw6' || fail "Depends: $(dpkg-deb --field "$deb" Depends)"
  dpkg-deb --contents "$deb" | awk '{print $6}' | sed 's|^\./||' | grep -v '/$' | sort > "$work/contents"
  printf '%s\n' usr/bin/zentrovel usr/lib/zentrovel/PROVENANCE.md usr/lib/zentrovel/Zentrovel.so \
    usr/lib/zentrovel/ZentrovelEng.lng usr/lib/zentrovel/ZentrovelRus.lng usr/lib/zentrovel/yearly.plt \
    usr/lib/zentrovel/yearly-source.txt \
    usr/share/man/man1/zentrovel.1.gz | sort > "$work/want"
  diff "$work/want" "$work/contents" > "$work/diff" || fail "package contents: $(cat "$work/diff")"
  dpkg -x "$deb" "$work/root"
  local out
  out=$(TZ=UTC LANG=C.UTF-8 "$work/root/usr/bin/zentrovel" --self-test-frame) || fail "packaged run failed"
  [ "$(wc -l <<<"$out")" = 13 ] || fail "packaged frame: $out"
  grep -qF "╔══════════ Zentrovel, v.0.54 ═══════════╗" <<<"$out" || fail "packaged frame: $out"
  grep -qF "WolfNumber:" <<<"$out" || fail "packaged frame: $out"
  zcat "$work/root/usr/share/man/man1/zentrovel.1.gz" | grep -q '^\.SH ENVIRONMENT' || fail "manual page"
}

case_self_test_frame() {
  local out
  out=$(TZ=UTC LANG=C.UTF-8 "$binary" --self-test-frame)
  [ "$(wc -l <<<"$out")" = 13 ] || fail "want 13 rows, got: $out"
  grep -qF "╔══════════ $title ═══════════╗" <<<"$out" || fail "title: $out"
  grep -qF "║         [ Now ]       [ Copy ]         ║" <<<"$out" || fail "buttons: $out"
  # Without a UTF-8 locale the frame falls back to ASCII.
  out=$(TZ=UTC LC_ALL=C "$binary" --self-test-frame)
  grep -qF "+========== $title ===========+" <<<"$out" || fail "ASCII frame: $out"
  # Too small: no frame, the size message and a failure status.
  local status=0
  COLUMNS=30 LINES=10 TZ=UTC LANG=C.UTF-8 "$binary" --self-test-frame > "$work/out" 2> "$work/err" || status=$?
  [ "$status" = 1 ] || fail "too small: exit status $status"
  [ ! -s "$work/out" ] || fail "too small: printed $(cat "$work/out")"
  [ "$(cat "$work/err")" = "zentrovel: Terminal too small: need 42x13, have 30x10" ] || fail "too small: $(cat "$work/err")"
  # In a terminal the frame is drawn there.
  start -- --self-test-frame
  [ "$(wait_exit)" = 0 ] || fail "exit status $(cat "$work/status")"
  expect_terminal_restored
  # And in one too small for it, the same message.
  rm -f "$work/status"
  tmux_ kill-server
  socket="$socket-2"
  pane_width=60 pane_height=12 start -- --self-test-frame
  [ "$(wait_exit)" = 1 ] || fail "too small terminal: exit status $(cat "$work/status")"
  wait_for "zentrovel: Terminal too small: need 42x13, have 60x12"
  expect_terminal_restored
}

# The probe module (tests/console/probe) survives items no real dialog
# has, then calls back with a wrong module number: the host answers that
# call with nothing, says why and ends with status 1.
expect_report() { grep -qxF -- "$1" "$work/report" || fail "report lacks '$1': $(cat "$work/report")"; }

probe_contract_error="zentrovel: the module called GetMsg with a wrong ModuleNumber"

expect_probe_calls() {
  expect_report "module-name $(realpath "$ZV_PROBE")"
  expect_report "menu Probe"  # no language file: the module's name
  expect_report "wrong-number-getmsg []"
  expect_report "wrong-number-dialog -1"
  expect_report "null-copy 0"
}

case_probe_frame() {
  [ -n "${ZV_PROBE:-}" ] || fail "ZV_PROBE is not set"
  local out status=0
  out=$(TZ=UTC LANG=C.UTF-8 ZV_PROBE_REPORT="$work/report" "$binary" --module "$ZV_PROBE" --self-test-frame \
        2> "$work/err") || status=$?
  [ "$status" = 1 ] || fail "probe run: exit status $status, want 1"
  [ "$(cat "$work/err")" = "$probe_contract_error" ] || fail "probe run: stderr '$(cat "$work/err")'"
  expect_probe_calls
  expect_report "result -1"
  [ "$(wc -l <<<"$out")" = 10 ] || fail "want 10 rows: $out"
  # The endless title is cut to the frame; the endless field text shows its
  # first 16 bytes (0xB1: a shade block in code page 437).
  grep -qF "╔═ $(printf 'T%.0s' $(seq 34)) ═╗" <<<"$out" || fail "title: $out"
  grep -qF "║ Bytes:  ▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒ " <<<"$out" || fail "field: $out"
  grep -qF "║ üé¢ß:   1a+.: " <<<"$out" || fail "label with bytes 128 and above: $out"
  grep -qF "║ [ Done ]" <<<"$out" || fail "button: $out"
  if grep -qE "off the dialog|unknown item type|&" <<<"$out"; then fail "drew what it should not: $out"; fi
}

case_probe_keys() {
  [ -n "${ZV_PROBE:-}" ] || fail "ZV_PROBE is not set"
  start "ZV_PROBE_REPORT=$work/report" -- --module "$ZV_PROBE"
  wait_for "[ Done ]"
  wait_for "üé¢ß:"
  # Typing replaces the endless text; the masked field takes a digit and a
  # character of the code page; the field with DIF_MASKEDIT but no mask is
  # a plain one.
  type_text "hello"
  keys Tab
  type_text "7é"
  keys Tab
  type_text "z"
  keys Enter
  # The wrong module number that follows ends the host before its menu.
  [ "$(wait_exit)" = 1 ] || fail "exit status $(cat "$work/status")"
  wait_for "$probe_contract_error"
  expect_not_screen "Plugins"
  expect_terminal_restored
  expect_probe_calls
  expect_report "result 5"
  expect_report "item 2 5 68656c6c6f"
  expect_report "item 4 5 3782202e3a"
  expect_report "item 5 1 7a"
}

command -v tmux > /dev/null || { echo "tmux is not installed: skipped"; exit 77; }
[ -x "$binary" ] || fail "no program at $binary"
declare -F "case_$case_name" > /dev/null || fail "unknown case $case_name"
"case_$case_name"
echo "PASS [$case_name]"
