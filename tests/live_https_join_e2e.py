#!/usr/bin/env python3
"""A simulated pupil joins a live class over https: in a network namespace
of the test's own, where the laptop's only address is 127.0.0.1 and the
class's certificate names it, `--live --tls-ca` serves the class and
`--headless --join https://127.0.0.1:PORT/?class=CODE --join-ca ca.pem`
takes part; its stored session, exported, is byte for byte its own
recording. Without the school's CA (the system's trust store), with another
CA, or by a name the certificate does not hold (localhost), the pupil does
not trust the server, says so and sends nothing.
Where no such namespace can be made the test is skipped (exit 77).
usage: live_https_join_e2e.py EQUIDISTANT WORK_DIR"""
import os
import pathlib
import shutil
import subprocess
import sys

import live_namespace
from live_e2e import check, start, stop

SKIPPED = 77
kPupilDeadline = 60  # seconds for a pupil's two-second script to end


def exported(binary, work):
    out = work / "export"
    shutil.rmtree(out, ignore_errors=True)
    subprocess.run([binary, "--live-export", str(work / "data"), str(out)], check=True, capture_output=True,
                   timeout=kPupilDeadline)
    return sorted(path.read_bytes() for path in out.rglob("*") if path.is_file())


def main():
    binary, work = sys.argv[1], pathlib.Path(sys.argv[2])
    try:
        if not live_namespace.inside():
            sys.exit(live_namespace.rerun_inside(5 * kPupilDeadline))
    except live_namespace.Unavailable as why:
        print(f"live_https_join_e2e: skipped: {why}", file=sys.stderr)
        sys.exit(SKIPPED)
    shutil.rmtree(work, ignore_errors=True)
    (work / "page").mkdir(parents=True)
    (work / "page" / "index.html").write_text("<!doctype html><p>page\n")
    for ca in ("ca", "other"):
        subprocess.run([binary, "--make-school-ca", str(work / ca)], check=True, capture_output=True)
    (work / "script.txt").write_text("100 300 300 0\n250 310 300 1\n400 310 300 0\n2000 close\n")

    server, port, code, _, lines = start(binary, work, 0, ["--tls-ca", str(work / "ca" / "ca.pem"), "--tls-ca-key",
                                                            str(work / "ca" / "ca.key")], "https")
    try:
        url = lines[0].split(" ", 1)[1]
        check(url == f"https://127.0.0.1:{port}/?class={code}", f"the pupils' address in the namespace: {url}")
        by_name = url.replace("127.0.0.1", "localhost")
        # (the address, the CA it is given, whether it joins)
        for address, ca, joins in ((url, work / "ca" / "ca.pem", True), (url, None, False),
                                   (url, work / "other" / "ca.pem", False), (by_name, work / "ca" / "ca.pem", False)):
            record = work / "own.txt"
            record.unlink(missing_ok=True)
            given = ["--join-ca", str(ca)] if ca else []
            pupil = subprocess.run([binary, "--headless", "--input", str(work / "script.txt"), "--join", address, *given,
                                    "--pupil", "速水", "--record", str(record)], capture_output=True, text=True,
                                   timeout=kPupilDeadline, env={**os.environ, "LC_ALL": "C", "LANGUAGE": ""})
            if joins:
                check(pupil.returncode == 0, f"{address} {ca}: {pupil}")
                check(exported(binary, work) == [record.read_bytes()], "the stored session is not the pupil's own")
            else:
                check(pupil.returncode == 1 and "certificate is not trusted" in pupil.stderr, f"{address} {ca}: {pupil}")
                check(len(exported(binary, work)) == 1, f"{address} {ca}: a session was stored")
    finally:
        stop(server)
    shutil.rmtree(work)
    print("ok")


if __name__ == "__main__":
    main()
