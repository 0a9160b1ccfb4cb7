#!/usr/bin/env python3
"""The debug overlay and placing by hand, in a window on a private Xvfb display.

escape-room --test-mode --room 2 plays a copy of the bundled game. F1 shows the overlay (the
log says so and the top of the picture darkens under its info panel); a click on a flag of its
panel sets the flag and saves it. Dragging the study's
drawer hot spot 100 pixels to the right writes its new position into the copy's room file,
nothing else in the file changed, and the window reloads it; Ctrl+Z puts the file back byte
for byte. Dragging the collider's corner writes its size the same way, and Ctrl+Z undoes that
too. F1 again hides the overlay: the window shows room 2 as the headless runner draws it.

Usage: overlay_window.py --game PATH --out DIR --content DIR
Exit status: 0 passed, 1 failed, 77 skipped (no Xvfb, xdotool or ImageMagick on this machine).
"""

import argparse
import os
import re
import shutil
import signal
import subprocess
import time

from reload_window import headless_room2, start_in_room2, wait_for_log
from title_window import SKIP, Failure, Xvfb, grab_root, run, stop_process, tail, wait_for_title, scratch_folder

ROOM_FILE = os.path.join("rooms", "bg2.json")
TIMEOUT = 30.0  # a sanitizer build on a busy two-core machine starts slowly
# The drawer as the room file places it, under a canvas of 1280x720 reference pixels centred on
# the view: position [-310, -100], collider size [162, 49] about the offset [0, 27.5].
DRAWER = (640 - 310, 360 - (-100 + 27.5))
DRAWER_CORNER = (DRAWER[0] + 81, DRAWER[1] - 24.5)  # its top right
# The flag panel's first cell of code_arr, the fifth array (three lines of 35 cells each), at the
# bottom left: cells of 720/64 pixels, lines of 1.25 cells, names 8.5 cells wide.
CODE_ARR_0 = (107, 621)
NUMBER = r"-?[0-9]+(?:\.[0-9]+)?"


def xdo(display, *args):
    subprocess.run(["xdotool", *args], env=dict(os.environ, DISPLAY=display), check=True, timeout=5)


def drag(display, start, end, steps=8):
    xdo(display, "mousemove", str(round(start[0])), str(round(start[1])))
    time.sleep(0.2)
    xdo(display, "mousedown", "1")
    for k in range(1, steps + 1):
        x = start[0] + (end[0] - start[0]) * k / steps
        y = start[1] + (end[1] - start[1]) * k / steps
        xdo(display, "mousemove", str(round(x)), str(round(y)))
        time.sleep(0.03)
    time.sleep(0.2)
    xdo(display, "mouseup", "1")


def top_brightness(frame):
    row = frame.means[:frame.cols]  # the first row of squares
    return sum(0.299 * r + 0.587 * g + 0.114 * b for r, g, b in row) / len(row)


def wait_for(what, test, display, timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        frame = grab_root(display)
        if frame is not None and test(frame):
            return frame
        time.sleep(0.2)
    raise Failure(f"the window never showed {what} within {timeout} s")


def log_count(log_path, text):
    with open(log_path, errors="replace") as f:
        return f.read().count(text)


def wait_for_count(proc, log_path, text, count, timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if proc.poll() is not None:
            raise Failure(f"the game exited with status {proc.returncode}; its output:\n{tail(log_path)}")
        if log_count(log_path, text) >= count:
            return
        time.sleep(0.1)
    raise Failure(f"fewer than {count} log lines with {text!r} within {timeout} s; output:\n{tail(log_path)}")


def changed_numbers(before, after, old_text):
    """The numbers that replaced `old_text` in `after`, when that is the file's only change."""
    at = before.index(old_text)
    pattern = re.escape(before[:at]) + r"\[(" + NUMBER + r"), (" + NUMBER + r")\]" + \
        re.escape(before[at + len(old_text):]) + r"\Z"
    found = re.match(pattern, after, re.S)
    if not found:
        head = next((k for k, (a, b) in enumerate(zip(before, after)) if a != b), min(len(before), len(after)))
        raise Failure(f"the room file changed other than {old_text!r}: first difference at byte {head}: "
                      f"{after[max(0, head - 40):head + 40]!r}")
    return float(found.group(1)), float(found.group(2))


def near(value, expected, what):
    if abs(value - expected) > 3:
        raise Failure(f"{what} is {value}, not about {expected}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--content", required=True)
    args = parser.parse_args()
    out = scratch_folder(args.out, ("Xvfb", "xdotool", "import", "stream", "identify"))
    if out is None:
        return SKIP
    scene = os.path.join(out, "scene")
    shutil.copytree(args.content, scene)
    room_file = os.path.join(scene, ROOM_FILE)
    with open(room_file) as f:
        original = f.read()
    placed = headless_room2(args.game, scene, out, "placed")

    home = os.path.join(out, "home")
    os.makedirs(home)
    log_path = os.path.join(out, "game.log")
    server = game = None
    with open(os.path.join(out, "xvfb.log"), "wb") as xlog, open(log_path, "wb") as glog:
        try:
            server = Xvfb(placed.width, placed.height, xlog)
            d = server.display
            game = start_in_room2(args.game, scene, out, home, d, glog)
            wait_for_title(game, d, placed, TIMEOUT, out, log_path)
            plain = top_brightness(placed)

            xdo(d, "key", "F1")
            wait_for_log(game, log_path, "overlay: on", TIMEOUT)
            wait_for("the overlay's info panel", lambda f: top_brightness(f) < plain - 30, d, TIMEOUT)
            print("F1: the overlay shows")

            xdo(d, "mousemove", *map(str, CODE_ARR_0))
            time.sleep(0.2)
            xdo(d, "click", "1")
            wait_for_log(game, log_path, "overlay: code_arr[0] = true, saved", TIMEOUT)
            print("a click on the flag panel set code_arr[0] and saved it")

            drag(d, DRAWER, (DRAWER[0] + 100, DRAWER[1]))
            wait_for_log(game, log_path, "overlay: Bg2/drwr3 position [", TIMEOUT)
            with open(room_file) as f:
                moved = f.read()
            x, y = changed_numbers(original, moved, "[-310.0, -100.0]")
            near(x, -210, "the dropped x")
            near(y, -100, "the dropped y")
            wait_for_count(game, log_path, "reload: the scene loaded again", 1, TIMEOUT)
            print(f"dragged: the room file has the drawer at [{x:g}, {y:g}], nothing else changed; reloaded")

            xdo(d, "key", "ctrl+z")
            wait_for_log(game, log_path, "overlay: undid Bg2/drwr3 position", TIMEOUT)
            with open(room_file) as f:
                if f.read() != original:
                    raise Failure("Ctrl+Z did not put the room file back as it was")
            wait_for_count(game, log_path, "reload: the scene loaded again", 2, TIMEOUT)
            print("Ctrl+Z: the room file is as it was")

            drag(d, DRAWER_CORNER, (DRAWER_CORNER[0] + 20, DRAWER_CORNER[1] - 10))
            wait_for_log(game, log_path, "overlay: Bg2/drwr3 collider size [", TIMEOUT)
            with open(room_file) as f:
                resized = f.read()
            w, h = changed_numbers(original, resized, "[162, 49]")
            near(w, 202, "the resized width")
            near(h, 69, "the resized height")
            wait_for_count(game, log_path, "reload: the scene loaded again", 3, TIMEOUT)
            xdo(d, "key", "ctrl+z")
            wait_for_log(game, log_path, "overlay: undid Bg2/drwr3 collider size", TIMEOUT)
            with open(room_file) as f:
                if f.read() != original:
                    raise Failure("Ctrl+Z did not put the room file back after the resize")
            print(f"corner: the collider's size written as [{w:g}, {h:g}] and undone")

            wait_for_count(game, log_path, "reload: the scene loaded again", 4, TIMEOUT)
            xdo(d, "key", "F1")
            wait_for_log(game, log_path, "overlay: off", TIMEOUT)
            wait_for_title(game, d, placed, TIMEOUT, out, log_path)
            print("F1 again: room 2 as the headless runner draws it")
            if game.poll() is not None:
                raise Failure(f"the game stopped; its output:\n{tail(log_path)}")
        finally:
            if game is not None:
                stop_process(game, signal.SIGTERM, 3)
            if server is not None:
                server.stop()
    return 0


if __name__ == "__main__":
    run(main)
