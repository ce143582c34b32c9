#!/usr/bin/env python3
"""The teacher's live view end to end on 127.0.0.1: two simulated pupils
play scripts whose last press is held in a quiet tail until the teacher ends
the class. In the tail the teacher's screen of each pupil is, pixel for
pixel, the headless player's screen of the script cut there (the press just
made shows: the replay runs up to the pupil's clock, not a line behind), and
the status says found for the pupil who clicked the centre and help for the
other; the list asked for past its serial waits for the class to move on.
After the end the screen is the pupil's own recording's last screen,
and the class report in DATA/reports is the one --class makes of the
exported sessions.
usage: live_replay_e2e.py EQUIDISTANT WORK_DIR"""
import http.client
import json
import pathlib
import shutil
import struct
import subprocess
import sys
import time
import zlib

from live_e2e import check, fail, start, stop
from live_ws import wait_until

DEADLINE_S = 60  # far longer than anything here takes: only what never comes fails
# Each script's moves and presses; the last press is held until the end.
ACTIONS = {
    "found": ["300 200 200 0", "500 200 200 1", "560 200 200 0", "1500 300 311 0", "1700 300 311 1"],
    "help": ["300 100 100 0", "500 100 100 1", "560 100 100 0", "1500 500 380 0", "1700 500 380 1"],
}
TAIL_CLOSE = "600000 close"  # never reached: the teacher's end comes first


def get(port, path, timeout=20):
    """(status, headers, body) of a GET on its own connection."""
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=timeout)
    connection.request("GET", path)
    response = connection.getresponse()
    answer = response.status, dict(response.getheaders()), response.read()
    connection.close()
    return answer


def png_pixels(data):
    """(width, height, RGB bytes) of an 8-bit RGB or palette PNG, as the program writes them."""
    check(data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG")
    pos, idat, width, height, palette = 8, b"", 0, 0, None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        chunk = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", chunk[:10])
            check(depth == 8 and colour in (2, 3), f"PNG of depth {depth}, colour type {colour}")
        elif kind == b"PLTE":
            palette = [chunk[i:i + 3] for i in range(0, len(chunk), 3)]
        elif kind == b"IDAT":
            idat += chunk
        pos += 12 + length
    step = 1 if palette else 3
    raw, stride, rows, previous = zlib.decompress(idat), width * step, [], bytearray(width * step)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - step] if i >= step else 0
            up, corner = previous[i], previous[i - step] if i >= step else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                near = min((abs(p - left), 0, left), (abs(p - up), 1, up), (abs(p - corner), 2, corner))[2]
                line[i] = (line[i] + near) & 255
        rows.append(b"".join(palette[i] for i in line) if palette else bytes(line))
        previous = line
    return width, height, b"".join(rows)


def screenshot(binary, script, png):
    subprocess.run([binary, "--headless", "--input", str(script), "--screenshot", str(png)], check=True,
                   timeout=DEADLINE_S)
    return png_pixels(png.read_bytes())


def wait_for_screen(port, teacher, key, expected, what):
    """Follows the pupil's live screen, each request waiting for the next
    generation, until it is `expected` pixel for pixel."""
    deadline, after = time.monotonic() + DEADLINE_S, None
    while time.monotonic() < deadline:
        status, headers, body = get(port, f"{teacher}screen/{key}.png" + ("" if after is None else f"?after={after}"))
        check(status == 200 and headers.get("Content-Type") == "image/png", f"screen of {key}: {status}")
        if png_pixels(body) == expected:
            return
        after = int(headers["X-Generation"])
    fail(f"{what}: the teacher's screen of {key} never became the pupil's")


def wait_for_pupils(port, teacher, done, what):
    seen = []

    def listed_when_done():
        seen[:] = [json.loads(get(port, teacher + "pupils.json")[2])["pupils"]]
        return seen[0] if done(seen[0]) else None

    listed = wait_until(listed_when_done, DEADLINE_S)
    if listed is None:
        fail(f"{what}: not by the deadline ({seen})")
    return listed


def main():
    binary, work = sys.argv[1], pathlib.Path(sys.argv[2])
    shutil.rmtree(work, ignore_errors=True)
    (work / "page").mkdir(parents=True)
    (work / "page" / "index.html").write_text("<!doctype html><p>page\n")
    server, port, code, secret, _ = start(binary, work, 0)
    teacher = f"/teacher/{secret}/"
    pupils = {}
    try:
        for name, actions in ACTIONS.items():
            (work / f"{name}.txt").write_text("\n".join(actions + [TAIL_CLOSE]) + "\n")
            (work / f"{name}-mid.txt").write_text("\n".join(actions + ["5000 close"]) + "\n")
            pupils[name] = subprocess.Popen(
                [binary, "--headless", "--input", str(work / f"{name}.txt"), "--join",
                 f"http://127.0.0.1:{port}/?class={code}", "--pupil", name, "--record", str(work / f"{name}-own.txt")],
                stderr=subprocess.PIPE, text=True)
            # One after the other, so that the keys come in this order.
            wait_for_pupils(port, teacher, lambda listed, n=len(pupils): len(listed) == n, f"{name} joins")

        # The list asked for past a serial comes once the class moved on (the
        # pupils' clocks keep moving it), or, past any serial to come, after
        # its wait with the class as it is.
        serial = json.loads(get(port, teacher + "pupils.json")[2])["serial"]
        later = json.loads(get(port, f"{teacher}pupils.json?after={serial}")[2])
        check(later["serial"] > serial and len(later["pupils"]) == 2, f"the list past {serial}: {later}")
        never = json.loads(get(port, f"{teacher}pupils.json?after={2 ** 62}")[2])
        check(len(never["pupils"]) == 2, f"the list past any serial: {never}")

        # In the tail: the live screens, the statuses and the held press.
        listed = wait_for_pupils(port, teacher, lambda listed: [p["status"] for p in listed] == ["found", "help"],
                                 "found and help")
        keys = {p["name"]: p["key"] for p in listed}
        for name in ACTIONS:
            expected = screenshot(binary, work / f"{name}-mid.txt", work / f"{name}-mid.png")
            wait_for_screen(port, teacher, keys[name], expected, f"{name} in the tail")
        pointer = next(p["pointer"] for p in listed if p["name"] == "found")
        check(pointer == {"x": 300, "y": 285, "buttons": 1}, f"the pointer held at the centre: {pointer}")
        check(get(port, teacher + "screen/nobody.png")[0] == 404, "an unknown pupil's screen")
        check(get(port, f"/teacher/{'0' * 32}/screen/{keys['found']}.png")[0] == 404, "a screen with a wrong secret")

        status, headers, body = get(port, teacher + "class.png")
        check(status == 200 and png_pixels(body)[:2] == (1280, 800), f"class.png: {status}")
        status, headers, body = get(port, teacher + "join.svg")
        svg = body.decode()
        side = int(svg.split('viewBox="0 0 ', 1)[1].split(" ", 1)[0]) if "viewBox" in svg else 0
        check(status == 200 and headers.get("Content-Type") == "image/svg+xml" and (side - 8 - 17) % 4 == 0
              and side > 25 and 'fill="#000"' in svg, f"join.svg: {status} {svg[:120]}")

        # The end: every pupil's lesson ends, and the report is written.
        connection = http.client.HTTPConnection("127.0.0.1", port, timeout=DEADLINE_S)
        connection.request("POST", teacher + "end", body=b"")
        ended = json.loads(connection.getresponse().read())
        check(ended.get("ok") is True and ended["report"].startswith(teacher + "reports/"), f"end: {ended}")
        for name, process in pupils.items():
            _, errors = process.communicate(timeout=DEADLINE_S)
            check(process.returncode == 0, f"{name} ended with {process.returncode}: {errors}")
            own = screenshot(binary, work / f"{name}-own.txt", work / f"{name}-own.png")
            wait_for_screen(port, teacher, keys[name], own, f"{name} at the end")

        status, headers, body = get(port, ended["report"])
        check(status == 200 and "found" in body.decode() and "help" in body.decode(), f"the report: {status}")
        folder = work / "data" / "reports" / ended["report"].split("/")[-2]
        again = work / "again"
        subprocess.run([binary, "--class", str(again), str(folder / "sessions")], check=True, timeout=DEADLINE_S,
                       capture_output=True)
        check((again / "class.csv").read_bytes() == (folder / "class.csv").read_bytes(),
              "the report differs from --class on the exported sessions")
        stored = sorted(p.read_bytes() for p in (folder / "sessions").iterdir())
        check(stored == sorted((work / f"{name}-own.txt").read_bytes() for name in ACTIONS),
              "the report's sessions are not the pupils' own recordings")
    finally:
        for process in pupils.values():
            if process.poll() is None:
                process.kill()
        stop(server)
    print("ok")


if __name__ == "__main__":
    main()
