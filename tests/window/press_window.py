#!/usr/bin/env python3
"""The press rule and the clue notice as a player meets them, with real clicks in a window.

Two runs of escape-room in a 1280x720 window on a private Xvfb display, each started in a
room with --room, each step compared with the frame the headless runner draws after the
same presses at the same places:
- the kitchen (room 4): a click on the card table where a card of its close-up lies opens
  the close-up and turns no card; a second click there turns that card;
- the study (room 2): the drawer's code 3-7-5 entered before the star chart is seen shows
  the drawer's clue notice on screen.
The headless frames are checked to differ where the rule shows (a turned card, the notice),
so that a window matching one of them has shown what the rule says.

Usage: press_window.py --game PATH --out DIR --content DIR
Exit status: 0 passed, 1 failed, 77 skipped (no Xvfb, xdotool or ImageMagick on this machine).
"""

import argparse
import os
import signal
import subprocess
import time

from reload_window import start_in_room
from title_window import (SKIP, Failure, Xvfb, read_png, run, run_checked, scratch_folder, stop_process, tail,
                          wait_for_title)

TIMEOUT = 30.0  # for the first frame: a sanitizer build on a busy machine starts slowly
STEP_TIMEOUT = 8.0
REFERENCE_HEIGHT = 720

# Places in reference pixels from the top-left (the window is the reference size). The card
# table's hot spot (Bg4/card8) spans x 138-442, y 44-211 of the canvas about the view's
# centre; the close-up's card b5 lies at (250, -110) inside it.
CARD = (640 + 250, 360 + 110)
# The study's drawer (Bg2/drwr3: its collider about (-310, -72.5)) and the drawer lock's
# three wheels (zoom 3: w1, w2, w3 at x -200, -70, 60, y 20).
DRAWER = (640 - 310, 360 + 72.5)
WHEELS = [(640 - 200, 340), (640 - 70, 340), (640 + 60, 340)]
CODE = (3, 7, 5)
WHEEL_PAUSE = 0.35  # a wheel's roll ends before the next press


def presses_script(steps):
    """Scenario lines for presses (x, y, pause after) at points from the top-left."""
    lines = []
    for x, y, pause in steps:
        lines += [f"pointer {x} {REFERENCE_HEIGHT - y}", "down", "up", f"wait {pause}"]
    return lines


def headless(game, scene, out, name, lines):
    """Runs a scenario on the headless runner; its screenshots land in `out`."""
    script = os.path.join(out, name + ".scenario")
    with open(script, "w") as f:
        f.write("\n".join(lines) + "\n")
    data = os.path.join(out, name + "-data")
    os.makedirs(data)
    run_checked([game, "--headless", "--script", script, "--scene", scene, "--out", out, "--data-dir", data],
                f"the headless run of {name}", 60)


def frame(out, name):
    return read_png(os.path.join(out, name + ".png"))


def must_differ(a, b, what):
    if a.worst_cells(b, 1)[0][0] <= 30:
        raise Failure(f"the headless frames do not show {what}; nothing to look for in the window")


def click(display, point):
    env = dict(os.environ, DISPLAY=display)
    x, y = point
    subprocess.run(["xdotool", "mousemove", str(round(x)), str(round(y))], env=env, check=True, timeout=5)
    time.sleep(0.1)
    # Down and up at once, as a quick tap: both may come in one frame.
    subprocess.run(["xdotool", "click", "1"], env=env, check=True, timeout=5)


class Window:
    """The game in a window on its own display, started in a room."""

    def __init__(self, args, out, name, room):
        self.out = os.path.join(out, name)
        os.makedirs(self.out)
        home = os.path.join(self.out, "home")
        os.makedirs(home)
        self.log_path = os.path.join(self.out, "game.log")
        self.xlog = open(os.path.join(self.out, "xvfb.log"), "wb")
        self.glog = open(self.log_path, "wb")
        self.server = Xvfb(1280, REFERENCE_HEIGHT, self.xlog)
        self.game = start_in_room(args.game, args.content, self.out, home, self.server.display, self.glog, room, False)

    def shows(self, reference, what, timeout=STEP_TIMEOUT):
        try:
            seconds, _ = wait_for_title(self.game, self.server.display, reference, timeout, self.out, self.log_path)
        except Failure as e:
            raise Failure(f"{what}: {e}") from None
        print(f"{what}: shown after {seconds:.2f} s")

    def still_shows(self, reference, what, after=1.2):
        """The screen, `after` seconds on, still shows `reference` (an animation that follows a
        press, such as a card turning, has had its time)."""
        time.sleep(after)
        self.shows(reference, f"{what}, {after} s later", 0.5)

    def click(self, point):
        click(self.server.display, point)

    def close(self):
        stop_process(self.game, signal.SIGTERM, 3)
        self.server.stop()
        self.xlog.close()
        self.glog.close()


def cards(args, out):
    headless(args.game, args.content, out, "cards", [
        "frames 2", "goto room 4", "wait 1", "screenshot kitchen",
        *presses_script([(CARD[0], CARD[1], 1.5)]),
        "expect active zoom_container/zoom8", "screenshot opened",
        *presses_script([(CARD[0], CARD[1], 1.5)]),
        "screenshot turned"])
    kitchen, opened, turned = frame(out, "kitchen"), frame(out, "opened"), frame(out, "turned")
    must_differ(kitchen, opened, "the card table's close-up")
    must_differ(opened, turned, "a turned card")
    window = Window(args, out, "cards-window", 4)
    try:
        window.shows(kitchen, "the kitchen", TIMEOUT)
        window.click(CARD)
        window.shows(opened, "the card table's close-up with no card turned by the click that opened it")
        window.still_shows(opened, "the close-up with no card turned")
        window.click(CARD)
        window.shows(turned, "the card turned by the next click")
    finally:
        window.close()


def clue_notice(args, out):
    entry = [(DRAWER[0], DRAWER[1], 1.5)]
    for wheel, value in zip(WHEELS, CODE):
        entry += [(wheel[0], wheel[1], WHEEL_PAUSE)] * value
    headless(args.game, args.content, out, "notice", [
        "frames 2", "goto room 2", "wait 1", "screenshot study",
        *presses_script(entry),
        "wait 0.5", "expect active inventory/caption", "expect global code_arr[3] == false", "screenshot notice",
        "wait 3", "expect inactive inventory/caption", "screenshot after"])
    study, notice, after = frame(out, "study"), frame(out, "notice"), frame(out, "after")
    must_differ(notice, after, "the clue notice")
    window = Window(args, out, "notice-window", 2)
    try:
        window.shows(study, "the study", TIMEOUT)
        for x, y, pause in entry:
            window.click((x, y))
            time.sleep(pause)
        window.shows(notice, "the drawer's clue notice after 3-7-5 before the star chart was seen", 2.5)
    finally:
        window.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--content", required=True)
    args = parser.parse_args()
    out = scratch_folder(args.out, ("Xvfb", "xdotool", "import", "stream", "identify"))
    if out is None:
        return SKIP
    cards(args, out)
    clue_notice(args, out)
    return 0


if __name__ == "__main__":
    run(main)
