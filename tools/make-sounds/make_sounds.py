#!/usr/bin/env python3
"""Makes every sound of the sample game: the music loops, the effects and the
voice blips, written as Ogg Vorbis files below assets/sounds/.

    tools/make-sounds/make_sounds.py [--out DIR] [--jobs N] [NAME ...]

Needs python3, sox and oggenc (vorbis-tools). The sounds are synthesised
here from notes and noise; the same run writes the same files. Without
names every sound is made; with names only those (e.g. "title" "ui_ok").
"""

import argparse
import multiprocessing
import os
import shutil
import subprocess
import sys
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True  # keep the tools folder free of caches

import effects  # noqa: E402
import music  # noqa: E402
import story_effects  # noqa: E402
import story_music  # noqa: E402
import synth  # noqa: E402

# The loops and effects of both sets, the story's after the first five.
PIECES = music.PIECES + story_music.PIECES
EFFECTS = {**effects.EFFECTS, **story_effects.EFFECTS}
LEVELS = {**effects.LEVELS, **story_effects.LEVELS}

DEFAULT_OUT = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "sounds"))

# Bell-like effects get a little room around them.
ROOMY = {"ui_start", "award", "hirameki", "convenience", "chime", "kiduki", "lvup"}
# Per-piece level trim (dB) after peak normalisation, so the loops sound about equally loud.
MUSIC_TRIM = {"title": 0.0, "chapter_select": -0.5, "game01": -1.0, "game02": -1.0, "game_clear": -1.0,
              "story_daily": -1.0, "story_night": -1.5, "story_tension": -1.0, "story_warm": -1.0, "story_ending": -0.5}


def run(args):
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def encode(wav, ogg, quality, serial):
    os.makedirs(os.path.dirname(ogg), exist_ok=True)
    run(["oggenc", "-Q", "-q", str(quality), "--serial", str(serial), "-o", ogg, wav])


def seed_of(name):
    return zlib.crc32(name.encode("utf-8"))


def make_music(job):
    index, out_dir, tmp = job
    piece, arrange = PIECES[index]
    synth.reseed(seed_of(piece.name))
    buf = music.render(piece, arrange)
    raw = os.path.join(tmp, piece.name + ".raw.wav")
    done = os.path.join(tmp, piece.name + ".wav")
    buf.write_wav(raw, peak_db=-3.0)
    loop = "%.6f" % piece.loop_seconds
    # Reverb over both passes, then keep the second: it already carries the
    # ring-out of the first, so the loop point is seamless.
    run(["sox", "-R", raw, "-b", "16", done, "channels", "2", "reverb", "35", "50", "80", "100", "12", "-4",
         "trim", loop, loop, "gain", "-n", "%.1f" % (-1.0 + MUSIC_TRIM.get(piece.name, 0.0))])
    target = os.path.join(out_dir, "bgm", piece.name + ".ogg")
    encode(done, target, 0, seed_of(piece.name) & 0x7FFFFFFF)
    return target


def make_effect(job):
    name, kind, out_dir, tmp = job
    synth.reseed(seed_of(name))
    if kind == "voice":
        buf = effects.VOICES[name]()
        level = effects.VOICE_LEVEL
        folder = "voice"
    else:
        buf = EFFECTS[name]()
        level = LEVELS.get(name, -2.0)
        folder = "se"
    raw = os.path.join(tmp, name + ".raw.wav")
    done = os.path.join(tmp, name + ".wav")
    buf.write_wav(raw, peak_db=-1.0)
    chain = ["reverb", "20", "50", "40", "100", "0", "-6"] if name in ROOMY else []
    # A short fade at the very end: a sound cut off mid-ring clicks.
    run(["sox", "-R", raw, "-b", "16", done] + chain + ["fade", "0", "-0", "0.015", "gain", "-n", "%.1f" % level])
    target = os.path.join(out_dir, folder, name + ".ogg")
    encode(done, target, 2, seed_of(name) & 0x7FFFFFFF)
    return target


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--out", default=DEFAULT_OUT, help="folder of the sounds (default: assets/sounds)")
    parser.add_argument("--jobs", type=int, default=min(8, os.cpu_count() or 1))
    parser.add_argument("names", nargs="*", help="only these sounds")
    opts = parser.parse_args()

    for tool in ("sox", "oggenc"):
        if shutil.which(tool) is None:
            sys.exit("make_sounds: %s is missing (apt-get install sox vorbis-tools)" % tool)

    wanted = set(opts.names)
    known = {p.name for p, _ in PIECES} | set(EFFECTS) | set(effects.VOICES)
    unknown = wanted - known
    if unknown:
        sys.exit("make_sounds: unknown sound(s): %s" % ", ".join(sorted(unknown)))

    tmp = tempfile.mkdtemp(prefix="make-sounds-")
    try:
        music_jobs = [(i, opts.out, tmp) for i, (p, _) in enumerate(PIECES) if not wanted or p.name in wanted]
        effect_jobs = [(n, "se", opts.out, tmp) for n in EFFECTS if not wanted or n in wanted]
        effect_jobs += [(n, "voice", opts.out, tmp) for n in effects.VOICES if not wanted or n in wanted]
        with multiprocessing.Pool(max(1, opts.jobs)) as pool:
            results = pool.map_async(make_music, music_jobs)
            written = pool.map(make_effect, effect_jobs) + results.get()
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    for path in sorted(written):
        print(os.path.relpath(path))


if __name__ == "__main__":
    main()
