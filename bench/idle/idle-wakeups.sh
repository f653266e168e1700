#!/usr/bin/env bash
# Wake-ups (voluntary context switches) per second and CPU share of every thread of a running
# process, over a window of SECONDS: the threads an idle plug-in keeps busy.
# Usage: idle-wakeups.sh PID [SECONDS]
set -euo pipefail
pid="$1" seconds="${2:-10}"
ticks="$(getconf CLK_TCK)"
snapshot() {
    for task in /proc/"$pid"/task/*; do
        tid="${task##*/}"
        name="$(tr ' ' '_' <"$task/comm")"
        switches="$(awk '/^voluntary_ctxt_switches/ { print $2 }' "$task/status")"
        # utime and stime, fields 14 and 15 of stat (the name, field 2, has no spaces here).
        cpu="$(sed 's/.*) //' "$task/stat" | awk '{ print $12 + $13 }')"
        echo "$tid $name $switches $cpu"
    done 2>/dev/null | sort
}
before="$(snapshot)"
sleep "$seconds"
after="$(snapshot)"
join <(echo "$before") <(echo "$after") | awk -v s="$seconds" -v t="$ticks" '
    { wake = ($6 - $3) / s; cpu = 100 * ($7 - $4) / t / s; total_w += wake; total_c += cpu
      printf "%-8s %-20s %8.1f wake-ups/s %6.2f %% CPU\n", $1, $2, wake, cpu }
    END { printf "%-29s %8.1f wake-ups/s %6.2f %% CPU\n", "all threads", total_w, total_c }'
