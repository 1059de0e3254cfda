# Shared by ./play and ./test: install what deps.txt lists, then configure and build a tree.
# The tools' output goes to stderr, so `./play --control` keeps stdout for its JSON answers. ./play sets
# STEP_LOG: each step then shows one line on stderr and its output goes to that file instead.

VELMO_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
JOBS="$(nproc)"
STEP_LOG=""

# step LABEL COMMAND...: runs COMMAND with its output on stderr, or, with STEP_LOG set, says LABEL on one
# line, appends the output to STEP_LOG and shows the log's last lines if COMMAND fails.
step() {
  local label="$1"
  shift
  if [[ -z "$STEP_LOG" ]]; then
    "$@" >&2
    return
  fi
  echo "velmo: $label; full log in $STEP_LOG" >&2
  if ! "$@" >>"$STEP_LOG" 2>&1; then
    echo "velmo: that failed. The last lines of $STEP_LOG:" >&2
    tail -n 40 "$STEP_LOG" >&2
    exit 1
  fi
}

missing_packages() {
  local pkg
  grep -v '^[[:space:]]*\(#\|$\)' "$VELMO_ROOT/deps.txt" | while read -r pkg; do
    dpkg-query -W -f='${Status}\n' "$pkg" 2>/dev/null | grep -q '^install ok installed$' || echo "$pkg"
  done
}

# These chain with && because `set -e` does not reach into a function that step tests.
install_packages() {
  export DEBIAN_FRONTEND=noninteractive
  # shellcheck disable=SC2086  # one word per package
  apt-get update && apt-get install -y --no-install-recommends $1
}

ensure_packages() {
  local missing
  missing="$(missing_packages | tr '\n' ' ')"
  missing="${missing% }"
  [[ -z "$missing" ]] && return 0
  if [[ "$(id -u)" -ne 0 ]]; then
    echo "Missing Debian packages. Install them with:" >&2
    echo "  sudo apt-get install -y $missing" >&2
    exit 1
  fi
  [[ -n "$STEP_LOG" ]] || echo "Installing: $missing" >&2
  step "installing $(wc -w <<<"$missing") Debian packages" install_packages "$missing"
}

configure_and_build() {
  local dir="$1"
  shift
  local generator=()
  [[ -f "$dir/CMakeCache.txt" ]] || generator=(-G Ninja)
  cmake -S "$VELMO_ROOT" -B "$dir" "${generator[@]}" "$@" && cmake --build "$dir" -j "$JOBS"
}

# build_tree DIR [CMAKE_ARGS...]: configures DIR (Ninja when the tree is new) and builds everything in it.
build_tree() {
  step "building, a few minutes the first time" configure_and_build "$VELMO_ROOT/$1" "${@:2}"
}
