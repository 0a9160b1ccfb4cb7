#!/usr/bin/env python3
"""The live reload as an author uses it, in a window on a private Xvfb display.

escape-room --test-mode --room 2 plays a copy of the bundled game. The test moves the
study's drawer hot spot in the copy's room file and waits until the window shows it moved,
still in room 2 (the frame the headless runner draws for the edited scene in room 2). It
then breaks the file: the game goes on, the problem shows at the top of the window and in
the log; mending it brings the moved drawer back in the same room.

Usage: reload_window.py --game PATH --out DIR
Exit status: 0 passed, 1 failed, 77 skipped (no Xvfb or ImageMagick on this machine).
"""

import argparse
import os
import shutil
import signal
import subprocess
import time

from title_window import (SKIP, Failure, Xvfb, dies_with_us, grab_root, read_png, run, run_checked, stop_process,
                          tail, wait_for_title, scratch_folder)

ROOM_FILE = os.path.join("rooms", "bg2.json")
PLACED = '"name": "drwr3",\n          "position": [-310.0, -100.0],'
MOVED = '"name": "drwr3",\n          "position": [-100.0, -100.0],'
BROKEN = '"name": "drwr3",,\n          "position": [-100.0, -100.0],'
TIMEOUT = 30.0  # a sanitizer build on a busy two-core machine starts slowly


def edit(path, old, new):
    with open(path) as f:
        text = f.read()
    if old not in text:
        raise Failure(f"{path} does not hold {old!r}")
    with open(path + ".new", "w") as f:  # as editors save: a new file renamed over the old one
        f.write(text.replace(old, new))
    os.replace(path + ".new", path)


def headless_room2(game, scene, out, name):
    script = os.path.join(out, name + ".scenario")
    with open(script, "w") as f:
        f.write(f"test-mode\nframes 2\ngoto room 2\nwait 0.5\nscreenshot {name}\n")
    data = os.path.join(out, name + "-data")
    os.makedirs(data)
    run_checked([game, "--headless", "--script", script, "--scene", scene, "--out", out, "--data-dir", data],
                "the headless run of room 2", 60)
    return read_png(os.path.join(out, name + ".png"))


def wait_for_log(proc, log_path, text, timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if proc.poll() is not None:
            raise Failure(f"the game exited with status {proc.returncode}; its output:\n{tail(log_path)}")
        with open(log_path, errors="replace") as f:
            if text in f.read():
                return
        time.sleep(0.1)
    raise Failure(f"no log line with {text!r} within {timeout} s; the game's output:\n{tail(log_path)}")


def start_in_room(game, scene, out, home, display, log, room, test_mode):
    """The window game started in room `room` on `display` (in test mode it watches its files)."""
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="x11", HOME=home,
               XDG_DATA_HOME=os.path.join(home, "share"))
    env.pop("WAYLAND_DISPLAY", None)
    return subprocess.Popen([game, "--scene", scene, *(["--test-mode"] if test_mode else []), "--room", str(room),
                             "--seed", "1", "--data-dir", os.path.join(out, "data")],
                            stdout=log, stderr=subprocess.STDOUT, env=env, preexec_fn=dies_with_us(signal.SIGKILL))


def start_in_room2(game, scene, out, home, display, log):
    """The window game in test mode (so watching its files), started in room 2 on `display`."""
    return start_in_room(game, scene, out, home, display, log, 2, True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--content", required=True)
    args = parser.parse_args()
    out = scratch_folder(args.out, ("Xvfb", "import", "stream", "identify"))
    if out is None:
        return SKIP
    scene = os.path.join(out, "scene")
    shutil.copytree(args.content, scene)
    room_file = os.path.join(scene, ROOM_FILE)
    placed = headless_room2(args.game, scene, out, "placed")
    edit(room_file, PLACED, MOVED)
    moved = headless_room2(args.game, scene, out, "moved")
    edit(room_file, MOVED, PLACED)
    if moved.worst_cells(placed, 1)[0][0] <= 10:
        raise Failure("moving the drawer changes nothing in the headless frames; nothing to look for")

    home = os.path.join(out, "home")
    os.makedirs(home)
    log_path = os.path.join(out, "game.log")
    server = game = None
    with open(os.path.join(out, "xvfb.log"), "wb") as xlog, open(log_path, "wb") as glog:
        try:
            server = Xvfb(placed.width, placed.height, xlog)
            game = start_in_room2(args.game, scene, out, home, server.display, glog)
            seconds, _ = wait_for_title(game, server.display, placed, TIMEOUT, out, log_path)
            print(f"room 2 in the window after {seconds:.2f} s")

            edit(room_file, PLACED, MOVED)
            seconds, _ = wait_for_title(game, server.display, moved, TIMEOUT, out, log_path)
            print(f"the drawer moved in room 2 {seconds:.2f} s after the save")

            edit(room_file, MOVED, BROKEN)
            with open(room_file, encoding="utf-8") as f:  # the line of the doubled comma
                broken_line = f.read().split(BROKEN)[0].count("\n") + 1
            wait_for_log(game, log_path, f"bg2.json:{broken_line}:27: syntax error", TIMEOUT)
            frame = None
            deadline = time.monotonic() + TIMEOUT
            while time.monotonic() < deadline:  # the problem panel covers the top of the picture
                frame = grab_root(server.display)
                if frame is not None and frame.worst_cells(moved, 1)[0][2] < 80:
                    break
                time.sleep(0.2)
            else:
                raise Failure("the broken file's problem is not shown at the top of the window")
            print("the problem shows in the window")

            edit(room_file, BROKEN, MOVED)
            seconds, _ = wait_for_title(game, server.display, moved, TIMEOUT, out, log_path)
            print(f"mended: room 2 with the moved drawer again after {seconds:.2f} s")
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
