#!/usr/bin/env bash
# The LV2 bundle as Debian's lilv tools see it: listed, described with its ports and presets,
# exporting only its entry points, and rendering a file exactly as the VST3 does through vrx-render.
# Usage: lilv-checks.sh URI LV2_FOLDER VST3_BUNDLE VRX_RENDER WORK_FOLDER
set -euo pipefail
uri="$1" lv2_folder="$2" vst3_bundle="$3" vrx_render="$4" work="$5"
# Only the build's bundle, never one installed on the machine.
export LV2_PATH="$lv2_folder"
fail() { echo "FAIL: $*" >&2; exit 1; }
mkdir -p "$work"

echo "lv2ls lists the plug-in"
lv2ls | grep -qxF "$uri" || fail "lv2ls does not list $uri"

echo "lv2info shows the audio ports, one control port per parameter and the programs as presets"
lv2info "$uri" >"$work/lv2info.txt"
# One line per port: direction, kind, symbol, name, minimum, maximum, default.
awk '
    function flush() { if (port != "") print dir "|" kind "|" sym "|" name "|" min "|" max "|" def }
    /^\tPort [0-9]+:/ { flush(); port = $2; dir = kind = sym = name = min = max = def = ""; next }
    port != "" && /lv2core#InputPort/ { dir = "in" }
    port != "" && /lv2core#OutputPort/ { dir = "out" }
    port != "" && /lv2core#AudioPort/ { kind = "audio" }
    port != "" && /lv2core#ControlPort/ { kind = "control" }
    port != "" && /^\t\tSymbol:/ { sym = $2 }
    port != "" && /^\t\tName:/ { sub(/^\t\tName: +/, ""); name = $0 }
    port != "" && /^\t\tMinimum:/ { min = $2 }
    port != "" && /^\t\tMaximum:/ { max = $2 }
    port != "" && /^\t\tDefault:/ { def = $2 }
    END { flush() }' "$work/lv2info.txt" >"$work/ports.txt"
[ "$(grep -c '^in|audio|' "$work/ports.txt")" -eq 2 ] || fail "expected 2 audio inputs"
[ "$(grep -c '^out|audio|' "$work/ports.txt")" -eq 2 ] || fail "expected 2 audio outputs"
# The host's own control ports (enabled, freeWheeling) aside, one control input per parameter.
params="$(grep '^in|control|' "$work/ports.txt" | grep -v '|enabled|\||freeWheeling|' || true)"
[ "$(echo "$params" | grep -c .)" -eq 38 ] || fail "expected 38 parameter control ports"
# symbol|name|minimum|maximum|default; a new instance starts on program 1, whose values are the
# ports' defaults (a host sets every port to its default on loading).
for expected in "delayA|Ch.A Delay|0.000000|26000.000000|468.750000" \
                "pitchB|Ch.B Pitch Ratio|0.500000|2.000000|1.498000" \
                "inA|Ch.A Input|0.000000|10.000000|4.900000" \
                "routing|Routing|0.000000|3.000000|3.000000" \
                "power|Power|0.000000|1.000000|1.000000"; do
    echo "$params" | grep -qF "in|control|$expected" || fail "no control port $expected"
done
presets="$(awk '/^\tPresets:/ { on = 1; sub(/^\tPresets: */, ""); if ($0 != "") print; next }
                on && /^\t  +[^ ]/ { sub(/^\t +/, ""); print; next }
                on { on = 0 }' "$work/lv2info.txt" | grep -c .)"
[ "$presets" -eq 201 ] || fail "expected 201 presets, found $presets"

echo "lv2info names the maker without an e-mail address"
# The maker has no e-mail; an empty one would be read as the address of the file stating it.
grep -qP '^\tAuthor: ' "$work/lv2info.txt" || fail "lv2info gives no maker"
if grep -q 'Author Email' "$work/lv2info.txt"; then
    fail "lv2info gives a maker's e-mail: $(grep -m1 'Author Email' "$work/lv2info.txt")"
fi

echo "lv2info files the plug-in as a delay"
# The class names come from LV2's own core bundle, lv2core.ttl (Debian package lv2-dev).
LV2_PATH="$lv2_folder:/usr/lib/lv2" lv2info "$uri" >"$work/lv2info-class.txt"
grep -qxP '\tClass: +Delay Plugin' "$work/lv2info-class.txt" ||
    fail "lv2info does not give the class Delay Plugin: $(grep -m1 'Class:' "$work/lv2info-class.txt")"

echo "the modules export only their entry points"
lv2_module="$(find "$lv2_folder" -name '*.so' | head -n 1)"
vst3_module="$(find "$vst3_bundle/Contents" -name '*.so' | head -n 1)"
[ "$(nm -D --defined-only "$lv2_module" | awk '{ print $3 }' | sort | xargs)" = "lv2_descriptor lv2ui_descriptor" ] ||
    fail "the LV2 module exports more than its entry points"
[ "$(nm -D --defined-only "$vst3_module" | awk '{ print $3 }' | sort | xargs)" = "GetPluginFactory ModuleEntry ModuleExit" ] ||
    fail "the VST3 module exports more than its entry points"

echo "lv2apply renders a file exactly as the VST3 does"
python3 - "$work/in.wav" <<'PY'
import math, random, struct, sys
rate, frames = 48000, 24000
random.seed(7)
samples = []
for i in range(frames):
    left = 0.5 * math.sin(2 * math.pi * 440 * i / rate) if i < frames // 4 else 0.0
    right = (random.random() * 2 - 1) * 0.3 if i < frames // 8 else 0.0
    samples += [left, right]
data = struct.pack("<%df" % len(samples), *samples)
header = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVEfmt " + \
    struct.pack("<IHHIIHH", 16, 3, 2, rate, rate * 8, 8, 32) + b"data" + struct.pack("<I", len(data))
open(sys.argv[1], "wb").write(header + data)
PY
settings=(delayA=250 regenA=4 delayB=90 inB=7 pitchC=1.5 delayC=120 routing=2)
controls=() sets=()
for s in "${settings[@]}"; do controls+=(-c "${s%%=*}" "${s#*=}"); sets+=(--set "$s"); done
lv2apply "${controls[@]}" -i "$work/in.wav" -o "$work/lv2.wav" "$uri" || fail "lv2apply failed"
# vrx-render finds the VST3 bundle the test host uses.
"$vrx_render" --plugin "$vst3_bundle" "${sets[@]}" --bits 32 --force "$work/in.wav" "$work/vst3.wav" ||
    fail "vrx-render failed"
python3 - "$work/lv2.wav" "$work/vst3.wav" <<'PY'
import struct, sys
def samples(path):
    blob = open(path, "rb").read()
    pos, fmt = 12, None
    while pos + 8 <= len(blob):
        tag, size = blob[pos:pos + 4], struct.unpack("<I", blob[pos + 4:pos + 8])[0]
        if tag == b"fmt ":
            fmt = struct.unpack("<HHIIHH", blob[pos + 8:pos + 24])
        if tag == b"data":
            assert fmt[0] in (3, 0xFFFE) and fmt[5] == 32, (path, fmt)
            return fmt[1], struct.unpack("<%df" % (size // 4), blob[pos + 8:pos + 8 + size])
        pos += 8 + size + (size & 1)
    raise SystemExit(path + ": no audio")
(lc, lv2), (vc, vst3) = samples(sys.argv[1]), samples(sys.argv[2])
assert lc == vc == 2, (lc, vc)
assert len(lv2) == len(vst3), (len(lv2), len(vst3))
assert max(abs(x) for x in lv2) > 0.01, "the LV2 rendering is silent"
diff = [i for i, (a, b) in enumerate(zip(lv2, vst3)) if a != b]
if diff:
    i = diff[0]
    raise SystemExit("%d samples differ, first at frame %d channel %d: %r vs %r"
                     % (len(diff), i // 2, i % 2, lv2[i], vst3[i]))
print("%d samples identical" % len(lv2))
PY
echo "all LV2 checks passed"
