#!/usr/bin/env python3
"""Plays the game client in an X display as a player does, level after level through the menus,
with real input (xdotool: clicks, and chains dragged through the pieces), and prints its memory as
it goes. The game tells what it shows through CHAINFALL_SHOWN_STATE (the scene, the buttons a tap
reaches, the board and its pieces); every press is a real pointer event on the window.

    DISPLAY=:77 tools/measure/drag_play.py SECONDS [SAMPLE_SECONDS] -- PROGRAM ARGS...

The player plays each level to its end by the longest chains it finds, up to eight; after a win
it goes on to the next level, after a loss it retries, and it skips a level lost three times
running; every third level's end it goes home, into the shop or the daily reward (in turn) and back,
and through the world list and the world map to the next level. Prints
`t=… rss_mib=… hwm_mib=… scene=… levels=… drags=… clicks=…` and the game's own account of what it
holds (heap in use and freed but kept; textures of pictures and texts, count/MiB; fonts open; sound
effects and music tracks; log lines) every SAMPLE_SECONDS (10), the scenes and their buttons as
they come on stderr, and at the end the first, lowest, highest and last figures after the first
level ended. Needs xdotool."""
import json
import math
import os
import random
import signal
import subprocess
import sys
import tempfile
import time

# After a won level: what a player presses next, and how often.
AFTER_WIN = [('Next Button', 6), ('Win Home Button', 1)]
AFTER_LOSS = [('Retry Button', 3), ('Lose Home Button', 1)]
# Never pressed: they spend the player's coins or leave the game.
AVOID = ('Buy', 'Coins', 'Yes', 'Quit', 'Close Game', 'Skip', 'Policy', 'Rate', 'Link', 'Share')


def xdo(*args):
    subprocess.run(['xdotool', *map(str, args)], check=False)


class Window:
    """Where the game's window lies on the X screen."""

    def __init__(self, pid):
        self.x = self.y = None
        self.pid = pid

    def find(self):
        found = subprocess.run(['xdotool', 'search', '--pid', str(self.pid)], capture_output=True, text=True).stdout.split()
        for wid in found:
            geometry = subprocess.run(['xdotool', 'getwindowgeometry', '--shell', wid], capture_output=True, text=True).stdout
            fields = dict(l.split('=', 1) for l in geometry.split() if '=' in l)
            if int(fields.get('WIDTH', 1)) > 1:
                self.x, self.y = int(fields['X']), int(fields['Y'])
                return True
        return False

    def click(self, x, y):
        xdo('mousemove', int(self.x + x), int(self.y + y))
        time.sleep(0.05)
        xdo('click', 1)

    def drag(self, points):
        xdo('mousemove', int(self.x + points[0][0]), int(self.y + points[0][1]))
        xdo('mousedown', 1)
        for (ax, ay), (bx, by) in zip(points, points[1:]):
            for s in range(1, 9):
                xdo('mousemove', int(self.x + ax + (bx - ax) * s / 8), int(self.y + ay + (by - ay) * s / 8))
                time.sleep(0.01)
        xdo('mouseup', 1)


def read_state(path):
    try:
        with open(path) as f:
            return json.load(f)
    except (OSError, ValueError):
        return None


def settled_state(path, quiet=0.5, longest=5.0):
    """The shown state once it has stayed the same for `quiet` seconds (or the last after `longest`)."""
    def shown(state):
        return {k: v for k, v in state.items() if k != 'memory'} if state else state
    end = time.time() + longest
    last = read_state(path)
    since = time.time()
    while time.time() < end:
        time.sleep(0.1)
        now = read_state(path)
        if shown(now) != shown(last):
            last, since = now, time.time()
        elif time.time() - since >= quiet:
            break
    return last


def chain(board):
    """Three to eight pieces of one colour, each beside the one before: by a side where the board has
    such a chain, else corner to corner (which boards of eight neighbours take)."""
    cells = [c for c in board['cells'] if c['colour'] is not None]
    if len(cells) < 3:
        return None
    pitch = sorted(min(math.dist(a['canvas'], b['canvas']) for b in cells if b is not a) for a in cells)[len(cells) // 2]
    random.shuffle(cells)
    want = random.randint(4, 8)
    for reach in (1.3, 1.6):
        def neighbours(a, taken):
            return [b for b in cells if b['colour'] == a['colour'] and id(b) not in taken and
                    math.dist(a['canvas'], b['canvas']) < reach * pitch]
        best = None
        for a in cells:
            path, taken = [a], {id(a)}
            while len(path) < want:
                nxt = neighbours(path[-1], taken)
                if not nxt:
                    break
                path.append(random.choice(nxt))
                taken.add(id(path[-1]))
            if len(path) >= 3 and (best is None or len(path) > len(best)):
                best = path
                if len(best) >= want:
                    break
        if best:
            return [c['canvas'] for c in best]
    return None


def weighted(choices, shown):
    names = {b['name'] for b in shown}
    present = [(n, w) for n, w in choices if n in names]
    if not present:
        return None
    return random.choices([n for n, _ in present], [w for _, w in present])[0]


class Player:
    def __init__(self, window):
        self.window = window
        self.drags = self.clicks = self.levels = self.losses = 0
        self.route = []  # what closes the panel just opened: the first of them shown is pressed next
        self.last_scene = None
        self.shown, self.unchanged = None, 0
        self.menu_visited, self.menu_visits = False, 0

    def press(self, shown, name):
        for b in shown:
            if b['name'] == name:
                x, y, w, h = b['box']
                self.window.click(x + w / 2, y + h / 2)
                self.clicks += 1
                return True
        return False

    def step(self, state):
        scene = state['scene']['name']
        buttons = state['buttons']
        names = [b['name'] for b in buttons]
        shown = (scene, names, state.get('gameState'), state.get('moves'))
        self.unchanged = self.unchanged + 1 if shown == self.shown else 0
        self.shown = shown
        if self.unchanged >= 20:
            # Nothing this player knows moves the game on: any button that spends or leaves nothing.
            free = [n for n in names if not any(a in n for a in ('Buy', 'Yes', 'Quit', 'Close Game'))]
            print(f'drag_play: stuck on {scene} ({", ".join(names)}); pressing at random', file=sys.stderr, flush=True)
            self.unchanged = 0
            if free:
                self.press(buttons, random.choice(free))
                return
        if (scene, names) != self.last_scene:
            print(f'scene {scene}: {", ".join(names)}', file=sys.stderr, flush=True)
            self.last_scene = (scene, names)
        if 'board' in state and state.get('gameState') == 1:
            if state.get('settled') and state.get('canMove'):
                points = chain(state['board'])
                if points:
                    self.window.drag(points)
                    self.drags += 1
                    time.sleep(0.4)
                    return
        route, self.route = self.route, []
        for name in route:
            if self.press(buttons, name):
                return
        if 'Next Button' in names or 'Retry Button' in names:
            won = 'Next Button' in names
            self.losses = 0 if won else self.losses + 1
            # A level lost three times running is skipped, as a stuck player does, when the game offers it.
            if self.losses > 2 and self.press(buttons, 'Skip Level Button'):
                self.losses = 0
                return
            # Every third level's end goes home, so the main menu, the shop and the world map come
            # round as well as the levels.
            home = 'Win Home Button' if won else 'Lose Home Button'
            choice = home if self.levels % 3 == 2 and home in names else weighted(AFTER_WIN if won else AFTER_LOSS, buttons)
            if choice:
                self.levels += 1
                self.press(buttons, choice)
                return
        if 'Out Of Coins No Button' in names:
            # A skip the coins do not pay for: no coins are bought.
            self.press(buttons, 'Out Of Coins No Button')
            return
        if 'Accept Button' in names or 'Privacy Toggle' in names:
            # The first launch's consent: ticked, then accepted.
            self.press(buttons, 'Accept Button' if 'Accept Button' in names else 'Privacy Toggle')
            return
        if scene == 'Start':
            worlds = [b['name'] for b in buttons if b['name'].startswith('Maps ')]
            if worlds:
                # The world list: the first world, where this run's levels are.
                self.press(buttons, worlds[0])
                return
            # The main menu: into the shop or the daily reward first, in turn, then play on.
            if 'Play Button' in names and not self.menu_visited:
                self.menu_visited = True
                self.menu_visits += 1
                shop = self.menu_visits % 2 == 1
                if self.press(buttons, 'Shop Button' if shop else 'Daily Reward Button'):
                    self.route = ['Shop Close Button', 'Coin Menu Close Button'] if shop else ['Daily Reward Close Button']
                    return
            if self.press(buttons, 'Play Button'):
                self.menu_visited = False
                return
        if scene.startswith('Maps'):
            levels = [b for b in buttons if b['name'].startswith('Level ')]
            if levels and random.random() < 0.9:
                b = max(levels, key=lambda b: int(''.join(ch for ch in b['name'] if ch.isdigit()) or 0))
                self.press(buttons, b['name'])
                return
        # Anything else (a card, a panel, an offer): what closes it or plays on.
        for part in ('Close', 'Continue', 'Play', 'Ok', 'OK', 'Back', 'No', 'Resume', 'Collect', 'Claim'):
            if self.press_matching(buttons, part):
                return
        safe = [b for b in buttons if not any(a in b['name'] for a in AVOID)]
        if safe:
            self.press(buttons, random.choice(safe)['name'])
        elif 'board' not in state or state.get('gameState') != 1:
            # Nothing to press: a tap on the screen (a card waiting for a tap, the launch screen).
            s = state['screen']
            self.window.click(s['left'] + s['width'] / 2, s['top'] + s['height'] * 0.8)
            self.clicks += 1

    def press_matching(self, buttons, part):
        for b in buttons:
            if part in b['name'] and not any(a in b['name'] for a in AVOID):
                return self.press(buttons, b['name'])
        return False


def held_text(held):
    """The game's own account of its memory (CHAINFALL_SHOWN_STATE's "memory"), in MiB."""
    def mib(b):
        return f'{b / 1048576:.1f}'
    parts = []
    for key in ('heapInUse', 'heapFreeKept'):
        if key in held:
            parts.append(f'{key}={mib(held[key])}')
    for key in ('pictures', 'texts', 'effects', 'music', 'log'):
        if key in held:
            count, size = held[key]
            parts.append(f'{key}={count}/{mib(size)}')
    if 'fonts' in held:
        parts.append(f'fonts={held["fonts"]}')
    return ' '.join(parts)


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
    random.seed(os.environ.get('DRAG_PLAY_SEED', '7'))
    # Stopped from outside, it still ends the game it started.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    folder = tempfile.mkdtemp(prefix='drag_play.')
    state_file = os.path.join(folder, 'shown.json')
    game = subprocess.Popen(sys.argv[split + 1:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            env={**os.environ, 'CHAINFALL_SHOWN_STATE': state_file})
    window = Window(game.pid)
    player = Player(window)
    start = time.time()
    next_sample, figures, first_level_ended = start + sample, [], None
    try:
        while time.time() - start < seconds and game.poll() is None:
            state = settled_state(state_file)
            if state is None or (window.x is None and not window.find()):
                time.sleep(0.2)
            else:
                levels = player.levels
                player.step(state)
                if first_level_ended is None and player.levels > levels:
                    first_level_ended = time.time() - start
                time.sleep(0.3)
            if time.time() >= next_sample:
                rss, hwm = memory(game.pid)
                t = time.time() - start
                figures.append((t, rss))
                held = read_state(state_file) or {}
                scene = held['scene']['name'] if 'scene' in held else '-'
                print(f't={t:.0f} rss_mib={rss:.1f} hwm_mib={hwm:.1f} scene={scene} levels={player.levels} '
                      f'drags={player.drags} clicks={player.clicks} {held_text(held.get("memory", {}))}', flush=True)
                next_sample += sample
    finally:
        game.terminate()
        game.wait()
        for name in os.listdir(folder):
            os.remove(os.path.join(folder, name))
        os.rmdir(folder)
    after = [r for t, r in figures if first_level_ended is not None and t >= first_level_ended]
    if after:
        print(f'rss_mib after the first level ({first_level_ended:.0f} s): first={after[0]:.1f} lowest={min(after):.1f} '
              f'highest={max(after):.1f} last={after[-1]:.1f} levels={player.levels} drags={player.drags} '
              f'clicks={player.clicks}')
    else:
        print('drag_play: no level ended; nothing to compare', file=sys.stderr)


if __name__ == '__main__':
    main()
