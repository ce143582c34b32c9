"""A WebSocket client just big enough to play a pupil in the live class's
tests (RFC 6455 text frames, masked as a client's must be), plain HTTP
over a socket that keeps the path exactly as given, and the wait for what
the server shows. Either goes over TLS when given `wrap`, a function from
the connected socket to its TLS socket."""
import base64
import json
import os
import socket
import struct
import time

kTimeout = 10  # seconds any one read may take


def connect(port, source="127.0.0.1", wrap=None):
    s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    s.settimeout(kTimeout)
    s.bind((source, 0))
    s.connect(("127.0.0.1", port))
    return wrap(s) if wrap else s


def read_head(s):
    data = b""
    while b"\r\n\r\n" not in data and len(data) < 65536:
        chunk = s.recv(4096)
        if not chunk:
            break
        data += chunk
    head, _, rest = data.partition(b"\r\n\r\n")
    return head.decode("latin-1"), rest


def http(port, method, path, body=b"", headers=(), source="127.0.0.1", wrap=None):
    """(status, content type, body) of one request on its own connection."""
    s = connect(port, source, wrap)
    lines = [f"{method} {path} HTTP/1.1", "Host: 127.0.0.1", "Connection: close", *headers]
    if body or method == "POST":
        lines.append(f"Content-Length: {len(body)}")
    s.sendall(("\r\n".join(lines) + "\r\n\r\n").encode() + body)
    head, rest = read_head(s)
    for _ in range(10000):
        chunk = s.recv(65536)
        if not chunk:
            break
        rest += chunk
    s.close()
    status = int(head.split(" ")[1]) if head else 0
    fields = dict(line.split(": ", 1) for line in head.split("\r\n")[1:] if ": " in line)
    return status, fields.get("Content-Type", ""), rest


class Pupil:
    def __init__(self, port, origin=None, wrap=None):
        self.s = connect(port, wrap=wrap)
        key = base64.b64encode(os.urandom(16)).decode()
        lines = ["GET /live/pupil HTTP/1.1", f"Host: 127.0.0.1:{port}", "Upgrade: websocket", "Connection: Upgrade",
                 f"Sec-WebSocket-Key: {key}", "Sec-WebSocket-Version: 13"]
        if origin:
            lines.append(f"Origin: {origin}")
        self.s.sendall(("\r\n".join(lines) + "\r\n\r\n").encode())
        head, self.pending = read_head(self.s)
        self.status = int(head.split(" ")[1]) if head else 0

    def send(self, message):
        payload = json.dumps(message, ensure_ascii=False).encode()
        mask = os.urandom(4)
        n = len(payload)
        size = bytes([0x80 | n]) if n < 126 else bytes([0xfe]) + struct.pack(">H", n) if n < 65536 else \
            bytes([0xff]) + struct.pack(">Q", n)
        masked = bytes(b ^ mask[i % 4] for i, b in enumerate(payload))
        self.s.sendall(bytes([0x81]) + size + mask + masked)

    def take(self, n):
        while len(self.pending) < n:
            chunk = self.s.recv(65536)
            if not chunk:
                raise EOFError("closed")
            self.pending += chunk
        out, self.pending = self.pending[:n], self.pending[n:]
        return out

    def receive(self):
        """The next message, or None when the server closed the WebSocket."""
        for _ in range(100):
            first, second = self.take(2)
            n = second & 0x7f
            if n == 126:
                n = struct.unpack(">H", self.take(2))[0]
            elif n == 127:
                n = struct.unpack(">Q", self.take(8))[0]
            payload = self.take(n)
            opcode = first & 0x0f
            if opcode == 0x8:
                return None
            if opcode == 0x9:  # a ping: answered, masked
                mask = os.urandom(4)
                self.s.sendall(bytes([0x8a, 0x80 | n]) + mask + bytes(b ^ mask[i % 4] for i, b in enumerate(payload)))
                continue
            if opcode == 0x1:
                return json.loads(payload.decode())
        raise RuntimeError("no message among 100 frames")

    def close(self):
        self.s.close()


def wait_until(done, deadline_s):
    """What done() gives once it gives something true, looked at again and
    again (soon at first, then less often) until the deadline; None if it
    never does."""
    deadline = time.monotonic() + deadline_s
    pause = 0.005
    while True:
        result = done()
        if result or time.monotonic() > deadline:
            return result or None
        time.sleep(min(pause, max(0.0, deadline - time.monotonic())))
        pause = min(pause * 2, 0.1)
