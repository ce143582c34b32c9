#!/usr/bin/env python3
"""The live class over https on 127.0.0.1: --make-school-ca makes the CA,
--live --tls-ca serves the pupils' page and their WebSocket (wss) with a
certificate it issued from it, which Python's TLS verifies against ca.pem
for the address the pupils' URL names; the teacher's view still answers
plain http on the loopback, on the same port; a CA key that other users can
read, another CA's key and a missing certificate stop the class before any
URL is printed. --make-school-ca with no folder makes the CA in the data
folder, and --live with no --tls-ca then serves https with it.
usage: live_https_e2e.py EQUIDISTANT WORK_DIR"""
import json
import os
import pathlib
import shutil
import ssl
import stat
import subprocess
import sys
import urllib.parse

import live_ws
from live_e2e import check, start, stop

kRefusalDeadline = 30  # seconds for a refused start to end


def main():
    binary, work = sys.argv[1], pathlib.Path(sys.argv[2])
    shutil.rmtree(work, ignore_errors=True)
    # A data folder of the test's own, where the default CA is made: no other
    # test's class sees it.
    os.environ["XDG_DATA_HOME"] = str(work / "data-home")
    (work / "page").mkdir(parents=True)
    (work / "page" / "index.html").write_text("<!doctype html><p>page\n")
    ca = work / "ca"
    made = subprocess.run([binary, "--make-school-ca", str(ca)], capture_output=True, text=True)
    check(made.returncode == 0 and str(ca / "ca.pem") in made.stdout, f"--make-school-ca: {made}")
    check("PRIVATE" not in made.stdout + made.stderr, "the CA's key is printed")
    check(stat.S_IMODE(os.stat(ca / "ca.key").st_mode) == 0o600, "the CA's key is not its owner's alone")
    subprocess.run([binary, "--make-school-ca", str(work / "other")], check=True, capture_output=True)
    shutil.copy(ca / "ca.key", work / "shared.key")
    os.chmod(work / "shared.key", 0o644)

    for certificate, key, refusal in ((ca / "ca.pem", work / "shared.key", "can be read by other users"),
                                      (ca / "ca.pem", work / "other" / "ca.key", "is not the key of"),
                                      (work / "none.pem", ca / "ca.key", "cannot read the school CA's certificate")):
        refused = subprocess.run([binary, "--live", "--port", "0", "--no-browser", "--data", str(work / "data"),
                                  "--page", str(work / "page"), "--tls-ca", str(certificate), "--tls-ca-key", str(key)],
                                 capture_output=True, text=True, timeout=kRefusalDeadline,
                                 env={**os.environ, "LC_ALL": "C", "LANGUAGE": ""})
        check(refused.returncode == 1 and refusal in refused.stderr and refused.stdout == "",
              f"{certificate} {key}: {refused}")

    tls = ["--tls-ca", str(ca / "ca.pem"), "--tls-ca-key", str(ca / "ca.key")]
    server, port, code, secret, lines = start(binary, work, 0, tls, "https")
    try:
        address = urllib.parse.urlsplit(lines[0].split(" ", 1)[1]).hostname
        context = ssl.create_default_context(cafile=str(ca / "ca.pem"))
        # Connected to 127.0.0.1, verified for the address the pupils are given.
        wrap = lambda s: context.wrap_socket(s, server_hostname=address)
        status, _, body = live_ws.http(port, "GET", "/?class=" + code, wrap=wrap)
        check(status == 200 and body == b"<!doctype html><p>page\n", f"the page over https: {status}")
        check(stat.S_IMODE(os.stat(work / "data" / "tls" / "server.key").st_mode) == 0o600,
              "the class's key is not its owner's alone")

        recording = work / "own.txt"
        (work / "script.txt").write_text("100 300 300 0\n250 310 300 1\n900 close\n")
        subprocess.run([binary, "--headless", "--input", str(work / "script.txt"), "--record", str(recording),
                        "--pupil", "速水"], check=True, stdout=subprocess.DEVNULL)
        text = recording.read_text()
        fingerprint = next(l.split(": ")[1] for l in text.splitlines() if l.startswith("# fingerprint: "))
        pupil = live_ws.Pupil(port, origin=f"https://{address}:{port}", wrap=wrap)
        check(pupil.status == 101, f"the wss upgrade: {pupil.status}")
        pupil.send({"t": "join", "code": code, "pupil": "速水", "session": "run-1", "fingerprint": fingerprint,
                    "version": "1.0.0"})
        joined = pupil.receive()
        check(joined["t"] == "joined", f"joined: {joined}")
        pupil.send({"t": "append", "session": "run-1", "token": joined["token"], "offset": 0, "bytes": text})
        check(pupil.receive() == {"t": "ack", "session": "run-1", "offset": len(text.encode())}, "the append")
        pupil.close()

        # The teacher's view: plain http on the loopback, the same port.
        status, _, body = live_ws.http(port, "GET", f"/teacher/{secret}/pupils.json")
        check(status == 200 and json.loads(body)["pupilsUrl"] == lines[0].split(" ", 1)[1], f"pupils.json: {body}")
        check(json.loads(body)["pupils"][0]["bytes"] == len(text.encode()), f"the pupil's bytes: {body}")
        kept = (work / "data" / "tls" / "server.pem").read_bytes()
    finally:
        stop(server)
    # Started again on the same folder: the same certificate.
    server, *_ = start(binary, work, port, tls, "https")
    stop(server)
    check((work / "data" / "tls" / "server.pem").read_bytes() == kept, "the certificate is issued again")

    # The CA made in the default place serves the class with no --tls-ca.
    server, *_ = start(binary, work, 0, [], "http")
    stop(server)
    made = subprocess.run([binary, "--make-school-ca"], capture_output=True, text=True)
    default_ca = work / "data-home" / "equidistant" / "school-ca"
    check(made.returncode == 0 and str(default_ca / "ca.pem") in made.stdout, f"--make-school-ca alone: {made}")
    check(stat.S_IMODE(os.stat(default_ca / "ca.key").st_mode) == 0o600, "the default CA's key is not its owner's")
    shutil.rmtree(work / "data")
    server, port, code, _, lines = start(binary, work, 0, [], "https")
    try:
        address = urllib.parse.urlsplit(lines[0].split(" ", 1)[1]).hostname
        context = ssl.create_default_context(cafile=str(default_ca / "ca.pem"))
        wrap = lambda s: context.wrap_socket(s, server_hostname=address)
        status, _, _ = live_ws.http(port, "GET", "/?class=" + code, wrap=wrap)
        check(status == 200, f"the page over https with the default CA: {status}")
    finally:
        stop(server)
    print("ok")


if __name__ == "__main__":
    main()
