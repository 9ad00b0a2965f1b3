#!/usr/bin/env bash
# Brings the clinic display up against the clinic service double and its sample data:
# installs what is missing, builds in release, starts the double on loopback, writes a
# settings file beside the program when there is none, and runs the display. With a
# display (DISPLAY set) the window stays up until it is closed; without one the program
# runs on a virtual X display of its own, saves a picture of the screen and the page it
# shows into out/, and exits with the program's code.
#
# BUILD_DIR overrides the build directory (build/release) and BUILD_TYPE its CMake build type
# (Release; scripts/test.sh builds "None", unoptimised, in a folder of its own, since what it
# checks is that the demo runs, not how fast). CLINIC_DISPLAY_SETTINGS names a
# settings file to run with instead of the one beside the program (written with the demo's
# settings when it does not exist); the program reads and writes the file it names.
# --build-only stops after the build: scripts/test.sh builds beside its own build and runs
# the demo later, over the same build.
set -euo pipefail

build_only=
case "${1:-}" in
  "") ;;
  --build-only) build_only=1 ;;
  *)
    printf 'run.sh: unknown argument %s (the only one is --build-only)\n' "$1" >&2
    exit 2
    ;;
esac

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$repo/scripts/demo_settings.sh"
cd "$repo"
build=${BUILD_DIR:-build/release}
case "$build" in /*) ;; *) build="$repo/$build" ;; esac
build_type=${BUILD_TYPE:-Release}

say() { printf '==> %s\n' "$*"; }
fail() {
  printf 'run.sh: %s\n' "$*" >&2
  exit 1
}

# --- what the build and the demo need ------------------------------------------------
packages=(build-essential clang-16 cmake ninja-build pkg-config libgtest-dev libicu-dev zlib1g-dev tzdata
  nlohmann-json3-dev libcairo2-dev libpango1.0-dev fontconfig fonts-dejavu-core
  libgtk-3-dev libwebkit2gtk-4.1-dev libxrandr-dev)
[ -z "${DISPLAY:-}" ] && packages+=(xvfb)
# One query for all of them: a query per package costs seconds on every run.
installed=" $(dpkg-query -W -f='${Package}=${Status}\n' "${packages[@]}" 2>/dev/null |
  sed -n 's/=install ok installed$//p' | tr '\n' ' ' || true) "
missing=()
for p in "${packages[@]}"; do
  [[ "$installed" == *" $p "* ]] || missing+=("$p")
done
if ((${#missing[@]})); then
  if [ "$(id -u)" -ne 0 ]; then
    fail "missing packages: ${missing[*]}. Installing them needs root: run 'sudo scripts/deps.sh' (or 'sudo apt-get install ${missing[*]}'), then scripts/run.sh again"
  fi
  say "installing missing packages (${missing[*]}) with scripts/deps.sh"
  bash scripts/deps.sh
fi

# --- everything started here stops on the way out --------------------------------------
work=$(mktemp -d)
pids=()
cleanup() {
  local pid i n
  # The display ends as at log-off on its first signal, writing its settings; a second one
  # would end it at once. Ctrl+C reached it with the script; otherwise it gets one SIGTERM,
  # and the time to write before the rest is stopped.
  if [ -n "${display_pid:-}" ] && kill -0 "$display_pid" 2>/dev/null; then
    [ -n "${interrupted:-}" ] || kill -TERM "$display_pid" 2>/dev/null || true
    for ((n = 0; n < 100; n++)); do
      kill -0 "$display_pid" 2>/dev/null || break
      sleep 0.1
    done
  fi
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    pid=${pids[i]}
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT
# The programs run in the background and the script waits for them, so an interrupt stops
# the script at once and the clean-up above stops them all.
trap 'interrupted=1; exit 130' INT
trap 'exit 143' TERM

# --- build ---------------------------------------------------------------------------
say "configuring $build ($build_type)"
# clang builds the optimised tree in about two thirds of GCC's time; every file still
# compiles with GCC (scripts/check-standalone.sh), and other projects build the example
# against this package with their own compiler (scripts/consumers.sh). Unity batches of 64
# sources: the optimiser works on each inline function once per batch that uses it.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" -DVD_TESTS=ON -DVD_UNITY_BATCH=64 \
  -DCMAKE_C_COMPILER=clang-16 -DCMAKE_CXX_COMPILER=clang++-16 >"$work/configure.log" 2>&1 ||
  {
    cat "$work/configure.log" >&2
    fail "configuring failed"
  }
say "building clinic_display and clinic_double (the first build takes several minutes)"
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target clinic_display clinic_double
display_exe="$build/app/clinic_display"
double_exe="$build/tests/clinic_double"
[ -x "$display_exe" ] || fail "the build left no $display_exe"
[ -x "$double_exe" ] || fail "the build left no $double_exe"
if [ -n "$build_only" ]; then
  say "built $display_exe and $double_exe"
  exit 0
fi
# The display runs its real window only when the build found GTK 3 and WebKitGTK.
pkg-config --exists gtk+-3.0 webkit2gtk-4.1 xrandr x11 ||
  fail "GTK 3 or WebKitGTK 4.1 development files are missing: run 'sudo scripts/deps.sh'"

# Waits up to $2 seconds for file $1 to hold a line matching $3; prints the line.
wait_for_line() {
  local file=$1 seconds=$2 pattern=$3 line
  for ((n = 0; n < seconds * 10; n++)); do
    line=$(grep -m1 -E "$pattern" "$file" 2>/dev/null || true)
    if [ -n "$line" ]; then
      printf '%s\n' "$line"
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# --- settings ----------------------------------------------------------------------------
given_settings=${CLINIC_DISPLAY_SETTINGS:-}
if [ -n "$given_settings" ]; then
  case "$given_settings" in /*) ;; *) given_settings="$PWD/$given_settings" ;; esac
  export CLINIC_DISPLAY_SETTINGS="$given_settings"
  settings=$given_settings
else
  settings="$(dirname "$display_exe")/clinic_display.ini"
fi
double_port=0
if [ -f "$settings" ]; then
  say "using the settings file $settings (delete it to have a fresh one written)"
  url=$(sed -n 's/^[[:space:]]*REST\.url[[:space:]]*=[[:space:]]*//p' "$settings" | head -n1 | tr -d '\r')
  # A file written by an earlier run points at the double on the port it had then: the
  # double takes that port again, so the file stays as it is.
  if [[ "$url" =~ ^http://127\.0\.0\.1:([0-9]+)/api/?$ ]]; then
    double_port=${BASH_REMATCH[1]}
  fi
fi

# --- the clinic service double -----------------------------------------------------------
if [ -f "$settings" ] && [ "$double_port" = 0 ]; then
  say "the settings point at ${url:-no service} (REST.url): the clinic service double is not started"
else
  say "starting the clinic service double on 127.0.0.1 (sample data)"
  "$double_exe" --port "$double_port" >"$work/double.out" 2>"$work/double.err" &
  pids+=($!)
  if ! line=$(wait_for_line "$work/double.out" 10 '^port [0-9]+$'); then
    cat "$work/double.err" >&2
    if [ "$double_port" != 0 ]; then
      fail "the double could not listen on port $double_port, where $settings points; stop what uses that port or delete the settings file"
    fi
    fail "the clinic service double did not start"
  fi
  double_port=${line#port }
  say "the double serves http://127.0.0.1:$double_port/api (user display, password secret)"
fi

if [ ! -f "$settings" ]; then
  mkdir -p "$(dirname "$settings")"
  write_demo_settings "$settings" "$double_port" "$repo"
  say "wrote the settings file $settings (the week timetable of clinic 1 from the double)"
fi

export NO_AT_BRIDGE=1

# --- on the screen there is ------------------------------------------------------------
if [ -n "${DISPLAY:-}" ]; then
  say "starting the display on $DISPLAY; close it with \"Выход\" in its tray icon's menu (or Ctrl+C here)"
  code=0
  CLINIC_DISPLAY_BACKEND=gtk "$display_exe" &
  display_pid=$!
  pids+=($!)
  wait "${pids[-1]}" || code=$?
  unset 'pids[-1]'
  say "the display exited with code $code"
  exit "$code"
fi

# --- or on a virtual display of its own -------------------------------------------------
command -v Xvfb >/dev/null || fail "Xvfb is missing: run 'sudo scripts/deps.sh' (package xvfb)"
say "no DISPLAY: starting a virtual display (Xvfb, 1920x1080)"
Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1920x1080x24 3>"$work/xvfb.number" 2>"$work/xvfb.err" &
pids+=($!)
if ! number=$(wait_for_line "$work/xvfb.number" 10 '^[0-9]+$'); then
  cat "$work/xvfb.err" >&2
  fail "Xvfb did not start"
fi
export DISPLAY=":$number"
say "virtual display $DISPLAY is up"
if command -v trayer >/dev/null; then
  trayer --edge bottom --align left --widthtype request --height 32 >/dev/null 2>&1 &
  pids+=($!)
  say "tray host (trayer) started"
else
  say "no tray host (install trayer): the display runs without its tray icon"
fi

# The display's log: the file its logging.cfg names (app_logging.log by default), in the
# folder it runs in; where that cannot be written, its state folder's. Only what this run
# adds is read.
display_log() {
  local name
  name=$(sed -n 's/^logging\.appender\.logfile\.fileName=//p' "$(dirname "$display_exe")/logging.cfg" 2>/dev/null |
    head -n1 | tr -d '\r')
  [ -n "$name" ] || name=app_logging.log
  case "$name" in /*) ;; *) name="$PWD/$name" ;; esac
  printf '%s\n' "$name"
}
logs=("$(display_log)" "${XDG_STATE_HOME:-$HOME/.local/state}/clinic-display/app_logging.log")
log_sizes=()
for log in "${logs[@]}"; do log_sizes+=("$(stat -c %s "$log" 2>/dev/null || echo 0)"); done
# Prints the last error the display logged in this run, and where; nothing when none.
print_last_error() {
  local i line
  for i in "${!logs[@]}"; do
    line=$(tail -c +"$((log_sizes[i] + 1))" "${logs[i]}" 2>/dev/null | tr -d '\r' |
      grep -a -i -E '^[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9:.]+ (error|fatal) ' | tail -n1 | sed -E 's/^[^]]*\] \([^)]*\) - //')
    if [ -n "$line" ]; then
      printf 'run.sh: the display'"'"'s last error (from %s):\n  %s\n' "${logs[i]}" "$line" >&2
      return 0
    fi
  done
}

out="$repo/out"
mkdir -p "$out"
rm -f "$out/screen.png" "$out/page.html"
say "running the display until its first slide is on the screen (at most a minute)"
code=0
CLINIC_DISPLAY_BACKEND=gtk CLINIC_DISPLAY_SNAPSHOT="$out" timeout --kill-after=10 120 "$display_exe" &
pids+=($!)
wait "${pids[-1]}" || code=$?
unset 'pids[-1]'
if [ "$code" = 124 ]; then
  printf 'run.sh: the display did not finish within two minutes and was stopped\n' >&2
elif [ "$code" = 0 ]; then
  say "the screen: $out/screen.png"
  say "the page:   $out/page.html"
else
  printf 'run.sh: the display exited with code %s\n' "$code" >&2
fi
[ "$code" = 0 ] || print_last_error
exit "$code"
