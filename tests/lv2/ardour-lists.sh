#!/usr/bin/env bash
# Ardour, run headless through its Lua session tool, lists the build's LV2 bundle among its plug-ins.
# Usage: ardour-lists.sh URI ARDOUR_LUA LV2_FOLDER WORK_FOLDER
set -euo pipefail
uri="$1" ardour_lua="$2" lv2_folder="$3" work="$4"
rm -rf "$work"
mkdir -p "$work/home"
# Only the build's bundle; Ardour's settings go to a scratch home, not the user's.
export LV2_PATH="$lv2_folder" HOME="$work/home"
cat >"$work/list.lua" <<LUA
AudioEngine:set_backend("None (Dummy)", "", "")
local session = create_session("$work/session", "listing", 48000)
assert(session, "Ardour could not create a session")
for p in ARDOUR.LuaAPI.list_plugins():iter() do
  if p.type == ARDOUR.PluginType.LV2 then print("LV2 " .. p.unique_id .. " " .. p.name) end
end
close_session()
LUA
"$ardour_lua" "$work/list.lua" >"$work/listing.txt" 2>&1 || { cat "$work/listing.txt"; exit 1; }
grep -qxF "LV2 $uri VRX T590" "$work/listing.txt" || { cat "$work/listing.txt"; echo "FAIL: Ardour does not list $uri"; exit 1; }
echo "Ardour lists $uri"
