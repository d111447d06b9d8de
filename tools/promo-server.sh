#!/usr/bin/env bash
# Serves a sample promotion bucket on the loopback address, for trying the cross promotion
# against a server of our own:
#
#   tools/promo-server.sh [--port N] [--build DIR]     make the bucket and serve it (Ctrl-C stops)
#   tools/promo-server.sh --make-bucket DIR [--build DIR]   only write the bucket into DIR
#
# The bucket (three made-up sister games: their list, pictures, names, colours, links and short
# videos) is drawn by build/promo-sample and encoded with ffmpeg into a temporary folder; nginx
# runs in the foreground as the calling user with its own configuration and prefix there, and
# everything goes when it stops. Start the game with the printed --promo-endpoint URL.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$here/build"
port=8765
bucket_only=""
while [[ $# -gt 0 ]]; do
    case "$1" in
        --port) port="$2"; shift 2 ;;
        --build) build="$2"; shift 2 ;;
        --make-bucket) bucket_only="$2"; shift 2 ;;
        -h|--help) sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        *) echo "promo-server: unknown argument $1" >&2; exit 2 ;;
    esac
done
if ! [[ "$port" =~ ^[0-9]+$ ]] || (( port < 1024 || port > 65535 )); then
    echo "promo-server: the port must be a number from 1024 to 65535" >&2
    exit 2
fi

tool="$build/promo-sample"
if [[ ! -x "$tool" ]]; then
    echo "promo-server: $tool is missing: build it first (cmake --build $build --target promo-sample)" >&2
    exit 2
fi
command -v ffmpeg >/dev/null || { echo "promo-server: ffmpeg is missing (tools/install-deps.sh)" >&2; exit 2; }

make_bucket() {  # DIR
    local dir="$1"
    mkdir -p "$dir"
    "$tool" bucket "$dir"
    local folder game
    while read -r folder game; do
        # a few seconds of the game's scene, small and quick to load
        "$tool" frames "$game" | ffmpeg -hide_banner -loglevel error -y -f rawvideo -pix_fmt rgba \
            -video_size 640x360 -framerate 24 -i - -c:v libx264 -preset veryfast -crf 28 \
            -pix_fmt yuv420p -movflags +faststart "$folder/content.mp4"
    done < <("$tool" videos "$dir")
}

if [[ -n "$bucket_only" ]]; then
    make_bucket "$bucket_only"
    exit 0
fi

nginx_bin="$(command -v nginx || echo /usr/sbin/nginx)"
[[ -x "$nginx_bin" ]] || { echo "promo-server: nginx is missing (tools/install-deps.sh)" >&2; exit 2; }

work="$(mktemp -d "${TMPDIR:-/tmp}/blockyard-promo.XXXXXX")"
chmod 755 "$work"  # nginx started by root reads the files as its worker user
nginx_pid=""
cleanup() {
    if [[ -n "$nginx_pid" ]] && kill -0 "$nginx_pid" 2>/dev/null; then
        kill -QUIT "$nginx_pid" 2>/dev/null || true
        wait "$nginx_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 0' INT TERM

make_bucket "$work/www"
mkdir -p "$work/logs" "$work/tmp"
cat > "$work/nginx.conf" <<CONF
daemon off;
worker_processes 1;
pid $work/nginx.pid;
error_log $work/logs/error.log warn;
events { worker_connections 64; }
http {
    access_log $work/logs/access.log;
    client_body_temp_path $work/tmp/body;
    proxy_temp_path $work/tmp/proxy;
    fastcgi_temp_path $work/tmp/fastcgi;
    uwsgi_temp_path $work/tmp/uwsgi;
    scgi_temp_path $work/tmp/scgi;
    types { text/plain txt; image/png png; video/mp4 mp4; }
    default_type application/octet-stream;
    server {
        listen 127.0.0.1:$port;
        root $work/www;
        disable_symlinks off;
        autoindex off;
        location / { try_files \$uri =404; }
    }
}
CONF

"$nginx_bin" -p "$work" -c "$work/nginx.conf" &
nginx_pid=$!
sleep 0.5
if ! kill -0 "$nginx_pid" 2>/dev/null; then
    echo "promo-server: nginx did not start (is port $port taken?):" >&2
    cat "$work/logs/error.log" >&2 || true
    exit 1
fi
url="http://127.0.0.1:$port/"
echo "Serving the sample promotion bucket at $url"
echo "Start the game with:  ./build/blockyard --promo-endpoint $url"
echo "Ctrl-C stops the server."
wait "$nginx_pid"
