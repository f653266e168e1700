#!/usr/bin/env python3
# Writes processor/FactoryPresets.cpp, the factory program table, from the program descriptions
# below, which record how the values were derived (equal-tempered ratios, tempo divisions). The
# generated table is committed so that building needs no Python; this script is the one to edit,
# and the test FactoryPresets.MatchGenerator fails when the committed table is not what it writes.
#
# Usage: python3 tools/generators/make_factory_presets.py > processor/FactoryPresets.cpp
# SPDX-License-Identifier: GPL-3.0-or-later

PAR, SERIES, CROSS, PING = 0, 1, 2, 3
ROUTE_NAMES = {PAR: "kPar", SERIES: "kSeries", CROSS: "kCross", PING: "kPing"}


def st(semitones):
    """Equal-tempered ratio on the pitch control's 0.001 grid."""
    return round(2.0 ** (semitones / 12.0), 3)


def ms(value):
    """A delay on the delay control's 0.025 ms grid."""
    return round(value * 40.0) / 40.0


def beat(bpm, beats=1.0):
    """Tempo division: `beats` quarter notes at `bpm`, on the 0.025 ms grid."""
    return ms(60000.0 / bpm * beats)


def unit(inp=(4.8, 4.8), regen=(0.0, 0.0), delay=(0.0, 0.0), pitch=(1.0, 1.0), speed=3.0, depth=0.0,
         out=4.5, vco=False, in_mix=False, out_mix=False, phase=False):
    return dict(inp=inp, regen=regen, speed=speed, depth=depth, out=out, vco=vco, in_mix=in_mix,
                out_mix=out_mix, phase=phase, delay=delay, pitch=pitch)


SILENT = unit(inp=(0.0, 0.0), out=0.0)

programs = []


def prog(category, name, u0, u1, routing, link=True, dual=False):
    programs.append(dict(category=category, name=name, unit=(u0, u1), routing=routing, link=link, dual=dual))


# ---------------------------------------------------------------------------------------------
# INIT: every control at its default.
prog("INIT", "INIT", unit(inp=(5, 5), out=5), unit(inp=(5, 5), out=5), PAR)

# ---------------------------------------------------------------------------------------------
# SIGNATURE: showpieces mixing pitch, VCO and feedback.
C = "SIGNATURE"
prog(C, "STARFIELD",
     unit((4.9, 4.6), (8, 0), (468.75, 468.75), (1.0, 1.4983), 2.2, 0.35, 4.3, vco=True),
     unit((4.7, 4.7), (0, 0), (468.75, 468.75), (1.3348, 1.0), 2.2, 0.35, 4.3, vco=True), PING)
# Octave and fifth up on the left, detuned pair on the right, crossing walls.
prog(C, "GLASS WALLS",
     unit((4.6, 4.6), (4.5, 4.5), (180, 240), (st(12), st(7)), 1.6, 0.5, 4.0, vco=True),
     unit((4.8, 4.8), (3.5, 3.5), (300, 360), (1.006, 0.994), 1.6, 0.5, 4.2, vco=True), CROSS)
# Four chord tones, each repeating and climbing on its own.
prog(C, "CHORD ENGINE",
     unit((4.6, 4.6), (3.5, 3.5), (beat(80, 0.5), beat(80, 0.5)), (st(4), st(7)), out=4.0),
     unit((4.4, 4.4), (3.5, 3.5), (beat(80, 0.75), beat(80, 0.75)), (st(-5), st(12)), out=4.0), PAR)
# Root, octave, fifth above, fourth above: the loop climbs two octaves a turn.
prog(C, "HALO CASCADE",
     unit((4.8, 4.6), (7, 0), (beat(90, 0.5), beat(90, 0.5)), (1.0, st(12)), 1.8, 0.4, 4.2, vco=True),
     unit((4.6, 4.6), (0, 0), (beat(90, 0.5), beat(90, 0.5)), (st(-5), st(5)), 1.8, 0.4, 4.2, vco=True), PING)
# Each turn lands further down: -1, -3, -6, -11 semitones.
prog(C, "SPIRAL DOWN",
     unit((4.9, 4.8), (7.2, 0), (250, 250), (st(-1), st(-2)), 2.6, 0.5, 4.3, vco=True),
     unit((4.8, 4.8), (0, 0), (250, 250), (st(-3), st(-5)), out=4.3), PING)
# Fast turns around the four channels with alternating detune.
prog(C, "QUAD ROTOR",
     unit((4.8, 4.8), (6.5, 1.5), (62.5, 62.5), (1.006, 0.994), 5.2, 0.8, 4.2, vco=True),
     unit((4.8, 4.8), (1.5, 1.5), (62.5, 62.5), (1.006, 0.994), 5.2, 0.8, 4.2, vco=True), PING)
# Long cascading hall, octave shimmer on the later taps.
prog(C, "CATHEDRAL 4",
     unit((4.8, 4.8), (7.0, 7.0), (beat(90, 1.5), beat(90, 1.25)), (1.0, 1.0), 1.2, 0.6, 4.0, vco=True),
     unit((4.4, 4.4), (6.0, 6.0), (beat(90, 2.0), beat(90, 1.75)), (st(12), 1.0), 1.2, 0.6, 3.8, vco=True),
     SERIES)
prog(C, "NEON TRIADS",
     unit((4.9, 4.7), (6.0, 0), (beat(120, 1 / 3), beat(120, 1 / 3)), (st(4), st(3)), out=4.4),
     unit((4.7, 4.7), (0, 0), (beat(120, 1 / 3), beat(120, 1 / 3)), (st(5), 1.0), out=4.4), PING)
# A tight doubling on the first unit, slow pitched echoes on the second.
prog(C, "TIME LENS",
     unit((4.8, 4.8), (2.0, 2.0), (7.0, 11.0), (1.0, 1.0), out=4.5),
     unit((4.6, 4.6), (5.5, 5.5), (beat(90, 1.0), beat(90, 1.5)), (st(-5), st(5)), 1.4, 0.5, 4.0, vco=True),
     CROSS, link=False)
prog(C, "GHOST CHOIR",
     unit((4.6, 4.6), (3.0, 3.0), (30, 45), (1.007, 0.993), 3.6, 1.2, 4.2, vco=True),
     unit((4.2, 4.2), (5.5, 5.5), (400, 600), (st(-5), st(7)), 1.5, 0.7, 3.8, vco=True), PAR, link=False)
# Fifth up, octave, back to the fifth, back to the root: a spectrum turning round.
prog(C, "PRISM",
     unit((4.9, 4.8), (6.5, 0), (beat(128, 0.5), beat(128, 0.5)), (st(7), st(5)), out=4.3),
     unit((4.8, 4.8), (0, 0), (beat(128, 0.5), beat(128, 0.5)), (st(-5), st(-7)), out=4.3), PING)
# Linked VCOs a quarter turn apart circle the sound round the speakers.
prog(C, "ORBITAL",
     unit((4.8, 4.8), (3.0, 3.0), (20, 27), (1.0, 1.0), 3.8, 2.2, 4.4, vco=True),
     unit((4.6, 4.6), (5.0, 5.0), (350, 525), (1.0, 1.0), 3.8, 2.2, 4.2, vco=True), CROSS)
prog(C, "BLOOM",
     unit((4.6, 4.6), (6.0, 6.0), (500, 500), (1.0, 1.0), 1.0, 0.6, 4.0, vco=True),
     unit((4.2, 4.2), (6.5, 6.5), (750, 750), (st(12), st(7)), 1.0, 0.6, 3.8, vco=True), SERIES)
# High start, then falling by thirds.
prog(C, "FALLING STARS",
     unit((4.8, 4.7), (6.0, 0), (100, 100), (st(12), st(-3)), 4.0, 0.3, 4.2, vco=True),
     unit((4.7, 4.7), (0, 0), (100, 100), (st(-3), st(-4)), out=4.2), PING)
prog(C, "MIRROR HALL",
     unit((4.8, 4.8), (5.0, 5.0), (120, 120), (st(1), st(-1)), 2.0, 0.5, 4.2, vco=True),
     unit((4.5, 4.5), (5.0, 5.0), (240, 240), (st(-1), st(1)), 2.0, 0.5, 4.0, vco=True), SERIES, link=False)
# Crisp four-tap turn, fifth on the way back.
prog(C, "BRISKEL 4",
     unit((5.0, 4.8), (6.0, 0), (beat(132, 0.5), beat(132, 0.25)), (1.0, 1.0), out=4.4),
     unit((4.8, 4.8), (0, 0), (beat(132, 0.5), beat(132, 0.25)), (st(7), 1.0), out=4.4), PING)

# ---------------------------------------------------------------------------------------------
# ARPEGGIO: "ping" chains where each channel adds one interval, so the echoes A, B, C, D climb
# or fall through a chord; channel A's feedback sends the turn round again.
C = "ARPEGGIO"


def arp(name, steps, delays, regen=4.0, inp=4.8, out=4.3, routing=PING, link=True, vco=None, own=(0, 0, 0)):
    """steps: semitones added by A, B, C, D; delays: per channel; own: feedback of B, C, D."""
    r = [st(s) if s != 0 else 1.0 for s in steps]
    vco_args = dict(speed=vco[0], depth=vco[1], vco=True) if vco else {}
    prog(C, name,
         unit((inp, inp - 0.1), (regen, own[0]), delays[0:2], tuple(r[0:2]), out=out, **vco_args),
         unit((inp - 0.1, inp - 0.2), (own[1], own[2]), delays[2:4], tuple(r[2:4]), out=out, **vco_args),
         routing, link)


def even(d):
    return (d, d, d, d)


arp("ARP MAJOR UP", (0, 4, 3, 5), even(beat(120, 0.25)))
arp("ARP MINOR UP", (0, 3, 4, 5), even(beat(110, 0.25)))
arp("ARP MAJ7", (0, 4, 3, 4), even(beat(100, 0.5)), regen=3.5)
arp("ARP MIN7 FALL", (0, -2, -3, -3), even(beat(96, 1 / 3)), regen=4.5)
arp("ARP SUS BELL", (12, 5, 2, 5), even(beat(90, 0.5)), regen=3.0, out=4.0)
arp("ARP FIFTHS", (7, 7, 7, 7), even(beat(120, 0.5)), regen=2.5)
arp("ARP DOM7", (0, 4, 3, 3), even(beat(125, 0.25)))
arp("ARP PENTA", (2, 2, 3, 2), even(beat(132, 0.25)))
arp("ARP WHOLETONE", (2, 2, 2, 2), even(beat(100, 1 / 6)), regen=4.5)
arp("ARP OCTAVES", (-12, 12, 12, -12), even(beat(128, 0.5)), regen=4.5)
arp("ARP LYDIAN", (2, 2, 2, 1), even(beat(116, 0.25)))
arp("ARP GLASS", (12, 7, 5, -12), even(beat(140, 0.25)), regen=3.5, out=4.0)
arp("ARP SCALE DN", (-1, -2, -2, -2), even(beat(150, 0.5)), regen=5.0)
arp("ARP SHIMMER", (12, 0, 7, 5), even(beat(80, 0.5)), regen=5.0, out=4.0, vco=(2.0, 0.3))
arp("ARP MINOR 9", (3, 4, 3, 4), even(beat(105, 0.25)))
arp("ARP DORIAN", (0, 3, 4, 2), even(beat(118, 0.25)))
arp("ARP AEOLIAN", (0, 3, 4, 1), even(beat(95, 0.25)))
arp("ARP KOTO", (0, 1, 4, 2), even(beat(90, 0.25)), regen=3.5)
arp("ARP POWER", (0, 7, 5, -12), even(beat(140, 0.5)), regen=4.5, inp=5.0)
arp("ARP TRITONE", (6, 6, -6, -6), even(beat(112, 0.25)), regen=5.0)
# Each channel climbs or falls by its own small step on its own feedback: clusters pile up.
arp("ARP CLUSTERS", (1, 2, -1, -2), (55.0, 110.0, 165.0, 220.0), regen=5.0, routing=PAR, link=False,
    own=(5.0, 5.0, 5.0), out=3.8)
# Long-short pairs of swung eighths.
arp("ARP SWING", (0, 4, 3, 5), (beat(100, 2 / 3), beat(100, 1 / 3), beat(100, 2 / 3), beat(100, 1 / 3)))
arp("ARP FLOAT", (5, 7, 5, 4), even(beat(60, 1.0)), regen=5.5, out=4.0, vco=(1.2, 0.4), link=False)
arp("ARP MUSICBOX", (12, 4, 3, 5), even(beat(100, 0.25)), regen=3.5, out=4.0)
arp("ARP HARP UP", (-12, 4, 3, 5), even(beat(120, 0.125)), regen=6.0)
arp("ARP SEVENTHS", (-2, 4, 3, 3), even(beat(108, 0.5)))
arp("ARP NINTHS", (4, 3, 3, 4), even(beat(100, 0.25)))
arp("ARP DREAM", (4, 7, 3, 5), (beat(80, 0.75), beat(80, 0.75), beat(80, 0.75), 1250.0), regen=6.0, out=4.0,
    vco=(1.5, 0.4), link=False)
arp("ARP CASCADE", (-5, -4, -3, -5), even(beat(72, 1 / 3)), regen=5.0)
# Left and right trade notes: A left, D right from A, B right, C left from B.
arp("ARP BOUNCE", (0, 4, 3, 12), (beat(120, 0.5), beat(120, 0.75), beat(120, 0.5), beat(120, 0.5)),
    regen=4.0, routing=CROSS, link=False, own=(4.0, 4.0, 4.0), out=4.0)

# ---------------------------------------------------------------------------------------------
# PITCH STAIRS: series; every channel pitch-shifts its own repeats, so each echo is one step
# further, and the second unit adds its steps on top of the first.
C = "PITCH STAIRS"


def stairs(name, ratios, delays, regen=(5.0, 5.0, 4.0, 4.0), inp=4.8, out=4.2, link=True, vco=None):
    vco_args = dict(speed=vco[0], depth=vco[1], vco=True) if vco else {}
    prog(C, name,
         unit((inp, inp), regen[0:2], delays[0:2], ratios[0:2], out=out, **vco_args),
         unit((inp - 0.3, inp - 0.3), regen[2:4], delays[2:4], ratios[2:4], out=out, **vco_args),
         SERIES, link)


stairs("STAIRS UP 5TH", (st(7), st(7), st(7), st(7)), (250.0, 250.0, 500.0, 500.0))
stairs("STAIRS UP OCT", (st(12), st(12), st(12), st(12)), (300.0, 300.0, 600.0, 600.0), regen=(4.5, 4.5, 3.5, 3.5))
stairs("STAIRS DOWN", (st(-2), st(-2), st(-2), st(-2)), (beat(110, 0.5),) * 2 + (beat(110, 1),) * 2)
stairs("THIRDS STACK", (st(4), st(3), st(4), st(3)), (beat(100, 0.5),) * 2 + (beat(100, 1),) * 2)
stairs("SUB STAIRS", (st(-5), st(-7), st(-12), st(-12)), (beat(90, 0.5),) * 2 + (beat(90, 1),) * 2,
       regen=(4.5, 4.5, 3.0, 3.0), out=4.4)
stairs("MAJOR LADDER", (st(4), st(7), st(3), st(5)), (beat(120, 0.5),) * 2 + (beat(120, 1),) * 2)
stairs("MINOR LADDER", (st(3), st(7), st(4), st(5)), (beat(120, 0.5),) * 2 + (beat(120, 1),) * 2)
stairs("SUS LADDER", (st(5), st(7), st(2), st(5)), (beat(112, 0.5),) * 2 + (beat(112, 1),) * 2)
stairs("WHOLE STEPS", (st(2), st(2), st(2), st(2)), (beat(124, 0.5),) * 4)
stairs("DETUNE STACK", (1.006, 0.994, 1.012, 0.988), (beat(120, 0.25), beat(120, 0.375), beat(120, 0.5), beat(120, 0.75)),
       regen=(5.5, 5.5, 5.0, 5.0), link=False, vco=(2.4, 0.3))
stairs("FOURTHS WALL", (st(5), st(5), st(5), st(5)), (beat(96, 0.5),) * 2 + (beat(96, 1),) * 2)
stairs("OCT + FIFTH", (st(12), st(7), st(7), st(12)), (beat(100, 0.5),) * 2 + (beat(100, 1),) * 2,
       regen=(4.0, 4.0, 3.5, 3.5))
stairs("DARK STAIRS", (st(-3), st(-5), st(-4), st(-7)), (beat(80, 0.5),) * 2 + (beat(80, 1),) * 2,
       out=3.9, link=False)
stairs("BRIGHT STAIRS", (st(7), st(12), st(4), st(7)), (beat(132, 0.5),) * 2 + (beat(132, 1),) * 2,
       regen=(4.5, 4.5, 3.5, 3.5))
# Quarter-tone steps.
stairs("MICRO STAIRS", (1.029, 0.972, 1.015, 0.985), (beat(100, 0.25),) * 2 + (beat(100, 0.5),) * 2,
       regen=(5.5, 5.5, 5.0, 5.0), link=False, vco=(1.8, 0.25))
stairs("TRITONE DROP", (st(-6), st(-6), st(-6), st(-6)), (beat(100, 0.5),) * 2 + (beat(100, 1),) * 2)
stairs("CHIPMUNK LAD", (st(12), st(12), st(7), st(7)), (beat(120, 0.25),) * 2 + (beat(120, 0.5),) * 2,
       regen=(4.0, 4.0, 3.0, 3.0), out=4.0)
stairs("MONSTER LAD", (st(-12), st(-12), st(-7), st(-7)), (beat(75, 0.5),) * 2 + (beat(75, 1),) * 2,
       regen=(4.0, 4.0, 3.0, 3.0), out=4.5)
# Quarter and dotted quarter at 70: slow, consonant steps.
stairs("HYMN STAIRS", (st(5), st(4), st(7), st(5)), (beat(70, 1),) * 2 + (beat(70, 1.5),) * 2,
       regen=(5.0, 5.0, 4.5, 4.5), out=4.0, link=False)
stairs("GLITTER LAD", (st(12), st(9), st(7), st(4)), (beat(140, 0.125), beat(140, 0.25), beat(140, 0.25),
                                                       beat(140, 0.5)), regen=(5.5, 5.0, 4.0, 4.0), out=3.9)

# ---------------------------------------------------------------------------------------------
# QUAD SPACE: rooms built from four self-feeding taps at unrelated lengths, denser and longer as
# the space grows; the VCO keeps the taps from ringing in some of them.
C = "QUAD SPACE"


def space(name, delays, regen, routing, inp=(4.8, 4.8, 4.6, 4.6), out=(4.2, 4.0), pitch=(1.0, 1.0, 1.0, 1.0),
          vco=(None, None), link=True):
    units = []
    for u in range(2):
        v = vco[u]
        vco_args = dict(speed=v[0], depth=v[1], vco=True) if v else {}
        units.append(unit(inp[2 * u:2 * u + 2], regen[2 * u:2 * u + 2], delays[2 * u:2 * u + 2],
                          pitch[2 * u:2 * u + 2], out=out[u], **vco_args))
    prog(C, name, units[0], units[1], routing, link)


space("MOVING WALLS", (23.0, 31.0, 47.0, 59.0), (6.0, 6.0, 5.5, 5.5), CROSS, vco=((1.5, 1.0), (1.5, 1.0)))
space("SMALL ROOM 4", (11.0, 17.0, 23.0, 29.0), (4.0, 4.0, 3.5, 3.5), PAR, link=False)
space("CORRIDOR", (40.0, 53.0, 80.0, 107.0), (5.5, 5.5, 4.5, 4.5), SERIES, link=False)
space("BIG HALL TAPS", (89.0, 127.0, 163.0, 211.0), (6.5, 6.5, 6.0, 6.0), PAR, out=(3.8, 3.8),
      vco=((1.0, 0.4), (1.0, 0.4)))
space("DIFFUSE 4", (13.0, 19.0, 37.0, 43.0), (6.0, 6.0, 5.5, 5.5), CROSS)
# Short unequal taps widen without ringing; the second unit only spreads.
space("SPREAD 4", (3.0, 17.0, 9.0, 27.0), (2.0, 2.0, 0.0, 0.0), PAR, link=False)
space("DARK TUNNEL", (70.0, 90.0, 140.0, 180.0), (6.5, 6.5, 5.5, 5.5), SERIES, inp=(4.8, 4.8, 4.2, 4.2),
      out=(4.0, 3.6), pitch=(1.0, 1.0, st(-12), st(-12)), vco=((1.2, 0.5), None))
space("BRIGHT ROOM", (7.0, 13.0, 19.0, 31.0), (4.5, 4.5, 4.0, 4.0), PAR, inp=(4.8, 4.8, 3.8, 3.8),
      pitch=(1.0, 1.0, st(12), st(12)))
space("SPIN ROOM", (37.0, 41.0, 43.0, 47.0), (7.0, 3.0, 3.0, 3.0), PING, vco=((4.0, 1.2), (4.0, 1.2)))
space("CANYON", (420.0, 610.0, 870.0, 1270.0), (5.0, 5.0, 4.5, 4.5), PAR, out=(4.0, 3.8))
space("STAIRWELL", (33.0, 33.0, 66.0, 66.0), (6.0, 6.0, 5.0, 5.0), SERIES, link=False)
# Very short taps with strong feedback ring like a metal enclosure.
space("METAL BOX", (3.0, 4.5, 5.7, 7.1), (7.0, 7.0, 6.5, 6.5), CROSS, out=(3.6, 3.6), link=False)
space("AMBIENT WASH", (210.0, 290.0, 370.0, 450.0), (7.0, 7.0, 6.5, 6.5), PAR, out=(3.8, 3.6),
      pitch=(1.0, 1.0, 1.006, 0.994), vco=((1.0, 0.8), (1.0, 0.8)))
space("BRISKEL ROOM", (17.0, 23.0, 31.0, 41.0), (5.0, 5.0, 4.5, 4.5), CROSS)
space("PLATE OF 4", (5.3, 7.9, 11.3, 14.7), (6.5, 6.5, 6.0, 6.0), CROSS, out=(3.9, 3.9),
      vco=((2.5, 0.3), (2.5, 0.3)))
space("CAVE", (150.0, 190.0, 300.0, 380.0), (6.5, 6.5, 6.0, 6.0), SERIES, out=(4.0, 3.8),
      pitch=(1.0, 1.0, 0.994, 1.006), vco=((0.8, 0.4), None))
space("ARENA", (180.0, 240.0, 330.0, 410.0), (5.5, 5.5, 5.0, 5.0), PAR, out=(4.0, 3.8), link=False)
space("GLASS DOME", (97.0, 113.0, 127.0, 139.0), (6.0, 2.0, 2.0, 2.0), PING, inp=(4.8, 4.8, 4.6, 4.2),
      pitch=(1.0, 1.0, st(12), st(7)), vco=(None, (2.0, 0.3)))
space("DRUM ROOM 4", (9.0, 14.0, 21.0, 26.0), (3.5, 3.5, 3.0, 3.0), PAR, link=False)
# Long flutter between hard parallel walls.
space("SILO", (45.0, 45.0, 90.0, 90.0), (7.0, 7.0, 6.0, 6.0), SERIES, out=(3.8, 3.6), link=False)
space("TILED HALL", (29.0, 37.0, 61.0, 73.0), (6.0, 6.0, 5.5, 5.5), CROSS, vco=((2.2, 0.3), None))
space("VAST", (300.0, 410.0, 520.0, 630.0), (7.0, 4.0, 4.0, 4.0), PING, out=(3.8, 3.8),
      pitch=(1.0, 1.0, 1.004, 0.996), vco=((0.7, 0.6), (0.7, 0.6)))
space("INFINITE ROOM", (250.0, 330.0, 410.0, 490.0), (8.0, 8.0, 7.5, 7.5), CROSS, out=(3.6, 3.4),
      pitch=(1.003, 0.997, 1.005, 0.995), vco=((0.6, 0.5), (0.6, 0.5)))
space("MIRROR BOX", (17.0, 17.0, 34.0, 34.0), (6.5, 6.5, 5.5, 5.5), CROSS, out=(3.8, 3.8), link=False)
space("STEREO FIELD", (13.0, 21.0, 34.0, 55.0), (3.0, 3.0, 2.5, 2.5), PAR, link=False)

# ---------------------------------------------------------------------------------------------
# MOVEMENT: short delays swept by the VCO, mostly shifted up a semitone by the pitch head.
C = "MOVEMENT"
S1 = st(1)


def move(name, delays, speed, depth, routing, regen=(0.0, 0.0, 0.0, 0.0), pitch=(S1, S1, S1, S1),
         inp=(5.0, 5.0, 4.8, 4.8), out=(4.2, 4.0), vco=(True, True), link=True, speed2=None, depth2=None):
    u0 = unit(inp[0:2], regen[0:2], delays[0:2], pitch[0:2], speed, depth, out[0], vco=vco[0])
    s2 = speed if speed2 is None else speed2
    d2 = depth if depth2 is None else depth2
    if not vco[1]:
        s2, d2 = 3.0, 0.0
    u1 = unit(inp[2:4], regen[2:4], delays[2:4], pitch[2:4], s2, d2, out[1], vco=vco[1])
    prog(C, name, u0, u1, routing, link)


# The plain flanger: two unshifted taps per side, swept against each other by the linked VCOs.
move("QUAD FLANGE", (0.8, 1.6, 1.2, 2.2), 2.0, 4.0, PAR, regen=(6.0, 6.0, 6.0, 6.0), pitch=(1.0, 1.0, 1.0, 1.0))
move("JET STREAM", (1.0, 2.4, 1.4, 3.0), 1.0, 6.0, CROSS, regen=(7.0, 7.0, 6.5, 6.5))
prog(C, "ROTARY",
     unit((5.2, 5.1), (0, 0), (4, 6), (1.0595, 1.0595), 6.4, 1.8, 3.9, vco=True),
     unit((4.7, 4.5), (0, 0), (5, 7), (1.0595, 1.0595), 6.4, 1.8, 3.9, vco=True), PAR, link=False)
move("SEASICK", (12.0, 15.0, 18.0, 21.0), 1.5, 5.0, CROSS, link=False, speed2=1.2)
move("ENSEMBLE", (8.0, 11.0, 14.0, 17.0), 3.6, 1.6, PAR, link=False, speed2=4.1)
# Both VCOs locked a quarter turn apart.
move("SYNC SWIRL", (6.0, 9.0, 7.0, 10.0), 4.4, 2.4, CROSS, regen=(3.0, 3.0, 3.0, 3.0))
move("WARBLE ECHO", (24.0, 30.0, beat(120, 0.75), beat(120, 0.75)), 3.4, 2.2, SERIES,
     regen=(2.0, 2.0, 5.0, 5.0), out=(4.0, 3.8))
move("TAPE WOW", (18.0, 22.0, beat(100, 0.5), beat(100, 0.5)), 1.2, 1.4, PAR, regen=(0.0, 0.0, 4.5, 4.5),
     link=False, speed2=1.5)
move("TREMBLE", (3.0, 4.0, 3.5, 4.5), 7.5, 1.2, PAR, vco=(True, False))
move("DRIFTER", (14.0, 19.0, 23.0, 29.0), 0.5, 3.0, PAR, regen=(2.0, 2.0, 2.0, 2.0), link=False, speed2=0.7)
move("ROTHEL SLOW", (3.5, 5.5, 4.5, 6.5), 4.6, 1.5, PAR)
move("ROTHEL FAST", (3.5, 5.5, 4.5, 6.5), 8.2, 1.0, PAR)
move("UNDERWATER", (9.0, 13.0, 11.0, 16.0), 2.4, 4.5, CROSS, regen=(5.0, 5.0, 5.0, 5.0), out=(3.8, 3.8),
     link=False, speed2=2.0)
move("PHASE ORBIT", (1.5, 2.5, 2.0, 3.0), 2.8, 3.0, CROSS, regen=(4.0, 4.0, 4.0, 4.0))
move("VIBE 4", (5.0, 5.0, 6.0, 6.0), 5.5, 3.5, PAR)
move("BREATHING", (10.0, 14.0, 12.0, 16.0), 1.0, 3.5, CROSS, regen=(2.5, 2.5, 2.5, 2.5), link=False, speed2=0.8)
move("WOBBLE DUB", (26.0, 34.0, beat(140, 1.0), beat(140, 1.5)), 2.6, 3.0, SERIES, regen=(1.0, 1.0, 6.5, 6.5),
     pitch=(1.0, 1.0, S1, S1), out=(4.0, 3.8), vco=(True, False))
move("SHIMMER CHOR", (7.0, 9.0, 8.0, 10.0), 4.0, 2.0, PAR, regen=(3.5, 3.5, 3.5, 3.5), out=(4.0, 3.8))
move("SPACE CHORUS", (16.0, 22.0, 19.0, 25.0), 1.8, 2.6, PAR, regen=(2.0, 2.0, 2.0, 2.0), link=False, speed2=2.3)
# The loop keeps shifting up: an ever-rising sweep.
move("BARBER POLE", (30.0, 30.0, 30.0, 30.0), 2.0, 1.0, PING, regen=(6.5, 0.0, 0.0, 0.0),
     inp=(5.0, 4.9, 4.9, 4.9), out=(4.0, 4.0))

# ---------------------------------------------------------------------------------------------
# RHYTHM: plain echoes at tempo divisions; crystal clock, no pitch, link left on.
C = "RHYTHM"


def rhythm(name, delays, regen, routing, inp=(4.8, 4.8, 4.6, 4.6), out=(4.3, 4.1)):
    prog(C, name,
         unit(inp[0:2], regen[0:2], delays[0:2], out=out[0]),
         unit(inp[2:4], regen[2:4], delays[2:4], out=out[1]), routing)


def taps(bpm, *beats):
    return tuple(beat(bpm, b) for b in beats)


rhythm("QUAD 8THS", taps(120, 0.5, 1.0, 1.5, 2.0), (2.0, 2.0, 1.5, 1.5), PAR)
rhythm("GALLOP", taps(140, 0.25, 0.5, 1.0, 1.25), (1.5, 1.5, 2.5, 2.5), PAR)
rhythm("3 3 2 GROOVE", taps(120, 0.75, 1.5, 2.0, 2.75), (2.0, 2.0, 2.0, 2.0), PAR)
rhythm("TRIPLET GRID", taps(100, 1 / 3, 2 / 3, 1.0, 4 / 3), (3.0, 3.0, 2.0, 2.0), PAR)
# Half-note triplets against quarters.
rhythm("POLY 3 ON 4", taps(120, 1.0, 4 / 3, 1.0, 4 / 3), (5.0, 5.0, 3.0, 3.0), CROSS)
rhythm("SWING TAPS", taps(110, 2 / 3, 1.0, 5 / 3, 2.0), (2.5, 2.5, 2.0, 2.0), PAR)
# 3-2 son clave on sixteenths: hits 3, 6, 10 and 12 steps after the downbeat.
rhythm("CLAVE", taps(100, 0.75, 1.5, 2.5, 3.0), (1.5, 1.5, 1.5, 1.5), PAR)
rhythm("DUB 4 8", taps(80, 1.0, 0.5, 0.5, 1.0), (5.0, 5.0, 4.0, 4.0), SERIES)
rhythm("ROLL 16THS", taps(110, 0.125, 0.25, 0.375, 0.5), (4.0, 4.0, 3.5, 3.5), PAR, out=(4.0, 3.8))
rhythm("HALF TIME", taps(100, 2.0, 2.0, 4.0, 4.0), (3.0, 3.0, 2.0, 2.0), PAR)
rhythm("90 DOTS", taps(90, 0.75, 0.75, 1.5, 1.5), (4.0, 4.0, 3.0, 3.0), PAR)
rhythm("140 STEPPER", taps(140, 0.5, 1.0, 1.5, 2.0), (3.0, 3.0, 2.0, 2.0), PAR)
# Five against seven sixteenths.
rhythm("MORSE 5 7", taps(120, 1.25, 1.75, 1.25, 1.75), (4.5, 4.5, 3.5, 3.5), CROSS)
rhythm("TRAIN", taps(160, 0.25, 0.5, 0.75, 1.0), (3.5, 3.5, 3.0, 3.0), PAR, out=(4.0, 3.8))
# Each bounce shorter than the last: 800 ms, then the second unit repeats at half the spacing.
rhythm("BOUNCE BALL", (800.0, 800.0, 400.0, 400.0), (0.0, 0.0, 5.5, 5.5), SERIES)
rhythm("FOUR ON FLOOR", taps(125, 1.0, 1.0, 2.0, 2.0), (3.5, 3.5, 2.5, 2.5), PAR)
rhythm("BREAKBEAT", taps(170, 0.75, 1.0, 0.5, 1.5), (3.0, 3.0, 2.5, 2.5), CROSS)
rhythm("HOUSE STABS", taps(124, 0.5, 0.75, 1.0, 1.5), (3.0, 3.0, 2.0, 2.0), PAR)
# 12/8 at 100 dotted quarters: eighths of 200 ms.
rhythm("AFRO 12 8", taps(100, 0.5, 1.0, 1.5, 1.0), (3.0, 3.0, 2.5, 2.5), CROSS)
rhythm("TECHNO RAIN", taps(135, 0.25, 0.5, 0.75, 1.0), (5.0, 5.0, 4.5, 4.5), PAR, out=(3.8, 3.6))
rhythm("SHUFFLE", taps(100, 2 / 3, 2 / 3, 1 / 3, 1 / 3), (3.5, 3.5, 2.5, 2.5), SERIES)
# One turn of the four channels is 14 eighths at 140: two bars of 7/8, grouped 2 2 3 7.
rhythm("ODD 7 8", taps(140, 1.0, 1.0, 1.5, 3.5), (5.0, 0.0, 0.0, 0.0), PING)
rhythm("DOUBLE TIME", taps(150, 0.5, 0.25, 0.5, 0.25), (3.0, 3.0, 2.5, 2.5), CROSS)
rhythm("ECHO MARCH", taps(120, 1.0, 0.5, 2.0, 1.5), (3.0, 3.0, 3.0, 3.0), PAR)

# ---------------------------------------------------------------------------------------------
# TEXTURE: the extremes of the machine: tuned combs, converter grit, spectral shifts and the
# full 26 s memory.
C = "TEXTURE"


def hz(freq):
    return ms(1000.0 / freq)


# Combs tuned to A4, E4, C#4, A3, fed from the left input only.
prog(C, "COMB ORGAN",
     unit((4.0, 4.0), (7.5, 7.5), (hz(440.0), hz(329.63)), out=3.6, in_mix=True),
     unit((4.0, 4.0), (7.5, 7.5), (hz(277.18), hz(220.0)), out=3.6, in_mix=True), PAR, link=False)
# Combs on the open strings G2 D3 A3 E4.
prog(C, "STRING RES",
     unit((4.0, 4.0), (7.8, 7.8), (hz(98.0), hz(146.83)), out=3.6),
     unit((4.0, 4.0), (7.8, 7.8), (hz(220.0), hz(329.63)), out=3.6), PAR, link=False)
# Driven into the converter, turned down after it.
prog(C, "BIT GRIT 4",
     unit((8.5, 8.5), (3.0, 3.0), (12.0, 17.0), out=1.8),
     unit((8.0, 8.0), (2.0, 2.0), (23.0, 31.0), out=1.8), CROSS, link=False)
prog(C, "TIME STRETCH",
     unit((4.8, 4.8), (6.0, 6.0), (800.0, 1100.0), (st(-5), st(-5)), 0.8, 2.5, 4.0, vco=True),
     unit((4.4, 4.4), (5.5, 5.5), (1600.0, 2200.0), (st(-7), st(-7)), 0.8, 2.5, 3.8, vco=True), SERIES)
prog(C, "SPECTRAL FALL",
     unit((4.8, 4.8), (7.0, 7.0), (150.0, 190.0), (st(-1), st(-1)), out=4.0),
     unit((4.4, 4.4), (6.5, 6.5), (230.0, 270.0), (st(-1), st(-1)), out=3.8), SERIES)
prog(C, "SPECTRAL RISE",
     unit((4.8, 4.8), (7.0, 7.0), (150.0, 190.0), (st(1), st(1)), out=4.0),
     unit((4.4, 4.4), (6.5, 6.5), (230.0, 270.0), (st(1), st(1)), out=3.8), CROSS)
# A 10 ms comb on the summed first unit: the 100 Hz buzz of a vocoder robot.
prog(C, "ROBOT VOICE",
     unit((4.8, 4.8), (7.0, 7.0), (10.0, 10.0), out=4.0, out_mix=True),
     unit((4.2, 4.2), (6.0, 6.0), (20.0, 20.0), out=3.4), PAR)
prog(C, "SCI FI",
     unit((4.8, 4.8), (6.0, 6.0), (60.0, 90.0), (st(12), st(-12)), 6.0, 5.0, 3.8, vco=True),
     unit((4.4, 4.4), (5.0, 5.0), (120.0, 180.0), (st(7), st(-5)), 6.0, 5.0, 3.6, vco=True), CROSS)
# Third and fifth above a mono voice, then a further fifth and octave on the second unit.
prog(C, "HARMONIZER",
     unit((5.0, 5.0), (0.0, 0.0), (20.0, 26.0), (st(4), st(7)), out=4.2, in_mix=True),
     unit((4.0, 4.0), (0.0, 0.0), (30.0, 36.0), (st(3), st(5)), out=3.6), SERIES)
# Short combs swept by the VCO like a moving mouth.
prog(C, "TALK BOX",
     unit((4.8, 4.8), (6.5, 6.5), (2.5, 3.3), speed=4.0, depth=4.0, out=3.8, vco=True),
     unit((4.6, 4.6), (6.0, 6.0), (4.0, 5.2), speed=4.0, depth=4.0, out=3.8, vco=True), CROSS)
# A semitone up at every step of the loop: the shifted copies climb without end.
prog(C, "SHEPARD",
     unit((4.8, 4.8), (7.5, 0.0), (120.0, 120.0), (st(1), st(1)), out=4.0),
     unit((4.8, 4.8), (0.0, 0.0), (120.0, 120.0), (st(1), st(1)), out=4.0), PING)
prog(C, "BELL TOWER",
     unit((4.8, 4.8), (6.0, 6.0), (600.0, 750.0), (1.0, st(12)), out=4.0),
     unit((4.4, 4.4), (5.5, 5.5), (1200.0, 1500.0), (st(7), st(4)), out=3.8), SERIES)
# An octave down with a slow deep VCO: the tape running out.
prog(C, "TAPE STOP",
     unit((4.8, 4.8), (3.0, 3.0), (100.0, 110.0), (st(-12), st(-12)), 0.5, 6.0, 4.4, vco=True),
     unit((4.4, 4.4), (2.0, 2.0), (200.0, 220.0), (st(-5), st(-5)), 0.5, 6.0, 4.2, vco=True), SERIES, link=False)
prog(C, "CRYSTALS",
     unit((4.8, 4.6), (6.0, 0.0), (80.0, 80.0), (st(12), st(7)), out=3.8),
     unit((4.6, 4.6), (0.0, 0.0), (80.0, 80.0), (st(5), st(-12)), out=3.8), PING)
# Two full memories in series: 52 s of sampling.
prog(C, "52S SAMPLER",
     unit((5.0, 5.0), (0.0, 0.0), (26000.0, 26000.0), out=4.5),
     unit((5.0, 5.0), (0.0, 0.0), (26000.0, 26000.0), out=4.5), SERIES, link=False)

# ---------------------------------------------------------------------------------------------
# DUB FEEDBACK: long echoes near self-oscillation.
C = "DUB FEEDBACK"
prog(C, "RING ECHO",
     unit((5.0, 5.0), (7.5, 7.5), (375.0, 500.0), (1.0, 1.0), out=3.8),
     unit((4.6, 4.6), (7.0, 7.0), (750.0, 1000.0), (1.0, 1.0), out=3.6), CROSS)
prog(C, "SPACE DUB",
     unit((5.0, 5.0), (7.0, 7.0), (500.0, 750.0), speed=1.0, depth=0.4, out=3.8, vco=True),
     unit((4.6, 4.6), (6.5, 6.5), (1000.0, 1500.0), out=3.6), SERIES, link=False)
prog(C, "SHIMMER TAIL",
     unit((5.0, 5.0), (6.5, 6.5), (600.0, 600.0), out=3.8),
     unit((4.4, 4.4), (6.5, 6.5), (1200.0, 1200.0), (st(12), st(12)), out=3.4), SERIES)
prog(C, "DOWN SPIRAL",
     unit((5.0, 4.8), (7.0, 0.0), (beat(90, 0.5), beat(90, 0.5)), (st(-1), st(-1)), out=3.8),
     unit((4.8, 4.8), (0.0, 0.0), (beat(90, 0.5), beat(90, 0.5)), (st(-1), st(-1)), out=3.8), PING)
prog(C, "KING DOLMY",
     unit((5.7, 5.6), (7.5, 7.5), (600, 600), (1, 1), 1.4, 0.4, 3.6, vco=True, in_mix=True),
     unit((4.8, 4.8), (5, 5), (1200, 1200), (1, 1), 3, 0, 3.2), CROSS, link=False)
prog(C, "SCIENTIST",
     unit((5.2, 5.0), (7.0, 7.0), taps(140, 1.0, 1.5), speed=0.9, depth=0.5, out=3.6, vco=True),
     unit((4.6, 4.6), (6.5, 6.5), taps(140, 2.0, 3.0), out=3.4), CROSS, link=False)
# Wobbling tape echo summed to mono on the second unit.
prog(C, "BLACK ARK",
     unit((5.4, 5.2), (7.5, 7.5), (560.0, 560.0), speed=1.6, depth=0.6, out=3.6, vco=True, in_mix=True),
     unit((4.6, 4.6), (6.0, 6.0), (840.0, 840.0), out=3.4, out_mix=True), SERIES, link=False)
# A fast VCO bends the repeats up and down around a loop that rises and falls.
prog(C, "SIREN",
     unit((5.0, 4.8), (7.0, 0.0), (250.0, 250.0), (st(2), st(-2)), 5.0, 4.0, 3.6, vco=True),
     unit((4.8, 4.8), (0.0, 0.0), (250.0, 250.0), (st(2), st(-2)), 5.0, 4.0, 3.6, vco=True), PING)
prog(C, "STEPPERS DUB",
     unit((5.0, 5.0), (6.5, 6.5), taps(140, 1.0, 1.5), out=3.8),
     unit((4.6, 4.6), (6.0, 6.0), taps(140, 1.5, 1.0), out=3.6), CROSS)
prog(C, "DEEP SPACE",
     unit((5.0, 5.0), (8.0, 8.0), (1500.0, 2000.0), speed=0.6, depth=0.5, out=3.4, vco=True),
     unit((4.4, 4.4), (7.5, 7.5), (2500.0, 3000.0), speed=0.6, depth=0.5, out=3.2, vco=True), SERIES, link=False)

# ---------------------------------------------------------------------------------------------
# S70 SINGLE: one rack unit on its own; the second unit is silent and dual is on.
C = "S70 SINGLE"


def single(name, u0):
    prog(C, name, u0, SILENT, PAR, link=True, dual=True)


single("S70 ADT", unit((4.9, 5.0), (0, 0), (28, 33), (1, 1), 4, 0.8, 5, vco=True))
single("S70 DOUBLER", unit((4.9, 4.9), (0, 0), (18.0, 24.0), (1.0, 1.0), 3.5, 0.5, 4.8, vco=True))
single("S70 SLAPBACK", unit((5.0, 5.0), (1.0, 1.0), (95.0, 110.0), out=4.6))
# Mono source, two slap lengths: the left input feeds both channels.
single("S70 STEREO SL", unit((5.0, 5.0), (1.0, 1.0), (90.0, 130.0), out=4.6, in_mix=True))
single("S70 80S VOCAL", unit((4.8, 4.8), (0.0, 3.0), (12.0, 250.0), (1.009, 0.991), out=4.6, in_mix=True))
single("S70 CHORUS", unit((5.0, 5.0), (0.0, 0.0), (7.0, 9.0), speed=4.0, depth=2.5, out=4.8, vco=True))
# A near-zero channel mixed with a swept 2 ms channel: the comb of a flanger.
single("S70 FLANGE", unit((5.0, 5.0), (0.0, 6.0), (0.0, 2.0), speed=2.0, depth=5.0, out=4.8, vco=True,
                          in_mix=True, out_mix=True))
single("S70 HAAS", unit((5.0, 5.0), (0.0, 0.0), (0.0, 18.0), out=4.8, in_mix=True))
single("S70 TAPE ECHO", unit((5.0, 5.0), (5.5, 5.5), (350.0, 360.0), speed=1.4, depth=0.6, out=4.4, vco=True))
single("S70 DOTTED 8", unit((5.0, 5.0), (4.5, 4.5), (beat(120, 0.75), beat(120, 0.75)), out=4.5))
single("S70 QUARTER", unit((5.0, 5.0), (4.0, 4.0), (beat(120, 1.0), beat(120, 1.0)), out=4.5))
single("S70 VIBRATO", unit((5.0, 5.0), (0.0, 0.0), (5.0, 5.0), speed=5.5, depth=4.0, out=5.0, vco=True))
single("S70 HARMONY", unit((5.0, 5.0), (0.0, 0.0), (20.0, 25.0), (st(4), st(7)), out=4.6, in_mix=True))
single("S70 OCT DOWN", unit((5.0, 5.0), (0.0, 0.0), (10.0, 12.0), (st(-12), st(-12)), out=5.0))
single("S70 OCT UP", unit((5.0, 5.0), (0.0, 0.0), (10.0, 12.0), (st(12), st(12)), out=4.6))
single("S70 FIFTHS", unit((5.0, 5.0), (0.0, 0.0), (10.0, 12.0), (st(7), st(-7)), out=4.8))
# The inverted, slightly quieter 2.5 ms channel summed with the plain one: swept notches that keep
# some of the bass.
single("S70 PHASE", unit((4.0, 5.0), (0.0, 0.0), (2.5, 0.0), speed=2.5, depth=6.0, out=5.0, vco=True,
                         in_mix=True, out_mix=True, phase=True))
single("S70 SNARE", unit((5.0, 5.0), (3.0, 3.0), (60.0, 85.0), out=4.4))
single("S70 PING PONG", unit((5.0, 5.0), (5.0, 5.0), (375.0, 750.0), out=4.4, in_mix=True))
single("S70 PITCH SPR", unit((5.0, 5.0), (0.0, 0.0), (10.0, 14.0), (1.012, 0.988), out=4.8))
single("S70 ROBOT", unit((4.8, 4.8), (7.5, 7.5), (10.0, 10.0), out=4.2, out_mix=True))
single("S70 SHIMMER", unit((4.8, 4.8), (6.0, 6.0), (300.0, 450.0), (st(12), st(12)), out=4.2))
single("S70 DUB", unit((5.2, 5.2), (7.0, 7.0), (500.0, 750.0), speed=1.2, depth=0.5, out=4.0, vco=True))
single("S70 BRISKEL", unit((5.0, 5.0), (2.0, 2.0), (45.0, 65.0), out=4.6))
# Half the memory each: a 13 s loop that keeps most of what it takes in.
single("S70 LONG LOOP", unit((5.0, 5.0), (7.0, 7.0), (13000.0, 13000.0), out=4.5))

# ---------------------------------------------------------------------------------------------
# CLASSIC QUAD: studio staples on all four channels, short and mostly unpitched.
C = "CLASSIC QUAD"


def classic(name, delays, routing, regen=(0.0, 0.0, 0.0, 0.0), pitch=(1.0, 1.0, 1.0, 1.0), inp=(5.0, 5.0, 4.6, 4.6),
            out=(4.4, 4.0), vco=None, link=True, in_mix=(False, False)):
    vco_args = dict(speed=vco[0], depth=vco[1], vco=True) if vco else {}
    prog(C, name,
         unit(inp[0:2], regen[0:2], delays[0:2], pitch[0:2], out=out[0], in_mix=in_mix[0], **vco_args),
         unit(inp[2:4], regen[2:4], delays[2:4], pitch[2:4], out=out[1], in_mix=in_mix[1], **vco_args),
         routing, link)


classic("QUAD ADT", (23.0, 29.0, 31.0, 37.0), PAR, pitch=(1.0, 1.0, 1.0, 0.996), vco=(4.0, 0.7))
classic("STEREO SLAP", (95.0, 125.0, 140.0, 110.0), PAR, regen=(1.0, 1.0, 0.0, 0.0), inp=(5.0, 5.0, 3.8, 3.8),
        link=False)
classic("QUAD SLAP", (80.0, 100.0, 120.0, 140.0), PAR, regen=(1.0, 1.0, 1.0, 1.0), link=False)
classic("80S VOCAL 4", (12.0, 16.0, 250.0, 375.0), PAR, regen=(0.0, 0.0, 3.0, 3.0), pitch=(1.008, 0.992, 1.0, 1.0),
        inp=(4.8, 4.8, 4.2, 4.2))
classic("PITCH DOUBLE", (10.0, 14.0, 18.0, 22.0), PAR, pitch=(1.01, 0.99, 1.004, 0.996), inp=(5.0, 5.0, 4.4, 4.4))
classic("QUAD CHORUS", (7.0, 9.0, 11.0, 13.0), PAR, vco=(3.8, 2.0))
prog(C, "PING PONG",
     unit((5.0, 4.8), (0, 0), (250, 250), (1, 1), out=4.5),
     unit((4.4, 4.1), (5.5, 5.5), (250, 250), (1, 1), out=4.2), CROSS)
classic("TWO BOX DUB", (375.0, 500.0, 375.0, 500.0), SERIES, regen=(5.5, 5.5, 4.5, 4.5), out=(4.0, 3.8))
classic("SNARE SPACE", (31.0, 47.0, 67.0, 89.0), PAR, regen=(3.0, 3.0, 2.5, 2.5), out=(4.0, 3.8), link=False)
classic("DOUBLE SLAP", (60.0, 60.0, 120.0, 120.0), PAR, inp=(5.0, 5.0, 4.0, 4.0), link=False)
classic("MAJOR CHORD", (20.0, 25.0, 30.0, 35.0), PAR, pitch=(st(4), st(7), st(12), st(-12)),
        inp=(4.8, 4.8, 4.0, 4.0), in_mix=(True, True))
classic("MINOR CHORD", (20.0, 25.0, 30.0, 35.0), PAR, pitch=(st(3), st(7), st(10), st(12)),
        inp=(4.8, 4.8, 4.0, 4.0), in_mix=(True, True))
classic("OCT STACK", (30.0, 30.0, 60.0, 60.0), SERIES, pitch=(st(12), st(-12), 1.0, 1.0), inp=(4.8, 4.8, 4.4, 4.4))
classic("DETUNE 4", (10.0, 14.0, 18.0, 22.0), PAR, pitch=(1.014, 0.986, 1.007, 0.993), link=False)
classic("WIDE DOUBLE", (0.7, 15.0, 22.0, 0.7), CROSS, pitch=(1.0, 1.005, 0.995, 1.0), inp=(5.0, 5.0, 4.6, 4.6))


# ---------------------------------------------------------------------------------------------
def f(x):
    s = repr(float(x))
    return s + "f"


def d(x):
    return repr(float(x))


def b(x):
    return "true" if x else "false"


def unit_text(u):
    if u is SILENT:
        return "kSilentUnit"
    return ("{{%s, %s}, {%s, %s}, %s, %s, %s, %s, %s, %s, %s, {%s, %s}, {%s, %s}}" %
            (f(u["inp"][0]), f(u["inp"][1]), f(u["regen"][0]), f(u["regen"][1]), f(u["speed"]), f(u["depth"]),
             f(u["out"]), b(u["vco"]), b(u["in_mix"]), b(u["out_mix"]), b(u["phase"]), d(u["delay"][0]),
             d(u["delay"][1]), d(u["pitch"][0]), d(u["pitch"][1])))


def main():
    print(HEADER)
    category = None
    for p in programs:
        if p["category"] != category:
            category = p["category"]
            print("    // %s" % category)
        print('    {"%s", "%s",' % (p["category"], p["name"]))
        print("     {{%s," % unit_text(p["unit"][0]))
        print("       %s}," % unit_text(p["unit"][1]))
        print("      %s, %s, %s}}," % (ROUTE_NAMES[p["routing"]], b(p["link"]), b(p["dual"])))
    print(FOOTER)


HEADER = """// SPDX-License-Identifier: GPL-3.0-or-later
// Generated by tools/generators/make_factory_presets.py: edit that script, not this file, and
// write the file again with python3 tools/generators/make_factory_presets.py > processor/FactoryPresets.cpp
// (the test FactoryPresets.MatchGenerator fails while the two differ).
#include "processor/FactoryPresets.h"

#include <iterator>

namespace
{
constexpr int kPar = 0;
constexpr int kSeries = 1;
constexpr int kCross = 2;
constexpr int kPing = 3;

// Each program's settings are the engine's record in its own field order, per unit: in, regen,
// speed, depth, output, vco, inMix, outMix, phase, delay (ms), pitch (the locks that follow stay
// off); then routing, link, dual (the power that follows is no part of a program).
// clang-format off

// The second unit of the single-rack programs: no input, no output, every control at rest.
constexpr vrxt590::UnitParams kSilentUnit{{0.0f, 0.0f}, {0.0f, 0.0f}, 3.0f, 0.0f, 0.0f, false, false, false, false, {0.0, 0.0}, {1.0, 1.0}};

constexpr FactoryPreset kPresets[] = {"""

FOOTER = """};
// clang-format on
} // namespace

const std::vector<FactoryPreset>& factoryPresetTable()
{
    static const std::vector<FactoryPreset> table(std::begin(kPresets), std::end(kPresets));
    return table;
}"""

if __name__ == "__main__":
    main()
