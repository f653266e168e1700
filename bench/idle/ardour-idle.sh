#!/usr/bin/env bash
# Ardour's headless Lua session tool with one stereo track holding the plug-in, on the dummy
# backend, left idle (silence) for SECONDS while idle-wakeups.sh measures the process.
# Usage: ardour-idle.sh ARDOUR_LUA LV2|VST3 PLUGIN_FOLDER SECONDS WORK_FOLDER
set -euo pipefail
ardour_lua="$1" kind="$2" folder="$3" seconds="$4" work="$5"
here="$(cd "$(dirname "$0")" && pwd)"
rm -rf "$work"
mkdir -p "$work/home"
export HOME="$work/home" LV2_PATH="$folder" VST3_PATH="$folder"
if [ "$kind" = LV2 ]; then id="https://tarnwhistle.example/plugins/vrx-t590"; else id="VRX T590"; fi
# The headless tool finds VST3 plug-ins only in Ardour's scan cache, which its GUI fills with this
# scanner; run it into the same home.
if [ "$kind" = VST3 ]; then
    scanner="${ARDOUR_VST3_SCANNER:-/usr/lib/ardour7/ardour-vst3-scanner}"
    LD_LIBRARY_PATH="$(dirname "$scanner")" "$scanner" -f -q "$folder"/*.vst3
fi
cat >"$work/idle.lua" <<LUA
AudioEngine:set_backend("None (Dummy)", "", "")
local session = create_session("$work/session", "idle", 48000)
assert(session, "Ardour could not create a session")
local tracks = Session:new_audio_track(2, 2, nil, 1, "idle", ARDOUR.PresentationInfo.max_order,
                                       ARDOUR.TrackMode.Normal, true)
local plugin = ARDOUR.LuaAPI.new_plugin(Session, "$id", ARDOUR.PluginType.$kind, "")
assert(not plugin:isnil(), "Ardour did not load the plug-in")
tracks:front():add_processor_by_index(plugin, 0, nil, true)
print("ready")
io.flush()
for _ = 1, $((seconds + 4)) do ARDOUR.LuaAPI.usleep(1000000) end
close_session()
LUA
"$ardour_lua" "$work/idle.lua" >"$work/ardour.log" 2>&1 &
pid=$!
for _ in $(seq 300); do grep -q '^ready' "$work/ardour.log" && break; sleep 0.1; done
grep -q '^ready' "$work/ardour.log" || { cat "$work/ardour.log"; kill "$pid"; exit 1; }
sleep 2
"$here/idle-wakeups.sh" "$pid" "$seconds"
wait "$pid" || true
