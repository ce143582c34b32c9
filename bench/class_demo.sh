#!/usr/bin/env bash
# A class report of 40 made-up pupils (class_sessions.py) for the guides:
# docs/screenshots/class-report.png (the top of the page, as Chromium shows
# it) and docs/screenshots/class-picture.png (the class picture).
# Usage: bench/class_demo.sh [path/to/equidistant]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=$(realpath "${1:-$root/build/app/equidistant}")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/scripts" "$dir/recordings"
python3 "$root/bench/class_sessions.py" 40 "$dir/scripts"
names=(佐藤 鈴木 高橋 田中 伊藤 渡辺 山本 中村 小林 加藤 吉田 山田 佐々木 山口 松本 井上 木村 林 斎藤 清水
       山崎 森 池田 橋本 阿部 石川 山下 中島 石井 小川 前田 岡田 長谷川 藤田 後藤 近藤 村上 遠藤 青木 坂本)
for n in $(seq 40); do
  name=${names[$((n - 1))]}
  "$program" --headless --input "$dir/scripts/pupil-$n.txt" --pupil "$name" \
             --record "$dir/recordings/$(printf %02d "$n")-$name.txt"
done
printf 'IMG_0412.JPG\n' > "$dir/recordings/41-photo.txt"  # a file that is no recording
"$program" --class "$dir/report" "$dir/recordings" || true
root_flag=()
[[ $(id -u) -eq 0 ]] && root_flag=(--no-sandbox)
chromium --headless --disable-gpu "${root_flag[@]}" --no-first-run --disable-background-networking \
         --disable-component-update --disable-sync --user-data-dir="$dir/chromium" --window-size=1100,1400 \
         --screenshot="$root/docs/screenshots/class-report.png" "file://$dir/report/index.html" 2>/dev/null
cp "$dir/report/class.png" "$root/docs/screenshots/class-picture.png"
echo "docs/screenshots/class-report.png and class-picture.png"
