#!/usr/bin/env python3
"""Times the real program against the stdio floor, side by side in one run.

Usage: session_benchmark.py PROGRAM FLOOR PEAK_MEMORY [--rounds N]

Two workloads: a session of 20,000 instant queries, and a single report with
no query. Runs of the two programs alternate, so that both meet the same
machine state; the medians and their ratio are printed, with each program's
peak resident memory, taken in runs of their own through the small
launcher PEAK_MEMORY (its own share is shown as the baseline). Each run is in a session of its own (no controlling
terminal), so the final key wait returns at once. Output goes to /dev/null,
which leaves the programs' own work as the largest share of the time.
"""
import argparse
import os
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


def measure(name, programs, launcher, text, rounds):
    with tempfile.NamedTemporaryFile("w", suffix=".in", delete=False) as file:
        file.write(text)
        path = file.name
    try:
        outputs = [output_of(p, path) for p in programs]
        if outputs[0] != outputs[1]:
            raise SystemExit(f"{name}: the two programs do not write the same bytes")
        times = [[], []]
        for _ in range(rounds):
            for i, program in enumerate(programs):
                times[i].append(run_once(program, path))
        medians = [statistics.median(t) for t in times]
        peaks = [peak_kib(launcher, p, path) for p in programs]
        print(f"{name}: {len(outputs[0]):,} bytes written by each")
        for label, median, peak in zip(("quendravo", "stdio floor"), medians, peaks):
            print(f"  {label:12} median {median * 1000:9.3f} ms   peak memory {peak:6,} KiB")
        print(f"  ratio        {medians[0] / medians[1]:.3f}")
    finally:
        os.unlink(path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("program")
    parser.add_argument("floor")
    parser.add_argument("peak_memory")
    parser.add_argument("--rounds", type=int, default=0, help="runs of each program per workload")
    args = parser.parse_args()
    programs = [os.path.abspath(args.program), os.path.abspath(args.floor)]
    launcher = os.path.abspath(args.peak_memory)
    print(f"baseline: /bin/true through the launcher peaks at {peak_kib(launcher, '/bin/true', os.devnull):,} KiB")
    measure(f"session of {QUERIES:,} queries", programs, launcher, session_input(QUERIES), args.rounds or 21)
    measure("single report", programs, launcher, session_input(0), args.rounds or 301)


if __name__ == "__main__":
    main()
