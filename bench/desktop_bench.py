#!/usr/bin/env python3
"""The real game in a window of a virtual X server (Xvfb), measured from outside as a player's machine sees it.

Prints, each the median of five runs after a warm-up run:
  - time from the start of the process to the first non-blank frame on the screen, and to the first sample of
    the title track mixed;
  - processor time over 10 s on the title, the mode choice, in a level (Level1, notes standing in their
    windows), on a world page and on a piano at rest, in % of one core, for the game and for the X server
    that shows it; and how often the game's main thread wakes, in wakeups a second (its context switches);
  - resident memory on the title (12 s in), 5 s into a level, and 5 s into a level after 5 s on the title
    (and, with --long, after 10 minutes of a level);
  - press-to-sound: from a press injected on a note-name button to the moment the first non-silent sample of
    its answer sound is mixed, through SDL's disk audio driver, with every other sound silenced (a real
    device adds its own buffer, one mixing buffer of 512 frames: 11.6 ms).

usage: bench/desktop_bench.py [--binary build/velmo] [--assets build/assets] [--long] [--runs 5]
"""
import argparse
import ctypes
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import wave

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCREEN_W, SCREEN_H = 1024, 768  # the window opens at the room's size, so it covers the screen at (0, 0)
RATE, FRAME_BYTES = 44100, 4     # the mixer's output: 16-bit stereo
TICKS = os.sysconf("SC_CLK_TCK")
ANSWER_SOUNDS = ("sndAcierto", "sndIncorrecto")
NOTE_BUTTON_CENTRE = (101, 663)  # objDo in a level: window points are room points at this size


class X:
    """The few Xlib and XTest calls the measurements need, through ctypes."""

    class XImage(ctypes.Structure):
        _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                    ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                    ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                    ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                    ("bits_per_pixel", ctypes.c_int)]

    def __init__(self, display):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x11.XGetImage.restype = ctypes.POINTER(X.XImage)
        self.x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                       ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x11.XDestroyImage = None  # a macro in Xlib: the image is freed through XFree below
        self.x11.XFree.argtypes = [ctypes.c_void_p]
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                                   ctypes.c_ulong]
        self.xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.dpy = self.x11.XOpenDisplay(display.encode())
        if not self.dpy:
            raise RuntimeError("cannot open display " + display)
        self.root = self.x11.XDefaultRootWindow(self.dpy)

    class XShmSegmentInfo(ctypes.Structure):
        _fields_ = [("shmseg", ctypes.c_ulong), ("shmid", ctypes.c_int), ("shmaddr", ctypes.c_void_p),
                    ("readOnly", ctypes.c_int)]

    def shared_screen(self):
        """The screen's pixels through the shared-memory extension, made once: a plain XGetImage of the whole
        screen costs the server several milliseconds a look, long enough to delay the game's own requests and
        to make the look itself coarse. None when the server has no such extension."""
        if hasattr(self, "_shared"):
            return self._shared
        self._shared = None
        try:
            xext, libc = ctypes.CDLL("libXext.so.6"), ctypes.CDLL(None, use_errno=True)
        except OSError:
            return None
        xext.XShmQueryExtension.argtypes = [ctypes.c_void_p]
        if not xext.XShmQueryExtension(self.dpy):
            return None
        self.x11.XDefaultScreen.argtypes = [ctypes.c_void_p]
        self.x11.XDefaultVisual.restype = ctypes.c_void_p
        self.x11.XDefaultVisual.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x11.XDefaultDepth.argtypes = [ctypes.c_void_p, ctypes.c_int]
        xext.XShmCreateImage.restype = ctypes.POINTER(X.XImage)
        xext.XShmCreateImage.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                         ctypes.c_char_p, ctypes.POINTER(X.XShmSegmentInfo), ctypes.c_uint,
                                         ctypes.c_uint]
        xext.XShmAttach.argtypes = [ctypes.c_void_p, ctypes.POINTER(X.XShmSegmentInfo)]
        xext.XShmGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(X.XImage), ctypes.c_int,
                                      ctypes.c_int, ctypes.c_ulong]
        libc.shmget.argtypes = [ctypes.c_int, ctypes.c_size_t, ctypes.c_int]
        libc.shmat.restype = ctypes.c_void_p
        libc.shmat.argtypes = [ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
        libc.shmctl.argtypes = [ctypes.c_int, ctypes.c_int, ctypes.c_void_p]
        libc.memcmp.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_size_t]
        screen = self.x11.XDefaultScreen(self.dpy)
        info = X.XShmSegmentInfo()
        img = xext.XShmCreateImage(self.dpy, self.x11.XDefaultVisual(self.dpy, screen),
                                   self.x11.XDefaultDepth(self.dpy, screen), 2, None, ctypes.byref(info),
                                   SCREEN_W, SCREEN_H)  # ZPixmap
        if not img:
            return None
        size = img.contents.bytes_per_line * img.contents.height
        info.shmid = libc.shmget(0, size, 0o1600)  # IPC_PRIVATE, IPC_CREAT | 0600
        if info.shmid < 0:
            return None
        info.shmaddr = libc.shmat(info.shmid, None, 0)
        img.contents.data = info.shmaddr
        attached = xext.XShmAttach(self.dpy, ctypes.byref(info))
        self.x11.XSync(self.dpy, 0)
        libc.shmctl(info.shmid, 0, None)  # IPC_RMID: the segment goes when both sides let go of it
        if not attached:
            return None
        black = ctypes.create_string_buffer(size)
        self._shared = (xext, libc, img, info, black, size)  # the structures stay alive with the screen
        return self._shared

    def screen_has_ink(self):
        """True once any pixel of the screen is other than black."""
        shared = self.shared_screen()
        if shared:
            xext, libc, img, _, black, size = shared
            if not xext.XShmGetImage(self.dpy, self.root, img, 0, 0, 0x00FFFFFF):
                return False
            return libc.memcmp(img.contents.data, black, size) != 0
        img = self.x11.XGetImage(self.dpy, self.root, 0, 0, SCREEN_W, SCREEN_H, 0x00FFFFFF, 2)  # ZPixmap
        if not img:
            return False
        size = img.contents.bytes_per_line * img.contents.height
        data = ctypes.string_at(img.contents.data, size)
        self.x11.XFree(img.contents.data)
        self.x11.XFree(img)
        return data.count(0) != size

    def press(self, x, y):
        self.xtst.XTestFakeMotionEvent(self.dpy, -1, x, y, 0)
        self.xtst.XTestFakeButtonEvent(self.dpy, 1, 1, 0)
        self.x11.XSync(self.dpy, 0)

    def release(self):
        self.xtst.XTestFakeButtonEvent(self.dpy, 1, 0, 0)
        self.x11.XSync(self.dpy, 0)


class VirtualScreen:
    def __init__(self):
        self.display = None
        self.proc = None

    def __enter__(self):
        for n in range(90, 140):
            if os.path.exists("/tmp/.X11-unix/X%d" % n) or os.path.exists("/tmp/.X%d-lock" % n):
                continue
            self.display = ":%d" % n
            self.proc = subprocess.Popen(["Xvfb", self.display, "-screen", "0", "%dx%dx24" % (SCREEN_W, SCREEN_H),
                                          "-nolisten", "tcp", "-br"], stdout=subprocess.DEVNULL,
                                         stderr=subprocess.DEVNULL)
            for _ in range(100):
                if os.path.exists("/tmp/.X11-unix/X%d" % n):
                    time.sleep(0.1)
                    return self
                if self.proc.poll() is not None:
                    break
                time.sleep(0.05)
        raise RuntimeError("cannot start Xvfb")

    def __exit__(self, *exc):
        self.proc.terminate()
        self.proc.wait()


class Game:
    """velmo in a window, optionally under --control, with its processor time and memory read from /proc."""

    def __init__(self, args, display, env=None, control=False):
        self.data = tempfile.mkdtemp(prefix="velmo-bench-")
        full_env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE="/dev/null")
        full_env.update(env or {})
        cmd = [args.binary, "--data-dir", self.data] + (["--control"] if control else [])
        self.started = time.monotonic()
        self.proc = subprocess.Popen(cmd, env=full_env, stdin=subprocess.PIPE if control else subprocess.DEVNULL,
                                     stdout=subprocess.PIPE if control else subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL, text=True)

    def send(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()

    def ask(self, line):
        self.send(line)
        return json.loads(self.proc.stdout.readline())

    def cpu_ticks(self):
        with open("/proc/%d/stat" % self.proc.pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return int(fields[11]) + int(fields[12])  # utime, stime

    def rss_mib(self):
        with open("/proc/%d/status" % self.proc.pid) as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1]) / 1024.0
        return float("nan")

    def main_thread_switches(self):
        """Times the main thread went to sleep so far: each is followed by one wakeup."""
        with open("/proc/%d/task/%d/status" % (self.proc.pid, self.proc.pid)) as f:
            for line in f:
                if line.startswith("voluntary_ctxt_switches:"):
                    return int(line.split()[1])
        return 0

    def close(self):
        if self.proc.poll() is None:
            self.proc.kill()
        self.proc.wait()
        shutil.rmtree(self.data, ignore_errors=True)


def median_of(runs, measure):
    measure()  # warm-up: caches of the disk and of the fonts
    return [measure() for _ in range(runs)]


def first_frame_ms(args, screen):
    """Milliseconds from the start of the process to its first non-blank frame on the screen, and to the first
    sample of the title track mixed (-1 when none is heard within two seconds)."""
    x = X(screen.display)
    out = tempfile.mktemp(prefix="velmo-bench-sound-")
    flushes = Flushes(out)
    flushes.start()
    game = Game(args, screen.display, env={"SDL_DISKAUDIOFILE": out})
    try:
        shown = float("nan")
        while time.monotonic() - game.started < 10:
            if x.screen_has_ink():
                shown = 1000.0 * (time.monotonic() - game.started)
                break
            time.sleep(0.001)
        heard = -1.0
        while time.monotonic() - game.started < shown / 1000.0 + 2:
            loud = first_loud_byte(out, 0) if os.path.exists(out) else None
            at = flushes.time_at(loud) if loud is not None else None
            if at is not None:
                heard = 1000.0 * (at - game.started)
                break
            time.sleep(0.01)
        return shown, heard
    finally:
        flushes.done = True
        game.close()
        if os.path.exists(out):
            os.remove(out)
        while x.screen_has_ink():  # the next run starts on a black screen again
            time.sleep(0.01)


def in_room(args, screen, room, seconds, env=None):
    """A game under --control that goes to `room` and then plays it in real time for `seconds`."""
    game = Game(args, screen.display, env=env, control=True)
    if room:
        game.ask("goto " + room)
    game.send("run %d" % int(seconds * 1000))
    return game


def process_ticks(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime, stime


def at_rest(args, screen, room, warm_up=2.0, window=10.0):
    """Processor time of the game and of the X server in % of a core, and the main thread's wakeups a second."""
    game = in_room(args, screen, room, warm_up + window + 1) if room else Game(args, screen.display)
    try:
        time.sleep(warm_up)
        a, x0, w0, t0 = game.cpu_ticks(), process_ticks(screen.proc.pid), game.main_thread_switches(), time.monotonic()
        time.sleep(window)
        b, x1, w1, t1 = game.cpu_ticks(), process_ticks(screen.proc.pid), game.main_thread_switches(), time.monotonic()
        span = t1 - t0
        return 100.0 * (b - a) / TICKS / span, 100.0 * (x1 - x0) / TICKS / span, (w1 - w0) / span, game.rss_mib()
    finally:
        game.close()


def memory_at(args, screen, room, seconds):
    game = in_room(args, screen, room, seconds + 1)
    try:
        time.sleep(seconds)
        return game.rss_mib()
    finally:
        game.close()


def memory_after_title_and_level(args, screen, title_seconds=5, level_seconds=5):
    game = Game(args, screen.display, control=True)
    try:
        game.ask("run %d" % (title_seconds * 1000))
        game.ask("goto Level1")
        game.ask("run %d" % (level_seconds * 1000))
        return game.rss_mib()
    finally:
        game.close()


def silenced_assets(args, keep):
    """A copy of the baked assets' manifest in which every sound but `keep` is silence."""
    out = tempfile.mkdtemp(prefix="velmo-bench-assets-")
    silence = os.path.join(out, "silence.wav")
    with wave.open(silence, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(FRAME_BYTES * RATE // 10))
    lines = []
    with open(os.path.join(args.assets, "manifest.txt")) as f:
        for line in f:
            words = line.split()
            if len(words) >= 3 and words[0] in ("sprite", "font", "sound"):
                if not os.path.isabs(words[2]):
                    words[2] = os.path.join(os.path.abspath(args.assets), words[2])
                if words[0] == "sound" and words[1] not in keep:
                    words[2] = silence
                line = " ".join(words) + "\n"
            lines.append(line)
    with open(os.path.join(out, "manifest.txt"), "w") as f:
        f.writelines(lines)
    return out


class Flushes(threading.Thread):
    """When the disk driver's output grew: it writes through a stdio buffer, so the file grows in steps, each
    step a moment at which everything mixed so far is in the file. Between steps, time and position are
    interpolated."""

    def __init__(self, path):
        super().__init__(daemon=True)
        self.path, self.steps, self.done = path, [], False

    def run(self):
        last = -1
        while not self.done:
            # Steps start when the driver creates the file, with the device: before that no sample was mixed.
            size = os.path.getsize(self.path) if os.path.exists(self.path) else last
            if size != last:
                self.steps.append((time.monotonic(), size))
                last = size
            time.sleep(0.0002)

    def position_at(self, t):
        for (t0, p0), (t1, p1) in zip(self.steps, self.steps[1:]):
            if t0 <= t <= t1:
                return p0 + (p1 - p0) * (t - t0) / (t1 - t0)
        return None

    def time_at(self, position):
        for (t0, p0), (t1, p1) in zip(self.steps, self.steps[1:]):
            if p0 <= position <= p1:
                return t0 + (t1 - t0) * (position - p0) / (p1 - p0)
        return None


def first_loud_byte(path, start, threshold=64):
    with open(path, "rb") as f:
        f.seek(start)
        data = f.read()
    samples = memoryview(data[: len(data) // 2 * 2]).cast("h")
    for i, s in enumerate(samples):
        if abs(s) > threshold:
            return start + 2 * i
    return None


def tap_to_sound_ms(args, screen, presses):
    """Milliseconds from each press to the moment its answer sound's first sample was mixed."""
    assets = silenced_assets(args, ANSWER_SOUNDS)
    out = os.path.join(assets, "out.raw")
    game = in_room(args, screen, "Level1", 3.2 * (presses + 2) + 2,
                   env={"VELMO_ASSETS": assets, "SDL_DISKAUDIOFILE": out})
    x = X(screen.display)
    flushes = Flushes(out)
    flushes.start()
    try:
        delays = []
        time.sleep(1.5)  # the first note stands from one second on
        for _ in range(presses + 1):
            x.press(*NOTE_BUTTON_CENTRE)
            pressed = time.monotonic()
            time.sleep(0.05)
            x.release()
            time.sleep(0.4)
            at = flushes.position_at(pressed)
            loud = first_loud_byte(out, int(at) // FRAME_BYTES * FRAME_BYTES) if at is not None else None
            heard = flushes.time_at(loud) if loud is not None else None
            if heard is not None:
                delays.append(1000.0 * (heard - pressed))
            time.sleep(3.2 - 0.45)  # one press in each answer window of Level1 (3 s)
        return delays[1:]  # the first is the warm-up
    finally:
        flushes.done = True
        game.close()
        shutil.rmtree(assets, ignore_errors=True)


def fmt(values, unit):
    return "%.1f %s (runs: %s)" % (statistics.median(values), unit, ", ".join("%.1f" % v for v in values))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", default=os.path.join(ROOT, "build", "velmo"))
    parser.add_argument("--assets", default=os.path.join(ROOT, "build", "assets"))
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--long", action="store_true", help="also the memory after 10 minutes of a level")
    parser.add_argument("--only", default="", help="comma-separated: first,title,choice,level,world,piano,memory,tap,long")
    args = parser.parse_args()
    if not shutil.which("Xvfb"):
        print("desktop_bench: Xvfb is missing (Debian package xvfb)", file=sys.stderr)
        return 1
    only = set(filter(None, args.only.split(",")))
    wanted = lambda name: not only or name in only
    with VirtualScreen() as screen:
        print("desktop benchmark on Xvfb %s, %dx%d, median of %d after a warm-up" % (screen.display, SCREEN_W,
                                                                                   SCREEN_H, args.runs))
        if wanted("first"):
            results = median_of(args.runs, lambda: first_frame_ms(args, screen))
            print("first non-blank frame:      " + fmt([f for f, _ in results], "ms"))
            print("  title track heard at:     " + fmt([t for _, t in results], "ms"))
            after = [t - f for f, t in results if t >= 0]
            print("  title track after frame 1: " + (fmt(after, "ms") if after else "never heard"))
        for name, room in (("title", None), ("choice", "Seleccion"), ("level", "Level1"), ("world", "MundosSol"),
                           ("piano", "PianoSol")):
            if not wanted(name):
                continue
            results = median_of(args.runs, lambda: at_rest(args, screen, room))
            print("CPU over 10 s, %-11s " % (name + ":") + fmt([c for c, _, _, _ in results], "% of a core"))
            print("  X server:                 " + fmt([x for _, x, _, _ in results], "% of a core"))
            print("  main thread wakeups:      " + fmt([w for _, _, w, _ in results], "/s"))
            if name == "title":
                print("  RSS at 12 s:              " + fmt([m for _, _, _, m in results], "MiB"))
        if wanted("memory"):
            print("RSS at 5 s in a level:      " + fmt(median_of(args.runs, lambda: memory_at(args, screen, "Level1", 5)),
                                                    "MiB"))
            print("RSS, 5 s title + 5 s level: " + fmt(median_of(args.runs, lambda: memory_after_title_and_level(args, screen)),
                                                    "MiB"))
        if wanted("tap"):
            delays = tap_to_sound_ms(args, screen, args.runs)
            if delays:
                print("press to sound:             " + fmt(delays, "ms") + ", worst %.1f ms" % max(delays))
            else:
                print("press to sound:             no sound heard")
        if args.long or "long" in only:
            # Level1 lasts about two minutes: it is started again each minute, as a child replays it, with
            # its counters at 0 as every way into a level leaves them (else it would end at once).
            game = Game(args, screen.display, control=True)
            try:
                marks = []
                for minute in range(10):
                    game.ask("set contador 0")
                    game.ask("set marcador 0")
                    game.ask("goto Level1")
                    game.ask("run 60000")
                    marks.append(game.rss_mib())
                print("RSS in a level by minute:   " + ", ".join("%.1f" % m for m in marks) + " MiB")
            finally:
                game.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
