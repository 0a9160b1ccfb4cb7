#!/usr/bin/env python3
"""A window wider than 16:9 shows the whole picture with its art carried on beside it, and
only clicks on the picture land.

Starts escape-room in a window filling a private Xvfb display of the given size (1500x600 by
default). The game must show its whole 1280x720 picture fitted into the screen (not cropped
at the top and bottom), and beside it at the sides the surround: not black, and near the
picture's edges close to their colours, darkened. The test plays the way into the first room
with real pointer clicks (xdotool) at the places the fit puts the buttons; in the hall it
clicks in the surround beside both room arrows (nothing may happen), then the right arrow at
the bottom of the screen and expects the second room, each step compared with the frame the
headless runner draws for the same clicks. The window's title must be the game's name.
With --shot, the last screen is also saved there as a PNG.

Usage: wide_window.py --game PATH --out DIR [--screen WxH] [--shot FILE] [--timeout S]
Exit status: 0 passed, 1 failed, 77 skipped (no Xvfb, xdotool or ImageMagick).
"""

import argparse
import os
import signal
import subprocess
import sys
import time

from title_window import (Failure, Frame, Xvfb, dies_with_us, fmt, grab_root, read_png, run, run_checked,
                          stop_process, tail, MIN_SPREAD, SKIP, scratch_folder)

SCREEN = (1500, 600)  # --screen changes it
REFERENCE = (1280, 720)
GAME_NAME = "The Stargazer's House"
TOLERANCE = 16  # per channel over 40x40 squares: the screen frame is scaled back to 1280x720
POLL_SECONDS = 0.2

# Where the player clicks, in reference pixels from the top-left of the picture.
PLAY = (640, 472)         # Title/Play_Page/Play
START = (640, 575)        # Title/inst/Start
RIGHT_ARROW = (1078, 662)  # inventory/right_arw, low on the screen: off it when the picture is cropped

STEPS_SCRIPT = """# the frames the wide-window test expects, drawn by the headless runner
wait 0.5
screenshot title
click Title/Play_Page/Play
wait 0.5
screenshot instructions
click Title/inst/Start
wait 0.5
screenshot hall
click inventory/right_arw
wait 0.5
screenshot study
expect global current_bg == 2
"""


def fit(screen, reference):
    """The view box (x, y, width, height, scale) of the whole picture fitted into the screen."""
    scale = min(screen[0] / reference[0], screen[1] / reference[1])
    w, h = reference[0] * scale, reference[1] * scale
    return (screen[0] - w) / 2, (screen[1] - h) / 2, w, h, scale


def to_screen(point, box):
    x, y, _, _, scale = box
    return round(x + point[0] * scale), round(y + point[1] * scale)


def view_of(frame, box, out):
    """The part of a screen frame inside the view box, scaled to the reference size."""
    x, y, w, h, _ = box
    raw = os.path.join(out, "screen.ppm")
    frame.save_ppm(raw)
    scaled = os.path.join(out, "view.png")
    run_checked(["convert", raw, "-crop", f"{round(w)}x{round(h)}+{round(x)}+{round(y)}", "+repage",
                 "-resize", f"{REFERENCE[0]}x{REFERENCE[1]}!", scaled], "scaling the view", 20)
    return read_png(scaled)


def patch_mean(frame, x0, x1, y0, y1):
    """The mean colour of the screen's pixels x0..x1-1, y0..y1-1 (clipped to the screen)."""
    x0, x1 = max(0, x0), min(frame.width, x1)
    y0, y1 = max(0, y0), min(frame.height, y1)
    sums, n = [0, 0, 0], 0
    for y in range(y0, y1):
        row = frame.rgb[(y * frame.width + x0) * 3:(y * frame.width + x1) * 3]
        for c in range(3):
            sums[c] += sum(row[c::3])
        n += x1 - x0
    return [v / max(1, n) for v in sums]


def surround_problem(frame, box):
    """Why the sides beside the picture do not carry its edges on, or None. The surround is
    the edge strip's colours blurred and darkened to between 0.45 and 0.75 of them, so just
    outside the picture each channel must lie near 0.45..0.75 of the strip's mean inside it."""
    x, _, w, h, _ = box
    left_edge, right_edge = int(round(x)), int(round(x + w))
    if left_edge < 16:
        return None  # no room beside the picture
    strip = 2 * max(1, round(h / 90)) - 2  # the strip carried on: two cells of a ninetieth of the height
    for row in range(20, frame.height - 20, max(1, (frame.height - 40) // 6)):
        for side, outside, inside in (("left", (left_edge - 1 - strip, left_edge - 1), (left_edge + 1, left_edge + 1 + strip)),
                                      ("right", (right_edge + 1, right_edge + 1 + strip),
                                       (right_edge - 1 - strip, right_edge - 1))):
            out = patch_mean(frame, outside[0], outside[1], row - 6, row + 6)
            edge = patch_mean(frame, inside[0], inside[1], row - 6, row + 6)
            for o, e in zip(out, edge):
                if not (0.45 * e - 18 <= o <= 0.75 * e + 18):
                    return (f"at the {side} of the picture, row {row}: {fmt(out)} beside it for {fmt(edge)} at its "
                            "edge, not its edge carried on")
            if max(edge) > 40 and max(out) < 12:
                return f"at the {side} of the picture, row {row}: black beside an edge of {fmt(edge)}"
    for side, (x0, x1) in (("left", (0, left_edge - 2)), ("right", (right_edge + 2, frame.width))):
        whole = patch_mean(frame, x0, x1, 0, frame.height)
        if max(whole) < 12:
            return f"the {side} side beside the picture is black ({fmt(whole)})"
    return None


def worst_below(view, reference, top):
    """The worst squares of the view against the reference, counting those from y = top down."""
    return [row for row in view.worst_cells(reference, len(view.means)) if row[2] >= top][:5]


def wait_for(name, reference, game, display, box, timeout, out, log_path, top=0):
    """Waits until the fitted view shows `reference` (from y = `top` down: text wraps at its
    own pixel size, so a page of text is compared below it)."""
    start = time.monotonic()
    last = None
    while time.monotonic() - start < timeout:
        if game.poll() is not None:
            raise Failure(f"the game exited with status {game.returncode} before {name}; its output:\n"
                          f"{tail(log_path)}")
        frame = grab_root(display)
        if frame is not None and (frame.width, frame.height) == SCREEN:
            view = view_of(frame, box, out)
            last = (frame, view)
            if view.spread() >= MIN_SPREAD and worst_below(view, reference, top)[0][0] <= TOLERANCE:
                problem = surround_problem(frame, box)
                if problem:
                    shot = os.path.join(out, f"{name}-window.ppm")
                    frame.save_ppm(shot)
                    raise Failure(f"{name}: {problem}; screenshot: {shot}")
                return frame
        time.sleep(POLL_SECONDS)
    if last is None:
        raise Failure(f"no {SCREEN[0]}x{SCREEN[1]} screenshot of display {display} in {timeout} s")
    shot = os.path.join(out, f"{name}-window.ppm")
    last[0].save_ppm(shot)
    lines = [f"  square at {x},{y}: window {fmt(a)}, expected {fmt(b)} (off by {d:.0f})"
             for d, x, y, a, b in worst_below(last[1], reference, top)]
    raise Failure(f"after {timeout} s the screen does not show {name} in the fitted view; worst squares:\n" +
                  "\n".join(lines) + f"\nlast screenshot: {shot}")


def click(display, point):
    env = dict(os.environ, DISPLAY=display)
    x, y = point
    subprocess.run(["xdotool", "mousemove", str(x), str(y)], env=env, check=True, timeout=5)
    time.sleep(0.15)
    subprocess.run(["xdotool", "mousedown", "1"], env=env, check=True, timeout=5)
    time.sleep(0.1)
    subprocess.run(["xdotool", "mouseup", "1"], env=env, check=True, timeout=5)


def window_title(display):
    env = dict(os.environ, DISPLAY=display)
    done = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "."], stdout=subprocess.PIPE,
                          stderr=subprocess.DEVNULL, env=env, timeout=5)
    names = []
    for wid in done.stdout.decode().split():
        got = subprocess.run(["xdotool", "getwindowname", wid], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                             env=env, timeout=5)
        names.append(got.stdout.decode().strip())
    return names


def main():
    global SCREEN
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--screen", default=f"{SCREEN[0]}x{SCREEN[1]}")
    parser.add_argument("--shot")
    parser.add_argument("--timeout", type=float, default=10.0)
    args = parser.parse_args()
    SCREEN = tuple(int(v) for v in args.screen.split("x"))

    out = scratch_folder(args.out, ("Xvfb", "xdotool", "import", "stream", "identify", "convert"))
    if out is None:
        return SKIP
    script = os.path.join(out, "steps.scenario")
    with open(script, "w") as f:
        f.write(STEPS_SCRIPT)
    run_checked([args.game, "--headless", "--script", script, "--out", out], "the headless run of the steps", 60)
    expected = {name: read_png(os.path.join(out, name + ".png")) for name in ("title", "instructions", "hall", "study")}

    box = fit(SCREEN, REFERENCE)
    home, data_dir = os.path.join(out, "home"), os.path.join(out, "data")
    os.makedirs(home)
    os.makedirs(data_dir)
    log_path = os.path.join(out, "game.log")
    server = game = None
    with open(os.path.join(out, "xvfb.log"), "wb") as xlog, open(log_path, "wb") as glog:
        try:
            server = Xvfb(SCREEN[0], SCREEN[1], xlog)
            env = dict(os.environ, DISPLAY=server.display, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="x11", HOME=home,
                       XDG_DATA_HOME=os.path.join(home, ".local", "share"))
            env.pop("WAYLAND_DISPLAY", None)
            # The headless steps' seed, so that the random box skin matches.
            command = [args.game, "--window", f"{SCREEN[0]}x{SCREEN[1]}", "--seed", "1", "--data-dir", data_dir]
            game = subprocess.Popen(command, stdout=glog, stderr=subprocess.STDOUT, env=env,
                                    preexec_fn=dies_with_us(signal.SIGKILL))
            wait_for("the title page", expected["title"], game, server.display, box, args.timeout, out, log_path)
            titles = window_title(server.display)
            if GAME_NAME not in titles:
                raise Failure(f"no window is titled {GAME_NAME!r}; the windows are titled {titles}")
            # The instructions' text wraps at its own size in the smaller view: only the part below it counts.
            for point, name, top in ((PLAY, "instructions", 440), (START, "hall", 0)):
                click(server.display, to_screen(point, box))
                wait_for(name, expected[name], game, server.display, box, args.timeout, out, log_path, top)
            # Beside the picture nothing answers: clicks there, level with both room arrows
            # and at the top corners, leave the hall as it is.
            x, y, w, h, _ = box
            beside = [(round(x / 2), round(y + RIGHT_ARROW[1] * box[4])),
                      (round(x + w + (SCREEN[0] - x - w) / 2), round(y + RIGHT_ARROW[1] * box[4])),
                      (round(x) - 3, round(y + 20)), (round(x + w) + 3, round(y + 20))]
            for point in beside:
                click(server.display, point)
            time.sleep(1.0)
            wait_for("the hall after clicks beside the picture", expected["hall"], game, server.display, box,
                     args.timeout, out, log_path)
            click(server.display, to_screen(RIGHT_ARROW, box))
            last = wait_for("study", expected["study"], game, server.display, box, args.timeout, out, log_path)
            if args.shot:
                raw = os.path.join(out, "last.ppm")
                last.save_ppm(raw)
                run_checked(["convert", raw, args.shot], "saving the screenshot", 20)
            print(f"{SCREEN[0]}x{SCREEN[1]}: the whole picture with its art carried on at the sides; clicks beside "
                  "it did nothing; the right arrow led to the study")
            game.send_signal(signal.SIGTERM)
            status = game.wait(5)
            if status != 0:
                raise Failure(f"the game exited with status {status} after SIGTERM; its output:\n{tail(log_path)}")
        finally:
            if game is not None:
                stop_process(game, signal.SIGKILL, 1)
            if server is not None:
                server.stop()
    return 0


if __name__ == "__main__":
    run(main)
