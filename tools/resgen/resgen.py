#!/usr/bin/env python3
"""Makes the project's pictures and sounds in res/ from res/manifest.txt.

Pictures are written with the standard library only (zlib + struct). Sounds are sine tones written
as WAV and encoded to MP3 with `lame` (Debian package "lame"), needed only on the machine that
regenerates them: the files are committed. The line format is described at the top of the manifest.

usage: resgen.py [--res DIR] [--only NAME ...]
"""

import argparse
import math
import os
import struct
import subprocess
import sys
import tempfile
import wave
import zlib

SHAPES = ("rect", "round", "circle")


class ManifestError(Exception):
    pass


def parse_colour(text):
    if text == "none":
        return (0, 0, 0, 0)
    if not text.startswith("#") or len(text) not in (7, 9):
        raise ManifestError("bad colour " + text)
    try:
        v = [int(text[i:i + 2], 16) for i in range(1, len(text), 2)]
    except ValueError:
        raise ManifestError("bad colour " + text)
    return tuple(v + [255] * (4 - len(v)))


def parse_size(text):
    w, sep, h = text.partition("x")
    if not sep or not w.isdigit() or not h.isdigit() or not (0 < int(w) <= 4096 and 0 < int(h) <= 4096):
        raise ManifestError("bad size " + text)
    return int(w), int(h)


def check_name(name, suffixes):
    if name.startswith("/") or ".." in name.split("/") or not name.endswith(suffixes):
        raise ManifestError("bad name " + name)


def parse_look(name, options):
    look = {"fill": (255, 255, 255, 255), "shape": "rect", "radius": 0, "border": None, "ninepatch": None}
    for opt in options:
        key, sep, value = opt.partition("=")
        if not sep:
            raise ManifestError("bad option " + opt)
        if key == "fill":
            look["fill"] = parse_colour(value)
        elif key == "shape":
            if value not in SHAPES:
                raise ManifestError("bad shape " + value)
            look["shape"] = value
        elif key == "radius":
            if not value.isdigit():
                raise ManifestError("bad radius " + value)
            look["radius"] = int(value)
        elif key == "border":
            colour, sep, width = value.rpartition(":")
            if not sep or not width.isdigit():
                raise ManifestError("bad border " + value)
            look["border"] = (parse_colour(colour), int(width))
        elif key == "ninepatch":
            parts = value.split(",")
            if len(parts) != 4 or not all(p.isdigit() for p in parts):
                raise ManifestError("bad ninepatch " + value)
            look["ninepatch"] = tuple(int(p) for p in parts)
        else:
            raise ManifestError("unknown option " + key)
    if name.endswith(".9.png") != (look["ninepatch"] is not None):
        raise ManifestError("ninepatch= goes with a .9.png name, and only there")
    return look


def read_manifest(path):
    items = []
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            fields = raw.split()
            for i, field in enumerate(fields):
                if field.startswith("#"):  # a comment starts a field; colours sit after "="
                    fields = fields[:i]
                    break
            if not fields:
                continue
            try:
                kind = fields[0]
                if kind == "picture" and len(fields) >= 3:
                    check_name(fields[1], (".png",))
                    w, h = parse_size(fields[2])
                    items.append(("picture", fields[1], w, h, parse_look(fields[1], fields[3:])))
                elif kind == "frames" and len(fields) >= 4:
                    pattern = fields[1]
                    check_name(pattern, (".png",))
                    first, sep, last = fields[2].partition("..")
                    if not sep or not first.isdigit() or not last.isdigit() or int(first) > int(last):
                        raise ManifestError("bad range " + fields[2])
                    w, h = parse_size(fields[3])
                    look = parse_look(pattern, fields[4:])
                    for i in range(int(first), int(last) + 1):
                        items.append(("picture", pattern % i, w, h, dict(look, frame=i - int(first))))
                elif kind == "sound" and len(fields) == 4:
                    check_name(fields[1], (".mp3",))
                    seconds, hz = float(fields[2]), float(fields[3])
                    if seconds <= 0 or hz <= 0:
                        raise ManifestError("bad sound values")
                    items.append(("sound", fields[1], seconds, hz))
                elif kind == "external" and len(fields) == 2:
                    pass  # a name the code uses that the app writes itself; nothing to make
                else:
                    raise ManifestError("unknown line")
            except (ManifestError, ValueError, TypeError) as e:
                raise SystemExit("%s:%d: %s: %s" % (path, number, e, raw.strip()))
    return items


# --- pictures

def inside(shape, radius, x, y, w, h, inset):
    """Whether the pixel centre (x, y) lies in the shape shrunk by `inset` pixels."""
    px, py = x + 0.5, y + 0.5
    if shape == "circle":
        rx, ry = w / 2.0 - inset, h / 2.0 - inset
        if rx <= 0 or ry <= 0:
            return False
        return ((px - w / 2.0) / rx) ** 2 + ((py - h / 2.0) / ry) ** 2 <= 1.0
    left, top, right, bottom = inset, inset, w - inset, h - inset
    if not (left <= px <= right and top <= py <= bottom):
        return False
    if shape == "round":
        r = max(0.0, min(radius - inset, (right - left) / 2.0, (bottom - top) / 2.0))
        cx = min(max(px, left + r), right - r)
        cy = min(max(py, top + r), bottom - r)
        return (px - cx) ** 2 + (py - cy) ** 2 <= r * r
    return True


def shade(colour, frame):
    # Frames of a series step through shades so each frame differs.
    if not frame:
        return colour
    k = 1.0 - 0.06 * (frame % 8)
    return tuple(int(c * k) for c in colour[:3]) + (colour[3],)


def render(w, h, look):
    fill = shade(look["fill"], look.get("frame", 0))
    border = look["border"]
    rows = []
    for y in range(h):
        row = bytearray()
        for x in range(w):
            if not inside(look["shape"], look["radius"], x, y, w, h, 0):
                row += b"\0\0\0\0"
            elif border and border[1] > 0 and not inside(look["shape"], look["radius"], x, y, w, h, border[1]):
                row += bytes(border[0])
            else:
                row += bytes(fill)
        rows.append(row)
    return rows


def add_ninepatch(rows, w, h, patch):
    x, y, pw, ph = patch
    if pw <= 0 or ph <= 0 or x + pw > w or y + ph > h:
        raise SystemExit("ninepatch rect outside the picture")
    clear, black = b"\0\0\0\0", b"\0\0\0\xff"
    out = [bytearray(clear * (w + 2))]
    for i in range(w):
        if x <= i < x + pw:
            out[0][(i + 1) * 4:(i + 2) * 4] = black
    for j, row in enumerate(rows):
        out.append(bytearray((black if y <= j < y + ph else clear) + row + clear))
    out.append(bytearray(clear * (w + 2)))
    return out, w + 2, h + 2


def png_bytes(rows, w, h):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    raw = b"".join(b"\0" + bytes(r) for r in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def write_atomic(path, data):
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    fd, tmp = tempfile.mkstemp(dir=os.path.dirname(path) or ".")
    with os.fdopen(fd, "wb") as f:
        f.write(data)
    os.chmod(tmp, 0o644)
    os.replace(tmp, path)


def make_picture(res, name, w, h, look):
    rows = render(w, h, look)
    if look["ninepatch"]:
        rows, w, h = add_ninepatch(rows, w, h, look["ninepatch"])
    write_atomic(os.path.join(res, name), png_bytes(rows, w, h))


# --- sounds

def make_sound(res, name, seconds, hz):
    rate = 44100
    n = int(round(seconds * rate))
    fade = min(n // 4, int(0.01 * rate))
    frames = bytearray()
    for i in range(n):
        env = min(1.0, i / fade if fade else 1.0, (n - 1 - i) / fade if fade else 1.0)
        frames += struct.pack("<h", int(12000 * env * math.sin(2 * math.pi * hz * i / rate)))
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "tone.wav")
        mp3 = os.path.join(tmp, "tone.mp3")
        with wave.open(wav, "wb") as wf:
            wf.setnchannels(1)
            wf.setsampwidth(2)
            wf.setframerate(rate)
            wf.writeframes(bytes(frames))
        try:
            subprocess.run(["lame", "--quiet", "--noreplaygain", "-m", "m", "-b", "64", wav, mp3], check=True)
        except FileNotFoundError:
            raise SystemExit("lame is not installed (Debian package \"lame\"); needed only to regenerate sounds")
        with open(mp3, "rb") as f:
            write_atomic(os.path.join(res, name), f.read())


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser()
    ap.add_argument("--res", default=os.path.normpath(os.path.join(here, "..", "..", "res")))
    ap.add_argument("--only", nargs="*", help="regenerate only these names")
    args = ap.parse_args()
    items = read_manifest(os.path.join(args.res, "manifest.txt"))
    for item in items:
        if args.only and item[1] not in args.only:
            continue
        if item[0] == "picture":
            make_picture(args.res, *item[1:])
        else:
            make_sound(args.res, *item[1:])
        print("made", item[1])
    return 0


if __name__ == "__main__":
    sys.exit(main())
