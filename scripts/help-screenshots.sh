#!/usr/bin/env bash
# Renders the help page's screenshots (resources/help/*.png) with the app's own gallery, from a
# build in build/ (scripts/build.sh), cut to the part each step shows. Needs ImageMagick.
set -euo pipefail
cd "$(dirname "$0")/.."
frames=$(mktemp -d)
trap 'rm -rf "$frames"' EXIT
QT_QPA_PLATFORM=offscreen TUNEVALE_AUDIO_OUTPUT=null build/tests/app/gallery/app_gallery --scale 2 "$frames" >/dev/null
# frame, the part of its 780-pixel-wide picture to keep (WxH+X+Y), picture name
shot() {
  convert "$frames/$1.png" -crop "$2" +repage -resize 480x -strip -colors 128 "resources/help/$3.png"
}
shot tab-import 780x780+0+40 import
shot transfer-on 780x500+0+0 switch
shot transfer-folder 780x440+0+500 songs
