#!/usr/bin/python3
"""Soak test of one program's window under random use.

Starts the program (the AddressSanitizer + UndefinedBehaviorSanitizer build)
in the X server named by DISPLAY, with its home, XDG folders and start-up
folder inside a scratch folder, and sends it random input drawn from a seed:
clicks, drags and wheel turns over the picture or canvas, the shortcuts and
other keys, menus walked with the keyboard, text typed into the focused box,
the window resized to the screen and back, the language switched, and every
box or file dialog that opens answered at random (files typed from the
scratch folder, broken ones among them, or Escape, Enter, a mnemonic, a
close).

The run fails on a crash, a sanitizer report, a hang (a _NET_WM_PING that
the window does not answer within 10 s, twice in a row) or a file changed outside the
scratch folder (tracked with fatrace when run as root). A program that closes itself normally (its Quit command) is
started again. Every action is logged with its number, so a failing run is
retold by its seed and the log's tail.

Usage: soak.py PROGRAM BINARY DATA_DIR SECONDS SEED OUT_DIR
"""

import os
import random
import select
import shutil
import signal
import subprocess
import sys
import time

from Xlib import X, display, protocol

HANG_SECONDS = 10
# Options the sanitizers read; reports go to files the watchdog looks for.
SANITIZER_OPTIONS = "halt_on_error=1:handle_abort=1:print_stacktrace=1"


class Fault(Exception):
    pass


def xdo(*args):
    """Runs xdotool; its output (window ids) as a list of lines."""
    try:
        done = subprocess.run(["xdotool", *map(str, args)], capture_output=True, text=True,
                              timeout=HANG_SECONDS)
    except subprocess.TimeoutExpired:
        raise Fault("xdotool %s got no answer from the X server in %d s" % (args, HANG_SECONDS))
    return done.stdout.split()


class Pinger:
    """Round trips through the program's event loop: the window manager's
    ping, which Qt answers by sending the message back to the root window."""

    def __init__(self):
        self.display = display.Display()
        self.root = self.display.screen().root
        # Qt sends the answer to the root with the structure-notify mask.
        self.root.change_attributes(event_mask=X.StructureNotifyMask)
        self.protocols = self.display.intern_atom("WM_PROTOCOLS")
        self.ping_atom = self.display.intern_atom("_NET_WM_PING")
        self.stamp = 0

    def close(self, window_id):
        """What a window manager's close button sends."""
        window = self.display.create_resource_object("window", window_id)
        delete = self.display.intern_atom("WM_DELETE_WINDOW")
        try:
            window.send_event(protocol.event.ClientMessage(
                window=window, client_type=self.protocols, data=(32, [delete, 0, 0, 0, 0])),
                event_mask=0)
            self.display.flush()
        except Exception:
            pass

    def ping(self, window_id):
        """Seconds until the window's program answered, or None."""
        self.stamp += 1
        window = self.display.create_resource_object("window", window_id)
        message = protocol.event.ClientMessage(
            window=window, client_type=self.protocols,
            data=(32, [self.ping_atom, self.stamp, window_id, 0, 0]))
        start = time.monotonic()
        try:
            window.send_event(message, event_mask=0)
            self.display.flush()
        except Exception:
            return 0.0  # the window went away meanwhile: nothing to wait for
        while True:
            left = start + HANG_SECONDS - time.monotonic()
            while self.display.pending_events():
                event = self.display.next_event()
                if (event.type == X.ClientMessage and event.client_type == self.protocols
                        and event.data[1][0] == self.ping_atom
                        and event.data[1][1] == self.stamp):
                    return time.monotonic() - start
            if left <= 0:
                return None
            select.select([self.display.fileno()], [], [], min(left, 0.5))


# ---- the scratch folder ---------------------------------------------------------------

VTX_DEFAULT = ["30", "0", "-0.76", "TRUE", "FALSE", "FALSE", "-2.5", "2.3", "-2.4", "2.4",
               "192", "192", "140.159999999916", "384", "384"]
LNR_DRAWING = ["1", "40", "150", "320", "150", "1", " 0.00000000000000E+0000",
               " 0.00000000000000E+0000", "0", "1", "90", "60", "150", "120",
               " 3.00000000000000E+0001", " 9.00000000000000E+0002"]


def crlf(lines):
    return "".join(line + "\r\n" for line in lines).encode()


def make_scratch(scratch, data_dir):
    """The program's world: a home, XDG folders, a start-up folder with the
    data files, and files to open, good and broken."""
    shutil.rmtree(scratch, ignore_errors=True)
    folders = {
        "HOME": "home", "XDG_CONFIG_HOME": "home/.config", "XDG_DATA_HOME": "home/.local/share",
        "XDG_STATE_HOME": "home/.local/state", "XDG_CACHE_HOME": "home/.cache",
        "XDG_RUNTIME_DIR": "runtime", "TMPDIR": "tmp",
    }
    env = {}
    for name, folder in folders.items():
        path = os.path.join(scratch, folder)
        os.makedirs(path, mode=0o700, exist_ok=True)
        env[name] = path
    shutil.copytree(data_dir, os.path.join(scratch, "app"))
    files = os.path.join(scratch, "files")
    os.makedirs(os.path.join(files, "folder.vtx"))
    fixtures = {
        "view.vtx": crlf(VTX_DEFAULT),
        "julia.vtx": crlf(["60", "1", "-0.76", "FALSE", "TRUE", "FALSE", "-1.5", "1.5", "-1.2",
                           "1.2", "-0.8", "0.156", "1", "300", "240"]),
        "truncated.vtx": crlf(VTX_DEFAULT[:6]),
        "letters.vtx": crlf(["x" * 40] * 15),
        "huge.vtx": crlf(VTX_DEFAULT[:6] + ["-1e308", "1e308", "-1e308", "1e308"] +
                         VTX_DEFAULT[10:13] + ["65535", "65535"]),
        "empty.vtx": b"",
        "binary.vtx": bytes(range(256)) * 4,
        "drawing.lnr": crlf(LNR_DRAWING),
        "truncated.lnr": crlf(LNR_DRAWING[:7]),
        "negative.lnr": crlf(["-5", "1", "2", "3"]),
        "many.lnr": crlf(["100000", "1", "2"]),
        "letters.lnr": crlf(["abc"] * 12),
        "empty.lnr": b"",
        "picture.bmp": b"BM" + bytes(60),
        "notes.txt": "příliš žluťoučký kůň\n".encode() * 20,
    }
    for name, content in fixtures.items():
        with open(os.path.join(files, name), "wb") as f:
            f.write(content)
    return env, files


# ---- files written elsewhere --------------------------------------------------------

class WriteWatch:
    """Every file the program writes, from the kernel's file access
    notifications (fatrace, which needs root); without them, the files
    changed since the start in the places a program that ignored its home
    and start-up folder would most likely write, which other processes may
    change too."""

    def __init__(self, out, program, fallback_places):
        self.trace = os.path.join(out, "writes.log")
        self.fallback_places = fallback_places
        self.started = time.time() - 1  # some file systems keep whole seconds
        self.tracer = None
        if os.geteuid() == 0 and shutil.which("fatrace"):
            if os.path.exists(self.trace):
                os.remove(self.trace)
            # Only the program's events: the rest of the machine writes a lot.
            self.tracer = subprocess.Popen(["fatrace", "--filter=W", "--command=" + program[:15],
                                            "--output=" + self.trace],
                                           stderr=open(self.trace + ".errors", "w"))
            time.sleep(0.5)  # its notifications are set up
            if self.tracer.poll() is not None:
                print("soak: fatrace could not start; looking at file times instead")
                self.tracer = None

    def stop(self):
        if self.tracer is not None and self.tracer.poll() is None:
            self.tracer.send_signal(signal.SIGINT)
            self.tracer.wait()

    def written(self, pids):
        """The files written by these processes, or since the start."""
        if self.tracer is None:
            return changed_since(self.started, self.fallback_places)
        time.sleep(0.5)
        self.stop()
        paths = []
        for line in open(self.trace, errors="replace"):
            head, _, path = line.partition(": ")
            pid = head[head.rfind("(") + 1:-1]
            if not (pid.isdigit() and int(pid) in pids) or " " not in path.strip():
                continue
            # An unlinked file's path carries " (deleted)"; a file that never
            # had one (O_TMPFILE) leaves nothing behind.
            path = path.split(None, 1)[1].rstrip("\n").removesuffix("(deleted)").rstrip()
            if path:
                paths.append(path)
        return sorted(set(paths))


def changed_since(moment, places):
    changed = []
    for place in places:
        for folder, _, names in os.walk(place):
            for name in names:
                path = os.path.join(folder, name)
                try:
                    stat = os.lstat(path)
                except OSError:
                    continue
                if max(stat.st_mtime, stat.st_ctime) > moment:
                    changed.append(path)
    return changed


# ---- the programs -------------------------------------------------------------------------

class Layout:
    """Where a program's picture or canvas lies in its window (fractions
    of the window, which may be resized), and the keys it knows."""

    def __init__(self, picture, keys, menus, language):
        self.picture = picture
        self.keys = keys
        self.menus = menus
        self.language = language


LAYOUTS = {
    "vortexa": Layout(
        picture=(0.02, 0.12, 0.62, 0.95),
        keys=["ctrl+o", "ctrl+s", "Insert", "Delete", "alt+Left", "alt+Right", "Escape",
              "Return", "Tab", "shift+Tab", "space", "Up", "Down", "F1", "F10"],
        # Both languages' menu titles.
        menus=["alt+s", "alt+t", "alt+p", "alt+n", "alt+f", "alt+c", "alt+h", "alt+e"],
        # Settings, Language, an item: Czech then English accelerators.
        language=[["alt+t", "j"], ["alt+s", "l"]]),
    "linoria": Layout(
        picture=(10 / 541, 10 / 322, 382 / 541, 310 / 322),
        keys=["ctrl+z", "ctrl+y", "ctrl+shift+z", "Escape", "Return", "Tab", "shift+Tab",
              "space", "Up", "Down", "Left", "Right", "F1"],
        menus=["alt+u", "alt+o", "alt+n", "alt+k", "alt+i", "alt+v", "alt+q", "alt+s", "alt+h"],
        # The flag, in the window's coordinates.
        language=[("click", 531, 299)]),
}


class Soak:
    def __init__(self, program, binary, data_dir, seconds, seed, out):
        self.program = program
        self.binary = os.path.abspath(binary)
        self.layout = LAYOUTS[program]
        self.seconds = seconds
        self.seed = seed
        self.rng = random.Random(seed)
        self.out = out
        self.scratch = os.path.join(out, "scratch")
        self.repository = os.path.dirname(os.path.dirname(os.path.dirname(
            os.path.abspath(__file__))))
        self.env_dirs, self.files = make_scratch(self.scratch, data_dir)
        self.log = open(os.path.join(out, "actions.log"), "w")
        self.process = None
        self.main = None
        self.size = None
        self.starts = 0
        self.pids = set()
        self.outputs = set()
        self.actions = 0
        self.pinger = Pinger()
        self.sanitizer_logs = os.path.join(out, "sanitizer")

    # -- the process

    def start(self):
        env = dict(os.environ)
        env.update(self.env_dirs)
        env.update(QT_QPA_PLATFORM="xcb", LC_ALL="C.UTF-8", LANG="C.UTF-8",
                   ASAN_OPTIONS="%s:detect_leaks=1:log_path=%s" % (SANITIZER_OPTIONS,
                                                                    self.sanitizer_logs),
                   UBSAN_OPTIONS="%s:log_path=%s" % (SANITIZER_OPTIONS, self.sanitizer_logs),
                   LSAN_OPTIONS="print_suppressions=0:suppressions=%s" % os.path.join(
                       os.path.dirname(os.path.abspath(__file__)), "lsan-suppressions.txt"))
        self.starts += 1
        self.note("start %d" % self.starts)
        output = open(os.path.join(self.out, "program-%d.log" % self.starts), "w")
        self.process = subprocess.Popen([self.binary], cwd=os.path.join(self.scratch, "app"),
                                        env=env, stdout=output, stderr=subprocess.STDOUT)
        self.pids.add(self.process.pid)
        self.outputs.add(output.name)
        deadline = time.monotonic() + 60
        self.main = None
        while time.monotonic() < deadline and self.process.poll() is None:
            windows = self.windows()
            if windows:
                self.main = windows[0]
                break
            time.sleep(0.2)
        if self.main is None:
            self.check_process()
            raise Fault("the window did not show within 60 s")
        geometry = xdo("getwindowgeometry", "--shell", self.main)
        values = dict(item.split("=") for item in geometry if "=" in item)
        self.size = (int(values.get("WIDTH", 540)), int(values.get("HEIGHT", 480)))

    def allowed(self, path):
        """The scratch folder, the program's own output and sanitizer
        reports; devices, anonymous memory files and anonymous inodes
        (which fatrace names "/") are no files."""
        return (path.startswith(self.scratch + "/") or path in self.outputs or path == "/"
                or path.startswith(self.sanitizer_logs + ".")
                or path.startswith(("/dev/", "/memfd:", "/proc/")))

    def windows(self):
        return [int(w) for w in xdo("search", "--onlyvisible", "--pid", self.process.pid)]

    def other_window_appears(self, seconds=0.4):
        """Whether a window besides the main one shows within `seconds`."""
        end = time.monotonic() + seconds
        while True:
            if any(w != self.main for w in self.windows()):
                return True
            if time.monotonic() >= end:
                return False
            time.sleep(0.05)

    def sanitizer_reports(self):
        folder = os.path.dirname(self.sanitizer_logs)
        prefix = os.path.basename(self.sanitizer_logs)
        return [os.path.join(folder, name) for name in os.listdir(folder)
                if name.startswith(prefix + ".")]

    def check_process(self):
        """Fails on a sanitizer report or a death by signal; a normal exit
        (the program's own Quit) starts it again."""
        reports = self.sanitizer_reports()
        if reports:
            try:
                self.process.wait(20)  # the report is complete once the program ends
            except subprocess.TimeoutExpired:
                pass
            raise Fault("sanitizer report: %s\n%s" % (reports[0], open(reports[0]).read()[:6000]))
        status = self.process.poll()
        if status is None:
            return
        if status != 0:
            raise Fault("the program ended with status %d" % status)
        self.note("the program closed itself")
        self.start()

    def stop(self):
        if self.process and self.process.poll() is None:
            # Closing as a user does keeps leak checking at exit.
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(20)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()

    # -- input

    def note(self, text):
        self.log.write("%d %s\n" % (self.actions, text))
        self.log.flush()

    def point(self, area=None):
        x0, y0, x1, y1 = area or (0.0, 0.0, 1.0, 1.0)
        w, h = self.size
        return (int(w * self.rng.uniform(x0, x1)), int(h * self.rng.uniform(y0, y1)))

    def move(self, window, x, y):
        xdo("mousemove", "--window", window, x, y)

    def key(self, *keys):
        xdo("key", "--clearmodifiers", "--delay", 30, *keys)

    def click(self):
        area = self.layout.picture if self.rng.random() < 0.6 else None
        x, y = self.point(area)
        button = self.rng.choice([1, 1, 1, 1, 3])
        self.note("click %d at %d,%d" % (button, x, y))
        self.move(self.main, x, y)
        xdo("click", "--repeat", self.rng.choice([1, 1, 1, 2]), button)

    def drag(self):
        (x1, y1), (x2, y2) = self.point(self.layout.picture), self.point(self.layout.picture)
        self.note("drag %d,%d to %d,%d" % (x1, y1, x2, y2))
        self.move(self.main, x1, y1)
        xdo("mousedown", 1)
        steps = self.rng.randint(1, 6)
        for i in range(1, steps + 1):
            self.move(self.main, x1 + (x2 - x1) * i // steps, y1 + (y2 - y1) * i // steps)
        if self.rng.random() < 0.1:
            xdo("click", 3)  # the right button cancels a drag under way
        xdo("mouseup", 1)

    def wheel(self):
        x, y = self.point(self.layout.picture)
        button = self.rng.choice([4, 5])
        turns = self.rng.randint(1, 5)
        self.note("wheel %d x%d at %d,%d" % (button, turns, x, y))
        self.move(self.main, x, y)
        xdo("click", "--repeat", turns, "--delay", 20, button)

    def shortcut(self):
        k = self.rng.choice(self.layout.keys)
        self.note("key %s" % k)
        self.key(k)

    def menu(self):
        keys = [self.rng.choice(self.layout.menus)]
        keys += [self.rng.choice(["Down", "Down", "Down", "Right", "Up"])
                 for _ in range(self.rng.randint(0, 5))]
        keys.append(self.rng.choice(["Return", "Return", "Return", "Escape"]))
        self.note("menu %s" % " ".join(keys))
        self.key(*keys)

    def text(self):
        x, y = self.point((0.0, 0.1, 1.0, 1.0))
        alphabet = "0123456789.,-+eE x;/\\"
        typed = "".join(self.rng.choice(alphabet) for _ in range(self.rng.randint(0, 12)))
        self.note("type %r at %d,%d" % (typed, x, y))
        self.move(self.main, x, y)
        xdo("click", 1)
        # The click may have opened a box or file dialog (a button under the
        # pointer): the text is not typed into it, where '..' or '/' and Enter
        # would take the dialog out of the scratch folder. The next action
        # answers it.
        if self.other_window_appears():
            self.note("a window opened: nothing typed")
            return
        self.key("ctrl+a")
        if typed:
            xdo("type", "--delay", 10, typed)
        self.key(self.rng.choice(["Tab", "Return", "Escape", "Up", "Down"]))

    def resize(self):
        if self.rng.random() < 0.5:
            self.note("maximise")
            xdo("windowsize", self.main, 1280, 1000)
        else:
            self.note("restore")
            xdo("windowsize", self.main, *self.size)

    def language(self):
        choice = self.rng.choice(self.layout.language)
        if choice[0] == "click":
            self.note("language flag")
            self.move(self.main, choice[1], choice[2])
            xdo("click", 1)
        else:
            keys = list(choice) + ["Down"] * self.rng.randint(0, 2) + ["Return"]
            self.note("language %s" % " ".join(keys))
            self.key(*keys)

    def close(self):
        self.note("close the window")
        self.pinger.close(self.main)

    def answer(self, box):
        """A box, dialog or menu of the program is open: answer it."""
        # Never Tab or arrows: in a file dialog they reach other folders.
        name = self.rng.choice(["file", "file", "escape", "return", "letter", "close"])
        xdo("windowfocus", box)
        if name == "close":
            self.note("close %d" % box)
            self.pinger.close(box)
        elif name == "file":
            if self.rng.random() < 0.5:
                target = self.rng.choice(sorted(os.listdir(self.files)))
            else:
                target = "new-%d.%s" % (self.rng.randint(0, 9),
                                        self.rng.choice(["vtx", "lnr", "bmp", "png", "svg", "pdf"]))
            path = os.path.join(self.files, target)
            self.note("answer %d with %s" % (box, path))
            self.key("ctrl+a")
            xdo("type", "--delay", 5, path)
            self.key("Return")
        elif name == "letter":
            k = "alt+" + self.rng.choice("anoyck")
            self.note("answer %d with %s" % (box, k))
            self.key(k)
        else:
            k = {"escape": "Escape", "return": "Return"}[name]
            self.note("answer %d with %s" % (box, k))
            self.key(k)

    # -- the run

    def act(self):
        windows = self.windows()
        others = [w for w in windows if w != self.main]
        if self.main not in windows and not others:
            time.sleep(0.2)  # closing, or the main window hidden for a moment
            return
        # Every other window is answered first: keys meant for the main window
        # would walk a file dialog out of the scratch folder (Tab to its list
        # of places, Enter), where a save is the driver's doing, not the
        # program's. A help window beside the main one is closed in time.
        if others:
            self.answer(self.rng.choice(others))
        else:
            action = self.rng.choices(
                [self.click, self.drag, self.wheel, self.shortcut, self.menu, self.text,
                 self.resize, self.language, self.close],
                weights=[20, 15, 10, 15, 12, 12, 3, 4, 1])[0]
            action()
        self.actions += 1

    def responds(self):
        """Pings the main window, else another; a ping that went unanswered
        is sent once more to a window that shows now, since the first may
        have gone away (the X server then answers with an error, not the
        program)."""
        for attempt in range(2):
            windows = self.windows()
            if self.process.poll() is not None or not windows:
                return True  # ended or closing: check_process tells
            if self.main not in windows:
                self.main = windows[0]
            if self.pinger.ping(self.main) is not None:
                return True
            self.note("ping %d unanswered" % self.main)
        return False

    def run(self):
        home = os.path.expanduser("~")
        watch = WriteWatch(self.out, self.program, [os.path.join(home, ".config"),
                                      os.path.join(home, ".local"),
                                      os.path.dirname(self.binary)])
        started = time.monotonic()
        result = "passed"
        try:
            self.start()
            while time.monotonic() - started < self.seconds:
                self.act()
                self.check_process()
                if not self.responds():
                    self.check_process()
                    # SIGABRT makes AddressSanitizer print where the program is stuck.
                    self.process.send_signal(signal.SIGABRT)
                    time.sleep(3)
                    raise Fault("hang: window %d answered no X event within %d s, twice\n%s" % (
                        self.main, HANG_SECONDS, "\n".join(open(r).read()[:6000]
                                                for r in self.sanitizer_reports())))
            self.stop()
            self.check_process_after_exit()
            changed = [path for path in watch.written(self.pids) if not self.allowed(path)]
            if changed:
                raise Fault("files changed outside the scratch folder:\n  " +
                            "\n  ".join(changed[:40]))
        except Fault as fault:
            result = "FAILED: %s" % fault
        finally:
            if self.process and self.process.poll() is None:
                self.process.kill()
                self.process.wait()
            watch.stop()
        elapsed = time.monotonic() - started
        print("soak %s: seed %d, %d actions in %.0f s (%.1f actions/s), %d start(s): %s" % (
            self.program, self.seed, self.actions, elapsed, self.actions / max(elapsed, 1e-9),
            self.starts, result), flush=True)
        if result != "passed":
            print("soak %s: the last actions (%s):" % (self.program, self.log.name))
            self.log.flush()
            print("".join(open(self.log.name).readlines()[-15:]), end="")
        return result == "passed"

    def check_process_after_exit(self):
        reports = self.sanitizer_reports()
        if reports:
            raise Fault("sanitizer report at exit: %s\n%s" % (reports[0],
                                                              open(reports[0]).read()[:6000]))


def main():
    if len(sys.argv) != 7:
        sys.exit(__doc__)
    program, binary, data_dir, seconds, seed, out = sys.argv[1:]
    out = os.path.abspath(out)  # fatrace names files by absolute paths
    os.makedirs(out, exist_ok=True)
    # Stopped from outside: end the program and the tracer on the way out.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    ok = Soak(program, binary, data_dir, float(seconds), int(seed), out).run()
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
