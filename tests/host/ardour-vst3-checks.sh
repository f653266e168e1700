#!/usr/bin/env bash
# The VST3 bundle in Ardour, run headless: a factory program chosen through Ardour's preset call
# returns and takes effect, and a session holding the plug-in exports again and again, each export
# writing the whole file and coming back.
#
# Ardour 7.3's exporter itself ends with glibc's "double free or corruption" or "free(): invalid
# pointer" in about one run of six, with no plug-in in the session at all (the frees are in its
# ExportGraphBuilder::reset and PortExportChannel destructors at exit, after the file is written).
# An export that ends that way, with its file whole, is counted and reported, not failed; one that
# hangs, ends otherwise or writes less fails.
# Usage: ardour-vst3-checks.sh ARDOUR_LUA ARDOUR_EXPORT ARDOUR_VST3_SCANNER VST3_BUNDLE WORK_FOLDER
set -euo pipefail
ardour_lua="$1" ardour_export="$2" scanner="$3" bundle="$4" work="$5"
fail() { echo "FAIL: $*" >&2; exit 1; }
exports=12
seconds=4
rate=48000

rm -rf "$work"
mkdir -p "$work/home/.vst3"
# Ardour's settings and plug-in cache go to a scratch home, and it finds only the build's bundle.
export HOME="$work/home"
cp -R "$bundle" "$HOME/.vst3/"
# Ardour takes a plug-in's cached scan only when it is newer than the module.
find "$HOME/.vst3" -exec touch -d "-1 minute" {} +
LD_LIBRARY_PATH="$(dirname "$scanner")" "$scanner" -f -q "$HOME/.vst3/$(basename "$bundle")" ||
    fail "Ardour's VST3 scanner refused the bundle"

cat >"$work/program.lua" <<LUA
AudioEngine:set_backend("None (Dummy)", "", "")
local session = create_session("$work/session", "vrx", $rate)
assert(session, "Ardour could not create a session")
local track = Session:new_audio_track(1, 2, nil, 1, "t", ARDOUR.PresentationInfo.max_order,
                                      ARDOUR.TrackMode.Normal, true):front()
local proc = ARDOUR.LuaAPI.new_plugin(Session, "VRX T590", ARDOUR.PluginType.VST3, "")
assert(not proc:isnil(), "Ardour has no VST3 named VRX T590")
track:add_processor_by_index(proc, 0, nil, true)
local plugin = proc:to_insert():plugin(0)
local function values()
  local v = {}
  for i = 0, 37 do
    local value, ok = ARDOUR.LuaAPI.get_processor_param(proc, i)
    v[#v + 1] = tostring(value)
  end
  return table.concat(v, " ")
end
local before = values()
local preset = plugin:preset_by_label("PING PONG")
assert(preset, "Ardour lists no program PING PONG")
print("loading " .. preset.uri)
assert(plugin:load_preset(preset), "load_preset failed")
print("loaded")
-- The plug-in tells Ardour to re-read its values once the call has returned: wait for them, 10 s
-- at most.
local waited = 0
while values() == before and waited < 10000 do
  ARDOUR.LuaAPI.usleep(20000)
  waited = waited + 20
end
assert(values() ~= before, "the program's values did not reach Ardour")
Session:save_state("", false, false, false, false, false)
close_session()
LUA
timeout 120 "$ardour_lua" "$work/program.lua" >"$work/program.txt" 2>&1 || {
    status=$?
    cat "$work/program.txt"
    [ "$status" -eq 124 ] && fail "Ardour did not come back from choosing a program (frozen)"
    fail "choosing a program in Ardour failed ($status)"
}
grep -qx loaded "$work/program.txt" || { cat "$work/program.txt"; fail "the program was not loaded"; }
echo "a program chosen through Ardour's preset call returns and takes effect"

# The session's range, which the export renders: $seconds s in Ardour's time units (superclock).
ticks=$((282240000 * seconds))
sed -i "s|<Locations/>|<Locations><Location id=\"1\" name=\"session\" start=\"a0\" end=\"a$ticks\" flags=\"IsSessionRange\" locked=\"0\" timestamp=\"0\" cue=\"0\"/></Locations>|" \
    "$work/session/vrx.ardour"
grep -q IsSessionRange "$work/session/vrx.ardour" || fail "no session range written"
expected=$((44 + rate * seconds * 2 * 2))
ardour_aborts=0
for i in $(seq 1 "$exports"); do
    rm -f "$work/export.wav"
    status=0
    timeout 120 "$ardour_export" -o "$work/export.wav" "$work/session" vrx >"$work/export-$i.txt" 2>&1 || status=$?
    size="$(stat -c %s "$work/export.wav" 2>/dev/null || echo 0)"
    [ "$size" -eq "$expected" ] || { tail -n 20 "$work/export-$i.txt"; fail "export $i wrote $size bytes, not $expected"; }
    if [ "$status" -eq 134 ] && grep -qE 'double free or corruption|free\(\): invalid pointer' "$work/export-$i.txt"; then
        ardour_aborts=$((ardour_aborts + 1))
    elif [ "$status" -ne 0 ]; then
        tail -n 20 "$work/export-$i.txt"
        [ "$status" -eq 124 ] && fail "export $i of $exports did not come back (hung)"
        fail "export $i of $exports ended with status $status"
    fi
done
echo "$exports exports of a session holding the plug-in wrote the whole file ($ardour_aborts ended in the exporter's own teardown abort)"
