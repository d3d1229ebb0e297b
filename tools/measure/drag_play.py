#!/usr/bin/env python3
"""Plays the game client in an X display with real drags, as a player's mouse would, and prints its
memory as it goes: the window is read from the screen (xwd), the pieces found by their colours,
and a chain of three drawn through neighbours of one colour with xdotool; on a screen with no board
(a menu), the buttons a player would press next are clicked in turn.

    DISPLAY=:77 tools/measure/drag_play.py SECONDS [SAMPLE_SECONDS] -- PROGRAM ARGS...

Prints `t=… rss_mib=… hwm_mib=… drags=… clicks=…` every SAMPLE_SECONDS (10), then the lowest,
highest and last figures after the first level. Needs xdotool and xwd (x11-apps)."""
import os
import random
import signal
import struct
import subprocess
import sys
import time

# The middle colour of each plain piece (content/ArtPieces.cpp, palette()).
PALETTE = [(232, 56, 66), (48, 118, 240), (58, 188, 80), (250, 204, 42), (150, 82, 224),
           (250, 134, 34), (36, 200, 222), (246, 104, 182), (226, 230, 240)]
STEP = 5


def screen():
    raw = subprocess.run(['xwd', '-root', '-silent'], capture_output=True, check=True).stdout
    h = struct.unpack('>25I', raw[:100])
    header, width, height, bpp, line, ncolors = h[0], h[4], h[5], h[11], h[12], h[19]
    if h[3] != 24 or bpp not in (24, 32):
        raise SystemExit('drag_play: wants a 24-bit screen (Xvfb -screen 0 WxHx24)')
    return raw[header + ncolors * 12:], width, height, line, bpp // 8


def pieces(pixels, width, height, line, size):
    """Centres and colours of the pieces on screen, and the cell pitch."""
    cls = {}
    for y in range(0, height, STEP):
        row = y * line
        for x in range(0, width, STEP):
            b, g, r = pixels[row + size * x], pixels[row + size * x + 1], pixels[row + size * x + 2]
            for k, (pr, pg, pb) in enumerate(PALETTE):
                if abs(r - pr) < 18 and abs(g - pg) < 18 and abs(b - pb) < 18:
                    cls[(x, y)] = k
                    break
    seen, blobs = set(), []
    for start, k in cls.items():
        if start in seen:
            continue
        stack, points = [start], []
        seen.add(start)
        while stack:
            p = stack.pop()
            points.append(p)
            for d in ((STEP, 0), (-STEP, 0), (0, STEP), (0, -STEP)):
                q = (p[0] + d[0], p[1] + d[1])
                if q not in seen and cls.get(q) == k:
                    seen.add(q)
                    stack.append(q)
        if len(points) >= 4:
            blobs.append((sum(p[0] for p in points) / len(points), sum(p[1] for p in points) / len(points), k))
    if len(blobs) < 9:
        return [], 0
    near = sorted(min(((a[0] - b[0]) ** 2 + (a[1] - b[1]) ** 2) ** 0.5 for b in blobs if b is not a) for a in blobs)
    return blobs, near[len(near) // 2]


def chain(blobs, pitch):
    """Three pieces of one colour, each beside the one before: by a side if the board has such a
    chain, else corner to corner (which boards of nine neighbours take)."""
    random.shuffle(blobs)
    for reach in (1.3, 1.6):
        def neighbours(a):
            return [b for b in blobs if b is not a and b[2] == a[2] and
                    ((a[0] - b[0]) ** 2 + (a[1] - b[1]) ** 2) ** 0.5 < reach * pitch]
        for a in blobs:
            for b in neighbours(a):
                for c in neighbours(b):
                    if c is not a:
                        return [a, b, c]
    return None


def xdo(*args):
    subprocess.run(['xdotool', *map(str, args)], check=False)


def drag(points):
    xdo('mousemove', int(points[0][0]), int(points[0][1]))
    xdo('mousedown', 1)
    for (ax, ay, _), (bx, by, _) in zip(points, points[1:]):
        for s in range(1, 9):
            xdo('mousemove', int(ax + (bx - ax) * s / 8), int(ay + (by - ay) * s / 8))
            time.sleep(0.01)
    xdo('mouseup', 1)


def memory(pid):
    fields = {}
    with open(f'/proc/{pid}/status') as f:
        for l in f:
            k, _, v = l.partition(':')
            fields[k] = v.strip()
    return int(fields['VmRSS'].split()[0]) / 1024, int(fields['VmHWM'].split()[0]) / 1024


def main():
    if '--' not in sys.argv:
        raise SystemExit(__doc__)
    split = sys.argv.index('--')
    seconds, sample = float(sys.argv[1]), float(sys.argv[2]) if split > 2 else 10.0
    # Stopped from outside, it still ends the game it started.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    game = subprocess.Popen(sys.argv[split + 1:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    start = time.time()
    next_sample, drags, clicks, boards, figures = start + sample, 0, 0, 0, []
    try:
        while time.time() - start < seconds and game.poll() is None:
            blobs, pitch = pieces(*screen())
            found = chain(blobs, pitch) if blobs else None
            if found:
                drag(found)
                drags += 1
                boards += 1
                time.sleep(0.8)
            else:
                # A menu or a pause: a player taps through it, its buttons are in the lower middle.
                width, height = screen()[1:3]
                xdo('mousemove', width // 2 + random.randint(-120, 120), height // 2 + random.randint(-60, 320))
                xdo('click', 1)
                clicks += 1
                time.sleep(1.0)
            if time.time() >= next_sample:
                rss, hwm = memory(game.pid)
                figures.append((time.time() - start, rss))
                print(f't={time.time() - start:.0f} rss_mib={rss:.1f} hwm_mib={hwm:.1f} drags={drags} clicks={clicks}', flush=True)
                next_sample += sample
    finally:
        game.terminate()
        game.wait()
    if figures:
        rss = [r for _, r in figures]
        print(f'rss_mib first={rss[0]:.1f} lowest={min(rss):.1f} highest={max(rss):.1f} last={rss[-1]:.1f} '
              f'drags={drags} clicks={clicks}')


if __name__ == '__main__':
    main()
