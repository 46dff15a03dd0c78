#!/usr/bin/env bash
# scripts/screens.sh DIR: every screen of scripts/screens.table as a PNG in
# DIR, named STATE-LANGUAGE.png, in English and Spanish. Each state is its own
# headless run on a fresh data folder, drawn offscreen at the canvas's size.
# GLOAMWICK names the executable (default: the default preset's build).
set -euo pipefail
if [[ $# -ne 1 ]]; then
    echo "usage: scripts/screens.sh DIR" >&2
    exit 2
fi
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$1"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
game="${GLOAMWICK:-$root/build/default/gloamwick}"
if [[ ! -x "$game" ]]; then
    cmake --preset default >/dev/null
    cmake --build --preset default -j"${JOBS:-4}" --target gloamwick
fi
version="$("$game" --version | awk '{print $2}')"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

trim() { local s="$1"; s="${s#"${s%%[![:space:]]*}"}"; s="${s%"${s##*[![:space:]]}"}"; printf '%s' "$s"; }

declare -A data published
rows=()
while IFS= read -r line || [[ -n "$line" ]]; do
    [[ -z "$(trim "$line")" || "$(trim "$line")" == \#* ]] && continue
    if [[ "$line" =~ ^(data|published)[[:space:]]+([A-Za-z0-9_-]+)[[:space:]]*=[[:space:]]*(.*)$ ]]; then
        declare -n into="${BASH_REMATCH[1]}"
        into["${BASH_REMATCH[2]}"]="${BASH_REMATCH[3]//@VERSION@/$version}"
        unset -n into
        continue
    fi
    rows+=("$line")
done <"$root/scripts/screens.table"

# Serves DIR/latest.json on a free loopback port until killed; prints the
# server's pid and port once it listens.
serve() {
    local dir="$1"
    python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$dir" >"$dir/server.log" 2>&1 &
    local pid=$! port=""
    for _ in $(seq 100); do
        port="$(sed -n 's/^Serving HTTP on [0-9.]* port \([0-9]*\).*/\1/p' "$dir/server.log")"
        [[ -n "$port" ]] && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if [[ -z "$port" ]]; then
        kill "$pid" 2>/dev/null
        cat "$dir/server.log" >&2
        return 1
    fi
    echo "$pid $port"
}

# One state in one language: STATE-LANG.png, the run's log beside the work files.
shoot() {
    local row="$1" lang="$2"
    IFS='|' read -r name store scene seed at shows input record window <<<"$row"
    name="$(trim "$name")"; store="$(trim "$store")"; scene="$(trim "$scene")"
    seed="$(trim "$seed")"; at="$(trim "$at")"; input="$(trim "$input")"; record="$(trim "${record:-}")"
    window="$(trim "${window:-}")"
    [[ -z "$window" ]] && window=1920x1080
    local dir="$work/$name-$lang"
    mkdir -p "$dir/data"
    if [[ "$store" != new ]]; then
        if [[ -z "${data[$store]+x}" ]]; then
            echo "screens: $name: no data named $store" >&2
            return 1
        fi
        printf '%s\n' "${data[$store]}" >"$dir/data/prefs.json"
    fi
    local locale=en_GB.UTF-8
    [[ "$lang" == es ]] && locale=es_ES.UTF-8
    local args=(--headless --fps "$fps" --window "$window" --data-dir "$dir/data" --seed "$seed"
                --seconds "$(awk -v t="$at" 'BEGIN { print t + 0.1 }')"
                --screenshot "$out/$name-$lang.png" "$at")
    [[ "$scene" != - ]] && args+=(--scene "$scene")
    if [[ "$input" == @* ]]; then
        args+=(--input "$root/scripts/${input#@}")
    elif [[ -n "$input" ]]; then
        tr ';' '\n' <<<"$input" >"$dir/input.txt"
        args+=(--input "$dir/input.txt")
    fi
    local env=(LC_ALL="$locale" LANG="$locale") server=""
    if [[ -n "$record" ]]; then
        if [[ -z "${published[$record]+x}" ]]; then
            echo "screens: $name: no published record named $record" >&2
            return 1
        fi
        mkdir -p "$dir/www"
        printf '%s\n' "${published[$record]}" >"$dir/www/latest.json"
        local listening
        listening="$(serve "$dir/www")" || { echo "screens: $name-$lang: no version server" >&2; return 1; }
        server="${listening% *}"
        env+=(GLOAMWICK_VERSION_URL="http://127.0.0.1:${listening#* }/latest.json")
    fi
    local code=0
    env "${env[@]}" "$game" "${args[@]}" >"$dir/log.txt" 2>&1 || code=$?
    if [[ -n "$server" ]]; then
        kill "$server" 2>/dev/null
        wait "$server" 2>/dev/null || true
    fi
    if ((code != 0)); then
        echo "screens: $name-$lang failed:" >&2
        tail -n 20 "$dir/log.txt" >&2
        return 1
    fi
}

# The seeded nights replay only at the frame rate their scripts were made at.
fps=30
jobs_max="${JOBS:-4}"
failed=0
for lang in en es; do
    for row in "${rows[@]}"; do
        while (($(jobs -rp | wc -l) >= jobs_max)); do wait -n || failed=1; done
        shoot "$row" "$lang" &
    done
done
while (($(jobs -rp | wc -l) > 0)); do wait -n || failed=1; done
count="$(find "$out" -maxdepth 1 -name '*.png' | wc -l)"
echo "screens: $count pictures in $out"
exit "$failed"
