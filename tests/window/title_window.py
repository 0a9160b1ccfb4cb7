#!/usr/bin/env python3
"""The desktop window as a new player sees it.

Starts escape-room on a private Xvfb display with an empty data folder, waits until the
window shows the title page (the frame the headless runner draws for the same scene),
checks that start-up wrote the save file into that folder, then sends SIGTERM and expects
a clean exit with status 0.

Usage: title_window.py --game PATH --out DIR [--title-timeout S]
Exit status: 0 passed, 1 failed, 77 skipped (no Xvfb or ImageMagick on this machine).
"""

import argparse
import ctypes.util
import ctypes
import os
import select
import shutil
import signal
import subprocess
import sys
import time

SKIP = 77
POLL_SECONDS = 0.2
EXIT_TIMEOUT = 5.0
CELL = 40  # the frames are compared as the mean colours of CELL x CELL squares
TOLERANCE = 10  # per channel, out of 255: room for a scaler's rounding, not for a wrong picture
MIN_SPREAD = 24  # a frame whose squares all lie within this brightness range is blank

TITLE_SCRIPT = "# the bundled game's title page, for the window test to compare with\nwait 0.5\nscreenshot title\n"


class Failure(Exception):
    pass


def dies_with_us(sig):
    """A child set-up that has the kernel send sig to the child when this script dies, however it dies."""
    def setup():
        ctypes.CDLL(None, use_errno=True).prctl(1, int(sig))  # 1 is PR_SET_PDEATHSIG
    return setup


def tail(path, lines=30):
    try:
        with open(path, errors="replace") as f:
            text = f.read().splitlines()
    except OSError:
        return "(no output)"
    return "\n".join(text[-lines:]) or "(no output)"


def run_checked(cmd, what, timeout):
    try:
        done = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=timeout)
    except subprocess.TimeoutExpired:
        raise Failure(f"{what} took longer than {timeout} s: {' '.join(cmd)}")
    if done.returncode != 0:
        raise Failure(f"{what} failed with status {done.returncode}: {' '.join(cmd)}\n"
                      f"{done.stdout.decode(errors='replace')}{done.stderr.decode(errors='replace')}")
    return done.stdout


class Frame:
    """An RGB picture and the mean colour of each CELL x CELL square of it."""

    def __init__(self, width, height, rgb):
        if len(rgb) != width * height * 3:
            raise Failure(f"a {width}x{height} picture came with {len(rgb)} bytes")
        self.width, self.height, self.rgb = width, height, rgb
        self.cols, self.rows = width // CELL, height // CELL
        sums = [[0, 0, 0] for _ in range(self.cols * self.rows)]
        stride = width * 3
        for y in range(self.rows * CELL):
            line = rgb[y * stride:(y + 1) * stride]
            base = (y // CELL) * self.cols
            for c in range(3):
                channel = line[c::3]
                for col in range(self.cols):
                    sums[base + col][c] += sum(channel[col * CELL:(col + 1) * CELL])
        self.means = [[s / (CELL * CELL) for s in cell] for cell in sums]

    def spread(self):
        light = [0.299 * r + 0.587 * g + 0.114 * b for r, g, b in self.means]
        return max(light) - min(light)

    def worst_cells(self, other, count=5):
        """The squares whose mean colours differ most, as (difference, x, y, ours, theirs)."""
        rows = []
        for i, (a, b) in enumerate(zip(self.means, other.means)):
            diff = max(abs(p - q) for p, q in zip(a, b))
            rows.append((diff, (i % self.cols) * CELL, (i // self.cols) * CELL, a, b))
        rows.sort(key=lambda r: -r[0])
        return rows[:count]

    def save_ppm(self, path):
        with open(path, "wb") as f:
            f.write(b"P6\n%d %d\n255\n" % (self.width, self.height))
            f.write(self.rgb)


def read_png(path):
    size = run_checked(["identify", "-format", "%w %h", path], "reading the picture's size", 10).split()
    width, height = int(size[0]), int(size[1])
    rgb = run_checked(["stream", "-map", "rgb", "-storage-type", "char", path, "-"], "reading the picture", 20)
    return Frame(width, height, rgb)


def grab_root(display):
    """A screenshot of the X root window, or None when the display cannot be read yet."""
    env = dict(os.environ, DISPLAY=display)
    try:
        done = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"], stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, timeout=5, env=env)
    except subprocess.TimeoutExpired:
        return None
    data = done.stdout
    if done.returncode != 0 or not data.startswith(b"P6"):
        return None
    fields, at = [], 2
    while len(fields) < 3:  # width, height, maximum value; whitespace and comments between them
        while data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b"#":
            at = data.index(b"\n", at) + 1
            continue
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(int(data[at:end]))
        at = end
    width, height, maxval = fields
    if maxval != 255:
        raise Failure(f"the screenshot has {maxval} levels per channel, not 255")
    return Frame(width, height, data[at + 1:at + 1 + width * height * 3])


def files_in(folder):
    found = {}
    for root, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(root, name)
            with open(path, "rb") as f:
                found[os.path.relpath(path, folder)] = f.read()
    return found


def scratch_folder(out, tools, libraries=()):
    """A fresh, empty folder `out` for a window test's files, or None (said on the output)
    when a tool or library it needs is not installed: the test is then skipped."""
    missing = [tool for tool in tools if not shutil.which(tool)]
    missing += [lib for lib in libraries if not ctypes.util.find_library(lib)]
    if missing:
        print(f"skipped: {', '.join(missing)} not installed (tools/setup.sh installs them)")
        return None
    out = os.path.abspath(out)
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    return out


def headless_title(game, out):
    """The title page as the headless runner draws it, and the data folder a fresh start leaves."""
    script = os.path.join(out, "title.scenario")
    with open(script, "w") as f:
        f.write(TITLE_SCRIPT)
    data = os.path.join(out, "headless-data")
    os.makedirs(data)
    run_checked([game, "--headless", "--script", script, "--out", out, "--data-dir", data],
                "the headless run of the title page", 60)
    reference = read_png(os.path.join(out, "title.png"))
    if reference.spread() < MIN_SPREAD:
        raise Failure("the headless title page is blank itself; nothing to compare the window with")
    return reference, files_in(data)


class Xvfb:
    def __init__(self, width, height, log):
        read_end, write_end = os.pipe()
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24", "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=log, stderr=log, preexec_fn=dies_with_us(signal.SIGTERM))
        os.close(write_end)
        try:
            number = b""
            deadline = time.monotonic() + 10
            while not number.endswith(b"\n"):
                left = deadline - time.monotonic()
                if left <= 0 or not select.select([read_end], [], [], left)[0]:
                    raise Failure("Xvfb did not report a display within 10 s")
                chunk = os.read(read_end, 16)
                if not chunk:
                    raise Failure(f"Xvfb stopped before it was ready (status {self.proc.poll()})")
                number += chunk
        finally:
            os.close(read_end)
        self.display = ":" + number.decode().strip()

    def stop(self):
        stop_process(self.proc, signal.SIGTERM, 3)


def stop_process(proc, first_signal, grace):
    if proc.poll() is None:
        proc.send_signal(first_signal)
        try:
            proc.wait(grace)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


def wait_for_title(game_proc, display, reference, timeout, out, log_path):
    """Screenshots every POLL_SECONDS until one matches the reference; returns (seconds, count)."""
    start = time.monotonic()
    shots, last = 0, None
    while True:
        tick = time.monotonic()
        if game_proc.poll() is not None:
            raise Failure(f"the game exited with status {game_proc.returncode} before the title page was "
                          f"drawn; its output:\n{tail(log_path)}")
        frame = grab_root(display)
        if frame is not None:
            shots += 1
            last = frame
            if (frame.width, frame.height) != (reference.width, reference.height):
                raise Failure(f"the screen is {frame.width}x{frame.height}, the title page "
                              f"{reference.width}x{reference.height}")
            if frame.spread() >= MIN_SPREAD and frame.worst_cells(reference, 1)[0][0] <= TOLERANCE:
                return tick - start, shots
        if tick - start >= timeout:
            break
        time.sleep(max(0.0, POLL_SECONDS - (time.monotonic() - tick)))

    if last is None:
        raise Failure(f"no screenshot of display {display} could be taken in {timeout} s")
    shot = os.path.join(out, "window.ppm")
    last.save_ppm(shot)
    if last.spread() < MIN_SPREAD:
        r, g, b = last.means[0]
        raise Failure(f"after {timeout} s the window is still blank (one colour, about {r:.0f},{g:.0f},{b:.0f}); "
                      f"last screenshot: {shot}; the game's output:\n{tail(log_path)}")
    lines = [f"  square at {x},{y}: window {fmt(a)}, title page {fmt(b)} (off by {d:.0f})"
             for d, x, y, a, b in last.worst_cells(reference)]
    raise Failure(f"after {timeout} s the window does not show the title page (tolerance {TOLERANCE} per "
                  f"channel over {CELL}x{CELL} squares); worst squares:\n" + "\n".join(lines) +
                  f"\nlast screenshot: {shot}, title page: {os.path.join(out, 'title.png')}")


def fmt(colour):
    return "(" + ",".join(f"{v:.0f}" for v in colour) + ")"


def check_saved(data_dir, expected, default_data):
    stray = files_in(default_data)
    if stray:
        raise Failure(f"the game wrote into the default data folder despite --data-dir: {sorted(stray)} "
                      f"under {default_data}")
    written = files_in(data_dir)
    if not written:
        raise Failure(f"the title page is up but the data folder {data_dir} is empty: start-up wrote no save file")
    if set(written) != set(expected):
        raise Failure(f"start-up wrote {sorted(written)} into the data folder; a fresh headless start writes "
                      f"{sorted(expected)}")
    for name, data in written.items():
        if data != expected[name]:
            raise Failure(f"{name} differs from the one a fresh headless start writes "
                          f"({len(data)} bytes against {len(expected[name])})")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--title-timeout", type=float, default=10.0)
    args = parser.parse_args()

    out = scratch_folder(args.out, ("Xvfb", "import", "stream", "identify"))
    if out is None:
        return SKIP
    # HOME and the XDG folders point into the scratch folder: nothing reaches the real home,
    # and a save that ignored --data-dir would land where the check below looks.
    data_dir, home = os.path.join(out, "data"), os.path.join(out, "home")
    default_data = os.path.join(home, ".local", "share")
    os.makedirs(data_dir)
    os.makedirs(default_data)
    log_path = os.path.join(out, "game.log")

    reference, expected_files = headless_title(args.game, out)

    server = game = None
    with open(os.path.join(out, "xvfb.log"), "wb") as xlog, open(log_path, "wb") as glog:
        try:
            server = Xvfb(reference.width, reference.height, xlog)
            env = dict(os.environ, DISPLAY=server.display, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="x11",
                       HOME=home, XDG_DATA_HOME=default_data, XDG_CACHE_HOME=os.path.join(home, ".cache"),
                       XDG_CONFIG_HOME=os.path.join(home, ".config"))
            env.pop("WAYLAND_DISPLAY", None)
            game = subprocess.Popen([args.game, "--data-dir", data_dir], stdout=glog, stderr=subprocess.STDOUT,
                                    env=env, preexec_fn=dies_with_us(signal.SIGKILL))

            seconds, shots = wait_for_title(game, server.display, reference, args.title_timeout, out, log_path)
            print(f"title page in the window after {seconds:.2f} s ({shots} screenshots)")
            check_saved(data_dir, expected_files, default_data)

            asked = time.monotonic()
            game.send_signal(signal.SIGTERM)
            try:
                status = game.wait(EXIT_TIMEOUT)
            except subprocess.TimeoutExpired:
                raise Failure(f"the game did not exit within {EXIT_TIMEOUT} s of SIGTERM; its output:\n"
                              f"{tail(log_path)}")
            if status != 0:
                raise Failure(f"the game exited with status {status} after SIGTERM; its output:\n{tail(log_path)}")
            print(f"exited with status 0 {time.monotonic() - asked:.2f} s after SIGTERM")
        finally:
            if game is not None:
                stop_process(game, signal.SIGKILL, 1)
            if server is not None:
                server.stop()
    return 0


def stop_on_signal(number, _frame):
    raise Failure(f"stopped by signal {number}")


def run(main_function):
    """Runs a window test's main: its status, or 1 with the failure's message."""
    signal.signal(signal.SIGTERM, stop_on_signal)  # a CTest time-out still tears down Xvfb and the game
    try:
        sys.exit(main_function())
    except Failure as failure:
        print(f"FAILED: {failure}", file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    run(main)
