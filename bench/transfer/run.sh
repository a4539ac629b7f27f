#!/usr/bin/env bash
# Wi-Fi transfer throughput and memory, over loopback with curl, against a plain cp of the same
# file on the same disk in the same run:
#   - upload and download of one file (1 GiB unless SIZE_MIB says otherwise), each into a fresh
#     target as cp's is, beside what curl alone reaches: an upload the server reads and drops (a
#     refused file type) and a download into /dev/null;
#   - 8 uploads at once of an eighth of it each, checking that every byte arrived;
#   - peak resident memory of the transfer server during each, above its resident memory at rest,
#     taken after a warm-up upload and download of a small file, so that what the server loads once
#     (FFmpeg reading the first song) is not counted as any transfer's;
#   - one upload of PARTS parts (10,000 unless PARTS says otherwise) of 1 KiB, all of one name,
#     against the same upload with a name for each part: the store keeps the last part of a name,
#     and the time must grow with the parts, not with the parts of one name;
#   - SMALL_FILES files (500 unless it says otherwise) of about 100 KiB uploaded, then downloaded,
#     by one curl reusing its connection, against nginx on the same files: the server is posted
#     each file's form as a browser sends it, made beforehand, and nginx the file; nginx stores each
#     upload with WebDAV's PUT, into a temporary file in the store that is then renamed over its
#     name (as the server does with each part), and serves the downloads as static files, at the
#     nice value of the server's threads; with the server's peak memory growth during the uploads.
#     Skipped, saying so, when nginx is missing.
# Each timing is the median of RUNS runs (3 unless RUNS says otherwise). The server listens on
# 127.0.0.1 at PORT (a free port unless PORT says otherwise). Prints figures; asserts nothing about
# time. Needs curl, and nginx for the small files. The files live in a work folder beside the
# build tree, removed afterwards.
# Usage: [BUILD_DIR=dir] [SIZE_MIB=1024] [RUNS=3] [PORT=8080] [PARTS=10000] [SMALL_FILES=500] bench/transfer/run.sh
. "$(dirname "$0")/../bench.sh"
shopt -s inherit_errexit

size_mib=${SIZE_MIB:-1024}
runs=${RUNS:-3}
listen_port=${PORT:-0}
clients=8
parts=${PARTS:-10000}
small_files=${SMALL_FILES:-500}
boundary=TunevaleBenchBoundary

bench_build transfer_server

work=$(bench_work_folder)
server_pid=
nginx_pid=
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
  [ -n "$nginx_pid" ] && kill "$nginx_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

store="$work/home/Documents/Transfer"
head -c "$((size_mib * 1024 * 1024))" /dev/urandom >"$work/source.bin"
part_mib=$((size_mib / clients))
for i in $(seq 0 $((clients - 1))); do
  dd if="$work/source.bin" of="$work/part$i.bin" bs=1M skip=$((i * part_mib)) count="$part_mib" status=none
done

# Seconds taken by a command, after flushing what earlier steps left to write.
seconds() {
  sync
  local start end
  start=$(date +%s.%N)
  "$@"
  end=$(date +%s.%N)
  awk -v start="$start" -v end="$end" 'BEGIN { print end - start }'
}

median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

kib() { awk -v key="$1:" '$1 == key { print $2 }' "/proc/$server_pid/status"; }
# Starts a new peak for the server's resident memory.
reset_peak() { echo 5 >"/proc/$server_pid/clear_refs"; }

upload_one() {
  local answer
  answer=$(curl -sS --fail-with-body -F "file=@$work/source.bin;filename=big.mp3" "http://127.0.0.1:$port/upload")
  [ "$answer" = OK ] || { echo "upload answered: $answer" >&2; exit 1; }
}
drop_one() {
  local status
  status=$(curl -sS -o /dev/null -w '%{http_code}' -F "file=@$work/source.bin;filename=big.dat" "http://127.0.0.1:$port/upload")
  [ "$status" = 415 ] || { echo "refused upload answered $status" >&2; exit 1; }
}
download_one() { curl -sS --fail -o "$work/download.bin" "http://127.0.0.1:$port/download?file=big.mp3"; }
download_null() { curl -sS --fail -o /dev/null "http://127.0.0.1:$port/download?file=big.mp3"; }
copy_one() { cp "$work/source.bin" "$work/copy.bin"; }
upload_all() {
  local pids=() i
  for i in $(seq 0 $((clients - 1))); do
    curl -sS -o "$work/answer$i.txt" -F "file=@$work/part$i.bin;filename=part$i.mp3" \
      "http://127.0.0.1:$port/upload" &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid"; done
}

TUNEVALE_HOME="$work/home" "$build/tests/import/transfer/transfer_server" "$listen_port" >"$work/server.out" 2>"$work/server.err" &
server_pid=$!
for _ in $(seq 100); do grep -q '^listening' "$work/server.out" 2>/dev/null && break; sleep 0.1; done
port=$(awk '{ print $2 }' "$work/server.out")
[ -n "$port" ] || { echo "transfer server did not start: $(cat "$work/server.err")" >&2; exit 1; }
at_start=$(kib VmRSS)

# The warm-up: one small song up and down.
head -c $((1024 * 1024)) "$work/source.bin" >"$work/warmup.bin"
answer=$(curl -sS --fail-with-body -F "file=@$work/warmup.bin;filename=warmup.mp3" "http://127.0.0.1:$port/upload")
[ "$answer" = OK ] || { echo "warm-up upload answered: $answer" >&2; exit 1; }
curl -sS --fail -o /dev/null "http://127.0.0.1:$port/download?file=warmup.mp3"
at_rest=$(kib VmRSS)

copy_times=() upload_times=() drop_times=() download_times=() null_times=()
upload_peak=0 download_peak=0
for _ in $(seq "$runs"); do
  rm -f "$work/copy.bin" "$store/big.mp3"
  copy_times+=("$(seconds copy_one)")
  drop_times+=("$(seconds drop_one)")
  reset_peak
  upload_times+=("$(seconds upload_one)")
  peak=$(kib VmHWM); ((peak > upload_peak)) && upload_peak=$peak
  cmp -s "$work/source.bin" "$store/big.mp3" || { echo "uploaded file differs" >&2; exit 1; }
  reset_peak
  download_times+=("$(seconds download_one)")
  peak=$(kib VmHWM); ((peak > download_peak)) && download_peak=$peak
  cmp -s "$work/source.bin" "$work/download.bin" || { echo "downloaded file differs" >&2; exit 1; }
  rm -f "$work/download.bin"
  null_times+=("$(seconds download_null)")
done

reset_peak
concurrent_time=$(seconds upload_all)
concurrent_peak=$(kib VmHWM)
stored=0
for i in $(seq 0 $((clients - 1))); do
  if [ "$(cat "$work/answer$i.txt")" = OK ] && cmp -s "$work/part$i.bin" "$store/part$i.mp3"; then
    stored=$((stored + 1))
  fi
done
leftovers=$(find "$store" -name '.upload-*' | wc -l)

# A body of `parts` parts of 1 KiB; `same` names them all alike, else each apart.
many_parts_body() {
  awk -v parts="$parts" -v boundary="$boundary" -v same="$1" 'BEGIN {
    payload = sprintf("%1024s", "")
    for (i = 0; i < parts; i++) {
      name = same ? "many.mp3" : "many" i ".mp3"
      printf "--%s\r\nContent-Disposition: form-data; name=\"file\"; filename=\"%s\"\r\n", boundary, name
      printf "Content-Type: audio/mpeg\r\n\r\n%s\r\n", payload
    }
    printf "--%s--\r\n", boundary
  }'
}
upload_many() {
  local answer
  answer=$(curl -sS --fail-with-body -H "Content-Type: multipart/form-data; boundary=$boundary" \
    --data-binary "@$1" "http://127.0.0.1:$port/upload")
  [ "$answer" = OK ] || { echo "upload of $parts parts answered: $answer" >&2; exit 1; }
}
many_parts_body 1 >"$work/same-name.body"
many_parts_body 0 >"$work/distinct-names.body"
same_times=() distinct_times=()
for _ in $(seq "$runs"); do
  distinct_times+=("$(seconds upload_many "$work/distinct-names.body")")
  find "$store" -maxdepth 1 -name 'many*.mp3' -delete
  same_times+=("$(seconds upload_many "$work/same-name.body")")
  [ "$(find "$store" -maxdepth 1 -name 'many*.mp3' | wc -l)" = 1 ] || { echo "parts of one name left more than one file" >&2; exit 1; }
  rm -f "$store/many.mp3"
done
same_name=$(median "${same_times[@]}")
distinct_names=$(median "${distinct_times[@]}")

# Many small files, one curl each way reusing its connection: the server against nginx.
small_dir="$work/small"
mkdir -p "$small_dir"
mkdir -p "$work/small-bodies"
for i in $(seq -w 1 "$small_files"); do
  head -c $((100 * 1024 + 10#$i)) "$work/source.bin" >"$small_dir/small$i.mp3"
  # The form a browser sends, made beforehand: curl's own -F costs it about four times the
  # processor time of sending a file as it is, which would count against the server.
  {
    printf -- '--%s\r\nContent-Disposition: form-data; name="file"; filename="small%s.mp3"\r\n' "$boundary" "$i"
    printf 'Content-Type: audio/mpeg\r\n\r\n'
    cat "$small_dir/small$i.mp3"
    printf -- '\r\n--%s--\r\n' "$boundary"
  } >"$work/small-bodies/small$i.mp3"
done
# A curl configuration of one transfer after another, one for each small file.
small_config() {
  local kind=$1 base=$2 file first=1
  for file in "$small_dir"/small*.mp3; do
    ((first)) || echo next
    first=0
    case $kind in
      upload)
        printf 'url = "%s/upload"\nrequest = "POST"\nupload-file = "%s"\n' "$base" "$work/small-bodies/${file##*/}"
        printf 'header = "Content-Type: multipart/form-data; boundary=%s"\n' "$boundary"
        ;;
      put) printf 'url = "%s/%s"\nupload-file = "%s"\n' "$base" "${file##*/}" "$file" ;;
      download) printf 'url = "%s/download?file=%s"\n' "$base" "${file##*/}" ;;
      get) printf 'url = "%s/%s"\n' "$base" "${file##*/}" ;;
    esac
    printf 'output = /dev/null\nwrite-out = "%%{num_connects}\\n"\n'
  done
}
# Runs a configuration; says so when curl could not keep to one connection.
run_small() {
  local connections
  connections=$(curl -sS --fail -K "$1" | awk '{ n += $1 } END { print n }')
  [ "$connections" = 1 ] || echo "note: ${1##*/} took $connections connections" >&2
}
small_checked() {
  local file
  for file in "$small_dir"/small*.mp3; do
    cmp -s "$file" "$1/${file##*/}" || { echo "small file ${file##*/} differs in $1" >&2; exit 1; }
  done
}

nginx_bin=$(command -v nginx || echo /usr/sbin/nginx)
if [ -x "$nginx_bin" ]; then
  nginx_root="$work/nginx"
  nginx_store="$nginx_root/store"
  mkdir -p "$nginx_store/.temporary" "$nginx_root/logs"
  nginx_port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  cat >"$nginx_root/nginx.conf" <<CONF
daemon off;
master_process off;
worker_processes 1;
pid $nginx_root/nginx.pid;
error_log $nginx_root/logs/error.log;
events { worker_connections 64; }
http {
  access_log off;
  sendfile on;
  keepalive_requests 100000;
  client_max_body_size 0;
  client_body_temp_path $nginx_store/.temporary;
  server {
    listen 127.0.0.1:$nginx_port;
    root $nginx_store;
    location / { dav_methods PUT; create_full_put_path off; }
  }
}
CONF
  # At the nice value of the server's threads (10, background work), so that the machine's other
  # load weighs on both alike.
  nice -n $(($(nice) < 10 ? 10 - $(nice) : 0)) "$nginx_bin" -p "$nginx_root" -c "$nginx_root/nginx.conf" -e "$nginx_root/logs/error.log" &
  nginx_pid=$!
  for _ in $(seq 100); do curl -s -o /dev/null "http://127.0.0.1:$nginx_port/" && break; sleep 0.1; done

  small_config upload "http://127.0.0.1:$port" >"$work/small-upload.curl"
  small_config download "http://127.0.0.1:$port" >"$work/small-download.curl"
  small_config put "http://127.0.0.1:$nginx_port" >"$work/small-put.curl"
  small_config get "http://127.0.0.1:$nginx_port" >"$work/small-get.curl"
  small_upload_times=() small_put_times=() small_download_times=() small_get_times=()
  # Above what the server holds as each run's uploads start: the earlier passes' uploads leave
  # their rows on the transfer screen.
  small_growth=0 small_peak=0
  for _ in $(seq "$runs"); do
    rm -f "$store"/small*.mp3 "$nginx_store"/small*.mp3
    small_put_times+=("$(seconds run_small "$work/small-put.curl")")
    reset_peak
    before=$(kib VmRSS)
    small_upload_times+=("$(seconds run_small "$work/small-upload.curl")")
    peak=$(kib VmHWM); ((peak - before > small_growth)) && small_growth=$((peak - before))
    ((peak > small_peak)) && small_peak=$peak
    small_checked "$store"
    small_checked "$nginx_store"
    small_get_times+=("$(seconds run_small "$work/small-get.curl")")
    small_download_times+=("$(seconds run_small "$work/small-download.curl")")
  done
  nginx_kib=$(awk '$1 == "VmHWM:" { print $2 }' "/proc/$nginx_pid/status")
  small_upload=$(median "${small_upload_times[@]}")
  small_put=$(median "${small_put_times[@]}")
  small_download=$(median "${small_download_times[@]}")
  small_get=$(median "${small_get_times[@]}")
else
  echo "nginx is missing (apt-get install nginx-light): the small-file comparison is skipped" >&2
fi

copy=$(median "${copy_times[@]}")
upload=$(median "${upload_times[@]}")
download=$(median "${download_times[@]}")
dropped=$(median "${drop_times[@]}")
discarded=$(median "${null_times[@]}")
rate() { awk -v mib="$size_mib" -v s="$1" 'BEGIN { printf "%.0f", mib / s }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
# MiB of a peak in KiB above a base, the memory at rest unless given.
growth() { awk -v peak="$1" -v rest="${2:-$at_rest}" 'BEGIN { printf "%.1f", (peak - rest) / 1024 }'; }

echo "file: $size_mib MiB, median of $runs runs, loopback port $port, same disk"
printf 'cp reference      %6.2f s  %5s MiB/s\n' "$copy" "$(rate "$copy")"
printf 'upload            %6.2f s  %5s MiB/s  ratio to cp %s (target >= 0.8)\n' "$upload" "$(rate "$upload")" "$(ratio "$copy" "$upload")"
printf '  curl alone: upload read and dropped by the server %.2f s, ratio to cp %s\n' "$dropped" "$(ratio "$copy" "$dropped")"
printf 'download          %6.2f s  %5s MiB/s  ratio to cp %s (target >= 0.9)\n' "$download" "$(rate "$download")" "$(ratio "$copy" "$download")"
printf '  curl alone: download into /dev/null %.2f s, ratio to cp %s\n' "$discarded" "$(ratio "$copy" "$discarded")"
printf '%d uploads at once %6.2f s  %5s MiB/s  stored intact: %d of %d, partial files left: %d\n' \
  "$clients" "$concurrent_time" "$(rate "$concurrent_time")" "$stored" "$clients" "$leftovers"
echo "server resident memory: $((at_start / 1024)) MiB at its start, $((at_rest / 1024)) MiB at rest after the warm-up transfer"
echo "peak growth: upload $(growth "$upload_peak") MiB, download $(growth "$download_peak") MiB," \
  "8 uploads $(growth "$concurrent_peak") MiB (target < 32 MiB)"
printf '%d parts of one name %6.2f s, of %d names %.2f s: ratio %s (target <= 1.5)\n' \
  "$parts" "$same_name" "$parts" "$distinct_names" "$(ratio "$same_name" "$distinct_names")"
if [ -n "${small_upload:-}" ]; then
  echo "$small_files files of ~100 KiB, one connection each way, beside nginx (WebDAV PUT, static GET):"
  printf '  uploads   %6.2f s, nginx %.2f s: ratio %s (target <= 2)\n' "$small_upload" "$small_put" "$(ratio "$small_upload" "$small_put")"
  printf '  downloads %6.2f s, nginx %.2f s: ratio %s (target <= 1.5)\n' "$small_download" "$small_get" "$(ratio "$small_download" "$small_get")"
  echo "  server peak growth during the uploads $(growth "$small_growth" 0) MiB (target < 16 MiB)," \
    "$(growth "$small_peak") MiB above its memory at rest; nginx peak resident $((nginx_kib / 1024)) MiB"
fi
