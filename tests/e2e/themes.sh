#!/usr/bin/env bash
# Custom themes through the real program: a picture of the pictures folder
# imported on the theme screen becomes Documents/IMAGE_0001.PNG (272 x 143),
# is the skin after a restart, and mailed it is a message that Python's
# email module reads with the theme file attached byte for byte; without a
# mail program the message is saved and the alert says so.
source "$(dirname "$0")/lib/common.sh"
HOME_DIR="$WORK/home"
THEME="$HOME_DIR/Documents/IMAGE_0001.PNG"
mkdir -p "$WORK/pictures" "$WORK/bin"
cp "$(dirname "$BIN")/resources/tropical_beach_skin.png" "$WORK/pictures/beach.png"
# A mail program on PATH: headless runs save and trace the message and start nothing.
printf '#!/bin/sh\necho started >"%s/xdg-email-ran"\n' "$WORK" >"$WORK/bin/xdg-email"
chmod +x "$WORK/bin/xdg-email"
export ZVP_STORE_PAGE_URL="https://store.example/zelvora?id=1&ref=mail"

run() { # output-file [PATH] < script
  local out=$1 path=${2:-$WORK/bin:$PATH}
  timeout 60 env PATH="$path" "$BIN" --headless --home "$HOME_DIR" --pictures "$WORK/pictures" --script - --trace \
    --level 0.6 --state unplugged >"$out" 2>>"$WORK/log" || fail "the run of $out failed: $(tail -3 "$WORK/log")"
}

run "$WORK/import" <<EOF
wait 3
alert 0
tap 80 455
wait 2.5
tap 250 190
wait 0.5
views
pick-image $WORK/pictures/beach.png
wait 0.5
tap 236 431
wait 1
views
tap 160 160
wait 0.5
tap 26 455
wait 2.5
quit
EOF
grep -m1 '^{"views"' "$WORK/import" | grep -q '"modal": "imagePicker"' || fail "Import brings up the photo picker"
expect_field "$WORK/import" 1 pickerView rows 93 "the theme is a row of its own"
expect_field "$WORK/import" 1 pickerView selected 0 "the new theme is the first row"
expect_field "$WORK/import" 1 imageViewSkin image "\"$THEME\"" "the battery shows the new theme"
expect_field "$WORK/import" 1 btnDeleteView hidden false "Delete is offered for it"
[ -f "$THEME" ] || fail "no theme file in Documents"
python3 - "$THEME" <<'EOF' || fail "the theme file is no 272 x 143 PNG"
import struct, sys
data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n" and data[12:16] == b"IHDR"
assert struct.unpack(">II", data[16:24]) == (272, 143), struct.unpack(">II", data[16:24])
EOF

# The mail: traced, saved, and read back as a mail program reads it.
message=$(sed -n 's/^trace mail //p' "$WORK/import")
[ -n "$message" ] && [ -f "$message" ] || fail "the mail is traced and saved"
[ ! -e "$WORK/xdg-email-ran" ] || fail "a headless run starts no mail program"
cat >"$WORK/expected.html" <<'EOF'
Hi<br><br>I made this theme for you to use with Zelvora PRO for the iPhone/iPod, if you don't already have Zelvora PRO you can ...<br><br><a href='https://store.example/zelvora?id=1&amp;ref=mail'>Download Zelvora Pro from the App Store.</a><br><br>To use this theme with Zelvora Pro, just tap and hold your finger on the image in this email until the 'Save Image' dialog pops up, then tap 'Save Image'. The image is now in your Photo Album and ready to be imported by Zelvora Pro. Access the image through Zelvora Pro > Customize > Import Image
EOF
printf '%s' "$(cat "$WORK/expected.html")" >"$WORK/expected.html"  # without the here-document's line end
problems=$(python3 "$(dirname "$0")/../unit/services/check_mail.py" "$message" "My Custom Zelvora Pro Theme!" \
  "$WORK/expected.html" mytheme.jpg image/png "$THEME") || fail "the mail as Python reads it: $problems"

# The next start shows the theme, with its reflection, and keeps the choice.
run "$WORK/restart" <<EOF
wait 3
views
quit
EOF
expect_field "$WORK/restart" 0 imageViewSkin image "\"$THEME\"" "the theme is the skin after a restart"
expect_field "$WORK/restart" 0 reflectionView image '"pixels:272x50"' "with its reflection"
stored=$("$BIN" --home "$HOME_DIR" --print-defaults)
expect_contains "$stored" "\"skin_row_selected\": \"0\"" "the theme's row is stored"

# Without a mail program the message is kept and the alert says where.
run "$WORK/nomail" /nonexistent <<EOF
wait 3
tap 80 455
wait 2.5
tap 160 160
wait 0.5
views
quit
EOF
alerts=$(view_field "$WORK/nomail" 0 --alerts)
expect_contains "$alerts" "Your device is not currently configured to send out email." "the no-mail alert"
grep -q '^trace mail ' "$WORK/nomail" || fail "the message is saved without a mail program"
[ "$(find "$HOME_DIR/Outbox" -name message.eml | wc -l)" -eq 2 ] || fail "each mail is a message of its own"
echo "1 passed, 0 failed"
