"""The VNC platform that the README offers for machines without a display:
the program started with QT_QPA_PLATFORM=vnc on a free port, and a small RFB
client that reads the screen and finds the disclaimer on it."""
import os
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop as d  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def exactly(sock, n):
    data = b""
    while len(data) < n:
        chunk = sock.recv(n - len(data))
        d.check(chunk, "the VNC server closed the connection")
        data += chunk
    return data


class RfbClient:
    """Protocol 3.3 with no authentication and raw rectangles only: all a
    test needs to see the screen."""

    def __init__(self, port):
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=10)
        version = exactly(self.sock, 12)
        d.check(version.startswith(b"RFB "), f"not an RFB server: {version!r}")
        self.sock.sendall(b"RFB 003.003\n")
        security = struct.unpack(">I", exactly(self.sock, 4))[0]
        d.check(security == 1, f"the VNC server asks for security type {security}, not none")
        self.sock.sendall(b"\x01")  # shared
        self.width, self.height = struct.unpack(">HH", exactly(self.sock, 4))
        exactly(self.sock, 16)  # the server's pixel format
        exactly(self.sock, struct.unpack(">I", exactly(self.sock, 4))[0])  # its name
        # 32 bits a pixel, little-endian, true colour: blue, green, red, pad.
        self.sock.sendall(struct.pack(">B3xBBBBHHHBBB3x", 0, 32, 24, 0, 1, 255, 255, 255, 16, 8, 0))
        self.sock.sendall(struct.pack(">BxHi", 2, 1, 0))  # raw encoding only
        self.rgb = bytearray(self.width * self.height * 3)

    def update(self):
        """Asks for the whole screen and reads the rectangles that come."""
        self.sock.sendall(struct.pack(">BBHHHH", 3, 0, 0, 0, self.width, self.height))
        while True:
            kind = exactly(self.sock, 1)[0]
            if kind == 0:
                break
            if kind == 2:  # bell
                continue
            if kind == 1:  # colour map entries: not asked for with true colour
                _, count = struct.unpack(">xHH", exactly(self.sock, 5))[0:2]
                exactly(self.sock, count * 6)
                continue
            d.fail(f"unexpected RFB message {kind}")
        count = struct.unpack(">xH", exactly(self.sock, 3))[0]
        for _ in range(count):
            x, y, w, h, encoding = struct.unpack(">HHHHi", exactly(self.sock, 12))
            d.check(encoding == 0, f"the VNC server sent encoding {encoding} though only raw was offered")
            data = exactly(self.sock, w * h * 4)
            for row in range(h):
                line = data[row * w * 4:(row + 1) * w * 4]
                at = ((y + row) * self.width + x) * 3
                self.rgb[at:at + w * 3:3] = line[2::4]
                self.rgb[at + 1:at + w * 3:3] = line[1::4]
                self.rgb[at + 2:at + w * 3:3] = line[0::4]
        return d.Image(self.width, self.height, bytes(self.rgb))


def grey_box(image):
    """The bounding box of the dialog-grey pixels."""
    xs, ys = [], []
    for y in range(0, image.height, 2):
        row = image.crop(0, y, image.width, 1).rgb
        first = row.find(b"\xc0\xc0\xc0")
        while first >= 0 and first % 3:
            first = row.find(b"\xc0\xc0\xc0", first + 1)
        if first >= 0:
            last = row.rfind(b"\xc0\xc0\xc0")
            while last % 3:
                last = row.rfind(b"\xc0\xc0\xc0", 0, last)
            xs += [first // 3, last // 3]
            ys.append(y)
    return (min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1) if xs else None


def main():
    root = tempfile.mkdtemp(prefix="tavrel-vnc-")
    config = d.scratch_profile(root, os.path.join(HERE, "product"))
    port = free_port()
    env = dict(os.environ, XDG_CONFIG_HOME=config, XDG_RUNTIME_DIR=root,
               QT_QPA_PLATFORM=f"vnc:size=1024x768:port={port}")
    env.pop("DISPLAY", None)
    program = subprocess.Popen([os.path.join(d.build_dir(), "bin", "tavrel")], env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        client = d.wait_until(f"the VNC server on port {port}", lambda: connect(port), 15)
        shots = os.path.join(d.build_dir(), "desktop-screenshots")

        def disclaimer():
            image = client.update()
            box = grey_box(image)
            if not box:
                return None
            x, y, w, h = box
            inside = image.crop(x, y, w, h)
            # Drawn: grey with dark text, of the disclaimer's size in dialog
            # units (254 x 135) at some whole base units.
            fits = any(d.units_to_pixels(254, b, 4) in (w, w + 1) for b in range(2, 40)) and \
                any(d.units_to_pixels(135, b, 8) in (h - 1, h, h + 1) for b in range(4, 80))
            ink = inside.dark(0, 0, w, h)
            return (image, box) if fits and ink > 500 and inside.count(d.GREY) > w * h // 2 else None
        image, box = d.wait_until("the disclaimer on the VNC screen", disclaimer, 20, 0.3)
        image.crop(*box).save_png(os.path.join(shots, "vnc-disclaimer.png"))
        x, y, w, h = box
        d.check(abs((1024 - w) // 2 - x) <= 2 and abs((768 - h) // 2 - y) <= 2,
                f"the disclaimer, {w}x{h} at {x},{y}, is not centred on the 1024x768 VNC screen")
        print(f"the disclaimer shows on the VNC screen: {w}x{h} at {x},{y}")
        return 0
    except d.StageFailure as e:
        print(f"FAILED: {e}")
        return 1
    finally:
        program.kill()
        program.wait()
        shutil.rmtree(root, ignore_errors=True)


def connect(port):
    try:
        return RfbClient(port)
    except (OSError, d.StageFailure):
        return None


if __name__ == "__main__":
    sys.exit(main())
