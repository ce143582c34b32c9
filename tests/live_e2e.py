#!/usr/bin/env python3
"""The live class end to end on 127.0.0.1: equidistant --live serves a page
folder, a pupil joins over a WebSocket, sends a real recording in chunks
with a break, a resend and a bad line, the teacher's routes answer only with
their secret and only to 127.0.0.1, and --live-export writes the recording
back byte for byte, also after the server was restarted on its folder.
usage: live_e2e.py EQUIDISTANT WORK_DIR"""
import json
import os
import pathlib
import select
import shutil
import subprocess
import sys
import time

import live_ws

kStartDeadline = 30  # seconds for the server to print its two lines


def fail(what):
    print("FAIL:", what)
    sys.exit(1)


def check(ok, what):
    if not ok:
        fail(what)


def start(binary, work, port, more=(), scheme="http"):
    """The server on WORK's data and page folders, with MORE options, once it
    printed its two lines: (process, port, class code, secret, the lines)."""
    server = subprocess.Popen([binary, "--live", "--port", str(port), "--no-browser", "--data", str(work / "data"),
                               "--page", str(work / "page"), *more], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    printed, deadline = b"", time.monotonic() + kStartDeadline
    while printed.count(b"\n") < 2 and time.monotonic() < deadline:
        ready, _, _ = select.select([server.stdout], [], [], max(0, deadline - time.monotonic()))
        chunk = os.read(server.stdout.fileno(), 4096) if ready else b""
        if not chunk:
            break
        printed += chunk
    lines = printed.decode().splitlines()[:2]
    if len(lines) < 2:
        server.kill()
        fail(f"the server printed {lines}, then: {server.stderr.read().decode()}")
    check(lines[0].startswith(f"pupils {scheme}://") and "/?class=" in lines[0], f"pupils line: {lines[0]}")
    check(lines[1].startswith("teacher http://127.0.0.1:") and lines[1].endswith("/"), f"teacher line: {lines[1]}")
    teacher = lines[1].split(" ", 1)[1]
    port = int(teacher.split(":")[2].split("/")[0])
    return server, port, lines[0].rsplit("=", 1)[1], teacher.split("/teacher/")[1].rstrip("/"), lines


def stop(server):
    server.terminate()
    try:
        server.wait(timeout=10)
    except subprocess.TimeoutExpired:
        server.kill()
        server.wait()


def main():
    binary, work = sys.argv[1], pathlib.Path(sys.argv[2])
    shutil.rmtree(work, ignore_errors=True)
    (work / "page").mkdir(parents=True)
    (work / "page" / "index.html").write_text("<!doctype html><p>page\n")
    (work / "page" / "equidistant.wasm").write_bytes(b"\0asm\1\0\0\0")
    (work / "outside.txt").write_text("not for the pupils\n")
    # What a pupil's own program records.
    (work / "script.txt").write_text("100 300 300 0\n250 310 300 1\n400 320 300 0\n900 close\n")
    subprocess.run([binary, "--headless", "--input", str(work / "script.txt"), "--record", str(work / "own.txt"),
                    "--pupil", "1組01 速水"], check=True, stdout=subprocess.DEVNULL)
    recording = (work / "own.txt").read_text()
    fingerprint = next(l.split(": ")[1] for l in recording.splitlines() if l.startswith("# fingerprint: "))
    lines = recording.splitlines(keepends=True)
    header = "".join(l for l in lines if l.startswith("#"))
    steps = [l for l in lines if not l.startswith("#")]

    server, port, code, secret, first_lines = start(binary, work, 0)
    try:
        # The page, with its types; nothing outside its folder.
        status, kind, body = live_ws.http(port, "GET", "/?class=" + code)
        check(status == 200 and kind.startswith("text/html") and body == b"<!doctype html><p>page\n", "index")
        status, kind, _ = live_ws.http(port, "GET", "/equidistant.wasm")
        check(status == 200 and kind == "application/wasm", f"wasm: {status} {kind}")
        for path in ("/../outside.txt", "/%2e%2e/outside.txt", "/..%2foutside.txt", "/page/../../outside.txt"):
            check(live_ws.http(port, "GET", path)[0] == 404, f"{path} is served")
        huge = live_ws.connect(port)
        huge.sendall(b"POST /live/pupil HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 4194304\r\n\r\n")
        check(live_ws.read_head(huge)[0].startswith("HTTP/1.1 413"), "a huge body is taken")
        huge.close()

        # Joining: a foreign page, a wrong code, then the right one.
        check(live_ws.Pupil(port, origin="http://example.test").status == 403, "a foreign origin upgrades")
        join = {"t": "join", "code": code, "pupil": "1組01 速水", "session": "run-1", "fingerprint": fingerprint,
                "version": "1.0.0"}
        pupil = live_ws.Pupil(port, origin=f"http://127.0.0.1:{port}")
        check(pupil.status == 101, f"upgrade: {pupil.status}")
        pupil.send({**join, "code": "XXXX"})
        check(pupil.receive() == {"t": "refused", "reason": "code"}, "a wrong code")
        pupil.send({**join, "fingerprint": "0" * 16})
        check(pupil.receive() == {"t": "refused", "reason": "version", "session": "run-1"}, "another version")
        pupil.send(join)
        joined = pupil.receive()
        check(joined["t"] == "joined" and joined["acked"] == 0 and len(joined["token"]) == 32, f"joined: {joined}")
        token = joined["token"]

        def append(p, offset, text):
            p.send({"t": "append", "session": "run-1", "token": token, "offset": offset, "bytes": text})
            return p.receive()

        at = len(header.encode())
        check(append(pupil, 0, header) == {"t": "ack", "session": "run-1", "offset": at}, "the header")
        check(append(pupil, at + 3, steps[0])["t"] == "resend", "a gap is stored")
        bad = "120 a b 0\n"
        check(append(pupil, at, bad) == {"t": "resend", "session": "run-1", "offset": at}, "a bad line is stored")
        # A break: the chunk is sent, its answer never read.
        pupil.send({"t": "append", "session": "run-1", "token": token, "offset": at, "bytes": steps[0]})
        pupil.close()
        pupil = live_ws.Pupil(port)
        pupil.send({**join, "token": token})
        rejoined = pupil.receive()
        check(rejoined["t"] == "joined" and rejoined["acked"] in (at, at + len(steps[0])), f"rejoined: {rejoined}")
        # Sent again from before the break: the overlap is taken as stored.
        rest = "".join(steps[:2])
        check(append(pupil, at, rest)["offset"] == at + len(rest.encode()), "the resend")
        at += len(rest.encode())
        check(append(pupil, at, bad)["t"] == "resend", "a bad line")
        check(append(pupil, at, bad) == {"t": "refused", "reason": "limit", "session": "run-1"}, "the same bad line again")
        check(pupil.receive() is None, "the connection stays open after the same bad line")

        # The teacher: with the secret, from 127.0.0.1 alone.
        teacher = f"/teacher/{secret}/"
        status, _, body = live_ws.http(port, "GET", teacher + "pupils.json")
        check(status == 200, f"pupils.json: {status}")
        listed = json.loads(body)
        check({k: listed[k] for k in ("joining", "state", "code")} == {"joining": True, "state": "resume", "code": code}
              and listed["pupilsUrl"] == first_lines[0].split(" ", 1)[1], f"the class in pupils.json: {body}")
        check([{k: p[k] for k in ("key", "name", "connected", "status", "lines", "bytes")} for p in listed["pupils"]]
              == [{"key": "p1", "name": "1組01 速水", "connected": False, "status": "offline",
                   "lines": (header + "".join(steps[:2])).count("\n"), "bytes": at}], f"pupils: {body}")
        check(live_ws.http(port, "GET", f"/teacher/{'0' * 32}/pupils.json")[0] == 404, "a wrong secret")
        check(live_ws.http(port, "GET", teacher + "pupils.json", source="127.0.0.2")[0] == 404, "another peer")
        check(live_ws.http(port, "POST", teacher + "pause", source="127.0.0.2")[0] == 404, "another peer's pause")

        pupil = live_ws.Pupil(port)
        pupil.send({**join, "token": token})
        check(pupil.receive()["acked"] == at, "rejoined after the bad line")
        check(live_ws.http(port, "POST", teacher + "pause")[0] == 200, "pause")
        check(pupil.receive() == {"t": "pause"}, "the pause reaches the pupil")
        check(live_ws.http(port, "POST", teacher + "resume")[0] == 200, "resume")
        check(pupil.receive() == {"t": "resume"}, "the resume reaches the pupil")
        check(live_ws.http(port, "POST", teacher + "close-joining")[0] == 200, "close joining")
        status, _, body = live_ws.http(port, "POST", "/live/pupil",
                                       json.dumps({**join, "session": "run-2", "pupil": "late"}).encode())
        check(json.loads(body) == [{"t": "refused", "reason": "closed", "session": "run-2"}, {"t": "resume"}],
              f"closed: {body}")
        # The POST fallback carries on the same session.
        rest = "".join(steps[2:])
        status, _, body = live_ws.http(port, "POST", "/live/pupil", json.dumps(
            {"t": "append", "session": "run-1", "token": token, "offset": at, "bytes": rest}).encode())
        check(json.loads(body)[0] == {"t": "ack", "session": "run-1", "offset": len(recording.encode())},
              f"POST append: {body}")

        # Exported while the class runs: the pupil's own recording.
        out = work / "out"
        subprocess.run([binary, "--live-export", str(work / "data"), str(out)], check=True, stderr=subprocess.DEVNULL)
        files = list(out.iterdir())
        check(len(files) == 1 and files[0].read_bytes() == recording.encode(), f"export: {files}")
        pupil.close()
    finally:
        stop(server)

    # The same folder and port again: the same class.
    server, again, _, _, lines = start(binary, work, port)
    try:
        check(lines == first_lines, f"restarted as {lines}, not {first_lines}")
        pupil = live_ws.Pupil(again)
        pupil.send({**join, "token": token})
        check(pupil.receive()["acked"] == len(recording.encode()), "rejoined after the restart")
        pupil.close()
    finally:
        stop(server)
    print("ok")


if __name__ == "__main__":
    main()
