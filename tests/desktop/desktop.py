"""What the desktop tests share: the screen as Xvfb shows it, the windows the
window manager has framed, real X input through xdotool, and the dialog
templates that say where each control lies.

The screen is read from Xvfb's framebuffer file, never with XGetImage: a
freshly mapped window can read back black there while the screen shows it.
"""
import os
import re
import shutil
import struct
import subprocess
import sys
import time
import zlib

SOURCE_DIR = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
GREY = (192, 192, 192)
SKIP = 77  # CTest's skip code: no desktop to run on


class StageFailure(Exception):
    pass


def fail(text):
    raise StageFailure(text)


def check(condition, text):
    if not condition:
        fail(text)


# ---------------------------------------------------------------- the screen

class Image:
    """Pixels as rows of RGB bytes."""

    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, rgb

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.rgb[i:i + 3])

    def crop(self, x, y, w, h):
        x0, y0 = max(0, x), max(0, y)
        x1, y1 = min(self.width, x + w), min(self.height, y + h)
        rows = [self.rgb[(r * self.width + x0) * 3:(r * self.width + x1) * 3] for r in range(y0, y1)]
        return Image(max(0, x1 - x0), max(0, y1 - y0), b"".join(rows))

    def count(self, colour):
        """How many pixels have exactly this colour."""
        rgb, target, n = self.rgb, bytes(colour), 0
        for i in range(0, len(rgb), 3):
            if rgb[i:i + 3] == target:
                n += 1
        return n

    def dark(self, x, y, w, h, below=96):
        """How many pixels of a rectangle are dark enough to be ink."""
        n = 0
        for yy in range(max(0, y), min(self.height, y + h)):
            for xx in range(max(0, x), min(self.width, x + w)):
                i = (yy * self.width + xx) * 3
                if self.rgb[i] < below and self.rgb[i + 1] < below and self.rgb[i + 2] < below:
                    n += 1
        return n

    def save_png(self, path):
        raw = b"".join(b"\0" + self.rgb[r * self.width * 3:(r + 1) * self.width * 3] for r in range(self.height))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n")
            f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)))
            f.write(chunk(b"IDAT", zlib.compress(raw, 6)))
            f.write(chunk(b"IEND", b""))


def read_xwd(path):
    """Reads an xwd file (Xvfb's screen file is one, kept up to date as the
    server draws): a big-endian header of 25 words, the window name, the
    colour map, then the pixels. Only the true-colour layouts of 24 and 32
    bits a pixel are taken."""
    with open(path, "rb") as f:
        data = f.read()
    check(len(data) >= 100, f"{path}: too short for an xwd header")
    h = struct.unpack(">25I", data[:100])
    header_size, version, _fmt, depth, width, height = h[0:6]
    byte_order, bits_per_pixel, bytes_per_line = h[7], h[11], h[12]
    red_mask, green_mask, blue_mask, ncolours = h[14], h[15], h[16], h[19]
    check(version == 7, f"{path}: xwd version {version}, not 7")
    check(bits_per_pixel in (24, 32) and depth >= 24, f"{path}: {bits_per_pixel} bits a pixel is not read here")
    start = header_size + ncolours * 12
    check(len(data) >= start + bytes_per_line * height, f"{path}: the pixels are cut short")
    step = bits_per_pixel // 8
    shifts = [(m & -m).bit_length() - 1 for m in (red_mask, green_mask, blue_mask)]
    # Each colour is one byte of the pixel; which one follows from its mask
    # and the file's byte order (0 = least significant byte first).
    offsets = [s // 8 if byte_order == 0 else step - 1 - s // 8 for s in shifts]
    out = bytearray(width * height * 3)
    for y in range(height):
        row = data[start + y * bytes_per_line:start + y * bytes_per_line + width * step]
        for c, off in enumerate(offsets):
            out[c + y * width * 3:(y + 1) * width * 3:3] = row[off::step]
    return Image(width, height, bytes(out))


class Screen:
    def __init__(self, fbdir):
        self.path = os.path.join(fbdir, "Xvfb_screen0")

    def grab(self):
        return read_xwd(self.path)


# ---------------------------------------------------------------- X programs

def run(args, env=None, timeout=10):
    r = subprocess.run(args, capture_output=True, text=True, env=env, timeout=timeout)
    return r.returncode, r.stdout


def xdotool(*args):
    code, out = run(["xdotool", *map(str, args)])
    return out if code == 0 else None


def key(*names):
    """Real key presses through XTest, to whatever window has the focus."""
    for name in names:
        xdotool("key", "--delay", "40", name)
        time.sleep(0.08)


def type_text(text):
    xdotool("type", "--delay", "40", text)
    time.sleep(0.1)


def click_at(x, y, double=False):
    # No --sync: xdotool would wait for ever when the pointer is there already.
    xdotool("mousemove", x, y)
    time.sleep(0.1)
    if double:
        xdotool("click", "--repeat", "2", "--delay", "90", "1")
    else:
        xdotool("click", "1")
    time.sleep(0.15)


class Window:
    """A top-level window as the window manager shows it: the client area in
    screen pixels and the frame around it (_NET_FRAME_EXTENTS)."""

    def __init__(self, wid):
        self.wid = wid
        self.refresh()

    def refresh(self):
        code, out = run(["xwininfo", "-id", str(self.wid)])
        check(code == 0, f"window {self.wid} has gone")
        v = dict(re.findall(r"^\s*(Absolute upper-left X|Absolute upper-left Y|Width|Height|Map State):\s*(\S+)", out, re.M))
        self.x, self.y = int(v["Absolute upper-left X"]), int(v["Absolute upper-left Y"])
        self.w, self.h = int(v["Width"]), int(v["Height"])
        self.viewable = v.get("Map State") == "IsViewable"
        m = re.search(r'xwininfo: Window id: \S+ (.*)$', out, re.M)
        self.name = m.group(1).strip('"') if m and m.group(1) != "(has no name)" else ""
        code, out = run(["xprop", "-id", str(self.wid), "_NET_FRAME_EXTENTS"])
        m = re.search(r"=\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+)", out)
        self.left, self.right, self.top, self.bottom = map(int, m.groups()) if m else (0, 0, 0, 0)
        return self

    def frame(self):
        """x, y, width and height of the window with its frame."""
        return (self.x - self.left, self.y - self.top, self.w + self.left + self.right, self.h + self.top + self.bottom)

    def __repr__(self):
        return f"<{self.name!r} {self.w}x{self.h}+{self.x}+{self.y} frame {self.left},{self.right},{self.top},{self.bottom}>"


def visible_windows(name=None):
    """The top-level windows the window manager has framed and shows
    (_NET_CLIENT_LIST), whose name matches the pattern. Without a window
    manager, the mapped top-level windows of the screen."""
    code, out = run(["xprop", "-root", "_NET_CLIENT_LIST"])
    ids = re.findall(r"0x[0-9a-f]+", out) if code == 0 and "#" in out else None
    if ids is None:
        code, out = run(["xwininfo", "-root", "-children"])
        ids = re.findall(r"^\s+(0x[0-9a-f]+)", out, re.M)
    found = []
    for wid in ids:
        try:
            w = Window(int(wid, 16))
        except StageFailure:
            continue
        if w.viewable and w.w > 1 and w.h > 1 and (name is None or re.search(name, w.name)):
            found.append(w)
    return found


def wait_until(what, probe, timeout=15.0, step=0.1):
    """Polls until probe() gives something true; bounded, and says what did
    not come."""
    deadline = time.monotonic() + timeout
    while True:
        got = probe()
        if got:
            return got
        if time.monotonic() > deadline:
            fail(f"{what} did not show up within {timeout:.0f} s")
        time.sleep(step)


# ---------------------------------------------------------------- templates

def read_templates():
    """Control rows of every template, by the name of its array in resources/:
    kind, text, id, and the rectangle in dialog units."""
    rows = {}
    row = re.compile(r'(\w+)\(\s*(?:"((?:[^"\\]|\\.)*)"\s*,\s*)?(?:(IDI_\w+)\s*,\s*)?([\w+ ]+?)\s*,\s*(-?\d+)\s*,\s*(-?\d+)\s*,\s*(\d+)\s*,\s*(\d+)')
    for name in os.listdir(os.path.join(SOURCE_DIR, "resources")):
        if not name.endswith(".cpp"):
            continue
        text = open(os.path.join(SOURCE_DIR, "resources", name), encoding="utf-8").read()
        for m in re.finditer(r"ControlTemplate\s+(\w+)\[\]\s*=\s*\{(.*?)\n\};", text, re.S):
            rows[m.group(1)] = [
                {"kind": r[0], "text": r[1] or "", "id": r[3].strip(), "rect": tuple(map(int, r[4:8]))}
                for r in row.findall(m.group(2))
            ]
    return rows


def units_to_pixels(units, base, divisor):
    product = units * base
    half = divisor // 2
    return (product + half) // divisor if product >= 0 else -((-product + half) // divisor)


class Layout:
    """Where a dialog's controls lie on the screen. The base units follow
    from the client area's size in pixels and the template's size in dialog
    units, the same way the window layer turns one into the other."""

    def __init__(self, window, rows, size_units, scale=1):
        self.window, self.rows, self.scale = window, rows, scale
        cx, cy = size_units
        logical_w, logical_h = round(window.w / scale), round(window.h / scale)
        self.bw = next((b for b in range(2, 40) if units_to_pixels(cx, b, 4) == logical_w), None)
        self.bh = next((b for b in range(4, 80) if units_to_pixels(cy, b, 8) == logical_h), None)
        check(self.bw and self.bh, f"{window!r}: its size fits no base units for a {cx}x{cy} template at scale {scale}")

    def rect(self, row):
        x, y, w, h = row["rect"]
        s = self.scale
        return (self.window.x + s * units_to_pixels(x, self.bw, 4), self.window.y + s * units_to_pixels(y, self.bh, 8),
                s * units_to_pixels(w, self.bw, 4), s * units_to_pixels(h, self.bh, 8))

    def row(self, text=None, ident=None):
        for r in self.rows:
            if (text is None or r["text"] == text) and (ident is None or r["id"] == ident):
                return r
        fail(f"no control {text or ident} in the template")

    def centre(self, text=None, ident=None):
        x, y, w, h = self.rect(self.row(text, ident))
        return x + w // 2, y + h // 2

    def click(self, text=None, ident=None):
        click_at(*self.centre(text, ident))


def clipped_texts(image, layout, texts):
    """Controls whose text is cut off at their edge. A text that fits leaves
    its control's last columns (and a static's last row) free of ink; a
    clipped one runs into them. `texts` maps a control's id or template text
    to the text it shows, for the controls the program fills at run time."""
    s = layout.scale
    found = []
    for r in layout.rows:
        shown = texts.get(r["id"], texts.get(r["text"], r["text"]))
        if r["kind"] not in ("pushButton", "defPushButton", "autoRadioButton", "autoCheckBox", "leftText", "centredText") or not shown:
            continue
        x, y, w, h = layout.rect(r)
        if r["kind"] in ("pushButton", "defPushButton"):
            # Inside the button's bevel: 3 pixels in, away from its corners.
            edge = [(x + 3 * s, y + 3 * s, s * 2, h - 6 * s), (x + w - 5 * s, y + 3 * s, s * 2, h - 6 * s)]
        elif r["kind"] in ("leftText", "centredText"):
            edge = [(x + w - 2 * s, y, 2 * s, h)]
            if h >= 2 * layout.bh * s:
                # A static of several lines wraps; one that needs more lines
                # than it has runs into its last row. A one-line static's last
                # row holds the descenders.
                edge.append((x, y + h - 1 * s, w, s))
        else:
            edge = [(x + w - 2 * s, y, 2 * s, h)]
        if any(image.dark(*e) > 0 for e in edge):
            found.append(shown)
    return found


# ---------------------------------------------------------------- the program

def no_real_display():
    """Whether the test has no real display to run on, which
    scripts/test-desktop.sh gives it; says so when it has none."""
    if os.environ.get("TAVREL_DESKTOP_FBDIR") and os.environ.get("DISPLAY"):
        return False
    print("no real display: run scripts/test-desktop.sh")
    return True


def build_dir():
    return os.environ.get("TAVREL_BUILD_DIR", os.path.join(SOURCE_DIR, "build", "all"))


def scratch_profile(root, product, review=False):
    """A profile of its own in root, naming a product folder copied there."""
    for sub in ("config", "temp", "docs"):
        os.makedirs(os.path.join(root, sub), exist_ok=True)
    data = os.path.join(root, "product")
    shutil.rmtree(data, ignore_errors=True)
    shutil.copytree(product, data)
    with open(os.path.join(root, "config", "NTAVREL.INI"), "w", newline="\r\n") as f:
        f.write("[NTAVRELDIR]\n")
        f.write(f"PATH={os.path.join(SOURCE_DIR, 'data', 'help')}\n")
        f.write(f"IDXFILE={os.path.join(data, 'catalogue.cat')}\n")
        f.write(f"TEMP={os.path.join(root, 'temp')}\n")
        f.write(f"DOCIDX={os.path.join(root, 'docs', 'documents.idx')}\n")
        f.write(f"DOC={os.path.join(root, 'docs')}\n")
        if not review:
            f.write("REVIEW=0\n")  # the review of the answers has a test of its own
    return os.path.join(root, "config")


def screenshot_folder(name):
    """Where a test's screenshots go: the build folder, or with
    TAVREL_UPDATE_SCREENSHOTS=1 the committed ones in docs/screenshots."""
    if os.environ.get("TAVREL_UPDATE_SCREENSHOTS") == "1":
        return os.path.join(SOURCE_DIR, "docs", "screenshots", "desktop")
    return os.path.join(build_dir(), "desktop-screenshots", name)


def report(faults, label, shots):
    """Names every fault of a run; the exit status for the test runner."""
    if faults:
        print(f"{len(faults)} failed check(s) in the {label}:")
        for f in faults:
            print(f"  - {f}")
        return 1
    print(f"the {label} passed; screenshots in {shots}")
    return 0


def log(text):
    print(text, flush=True)
    sys.stdout.flush()


def kill_owner(window):
    """Ends the program showing a window (one the test started, such as the
    word processor the program opened), by its process id."""
    code, out = run(["xprop", "-id", str(window.wid), "_NET_WM_PID"])
    m = re.search(r"=\s*(\d+)", out)
    if m:
        try:
            os.kill(int(m.group(1)), 9)
        except OSError:
            pass
