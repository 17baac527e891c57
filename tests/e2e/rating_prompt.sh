#!/usr/bin/env bash
# The rating prompt on the program's own clock: launches days apart, the
# sixth asks while the network is up, and "Rate" opens the review page.
source "$(dirname "$0")/lib/common.sh"
HOME_DIR="$WORK/home"
export ZVP_REVIEW_PAGE_URL=https://store.example.com ZVP_STORE_APP_ID=284417350
DAY=86400
START=1766000000

launch() { # now [options...]
  local now=$1; shift
  printf 'views\nquit\n' | "$BIN" --headless --home "$HOME_DIR" --script - --now "$now" "$@"
}

for n in 1 2 3 4 5; do
  case "$(launch $((START + n * DAY)))" in *"Rate - Zelvora Elite"*) fail "launch $n asked" ;; esac
done
case "$(launch $((START + 6 * DAY)) --network down)" in *"Rate - Zelvora Elite"*) fail "asked while offline" ;; esac

out=$(printf 'views\nalert 1\nquit\n' | "$BIN" --headless --home "$HOME_DIR" --script - --now $((START + 7 * DAY)) --trace)
expect_contains "$out" '"alerts": [{"title": "Rate - Zelvora Elite"' "the seventh launch, online, asks"
expect_contains "$out" "trace open-url https://store.example.com/WebObjects/MZStore.woa/wa/viewContentsUserReviews?id=284417350&onlyLatestVersion=true&pageNumber=0&sortOrdering=1&type=Purple+Software" "Rate opens the review page"

json=$("$BIN" --home "$HOME_DIR" --print-defaults)
expect_contains "$json" '"rating_prompt_launch_count": 7' "every launch counted"
expect_contains "$json" '"rating_prompt_rated": 1' "rated"
case "$(launch $((START + 8 * DAY)))" in *"Rate - Zelvora Elite"*) fail "asked again after rating" ;; esac

set +e
"$BIN" --network sideways --headless 2>"$WORK/err" </dev/null
status=$?
set -e
expect_status 2 "$status" "a bad --network is refused"
expect_contains "$(cat "$WORK/err")" "--network" "the refusal names the option"
echo "1 passed, 0 failed"
