#!/usr/bin/env python3
"""The desktop window when the data folder cannot hold the save file.

Starts escape-room on a private Xvfb display with --data-dir naming a file. Before the game
goes on, its window must show the dialog (a light box on a dark backdrop), and the log must
say where and why. Answered with Return ("Play without saving") the game plays on and quits
with status 0 on SIGTERM; answered with Escape ("Quit") it exits at once with status 1.
The keys are sent to the game's window through Xlib (no window manager, no input tools).

Usage: no_save_dialog.py --game PATH --out DIR
Exit status: 0 passed, 1 failed, 77 skipped (no Xvfb, ImageMagick or libX11 on this machine).
"""

import argparse
import ctypes
import ctypes.util
import os
import signal
import subprocess
import sys
import time

from title_window import SKIP, Failure, Xvfb, dies_with_us, grab_root, run, stop_process, tail, scratch_folder

WINDOW_TITLE = b"Escape Room"
BOX = (247, 237, 217)  # the dialog's box, at the centre of the window
BACKDROP = (18, 15, 23)  # around it
TOLERANCE = 12
DIALOG_TIMEOUT = 15.0
EXIT_TIMEOUT = 5.0


class XKeyEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("root", ctypes.c_ulong),
                ("subwindow", ctypes.c_ulong), ("time", ctypes.c_ulong), ("x", ctypes.c_int), ("y", ctypes.c_int),
                ("x_root", ctypes.c_int), ("y_root", ctypes.c_int), ("state", ctypes.c_uint),
                ("keycode", ctypes.c_uint), ("same_screen", ctypes.c_int)]


class XEvent(ctypes.Union):
    _fields_ = [("xkey", XKeyEvent), ("pad", ctypes.c_long * 24)]


KEY_PRESS, KEY_RELEASE = 2, 3
KEY_PRESS_MASK, KEY_RELEASE_MASK = 1, 2


class X11:
    """The few Xlib calls the test needs: find a window by its name, send it a key."""

    def __init__(self, display_name):
        path = ctypes.util.find_library("X11")
        if not path:
            raise FileNotFoundError("libX11")
        x = self.x = ctypes.CDLL(path)
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                 ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                                 ctypes.POINTER(ctypes.c_uint)]
        x.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_void_p)]
        x.XFree.argtypes = [ctypes.c_void_p]
        x.XStringToKeysym.restype = ctypes.c_ulong
        x.XStringToKeysym.argtypes = [ctypes.c_char_p]
        x.XKeysymToKeycode.restype = ctypes.c_ubyte
        x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(XEvent)]
        x.XFlush.argtypes = [ctypes.c_void_p]
        x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.display = x.XOpenDisplay(display_name.encode())
        if not self.display:
            raise Failure(f"cannot open the X display {display_name}")
        self.root = x.XDefaultRootWindow(self.display)

    def close(self):
        self.x.XCloseDisplay(self.display)

    def name(self, window):
        raw = ctypes.c_void_p()
        if not self.x.XFetchName(self.display, window, ctypes.byref(raw)) or not raw.value:
            return None
        try:
            return ctypes.string_at(raw.value)
        finally:
            self.x.XFree(raw)

    def find(self, title):
        """The first window named `title`, depth first from the root; None when there is none."""
        stack = [self.root]
        while stack:
            window = stack.pop()
            if self.name(window) == title:
                return window
            root, parent = ctypes.c_ulong(), ctypes.c_ulong()
            children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
            if self.x.XQueryTree(self.display, window, ctypes.byref(root), ctypes.byref(parent),
                                 ctypes.byref(children), ctypes.byref(count)):
                stack.extend(children[i] for i in range(count.value))
                if children:
                    self.x.XFree(children)
        return None

    def key(self, window, keysym_name):
        code = self.x.XKeysymToKeycode(self.display, self.x.XStringToKeysym(keysym_name.encode()))
        for kind, mask in ((KEY_PRESS, KEY_PRESS_MASK), (KEY_RELEASE, KEY_RELEASE_MASK)):
            event = XEvent()
            event.xkey = XKeyEvent(type=kind, display=self.display, window=window, root=self.root, x=1, y=1,
                                   x_root=1, y_root=1, keycode=code, same_screen=1)
            self.x.XSendEvent(self.display, window, 0, mask, ctypes.byref(event))
        self.x.XFlush(self.display)


def pixel(frame, x, y):
    at = (y * frame.width + x) * 3
    return tuple(frame.rgb[at:at + 3])


def near(colour, expected):
    return all(abs(a - b) <= TOLERANCE for a, b in zip(colour, expected))


def dialog_shown(display):
    """A screenshot showing the dialog's box in the middle of its backdrop, or None."""
    frame = grab_root(display)
    if frame is None:
        return None
    w, h = frame.width, frame.height
    centre, corner = pixel(frame, w // 2, h // 2 + 60), pixel(frame, w // 20, h // 20)
    return frame if near(centre, BOX) and near(corner, BACKDROP) else None


def read_log(path):
    with open(path, errors="replace") as f:
        return f.read()


def wait_for(what, predicate, timeout, game, log_path):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        found = predicate()
        if found:
            return found
        if game.poll() is not None:
            raise Failure(f"the game exited with status {game.returncode} before {what}; its output:\n{tail(log_path)}")
        time.sleep(0.1)
    raise Failure(f"no {what} within {timeout} s; the game's output:\n{tail(log_path)}")


def one_answer(game_path, out, answer):
    """Runs the game with a file as its data folder and answers the dialog with `answer`."""
    folder = os.path.join(out, "not-a-folder")
    with open(folder, "w") as f:
        f.write("a file where the data folder should be\n")
    log_path = os.path.join(out, f"game-{answer}.log")
    server = game = x = None
    with open(os.path.join(out, f"xvfb-{answer}.log"), "wb") as xlog, open(log_path, "wb") as glog:
        try:
            server = Xvfb(1280, 720, xlog)
            home = os.path.join(out, "home")
            env = dict(os.environ, DISPLAY=server.display, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="x11", HOME=home,
                       XDG_DATA_HOME=os.path.join(home, ".local", "share"))
            env.pop("WAYLAND_DISPLAY", None)
            game = subprocess.Popen([game_path, "--data-dir", folder], stdout=glog, stderr=subprocess.STDOUT, env=env,
                                    preexec_fn=dies_with_us(signal.SIGKILL))
            x = X11(server.display)
            window = wait_for("game window", lambda: x.find(WINDOW_TITLE), DIALOG_TIMEOUT, game, log_path)
            frame = wait_for("dialog in the window", lambda: dialog_shown(server.display), DIALOG_TIMEOUT, game, log_path)
            frame.save_ppm(os.path.join(out, f"dialog-{answer}.ppm"))
            where = f"data folder {folder} cannot be used: {folder} is a file, not a folder; progress cannot be saved"
            if where not in read_log(log_path):
                raise Failure(f"the log does not say where and why (\"{where}\"):\n{tail(log_path)}")
            if "save file not exist" in read_log(log_path):
                raise Failure("the game started before the player answered")
            x.key(window, answer)

            if answer == "Return":
                wait_for("line \"playing on without saving\"",
                         lambda: "playing on without saving" in read_log(log_path), EXIT_TIMEOUT, game, log_path)
                time.sleep(1.0)  # a few seconds of play
                if game.poll() is not None:
                    raise Failure(f"the game exited with status {game.returncode} after the player chose to play on")
                game.send_signal(signal.SIGTERM)
                status = game.wait(EXIT_TIMEOUT)
                if status != 0:
                    raise Failure(f"status {status} after SIGTERM; the game's output:\n{tail(log_path)}")
                print("Return: the game played on without saving and exited with status 0")
            else:
                try:
                    status = game.wait(EXIT_TIMEOUT)
                except subprocess.TimeoutExpired:
                    raise Failure(f"the game did not quit within {EXIT_TIMEOUT} s of Escape; its output:\n{tail(log_path)}")
                if status != 1:
                    raise Failure(f"the game quit with status {status}, expected 1; its output:\n{tail(log_path)}")
                if "quit: the player chose not to play without saving" not in read_log(log_path):
                    raise Failure(f"the log does not say why the game quit:\n{tail(log_path)}")
                print("Escape: the game quit with status 1 without playing")
        finally:
            if x is not None:
                x.close()
            if game is not None:
                stop_process(game, signal.SIGKILL, 1)
            if server is not None:
                server.stop()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    out = scratch_folder(args.out, ("Xvfb", "import"), libraries=("X11",))
    if out is None:
        return SKIP
    for answer in ("Return", "Escape"):
        one_answer(args.game, out, answer)
    return 0


if __name__ == "__main__":
    run(main)
