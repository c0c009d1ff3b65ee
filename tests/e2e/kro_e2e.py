"""End-to-end helper: runs the real game binary under a private X server.

Every scenario is a unittest test case on ``KroTestCase``::

    import unittest
    from kro_e2e import KroTestCase

    class Startup(KroTestCase):
        def test_unknown_option(self):
            result = self.run_kro("-bogus")
            self.assertEqual(result.returncode, 1)
            self.assertEqual(result.stderr, "Exception:\\nUnknown option 'bogus'\\n")

        def test_close_window(self):
            game = self.start_kro("-window")
            game.wait_window()
            game.tap("Down")                 # a plain key tap
            game.press("Return")             # keydown, ~100 ms, keyup
            game.close_window()              # WM_DELETE_WINDOW, like a window manager
            result = game.wait()
            self.assertEqual(result.returncode, 0)

    if __name__ == "__main__":
        unittest.main()

Environment (CTest sets these): KRO_BINARY (default <repo>/build/kro),
KRO_SOURCE_DIR (default: the repository holding this file), KRO_BINARY_DIR.

The X server
    ``KroTestCase`` starts one ``Xvfb -displayfd -noreset`` (screen
    1024x768x24; the server picks a free display number, and it must not
    reset when its last client leaves, or it refuses the next one for a
    moment) per test class in ``setUpClass`` and
    stops it in ``tearDownClass``; ``self.display`` is its name (":N").
    ``XServer`` can also be used on its own (``start()``, ``stop()``,
    ``.display``).

The working directory
    ``setUp`` makes a fresh scratch directory ``self.work`` for each test.
    ``self.work/data`` is a real directory holding one symbolic link per file
    of the repository's data/, so a test can replace a single data file with
    ``self.write_file("data/levels", ...)`` (the link is removed first; the
    repository's file is never touched) or remove one with
    ``self.remove_file("data/font.png")``. The game runs with ``self.work``
    as its working directory, so its user files (".kro_options",
    "highscores", "screenshot0.bmp") land there. The directory is removed
    after a passing test and kept (its path printed) after a failing one.

    ``self.path(rel)``, ``self.write_file(rel, str_or_bytes)``,
    ``self.read_file(rel)`` (bytes), ``self.read_text(rel)``,
    ``self.exists(rel)``, ``self.remove_file(rel)`` work inside ``self.work``.

Running the game
    ``self.run_kro(*args, timeout=30, env=None)`` runs the binary to its end
    and returns a ``Result`` with ``returncode``, ``stdout``, ``stderr``
    (text, decoded with surrogateescape so odd bytes survive) and
    ``peak_kb``, the run's peak resident memory in KB. A run that
    outlives the timeout is killed and fails the test with what it printed.
    SDL_AUDIODRIVER is "dummy" and DISPLAY the private server unless ``env``
    overrides them.

    ``self.start_kro(*args, env=None)`` starts it in the background and
    returns a ``Game``:
      ``wait_window(timeout=15)``   waits for the "Kro" window, returns its id
                                    (fails the test if the game exits first)
      ``press(key, hold=0.1)``      keydown, sleep ``hold`` seconds, keyup
                                    (xdotool key names: "Return", "Escape",
                                    "Up", "space", "F12", "a", ...)
      ``tap(key)``                  one quick press and release
      ``type_text(text)``           types a string
      ``close_window()``            sends WM_DELETE_WINDOW (the close button)
      ``send_signal(sig)``          e.g. signal.SIGTERM
      ``running()``                 True while the process lives
      ``wait(timeout=30)``          waits for the end, returns a ``Result``
      ``kill()``                    ends it at once (also done after each test)

Looking at the screen
    ``self.screenshot()`` grabs the whole X screen and returns an ``Image``
    (``width``, ``height``, ``pixel(x, y)`` -> (r, g, b) with (0, 0) top left,
    ``save_ppm(path)``); ``read_bmp(path)`` reads the game's own F12
    screenshots (24-bit BMP) into the same ``Image`` form.
"""

import ctypes
import ctypes.util
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE_DIR = os.environ.get("KRO_SOURCE_DIR") or os.path.dirname(os.path.dirname(HERE))
BINARY_DIR = os.environ.get("KRO_BINARY_DIR") or os.path.join(SOURCE_DIR, "build")
BINARY = os.environ.get("KRO_BINARY") or os.path.join(BINARY_DIR, "kro")


class Result:
    """What a finished run of the game left behind."""

    def __init__(self, returncode, stdout, stderr, peak_kb=None):
        self.returncode = returncode
        self.stdout = stdout
        self.stderr = stderr
        self.peak_kb = peak_kb   # the run's peak resident memory (run_kro only)

    def __repr__(self):
        return "Result(returncode=%r, stdout=%r, stderr=%r)" % (
            self.returncode, self.stdout, self.stderr)


def _decode(data):
    return data.decode("utf-8", "surrogateescape") if data is not None else ""


class XServer:
    """A private Xvfb on a display number it picks itself."""

    def __init__(self, screen="1024x768x24"):
        self.screen = screen
        self.process = None
        self.display = None

    def start(self, timeout=15):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-noreset", "-screen", "0", self.screen,
             "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + timeout
        try:
            while not number.endswith(b"\n"):
                if time.monotonic() > deadline or self.process.poll() is not None:
                    raise RuntimeError("Xvfb did not start")
                chunk = os.read(read_end, 16)
                if not chunk:
                    raise RuntimeError("Xvfb closed its display pipe")
                number += chunk
        finally:
            os.close(read_end)
        self.display = ":" + number.decode().strip()
        return self.display

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.process = None


class Image:
    """RGB pixels, row 0 at the top."""

    def __init__(self, width, height, rgb):
        self.width = width
        self.height = height
        self.rgb = rgb

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.rgb[i:i + 3])

    def save_ppm(self, path):
        with open(path, "wb") as f:
            f.write(b"P6\n%d %d\n255\n" % (self.width, self.height))
            f.write(bytes(self.rgb))


def read_bmp(path):
    """Reads an uncompressed 24-bit BMP (the game's screenshots)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:2] != b"BM":
        raise ValueError("%s is not a BMP file" % path)
    offset = int.from_bytes(data[10:14], "little")
    width = int.from_bytes(data[18:22], "little", signed=True)
    height = int.from_bytes(data[22:26], "little", signed=True)
    bits = int.from_bytes(data[28:30], "little")
    if bits != 24:
        raise ValueError("%s: %d bits per pixel, expected 24" % (path, bits))
    top_down = height < 0
    height = abs(height)
    stride = (width * 3 + 3) & ~3
    rgb = bytearray(width * height * 3)
    for row in range(height):
        src = offset + (row if top_down else height - 1 - row) * stride
        line = data[src:src + width * 3]
        out = row * width * 3
        rgb[out:out + width * 3:3] = line[2::3]
        rgb[out + 1:out + width * 3:3] = line[1::3]
        rgb[out + 2:out + width * 3:3] = line[0::3]
    return Image(width, height, rgb)


# --- Xlib through ctypes: the close button and screen grabs need no extra packages.

class _XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class _XEvent(ctypes.Union):
    _fields_ = [("xclient", _XClientMessageEvent), ("pad", ctypes.c_long * 24)]


class _XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int),
                ("xoffset", ctypes.c_int), ("format", ctypes.c_int),
                ("data", ctypes.POINTER(ctypes.c_ubyte)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int), ("red_mask", ctypes.c_ulong),
                ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong)]


_X_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
_ignore_x_error = _X_ERROR_HANDLER(lambda display, event: 0)
_xlib = None


def _x11():
    global _xlib
    if _xlib is None:
        lib = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
        lib.XOpenDisplay.restype = ctypes.c_void_p
        lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        lib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        lib.XInternAtom.restype = ctypes.c_ulong
        lib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        lib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int,
                                   ctypes.c_long, ctypes.POINTER(_XEvent)]
        lib.XFlush.argtypes = [ctypes.c_void_p]
        lib.XDefaultRootWindow.restype = ctypes.c_ulong
        lib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        lib.XGetImage.restype = ctypes.POINTER(_XImage)
        lib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                  ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        lib.XFree.argtypes = [ctypes.c_void_p]
        lib.XDisplayWidth.argtypes = [ctypes.c_void_p, ctypes.c_int]
        lib.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
        # Xlib's default handler exits the process on any error (a window
        # gone meanwhile, say); report nothing and go on instead.
        lib.XSetErrorHandler.restype = ctypes.c_void_p
        lib.XSetErrorHandler.argtypes = [_X_ERROR_HANDLER]
        lib.XSetErrorHandler(_ignore_x_error)
        _xlib = lib
    return _xlib


def _open_display(display):
    lib = _x11()
    handle = lib.XOpenDisplay(display.encode())
    if not handle:
        raise RuntimeError("cannot open X display %s" % display)
    return lib, handle


def send_wm_delete(display, window):
    """What a window manager sends when the close button is clicked."""
    lib, handle = _open_display(display)
    try:
        event = _XEvent()
        event.xclient.type = 33  # ClientMessage
        event.xclient.window = window
        event.xclient.message_type = lib.XInternAtom(handle, b"WM_PROTOCOLS", False)
        event.xclient.format = 32
        event.xclient.data[0] = lib.XInternAtom(handle, b"WM_DELETE_WINDOW", False)
        event.xclient.data[1] = 0  # CurrentTime
        lib.XSendEvent(handle, window, False, 0, ctypes.byref(event))
        lib.XFlush(handle)
    finally:
        lib.XCloseDisplay(handle)


def grab_screen(display):
    """The whole X screen as an Image."""
    lib, handle = _open_display(display)
    try:
        width = lib.XDisplayWidth(handle, 0)
        height = lib.XDisplayHeight(handle, 0)
        image = lib.XGetImage(handle, lib.XDefaultRootWindow(handle), 0, 0, width, height,
                              0xFFFFFFFF, 2)  # AllPlanes, ZPixmap
        if not image:
            raise RuntimeError("XGetImage failed")
        img = image.contents
        if img.bits_per_pixel != 32:
            raise RuntimeError("unexpected %d bits per pixel" % img.bits_per_pixel)
        raw = ctypes.string_at(img.data, img.bytes_per_line * height)
        rgb = bytearray(width * height * 3)
        for row in range(height):
            line = raw[row * img.bytes_per_line:row * img.bytes_per_line + width * 4]
            out = row * width * 3
            # ZPixmap at depth 24 on a little-endian server: B, G, R, pad.
            rgb[out:out + width * 3:3] = line[2::4]
            rgb[out + 1:out + width * 3:3] = line[1::4]
            rgb[out + 2:out + width * 3:3] = line[0::4]
        lib.XFree(img.data)
        lib.XFree(image)
        return Image(width, height, rgb)
    finally:
        lib.XCloseDisplay(handle)


class Game:
    """A game started in the background by KroTestCase.start_kro."""

    def __init__(self, case, process, restart=None):
        # restart (how to start the process again) is accepted for callers
        # that pass it; nothing restarts a game any more.
        del restart
        self.case = case
        self.process = process
        self.window = None

    def _xdotool(self, *args, check=True):
        result = subprocess.run(["xdotool"] + [str(a) for a in args], env=self.case.env(),
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=15)
        if check and result.returncode != 0:
            self.case.fail("xdotool %s failed: %s" % (" ".join(map(str, args)),
                                                     _decode(result.stderr)))
        return _decode(result.stdout)

    def running(self):
        return self.process.poll() is None

    def wait_window(self, timeout=15):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if not self.running():
                result = self.wait()
                self.case.fail("the game ended before its window appeared: %r" % result)
            found = self._xdotool("search", "--onlyvisible", "--name", "^Kro$",
                                  check=False).split()
            if found:
                self.window = int(found[-1])
                return self.window
            time.sleep(0.1)
        self.case.fail("no Kro window within %s s" % timeout)

    def _focus(self):
        if self.window is None:
            self.wait_window()
        self._xdotool("windowfocus", "--sync", self.window, check=False)

    def press(self, key, hold=0.1):
        # One xdotool run, so its start-up time does not stretch the hold
        # (a menu repeats a direction held for 0.22 s).
        self._focus()
        self._xdotool("keydown", key, "sleep", "%g" % hold, "keyup", key)

    def tap(self, key):
        self._focus()
        self._xdotool("key", key)

    def type_text(self, text):
        self._focus()
        self._xdotool("type", "--delay", "60", text)

    def close_window(self):
        # Look again: SDL may have replaced the window since it was found.
        self.window = None
        self.wait_window()
        send_wm_delete(self.case.display, self.window)

    def send_signal(self, sig):
        self.process.send_signal(sig)

    def wait(self, timeout=30):
        try:
            out, err = self.process.communicate(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            out, err = self.process.communicate()
            self.case.fail("the game did not end within %s s; stdout %r, stderr %r"
                           % (timeout, _decode(out), _decode(err)))
        return Result(self.process.returncode, _decode(out), _decode(err))

    def kill(self):
        if self.running():
            self.process.kill()
        try:
            self.process.communicate(timeout=10)
        except (subprocess.TimeoutExpired, ValueError):
            pass


class KroTestCase(unittest.TestCase):
    """Base class of the end-to-end scenarios; see the module docstring."""

    xserver = None
    display = None

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        # A missing game is a broken build: an error, not a skip.
        if not os.access(BINARY, os.X_OK):
            raise AssertionError("no game binary at %s" % BINARY)
        cls.xserver = XServer()
        cls.display = cls.xserver.start()

    @classmethod
    def tearDownClass(cls):
        if cls.xserver:
            cls.xserver.stop()
        super().tearDownClass()

    def setUp(self):
        super().setUp()
        self.work = tempfile.mkdtemp(prefix="kro-e2e-")
        data = os.path.join(self.work, "data")
        os.mkdir(data)
        source = os.path.join(SOURCE_DIR, "data")
        for name in sorted(os.listdir(source)):
            os.symlink(os.path.join(source, name), os.path.join(data, name))
        self.games = []
        self.addCleanup(self._clean_up)

    def _clean_up(self):
        for game in self.games:
            game.kill()
        outcome = getattr(self, "_outcome", None)
        failed = False
        if outcome is not None:
            result = getattr(outcome, "result", None)
            errors = getattr(result, "errors", []) + getattr(result, "failures", [])
            failed = any(test is self for test, _ in errors) or not getattr(outcome, "success", True)
        if failed:
            sys.stderr.write("kept the scratch directory %s\n" % self.work)
        else:
            shutil.rmtree(self.work, ignore_errors=True)

    # --- files in the scratch directory

    def path(self, rel):
        return os.path.join(self.work, rel)

    def write_file(self, rel, contents):
        target = self.path(rel)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        if os.path.islink(target):
            os.unlink(target)   # never write through to the repository's data
        with open(target, "wb") as f:
            f.write(contents.encode("utf-8", "surrogateescape") if isinstance(contents, str)
                    else contents)

    def read_file(self, rel):
        with open(self.path(rel), "rb") as f:
            return f.read()

    def read_text(self, rel):
        return _decode(self.read_file(rel))

    def exists(self, rel):
        return os.path.lexists(self.path(rel))

    def remove_file(self, rel):
        os.unlink(self.path(rel))

    # --- running the game

    def env(self, extra=None):
        env = dict(os.environ)
        env["DISPLAY"] = self.display
        env["SDL_AUDIODRIVER"] = "dummy"
        env.pop("XAUTHORITY", None)
        if extra:
            env.update(extra)
        return env

    def run_kro(self, *args, timeout=30, env=None):
        # Output to files and the process reaped here with wait4, which
        # gives its peak memory; a pipe could fill while nobody reads it.
        with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
            process = subprocess.Popen([BINARY] + list(args), cwd=self.work, env=self.env(env),
                                       stdin=subprocess.DEVNULL, stdout=out, stderr=err)
            deadline = time.monotonic() + timeout
            while True:
                pid, status, usage = os.wait4(process.pid, os.WNOHANG)
                if pid:
                    break
                if time.monotonic() > deadline:
                    process.kill()
                    os.wait4(process.pid, 0)
                    process.returncode = -signal.SIGKILL
                    out.seek(0)
                    err.seek(0)
                    self.fail("kro %s did not end within %s s; stdout %r, stderr %r"
                              % (" ".join(args), timeout, _decode(out.read()),
                                 _decode(err.read())))
                time.sleep(0.01)
            process.returncode = os.waitstatus_to_exitcode(status)
            out.seek(0)
            err.seek(0)
            return Result(process.returncode, _decode(out.read()), _decode(err.read()),
                          usage.ru_maxrss)

    def start_kro(self, *args, env=None):
        process = subprocess.Popen([BINARY] + list(args), cwd=self.work, env=self.env(env),
                                   stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE)
        game = Game(self, process)
        self.games.append(game)
        return game

    def screenshot(self):
        return grab_screen(self.display)
