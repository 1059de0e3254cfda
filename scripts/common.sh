# Shared by ./play and ./test: install what deps.txt lists, then configure and build a tree.
# Build output goes to stderr, so `./play --control` keeps stdout for its JSON answers.

VELMO_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
JOBS="$(nproc)"

missing_packages() {
  local pkg
  grep -v '^[[:space:]]*\(#\|$\)' "$VELMO_ROOT/deps.txt" | while read -r pkg; do
    dpkg-query -W -f='${Status}\n' "$pkg" 2>/dev/null | grep -q '^install ok installed$' || echo "$pkg"
  done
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
  echo "Installing: $missing" >&2
  export DEBIAN_FRONTEND=noninteractive
  apt-get update >&2
  # shellcheck disable=SC2086  # one word per package
  apt-get install -y --no-install-recommends $missing >&2
}

# build_tree DIR [CMAKE_ARGS...]: configures DIR (Ninja when the tree is new) and builds everything in it.
build_tree() {
  local dir="$VELMO_ROOT/$1"
  shift
  local generator=()
  [[ -f "$dir/CMakeCache.txt" ]] || generator=(-G Ninja)
  cmake -S "$VELMO_ROOT" -B "$dir" "${generator[@]}" "$@" >&2
  cmake --build "$dir" -j "$JOBS" >&2
}
