#!/usr/bin/python3
# Draws the README's sound plots (see make-plots.sh): from files rendered through vrx-render, the
# impulse responses of the four routings and the pitch stairs of an arpeggio program; from
# vrx-lockin-demo, which plays the keypad as a user would, a channel locked in and looped.
# Usage: plots.py <vrx-render> <work folder> <docs folder> [--plugin <bundle>] [--lockin <vrx-lockin-demo>]
import subprocess
import sys
import wave

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402

RATE = 48000
ROUTINGS = ["par", "series", "cross", "ping"]
# Four different delays so each channel's echo is told apart on the plot.
ROUTING_DELAYS = {"Ch.A Delay": 100, "Ch.B Delay": 170, "Ch.C Delay": 240, "Ch.D Delay": 330}
ARPEGGIO_PROGRAM = "ARP MAJOR UP"


def write_wav(path, left, right):
    frames = np.stack([left, right], axis=1)
    data = (np.clip(frames, -1.0, 1.0) * 32767).astype("<i2").tobytes()
    with wave.open(path, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data)


def read_wav(path):
    with wave.open(path, "rb") as w:
        raw = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2").astype(np.float32) / 32768.0
        return raw.reshape(-1, w.getnchannels()).T


def render(tool, plugin, args, src, dst):
    cmd = [tool, "--force"] + (["--plugin", plugin] if plugin else []) + args + [src, dst]
    subprocess.run(cmd, check=True)
    return read_wav(dst)


def routing_plot(tool, plugin, work, docs):
    impulse = np.zeros(RATE)
    impulse[0] = 0.9
    src = f"{work}/impulse.wav"
    write_wav(src, impulse, np.zeros(RATE))  # left input only: shows where each routing sends it
    fig, axes = plt.subplots(4, 1, figsize=(9, 8), sharex=True)
    for ax, routing in zip(axes, ROUTINGS):
        args = ["--program", "INIT", "--set", f"Routing={routing}"]
        for name, ms in ROUTING_DELAYS.items():
            args += ["--set", f"{name}={ms}"]
        out = render(tool, plugin, args + ["--tail", "0.3"], src, f"{work}/ir-{routing}.wav")
        t = np.arange(out.shape[1]) / RATE * 1000.0
        ax.plot(t, out[0], lw=0.8, label="left out")
        ax.plot(t, -out[1], lw=0.8, label="right out (drawn negative)")
        ax.set_title(f"routing {routing}", loc="left", fontsize=10)
        ax.set_ylim(-1.05, 1.05)
        ax.set_xlim(-20, 1000)
        ax.grid(alpha=0.3)
    axes[0].legend(loc="upper right", fontsize=8)
    axes[-1].set_xlabel("ms after an impulse into the left input (delays A 100, B 170, C 240, D 330 ms)")
    fig.tight_layout()
    fig.savefig(f"{docs}/routings.png", dpi=80)


def arpeggio_plot(tool, plugin, work, docs):
    t = np.arange(int(0.15 * RATE)) / RATE
    note = 0.5 * np.sin(2 * np.pi * 440.0 * t) * np.hanning(len(t))
    signal = np.concatenate([note, np.zeros(RATE)])
    src = f"{work}/note.wav"
    write_wav(src, signal, signal)
    out = render(tool, plugin, ["--program", ARPEGGIO_PROGRAM, "--tail", "3"], src, f"{work}/arp.wav")
    mono = out[0] + out[1] + 1e-9  # keeps the log of digital silence finite
    fig, ax = plt.subplots(figsize=(9, 3.6))
    ax.specgram(mono, NFFT=4096, Fs=RATE, noverlap=3584, cmap="magma", vmin=-110)
    ax.set_ylim(100, 2000)
    ax.set_xlim(0, len(mono) / RATE)
    ax.set_xlabel("seconds after one 440 Hz note")
    ax.set_ylabel("Hz")
    ax.set_title(f'program "{ARPEGGIO_PROGRAM}": each echo climbs the chord', loc="left", fontsize=10)
    fig.tight_layout()
    fig.savefig(f"{docs}/arpeggio.png", dpi=80)


def lockin_plot(demo, work, docs):
    wav = f"{work}/lockin.wav"
    printed = subprocess.run([demo, wav], check=True, capture_output=True, text=True).stdout
    marks, keys = {}, []
    for line in printed.splitlines():
        name, *values = line.split()
        if name == "key":
            keys.append((float(values[0]), values[1]))
        else:
            marks[name] = float(values[0])
    phrase, _, locked = read_wav(wav)  # channels: input, left out, right out (channel B)
    t = np.arange(len(phrase)) / RATE
    loop = marks["loop-seconds"]

    fig, (top, bottom) = plt.subplots(2, 1, figsize=(9, 4.6), sharex=True, height_ratios=[1, 1.4])
    top.plot(t, phrase, lw=0.5, color="tab:blue")
    top.axvspan(marks["loop-start"], marks["loop-end"], color="tab:orange", alpha=0.25, lw=0)
    top.set_title("input: a four-note phrase (shaded: the part the typed loop points enclose)",
                  loc="left", fontsize=10)

    bottom.plot(t, locked, lw=0.5, color="tab:blue")
    start = marks["loop-sounds"]
    n = 0
    while start + n * loop < t[-1]:
        bottom.axvspan(start + n * loop, min(start + (n + 1) * loop, t[-1]), color="tab:orange",
                       alpha=0.25 if n % 2 == 0 else 0.12, lw=0)
        n += 1
    bottom.axvline(marks["lock"], color="black", lw=1)
    bottom.text(marks["lock"] + 0.04, -0.62, "lock B", fontsize=8)
    bottom.axvline(marks["loop"], color="black", lw=1, ls="--")
    bottom.text(marks["loop"] + 0.04, 0.6, "'D': loop", fontsize=8)
    bottom.text(start + 0.04, -0.62, f"repeats every {loop:.2f} s", fontsize=8)
    bottom.text(keys[0][0], 0.6, "keys typed:", fontsize=8)
    for when, key in keys[:-1]:
        bottom.text(when, 0.42, key, fontsize=8, ha="center", family="monospace")
    bottom.set_title("channel B output: its 500 ms echo, cut by the lock, then the loop typed on the keypad",
                     loc="left", fontsize=10)
    bottom.set_xlabel("seconds")
    for ax in (top, bottom):
        ax.set_ylim(-0.75, 0.75)
        ax.grid(alpha=0.3)
    bottom.set_xlim(0, t[-1])
    fig.tight_layout()
    fig.savefig(f"{docs}/lockin.png", dpi=80)


def option(name):
    args = sys.argv[4:]
    return args[args.index(name) + 1] if name in args[:-1] else None


def main():
    tool, work, docs = sys.argv[1:4]
    plugin = option("--plugin")
    routing_plot(tool, plugin, work, docs)
    arpeggio_plot(tool, plugin, work, docs)
    demo = option("--lockin")
    if demo:
        lockin_plot(demo, work, docs)


if __name__ == "__main__":
    main()
