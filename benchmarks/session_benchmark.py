#!/usr/bin/env python3
"""Times the real program against the stdio floor, side by side in one run.

Usage: session_benchmark.py PROGRAM FLOOR PEAK_MEMORY [--rounds N] [--repeats N]

Two workloads: a session of 20,000 instant queries, and a single report with
no query. Runs of the two programs alternate, so that both meet the same
machine state; the medians and their ratio are printed, with each program's
peak resident memory, taken in runs of their own through the small
launcher PEAK_MEMORY (its own share is shown as the baseline). The whole
timing is repeated (five times unless told), and the ratios of the repeats
are given as a range, since one median alone moves with the machine's state
from one run of the script to the next. Each run is in a session of its own
(no controlling terminal), so the final key wait returns at once. Output goes
to /dev/null, which leaves the programs' own work as the largest share of
the time.

Where valgrind is installed, each program's instructions are also counted
with callgrind on each workload: exact, and the same from run to run.
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import tempfile
import time

QUERIES = 20_000
INSTANTS = ["1e-19", "6.9e-19", "1e-18", "1", "-1e-19", "2.50", "3.3e-19", "1e-019"]


def session_input(queries):
    lines = ["0.5 10 2 1.7e-8 0.01"]
    for i in range(queries):
        lines += ["s", INSTANTS[i % len(INSTANTS)]]
    lines.append("n")
    return "\n".join(lines) + "\n"


def run_once(program, input_path):
    with open(input_path, "rb") as stdin, open(os.devnull, "wb") as stdout:
        start = time.perf_counter()
        status = subprocess.call([program], stdin=stdin, stdout=stdout, start_new_session=True)
        elapsed = time.perf_counter() - start
    if status != 0:
        raise SystemExit(f"{program} exited with {status}")
    return elapsed


def peak_kib(launcher, program, input_path):
    with open(input_path, "rb") as stdin:
        run = subprocess.run([launcher, program], stdin=stdin, stdout=subprocess.DEVNULL, capture_output=False,
                             stderr=subprocess.PIPE, check=True)
    return int(run.stderr)


def output_of(program, input_path):
    with open(input_path, "rb") as stdin:
        return subprocess.run([program], stdin=stdin, capture_output=True, start_new_session=True).stdout


def instructions(program, input_path):
    """The instructions callgrind counts in one run, or None without valgrind."""
    valgrind = shutil.which("valgrind")
    if valgrind is None:
        return None
    with open(input_path, "rb") as stdin:
        run = subprocess.run([valgrind, "--tool=callgrind", "--callgrind-out-file=/dev/null", program], stdin=stdin,
                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, start_new_session=True, check=True)
    found = re.search(rb"Collected : (\d+)", run.stderr)
    if found is None:
        raise SystemExit(f"callgrind gave no count for {program}")
    return int(found.group(1))


def timed_medians(programs, path, rounds):
    times = [[], []]
    for _ in range(rounds):
        for i, program in enumerate(programs):
            times[i].append(run_once(program, path))
    return [statistics.median(t) for t in times]


def measure(name, programs, launcher, text, rounds, repeats):
    with tempfile.NamedTemporaryFile("w", suffix=".in", delete=False) as file:
        file.write(text)
        path = file.name
    try:
        outputs = [output_of(p, path) for p in programs]
        if outputs[0] != outputs[1]:
            raise SystemExit(f"{name}: the two programs do not write the same bytes")
        repeated = [timed_medians(programs, path, rounds) for _ in range(repeats)]
        ratios = sorted(quendravo / floor for quendravo, floor in repeated)
        peaks = [peak_kib(launcher, p, path) for p in programs]
        counts = [instructions(p, path) for p in programs]
        print(f"{name}: {len(outputs[0]):,} bytes written by each")
        for i, label in enumerate(("quendravo", "stdio floor")):
            medians = sorted(m[i] for m in repeated)
            count = "" if counts[i] is None else f"   instructions {counts[i]:13,}"
            print(f"  {label:12} median {medians[0] * 1000:9.3f} to {medians[-1] * 1000:9.3f} ms"
                  f"   peak memory {peaks[i]:6,} KiB{count}")
        print(f"  time ratio   {ratios[0]:.3f} to {ratios[-1]:.3f} (median {statistics.median(ratios):.3f}),"
              f" {repeats} medians of {rounds} runs each")
        if counts[0] is not None:
            print(f"  instruction ratio {counts[0] / counts[1]:.3f}")
    finally:
        os.unlink(path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("program")
    parser.add_argument("floor")
    parser.add_argument("peak_memory")
    parser.add_argument("--rounds", type=int, default=0, help="runs of each program per workload and repeat")
    parser.add_argument("--repeats", type=int, default=5, help="timings of each workload, each giving one median")
    args = parser.parse_args()
    programs = [os.path.abspath(args.program), os.path.abspath(args.floor)]
    launcher = os.path.abspath(args.peak_memory)
    print(f"baseline: /bin/true through the launcher peaks at {peak_kib(launcher, '/bin/true', os.devnull):,} KiB")
    measure(f"session of {QUERIES:,} queries", programs, launcher, session_input(QUERIES), args.rounds or 21,
            args.repeats)
    measure("single report", programs, launcher, session_input(0), args.rounds or 301, args.repeats)


if __name__ == "__main__":
    main()
