#!/usr/bin/env python3
"""The LV2 editor in Debian's jalv.gtk3 on the virtual display, with a dummy JACK server:

- the host's window sized off the panel's ratio and past its limits (with xdotool): the panel stays
  whole, keeps its ratio, is centred on a dark fill and shows exactly what the panel alone shows
  at that size; back at the first size nothing is offset;
- the panel's own grip dragged smaller: the host's window shrinks, with no size warnings;
- 2 5 0 # typed on the upper keypad: the host's port for Ch.A Delay follows, and so does the state
  the host saves;
- after a click on the panel, the host's own keys still reach the host (ctrl+q quits it).

Usage: jalv-checks.py URI LV2_FOLDER WORK_FOLDER (needs DISPLAY, jalv.gtk3, jackd, xdotool, import).
"""
import os
import re
import shutil
import subprocess
import sys
import time

RATIO = 2092.0 / 860.0
GRIP = 24  # the editor's grip square in the window's bottom-right corner
DEFAULT = (1046, 430)
# Layout units of the upper keypad's 2, 5, 0 and # keys.
KEYS = [(1683.5, 174.0), (1683.5, 230.5), (1684.0, 345.0), (1741.5, 344.5)]

URI = sys.argv[1]
lv2_folder, work = os.path.abspath(sys.argv[2]), os.path.abspath(sys.argv[3])
shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)
env = dict(os.environ, LV2_PATH=lv2_folder, JACK_DEFAULT_SERVER="vrx-jalv-%d" % os.getpid(),
           JACK_NO_AUDIO_RESERVATION="1")
started = []
failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message, file=sys.stderr)


def run(*args):
    return subprocess.run(args, env=env, check=True, capture_output=True, text=True).stdout


def start(name, *args):
    out = open(os.path.join(work, name + ".log"), "w")
    process = subprocess.Popen(args, env=env, stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.STDOUT)
    started.append(process)
    return process


def stop(process):
    process.terminate()
    try:
        process.wait(10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
    # Its window must be gone before the next host's window is looked for.
    for _ in range(50):
        if not subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^VRX T590$"], env=env,
                              capture_output=True).stdout.split():
            break
        time.sleep(0.2)


def geometry(window):
    """The window's inside on the screen: x, y, width, height."""
    info = run("xwininfo", "-id", window)
    value = lambda label: int(re.search(label + r":\s+(-?\d+)", info).group(1))
    return value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"), value("Height")


class Image:
    def __init__(self, path):
        blob = open(path, "rb").read()
        header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", blob)
        assert header, path + ": not an 8-bit PPM"
        self.width, self.height = int(header.group(1)), int(header.group(2))
        self.data = blob[header.end():]

    def row(self, x, y, w):
        start = 3 * (y * self.width + x)
        return self.data[start:start + 3 * w]


def screenshot(name):
    path = os.path.join(work, name + ".ppm")
    run("import", "-window", "root", "-depth", "8", "ppm:" + path)
    run("convert", path, os.path.join(work, name + ".png"))
    return Image(path)


LIT = re.compile(rb"[\x0c-\xff]")  # a channel at 12 or more: not the dark fill


def lit_bounds(shot, area):
    """The smallest rectangle of `area` (x, y, w, h) holding every pixel that is not the dark fill,
    the grip square left out; relative to the area."""
    ax, ay, aw, ah = area
    x0, y0, x1, y1 = aw, ah, -1, -1
    for y in range(ah):
        width = aw - GRIP if y >= ah - GRIP else aw
        row = shot.row(ax, ay + y, width)
        first = LIT.search(row)
        if first is None:
            continue
        last = len(row) - 1 - LIT.search(row[::-1]).start()
        x0, x1 = min(x0, first.start() // 3), max(x1, last // 3)
        y0, y1 = min(y0, y), max(y1, y)
    return (x0, y0, x1 - x0 + 1, y1 - y0 + 1) if x1 >= 0 else (0, 0, 0, 0)


def differing(shot, at, ref, ref_at, size):
    """Pixels that differ visibly between two equally sized areas, grip squares left out, and the
    rectangle (x0, y0, x1, y1) holding them."""
    (sx, sy), (rx, ry), (w, h) = at, ref_at, size
    n, box = 0, None
    for y in range(h):
        width = w - GRIP if y >= h - GRIP else w
        a, b = shot.row(sx, sy + y, width), ref.row(rx, ry + y, width)
        if a == b:
            continue
        for x in range(width):
            i = 3 * x
            if max(abs(a[i] - b[i]), abs(a[i + 1] - b[i + 1]), abs(a[i + 2] - b[i + 2])) > 24:
                n += 1
                box = (x, y, x, y) if box is None else (min(box[0], x), min(box[1], y), max(box[2], x), max(box[3], y))
    return n, box


def wait_for(condition, timeout=15.0):
    """Polls `condition()` until it holds or `timeout` seconds have passed; its last value. The
    host and the editor answer on their idle calls, later on a busy machine."""
    end = time.time() + timeout
    while True:
        value = condition()
        if value or time.time() > end:
            return value
        time.sleep(0.1)


def screenshot_showing(name, shows, timeout=15.0):
    """Screenshots until `shows(shot)` accepts one or `timeout` has passed; the last one (the
    caller still checks it)."""
    end = time.time() + timeout
    while True:
        shot = screenshot(name)
        if shows(shot) or time.time() > end:
            return shot
        time.sleep(0.2)


def wait_for_size(window, width, height, timeout=10.0):
    return wait_for(lambda: geometry(window)[2:] == (width, height), timeout)


def panel_fits(shot, area, width, height):
    """Where the panel is drawn in `area`, and whether it is the largest that fits, centred."""
    x, y, w, h = area
    px, py, pw, ph = lit_bounds(shot, area)
    fit = min(width / 2092.0, height / 860.0, 1.0)
    good = (abs(pw - 2092 * fit) <= 1.5 and abs(ph - 860 * fit) <= 1.5
            and abs(px - (w - px - pw)) <= 1 and abs(py - (h - py - ph)) <= 1)
    return (px, py, pw, ph), good


def find_window(process):
    """The host's window, once it is shown with the plug-in's editor in it."""
    end = time.time() + 30
    while time.time() < end:
        if process.poll() is not None:
            raise SystemExit("FAIL: jalv.gtk3 exited early")
        for window in subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^VRX T590$"], env=env,
                                     capture_output=True, text=True).stdout.split():
            info = subprocess.run(["xwininfo", "-id", window], env=env, capture_output=True, text=True)
            if info.returncode == 0 and "IsViewable" in info.stdout:
                return window
        time.sleep(0.2)
    raise SystemExit("FAIL: jalv.gtk3 showed no window")


def host_warnings(name):
    text = open(os.path.join(work, name + ".log")).read()
    # The desktop settings store is missing on a bare virtual display; its warnings are not the host's.
    return [line for line in text.splitlines() if re.search(r"warn|critical", line, re.I) and "dconf" not in line]


try:
    jack = start("jackd", "jackd", "--no-realtime", "-n", env["JACK_DEFAULT_SERVER"], "-d", "dummy", "-r", "48000",
                 "-p", "512")
    for _ in range(50):
        if subprocess.run(["jack_lsp"], env=env, capture_output=True).returncode == 0:
            break
        time.sleep(0.2)
    else:
        raise SystemExit("FAIL: the dummy JACK server did not start")

    print("jalv.gtk3: host-side window sizes")
    # Clocks on crystal: the VCO rate lamps would blink between the screenshots that are compared.
    jalv = start("jalv-sizes", "jalv.gtk3", "--no-menu", "-c", "vco1=0", "-c", "vco2=0", URI)
    window = find_window(jalv)
    if not wait_for_size(window, *DEFAULT):
        fail("the window did not open at the panel's size: %r" % (geometry(window),))
    # Top left, so that the largest size stays on the screen.
    run("xdotool", "windowmove", "--sync", window, "0", "0")
    wait_for(lambda: geometry(window)[:2] == (0, 0), 5.0)
    x, y, w, h = geometry(window)
    first_at = (x, y)
    # The editor paints its first frame on the host's next idle calls.
    first = screenshot_showing("jalv-1046x430-initial", lambda shot: lit_bounds(shot, (x, y, w, h)) == (0, 0, w, h))
    if lit_bounds(first, (x, y, w, h)) != (0, 0, w, h):
        fail("the panel does not fill the window at its own size")

    shown = []
    for width, height in [(1800, 566), (1200, 600), (700, 300), (2400, 975), DEFAULT]:
        run("xdotool", "windowsize", window, str(width), str(height))
        if not wait_for_size(window, width, height):
            fail("the window did not take %dx%d: %r" % (width, height, geometry(window)))
            continue
        x, y, w, h = geometry(window)
        # The panel repaints on the host's next idle call after the resize.
        shot = screenshot_showing("jalv-%dx%d" % (width, height),
                                  lambda shot: panel_fits(shot, (x, y, w, h), width, height)[1])
        (px, py, pw, ph), good = panel_fits(shot, (x, y, w, h), width, height)
        print("  %dx%d: panel %dx%d at %d,%d" % (width, height, pw, ph, px, py))
        if not good:
            fail("%dx%d: the panel (%d,%d %dx%d) is not the largest that fits, centred" % (width, height, px, py, pw, ph))
        shown.append((width, height, shot, (x + px, y + py), (pw, ph)))

    if shown and shown[-1][:2] == DEFAULT:
        _, _, shot, at, size = shown[-1]
        n, box = differing(shot, at, first, first_at, DEFAULT)
        if n:
            fail("back at 1046x430, %d pixels differ from the first view, within %r" % (n, box))

    # Each off-ratio view equals the panel alone at the same size.
    for width, height, shot, at, (pw, ph) in shown[:-1]:
        run("xdotool", "windowsize", window, str(pw), str(ph))
        if not wait_for_size(window, pw, ph):
            fail("the window did not take the panel's size %dx%d" % (pw, ph))
            continue
        x, y, _, _ = geometry(window)
        # Until the panel has repainted at its new size, or the deadline.
        reference = screenshot_showing("jalv-panel-%dx%d" % (pw, ph),
                                       lambda ref: differing(shot, at, ref, (x, y), (pw, ph))[0] == 0)
        n, box = differing(shot, at, reference, (x, y), (pw, ph))
        if n:
            fail("%dx%d: %d pixels differ from the panel alone at %dx%d, within %r" % (width, height, n, pw, ph, box))

    print("jalv.gtk3: the panel's grip shrinks the window")
    run("xdotool", "windowsize", window, str(DEFAULT[0]), str(DEFAULT[1]))
    wait_for_size(window, *DEFAULT)
    x, y, w, h = geometry(window)
    # The editor follows the window on the host's next idle calls; its grip is only in the corner
    # once the panel fills the window again.
    screenshot_showing("jalv-grip-before", lambda shot: panel_fits(shot, (x, y, w, h), w, h)[1])
    before = len(host_warnings("jalv-sizes"))
    run("xdotool", "mousemove", "--sync", str(x + w - 6), str(y + h - 6), "mousedown", "1")
    for step in range(1, 11):
        run("xdotool", "mousemove", "--sync", str(x + w - 6 - 30 * step), str(y + h - 6 - 12 * step))
        time.sleep(0.1)
    run("xdotool", "mouseup", "1")
    # The host takes the size the editor asks for on its idle calls.
    shrunk = lambda: geometry(window)[2:] if geometry(window)[2] <= w - 250 else None
    wait_for(shrunk, 10.0)
    _, _, w2, h2 = geometry(window)
    print("  %dx%d -> %dx%d" % (w, h, w2, h2))
    if w2 > w - 250 or h2 > h - 90:
        fail("the grip did not shrink the window: %dx%d -> %dx%d" % (w, h, w2, h2))
    if abs(w2 / h2 - RATIO) > 0.02:
        fail("after the grip, the window is off the panel's ratio: %dx%d" % (w2, h2))
    warnings = host_warnings("jalv-sizes")[before:]
    if warnings:
        fail("the host printed %d warnings, e.g. %s" % (len(warnings), warnings[0]))
    stop(jalv)

    print("jalv.gtk3: the host follows the keypad")
    jalv = start("jalv-keypad", "jalv.gtk3", URI)
    window = find_window(jalv)
    wait_for_size(window, *DEFAULT)
    x, y, w, h = geometry(window)
    ph = round(w * 860 / 2092)
    scale = w / 2092.0
    for kx, ky in KEYS:
        run("xdotool", "mousemove", "--sync", str(int(x + kx * scale)), str(int(y + h - ph + ky * scale)),
            "click", "1")
        time.sleep(0.2)
    time.sleep(0.5)
    saved = os.path.join(work, "saved-state")
    # File > Save (ctrl+s) asks for a folder to save the host's state in.
    run("xdotool", "windowactivate", "--sync", window, "key", "--clearmodifiers", "ctrl+s")
    dialog = None
    for _ in range(50):
        dialog = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Save State$"], env=env,
                                capture_output=True, text=True).stdout.split()
        if dialog:
            break
        time.sleep(0.2)
    if not dialog:
        raise SystemExit("FAIL: jalv showed no save dialog")
    run("xdotool", "windowactivate", "--sync", dialog[0])
    run("xdotool", "type", "--delay", "20", saved)
    # The dialog's name field completes typed paths in a popup that takes a Return of its own if
    # it is still open.
    time.sleep(1.0)
    run("xdotool", "key", "Return")
    state = os.path.join(saved, "state.ttl")
    # Complete once it names the port (the host writes the file in pieces).
    wait_for(lambda: os.path.exists(state) and 'lv2:symbol "delayA"' in open(state).read(), 10.0)
    if not os.path.exists(state):
        fail("jalv saved no state")
    else:
        text = open(state).read()
        match = re.search(r'lv2:symbol "delayA" ;\s*pset:value ([-0-9.eE+]+)', text)
        value = float(match.group(1)) if match else None
        print("  saved Ch.A Delay: %r" % value)
        if value != 250.0:
            fail("the host saved Ch.A Delay as %r, not 250 as the panel shows" % value)
    stop(jalv)

    print("jalv.gtk3: the host's keys work after a click on the panel")
    jalv = start("jalv-keys", "jalv.gtk3", URI)
    window = find_window(jalv)
    wait_for_size(window, *DEFAULT)
    run("xdotool", "windowactivate", "--sync", window)
    x, y, w, h = geometry(window)
    ph = round(w * 860 / 2092)
    scale = w / 2092.0
    kx, ky = KEYS[0]
    # The upper display (layout units 1240-1470 by 140-210), which shows the typed digit.
    display = (int(x + 1240 * scale), int(y + h - ph + 140 * scale), int(230 * scale), int(70 * scale))
    before = screenshot("keys-before")
    # A key of the keypad; once the display shows it, the host's Quit (ctrl+q) with the pointer
    # still on the panel.
    run("xdotool", "mousemove", "--sync", str(int(x + kx * scale)), str(int(y + h - ph + ky * scale)),
        "click", "1")
    typed = lambda shot: differing(shot, display[:2], before, display[:2], display[2:])[0] > 0
    if not typed(screenshot_showing("keys-typed", typed)):
        fail("the panel's display did not show the key clicked in jalv.gtk3")
    run("xdotool", "key", "--clearmodifiers", "ctrl+q")
    if not wait_for(lambda: jalv.poll() is not None, 10.0):
        fail("jalv.gtk3 did not quit on ctrl+q typed after a click on the panel")
    stop(jalv)
finally:
    for process in reversed(started):
        if process.poll() is None:
            stop(process)

if failures:
    sys.exit(1)
print("all jalv checks passed")
