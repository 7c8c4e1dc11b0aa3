#!/usr/bin/python3
# The counting loop of bench_command_loop in python3, for comparison: the
# counter set, tested and jumped back on, counted as the same four statements
# a pass (LABEL, SET, IF, GOTO). Runs it twice: with the counter a local of a
# function, and with the counter a global of the script, looked up by name as
# the command language's variables are. Prints the median of several runs of
# each number of passes, in the units of the C++ benchmark. scripts/bench
# runs it after bench_command_loop.
import statistics
import sys
import time

I = 0


def local_loop(passes):
    i = 0
    while True:  # LABEL 1
        i = i + 1  # SET I=I+1
        if i < passes:  # IF I<passes
            continue  # GOTO 1
        break
    return i


def global_loop(passes):
    global I
    I = 0
    while True:
        I = I + 1
        if I < passes:
            continue
        break
    return I


def main():
    runs = 5
    print(f"{'python3 loop':<32}{'ms/run':>12}{'s/pass':>14}{'statements/s':>16}")
    for name, loop in (("local", local_loop), ("global", global_loop)):
        for passes in (20000, 1000000):
            times = []
            for _ in range(runs):
                start = time.perf_counter()
                if loop(passes) != passes:
                    sys.exit("the loop did not run to its end")
                times.append(time.perf_counter() - start)
            t = statistics.median(times)
            label = f"python3/{name}/{passes}"
            print(f"{label:<32}{t * 1e3:>12.2f}{t / passes:>14.3e}{4 * passes / t:>16.4g}")


if __name__ == "__main__":
    main()
