# Sourced by the scripts that fetch Debian packages through a private apt state (the framework, the
# Windows module's image library sources), so that the system's own lists stay untouched.

# The Debian entries of this machine's apt sources, one line per suite, as a one-line source entry
# without its type: "[signed-by=KEYRING] URI SUITE COMPONENTS".
debian_archive_entries() {
    local f
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] || continue
        # deb822 stanzas: keep the Debian ones (those that carry a Suites and URIs field).
        awk 'BEGIN { RS = ""; FS = "\n" }
             {
                 uris = ""; suites = ""; comps = ""; signed = ""
                 for (i = 1; i <= NF; i++) {
                     if ($i ~ /^URIs:/) { uris = $i; sub(/^URIs:[ \t]*/, "", uris) }
                     if ($i ~ /^Suites:/) { suites = $i; sub(/^Suites:[ \t]*/, "", suites) }
                     if ($i ~ /^Components:/) { comps = $i; sub(/^Components:[ \t]*/, "", comps) }
                     if ($i ~ /^Signed-By:/) { signed = $i; sub(/^Signed-By:[ \t]*/, "", signed) }
                 }
                 if (uris ~ /debian/ && suites != "") {
                     n = split(suites, s, /[ \t]+/)
                     for (j = 1; j <= n; j++)
                         printf "[signed-by=%s] %s %s %s\n", signed, uris, s[j], comps
                 }
             }' "$f"
    done
    if [ -f /etc/apt/sources.list ]; then
        sed -n 's/^deb \(\[[^]]*\] \)\?\(.*debian.*\)$/\1\2/p' /etc/apt/sources.list
    fi
}

# The entries of this machine's main Debian archive (not its -updates or -security suites) as
# binary source lines for suite $1, component main.
debian_main_archive_for() {
    local suite="$1" entry options rest uri entry_suite
    debian_archive_entries | while read -r entry; do
        options=""
        rest="$entry"
        if [[ $entry == \[* ]]; then
            options="${entry%%]*}] "
            rest="${entry#*] }"
        fi
        read -r uri entry_suite _ <<<"$rest"
        [[ $entry_suite == *-* ]] || echo "deb $options$uri $suite main"
    done | sort -u
}

# Sets apt_opts to the options that make apt-get and apt-cache use the private state in folder $1
# with the list $1/sources.list: they read the system's package status but change nothing of it.
private_apt_state() {
    local dir="$1"
    mkdir -p "$dir/lists/partial" "$dir/archives/partial"
    apt_opts=(-o "Dir::Etc::SourceList=$dir/sources.list" -o "Dir::Etc::SourceParts=/nonexistent"
        -o "Dir::State::Lists=$dir/lists" -o "Dir::Cache=$dir" -o "Dir::State::status=/var/lib/dpkg/status"
        -o "APT::Sandbox::User=$(id -un)" -o "Debug::NoLocking=1")
}
